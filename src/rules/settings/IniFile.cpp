/*
 * Keeps an INI file as a vector of lines, read once at construction, and edits that vector in
 * place; SaveAndFree joins the lines with CR LF and writes them back. Body finds a section's
 * header line and gathers its body lines, Match looks in that body for the key just before each
 * line's first "=", and ReadString and WriteString build on both. The integer and bool routines
 * only convert to and from text around ReadString and WriteString. Read_ keeps the bytes first
 * read, so an unchanged file is not written again.
 */
#include "settings/IniFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "base/PathText.h"
#include "base/NumberText.h"

namespace {

// Added after every line, the last included, so a saved file with any lines ends in CR LF.
const char* const LineEnd = "\r\n";

// Lines end at CR LF, a lone LF or a lone CR; a NUL ends the text. A break
// at the very end does not start another line.
std::vector<std::string> SplitLines(const std::string& text)
{
    // find gives npos when there is no NUL, and min then takes the whole text; for "a\0b", end is
    // 1.
    const std::size_t end = std::min(text.find('\0'), text.size());
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < end) {
        std::size_t brk = text.find_first_of("\r\n", start);
        // A break found past the NUL is treated as the end of the text.
        if (brk == std::string::npos || brk > end)
            brk = end;
        lines.push_back(text.substr(start, brk - start));
        // A CR LF pair counts as one break, so "a\r\nb" gives {"a","b"} while "a\r\rb" gives
        // {"a","","b"}.
        if (brk < end && text[brk] == '\r' && brk + 1 < end && text[brk + 1] == '\n')
            ++brk;
        // After a final break, start passes end and the loop stops: "a\n" gives only {"a"}.
        start = brk + 1;
    }
    return lines;
}

// Only a "[" before the first "=" makes a header line; after it, "[" is
// value text.
bool IsHeaderLine(const std::string& line)
{
    const std::size_t bracket = line.find('[');
    // With no "=", find gives npos, so any "[" counts; "x=[y]" is no header because its "[" at 2
    // comes after "=" at 1.
    return bracket != std::string::npos && bracket < line.find('=');
}

void CheckStorable(const std::string& fileName, const std::string& what, const std::string& text)
{
    // The length 3 is needed: a plain literal would end at its NUL, and NUL would drop out of the
    // set.
    if (text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        throw IniFileError("Can't store " + what + " in \"" + fileName + "\": it holds a line break or NUL character");
}

}   // namespace

TNewInifile::TNewInifile(std::string fileName)
    : FileName_(std::move(fileName))
{
    struct stat status {};
    if (::stat(FileName_.c_str(), &status) != 0) {
        // A missing file, or a path through something that is not a folder, gives an empty object
        // with no Read_, so the next save writes the file.
        if (errno == ENOENT || errno == ENOTDIR)
            return;
        throw IniFileError("Can't read \"" + FileName_ + "\": " + std::system_category().message(errno));
    }
    if (S_ISDIR(status.st_mode))
        return;
    if (!S_ISREG(status.st_mode))
        throw IniFileError("Can't read \"" + FileName_ + "\": not a regular file");
    // Read_ is set only here, so only a file that was actually read can skip its write in
    // SaveAndFree.
    Read_ = ReadFileBytes(FileName_);
    Lines_ = SplitLines(*Read_);
}

