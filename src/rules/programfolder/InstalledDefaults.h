#pragma once
// What an installed copy starts with where the preferences hold nothing yet.
// A build or a portable copy keeps the program folder as its output folder
// and the first profile; an installed copy's program folder is a hidden
// per-user data folder, no place for videos, and its first profile by name
// is an old player's: it starts with the user's Videos folder and a profile
// for a current iPhone instead.
#include <string>

// The profile an installed copy starts with.
extern const char* const InstalledCopyProfile;

// True when programFolder (ending with the separator) belongs to an installed
// copy: a user's folder laid out from the installed one (it holds the
// bookkeeping of offered profiles), or the installed folder itself when no
// user's folder could be made.
bool IsInstalledCopyFolder(const std::string& programFolder);
