#pragma once
// What becomes of the inputs of one add (named files and folders, a folder's
// tree, a list file's lines): each to be added or refused with its reason,
// in the order given, and what is left out by choice. One set of rules per
// way of adding, so the window and the terminal sort alike where they agree.
#include <string>
#include <vector>

#include "tasks/LeftOutMedia.h"

// How a named path that is not a folder is taken.
enum class NamedFiles {
    Accepted,           // when its extension is accepted, whether it exists or not; another media type is left out
    ExistingAccepted,   // the same, for regular files only; anything else is passed over in silence
    Any,                // every name (a file dialog's choice)
    AnyExisting,        // every regular file, whatever its extension; anything else is refused
};

struct AddRules {
    // The extensions a folder's files and named files must have.
    std::vector<std::string> Extensions;
    NamedFiles Named = NamedFiles::Accepted;
    bool Trees = false;      // a folder gives the files of its whole tree
    bool Absolute = false;   // paths are made absolute
    // The names were decoded from text (a dialog, a drop, the window's
    // arguments): a name that was not UTF-8 arrives with replacement
    // characters and names nothing.
    bool NamesAreText = false;
};

struct SortedInput {
    std::string Path;
    std::string RelativeFolder;   // of a tree: the sub-folder the file lies in
    std::string Refusal;          // empty: to be added
    bool Queued = false;          // added to the list's intake (not a second spelling of one input)
};

struct SortedInputs {
    std::vector<SortedInput> Inputs;
    LeftOutMedia LeftOut;
    std::string ListFile;        // the list file the inputs came from, if any
    std::string ListFileError;   // why it could not be read
};

// Why a path can't be tried, or empty: InputPathProblem, and for a name
// decoded from text that names nothing, that it was not UTF-8.
std::string PathProblem(const std::string& path, bool namesAreText);

// Sorts named paths: folders give their files (or trees), files are taken or
// refused as the rules say.
SortedInputs SortInputs(const std::vector<std::string>& paths, const AddRules& rules);
// The same for a command line: a list file's lines (bytes, whatever the
// rules say of text) when the first argument names one, else the arguments.
SortedInputs SortCommandLine(const std::vector<std::string>& arguments, const AddRules& rules);
