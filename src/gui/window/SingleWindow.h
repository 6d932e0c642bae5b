#pragma once
// One window per program folder: a second start hands its inputs to the
// window already running there and ends, so two windows never share one
// preferences file, one journal and one set of outputs. The terminal mode
// is not concerned: it runs beside the window.
//
// The socket lives in a folder only this user can enter (the session's
// runtime folder, else one the program makes and checks); without one there
// is no hand-off, never a socket in a shared folder. The first start holds a
// lock beside the socket from before anything it shows (a restore question)
// until it ends, so a later start hands over or waits, however close the two
// come and however busy the window is.
#include <QString>
#include <QStringList>

struct AppWindows;

// Where the window of this program folder listens: a socket named from a
// hash of the folder's canonical path, in the user's private runtime folder;
// "" when there is no private folder for it.
QString SingleWindowAddress(const QString& programFolder);

// The inputs as the running window must read them: relative paths are made
// whole against this start's working folder.
QStringList WithWholePaths(const QStringList& arguments);

// True when the window running for this program folder took the inputs;
// false when this start is to be the window (it holds the lock from now on).
// While another start holds the lock and does not listen yet, or is busy, it
// waits. A socket left by a crash is removed; one that answers from another
// user is never given anything.
bool HandToRunningWindow(const QString& programFolder, const QStringList& arguments);

// Takes the inputs of later starts into this window, as command-line inputs
// are taken at start-up, and brings the window to the front.
void ListenForLaterStarts(const AppWindows& windows);
