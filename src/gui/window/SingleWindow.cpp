#include "window/SingleWindow.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QThread>
#include <QtEndian>

#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include "window/AppWindows.h"
#include "window/MainForm.h"
#include "window/UnixSocket.h"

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

// One later start's connection: its request is read as it comes, answered
// once, and the connection closed. A request too large is dropped.
class RequestConnection : public QObject {
public:
    RequestConnection(TMainForm& main, int fd)
        : QObject(&main),
          main_(main),
          fd_(fd),
          readable_(fd, QSocketNotifier::Read, this)
    {
        connect(&readable_, &QSocketNotifier::activated, this, &RequestConnection::readMore);
    }
    ~RequestConnection() override { unixsocket::Close(fd_); }
    RequestConnection(const RequestConnection&) = delete;
    RequestConnection& operator=(const RequestConnection&) = delete;

private:
    void readMore()
    {
        bool ended = false;
        received_ += unixsocket::ReadAvailable(fd_, 4 + qsizetype(MaxRequestBytes) - received_.size(), ended);
        if (received_.size() >= 4) {
            const quint32 size = qFromBigEndian<quint32>(received_.constData());
            if (size > MaxRequestBytes)
                return finish();
            if (received_.size() >= 4 + qsizetype(size)) {
                const QStringList arguments = DecodeRequest(received_.mid(4, size));
                unixsocket::WriteAll(fd_, Taken, AnswerMs);
                finish();
                main_.showNormal();
                main_.raise();
                main_.activateWindow();
                main_.AddCommandLineInputs(arguments);
                return;
            }
        }
        if (ended)
            finish();   // the rest is never coming
    }

    void finish()
    {
        readable_.setEnabled(false);
        deleteLater();
    }

    TMainForm& main_;
    const int fd_;
    QSocketNotifier readable_;
    QByteArray received_;
};

// The window's socket: each start that connects, as this user, is heard. The
// socket file goes with the window.
class LaterStartsListener : public QObject {
public:
    LaterStartsListener(TMainForm& main, const QString& address, int fd)
        : QObject(&main),
          main_(main),
          address_(address),
          fd_(fd),
          connecting_(fd, QSocketNotifier::Read, this)
    {
        connect(&connecting_, &QSocketNotifier::activated, this, &LaterStartsListener::acceptAll);
    }
    ~LaterStartsListener() override
    {
        unixsocket::Close(fd_);
        unixsocket::RemoveSocketFile(address_);
    }
    LaterStartsListener(const LaterStartsListener&) = delete;
    LaterStartsListener& operator=(const LaterStartsListener&) = delete;

private:
    void acceptAll()
    {
        for (int connection = unixsocket::Accept(fd_); connection >= 0; connection = unixsocket::Accept(fd_)) {
            if (unixsocket::PeerIsThisUser(connection))
                new RequestConnection(main_, connection);
            else
                unixsocket::Close(connection);
        }
    }

    TMainForm& main_;
    const QString address_;
    const int fd_;
    QSocketNotifier connecting_;
};

enum class HandOff { Handed, NoWindow, NotOurs };

// Gives the inputs to the window listening at address. While the window's
// lock is held elsewhere it is only busy: the answer is waited for.
HandOff TryHandOff(const QString& address, const QStringList& arguments, WindowLock& lock)
{
    const int fd = unixsocket::Connect(address, AnswerMs);
    if (fd < 0)
        return HandOff::NoWindow;
    const auto closeSocket = qScopeGuard([fd] { unixsocket::Close(fd); });
    if (!unixsocket::PeerIsThisUser(fd))
        return HandOff::NotOurs;
    // A busy window reads later; one that ended leaves its lock free.
    const auto stillRunning = [&lock] { return !lock.take(); };
    if (!unixsocket::WriteAll(fd, EncodeRequest(WithWholePaths(arguments)), AnswerMs, stillRunning))
        return HandOff::NoWindow;
    QByteArray answer;
    while (answer.size() < Taken.size()) {
        if (unixsocket::WaitReadable(fd, AnswerMs)) {
            bool ended = false;
            answer += unixsocket::ReadAvailable(fd, Taken.size(), ended);
            if (ended)
                break;   // gone without answering
        } else if (!stillRunning()) {
            break;   // it ended without answering: its socket is stale
        }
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
            unixsocket::RemoveSocketFile(address);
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
    int fd = unixsocket::Listen(address);
    if (fd < 0) {
        // A socket left behind: this window is the one now.
        unixsocket::RemoveSocketFile(address);
        fd = unixsocket::Listen(address);
    }
    if (fd >= 0)
        new LaterStartsListener(main, address, fd);
}
