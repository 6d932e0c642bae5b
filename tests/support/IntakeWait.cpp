#include "support/IntakeWait.h"

#include "window/MainForm.h"
#include "support/EventWait.h"
#include "window/IntakeQueue.h"

void WaitForIntake(TMainForm& main)
{
    const IntakeQueue& queue = main.intakeQueue();
    RunEventsUntil([&queue] { return !queue.busy(); });
}
