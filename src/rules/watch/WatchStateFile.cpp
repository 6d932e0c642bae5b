/*
 * Reads and writes a watched folder's state file while holding an exclusive lock on the output
 * folder. Hold must succeed first, because Read and Write use the held folder descriptor through
 * held_ with openat and renameat. Writes go to a newly created temporary file, which is synced and
 * then renamed over the state file, so a reader sees either the old content or the new content
 * whole.
 */
#include "watch/WatchStateFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

#include "base/WholeFile.h"
#include "settings/FileStore.h"
#include "watch/WatchState.h"

namespace {

// The bare state file name, since PathIn only appends it to the folder given.
const std::string Name = WatchState::PathIn("");

FileStoreError Failure(const char* action, const std::string& path, int error)
{
    return FileStoreError(std::string("Can't ") + action + " \"" + path +
                          "\": " + std::system_category().message(error));
}

}   // namespace

WatchStateFile::WatchStateFile(std::string outputFolder)
    : folder_(std::move(outputFolder))
{
}

bool WatchStateFile::Hold(std::string& problem)
{
    // The descriptor is kept in held_, and a flock lock lasts while it stays open. A second
    // watcher on the same folder is therefore refused.
    auto folder = std::make_unique<FileDescriptor>(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder->Get() < 0) {
        problem = "The output folder " + folder_ + " can't be opened: " + std::system_category().message(errno) + ".";
        return false;
    }
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting for it.
    if (::flock(folder->Get(), LOCK_EX | LOCK_NB) != 0) {
        problem = errno == EWOULDBLOCK ? "Another watcher already converts into " + folder_ +
                                             "; only one may use its state file " + WatchState::PathIn(folder_) + "."
                                       : "The output folder " + folder_ +
                                             " can't be locked: " + std::system_category().message(errno) + ".";
        return false;
    }
    held_ = std::move(folder);
    return true;
}

std::string WatchStateFile::Read() const
{
    const std::string path = folder_ + Name;
    // O_NONBLOCK keeps a FIFO placed under the name from blocking the open; the fstat check below
    // then refuses it as not regular.
    FileDescriptor file(::openat(held_->Get(), Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        // None yet, or a link someone put there: the first write replaces it.
        if (errno == ENOENT || errno == ELOOP)
            return {};
        throw Failure("read", path, errno);
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        throw Failure("read", path, errno);
    if (!S_ISREG(status.st_mode))
        throw FileStoreError("Can't read \"" + path + "\": not a regular file");
    std::string text;
    if (const int error = ReadToEnd(file.Get(), text); error != 0)
        throw Failure("read", path, error);
    return text;
}

void WatchStateFile::Write(const std::string& content) const
{
    const std::string path = folder_ + Name;
    // The process id and the counter make each name new across processes and threads. When a name
    // clashes with an existing entry, the loop tries the next number.
    static std::atomic<unsigned> counter = 0;
    std::string temporary;
    int fd = -1;
    while (fd < 0) {
        temporary = Name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // New, and never through a link: O_EXCL fails on any entry, a link included.
        fd = ::openat(held_->Get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            throw Failure("write", path, errno);
    }
    FileDescriptor file(fd);
    int error = WriteFromStart(fd, content);
    // The data is synced before the rename, so the content that takes the state file's name is
    // already on disk.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    // Close always runs, even after a failure, but its error counts only when nothing failed
    // before it.
    if (const int closeError = file.Close(); error == 0)
        error = closeError;
    // A rename replaces whatever has the name, a link itself and not its target.
    if (error == 0 && ::renameat(held_->Get(), temporary.c_str(), held_->Get(), Name.c_str()) != 0)
        error = errno;
    // On any failure the temporary file is removed, and the state file keeps its old content.
    if (error != 0) {
        ::unlinkat(held_->Get(), temporary.c_str(), 0);
        throw Failure("write", path, error);
    }
    ::fsync(held_->Get());
}
