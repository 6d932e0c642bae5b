/*
 * Reads a file's size and its nanosecond write time with stat, which follows links. A file that
 * isn't regular, or a failed stat, gives nothing.
 */
#include "watch/FileStamp.h"

#include <sys/stat.h>

std::optional<FileStamp> StampOf(const std::string& path)
{
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode))
        return std::nullopt;
    return FileStamp{static_cast<long long>(facts.st_size),
                     static_cast<long long>(facts.st_mtim.tv_sec) * 1000000000LL + facts.st_mtim.tv_nsec};
}
