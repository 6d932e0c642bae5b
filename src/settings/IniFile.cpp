/*
 * Keeps an ini file as a list of text lines. The constructor reads the file once, the Read and
 * Write methods search and edit that list, and SaveAndFree writes the whole list back. A section
 * is found by its "[name]" text anywhere in a line, case aside, and a key by "key=" anywhere in a
 * body line. Nothing reaches the disk before SaveAndFree.
 */
#include "settings/IniFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "app/PathText.h"
#include "settings/NumberText.h"

namespace {

const char* const LineEnd = "\r\n";

// Lines end at CR LF, a lone LF or a lone CR; a NUL ends the text. A break
// at the very end does not start another line.
std::vector<std::string> SplitLines(const std::string& text)
{
    const std::size_t end = std::min(text.find('\0'), text.size());
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < end) {
        std::size_t brk = text.find_first_of("\r\n", start);
        if (brk == std::string::npos || brk > end)
            brk = end;
        lines.push_back(text.substr(start, brk - start));
        // Example: "a\r\nb\rc\n" gives "a", "b" and "c": the CR LF pair is stepped over as one
        // break, and the final LF ends "c" without opening an empty line.
        if (brk < end && text[brk] == '\r' && brk + 1 < end && text[brk + 1] == '\n')
            ++brk;
        start = brk + 1;
    }
    return lines;
}

void CheckStorable(const std::string& fileName, const std::string& text)
{
    // The length 3 is needed: built from the literal alone, the string would stop at the NUL, and
    // that character would never be searched for.
    if (text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        throw IniFileError("Can't store a line break or NUL character in \"" + fileName + "\"");
}

} // namespace

TNewInifile::TNewInifile(std::string fileName) : FileName_(std::move(fileName))
{
    struct stat status {};
    // A missing file, or a path through something that is not a folder, leaves the list empty, so
    // a first save creates it; a folder under the name also starts empty, while any other failure
    // throws.
    if (::stat(FileName_.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return;
        throw IniFileError("Can't read \"" + FileName_ + "\": " + std::system_category().message(errno));
    }
    if (S_ISDIR(status.st_mode))
        return;
    if (!S_ISREG(status.st_mode))
        throw IniFileError("Can't read \"" + FileName_ + "\": not a regular file");
    Lines_ = SplitLines(ReadFileBytes(FileName_));
}

int TNewInifile::FindSection(const std::string& section) const
{
    const std::string header = "[" + section + "]";
    for (std::size_t i = 0; i < Lines_.size(); ++i)
        if (FindNoCase(Lines_[i], header) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

TNewInifile::SectionBody TNewInifile::Body(const std::string& section) const
{
    SectionBody body;
    body.Header = FindSection(section);
    if (body.Header < 0)
        return body;
    const std::string& headerLine = Lines_[static_cast<std::size_t>(body.Header)];
    // HeaderEnd is the first character after the closing bracket: for the line "  [Main] a=1" and
    // section "Main", the header is found at 2, so HeaderEnd is 2 + 4 + 2 = 8.
    body.HeaderEnd = FindNoCase(headerLine, "[" + section + "]") + section.size() + 2;
    // The body runs up to the next '[' anywhere after the header.
    for (std::size_t i = static_cast<std::size_t>(body.Header); i < Lines_.size(); ++i) {
        // BodyLines[k] always comes from Lines_[Header + k], which WriteString relies on to map a
        // match back to its line; a line holding a '[' ends the body after the text before it.
        const std::size_t from = i == static_cast<std::size_t>(body.Header) ? body.HeaderEnd : 0;
        const std::size_t bracket = Lines_[i].find('[', from);
        body.BodyLines.push_back(Lines_[i].substr(from, bracket == std::string::npos ? std::string::npos : bracket - from));
        if (bracket != std::string::npos)
            break;
    }
    return body;
}

TNewInifile::KeyMatch TNewInifile::Match(const SectionBody& body, const std::string& key) const
{
    // The first body line holding "key=" wins; Position counts within that body line, so on the
    // header line it is relative to HeaderEnd.
    const std::string entry = key + "=";
    for (std::size_t k = 0; k < body.BodyLines.size(); ++k) {
        const std::size_t position = FindNoCase(body.BodyLines[k], entry);
        if (position != std::string::npos)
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
    return body.BodyLines[static_cast<std::size_t>(match.BodyLine)].substr(match.Position + key.size() + 1);
}

void TNewInifile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    CheckStorable(FileName_, section);
    CheckStorable(FileName_, key);
    CheckStorable(FileName_, value);
    const std::string line = key + "=" + value;
    const SectionBody body = Body(section);
    if (body.Header < 0) {
        Lines_.push_back("[" + section + "]");
        Lines_.push_back(line);
        return;
    }
    const auto header = static_cast<std::size_t>(body.Header);
    KeyMatch match = Match(body, key);
    if (match.BodyLine == 0) {
        // An entry on the header line itself: give it a line of its own so
        // that rewriting it can't take the header with it.
        std::string rest = Lines_[header].substr(body.HeaderEnd);
        Lines_[header].erase(body.HeaderEnd);
        // Example: "[Main]key=1" becomes "[Main]" followed by "key=1"; Position, counted from
        // HeaderEnd, stays correct within the new line.
        Lines_.insert(Lines_.begin() + body.Header + 1, std::move(rest));
        match.BodyLine = 1;
    }
    // Only an entry that starts its line is replaced. Any other match, or none, puts the new entry
    // right after the header, where Match finds it first next time.
    if (match.BodyLine > 0 && match.Position == 0)
        Lines_[header + static_cast<std::size_t>(match.BodyLine)] = line;
    else
        Lines_.insert(Lines_.begin() + body.Header + 1, line);
}

int TNewInifile::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const
{
    return ParseInteger32(ReadString(section, key, std::to_string(defaultValue))).value_or(defaultValue);
}

void TNewInifile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, std::to_string(value));
}

bool TNewInifile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const
{
    // A stored number counts when non-zero, so "-1" and "1" both read true; "True" and "False"
    // match in any case, and other text gives defaultValue.
    const std::string text = ReadString(section, key, defaultValue ? "-1" : "0");
    if (const auto number = ParseCNumber(text))
        return *number != 0;
    if (EqualsNoCase(text, "True"))
        return true;
    if (EqualsNoCase(text, "False"))
        return false;
    return defaultValue;
}

void TNewInifile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

// Every line, the last one included, gets CR LF, and the line ends read from the file are not
// kept, so a save turns them all into CR LF; an empty list writes an empty file.
void TNewInifile::SaveAndFree()
{
    std::string content;
    for (const std::string& line : Lines_)
        content += line + LineEnd;
    WriteFileBytes(FileName_, content);
}
