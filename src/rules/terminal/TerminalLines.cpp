/*
 * Formats everything a terminal run prints: plain event lines, JSON events, the live progress line
 * and the closing table. Texts go through ValidUtf8, and through ShownName where a plain line
 * shows a name, so the output stays decodable. ReasonLine is shared by the plain finished line and
 * the table. LiveLine for several tasks measures its parts in characters, so the names are cut
 * before the figures.
 */
#include "terminal/TerminalLines.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "base/PathText.h"
#include "base/TimeText.h"
#include "convert/FailureCause.h"

namespace {

// Not printf: the user's locale may want a decimal comma.
std::string Fixed(double value, int decimals)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    return std::string(text, end);
}

std::string Position(const TaskEvent& event)
{
    return std::to_string(event.Number) + "/" + std::to_string(event.Count);
}

std::string Left(const TaskEvent& event)
{
    // An unknown time left (-1) shows as dashes in place of a time.
    return event.SecondsLeft < 0 ? "--:--:--" : FormatTimeText(static_cast<double>(event.SecondsLeft));
}

std::string Padded(const std::string& text, std::size_t width)
{
    // The width is counted in bytes; a text at or past the width is returned as it is.
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string FlatNotes(std::string notes)
{
    std::replace(notes.begin(), notes.end(), '\n', ' ');
    return notes;
}

// A reason on one line: its first line, which names the cause, and the
// encoder's own line that tells it.
std::string FirstLine(const std::string& text)
{
    // find gives npos for a one-line text, and substr then takes it whole. The search for the
    // encoder's line starts at the first line break.
    const std::string first = text.substr(0, text.find('\n'));
    const std::string told = FindFailureCause(std::string_view(text).substr(first.size())).Line;
    // The encoder's line is added only when one is found and it differs from the first line, so
    // the same text is never shown twice.
    return told.empty() || told == first ? first : first + " " + told;
}

// The input's name as the table shows it (the whole path when it ends in a separator).
std::string TaskName(const TaskEvent& task)
{
    const std::string name = ExtractFileName(task.Input);
    return ShownName(name.empty() ? task.Input : name);
}

}   // namespace

std::string ValidUtf8(const std::string& text)
{
    // Valid text is returned as it is, without the walk below.
    if (IsValidUtf8(text))
        return text;
    std::string valid;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The length the lead byte claims. A stray continuation byte (0x80 to 0xBF) claims two,
        // fails the check below and is replaced alone.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Only a sequence that is valid on its own is copied; otherwise one byte is replaced and
        // the next is tried as a lead. Example: "a\xC3" at the end gives "a" and one U+FFFD, since
        // only one byte remains where two are claimed.
        if (text.size() - i >= length && IsValidUtf8(text.substr(i, length))) {
            valid.append(text, i, length);
            i += length;
        } else {
            valid += "\xEF\xBF\xBD";   // U+FFFD for the one byte
            ++i;
        }
    }
    return valid;
}

std::string ShownName(const std::string& path)
{
    std::string shown;
    // ValidUtf8 runs first, so the escapes are added to valid text; other control characters pass
    // through unchanged.
    for (const char c : ValidUtf8(path)) {
        if (c == '\n')
            shown += "\\n";
        else if (c == '\r')
            shown += "\\r";
        else
            shown += c;
    }
    return shown;
}

bool HoldsLineBreak(const std::string& text)
{
    return text.find_first_of("\n\r") != std::string::npos;
}

std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    // Quote, backslash and control characters below 0x20 are escaped; bytes of 0x80 and up are
    // kept, being valid UTF-8 by now.
    for (const char c : ValidUtf8(text)) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string ReasonLine(const TaskEvent& event)
{
    // Each part is joined by one space, and only when something precedes it, so an empty reason
    // with notes gives just the notes.
    std::string line = FirstLine(event.Reason);
    if (!event.Notes.empty())
        line += (line.empty() ? "" : " ") + FlatNotes(event.Notes);
    if (!event.Leftover.empty())
        line += (line.empty() ? "" : " ") + ("(unfinished output kept as " + event.Leftover + ")");
    return line;
}

std::string PlainEventLine(EventKind kind, const TaskEvent& event)
{
    switch (kind) {
    // The paths are printed as given here, not through ShownName.
    case EventKind::Started: return "started " + Position(event) + " " + event.Input + " -> " + event.Output;
    case EventKind::Progress:
        // The speed is left out while unknown (0).
        return "progress " + Position(event) + " " + std::to_string(event.Percent) + "% " +
               (event.Speed > 0 ? Fixed(event.Speed, 1) + "x " : "") + Left(event) + " left";
    case EventKind::Finished: {
        const std::string reason = ReasonLine(event);
        // A refused input has no output: the line names the input instead.
        const std::string& file = event.Output.empty() ? event.Input : event.Output;
        return "finished " + Position(event) + " " + StatusText(event.Status) + " " + ShownName(file) +
               (reason.empty() ? "" : ": " + reason);
    }
    }
    return {};
}

