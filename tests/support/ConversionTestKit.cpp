/*
 * Brings up the main window for conversion tests, either with the fake encoder running a script or
 * with the real encoder and the shipped profiles, and then drives and reads it. Both starters
 * install the encoder before start() and set the output folder once the window is shown.
 * WaitForRunEnd pumps events until the window reports no run in progress, and Statuses reads each
 * task row's status as text.
 */
#include "support/ConversionTestKit.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>
#include <QTreeWidget>

#include "support/EventWait.h"
#include "support/ProfileTestKit.h"
#include "support/TaskRowsForTests.h"
#include "support/TestProgram.h"

MainWindowKit StartWithFakeEncoder(TestProgram& program, const QStringList& script, int tasks)
{
    // The encoder and its script are in place before start(), so the fake encoder already runs
    // this script for the first probe.
    program.installEncoder(Encoder::Fake);
    WriteEncoderScript(program, script);
    MainWindowKit main = program.start();
    program.show();
    main.outputFolder().setText(program.folder());
    for (int task = 0; task < tasks; ++task)
        AddTestTask(main, TestTask("clip" + std::to_string(task + 1)));
    return main;
}

MainWindowKit StartWithFfmpeg(TestProgram& program, const QString& profile, const QString& outputFolder)
{
    program.copyShippedProfiles();
    program.installEncoder(Encoder::Real);
    MainWindowKit main = program.start();
    program.show();
    EXPECT_TRUE(ChooseProfile(main, profile)) << profile.toStdString();
    // An empty outputFolder means "out/" under the program's folder; either folder is created
    // before it is set.
    const QString folder = outputFolder.isEmpty() ? program.path(QStringLiteral("out/")) : outputFolder;
    QDir().mkpath(folder);
    main.outputFolder().setText(folder);
    return main;
}

bool WaitForRunEnd(const MainWindowKit& main)
{
    // A convertState of 0 ends the wait; false means the hang guard in RunEventsUntil expired
    // first.
    return RunEventsUntil([&main] { return main.convertState() == 0; });
}

void WriteEncoderScript(const TestProgram& program, const QStringList& lines)
{
    // The lines are joined with '\n' and end with one, in UTF-8, e.g. {"a", "b"} is written as
    // "a\nb\n".
    program.writeFile(QStringLiteral("durodu.dll.script"),
                      (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

QStringList ProgressScript(const QStringList& times, int pauseMs)
{
    // The "\\n" and "\\r" in these C++ literals put a backslash and a letter into the script text,
    // not a line break.
    QStringList script{QStringLiteral("print fake encoder version 1\\n"), QStringLiteral("print   built for tests\\n")};
    for (const QString& time : times) {
        script
            << QStringLiteral("print frame=   10 fps=0.0 q=-1.0 size=  1kB time=%1 bitrate=  8.2kbits/s\\r").arg(time);
        if (pauseMs > 0)
            script << QStringLiteral("sleep %1").arg(pauseMs);
    }
    return script;
}

bool ChooseProfile(const MainWindowKit& main, const QString& name)
{
    const int position = main.profileSelector().findText(name);
    // A name that is not listed leaves the selection unchanged.
    if (position < 0)
        return false;
    PickProfile(&main.profileSelector(), position);
    return true;
}

QStringList Statuses(const MainWindowKit& main)
{
    QStringList statuses;
    for (int row = 0; row < main.taskList().topLevelItemCount(); ++row)
        statuses << QString::fromStdString(StatusText(ReadTask(main, row).Status));
    return statuses;
}
