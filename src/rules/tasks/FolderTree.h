#pragma once
// The supported files of a whole folder tree, each with the sub-folder it
// lies in, so that outputs can be put in the same sub-folders of the output
// folder. Bytes as they are.
#include <optional>
#include <string>
#include <vector>

#include "base/FileProblems.h"

struct TreeFile {
    std::string Path;             // the root joined with RelativeFolder and the name
    std::string RelativeFolder;   // "" for the root itself, "a/b" deeper
};

struct FolderTreeListing {
    std::vector<TreeFile> Files;
    // Folders that could not be read and names that can't become tasks
    // (InputPathProblem); the rest of the tree is listed all the same.
    std::vector<FileProblem> Problems;
};

// Every file under root that matches patterns, as the one-folder scan finds
// them (ReadFolderEntries): a folder's own files in name order first, then its
// sub-folders in name order, each wholly. Hidden files and folders are left
// out. A link to a folder outside the tree is followed once; a link into the
// tree is not (the folder it names is listed under its own name), nor is any
// folder entered twice (device and inode), so links can't make a loop.
FolderTreeListing ListSupportedTree(const std::string& root, const std::string& patterns);

// The output folder for files of relativeFolder ("" or "a/b"): outputFolder
// joined with it, ending in one separator. Nothing when relativeFolder would
// leave the output folder (a ".." part or a leading separator); "." and empty
// parts are dropped.
std::optional<std::string> MirroredOutputFolder(const std::string& outputFolder, const std::string& relativeFolder);
