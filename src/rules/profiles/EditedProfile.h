#pragma once
// A profile as a window edits it: its parameters as loaded and the text each
// shows now, which starts as the profile's default and then is the user's.
// Parameters are found as a grid finds its rows: by group and name, letter
// case ignored, the first match wins.
#include <optional>
#include <string>
#include <vector>

#include "base/Result.h"
#include "profiles/ProfileModel.h"
#include "profiles/ProfileSaving.h"

class EditedProfile {
public:
    EditedProfile() = default;
    // Keeps the parameters up to the first whose "Index" names no choice; the
    // profile's Defect then says which (else it stays as read). Each kept
    // parameter shows its LoadedValue.
    explicit EditedProfile(Profile profile);

    // The parameters as loaded, the profile's "Type" and device limits.
    const Profile& profile() const { return profile_; }
    // The text parameter n of profile().Parameters shows.
    const std::string& valueAt(std::size_t n) const { return values_[n]; }
    // The position of the parameter in profile().Parameters, or -1.
    int find(int group, const std::string& name) const;
    // The same by the name alone, in whichever group: the first match.
    int findNamed(const std::string& name) const;
    // The text the parameter shows; empty when there is no such parameter.
    std::string value(int group, const std::string& name) const;
    // A value typed or picked in a grid, which may type into a choice (a
    // custom size). False when there is no such parameter or it shows value
    // already.
    bool setValue(int group, const std::string& name, const std::string& value);
    // A value chosen by the parameter's name alone (letter case ignored):
    // refused for a parameter the profile lacks or fixes, and for a value
    // that is not one of a choice's choices. True when the value changed.
    Result<bool> choose(const std::string& name, const std::string& value);
    // True when the load stopped at a choice that is not there (Defect says which).
    bool cutShort() const { return cutShort_; }
    // The parameter's text and its choices, for storing it as the new default.
    std::optional<ShownRow> shownRow(int group, const std::string& name) const;

private:
    Profile profile_;
    std::vector<std::string> values_;   // one per parameter
    bool cutShort_ = false;
};

// What loading a profile file that could be read came to.
struct ProfileLoad {
    bool Found = false;   // false: no such file; nothing changed
    std::string Defect;   // not empty: loaded up to a faulty parameter, or fewer than promised
};

// Reads file into `into` when it exists; refused, with the reason, when it
// can't be read, leaving `into` as it was.
Result<ProfileLoad> LoadEditedProfile(const std::string& file, EditedProfile& into);
