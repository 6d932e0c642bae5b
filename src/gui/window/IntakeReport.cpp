/*
 * Gathers the refused inputs of one add and any extra paragraphs, then tells them all in a single
 * message.
 */
#include "window/IntakeReport.h"

#include "platform/Platform.h"

IntakeReport::IntakeReport(const SortedInputs& sorted)
    : leftOut_(sorted.LeftOut)
{
    // Only inputs with a reason for refusal are kept; accepted inputs leave no trace here.
    for (const SortedInput& input : sorted.Inputs)
        if (!input.Refusal.empty())
            problems_.push_back({input.Path, input.Refusal});
}

void IntakeReport::show(Platform& platform, QWidget* owner, const QString& caption) const
{
    if (problems_.empty() && paragraphs_.isEmpty() && leftOut_.empty())
        return;
    QStringList parts = paragraphs_;
    if (!problems_.empty()) {
        const std::string intro = problems_.size() == 1 ? "This file was not added to the task list:"
                                                        : "These files were not added to the task list:";
        parts << QString::fromStdString(DescribeFileProblems(intro, problems_));
    }
    if (!leftOut_.empty())
        parts << QString::fromStdString(leftOut_.text());
    // Only left out by choice: a note, not a warning.
    const MessageIcon icon =
        problems_.empty() && paragraphs_.isEmpty() ? MessageIcon::Information : MessageIcon::Warning;
    platform.showMessage(owner, caption, parts.join(QStringLiteral("\n\n")), icon, MessageButtons::Ok);
}
