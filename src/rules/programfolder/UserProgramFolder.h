#pragma once
// A user's own program folder, laid out from the installed program's
// read-only one, and the start-up call that picks the program folder.
#include <string>
#include <vector>

#include "base/FileProblems.h"

// The bookkeeping file in Profiles/ that names the shipped profiles already
// offered, so a profile the user deleted is not brought back.
extern const char* const OfferedProfilesFile;
// The same for the device limits added to profiles kept from an earlier version.
extern const char* const OfferedLimitsFile;

// Makes programFolder from installedFolder (both end with the separator)
// without ever replacing what the user has: Preferences.ini is copied when
// missing; durodu.dll and the help page are links to the installed ones
// (made again at each start when they lead elsewhere, as after a moved
// install), unless the user put files of their own there; each shipped profile
// not offered before is copied in unless the user has a profile of that name
// (letter case aside); a profile of the user's that lacks the device limits
// its shipped namesake has gets them added once, nothing else of it changed.
// Copies are writable by the user. What could not be done is returned; the
// rest is still done.
std::vector<FileProblem> LayUserProgramFolder(const std::string& installedFolder, const std::string& programFolder);

// The program folder for an executable in executableFolder (ending with the
// separator), from the environment and the file system; a user's folder is
// laid out on the way, and what could not be done is told on standard error.
// When the user's folder can't be made at all, the installed folder is
// returned (see ProgramFolderProblem).
std::string ResolveProgramFolder(const std::string& executableFolder);

// Why this run's program folder is the read-only installed one: the user's
// own could not be made. Empty when all is well.
const std::string& ProgramFolderProblem();

// The installed folder this run's program folder was laid out from (ending
// with the separator); empty for a build or a portable copy.
const std::string& InstalledProgramFolder();

// The version to show. An installed copy's is the installed Preferences.ini's,
// not the one in the user's copy, which an upgrade leaves as it was.
std::string ProgramVersionText(const std::string& programFolder, std::string& problem);
