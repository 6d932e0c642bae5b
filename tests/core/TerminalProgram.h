#pragma once
// The program as a user runs it from a terminal: the real executable in a
// program folder of its own, without any display.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

// A clip of test pictures, `seconds` long, made by the real encoder.
inline bool MakeClip(const QString& path, int seconds)
{
    return QProcess::execute(QStringLiteral(LUMORA_FFMPEG),
                             {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                              QStringLiteral("lavfi"), QStringLiteral("-i"),
                              QStringLiteral("testsrc=size=320x240:rate=10:duration=%1").arg(seconds),
                              QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path}) == 0;
}

// A program folder with the program, the shipped profiles and preferences,
// and the encoder given.
class TerminalProgram {
public:
    explicit TerminalProgram(const QString& encoder)
    {
        const QString program = dir.filePath(QStringLiteral("lumora"));
        // The program finds its folder from where it runs: a copy, not a link.
        if (::link(LUMORA_PROGRAM_EXE, program.toLocal8Bit().constData()) != 0)
            QFile::copy(QStringLiteral(LUMORA_PROGRAM_EXE), program);
        QDir().mkpath(dir.filePath(QStringLiteral("Profiles")));
        for (const QString& name : QDir(QStringLiteral(LUMORA_DATA_DIR "/Profiles")).entryList(QDir::Files))
            QFile::copy(QStringLiteral(LUMORA_DATA_DIR "/Profiles/") + name,
                        dir.filePath(QStringLiteral("Profiles/")) + name);
        QFile::copy(QStringLiteral(LUMORA_DATA_DIR "/Preferences.ini"),
                    dir.filePath(QStringLiteral("Preferences.ini")));
        QFile::link(encoder, dir.filePath(QStringLiteral("durodu.dll")));
        QDir().mkpath(path(QStringLiteral("in")));
        QDir().mkpath(path(QStringLiteral("out")));
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // What the fake encoder beside the program does.
    void script(const QByteArray& lines) const
    {
        QFile file(path(QStringLiteral("durodu.dll.script")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines);
    }

    // Runs the program to its end without a display.
    int run(const QStringList& args, QByteArray* out = nullptr, QByteArray* err = nullptr) const
    {
        QProcess process;
        start(process, args);
        process.waitForFinished(-1);
        if (out)
            *out = process.readAllStandardOutput();
        if (err)
            *err = process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    void start(QProcess& process, const QStringList& args) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir.path());
        process.start(dir.filePath(QStringLiteral("lumora")), args);
    }

    QTemporaryDir dir;
};