int TNewInifile::FindSection(const std::string& section) const
{
    const std::string header = "[" + section + "]";
    for (std::size_t i = 0; i < Lines_.size(); ++i)
        if (IsHeaderLine(Lines_[i]) && FindNoCase(Lines_[i], header) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

TNewInifile::SectionBody TNewInifile::Body(const std::string& section) const
{
    SectionBody body;
    body.Header = FindSection(section);
    if (body.Header < 0)
        return body;
    const auto header = static_cast<std::size_t>(body.Header);
    body.HeaderEnd = FindNoCase(Lines_[header], "[" + section + "]") + section.size() + 2;
    // The body runs up to the next '[' of a header line: the rest of the
    // header's own line counts as one.
    for (std::size_t i = header; i < Lines_.size(); ++i) {
        const std::string& line = Lines_[i];
        const std::size_t from = i == header ? body.HeaderEnd : 0;
        // On the header line itself any later "[" ends the body ("[A]x=1[B]" gives "x=1"); on
        // other lines only a header line does, and only its text before the "[" joins the body.
        const std::size_t bracket = i == header || IsHeaderLine(line) ? line.find('[', from) : std::string::npos;
        body.BodyLines.push_back(line.substr(from, bracket == std::string::npos ? std::string::npos : bracket - from));
        if (bracket != std::string::npos)
            break;
    }
    return body;
}

// The key ends where the line's first "=" is: the end of a longer key still
// matches ("Mode" in "Syn Mode="), a "key=" inside a value does not.
TNewInifile::KeyMatch TNewInifile::Match(const SectionBody& body, const std::string& key)
{
    for (std::size_t k = 0; k < body.BodyLines.size(); ++k) {
        const std::string& line = body.BodyLines[k];
        const std::size_t equals = line.find('=');
        // A line with no "=", or with fewer characters before it than the key has, can't hold the
        // key.
        if (equals == std::string::npos || equals < key.size())
            continue;
        // For "Syn Mode=2", equals is 8: key "Mode" gives position 4, and key "Syn Mode" gives
        // position 0. The first matching body line wins.
        const std::size_t position = equals - key.size();
        if (EqualsNoCase(line.substr(position, key.size()), key))
            return {static_cast<int>(k), position};
    }
    return {};
}

std::string TNewInifile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) const
{
    const SectionBody body = Body(section);
    const KeyMatch match = Match(body, key);
    if (match.BodyLine < 0)
        return defaultValue;
    // The value is everything after the first "=": "Syn Mode=2" gives "2". On the header line it
    // ends where the next header starts.
    return body.BodyLines[static_cast<std::size_t>(match.BodyLine)].substr(match.Position + key.size() + 1);
}

void TNewInifile::MoveEntryOffHeaderLine(const SectionBody& body)
{
    const auto header = static_cast<std::size_t>(body.Header);
    const std::string entry = body.BodyLines.front();
    std::string after = Lines_[header].substr(body.HeaderEnd + entry.size());
    Lines_[header].erase(body.HeaderEnd);
    // insert returns the new entry's position, so after goes directly below it: "[Main]Syn
    // Mode=1[Default]" becomes "[Main]", "Syn Mode=1", "[Default]".
    auto next = Lines_.insert(Lines_.begin() + body.Header + 1, entry);
    if (!after.empty())
        Lines_.insert(next + 1, std::move(after));
}

void TNewInifile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    // Every check runs before any change, so a rejected write leaves the lines as they were.
    CheckStorable(FileName_, "the section name \"" + section + "\"", section);
    CheckStorable(FileName_, "the key \"" + key + "\"", key);
    CheckStorable(FileName_, "the value of \"" + key + "\"", value);
    if (key.find_first_of("=[") != std::string::npos)
        throw IniFileError("Can't store the key \"" + key + "\" in \"" + FileName_ + "\": it holds \"=\" or \"[\"");
    const std::string line = key + "=" + value;
    const SectionBody body = Body(section);
    // A missing section is added at the end of the file, with its header and this one entry.
    if (body.Header < 0) {
        Lines_.push_back("[" + section + "]");
        Lines_.push_back(line);
        return;
    }
    KeyMatch match = Match(body, key);
    if (match.BodyLine == 0) {
        MoveEntryOffHeaderLine(body);
        match.BodyLine = 1;
    }
    // Position 0 means the whole text before "=" is the key. A body line k >= 1 that matched is
    // never a header line, since a header line's body text stops before its "[" and so holds no
    // "=". Replacing the whole line therefore drops no header.
    if (match.BodyLine > 0 && match.Position == 0)
        Lines_[static_cast<std::size_t>(body.Header + match.BodyLine)] = line;
    else
        Lines_.insert(Lines_.begin() + body.Header + 1, line);
}

int TNewInifile::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const
{
    // A missing key parses the default's text; text that doesn't parse also falls back to the
    // default.
    return ParseInteger32(ReadString(section, key, std::to_string(defaultValue))).value_or(defaultValue);
}

void TNewInifile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, std::to_string(value));
}

bool TNewInifile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const
{
    // The default's text is a number, so a missing key takes the number path and returns
    // defaultValue.
    const std::string text = ReadString(section, key, defaultValue ? "-1" : "0");
    // Any non-zero number reads as true, such as "-1" or "2".
    if (const auto number = ParseCNumber(text))
        return *number != 0;
    if (EqualsNoCase(text, "True"))
        return true;
    if (EqualsNoCase(text, "False"))
        return false;
    // Text that is neither a number nor True or False, ignoring case, gives the default.
    return defaultValue;
}

void TNewInifile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    // Writes "1", not "-1"; both read back as true.
    WriteString(section, key, value ? "1" : "0");
}

void TNewInifile::SaveAndFree()
{
    std::string content;
    // With no lines, content stays empty.
    for (const std::string& line : Lines_)
        content += line + LineEnd;
    // The file already holds exactly this: writing it again (and waiting for
    // the disk) would change nothing. A file that could not be written is
    // still written, so the caller hears why.
    if (Read_ && *Read_ == content && ::access(FileName_.c_str(), W_OK) == 0)
        return;
    WriteFileBytes(FileName_, content);
}
