/*
 * Finds faults in a profile file by two routes at once: the raw lines, split into sections the way
 * the reader ends them, and the values the INI reader returns. ProfileConstraintViolations first
 * runs whole-file checks on the raw sections: repeated sections, repeated and shadowed keys, and
 * the order of numbered keys. It then walks the parameters that "Para" counts, checking each name,
 * its section, its choices and the video size rule, and finally the device limits. Every check
 * appends readable text to one shared list instead of stopping, so one run reports every fault it
 * finds.
 */
#include "profiles/ProfileCheck.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "base/PathText.h"
#include "profiles/ProfileModel.h"
#include "settings/IniFile.h"

namespace {

// These are the keys ReadProfileParameter reads from a parameter's own section; each is checked
// for being shadowed there.
const std::vector<std::string> ParameterKeys = {"Sort", "ReadOnly", "cmd", "List", "Caption", "Value", "Index"};

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// One section as the raw lines show it: its header and the lines below it up
// to the next "[" (where the reader ends the section too).
struct RawSection {
    std::string Name;
    // Counted from 0 over all lines; messages add 1 so they count from 1.
    std::size_t HeaderLine = 0;
    std::vector<std::string> Body;
};

// The text before the first "=", or the whole line when there is none.
std::string KeyOf(const std::string& line)
{
    return line.substr(0, line.find('='));
}

bool IsNumber(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool IsProperHeader(const std::string& line)
{
    // The first "[" or "]" after the opening bracket must be the last character. "[Main]" passes,
    // "[a[b]" and " [Main]" fail, and "[]" passes with an empty name.
    return line.size() >= 2 && line.front() == '[' && line.back() == ']' &&
           line.find_first_of("[]", 1) == line.size() - 1;
}

std::vector<RawSection> SplitSections(const std::vector<std::string>& lines, std::vector<std::string>& violations)
{
    std::vector<RawSection> sections;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.find('[') == std::string::npos) {
            // Lines before the first header, and lines after a faulty one, belong to no section
            // and are dropped.
            if (inSection)
                sections.back().Body.push_back(line);
            continue;
        }
        // Any line holding "[" ends the current section, whether or not it opens a new one.
        inSection = IsProperHeader(line);
        if (inSection) {
            sections.push_back({line.substr(1, line.size() - 2), i, {}});
        } else {
            violations.push_back("line " + std::to_string(i + 1) + " holds \"[\" outside a section header, " +
                                 "which ends the section there: " + Quoted(line));
        }
    }
    return sections;
}

const RawSection* FindRawSection(const std::vector<RawSection>& sections, const std::string& name)
{
    for (const RawSection& section : sections) {
        if (EqualsNoCase(section.Name, name))
            return &section;
    }
    return nullptr;
}

void CheckDuplicateSections(const std::vector<RawSection>& sections, std::vector<std::string>& violations)
{
    for (std::size_t i = 0; i < sections.size(); ++i) {
        // FindRawSection returns the first match with letter case ignored. A later "[MAIN]" after
        // "[Main]" therefore finds the earlier section, not itself, and is reported at its own
        // line.
        if (FindRawSection(sections, sections[i].Name) != &sections[i]) {
            violations.push_back("section " + Quoted(sections[i].Name) + " appears again at line " +
                                 std::to_string(sections[i].HeaderLine + 1) + "; only the first one is read");
        }
    }
}

void CheckDuplicateKeys(const RawSection& section, std::vector<std::string>& violations)
{
    std::vector<std::string> seen;
    for (const std::string& line : section.Body) {
        // Lines without "=" hold no key. Keys are compared untrimmed, so "Sort " and "Sort" count
        // as different keys.
        if (line.find('=') == std::string::npos)
            continue;
        const std::string key = KeyOf(line);
        const bool again =
            std::any_of(seen.begin(), seen.end(), [&](const std::string& other) { return EqualsNoCase(other, key); });
        if (again) {
            violations.push_back("section " + Quoted(section.Name) + ": key " + Quoted(key) +
                                 " appears twice; only the first entry is read");
        } else {
            seen.push_back(key);
        }
    }
}

