/*
 * Handles the output's temporary file on a POSIX file system. MakeOutputFolder makes the folder,
 * OutputModeFor derives permission bits from the input, and MakePartFile creates the hidden empty
 * file the encoder writes into. MoveWithoutReplacing or MoveReplacing then gives that file the
 * final name, and SetAsideIncomplete renames a failed run's file to an .incomplete name. The part
 * file sits in the final name's folder, so the last step is a rename within one file system.
 */
#include "convert/OutputMove.h"

#include "base/PathText.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace {

// The longest file name most Linux file systems take.
constexpr std::size_t MaxNameBytes = 255;

std::string ErrorText()
{
    // Reads errno, so it must run right after the failing call, before anything else that may
    // change errno.
    return std::strerror(errno);
}

MoveResult Failed(const std::string& from, const std::string& to)
{
    return {MoveOutcome::Failed, "The output " + from + " could not be renamed to " + to + ": " + ErrorText()};
}

bool Unsupported(int error)
{
    // These errors are read as a file system that lacks the operation, which sends
    // MoveWithoutReplacing on to its next way; any other error is a failure.
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP || error == EPERM;
}

// Cuts a UTF-8 text to at most `bytes` bytes without splitting a letter.
std::string CutText(const std::string& text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    std::size_t end = bytes;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to a letter's first byte: "é" is C3 A9,
    // so a cut at 1 byte lands on A9 and moves back to 0, giving "".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

}   // namespace

std::string MakeOutputFolder(const std::string& finalPath)
{
    const std::string folder = ExtractFilePath(finalPath);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // create_directories reports no error when the folder is already there; is_directory then
    // catches a file in the folder's place, with error left empty.
    if (!error && std::filesystem::is_directory(folder, error))
        return {};
    return "The output folder " + folder +
           " could not be made: " + (error ? error.message() : std::string("a file has its name")) + ".";
}

unsigned OutputModeFor(const std::string& inputPath)
{
    struct stat input {};
    if (::stat(inputPath.c_str(), &input) != 0)
        return 0666;
    // Input 0640: others can't read it, so their bits go, and the output gets 0660 before the
    // umask.
    unsigned mode = 0666;
    if ((input.st_mode & S_IRGRP) == 0)
        mode &= ~0060u;
    if ((input.st_mode & S_IROTH) == 0)
        mode &= ~0006u;
    return mode;
}

PartFile MakePartFile(const std::string& finalPath, unsigned mode)
{
    const std::string folder = ExtractFilePath(finalPath);
    const std::string name = ExtractFileName(finalPath);
    const std::string ext = ExtractFileExt(name);
    const std::string tail = std::string(".XXXXXX") + PartMark + ext;
    // The name is "." + stem + tail, so the stem gets what 255 bytes leave: with ".mp4" the tail
    // is 23 bytes and the stem at most 231.
    const std::size_t room = MaxNameBytes > tail.size() + 1 ? MaxNameBytes - tail.size() - 1 : 0;
    const std::string head = folder + "." + CutText(RemoveExtension(name), room) + ".";
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::mt19937 random(std::random_device{}());
    // sizeof counts the terminating zero, so the 62 letters are indices 0 to 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = head;
        for (int i = 0; i < 6; ++i)
            path += letters[pick(random)];
        path += PartMark + ext;
        // Not mkstemp: its file is private (0600), and the output keeps the
        // mode this file is made with, which the user's umask decides.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
        if (fd >= 0) {
            close(fd);
            return {path, {}};
        }
        // Only a name clash is worth another try; after 100 clashes or any other error, errno
        // names the cause.
        if (errno != EEXIST)
            break;
    }
    return {{}, "The output cannot be written in " + folder + ": " + ErrorText()};
}

MoveResult MoveWithoutReplacing(const std::string& from, const std::string& to)
{
    // RENAME_NOREPLACE makes the check and the rename one step, so no file made meanwhile is
    // replaced.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return {MoveOutcome::Moved, {}};
    if (errno == EEXIST)
        return {MoveOutcome::Taken, {}};
    if (!Unsupported(errno))
        return Failed(from, to);
    // A file system without that rename: a hard link is made only where no entry is.
    if (link(from.c_str(), to.c_str()) == 0) {
        // The file now has both names; removing the old one leaves only the final name.
        unlink(from.c_str());
        return {MoveOutcome::Moved, {}};
    }
    if (errno == EEXIST)
        return {MoveOutcome::Taken, {}};
    if (!Unsupported(errno))
        return Failed(from, to);
    // Nor links (a FAT stick): look, then rename; only a file made in between is lost.
    struct stat info {};
    // lstat, so a dangling symbolic link under the final name counts as taken.
    if (lstat(to.c_str(), &info) == 0)
        return {MoveOutcome::Taken, {}};
    return MoveReplacing(from, to);
}

MoveResult MoveReplacing(const std::string& from, const std::string& to)
{
    if (rename(from.c_str(), to.c_str()) != 0)
        return Failed(from, to);
    return {MoveOutcome::Moved, {}};
}

std::string SetAsideIncomplete(const std::string& partPath, const std::string& finalPath)
{
    struct stat info {};
    if (lstat(partPath.c_str(), &info) != 0)
        return {};
    if (info.st_size == 0) {
        unlink(partPath.c_str());
        return {};
    }
    const std::string folder = ExtractFilePath(finalPath);
    const std::string name = ExtractFileName(finalPath);
    const std::string ext = ExtractFileExt(name);
    const std::string stem = RemoveExtension(name);
    for (int n = 1;; ++n) {
        // Tries "clip.incomplete.mp4", then "clip.incomplete_2.mp4", "_3" and so on; only Moved or
        // Failed ends the loop.
        const std::string target = folder + stem + ".incomplete" + (n > 1 ? "_" + std::to_string(n) : "") + ext;
        switch (MoveWithoutReplacing(partPath, target).Outcome) {
        case MoveOutcome::Moved: return target;
        case MoveOutcome::Taken: continue;
        case MoveOutcome::Failed:
            // It stays under its hidden name, which never looks finished.
            return partPath;
        }
    }
}
