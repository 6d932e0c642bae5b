/*
 * Pairs a loaded profile with the text each of its parameters shows, keeping values_ index for
 * index beside profile_.Parameters. The constructor fills values_ from LoadedValue and cuts the
 * parameter list at the first choice whose Index is out of range. find and findNamed turn a name
 * into that shared position, through which value, setValue, shownRow and choose read or change the
 * shown text. LoadEditedProfile replaces its target only after ReadProfile has returned.
 */
#include "profiles/EditedProfile.h"

#include <algorithm>
#include <utility>

#include "base/PathText.h"
#include "settings/IniFile.h"

EditedProfile::EditedProfile(Profile profile)
    : profile_(std::move(profile))
{
    std::vector<ProfileParameter>& parameters = profile_.Parameters;
    for (std::size_t n = 0; n < parameters.size(); ++n) {
        const ProfileParameter& parameter = parameters[n];
        const std::size_t choices = parameter.List ? parameter.Choices().size() : 0;
        // A choice that is not there stops the load; the parameters before it stay.
        if (parameter.List && (parameter.Index < 0 || static_cast<std::size_t>(parameter.Index) >= choices)) {
            profile_.Defect = ChoiceIndexDefect(parameter, choices);
            // Dropping the rest leaves Parameters and values_ the same length, n each. This Defect
            // replaces any Defect that ReadProfile set.
            parameters.resize(n);
            cutShort_ = true;
            break;
        }
        values_.push_back(LoadedValue(parameter));
    }
}

int EditedProfile::find(int group, const std::string& name) const
{
    for (std::size_t n = 0; n < profile_.Parameters.size(); ++n) {
        const ProfileParameter& parameter = profile_.Parameters[n];
        if (parameter.Sort == group && EqualsNoCase(parameter.Name, name))
            return static_cast<int>(n);
    }
    return -1;
}

int EditedProfile::findNamed(const std::string& name) const
{
    for (std::size_t n = 0; n < profile_.Parameters.size(); ++n)
        if (EqualsNoCase(profile_.Parameters[n].Name, name))
            return static_cast<int>(n);
    return -1;
}

std::string EditedProfile::value(int group, const std::string& name) const
{
    const int n = find(group, name);
    return n < 0 ? std::string() : values_[static_cast<std::size_t>(n)];
}

bool EditedProfile::setValue(int group, const std::string& name, const std::string& value)
{
    const int n = find(group, name);
    // The comparison is exact, so a change of letter case alone counts as a change, and the value
    // is not checked against the choices.
    if (n < 0 || values_[static_cast<std::size_t>(n)] == value)
        return false;
    values_[static_cast<std::size_t>(n)] = value;
    return true;
}

std::optional<ShownRow> EditedProfile::shownRow(int group, const std::string& name) const
{
    const int n = find(group, name);
    if (n < 0)
        return std::nullopt;
    const ProfileParameter& parameter = profile_.Parameters[static_cast<std::size_t>(n)];
    return ShownRow{values_[static_cast<std::size_t>(n)],
                    parameter.List ? parameter.Choices() : std::vector<std::string>()};
}

Result<bool> EditedProfile::choose(const std::string& name, const std::string& value)
{
    const int n = findNamed(name);
    if (n < 0) {
        std::vector<std::string> names;
        for (const ProfileParameter& parameter : profile_.Parameters)
            names.push_back(parameter.Name);
        return Refusal{"The profile has no parameter \"" + name + "\"; its parameters are: " + Joined(names, ", ") +
                       "."};
    }
    const ProfileParameter& parameter = profile_.Parameters[static_cast<std::size_t>(n)];
    // A List parameter is checked only against its choices, with letter case counting. ReadOnly
    // refuses only a parameter without a list.
    if (parameter.List) {
        const std::vector<std::string> choices = parameter.Choices();
        if (std::find(choices.begin(), choices.end(), value) == choices.end()) {
            return Refusal{"\"" + value + "\" is not a choice of \"" + parameter.Name +
                           "\"; the choices are: " + Joined(choices, " | ") + "."};
        }
    } else if (parameter.ReadOnly) {
        return Refusal{"The parameter \"" + parameter.Name + "\" is fixed by the profile."};
    }
    std::string& shown = values_[static_cast<std::size_t>(n)];
    // std::exchange stores value and hands back the old text, so the result is true only when the
    // two differ.
    return std::exchange(shown, value) != value;
}

Result<ProfileLoad> LoadEditedProfile(const std::string& file, EditedProfile& into)
{
    ProfileLoad load;
    // A missing file leaves into untouched and reports Found false, not a refusal.
    if (!ProfileFileExists(file))
        return load;
    try {
        // If ReadProfile throws, the assignment never runs, so into keeps its earlier profile.
        into = EditedProfile(ReadProfile(file));
    } catch (const IniFileError& error) {
        return Refusal{error.what()};
    }
    load.Found = true;
    load.Defect = into.profile().Defect;
    return load;
}
