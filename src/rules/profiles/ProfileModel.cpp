/*
 * Reads output profiles from their INI files, turns a parameter into the text it shows and the
 * value the encoder gets, and lists the profile files of a program folder. ReadProfile reads
 * "Main" for the type and the numbered parameter names, reads each parameter's own section through
 * ReadProfileParameter and applies the group rule. LoadedValue and EncoderValue then work on the
 * parameters it returns. ListProfiles and ProfileFileOf rest on ListFilesByExtension, whose sorted
 * order keeps positions stable between runs.
 */
#include "profiles/ProfileModel.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/PathText.h"
#include "settings/IniFile.h"

namespace fs = std::filesystem;

ParameterKind ProfileParameter::Kind() const
{
    // List is tested first, so a parameter with both List and ReadOnly set is a choice.
    if (List)
        return ParameterKind::Choice;
    return ReadOnly ? ParameterKind::Fixed : ParameterKind::Free;
}

std::vector<std::string> ProfileParameter::Choices() const
{
    return SplitCommaList(Caption);
}

std::vector<std::string> ProfileParameter::EncoderValues() const
{
    return SplitCommaList(Value);
}

std::vector<std::string> SplitCommaList(const std::string& text)
{
    std::vector<std::string> entries;
    std::size_t start = 0;
    // Each entry ends at a comma: "a,b,c" gives "a" and "b", and "a,,b," gives "a", "" and "b".
    // Text without a comma gives nothing, and entries are not trimmed.
    for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        entries.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return entries;
}

std::vector<std::string> ListFilesByExtension(const std::string& folder, const std::string& extension)
{
    const std::string wanted = LowerAscii(extension);
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(AddTrailingBackslash(folder), error);
    // A missing or unreadable folder simply holds no profiles.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        // When the type can't be read, is_directory returns false, so such an entry is treated as
        // a file.
        if (it->is_directory(typeError))
            continue;
        std::string name = it->path().filename().string();
        if (LowerAscii(ExtractFileExt(name)) == wanted)
            names.push_back(std::move(name));
    }
    // The preferences keep the chosen profile by its position, so the order
    // must not depend on the file system.
    std::sort(names.begin(), names.end(), LessNoCase);
    return names;
}

std::string ProfilesFolder(const std::string& programFolder)
{
    return AddTrailingBackslash(programFolder) + "Profiles" + PathSeparator;
}

std::vector<ProfileEntry> ListProfiles(const std::string& programFolder, std::vector<std::string>* refused)
{
    std::vector<ProfileEntry> entries;
    const std::string folder = ProfilesFolder(programFolder);
    for (const std::string& name : ListFilesByExtension(folder, ".apf")) {
        if (IsValidUtf8(name))
            entries.push_back({RemoveExtension(name), name});
        else if (refused)
            refused->push_back(folder + name);
    }
    return entries;
}

std::string ProfileFileOf(const std::string& programFolder, const std::vector<ProfileEntry>& entries,
                          const std::string& displayName)
{
    for (const ProfileEntry& entry : entries) {
        // Display names compare with letter case counting, as ListProfiles made them.
        if (entry.DisplayName == displayName)
            return ProfilesFolder(programFolder) + entry.FileName;
    }
    // A name that is not listed, such as one for a new profile, gets the ".apf" extension in lower
    // case.
    return ProfilesFolder(programFolder) + displayName + ".apf";
}

bool IsGroup(int sort)
{
    return sort >= GroupVideo && sort <= GroupAdvanced;
}

ProfileParameter ReadProfileParameter(const TNewInifile& ini, const std::string& name)
{
    ProfileParameter parameter;
    parameter.Name = name;
    // Defaults: Sort -1 means no group. List true makes a section without "List" a choice
    // parameter, which shows its first choice through Index 0.
    parameter.Sort = ini.ReadInteger(name, "Sort", -1);
    parameter.ReadOnly = ini.ReadBool(name, "ReadOnly", false);
    parameter.cmd = ini.ReadString(name, "cmd", "");
    parameter.List = ini.ReadBool(name, "List", true);
    parameter.Caption = ini.ReadString(name, "Caption", "");
    parameter.Value = ini.ReadString(name, "Value", "");
    parameter.Index = ini.ReadInteger(name, "Index", 0);
    return parameter;
}

