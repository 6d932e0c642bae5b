#pragma once
// The task list kept across a crash: at start-up a journal left by a session
// that did not end normally is offered back, and the session's list is then
// journaled until the window closes (Session::endJournal).
#include <QString>

class Platform;
class QWidget;
class Session;

// The journal's name in the program folder.
extern const QString TaskJournalName;

// Offers the tasks of the last session (before any other input is taken) and
// starts keeping the journal of this one; its messages are owned by `owner`.
void ResumeSessionJournal(Session& session, Platform& platform, QWidget* owner);
