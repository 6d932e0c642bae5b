#include "window/IntakeQueue.h"

#include <QEvent>
#include <QFrame>
#include <QTreeWidget>

#include "window/MainForm.h"
#include "session/Session.h"

IntakeQueue::IntakeQueue(TMainForm& main)
    : QObject(&main),
      main_(main),
      intake_(main.session().intake())
{
    connect(&intake_, &TaskIntake::listed, this, [this](int, const ProbeResult& probe) {
        main_.ProbeLength = QString::fromStdString(probe.Length);
        main_.ProbeSize = QString::fromStdString(probe.Size);
    });
    connect(&intake_, &TaskIntake::drained, this, &IntakeQueue::onDrained);
    main.installEventFilter(this);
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
    return QObject::eventFilter(watched, event);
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
