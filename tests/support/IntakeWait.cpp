#include "support/IntakeWait.h"

#include "session/Session.h"
#include "support/EventWait.h"
#include "support/MainWindowKit.h"

void WaitForIntake(const MainWindowKit& main)
{
    const TaskIntake& intake = main.session().intake();
    RunEventsUntil([&intake] { return !intake.busy(); });
}