// The reader takes the first line that contains key + "=" anywhere, so a
// longer key ("11" for "1") or a value holding that text may stand in for it.
void CheckShadowedKeys(const RawSection& section, const std::vector<std::string>& keys,
                       std::vector<std::string>& violations)
{
    for (const std::string& key : keys) {
        const auto found = std::find_if(section.Body.begin(), section.Body.end(), [&](const std::string& line) {
            // Example: for key "1", a line "11=Audio" above "1=Video" contains "1=" and is the
            // line a read finds. A key with no matching line at all is not reported here.
            return FindNoCase(line, key + "=") != std::string::npos;
        });
        if (found != section.Body.end() && !EqualsNoCase(KeyOf(*found), key)) {
            violations.push_back("section " + Quoted(section.Name) + ": a read of key " + Quoted(key) +
                                 " finds the line " + Quoted(*found) + " instead of its own entry");
        }
    }
}

// Numeric order of digit texts of any length.
bool NumberLess(const std::string& a, const std::string& b)
{
    // For an all-zero text, find_first_not_of gives npos, which min turns into the size, leaving
    // an empty text. "000" and "0" thus compare equal.
    const std::string x = a.substr(std::min(a.find_first_not_of('0'), a.size()));
    const std::string y = b.substr(std::min(b.find_first_not_of('0'), b.size()));
    // A shorter digit text is the smaller number, so "9" comes before "10". Texts of equal length
    // compare character by character.
    return x.size() != y.size() ? x.size() < y.size() : x < y;
}

void CheckNumberedKeyOrder(const RawSection& main, std::vector<std::string>& violations)
{
    std::string previous;
    for (const std::string& line : main.Body) {
        const std::string key = KeyOf(line);
        // Only keys made of digits alone count. Other lines, such as "Type" or "-1", neither break
        // the order nor reset it.
        if (line.find('=') == std::string::npos || !IsNumber(key))
            continue;
        // Equal keys also fail, so a second "1", or "01" after "1", is reported.
        if (!previous.empty() && !NumberLess(previous, key)) {
            violations.push_back("section \"Main\": the numbered keys are not in ascending order (" + Quoted(previous) +
                                 " stands before " + Quoted(key) + ")");
        }
        previous = key;
    }
}

void CheckName(const std::string& name, int position, const std::vector<std::string>& earlierNames,
               const std::vector<RawSection>& sections, std::vector<std::string>& violations)
{
    const std::string where = "parameter " + std::to_string(position);
    // A missing numbered key reads as empty, so it lands here, and the remaining checks are
    // skipped for it.
    if (name.empty()) {
        violations.push_back(where + " has no name");
        return;
    }
    // A section header holding "[" or "]" fails IsProperHeader, so a name with these characters
    // never gets a readable section.
    if (name.find_first_of("=[]") != std::string::npos)
        violations.push_back(where + " " + Quoted(name) + ": a name must not contain \"=\", \"[\" or \"]\"");
    const bool repeated = std::any_of(earlierNames.begin(), earlierNames.end(),
                                      [&](const std::string& other) { return EqualsNoCase(other, name); });
    if (repeated)
        violations.push_back(where + " " + Quoted(name) + ": the name is used twice (letter case ignored)");
    if (!FindRawSection(sections, name))
        violations.push_back(where + " " + Quoted(name) + " has no section of its own");
}

