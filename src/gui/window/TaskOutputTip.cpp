/*
 * Gives task-list rows a tool tip by filtering the tool-tip events of the list's viewport. The
 * text is the task's recorded output, or a newly planned one when none is recorded.
 */
#include "window/TaskOutputTip.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QTreeWidget>

#include "convert/OutputPlan.h"
#include "session/Session.h"

TaskOutputTip::TaskOutputTip(Session& session, QTreeWidget& list)
    : QObject(&list),
      session_(session),
      list_(list)
{
    // Tool-tip events reach the viewport, not the tree widget, so the filter sits there; as the
    // list's child it is deleted with the list.
    list.viewport()->installEventFilter(this);
}

QString TaskOutputTip::text(int row) const
{
    const TaskList& tasks = session_.tasks();
    if (row < 0 || row >= tasks.Count())
        return {};
    const TaskRecord& task = tasks.At(row);
    std::string output = task.Outcome.Output;
    if (output.empty()) {
        // As the run would decide it now, before any numbered rename.
        OutputPlanner planner({}, session_.outputFolder().toStdString(), session_.outputExtension().toStdString(),
                              false);
        output = planner.Decide(task, row + 1);
    }
    const QString tip = QStringLiteral("Output: %1").arg(QString::fromStdString(output));
    // A task marked failed when it was added says why before any run.
    if (task.Status == TaskState::Failed && !task.Outcome.FailureReason.empty())
        return QString::fromStdString(task.Outcome.FailureReason) + QStringLiteral("\n\n") + tip;
    return tip;
}

bool TaskOutputTip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != list_.viewport() || event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);
    auto* help = static_cast<QHelpEvent*>(event);
    QTreeWidgetItem* item = list_.itemAt(help->pos());
    // A child item gives index -1, which text() turns into an empty tip.
    const QString tip = item ? text(list_.indexOfTopLevelItem(item)) : QString();
    // Any tip already shown is hidden, and returning true keeps the viewport from showing a tip of
    // its own.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), tip, list_.viewport());
    return true;
}
