#pragma once
// One window per program folder: a second start hands its inputs to the
// window already running there and ends, so two windows never share one
// preferences file, one journal and one set of outputs. The terminal mode
// is not concerned: it runs beside the window.
#include <QString>
#include <QStringList>

class QLocalServer;
struct AppWindows;

// Where the window of this program folder listens: a socket named from a
// hash of the folder's canonical path, in the user's runtime folder.
QString SingleWindowAddress(const QString& programFolder);

// The inputs as the running window must read them: relative paths are made
// whole against this start's working folder.
QStringList WithWholePaths(const QStringList& arguments);

// True when the window running for this program folder took the inputs. A
// socket nobody answers on (left by a crash) is removed, and false returned.
bool HandToRunningWindow(const QString& programFolder, const QStringList& arguments);

// Takes the inputs of later starts into this window, as command-line inputs
// are taken at start-up, and brings the window to the front.
void ListenForLaterStarts(const AppWindows& windows);
