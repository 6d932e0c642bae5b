#include "terminal/TerminalInterrupts.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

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
    if (stopping_)
        std::_Exit(128 + number);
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
