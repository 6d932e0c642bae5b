/*
 * Starts a single-shot timer in watch and stops it in cancel. When the timer fires, look asks
 * hasMoved_ and emits stalled only when the answer is false.
 */
#include "preview/PlayWatchdog.h"

#include <QTimer>

PlayWatchdog::PlayWatchdog(std::function<bool()> hasMoved, QObject* parent)
    : QObject(parent),
      hasMoved_(std::move(hasMoved)),
      timer_(new QTimer(this))
{
    timer_->setSingleShot(true);
    timer_->setInterval(DefaultTimeoutMs);
    connect(timer_, &QTimer::timeout, this, &PlayWatchdog::look);
}

void PlayWatchdog::setTimeout(int milliseconds)
{
    timer_->setInterval(milliseconds);
}

int PlayWatchdog::timeout() const
{
    return timer_->interval();
}

void PlayWatchdog::setHasMoved(std::function<bool()> hasMoved)
{
    hasMoved_ = std::move(hasMoved);
}

void PlayWatchdog::watch()
{
    // Starting an active timer restarts it, so a second watch pushes the look back by the full
    // time-out.
    timer_->start();
}

void PlayWatchdog::cancel()
{
    timer_->stop();
}

bool PlayWatchdog::watching() const
{
    return timer_->isActive();
}

void PlayWatchdog::look()
{
    // An empty callback never reports a stall.
    if (hasMoved_ && !hasMoved_())
        emit stalled();
}
