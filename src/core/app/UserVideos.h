#pragma once
// The user's Videos folder, as the desktop names it.
#include <QString>

// `xdg-user-dir VIDEOS` (asked for a moment at most), else the system's
// movies location, else ~/Videos; made (private to the user) when missing.
// Ends with the separator; empty when there is no home or it can't be made.
QString UserVideosFolder();
