#pragma once
// Ctrl+C and SIGTERM as a run from the terminal takes them. The first Ctrl+C
// lets the running tasks finish and starts no more (one line on standard
// error says so); a second Ctrl+C, or SIGTERM or SIGHUP, stops the running
// encoders at once, their tasks marked stopped. Signals after that change
// nothing: the stop ends within the encoders' grace period, removing the
// hidden part files and printing the summary all the same.
#include <functional>

class Session;

class TerminalInterrupts {
public:
    // Installs the handlers. afterSignal runs after each signal has been
    // passed on to the session (a watch stops watching then).
    explicit TerminalInterrupts(Session& session, std::function<void()> afterSignal = {});

    // The first signal received, 0 while none came.
    int first() const { return first_; }

private:
    void onSignal(int number);

    Session& session_;
    std::function<void()> afterSignal_;
    int first_ = 0;
    bool stopping_ = false;
};
