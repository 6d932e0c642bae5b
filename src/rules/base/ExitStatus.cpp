/*
 * Holds the status the program ends with in one process-wide value, starting at 0.
 */
#include "base/ExitStatus.h"

namespace {
int g_exitStatus = 0;
}

int ExitStatus()
{
    return g_exitStatus;
}

void SetExitStatus(int status)
{
    g_exitStatus = status;
}
