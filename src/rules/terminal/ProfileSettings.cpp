/*
 * Builds the lines --list-profiles prints for one profile: each parameter with the value
 * LoadedValue gives and, for a list, its choices.
 */
#include "terminal/ProfileSettings.h"

#include "base/PathText.h"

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
