#pragma once
// Which folder the program keeps its files in. A build or a portable copy
// keeps them beside the executable; an installed copy can't (its folder is
// read-only, or replaced by the next install), so each user gets a folder of
// their own, laid out from the installed one.
#include <string>

// The file an install puts beside the executable to say "this folder is
// shipped data, not a place for settings".
extern const char* const InstalledCopyMarker;

struct ProgramFolderFacts {
    std::string ExecutableFolder;   // ends with the separator
    bool ExecutableFolderWritable = false;
    bool InstalledCopy = false;   // InstalledCopyMarker is in ExecutableFolder
    std::string XdgDataHome;      // $XDG_DATA_HOME as set, possibly empty
    std::string Home;             // $HOME as set, possibly empty
};

struct ProgramFolderChoice {
    std::string ProgramFolder;   // ends with the separator
    // The folder to lay ProgramFolder out from; empty when ProgramFolder is
    // the executable's own folder.
    std::string InstalledFolder;
};

// The executable's folder when it is writable and not an installed copy;
// otherwise <data home>/lumora/, the data home being $XDG_DATA_HOME, or
// $HOME/.local/share when that is unset, empty or relative. With no usable
// home at all the executable's folder stays (start-up then reports what it
// can't write).
ProgramFolderChoice ChooseProgramFolder(const ProgramFolderFacts& facts);
