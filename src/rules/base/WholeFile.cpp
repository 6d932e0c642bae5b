/*
 * Reads a descriptor to its end and writes a text at the start of one. Each works in a loop that
 * retries a call interrupted by a signal and carries on after a partial transfer.
 */
#include "base/WholeFile.h"

#include <unistd.h>

#include <cerrno>

int ReadToEnd(int fd, std::string& text, std::size_t limit)
{
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return errno;
        if (count == 0)
            return 0;
        text.append(buffer, static_cast<std::size_t>(count));
        // The limit is checked after appending, so on EFBIG text may run over the limit by up to
        // one buffer, 65536 bytes.
        if (text.size() > limit)
            return EFBIG;
    }
}

int WriteFromStart(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        // pwrite at offset done leaves the descriptor's position where it was, and each partial
        // write continues where the last one ended.
        const ssize_t count = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return errno;
        done += static_cast<std::size_t>(count);
    }
    return 0;
}
