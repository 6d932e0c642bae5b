/*
 * Converts a task status to the text the list shows and back. One table of state texts is used in
 * both directions, so a status survives its round trip through the text. Converting with a
 * percentage is the one status whose text is built rather than looked up.
 */
#include "tasks/TaskStatus.h"

#include <array>
#include <utility>

namespace {

const std::string ConvertingText = "Converting";

const std::array<std::pair<TaskState, const char*>, 5> StateTexts{{
    {TaskState::Ok, "OK"},
    {TaskState::Converting, "Converting"},
    {TaskState::Complete, "Complete"},
    {TaskState::Failed, "Failed"},
    {TaskState::Stopped, "Stop"},
}};

// "42%" -> 42; nothing for anything but 0..100 written plainly.
std::optional<int> ParsePercent(const std::string& text)
{
    // Two to four characters: one to three digits and the '%'. Leading zeros are refused except in
    // "0%", so each percentage has one spelling: "042%" and "101%" give nothing, "0%" gives 0.
    if (text.size() < 2 || text.size() > 4 || text.back() != '%')
        return std::nullopt;
    int percent = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        percent = percent * 10 + (text[i] - '0');
    }
    if (percent > 100 || (text.size() > 2 && text[0] == '0'))
        return std::nullopt;
    return percent;
}

}   // namespace

TaskStatus TaskStatus::ConvertingAt(int percent)
{
    TaskStatus status(TaskState::Converting);
    status.Percent = percent;
    return status;
}

std::string StatusText(const TaskStatus& status)
{
    // A converting status without a percentage (-1) falls through to the table and shows plain
    // "Converting".
    if (status.State == TaskState::Converting && status.Percent >= 0)
        return ConvertingText + " " + std::to_string(status.Percent) + "%";
    for (const auto& [state, text] : StateTexts)
        if (state == status.State)
            return text;
    return {};
}

std::optional<TaskStatus> ParseStatusText(const std::string& text)
{
    // Exact texts are matched first, so plain "Converting" reads back with Percent -1.
    for (const auto& [state, shown] : StateTexts)
        if (text == shown)
            return TaskStatus(state);
    // "Converting 42%" gives ConvertingAt(42); "Converting " followed by anything else gives
    // nothing.
    const std::string prefix = ConvertingText + " ";
    if (text.compare(0, prefix.size(), prefix) == 0)
        if (const std::optional<int> percent = ParsePercent(text.substr(prefix.size())))
            return TaskStatus::ConvertingAt(*percent);
    return std::nullopt;
}
