#include "terminal/TerminalInterrupts.h"

#include <csignal>
#include <cstdio>

#include "app/TerminationSignals.h"
#include "session/Session.h"

TerminalInterrupts::TerminalInterrupts(Session& session, std::function<void()> afterSignal)
    : session_(session),
      afterSignal_(std::move(afterSignal))
{
    HandleTerminationSignals([this](int number) { onSignal(number); });
}

void TerminalInterrupts::onSignal(int number)
{
    // Stopping already: the encoders end within their grace period, and the
    // part files must still go and the summary be printed.
    if (stopping_)
        return;
    const bool gentle = number == SIGINT && first_ == 0;
    if (first_ == 0)
        first_ = number;
    if (gentle) {
        std::fputs("lumora: Ctrl+C: the running tasks finish and no more start; Ctrl+C again stops them.\n", stderr);
        std::fflush(stderr);
        session_.stopAfterCurrent();
    } else {
        stopping_ = true;
        session_.stop();
    }
    if (afterSignal_)
        afterSignal_();
}
