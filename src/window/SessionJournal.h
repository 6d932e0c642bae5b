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
// A normal end: the journal goes away.
void EndSessionJournal(TMainForm& main);
