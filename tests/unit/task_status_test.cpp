/*
 * Tests the status texts. Each status shows a fixed text and reads back to the same status, and
 * ParseStatusText gives no status for any other text. A converting status with a percentage
 * differs from the bare converting state.
 */
#include <gtest/gtest.h>

#include <string>

#include "tasks/TaskStatus.h"

namespace {

TEST(TaskStatus, EveryStatusShowsItsTextAndReadsBackFromIt)
{
    const struct {
        TaskStatus status;
        std::string text;
    } cases[] = {
        {TaskState::Ok, "OK"},
        {TaskState::Converting, "Converting"},
        {TaskStatus::ConvertingAt(0), "Converting 0%"},
        {TaskStatus::ConvertingAt(42), "Converting 42%"},
        {TaskStatus::ConvertingAt(100), "Converting 100%"},
        {TaskState::Complete, "Complete"},
        {TaskState::Failed, "Failed"},
        {TaskState::Stopped, "Stop"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StatusText(c.status), c.text);
        EXPECT_EQ(ParseStatusText(c.text), c.status) << c.text;
    }
}

TEST(TaskStatus, TextsNoStatusShowsReadAsNone)
{
    // The parse is exact. A change of case, a stray blank, a missing or out-of-range percentage, a
    // leading zero or appended words all give no status.
    for (const char* text : {"", "ok", "Stopped", "Converting ", "Convertingly", "Converting 42", "Converting 101%",
                             "Converting -1%", "Converting 042%", "Converting 4x%", "Failed: exit 1", " OK"})
        EXPECT_FALSE(ParseStatusText(text).has_value()) << text;
}

TEST(TaskStatus, APercentageIsPartOfTheStatusAsOfItsText)
{
    EXPECT_NE(TaskStatus::ConvertingAt(5), TaskStatus(TaskState::Converting));
    EXPECT_EQ(TaskStatus::ConvertingAt(5), TaskStatus::ConvertingAt(5));
}

}   // namespace
