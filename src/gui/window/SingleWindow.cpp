#include "window/SingleWindow.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QtEndian>

#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include "window/AppWindows.h"
#include "window/MainForm.h"

namespace {

// A live window answers at once; a start waits this long between looks while
// the window of its folder is still being made or is busy.
constexpr int AnswerMs = 3000;
constexpr unsigned long RetryMs = 100;
const QByteArray Taken = QByteArrayLiteral("taken");
// A request is the inputs of one command line: far below this.
constexpr quint32 MaxRequestBytes = 16u << 20;

QString CanonicalFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

// A folder only this user can enter: ours, no link, closed to everyone else.
bool IsPrivateFolder(const QString& folder)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(folder).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

// The session's runtime folder when it is private, else a folder the program
// makes for this user in the temporary folder and checks; "" when neither is
// private (someone else took the name): the window then runs without hand-off.
QString PrivateRuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(runtime))
        return runtime;
    const QString own = QDir(QDir::tempPath()).filePath(QStringLiteral("lumora-%1").arg(::geteuid()));
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return IsPrivateFolder(own) ? own : QString();
}

// Our own user at the other end of the socket: nothing else is talked to.
bool PeerIsOurs(const QLocalSocket& socket)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::geteuid();
}

// The inputs as one request: their length in bytes, then each in UTF-8 ended
// by a zero byte (no path holds one).
QByteArray EncodeRequest(const QStringList& arguments)
{
    QByteArray body;
    for (const QString& argument : arguments)
        body += argument.toUtf8() + '\0';
    QByteArray request(4, '\0');
    qToBigEndian(static_cast<quint32>(body.size()), request.data());
    return request + body;
}

// The arguments of a whole request's body.
QStringList DecodeRequest(const QByteArray& body)
{
    QStringList arguments;
    for (qsizetype start = 0; start < body.size();) {
        const qsizetype end = body.indexOf('\0', start);
        if (end < 0)
            break;
        arguments << QString::fromUtf8(body.constData() + start, end - start);
        start = end + 1;
    }
    return arguments;
}

// The lock a window holds on its program folder for as long as it runs:
// while another process holds it, a window is being made or is busy there.
class WindowLock {
public:
    explicit WindowLock(const QString& address)
        : fd_(address.isEmpty() ? -1
                                : ::open(QFile::encodeName(address + QStringLiteral(".lock")).constData(),
                                         O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600))
    {
    }
    ~WindowLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    WindowLock(const WindowLock&) = delete;
    WindowLock& operator=(const WindowLock&) = delete;

    bool take() { return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }
    bool usable() const { return fd_ >= 0; }
    // This start is the window: the lock stays held until the program ends.
    void keepUntilTheEnd() { fd_ = -1; }

private:
    int fd_;
};

// Reads one request from a later start and answers it; the socket takes no
// other. A request too large, or from another user, is dropped.
void TakeRequest(TMainForm& main, QLocalSocket* socket)
{
    if (socket->property("answered").toBool())
        return;
    if (socket->bytesAvailable() < 4)
        return;
    QByteArray head = socket->peek(4);
    const quint32 size = qFromBigEndian<quint32>(head.constData());
    if (size > MaxRequestBytes || !PeerIsOurs(*socket)) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < 4 + static_cast<qint64>(size))
        return;   // the rest is still on its way
    socket->read(4);
    const QStringList arguments = DecodeRequest(socket->read(size));
    socket->setProperty("answered", true);
    socket->write(Taken);
    socket->flush();
    socket->disconnectFromServer();
    main.showNormal();
    main.raise();
    main.activateWindow();
    main.AddCommandLineInputs(arguments);
}

enum class HandOff { Handed, NoWindow, NotOurs };

// Gives the inputs to the window listening at address. While the window's
// lock is held elsewhere it is only busy: the answer is waited for.
HandOff TryHandOff(const QString& address, const QStringList& arguments, WindowLock& lock)
{
    QLocalSocket socket;
    socket.connectToServer(address);
    if (!socket.waitForConnected(AnswerMs))
        return HandOff::NoWindow;
    if (!PeerIsOurs(socket))
        return HandOff::NotOurs;
    socket.write(EncodeRequest(WithWholePaths(arguments)));
    QByteArray answer;
    while (answer.size() < Taken.size()) {
        if (socket.waitForReadyRead(AnswerMs))
            answer += socket.readAll();
        else if (socket.state() != QLocalSocket::ConnectedState || lock.take())
            break;   // gone, or it ended without answering: its socket is stale
    }
    return answer.startsWith(Taken) ? HandOff::Handed : HandOff::NoWindow;
}

}   // namespace

QString SingleWindowAddress(const QString& programFolder)
{
    const QString folder = PrivateRuntimeFolder();
    if (folder.isEmpty())
        return {};
    const QByteArray hash =
        QCryptographicHash::hash(CanonicalFolder(programFolder).toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QDir(folder).filePath(QStringLiteral("lumora-%1").arg(QString::fromLatin1(hash)));
}

QStringList WithWholePaths(const QStringList& arguments)
{
    QStringList whole;
    for (const QString& argument : arguments)
        whole << (QDir::isRelativePath(argument) ? QDir::current().absoluteFilePath(argument) : argument);
    return whole;
}

bool HandToRunningWindow(const QString& programFolder, const QStringList& arguments)
{
    const QString address = SingleWindowAddress(programFolder);
    // No private place for the socket: this start runs its own window.
    if (address.isEmpty())
        return false;
    WindowLock lock(address);
    if (!lock.usable())
        return false;
    for (;;) {
        if (lock.take()) {
            // No window runs: a crash's socket goes, and this start is the window.
            QLocalServer::removeServer(address);
            lock.keepUntilTheEnd();
            return false;
        }
        switch (TryHandOff(address, arguments, lock)) {
        case HandOff::Handed: return true;
        case HandOff::NotOurs: return false;
        case HandOff::NoWindow: break;
        }
        // The window is being made (its restore question, its first frame):
        // it listens soon.
        QThread::msleep(RetryMs);
    }
}

void ListenForLaterStarts(const AppWindows& windows)
{
    TMainForm& main = *windows.MainForm;
    const QString address = SingleWindowAddress(main.programFolder());
    if (address.isEmpty())
        return;
    auto* server = new QLocalServer(&main);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(address)) {
        // A socket left behind: this window is the one now.
        QLocalServer::removeServer(address);
        server->listen(address);
    }
    QObject::connect(server, &QLocalServer::newConnection, &main, [&main, server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, &main, [&main, socket] { TakeRequest(main, socket); });
            TakeRequest(main, socket);
        }
    });
}
