#pragma once
// What an add leaves out without it being a fault: media files of types the
// window does not take unless "Accept every media file" is ticked, and
// folders that hold nothing but folders. Told once per add, in one sentence each.
#include <string>
#include <vector>

class LeftOutMedia {
public:
    // A media file (by name) the window's accepted types left out.
    void addFile(const std::string& name);
    // A folder whose scan found no file of any media type but sub-folders.
    void addFolderOfFolders(const std::string& folder);

    bool empty() const { return files_ == 0 && folders_.empty(); }
    // "3 files were left out (.mts, .mkv, .webm): tick Accept every media
    // file in Settings to add them." and/or the folders pointed to Add Tree;
    // empty when nothing was left out.
    std::string text() const;

private:
    int files_ = 0;
    std::vector<std::string> extensions_;   // lower case, in the order first seen
    std::vector<std::string> folders_;
};
