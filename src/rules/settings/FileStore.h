#pragma once
// Whole-file reads and writes for the program's INI files, safe against a
// crash or a full disk where the file system lets us, and never changing
// what makes the file the user's: its inode (hard links), owner and permissions.
#include <stdexcept>
#include <string>

class FileStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of a regular file. Throws FileStoreError with the path and the reason.
std::string ReadFileBytes(const std::string& path);

// Makes the file hold exactly `content`, creating it when it is missing. An
// existing file is replaced through a temporary file beside it only where the
// replacement keeps its inode's place: one link, no access list, its owner
// and group kept. Elsewhere (hard links, another user's file, a folder where
// no new file can be made) it is written in place. A symbolic link keeps
// pointing at the file it named. Throws FileStoreError with the path and the
// reason; a read-only file or a failed replacement leaves the old content.
void WriteFileBytes(const std::string& path, const std::string& content);
