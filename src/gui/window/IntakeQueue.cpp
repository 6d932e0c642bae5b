#include "window/IntakeQueue.h"

#include <QEvent>
#include <QFrame>
#include <QTreeWidget>

#include "window/MainForm.h"

IntakeQueue& IntakeQueue::of(TMainForm& main)
{
    if (auto* queue = main.findChild<IntakeQueue*>(QString(), Qt::FindDirectChildrenOnly))
        return *queue;
    return *new IntakeQueue(main);
}

IntakeQueue::IntakeQueue(TMainForm& main)
    : QObject(&main), main_(main), intake_(main.tasks())
{
    intake_.setEncoderPath(main.encoderPath());
    intake_.setOutputExtension([&main] { return main.OutputExtension.toStdString(); });
    connect(&intake_, &TaskIntake::listed, this, [this](int, const ProbeResult& probe) {
        main_.ProbeLength = QString::fromStdString(probe.Length);
        main_.ProbeSize = QString::fromStdString(probe.Size);
    });
    connect(&intake_, &TaskIntake::drained, this, &IntakeQueue::onDrained);
    main.installEventFilter(this);
    main.ltvTask->installEventFilter(this);
    followBatch();
}

void IntakeQueue::enqueue(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    main_.panbg->hide();
    for (const QString& path : paths)
        intake_.enqueue(path.toStdString());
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
    if (watched == &main_ && event->type() == QEvent::Close)
        cancel();
    else if (watched == main_.ltvTask && event->type() == QEvent::EnabledChange)
        followBatch();
    return QObject::eventFilter(watched, event);
}

void IntakeQueue::followBatch()
{
    // A batch walks the rows with the list disabled; no probe runs meanwhile.
    intake_.setPaused(!main_.ltvTask->isEnabledTo(&main_));
}

void IntakeQueue::onDrained()
{
    main_.EnableCommandsWhenRows();
    const std::vector<std::function<void()>> waiting = std::move(whenListed_);
    whenListed_.clear();
    for (const std::function<void()>& then : waiting)
        then();
    emit drained();
}
