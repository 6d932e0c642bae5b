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
    OutputPlanner(const std::vector<std::string>& inputs, std::string outputFolderText,
                  std::string outputExtension, bool renameExisting);

    // The output of one task, tasks taken in list order: folder + OutputName +
    // outputExtension; or folder + OutputName + "_" + position + OutputExt
    // when that would be an input of the list, an output already decided in
    // this batch, or (with renameExisting) an existing entry. A renamed name
    // that is taken in any of these ways, or exists, grows its suffix until
    // it is free. The path decided is reserved for the rest of the batch.
    std::string Decide(const ltvItemData& task, int position1Based);

private:
    bool IsInput(const std::string& path) const;
    bool IsDecided(const std::string& path) const;

    std::string folder_;
    std::string outputExtension_;
    bool renameExisting_;
    std::set<std::string> inputNames_;                  // canonical paths
    std::set<std::pair<unsigned long, unsigned long>> inputFiles_;   // device and inode
    std::set<std::string> decided_;                     // canonical paths
};

// What is kept of an output before its encoder runs, so the end of a failed
// or stopped task can tell whether the encoder wrote there at all.
struct OutputStamp {
    bool Exists = false;
    unsigned long Device = 0;
    unsigned long Inode = 0;
    long long Size = 0;
    long long ModifiedNs = 0;

    static OutputStamp Of(const std::string& path);
    bool operator==(const OutputStamp&) const = default;
};

// Readies an output for an encoder that replaces whatever is there: a
// symbolic link is removed, so the file it points to is never written.
// Returns an error text, or "" when the path is ready.
std::string ReplaceSymbolicLink(const std::string& path);

// A failed or stopped task's output must never look finished. When the
// encoder wrote there (the entry changed since `before`), an empty file is
// removed and anything else is renamed to "<name>.incomplete<ext>" (with
// "_2", "_3"... before ".incomplete" when that is taken). Returns the new
// name, "" when nothing was left (or nothing was written).
std::string SetAsideIncomplete(const std::string& path, const OutputStamp& before);

// Why a conversion that ended well is not complete: no output, an empty
// one, or one clearly shorter than expected (by more than 1 s and more than
// 5 %). outputSeconds < 0: the length could not be read, which is accepted.
// Returns "" when the output is fine.
std::string OutputShortfall(bool exists, long long size, double outputSeconds, double expectedSeconds);
