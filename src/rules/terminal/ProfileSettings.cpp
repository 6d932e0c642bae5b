#include "terminal/ProfileSettings.h"

#include <algorithm>
#include <map>

#include "base/PathText.h"

namespace {

std::string Joined(const std::vector<std::string>& texts, const std::string& separator)
{
    std::string joined;
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : separator) + text;
    return joined;
}

std::string Names(const Profile& profile)
{
    std::vector<std::string> names;
    for (const ProfileParameter& parameter : profile.Parameters)
        names.push_back(parameter.Name);
    return Joined(names, ", ");
}

const ProfileParameter* Find(const Profile& profile, const std::string& name)
{
    for (const ProfileParameter& parameter : profile.Parameters)
        if (EqualsNoCase(parameter.Name, name))
            return &parameter;
    return nullptr;
}

}   // namespace

ProfileRunParameters ParametersForRun(const Profile& profile,
                                      const std::vector<std::pair<std::string, std::string>>& settings)
{
    ProfileRunParameters result;
    std::map<std::string, std::string> shown;   // by lower-case name
    if (!profile.Device.Defect.empty()) {
        result.Error = profile.Device.Defect;
        return result;
    }
    try {
        for (const ProfileParameter& parameter : profile.Parameters)
            shown[LowerAscii(parameter.Name)] = LoadedValue(parameter);
        for (const auto& [name, value] : settings) {
            const ProfileParameter* parameter = Find(profile, name);
            if (!parameter) {
                result.Error =
                    "The profile has no parameter \"" + name + "\"; its parameters are: " + Names(profile) + ".";
                return result;
            }
            if (parameter->List) {
                const std::vector<std::string> choices = parameter->Choices();
                if (std::find(choices.begin(), choices.end(), value) == choices.end()) {
                    result.Error = "\"" + value + "\" is not a choice of \"" + parameter->Name +
                                   "\"; the choices are: " + Joined(choices, " | ") + ".";
                    return result;
                }
            } else if (parameter->ReadOnly) {
                result.Error = "The parameter \"" + parameter->Name + "\" is fixed by the profile.";
                return result;
            }
            shown[LowerAscii(parameter->Name)] = value;
        }
        result.Parameters = ProfileSwitches(profile, [&shown](int, const std::string& name) {
            const auto found = shown.find(LowerAscii(name));
            return found == shown.end() ? std::string() : found->second;
        });
    } catch (const ProfileDefect& defect) {
        result.Error = defect.what();
    }
    return result;
}

std::string DescribeParameters(const Profile& profile)
{
    std::string text;
    for (const ProfileParameter& parameter : profile.Parameters) {
        std::string shown;
        try {
            shown = LoadedValue(parameter);
        } catch (const ProfileDefect&) {
            shown = "?";
        }
        text += "  " + parameter.Name + ": " + shown;
        if (parameter.List)
            text += " (choices: " + Joined(parameter.Choices(), " | ") + ")";
        else if (parameter.ReadOnly)
            text += " (fixed)";
        text += "\n";
    }
    return text;
}
