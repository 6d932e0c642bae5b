/*
 * Maps the part numbers of a task row to the record's text fields and to the seconds derived from
 * them, and builds the record of a newly probed task. Reads and copies go through SubItemField.
 * Any change to a time text is followed by RecomputeSeconds, so the seconds stay parsed from the
 * current texts. The status is held as a TaskStatus, not a text, so each function treats it apart
 * from the field table.
 */
#include "tasks/TaskRecord.h"

#include "media/ShownSize.h"

#include "base/PathText.h"
#include "base/TimeText.h"

namespace {

// One switch serves both the const and the non-const record: Record and Field carry the constness,
// so the two SubItemField overloads share one list. The status, the input file and any other part
// give nullptr.
template <typename Record, typename Field>
Field* FieldOf(Record& record, int part)
{
    switch (part) {
    case PartLength: return &record.Length;
    case PartSize: return &record.Size;
    case PartOutputName: return &record.OutputName;
    case PartOutputExt: return &record.OutputExt;
    case PartSourceStart: return &record.SourceStart;
    case PartSourceEnd: return &record.SourceEnd;
    case PartDuration: return &record.Duration;
    case PartStartTime: return &record.StartTime;
    case PartEndTime: return &record.EndTime;
    default: return nullptr;
    }
}

// Only the six time parts have seconds. Size, OutputName and OutputExt have a text but give
// nullptr here.
double* SecondsOf(TaskRecord& record, int part)
{
    switch (part) {
    case PartLength: return &record.LengthSec;
    case PartSourceStart: return &record.SourceStartSec;
    case PartSourceEnd: return &record.SourceEndSec;
    case PartDuration: return &record.DurationSec;
    case PartStartTime: return &record.StartSec;
    case PartEndTime: return &record.EndSec;
    default: return nullptr;
    }
}

}   // namespace

std::string* SubItemField(TaskRecord& record, int part)
{
    return FieldOf<TaskRecord, std::string>(record, part);
}

const std::string* SubItemField(const TaskRecord& record, int part)
{
    return FieldOf<const TaskRecord, const std::string>(record, part);
}

std::string TaskOutcome::NotesText() const
{
    std::string text;
    // A line break goes only between notes, so there is none at either end, and no notes give an
    // empty text.
    for (const std::string& note : Notes)
        text += (text.empty() ? "" : "\n") + note;
    return text;
}

std::string SubItemText(const TaskRecord& record, int part)
{
    // The status has no text field, so its text is formatted from its state and percentage.
    if (part == PartStatus)
        return StatusText(record.Status);
    const std::string* field = SubItemField(record, part);
    return field ? *field : std::string();
}

void CopySubItem(const TaskRecord& from, TaskRecord& to, int part)
{
    if (part == PartStatus) {
        to.Status = from.Status;
        return;
    }
    // The destination is not checked: a part that has a text field in one record has it in every
    // record. Copying the text without RecomputeSeconds would leave the old seconds beside the new
    // text.
    if (const std::string* field = SubItemField(from, part)) {
        *SubItemField(to, part) = *field;
        RecomputeSeconds(to, part);
    }
}

void RecomputeSeconds(TaskRecord& record, int part)
{
    // Every part with seconds also has a text field, so the dereference holds. Parts without
    // seconds are skipped.
    if (double* seconds = SecondsOf(record, part))
        *seconds = ParseTimeText(*SubItemField(record, part));
}

void RecomputeAllSeconds(TaskRecord& record)
{
    // Walks parts 0 to 9; size, status, output name and extension find no seconds and are skipped.
    for (int part = 0; part < SubItemCount; ++part)
        RecomputeSeconds(record, part);
}

TaskRecord NewTaskRecord(const std::string& inputFile, const std::string& probeLength, const std::string& probeSize,
                         const std::string& outputExtension, const MediaFacts& facts)
{
    // An untrimmed task starts at zero, and its end, duration and source end are the probed
    // length.
    const std::string untrimmedStart = "00:00:00.0";
    TaskRecord record;
    record.InputFile = inputFile;
    record.Length = probeLength;
    // What a player shows, not the encoder's words about the stored picture.
    const std::string shown = ShownPictureSize(facts);
    // When the facts give no shown size, the probe's size text is used.
    record.Size = shown.empty() ? probeSize : shown;
    record.Status = TaskState::Ok;
    record.OutputName = RemoveExtension(ExtractFileName(inputFile));
    record.OutputExt = outputExtension;
    record.SourceStart = untrimmedStart;
    record.SourceEnd = probeLength;
    record.Duration = probeLength;
    record.StartTime = untrimmedStart;
    record.EndTime = probeLength;
    record.Facts = facts;
    // This comes last, so all six seconds are parsed from the texts just set.
    RecomputeAllSeconds(record);
    return record;
}
