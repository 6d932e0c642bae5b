#pragma once
// The status the program ends with when its window closes: 0 unless something
// on the way out (failed tasks, a termination signal) set another.
int ExitStatus();
void SetExitStatus(int status);
