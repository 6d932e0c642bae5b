#include "tasks/TaskJournal.h"

#include <utility>

#include "base/TabFields.h"

namespace {

const std::string Header = "Lumora task journal 1";
const std::string EndMark = "end";
constexpr int FieldCount = 1 + SubItemCount;
// The sub-folder of a task rides in the facts field as one more "key=value"
// item: a reader that does not know it passes over it, and a journal without
// it reads as before. Its own ';' and '%' are written as %3B and %25.
const std::string FolderKey = ";dir=";

std::string FactsFieldText(const TaskRecord& task)
{
    std::string text = MediaFactsText(task.Facts);
    if (task.RelativeFolder.empty())
        return text;
    text += FolderKey;
    for (char c : task.RelativeFolder) {
        if (c == '%')
            text += "%25";
        else if (c == ';')
            text += "%3B";
        else
            text += c;
    }
    return text;
}

std::string FolderOfFactsField(const std::string& field)
{
    const std::size_t start = field.find(FolderKey);
    if (start == std::string::npos)
        return {};
    const std::size_t from = start + FolderKey.size();
    const std::string encoded = field.substr(from, field.find(';', from) - from);
    std::string folder;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded.compare(i, 3, "%25") == 0) {
            folder += '%';
            i += 2;
        } else if (encoded.compare(i, 3, "%3B") == 0) {
            folder += ';';
            i += 2;
        } else {
            folder += encoded[i];
        }
    }
    return folder;
}

std::string FieldText(const TaskRecord& task, int index)
{
    return index == 0 ? task.InputFile : SubItemText(task, index - 1);
}

// A status this version does not show (a journal edited by hand) is a task
// not converted yet: it is kept, and converted again.
void SetField(TaskRecord& task, int index, std::string text)
{
    if (index == 0)
        task.InputFile = std::move(text);
    else if (index - 1 == PartStatus)
        task.Status = ParseStatusText(text).value_or(TaskState::Ok);
    else
        *SubItemField(task, index - 1) = std::move(text);
}

TaskJournalContent Damaged(std::string problem)
{
    TaskJournalContent content;
    content.Problem = std::move(problem);
    return content;
}

// The texts of a task, then what the probe learnt of its input and the
// sub-folder it came from (a journal written before that was kept has no such
// field).
bool ParseTask(const std::string& line, TaskRecord& task)
{
    std::size_t start = 0;
    for (int index = 0; index < FieldCount; ++index) {
        const std::size_t tab = line.find('\t', start);
        const bool last = index == FieldCount - 1;
        if (tab == std::string::npos && !last)
            return false;   // too few fields
        const std::size_t end = tab == std::string::npos ? line.size() : tab;
        std::string text;
        if (!UnescapeField(line.substr(start, end - start), text))
            return false;
        SetField(task, index, std::move(text));
        start = end + 1;
    }
    if (start <= line.size()) {
        std::string facts;
        if (line.find('\t', start) != std::string::npos || !UnescapeField(line.substr(start), facts))
            return false;   // too many fields
        task.Facts = MediaFactsFromText(facts);
        task.RelativeFolder = FolderOfFactsField(facts);
    }
    RecomputeAllSeconds(task);
    return true;
}

}   // namespace

TaskJournalText::TaskJournalText()
    : text_(Header + "\n")
{
}

void TaskJournalText::Add(const TaskRecord& task)
{
    for (int index = 0; index < FieldCount; ++index) {
        if (index > 0)
            text_ += '\t';
        AppendEscapedField(text_, FieldText(task, index));
    }
    text_ += '\t';
    AppendEscapedField(text_, FactsFieldText(task));
    text_ += '\n';
    ++count_;
}

std::string TaskJournalText::Finish()
{
    text_ += EndMark + "\t" + std::to_string(count_) + "\n";
    return std::move(text_);
}

std::string FormatTaskJournal(const std::vector<TaskRecord>& tasks)
{
    TaskJournalText text;
    for (const TaskRecord& task : tasks)
        text.Add(task);
    return text.Finish();
}

TaskJournalContent ParseTaskJournal(const std::string& bytes)
{
    if (bytes.size() > MaxTaskJournalBytes)
        return Damaged("it is larger than 64 MiB");
    if (bytes.find('\0') != std::string::npos)
        return Damaged("it holds a NUL byte");
    if (bytes.compare(0, Header.size() + 1, Header + "\n") != 0)
        return Damaged("it does not start as a task journal");
    TaskJournalContent content;
    std::size_t start = Header.size() + 1;
    while (start < bytes.size()) {
        const std::size_t newline = bytes.find('\n', start);
        if (newline == std::string::npos)
            break;
        const std::string line = bytes.substr(start, newline - start);
        start = newline + 1;
        if (line.compare(0, EndMark.size() + 1, EndMark + "\t") == 0) {
            if (start != bytes.size() || line.substr(EndMark.size() + 1) != std::to_string(content.Tasks.size()))
                return Damaged("its end does not match its tasks");
            content.Valid = true;
            return content;
        }
        TaskRecord task;
        if (!ParseTask(line, task))
            return Damaged("task " + std::to_string(content.Tasks.size() + 1) + " can't be read");
        content.Tasks.push_back(std::move(task));
    }
    return Damaged("it ends before its last line");
}

TaskRecord RestoredTask(TaskRecord task)
{
    if (task.Status.State == TaskState::Converting)
        task.Status = TaskState::Ok;
    return task;
}
