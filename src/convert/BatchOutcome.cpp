/*
 * Turns a batch's outcome into the action for its end, the closing message, a failure text and
 * status counts.
 */
#include "convert/BatchOutcome.h"

#include "convert/EncoderText.h"
#include "convert/FailureCause.h"

BatchEndAction ChooseBatchEndAction(bool turnOff, bool exit)
{
    // TurnOff wins over Exit; neither of them gives Report.
    if (turnOff)
        return BatchEndAction::TurnOff;
    return exit ? BatchEndAction::Exit : BatchEndAction::Report;
}

std::string BatchEndText(int failedTasks, int allTasks)
{
    if (failedTasks <= 0)
        return "The coversion is completed successfully.";
    // For 2 failed of 5 the text says "2 of 5 tasks failed"; with allTasks of 1 it says "task".
    return "The coversion is completed, but " + std::to_string(failedTasks) + " of "
           + std::to_string(allTasks) + (allTasks == 1 ? " task" : " tasks")
           + " failed. Hover over a task's status to see why.";
}

std::string EncoderFailureText(int exitCode, bool crashed, std::string_view encoderText)
{
    const std::string ending = crashed ? "The encoder was ended abnormally."
                                       : "The encoder ended with code " + std::to_string(exitCode) + ".";
    // The cause first, so a one-line summary still names it.
    const FailureCause cause = FindFailureCause(encoderText);
    std::string text;
    // Non-empty parts are joined by newlines: cause.Plain, cause.Line, then how the encoder ended.
    for (const std::string& part : {cause.Plain, cause.Line, ending})
        if (!part.empty())
            text += (text.empty() ? "" : "\n") + part;
    return text;
}

void BatchCounts::Add(const std::string& status)
{
    // Each comparison adds 0 or 1; a status outside the three counts only toward Total.
    Completed += status == "Complete";
    Failed += status == "Failed";
    Stopped += status == "Stop";
    ++Total;
}
