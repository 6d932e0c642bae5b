/*
 * Turns what the options grid typed into the texts a task stores. The new filename is split into
 * name and extension. The typed start and end are read to seconds, checked against the task's own
 * seconds and written back as time texts. CheckTimes works on seconds only. TaskOptionsToStore
 * falls back to the task's own texts wherever a checked value is still negative, that is,
 * unreadable.
 */
#include "tasks/TaskOptions.h"

#include "base/PathText.h"
#include "base/TimeText.h"

namespace {

constexpr double Unreadable = -1;

struct CheckedTimes {
    double Start;
    double End;
};

// Example: a task cut from 0 to 60 s of a 60 s input, typed 70 and 80. The start 70 is at the
// input's end, so it falls back to 0. The end 80 is after 0 and past the source start, so it
// stays, and the cut becomes 0 to 80.
CheckedTimes CheckTimes(const TaskRecord& task, double start, double end)
{
    // A typed time that did not read takes the task's own value before any bound is checked.
    if (start == Unreadable)
        start = task.StartSec;
    if (end == Unreadable)
        end = task.EndSec;
    // The start stays inside the input and before the end...
    if (start < 0 || start >= end || start >= task.SourceEndSec)
        start = task.StartSec;
    // ...and the end after the start; past the input's end is allowed.
    if (end <= 0 || end <= start || end <= task.SourceStartSec)
        end = task.EndSec;
    return {start, end};
}

}   // namespace

StoredTaskOptions TaskOptionsToStore(const TaskRecord& task, const TypedTaskOptions& typed)
{
    StoredTaskOptions stored;
    stored.OutputName = RemoveExtension(typed.NewFilename);
    stored.OutputExt = ExtractFileExt(typed.NewFilename);

    const CheckedTimes times = CheckTimes(task, ParseTimeText(typed.StartTime), ParseTimeText(typed.EndTime));
    const bool startKnown = times.Start >= 0;
    const bool endKnown = times.End >= 0;
    stored.StartTime = startKnown ? FormatTimeText(times.Start) : task.StartTime;
    stored.EndTime = endKnown ? FormatTimeText(times.End) : task.EndTime;
    // The duration is formatted only from two known values; with either unknown, the old duration
    // text stays.
    stored.Duration = startKnown && endKnown ? FormatTimeText(times.End - times.Start) : task.Duration;
    return stored;
}
