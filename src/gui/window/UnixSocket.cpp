#include "window/UnixSocket.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace unixsocket {

namespace {

// The address of a socket file; false when the path does not fit.
bool AddressOf(const QString& path, sockaddr_un& address)
{
    const QByteArray name = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || static_cast<std::size_t>(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    return true;
}

// A new non-blocking socket and the address of the socket file at `path`;
// -1 when the path does not fit or no socket can be made.
int SocketFor(const QString& path, sockaddr_un& address)
{
    if (!AddressOf(path, address))
        return -1;
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// poll() for `events` on fd, whatever signals come meanwhile.
bool WaitFor(int fd, short events, int timeoutMs)
{
    pollfd watch{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&watch, 1, timeoutMs);
        if (ready >= 0)
            return ready > 0;
        if (errno != EINTR)
            return false;
    }
}

}   // namespace

int Connect(const QString& path, int timeoutMs)
{
    sockaddr_un address{};
    const int fd = SocketFor(path, address);
    if (fd < 0)
        return -1;
    // A listener whose queue is full answers later: wait for it, up to the limit.
    int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (result != 0 && (errno == EAGAIN || errno == EINPROGRESS)) {
        int problem = 0;
        socklen_t size = sizeof problem;
        result = WaitFor(fd, POLLOUT, timeoutMs) && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &problem, &size) == 0 &&
                         problem == 0
                     ? 0
                     : -1;
    }
    if (result != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int Listen(const QString& path)
{
    sockaddr_un address{};
    const int fd = SocketFor(path, address);
    if (fd < 0)
        return -1;
    // The socket file is for this user only (it lies in a folder only this
    // user can enter anyway); the mode is set on the path, not through the
    // process-wide umask, which other threads' files would share meanwhile.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(address.sun_path, 0600) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int Accept(int listening)
{
    for (;;) {
        const int fd = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0 || errno != EINTR)
            return fd;
    }
}

bool PeerIsThisUser(int fd)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

bool WriteAll(int fd, const QByteArray& bytes, int timeoutMs, const std::function<bool()>& keepWaiting)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::send(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (written > 0) {
            done += written;
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            while (!WaitFor(fd, POLLOUT, timeoutMs)) {
                if (!keepWaiting || !keepWaiting())
                    return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

bool WaitReadable(int fd, int timeoutMs)
{
    return WaitFor(fd, POLLIN, timeoutMs);
}

QByteArray ReadAvailable(int fd, qsizetype atMost, bool& ended)
{
    ended = false;
    QByteArray bytes;
    char chunk[4096];
    while (bytes.size() < atMost) {
        const auto wanted = static_cast<std::size_t>(qMin<qsizetype>(sizeof chunk, atMost - bytes.size()));
        const ssize_t got = ::recv(fd, chunk, wanted, 0);
        if (got > 0) {
            bytes.append(chunk, got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // Nothing more for now, or the end (0), or a broken connection.
        ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        return bytes;
    }
    return bytes;
}

void RemoveSocketFile(const QString& path)
{
    struct stat status {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &status) == 0 && S_ISSOCK(status.st_mode))
        ::unlink(name.constData());
}

void Close(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

}   // namespace unixsocket
