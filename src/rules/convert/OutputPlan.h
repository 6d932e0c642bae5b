#pragma once
// Where every task of a batch writes, decided before the first encoder starts,
// so no task writes over another task's input or output, and a rename never
// lands on a file that is already there.
#include "tasks/TaskRecord.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

class OutputPlanner {
public:
    // inputs: every input of the list. renameExisting: the Rename choice.
    OutputPlanner(const std::vector<std::string>& inputs, std::string outputFolderText, std::string outputExtension,
                  bool renameExisting);

    // The output of one task, tasks taken in list order: folder + OutputName +
    // outputExtension, where folder is the output folder's sub-folder of the
    // task's RelativeFolder (FolderOf); or its numbered name (NextFree) when that would be an
    // input of the list, an output already decided in this batch, or (with
    // renameExisting) an existing entry. The path decided is reserved for the
    // rest of the batch.
    std::string Decide(const TaskRecord& task, int position1Based);
    // The numbered name: folder + OutputName + "_" + position + extension,
    // the suffix growing until the name is no input, no decided output and no
    // existing entry; reserved for the rest of the batch. The extension is
    // outputExtension, the format the encoder writes, whatever profile the
    // task was listed under; a name typed without an extension (OutputExt
    // empty) stays without one.
    std::string NextFree(const TaskRecord& task, int position1Based);
    // A path no task of the batch may take: a finished output a retry keeps.
    void Reserve(const std::string& path);

    // The folder a task's output goes to: the output folder, or its
    // sub-folder mirroring the task's RelativeFolder; ends with a separator.
    std::string FolderOf(const TaskRecord& task) const;

private:
    bool IsInput(const std::string& path) const;
    bool IsDecided(const std::string& path) const;
    bool Taken(const std::string& path) const;

    std::string folder_;
    std::string outputExtension_;
    bool renameExisting_;
    std::set<std::string> inputNames_;                               // canonical paths
    std::set<std::pair<unsigned long, unsigned long>> inputFiles_;   // device and inode
    std::set<std::string> decided_;                                  // canonical paths
};

// Why a conversion that ended well is not complete: no output, an empty
// one, one whose length cannot be read (not a video at all: random bytes, a
// line of text), one clearly shorter than expected (by more than 1 s and
// more than 5 %), or one much longer (by more than 2 s and more than 10 %:
// a frame rate no device has stretches it). outputSeconds < 0: the length
// could not be read. Returns "" when the output is fine.
std::string OutputShortfall(bool exists, long long size, double outputSeconds, double expectedSeconds);

// The streams an output holds, as its index or its probe says.
struct OutputStreams {
    int Video = 0;
    int Audio = 0;
};
// Why an output lacks a stream it must have ("" when it has them): an
// encoder may end well having left the picture or the sound out.
std::string MissingStream(bool expectsVideo, bool expectsAudio, const OutputStreams& found);
