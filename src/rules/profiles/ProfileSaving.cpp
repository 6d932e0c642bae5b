/*
 * Stores the values shown in the grids as a profile file's new defaults, optionally after copying
 * the profile to another file. SaveShownValuesToProfile rereads the file's parameters and asks the
 * caller's lookup for each one's shown row. It builds every entry first, refuses them all if one
 * holds "[", and only then writes them. SaveProfileAs copies source onto target, then does the
 * same to target. Problems come back as text, which is empty on success.
 */
#include "profiles/ProfileSaving.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/PathText.h"
#include "profiles/ProfileModel.h"
#include "settings/FileStore.h"
#include "settings/IniFile.h"

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string Section;
    std::string Key;
    std::string Value;
};

// The new defaults, before anything is written.
std::vector<Entry> EntriesToWrite(const Profile& profile, const ShownRowLookup& shown)
{
    std::vector<Entry> entries;
    for (const ProfileParameter& parameter : profile.Parameters) {
        // Read-only parameters keep the values the profile fixes.
        if (parameter.ReadOnly)
            continue;
        const std::optional<ShownRow> row = shown(parameter.Sort, parameter.Name);
        // A load that stopped early has no row for this parameter: keep its stored default.
        if (!row)
            continue;
        if (parameter.List) {
            // The position is found with letter case ignored and is -1 when no entry matches.
            entries.push_back({parameter.Name, "Index", std::to_string(PickListPosition(row->PickList, row->Value))});
        } else {
            // A non-list parameter shows its Caption on load, and a free one also sends what is
            // shown, so both keys get the same text.
            entries.push_back({parameter.Name, "Caption", row->Value});
            entries.push_back({parameter.Name, "Value", row->Value});
        }
    }
    return entries;
}

// A "[" would end the parameter's section early and lose the keys after it.
std::string UnstorableEntry(const std::vector<Entry>& entries)
{
    for (const Entry& entry : entries) {
        if (entry.Value.find('[') != std::string::npos)
            return "The value \"" + entry.Value + "\" of \"" + entry.Section +
                   "\" holds a \"[\", which a profile can't keep.";
    }
    return {};
}

std::string CopyReplacing(const std::string& source, const std::string& target)
{
    std::error_code error;
    // Saving a profile onto itself needs no copy.
    if (fs::equivalent(source, target, error))
        return {};
    try {
        WriteFileBytes(target, ReadFileBytes(source));
    } catch (const FileStoreError& failure) {
        return failure.what();
    }
    return {};
}

}   // namespace

int PickListPosition(const std::vector<std::string>& pickList, const std::string& value)
{
    const auto match = std::find_if(pickList.begin(), pickList.end(),
                                    [&](const std::string& entry) { return EqualsNoCase(entry, value); });
    return match == pickList.end() ? -1 : static_cast<int>(match - pickList.begin());
}

std::string SaveShownValuesToProfile(const std::string& file, const ShownRowLookup& shown)
{
    try {
        // The parameters come from the file as stored, so the lookup is asked only about those,
        // each with the group it joined under the group rule.
        const std::vector<Entry> entries = EntriesToWrite(ReadProfile(file), shown);
        if (std::string problem = UnstorableEntry(entries); !problem.empty())
            return problem;
        TNewInifile ini(file);
        for (const Entry& entry : entries)
            ini.WriteString(entry.Section, entry.Key, entry.Value);
        ini.SaveAndFree();
    } catch (const IniFileError& error) {
        return error.what();
    }
    return {};
}

std::string SaveProfileAs(const std::string& source, const std::string& target, const ShownRowLookup& shown)
{
    // A missing source writes nothing and reports no problem.
    if (!ProfileFileExists(source))
        return {};
    if (std::string problem = CopyReplacing(source, target); !problem.empty())
        return problem;
    return SaveShownValuesToProfile(target, shown);
}

bool ProfileFileExists(const std::string& file)
{
    std::error_code error;
    return fs::exists(file, error) && !fs::is_directory(file, error);
}
