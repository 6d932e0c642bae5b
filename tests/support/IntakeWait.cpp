/*
 * Spins the event loop until the window's session reports that it is no longer adding inputs.
 */
#include "support/IntakeWait.h"

#include "session/Session.h"
#include "support/EventWait.h"
#include "support/MainWindowKit.h"

void WaitForIntake(const MainWindowKit& main)
{
    const Session& session = main.session();
    RunEventsUntil([&session] { return !session.isAdding(); });
}
