#pragma once
// The few Unix socket calls the single-window hand-off needs, on plain file
// descriptors: a connection to a socket file, a listening socket, who is at
// the other end, and writes and waits with a time limit. Every descriptor is
// close-on-exec, so the encoder never inherits one.
#include <QByteArray>
#include <QString>

#include <functional>

namespace unixsocket {

// A connected socket to the socket file at `path`, or -1 (nobody listens, the
// path is too long, or no answer within `timeoutMs`).
int Connect(const QString& path, int timeoutMs);
// A non-blocking socket listening at `path`, which must not exist; -1 when it
// can't be made. The socket file is for this user only.
int Listen(const QString& path);
// A non-blocking connection waiting on a listening socket, or -1.
int Accept(int listening);
// True when the process at the other end runs as this user.
bool PeerIsThisUser(int fd);
// Writes all of `bytes`; false when the other end is gone, or takes nothing
// for `timeoutMs` and `keepWaiting` says not to wait longer. A closed other
// end raises no SIGPIPE.
bool WriteAll(int fd, const QByteArray& bytes, int timeoutMs, const std::function<bool()>& keepWaiting = {});
// Waits until `fd` has something to read (or its other end closed): false
// when nothing came within `timeoutMs`.
bool WaitReadable(int fd, int timeoutMs);
// What can be read now without waiting, at most `atMost` bytes; `ended` is
// set when the other end closed or the connection broke.
QByteArray ReadAvailable(int fd, qsizetype atMost, bool& ended);
// Removes a socket file (never anything else at that path).
void RemoveSocketFile(const QString& path);
void Close(int fd);

}   // namespace unixsocket