void CheckChoices(const ProfileParameter& parameter, std::vector<std::string>& violations)
{
    if (parameter.Kind() != ParameterKind::Choice)
        return;
    const std::size_t choices = parameter.Choices().size();
    const std::size_t values = parameter.EncoderValues().size();
    const std::string where = "parameter " + Quoted(parameter.Name);
    // This is the same range test as EditedProfile's constructor, which cuts the load at such a
    // parameter.
    if (parameter.Index < 0 || static_cast<std::size_t>(parameter.Index) >= choices) {
        violations.push_back(where + ": Index " + std::to_string(parameter.Index) + " is outside its " +
                             std::to_string(choices) + " choices");
    }
    // EncoderValue throws when a chosen position has no encoder value. Extra values beyond the
    // choices are allowed.
    if (values < choices) {
        violations.push_back(where + ": " + std::to_string(choices) + " choices but only " + std::to_string(values) +
                             " encoder values");
    }
}

// The grids open the size dialog on "Custom Size" and fall back to "Original Size".
void CheckVideoSize(const ProfileParameter& parameter, int group, std::vector<std::string>& violations)
{
    if (!EqualsNoCase(parameter.Name, "Video Size"))
        return;
    // group is the group the parameter joins under the group rule, not its own Sort. A "Video
    // Size" with Sort 0 placed after a video parameter therefore passes.
    if (group != GroupVideo)
        violations.push_back("parameter \"Video Size\" is not in the video group (Sort 1)");
    const std::vector<std::string> choices = parameter.Choices();
    for (const char* needed : {"Custom Size", "Original Size"}) {
        // A parameter that is not a choice lacks both names and gets two messages. The names are
        // matched with letter case counting.
        if (parameter.Kind() != ParameterKind::Choice ||
            std::find(choices.begin(), choices.end(), needed) == choices.end()) {
            violations.push_back("parameter \"Video Size\" lacks the choice " + Quoted(needed));
        }
    }
}

}   // namespace

std::vector<std::string> ProfileConstraintViolations(const std::string& file)
{
    std::error_code error;
    // The error_code form keeps a missing or unreachable path from throwing; it gives one message
    // and no further checks.
    if (!std::filesystem::is_regular_file(file, error))
        return {Quoted(file) + " is not a file"};
    std::vector<std::string> violations;
    try {
        const TNewInifile ini(file);
        // Raw-line checks run first, and messages appear in the order the checks run.
        const std::vector<RawSection> sections = SplitSections(ini.Lines(), violations);
        CheckDuplicateSections(sections, violations);
        for (const RawSection& section : sections)
            CheckDuplicateKeys(section, violations);

        // A missing "Para" gives 0, so no parameters are checked.
        const int count = ini.ReadInteger("Main", "Para", 0);
        const RawSection* main = FindRawSection(sections, "Main");
        if (!main) {
            violations.push_back("section \"Main\" is missing");
        } else {
            // Example: "Para=2" checks "Type", "Para", "0" and "1" for shadowing.
            std::vector<std::string> mainKeys = {"Type", "Para"};
            for (int n = 0; n < count; ++n)
                mainKeys.push_back(std::to_string(n));
            CheckShadowedKeys(*main, mainKeys, violations);
            CheckNumberedKeyOrder(*main, violations);
        }

        std::vector<std::string> names;
        // Tracks the last valid Sort, as ReadProfile does, so each parameter is checked against
        // the group it would join.
        int group = -1;
        for (int n = 0; n < count; ++n) {
            const std::string name = ini.ReadString("Main", std::to_string(n), "");
            CheckName(name, n, names, sections, violations);
            names.push_back(name);
            if (const RawSection* own = name.empty() ? nullptr : FindRawSection(sections, name))
                CheckShadowedKeys(*own, ParameterKeys, violations);

            const ProfileParameter parameter = ReadProfileParameter(ini, name);
            if (IsGroup(parameter.Sort))
                group = parameter.Sort;
            else if (n == 0)
                violations.push_back("the first parameter " + Quoted(name) + " has no group (Sort 1, 2 or 3)");
            CheckChoices(parameter, violations);
            CheckVideoSize(parameter, group, violations);
        }
        if (const std::string defect = ReadDeviceLimits(ini).Defect; !defect.empty())
            violations.push_back(defect);
    } catch (const IniFileError& failure) {
        violations.push_back(failure.what());
    }
    return violations;
}
