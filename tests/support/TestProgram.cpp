/*
 * Keeps a temporary program folder, fills it with files, profiles and an encoder link, and creates
 * the program's windows there on the fake platform. Files are named relative to that folder. start
 * replaces the windows, and main hands out kits over them. MakeClip runs the real encoder to make
 * input clips.
 */
#include "support/TestProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>


TestProgram::TestProgram()
{
    // The folder goes with all its contents when the object is destroyed.
    dir_.setAutoRemove(true);
}

TestProgram::~TestProgram()
{
    // The windows are dropped and pending events run while the folder still exists.
    windows_ = AppWindows();
    QCoreApplication::processEvents();
}

QString TestProgram::folder() const
{
    return dir_.path() + QLatin1Char('/');
}

void TestProgram::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(path(name));
    // Parent folders are made first, so names like "Profiles/x" work in a fresh folder; a file
    // that cannot be opened is skipped without notice.
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QByteArray TestProgram::readFile(const QString& name) const
{
    QFile file(path(name));
    // A missing or unreadable file gives empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestProgram::copyShippedProfiles() const
{
    const QDir shipped(QStringLiteral(LUMORA_DATA_DIR "/Profiles"));
    QDir().mkpath(path(QStringLiteral("Profiles")));
    // QFile::copy does not overwrite, so a profile written earlier under the same name stays.
    for (const QString& name : shipped.entryList(QDir::Files))
        QFile::copy(shipped.filePath(name), path(QStringLiteral("Profiles/") + name));
}

void TestProgram::installEncoder(Encoder encoder) const
{
    const QString link = path(QStringLiteral("durodu.dll"));
    // QFile::link fails on an existing name, so the old link goes first; Encoder::None leaves no
    // file.
    QFile::remove(link);
    if (encoder == Encoder::Real)
        QFile::link(QStringLiteral(LUMORA_FFMPEG), link);
    else if (encoder == Encoder::Fake)
        QFile::link(QStringLiteral(LUMORA_FAKE_ENCODER), link);
}

MainWindowKit TestProgram::start(const QStringList& arguments)
{
    windows_ = CreateAppWindows(Desktop, folder(), arguments);
    return main();
}

void TestProgram::show()
{
    windows_.mainWindow().show();
    QCoreApplication::processEvents();
}

void TestProgram::close()
{
    windows_.mainWindow().close();
    QCoreApplication::processEvents();
}

bool MakeClip(const QString& path, double seconds, const QString& size, bool withAudio)
{
    QStringList args{
        QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
        QStringLiteral("error"),        QStringLiteral("-y"),
        QStringLiteral("-f"),           QStringLiteral("lavfi"),
        QStringLiteral("-i"),           QStringLiteral("testsrc=size=%1:rate=10:duration=%2").arg(size).arg(seconds)};
    if (withAudio)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=frequency=440:duration=%1").arg(seconds);
    args << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p") << QStringLiteral("-shortest") << path;
    QProcess encoder;
    encoder.start(QStringLiteral(LUMORA_FFMPEG), args);
    // False when the encoder did not start, crashed, ran past 30 seconds or exited with a non-zero
    // code.
    return encoder.waitForFinished(30000) && encoder.exitStatus() == QProcess::NormalExit && encoder.exitCode() == 0;
}
