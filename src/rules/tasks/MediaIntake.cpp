/*
 * Decides which names enter the task list: it matches wildcards against ';'-separated patterns,
 * lists one folder level, reads a command-line list file, and classifies and checks single paths.
 * ReadCommandLineCandidates treats the first argument as a list file only when IsListFileArgument
 * says so, and then reads it through ReadListFile and SplitLines. ReadFolderEntries filters names
 * through MatchesPatterns, which splits the pattern list and hands each piece to MatchesWildcard.
 * The path helpers use std::filesystem's error_code overloads and report failure as Missing or by
 * returning the path as given.
 */
#include "tasks/MediaIntake.h"

#include "base/FileDescriptor.h"
#include "base/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/FileProblems.h"
#include "base/PathText.h"

namespace fs = std::filesystem;

namespace {

// Greedy wildcard match with one backtrack point: the last '*' seen.
bool MatchesWildcard(const std::string& name, const std::string& pattern)
{
    std::size_t n = 0, p = 0;
    std::size_t starAt = std::string::npos, resumeAt = 0;
    while (n < name.size()) {
        // A '*' first matches nothing: it only records where it stands and which name position to
        // retry from.
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || LowerAsciiChar(pattern[p]) == LowerAsciiChar(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::string::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // Leftover stars match the empty rest, so "ab" matches "ab*"; any other leftover pattern
    // character fails.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::string NotARegularFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return "It is a folder, not a list of files.";
    if (S_ISFIFO(mode))
        return "It is a pipe, not a regular file.";
    if (S_ISSOCK(mode))
        return "It is a socket, not a regular file.";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "It is a device, not a regular file.";
    return "It is not a regular file.";
}

std::string TooLargeListFile()
{
    // With the 16 MiB limit, 16 * 1024 * 1024 divided by 1024 * 1024 gives 16 in the text.
    return "It is larger than " + std::to_string(ListFileSizeLimit / (1024 * 1024)) +
           " MiB, too large for a list of files.";
}

// Reads a list file whole; an error text when that fails. Opened without
// blocking, so a pipe nobody writes to can't hold up start-up; only a regular
// file of a sane size is read, so a link to an endless device can't either.
std::string ReadListFile(const std::string& path, std::string& error)
{
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) {
        error = std::strerror(errno);
        return {};
    }
    struct stat status {};
    // Type and size come from the descriptor already open, so they describe the very file that
    // will be read.
    if (::fstat(file.Get(), &status) != 0) {
        error = std::strerror(errno);
        return {};
    }
    if (!S_ISREG(status.st_mode)) {
        error = NotARegularFile(status.st_mode);
        return {};
    }
    // An oversized file is refused before any byte is read. ReadToEnd gets the same limit, and its
    // EFBIG is reported with the same text.
    if (static_cast<unsigned long long>(status.st_size) > ListFileSizeLimit) {
        error = TooLargeListFile();
        return {};
    }
    std::string text;
    const int failure = ReadToEnd(file.Get(), text, ListFileSizeLimit);
    if (failure == EFBIG)   // it grew while being read
        error = TooLargeListFile();
    else if (failure != 0)
        error = std::strerror(failure);
    // Any failure gives empty text, so the caller must look at error, not at the text, to tell an
    // empty list file from a failed one.
    return failure == 0 ? text : std::string();
}

}   // namespace

bool MatchesPatterns(const std::string& name, const std::string& patterns)
{
    std::size_t start = 0;
    // The <= lets the text after the last ';' count as a pattern too. "*.avi;*.mpg;" gives
    // "*.avi", "*.mpg" and "", and empty pieces are skipped, so an empty patterns string matches
    // nothing.
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string::npos)
            end = patterns.size();
        const std::string pattern = patterns.substr(start, end - start);
        if (!pattern.empty() && MatchesWildcard(name, pattern))
            return true;
        start = end + 1;
    }
    return false;
}

FolderEntries ReadFolderEntries(const std::string& folder, const std::string& patterns)
{
    FolderEntries entries;
    std::error_code ec;
    fs::directory_iterator listing(folder, ec);
    // Iteration stops at the first error and leaves ec set; whatever was collected before it is
    // still sorted and returned along with Error.
    for (auto it = listing; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        std::error_code typeError;
        // A name the folder holds but the system can't reach by its full path
        // is still listed, so that the caller can say why it is not added.
        if (it->is_regular_file(typeError) || typeError == std::errc::filename_too_long) {
            if (MatchesPatterns(name, patterns))
                entries.Files.push_back(name);
        } else if (it->is_directory(typeError)) {
            entries.Folders.push_back(name);
        }
    }
    entries.Error = ec.value();
    std::sort(entries.Files.begin(), entries.Files.end(), LessNoCase);
    std::sort(entries.Folders.begin(), entries.Folders.end(), LessNoCase);
    return entries;
}

std::vector<std::string> ListSupportedFiles(const std::string& folder, const std::string& patterns)
{
    // Error is dropped here, so a folder that fails gives no names, or only those read before the
    // failure.
    return ReadFolderEntries(folder, patterns).Files;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // A CR LF pair ends one line, while a lone CR or LF ends one each. "a\r\nb\n\nc" gives
        // "a", "b", "" and "c", and "a\n" gives only "a" because the loop ends once start reaches
        // the size.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

bool IsListFileArgument(const std::string& argument)
{
    return LowerAscii(ExtractFileExt(argument)) == ".tmp";
}

CommandLineCandidates ReadCommandLineCandidates(const std::vector<std::string>& arguments)
{
    CommandLineCandidates result;
    // Only the first argument is tested. When it names a list file, all later arguments are
    // ignored.
    if (arguments.empty() || !IsListFileArgument(arguments.front())) {
        result.Paths = arguments;
        return result;
    }
    result.ListFile = arguments.front();
    const std::string text = ReadListFile(result.ListFile, result.ListFileError);
    if (result.ListFileError.empty())
        result.Paths = SplitLines(text);
    return result;
}

PathKind KindOfPath(const std::string& path)
{
    if (path.empty())
        return PathKind::Missing;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // fs::status follows links, so a dangling link, like any path whose status can't be read, is
    // Missing.
    if (ec || !fs::exists(status))
        return PathKind::Missing;
    if (fs::is_directory(status))
        return PathKind::Folder;
    return fs::is_regular_file(status) ? PathKind::File : PathKind::Other;
}

std::string InputPathProblem(const std::string& path)
{
    // UTF-8 is tested first, so a path that is both too long and not UTF-8 is reported as not
    // UTF-8.
    if (!IsValidUtf8(path))
        return NameNotUtf8Reason;
    if (ExceedsPathLimits(path))
        return PathTooLongReason;
    return {};
}

std::string CanonicalPath(const std::string& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    if (ec)
        return path;
    // weakly_canonical resolves links and dot parts over the part that exists and normalises the
    // rest lexically. If it fails, the absolute path is normalised lexically, and its links stay
    // as they are.
    const fs::path canonical = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal().string() : canonical.string();
}

std::string AbsolutePath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // lexically_normal folds "x/.." without looking at the disk, so when x is a link the result
    // can differ from where the link leads.
    return error ? path : absolute.lexically_normal().string();
}