Profile ReadProfile(const std::string& file)
{
    const TNewInifile ini(file);
    Profile profile;
    profile.Type = ini.ReadString("Main", "Type", "mp4");
    profile.Device = ReadDeviceLimits(ini);
    const int count = ini.ReadInteger("Main", "Para", 0);
    int group = -1;
    // No line holds a line break, so this default tells a missing key from an empty one.
    const std::string absent = "\n";
    for (int n = 0; n < count; ++n) {
        const std::string name = ini.ReadString("Main", std::to_string(n), absent);
        // An empty name is not absent: the loop goes on and reads the section named by the empty
        // text.
        if (name == absent) {
            // A count the file doesn't back (2147483647) must not be walked.
            profile.Defect = "\"Para\" in the section \"Main\" gives " + std::to_string(count) +
                             " parameters, but the key \"" + std::to_string(n) +
                             "\" for the next parameter is missing; " + std::to_string(n) + " " +
                             (n == 1 ? "parameter was" : "parameters were") + " read.";
            break;
        }
        ProfileParameter parameter = ReadProfileParameter(ini, name);
        // Group rule: a parameter whose Sort is not 1, 2 or 3 joins the group of the last
        // parameter that had one. Example: Sorts 1, 0, 2, 7 are stored as 1, 1, 2, 2.
        if (IsGroup(parameter.Sort))
            group = parameter.Sort;
        // Until some parameter names a group there is none to join.
        if (!IsGroup(group))
            continue;
        parameter.Sort = group;
        profile.Parameters.push_back(std::move(parameter));
    }
    return profile;
}

std::string EncoderValue(const ProfileParameter& parameter, const std::string& shown)
{
    switch (parameter.Kind()) {
    // A fixed parameter sends its stored Value whatever is shown; a free one sends the typed text.
    case ParameterKind::Fixed: return parameter.Value;
    case ParameterKind::Free: return shown;
    case ParameterKind::Choice: break;
    }
    const std::vector<std::string> choices = parameter.Choices();
    // Letter case is ignored here, unlike in EditedProfile::choose.
    const auto match = std::find_if(choices.begin(), choices.end(),
                                    [&](const std::string& choice) { return EqualsNoCase(choice, shown); });
    // A typed value such as a custom size is not among the choices and goes as it is.
    if (match == choices.end())
        return shown;
    // Example: Caption "Low,High," and Value "1000,2000," with "high" shown give position 1 and so
    // "2000".
    const std::size_t position = static_cast<std::size_t>(match - choices.begin());
    const std::vector<std::string> values = parameter.EncoderValues();
    if (position >= values.size()) {
        throw ProfileDefect("Profile parameter \"" + parameter.Name + "\": the choice \"" + *match +
                            "\" has no encoder value (" + std::to_string(choices.size()) + " choices, " +
                            std::to_string(values.size()) + " encoder values)");
    }
    return values[position];
}

std::string ChoiceIndexDefect(const ProfileParameter& parameter, std::size_t choices)
{
    return "The parameter \"" + parameter.Name + "\" shows choice number " + std::to_string(parameter.Index) +
           " (counted from 0), but it has " + std::to_string(choices) + " choices.";
}

std::string LoadedValue(const ProfileParameter& parameter)
{
    // Fixed and free parameters both show their Caption.
    if (!parameter.List)
        return parameter.Caption;
    const std::vector<std::string> choices = parameter.Choices();
    if (parameter.Index < 0 || static_cast<std::size_t>(parameter.Index) >= choices.size())
        throw ProfileDefect(ChoiceIndexDefect(parameter, choices.size()));
    return choices[static_cast<std::size_t>(parameter.Index)];
}
