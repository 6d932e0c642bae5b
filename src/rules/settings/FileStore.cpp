#include "settings/FileStore.h"

#include "base/FileDescriptor.h"
#include "base/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/PathText.h"

namespace {

FileStoreError SystemError(const char* action, const std::string& path, int error)
{
    return FileStoreError(std::string("Can't ") + action + " \"" + path +
                          "\": " + std::system_category().message(error));
}

// The file that is really written: a symbolic link keeps pointing at the
// file it named, which gets the new content.
std::string ResolvedTarget(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    return error ? path : resolved.string();
}

void SyncFolder(const std::string& folder)
{
    FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
}

// A replacement would be another file: other names would keep the old one,
// and an access list would not come along.
bool ReplacementKeepsTheFile(const std::string& target, const struct stat& status)
{
    return status.st_nlink == 1 && ::getxattr(target.c_str(), "system.posix_acl_access", nullptr, 0) < 0;
}

// Writes over the file's own bytes. Room for a longer text is reserved first,
// so a full disk leaves the old content.
void WriteInPlace(const std::string& target, const std::string& shownPath, const std::string& content)
{
    FileDescriptor file(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    if (file.Get() < 0)
        throw SystemError("write", shownPath, errno);
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        throw SystemError("write", shownPath, errno);
    const auto size = static_cast<off_t>(content.size());
    if (size > status.st_size) {
        // A file system that can't reserve room is simply written.
        const int error = ::posix_fallocate(file.Get(), 0, size);
        if (error == ENOSPC || error == EDQUOT || error == EFBIG) {
            if (::ftruncate(file.Get(), status.st_size) != 0) {
                // The old bytes are untouched; only the reserved room may stay.
            }
            throw SystemError("write", shownPath, error);
        }
    }
    int error = WriteFromStart(file.Get(), content);
    if (error == 0 && ::ftruncate(file.Get(), size) != 0)
        error = errno;
    if (error == 0 && ::fsync(file.Get()) != 0)
        error = errno;
    const int closeError = file.Close();
    if (error == 0)
        error = closeError;
    if (error != 0)
        throw SystemError("write", shownPath, error);
}

// How a replacement went: done, or not possible here (write in place), or
// failed for good (the error number).
struct Replacement {
    bool Done = false;
    int Error = 0;
};

// Writes a temporary file beside the target and renames it over the target.
Replacement ReplaceThroughTemporary(const std::string& target, const struct stat* old, const std::string& content)
{
    const std::string folder = ExtractFilePath(target);
    const std::string stem =
        folder + "." + ExtractFileName(target).substr(0, 200) + ".tmp-" + std::to_string(::getpid()) + "-";
    static std::atomic<unsigned> counter = 0;
    std::string temporary;
    int fd = -1;
    while (fd < 0) {
        temporary = stem + std::to_string(counter++);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return {false, old ? 0 : errno};   // no new file here: an existing one is written in place
    }
    FileDescriptor file(fd);
    auto giveUp = [&](int error) {
        ::unlink(temporary.c_str());
        return Replacement{false, error};
    };
    if (old) {
        struct stat mine {};
        if (::fstat(fd, &mine) != 0)
            return giveUp(0);
        // Another owner or group that we can't give the new file: write in place.
        if ((mine.st_uid != old->st_uid || mine.st_gid != old->st_gid) && ::fchown(fd, old->st_uid, old->st_gid) != 0)
            return giveUp(0);
        if (::fchmod(fd, old->st_mode & 07777) != 0)
            return giveUp(0);
    }
    int error = WriteFromStart(fd, content);
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    const int closeError = file.Close();
    if (error == 0)
        error = closeError;
    if (error != 0)
        return giveUp(error);
    // A refused rename (a file mounted on its own, a sticky folder) leaves
    // writing in place.
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return giveUp(old ? 0 : errno);
    SyncFolder(folder);
    return {true, 0};
}

}   // namespace

std::string ReadFileBytes(const std::string& path)
{
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        throw SystemError("read", path, errno);
    std::string text;
    if (const int error = ReadToEnd(file.Get(), text); error != 0)
        throw SystemError("read", path, error);
    return text;
}

void WriteFileBytes(const std::string& path, const std::string& content)
{
    struct stat status {};
    const bool existed = ::stat(path.c_str(), &status) == 0;
    if (!existed && errno != ENOENT)
        throw SystemError("write", path, errno);
    if (existed) {
        if (S_ISDIR(status.st_mode))
            throw SystemError("write", path, EISDIR);
        if (!S_ISREG(status.st_mode))
            throw FileStoreError("Can't write \"" + path + "\": not a regular file");
        // A file the user made read-only stays unchanged.
        if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
            throw SystemError("write", path, errno);
    }
    const std::string target = existed ? ResolvedTarget(path) : path;
    if (existed && !ReplacementKeepsTheFile(target, status)) {
        WriteInPlace(target, path, content);
        return;
    }
    const Replacement replaced = ReplaceThroughTemporary(target, existed ? &status : nullptr, content);
    if (replaced.Done)
        return;
    if (replaced.Error != 0)
        throw SystemError("write", path, replaced.Error);
    WriteInPlace(target, path, content);
}
