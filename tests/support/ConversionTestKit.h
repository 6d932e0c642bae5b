#pragma once
// Helpers for the conversion tests: waiting for a batch run, scripting the
// fake encoder, choosing a profile and reading the task statuses.
#include <QString>
#include <QStringList>
#include <functional>

#include "support/MainWindowKit.h"

class TestProgram;

// The main window of a program whose encoder is the fake running `script`,
// shown, with `tasks` tasks of 100 seconds and its own folder as output folder.
MainWindowKit StartWithFakeEncoder(TestProgram& program, const QStringList& script, int tasks = 3);
// A window whose encoder is the real one, with the shipped profiles and
// `profile` chosen; the output folder (made if missing) is "out/" of the
// program folder unless another is given.
MainWindowKit StartWithFfmpeg(TestProgram& program, const QString& profile, const QString& outputFolder = QString());
// Waits until the main window's batch run has ended.
bool WaitForRunEnd(const MainWindowKit& main);
// The script the fake encoder (installed as "durodu.dll") runs every time,
// for probes and conversions alike.
void WriteEncoderScript(const TestProgram& program, const QStringList& lines);
// The script lines of an encoder banner (two lines) and progress lines with
// the given "time=" texts, pausing pauseMs after each.
QStringList ProgressScript(const QStringList& times, int pauseMs = 0);
// Picks the profile of that display name as the user would; false when it
// is not listed.
bool ChooseProfile(const MainWindowKit& main, const QString& name);
// The Status of every row, in row order.
QStringList Statuses(const MainWindowKit& main);
