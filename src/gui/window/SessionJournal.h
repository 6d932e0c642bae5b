#pragma once
// The task list kept across a crash: at start-up a journal left by a session
// that did not end normally is offered back, and the window's list is then
// journaled until the window closes normally, which removes the journal.
#include <QString>

class TMainForm;

// The journal's name in the program folder.
extern const QString TaskJournalName;

// Offers the tasks of the last session (before any other input is taken) and
// starts keeping the journal of this one.
void ResumeSessionJournal(TMainForm& main);
// The end of the window: a normal close removes the journal; an interrupted
// session (a termination signal, a logout) keeps it while tasks are left to
// convert, so the next start offers them back.
void EndSessionJournal(TMainForm& main, bool interrupted);
