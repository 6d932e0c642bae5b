/*
 * Tests the task record. A new record takes its texts and seconds from a probe's length and size,
 * and part indexes map onto its text fields through SubItemField, SubItemText and CopySubItem.
 * Recomputing seconds touches only the field of the given part. Each test builds its own record,
 * so none share state.
 */
#include <gtest/gtest.h>

#include <string>

#include "tasks/TaskRecord.h"

namespace {

TEST(TaskRecord, NewRecordFromProbe)
{
    // Only the text after the last dot is dropped, so the output name keeps "My.Holiday". The
    // start is written as "00:00:00.0", and the source end, duration and end all copy the probed
    // length of 83.45 seconds.
    const TaskRecord record = NewTaskRecord("/videos/My.Holiday.AVI", "00:01:23.45", "640x480", ".mp4");
    EXPECT_EQ(record.InputFile, "/videos/My.Holiday.AVI");
    EXPECT_EQ(record.Length, "00:01:23.45");
    EXPECT_EQ(record.Size, "640x480");
    EXPECT_EQ(record.Status, TaskState::Ok);
    EXPECT_EQ(record.OutputName, "My.Holiday");
    EXPECT_EQ(record.OutputExt, ".mp4");
    EXPECT_EQ(record.SourceStart, "00:00:00.0");
    EXPECT_EQ(record.SourceEnd, "00:01:23.45");
    EXPECT_EQ(record.Duration, "00:01:23.45");
    EXPECT_EQ(record.StartTime, "00:00:00.0");
    EXPECT_EQ(record.EndTime, "00:01:23.45");
    EXPECT_DOUBLE_EQ(record.LengthSec, 83.45);
    EXPECT_DOUBLE_EQ(record.SourceStartSec, 0);
    EXPECT_DOUBLE_EQ(record.SourceEndSec, 83.45);
    EXPECT_DOUBLE_EQ(record.DurationSec, 83.45);
    EXPECT_DOUBLE_EQ(record.StartSec, 0);
    EXPECT_DOUBLE_EQ(record.EndSec, 83.45);
}

// A probe that read nothing leaves empty texts, whose seconds are -1.
TEST(TaskRecord, EmptyProbeGivesUnreadableSeconds)
{
    // "noext" has no dot, so the whole name becomes the output name. The start still reads as 0
    // seconds because its text does not come from the probe.
    const TaskRecord record = NewTaskRecord("noext", "", "", ".mp4");
    EXPECT_EQ(record.OutputName, "noext");
    EXPECT_EQ(record.LengthSec, -1);
    EXPECT_EQ(record.EndSec, -1);
    EXPECT_EQ(record.StartSec, 0);
}

TEST(TaskRecord, SubItemPartsAddressTheNineTexts)
{
    TaskRecord record;
    // The slots follow the part indexes from 0 to SubItemCount - 1. The status part, at index 2,
    // has no text field, so its slot is null.
    std::string* const expected[SubItemCount] = {
        &record.Length,      &record.Size,      nullptr,          &record.OutputName, &record.OutputExt,
        &record.SourceStart, &record.SourceEnd, &record.Duration, &record.StartTime,  &record.EndTime,
    };
    // Both the mutable and the const overload are checked, so neither can map a part differently
    // from the other.
    const TaskRecord& constant = record;
    for (int part = 0; part < SubItemCount; ++part) {
        EXPECT_EQ(SubItemField(record, part), expected[part]) << part;
        EXPECT_EQ(SubItemField(constant, part), expected[part]) << part;
    }
    // PartWhole, PartInputFile and indexes at or past SubItemCount name no text field, so both
    // overloads give null.
    for (int part : {PartWhole, PartInputFile, SubItemCount, 42}) {
        EXPECT_EQ(SubItemField(record, part), nullptr) << part;
        EXPECT_EQ(SubItemField(constant, part), nullptr) << part;
    }
    // The status is no text field, but shows as one.
    record.Status = TaskState::Failed;
    record.Size = "640x480";
    EXPECT_EQ(SubItemText(record, PartStatus), "Failed");
    EXPECT_EQ(SubItemText(record, PartSize), "640x480");
    EXPECT_EQ(SubItemText(record, PartOutcome), "");
    TaskRecord copy;
    // Copying the status part carries only the status, so the copy's Size stays empty.
    CopySubItem(record, copy, PartStatus);
    EXPECT_EQ(copy.Status, TaskState::Failed);
    EXPECT_EQ(copy.Size, "");
}

TEST(TaskRecord, RecomputesOnlyTheSecondsOfItsPart)
{
    TaskRecord record;
    // The field at part p gets the text "0:0:(p+1)". Each seconds value therefore shows which part
    // it was read from.
    for (int part = 0; part < SubItemCount; ++part)
        if (part != PartStatus)
            *SubItemField(record, part) = "0:0:" + std::to_string(part + 1);
    for (int part = PartWhole; part <= SubItemCount; ++part) {
        TaskRecord changed = record;
        RecomputeSeconds(changed, part);
        const double seconds[] = {changed.LengthSec,   changed.SourceStartSec, changed.SourceEndSec,
                                  changed.DurationSec, changed.StartSec,       changed.EndSec};
        const int parts[] = {PartLength, PartSourceStart, PartSourceEnd, PartDuration, PartStartTime, PartEndTime};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(seconds[i], parts[i] == part ? part + 1 : 0) << "part " << part << " field " << i;
    }
    // Length is part 0, so it reads 1 second; SourceStart is part 5, giving 6; EndTime is part 9,
    // giving 10.
    RecomputeAllSeconds(record);
    EXPECT_EQ(record.LengthSec, 1);
    EXPECT_EQ(record.SourceStartSec, 6);
    EXPECT_EQ(record.EndSec, 10);
}

}   // namespace
