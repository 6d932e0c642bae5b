#pragma once
// An output is written under a hidden temporary name beside its final one and
// takes the final name only once it is finished and checked. Whatever ends
// the program on the way (a kill, a crash, a power loss), a file under an
// output's name is a finished one, and the name is not taken before then.
#include <string>

// Marks every temporary output name, before the output's own extension.
inline constexpr char PartMark[] = ".lumora-part";

struct PartFile {
    std::string Path;    // "" when it could not be made
    std::string Error;   // why not
};

// Makes the temporary file of finalPath in the same folder, new and empty
// (never an entry that was there, so two runs never share one):
// "." + stem + "." + six random characters + PartMark + the final extension,
// e.g. ".clip.Xa3k9Q.lumora-part.mp4". The extension stays last because the
// encoder chooses the container by it. A very long stem is shortened so the
// name still fits the folder. It is made with mode (the umask still counts);
// the encoder writes into it and the output keeps that mode.
PartFile MakePartFile(const std::string& finalPath, unsigned mode = 0666);

// The mode for the output of inputPath: no group or others may read it that
// can't read the input (a private video gives a private output). 0666 when
// the input can't be looked at.
unsigned OutputModeFor(const std::string& inputPath);

// Makes the folder finalPath lies in, with the folders above it, unless it
// is there: a mirrored sub-folder is made only when its first task starts.
// Returns why it could not be made, "" when it is there.
std::string MakeOutputFolder(const std::string& finalPath);

enum class MoveOutcome { Moved, Taken, Failed };
struct MoveResult {
    MoveOutcome Outcome = MoveOutcome::Failed;
    std::string Error;   // with Failed
};

// Gives `from` the name `to` only while no entry has it; Taken when one has.
MoveResult MoveWithoutReplacing(const std::string& from, const std::string& to);
// Gives `from` the name `to` in one step, replacing what is there: a
// symbolic link itself, never the file it points to.
MoveResult MoveReplacing(const std::string& from, const std::string& to);

// A failed or stopped task's temporary file: removed when empty (the encoder
// never wrote), else renamed to "<final stem>.incomplete<final ext>" (with
// "_2", "_3"... after ".incomplete" when that is taken). Returns where it was
// kept, "" when nothing was.
std::string SetAsideIncomplete(const std::string& partPath, const std::string& finalPath);
