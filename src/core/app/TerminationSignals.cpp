/*
 * Turns termination signals into calls on the GUI thread through a socket pair. The handler writes
 * the signal number to one end, and a notifier on the other end reads it and calls the stored
 * function.
 */
#include "app/TerminationSignals.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace {

int g_wakeFds[2] = {-1, -1};
QSocketNotifier* g_notifier = nullptr;

void OnSignal(int number)
{
    // Only what is safe in a signal handler: one write to the socket.
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = write(g_wakeFds[0], &byte, 1);
}

}   // namespace

void HandleTerminationSignals(std::function<void(int)> onSignal)
{
    // The pair is made once and reused; if it can't be made, no handler is installed.
    if (g_wakeFds[0] < 0 && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_wakeFds) != 0)
        return;
    // The old notifier is deleted, so only the newest onSignal runs.
    delete g_notifier;
    g_notifier = new QSocketNotifier(g_wakeFds[1], QSocketNotifier::Read);
    QObject::connect(g_notifier, &QSocketNotifier::activated, g_notifier, [onSignal = std::move(onSignal)] {
        unsigned char byte = 0;
        if (read(g_wakeFds[1], &byte, 1) == 1)
            onSignal(byte);
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        sigaction(number, &action, nullptr);
}
