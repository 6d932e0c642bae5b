/*
 * Hands the window's paths to the session's TaskIntake and keeps the callbacks that wait for it to
 * drain; closing the window cancels both.
 */
#include "window/IntakeQueue.h"

#include <QEvent>
#include <QWidget>

IntakeQueue::IntakeQueue(TaskIntake& intake, QWidget& window)
    : QObject(&window),
      window_(window),
      intake_(intake)
{
    connect(&intake_, &TaskIntake::drained, this, &IntakeQueue::onDrained);
    window.installEventFilter(this);
}

void IntakeQueue::enqueue(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    // Emitted before any path is handed over, so listeners react even when the intake then refuses
    // every path.
    emit queued();
    for (const QString& path : paths)
        intake_.enqueue(path.toStdString());
}

void IntakeQueue::enqueueTree(const std::vector<TreeFile>& files)
{
    if (files.empty())
        return;
    emit queued();
    for (const TreeFile& file : files)
        intake_.enqueue(file.Path, file.RelativeFolder);
}

void IntakeQueue::cancel()
{
    whenListed_.clear();
    intake_.cancel();
}

void IntakeQueue::whenListed(std::function<void()> then)
{
    if (busy())
        whenListed_.push_back(std::move(then));
    else
        then();
}

bool IntakeQueue::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && event->type() == QEvent::Close)
        cancel();
    // The close still goes ahead: the filter only watches.
    return QObject::eventFilter(watched, event);
}

void IntakeQueue::onDrained()
{
    emit lastListed();
    // Moved out first, so a callback that queues more paths and calls whenListed again lands in
    // the fresh list, not in this loop.
    const std::vector<std::function<void()>> waiting = std::move(whenListed_);
    whenListed_.clear();
    for (const std::function<void()>& then : waiting)
        then();
    emit drained();
}
