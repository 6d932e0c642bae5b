#pragma once
// Which inputs reach the task list: the files of a folder, the lines of a
// command-line list file, and what a named path is. Bytes as they are.
#include <string>
#include <vector>

// True when name matches one of the ';'-separated wildcard patterns
// ("*.avi;*.mpg;"): '*' any run of characters, '?' one character, letters
// A to Z compared without case. Empty patterns match nothing.
bool MatchesPatterns(const std::string& name, const std::string& patterns);

// What a folder scan sees directly in folder: the regular files that match
// patterns and the sub-folders (links to folders included). Hidden names
// (starting with '.') and anything else are left out; a file whose full path
// is too long to look at is kept, so the caller can say why it is not added.
// Each list is sorted by name, letter case ignored (LessNoCase). Error is the
// error number when the folder could not be read (or read to its end), else 0.
struct FolderEntries {
    std::vector<std::string> Files;
    std::vector<std::string> Folders;
    int Error = 0;
};
FolderEntries ReadFolderEntries(const std::string& folder, const std::string& patterns);

// The names of the files directly in folder that match patterns: sub-folders
// are not entered, hidden files (a name starting with '.') and anything that
// is not a regular file are left out (a file whose full path is too long to
// look at is kept). Sorted by name, letter case ignored.
// A folder that can't be read gives no names.
std::vector<std::string> ListSupportedFiles(const std::string& folder, const std::string& patterns);

// The lines of a list file's text, split at CR, LF or CR LF. A line end at
// the very end does not start another (empty) line.
std::vector<std::string> SplitLines(const std::string& text);

// True when the argument's extension, letters A to Z lowered, is ".tmp": the
// argument then names a list file of inputs.
bool IsListFileArgument(const std::string& argument);

// The largest list file that is read: far beyond any real list of paths.
constexpr unsigned long long ListFileSizeLimit = 16ULL * 1024 * 1024;

// The inputs named on the command line: a list file's lines when the first
// argument names one (the other arguments are then ignored), else the
// arguments. A list file is read only when it is a regular file (links
// followed) of at most ListFileSizeLimit bytes. ListFileError tells why a
// list file could not be read; there are then no candidates.
struct CommandLineCandidates {
    std::vector<std::string> Paths;
    std::string ListFile;        // the list file named, if any
    std::string ListFileError;   // empty when it was read
};
CommandLineCandidates ReadCommandLineCandidates(const std::vector<std::string>& arguments);

enum class PathKind { Missing, File, Folder, Other };
// What the path names now (symbolic links followed); an empty path is Missing.
PathKind KindOfPath(const std::string& path);

// Why a path can't become a task, or empty when it can be tried: a name that
// is not valid UTF-8 (it could not be shown, nor handed on unchanged) or a
// path longer than the system allows.
std::string InputPathProblem(const std::string& path);

// The path made absolute (against the working folder) and normal: no "."
// or ".." parts; links stay. A path that can't be made absolute stays as given.
std::string AbsolutePath(const std::string& path);

// The path made absolute with every link, "." and ".." resolved as far as it
// exists, so two spellings of one file ("clip.mp4", "./clip.mp4", a link)
// give one text. A path that does not exist is made absolute and normal.
std::string CanonicalPath(const std::string& path);