std::string JsonEventLine(EventKind kind, const TaskEvent& event)
{
    const std::string head = "{\"event\":";
    // The task's number and the count, spliced after the event's name in every event.
    const std::string task = "\"task\":" + std::to_string(event.Number) + ",\"tasks\":" + std::to_string(event.Count);
    switch (kind) {
    case EventKind::Started:
        return head + "\"started\"," + task + ",\"input\":" + JsonString(event.Input) +
               ",\"output\":" + JsonString(event.Output) + "}";
    case EventKind::Progress:
        // Unlike the plain line, unknown values are written as they are: a speed of 0.00 and
        // seconds_left -1.
        return head + "\"progress\"," + task + ",\"percent\":" + std::to_string(event.Percent) +
               ",\"speed\":" + Fixed(event.Speed, 2) + ",\"seconds_left\":" + std::to_string(event.SecondsLeft) + "}";
    case EventKind::Finished:
        // The reason is written whole with its line breaks escaped; leftover and notes appear only
        // when set.
        return head + "\"finished\"," + task + ",\"input\":" + JsonString(event.Input) +
               ",\"status\":" + JsonString(StatusText(event.Status)) + ",\"output\":" + JsonString(event.Output) +
               ",\"reason\":" + JsonString(event.Reason) +
               (event.Leftover.empty() ? "" : ",\"leftover\":" + JsonString(event.Leftover)) +
               (event.Notes.empty() ? "" : ",\"notes\":" + JsonString(event.Notes)) + "}";
    }
    return {};
}

namespace {

const std::string Ellipsis = "\xE2\x80\xA6";   // "…"
const std::string LiveSeparator = "  |  ";

// The columns a text takes: one per character (UTF-8 lead byte).
std::size_t Columns(const std::string& text)
{
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "é" in two bytes is
    // one column. A character that takes two columns on screen still counts one.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The first `columns` characters of the text, whole characters only.
std::string FirstColumns(const std::string& text, std::size_t columns)
{
    std::size_t taken = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes never start a character, so the cut falls only before a lead byte.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        // Stops at the lead byte of the character after the last one kept. Example: with columns 2
        // and "abc", the lead byte at index 2 is reached with taken 2, giving "ab".
        if (taken++ == columns)
            return text.substr(0, i);
    }
    return text;
}

// The text in at most `columns` columns, its end replaced by "…" when cut.
std::string CutToColumns(const std::string& text, std::size_t columns)
{
    if (Columns(text) <= columns)
        return text;
    // One column is kept for the ellipsis: "abcdef" in 4 columns gives "abc…".
    return columns == 0 ? std::string() : FirstColumns(text, columns - 1) + Ellipsis;
}

std::string LiveHead(const TaskEvent& event)
{
    return "[" + Position(event) + "] ";
}

std::string LiveTail(const TaskEvent& event)
{
    return "  " + std::to_string(event.Percent) + "%  " + (event.Speed > 0 ? Fixed(event.Speed, 1) + "x" : "--x") +
           "  " + Left(event) + " left";
}

}   // namespace

std::string LiveLine(const TaskEvent& event)
{
    return LiveHead(event) + ShownName(ExtractFileName(event.Input)) + LiveTail(event);
}

std::string LiveLine(const std::vector<TaskEvent>& running, std::size_t columns)
{
    if (running.empty())
        return {};
    // The last column stays free: a terminal that wraps there would scroll.
    const std::size_t room = columns > 1 ? columns - 1 : 0;
    // The fixed part is the separators between tasks plus each task's head and tail. The names are
    // summed apart, so only they are cut.
    std::size_t fixed = LiveSeparator.size() * (running.size() - 1);
    std::size_t names = 0;
    for (const TaskEvent& event : running) {
        fixed += Columns(LiveHead(event)) + Columns(LiveTail(event));
        names += Columns(ShownName(ExtractFileName(event.Input)));
    }
    // The names share what the figures leave, each cut to its part.
    const std::size_t share = room > fixed ? (room - fixed) / running.size() : 0;
    // Names are cut only when the whole line would not fit. Otherwise all stay whole, even one
    // longer than its share.
    const bool cutNames = fixed + names > room;
    std::string line;
    for (const TaskEvent& event : running) {
        const std::string name = ShownName(ExtractFileName(event.Input));
        line += (line.empty() ? "" : LiveSeparator) + LiveHead(event) +
                (cutNames ? CutToColumns(name, std::max<std::size_t>(share, 2)) : name) + LiveTail(event);
    }
    // Too many tasks for the width even with short names: the end goes.
    return CutToColumns(line, room);
}

std::string JsonEndLine(const BatchCounts& counts)
{
    return "{\"event\":\"ended\",\"completed\":" + std::to_string(counts.Completed) +
           ",\"failed\":" + std::to_string(counts.Failed) + ",\"stopped\":" + std::to_string(counts.Stopped) +
           ",\"tasks\":" + std::to_string(counts.Total) + "}";
}

std::string SummaryTable(const std::vector<TaskEvent>& tasks, const BatchCounts& counts)
{
    // The starting widths are those of the headings, so short entries still line up under "Task",
    // "Status" and "Output".
    std::size_t nameWidth = 4;
    std::size_t statusWidth = 6;
    std::size_t outputWidth = 6;
    for (const TaskEvent& task : tasks) {
        nameWidth = std::max(nameWidth, TaskName(task).size());
        statusWidth = std::max(statusWidth, StatusText(task.Status).size());
        outputWidth = std::max(outputWidth, task.Output.size());
    }
    std::string table = Padded("Task", nameWidth) + "  " + Padded("Status", statusWidth) + "  " +
                        Padded("Output", outputWidth) + "  Reason\n";
    for (const TaskEvent& task : tasks) {
        std::string line = Padded(TaskName(task), nameWidth) + "  " + Padded(StatusText(task.Status), statusWidth) +
                           "  " + Padded(task.Output, outputWidth) + "  " + ReasonLine(task);
        // Drops the padding left at the end of a row, such as when the reason is empty. A row of
        // spaces only becomes empty, since npos + 1 is 0.
        line.erase(line.find_last_not_of(' ') + 1);
        table += line + "\n";
    }
    table += std::to_string(counts.Completed) + " completed, " + std::to_string(counts.Failed) + " failed, " +
             std::to_string(counts.Stopped) + " stopped, " + std::to_string(counts.Total) + " in all.\n";
    return table;
}
