#include "window/SingleWindow.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include "window/AppWindows.h"
#include "window/MainForm.h"

namespace {

// A live window answers at once; one that does not within this is gone or hung.
constexpr int AnswerMs = 3000;
const QByteArray Taken = QByteArrayLiteral("taken");

QString CanonicalFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

QString RuntimeFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

// Reads one request from a later start and answers it.
void TakeRequest(TMainForm& main, QLocalSocket* socket)
{
    QDataStream stream(socket);
    stream.startTransaction();
    QStringList arguments;
    stream >> arguments;
    if (!stream.commitTransaction())
        return;   // the rest is still on its way
    socket->write(Taken);
    socket->flush();
    socket->disconnectFromServer();
    main.showNormal();
    main.raise();
    main.activateWindow();
    main.AddCommandLineInputs(arguments);
}

}   // namespace

QString SingleWindowAddress(const QString& programFolder)
{
    const QByteArray hash =
        QCryptographicHash::hash(CanonicalFolder(programFolder).toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QDir(RuntimeFolder()).filePath(QStringLiteral("lumora-%1").arg(QString::fromLatin1(hash)));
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
    QLocalSocket socket;
    socket.connectToServer(address);
    if (!socket.waitForConnected(AnswerMs)) {
        // Refused or not there: no window runs; a crash's socket goes.
        QLocalServer::removeServer(address);
        return false;
    }
    QByteArray request;
    QDataStream stream(&request, QIODevice::WriteOnly);
    stream << WithWholePaths(arguments);
    socket.write(request);
    QByteArray answer;
    while (answer.size() < Taken.size() && socket.waitForReadyRead(AnswerMs))
        answer += socket.readAll();
    if (answer.startsWith(Taken))
        return true;
    // Connected but silent: a hung window keeps its socket no longer.
    QLocalServer::removeServer(address);
    return false;
}

void ListenForLaterStarts(const AppWindows& windows)
{
    TMainForm& main = *windows.MainForm;
    auto* server = new QLocalServer(&main);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString address = SingleWindowAddress(main.programFolder());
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
