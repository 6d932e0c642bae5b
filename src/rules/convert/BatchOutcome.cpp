/*
 * Turns a finished batch into its end action and report text, and an encoder failure into a
 * message. The end action starts from ProgramEndingAction and takes its machine request from the
 * end-action rows. The failure text puts the cause FindFailureCause finds ahead of how the encoder
 * ended and its last lines.
 */
#include "convert/BatchOutcome.h"

#include "convert/EncoderText.h"
#include "convert/FailureCause.h"

BatchEndAction ChooseBatchEndAction(const EndChoices& choices)
{
    BatchEndAction action{ProgramEndingAction(choices)};
    // Rows are walked in order, and each chosen row that asks for something overwrites the
    // request, so the last one chosen wins.
    for (const EndActionRow& row : EndActionRows())
        if (choices[row.Action] && row.Machine != MachineRequest::None)
            action.Machine = row.Machine;
    return action;
}

std::string BatchEndText(int failedTasks, int allTasks, int notStarted)
{
    // With 5 tasks this part is " of 5 tasks", shared by both wordings below.
    const std::string tasks = " of " + std::to_string(allTasks) + (allTasks == 1 ? " task" : " tasks");
    // A stop before the end is reported even when nothing failed; the failed count is added only
    // when it is above 0.
    if (notStarted > 0) {
        std::string text = "Stopped after the current task: " + std::to_string(notStarted) + tasks + " not started.";
        if (failedTasks > 0)
            text += " " + std::to_string(failedTasks) + (failedTasks == 1 ? " task" : " tasks") +
                    " failed. Hover over a task's status to see why.";
        return text;
    }
    if (failedTasks <= 0)
        return "The coversion is completed successfully.";
    return "The coversion is completed, but " + std::to_string(failedTasks) + tasks +
           " failed. Hover over a task's status to see why.";
}

std::string EncoderFailureText(int exitCode, bool crashed, std::string_view encoderText)
{
    const std::string ending =
        crashed ? "The encoder was ended abnormally." : "The encoder ended with code " + std::to_string(exitCode) + ".";
    // The cause first, so a one-line summary names it; then how the encoder
    // ended and its last lines, with the cause's own line when it came earlier.
    const FailureCause cause = FindFailureCause(encoderText);
    // The encoder's version says nothing of why it failed.
    std::string tail = LastLines(WithoutBanner(encoderText), 6);
    // The cause's line goes ahead of the tail only when the tail does not already hold it, so it
    // is never shown twice.
    if (!cause.Line.empty() && tail.find(cause.Line) == std::string::npos)
        tail = cause.Line + (tail.empty() ? "" : "\n" + tail);
    std::string headline = cause.Plain;
    // Without a plain cause, the cause's line becomes the headline only when the tail has several
    // lines; a one-line tail is shown as it is.
    if (headline.empty() && tail.find('\n') != std::string::npos)
        headline = cause.Line;
    std::string text;
    // Empty parts are skipped, so the message has no blank lines.
    for (const std::string& part : {headline, ending, tail})
        if (!part.empty())
            text += (text.empty() ? "" : "\n") + part;
    return text;
}

void BatchCounts::Add(const TaskStatus& status)
{
    // Each comparison adds 1 or 0. Total counts every status, including states other than these
    // three, so it can exceed their sum.
    Completed += status.State == TaskState::Complete;
    Failed += status.State == TaskState::Failed;
    Stopped += status.State == TaskState::Stopped;
    ++Total;
}
