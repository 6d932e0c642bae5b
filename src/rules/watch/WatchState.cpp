/*
 * Keeps, per input path, the stamp and outcome of its last conversion, and reads and writes them
 * as a header line plus tab-separated lines. The callers ask Handled whether a file version still
 * needs converting, and OutputsBesides which output names are taken. Parse replaces everything
 * held. Text writes the records in path order, because the map is sorted.
 */
#include "watch/WatchState.h"

#include <charconv>
#include <optional>

#include "base/TabFields.h"
#include "tasks/TaskStatus.h"

namespace {

const std::string Header = "Lumora watched folder 1";
constexpr std::size_t FieldCount = 6;

// Accepts only a whole, non-empty decimal that fits a long long, so "12x", "" or an overflow fail.
// from_chars also takes a leading minus, so negative numbers pass.
bool ReadNumber(const std::string& text, long long& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}   // namespace

std::string WatchState::PathIn(const std::string& outputFolder)
{
    // The folder must already end with the separator, because the name is joined without one.
    // PathIn("") is the bare file name.
    return outputFolder + ".lumora-watch";
}

bool WatchState::Parse(const std::string& bytes, std::string& problem)
{
    records_.clear();
    // compare clamps its count to the string's end, so input shorter than the header and its
    // newline simply mismatches rather than throwing.
    if (bytes.compare(0, Header.size() + 1, Header + "\n") != 0) {
        problem = "it does not start as a watched folder's state";
        return false;
    }
    std::size_t start = Header.size() + 1;
    int lineNumber = 1;
    // A last line without a newline is still read. A trailing newline ends the loop, because start
    // then equals the size.
    while (start < bytes.size()) {
        ++lineNumber;
        std::size_t newline = bytes.find('\n', start);
        if (newline == std::string::npos)
            newline = bytes.size();
        const std::string line = bytes.substr(start, newline - start);
        start = newline + 1;
        std::vector<std::string> fields;
        WatchRecord record;
        const bool split = SplitEscapedFields(line, fields) && fields.size() == FieldCount;
        // Only a task's end is kept: "Complete" or "Failed", as the list shows them.
        const std::optional<TaskStatus> status = split ? ParseStatusText(fields[3]) : std::nullopt;
        // Any unreadable line discards every record read so far, so a failed Parse leaves the
        // state empty, not partial.
        if (!split || !ReadNumber(fields[1], record.Stamp.Size) || !ReadNumber(fields[2], record.Stamp.ModifiedNs) ||
            !status || (status->State != TaskState::Complete && status->State != TaskState::Failed)) {
            problem = "line " + std::to_string(lineNumber) + " can't be read";
            records_.clear();
            return false;
        }
        record.Completed = status->State == TaskState::Complete;
        record.Output = fields[4];
        record.Reason = fields[5];
        // When an input path appears on two lines, the later line wins.
        records_[fields[0]] = record;
    }
    return true;
}

std::string WatchState::Text() const
{
    std::string text = Header + "\n";
    for (const auto& [input, record] : records_) {
        AppendEscapedField(text, input);
        text += "\t" + std::to_string(record.Stamp.Size) + "\t" + std::to_string(record.Stamp.ModifiedNs) + "\t" +
                StatusText(record.Completed ? TaskState::Complete : TaskState::Failed) + "\t";
        AppendEscapedField(text, record.Output);
        text += '\t';
        AppendEscapedField(text, record.Reason);
        text += '\n';
    }
    return text;
}

bool WatchState::Handled(const std::string& input, const FileStamp& stamp) const
{
    const auto found = records_.find(input);
    // Completed and failed records both count, so a failed version is not tried again until its
    // stamp changes.
    return found != records_.end() && found->second.Stamp == stamp;
}

void WatchState::Record(const std::string& input, const WatchRecord& record)
{
    records_[input] = record;
}

std::vector<std::string> WatchState::OutputsBesides(const std::string& input) const
{
    std::vector<std::string> outputs;
    // Failed records and records without an output are skipped, because they hold no name.
    for (const auto& [other, record] : records_)
        if (other != input && record.Completed && !record.Output.empty())
            outputs.push_back(record.Output);
    return outputs;
}
