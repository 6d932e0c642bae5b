#include "window/IntakeReport.h"

#include "platform/Platform.h"
#include "tasks/MediaIntake.h"

bool IntakeReport::acceptBytes(const std::string& path)
{
    const std::string problem = InputPathProblem(path);
    if (!problem.empty())
        problems_.push_back({path, problem});
    return problem.empty();
}

std::string IntakeReport::textProblem(const QString& path)
{
    const std::string bytes = path.toStdString();
    if (path.contains(QChar::ReplacementCharacter) && KindOfPath(bytes) == PathKind::Missing)
        return NameNotUtf8Reason;
    return InputPathProblem(bytes);
}

bool IntakeReport::acceptText(const QString& path)
{
    const std::string problem = textProblem(path);
    if (!problem.empty())
        problems_.push_back({path.toStdString(), problem});
    return problem.empty();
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
