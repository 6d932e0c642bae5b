/*
 * Maps the keys of the preferences file to PreferenceValues and ShownPreferences. Each public
 * routine runs through UsePreferencesFile, which opens the file, runs one lambda that reads or
 * writes, and saves the whole file back, returning any IniFileError as text. Reads pass the
 * struct's current field as the fallback, so a missing key keeps the struct's default. Writes go
 * through MainWriter, which collects a failure per key, while WriteValues fixes the order of the
 * keys and adds the later ones only once they differ from their defaults.
 */
#include "settings/Preferences.h"

#include <filesystem>
#include <system_error>

#include "settings/StartupValues.h"
#include "settings/IniFile.h"
#include "base/PathText.h"

namespace {

const std::string Main = "Main";
// Keys named in both a read and a write are kept as constants, so both always use the same text.
const std::string JobsKey = "Simultaneous Conversions";
const std::string StallKey = "Stall Seconds";
const std::string NotifyKey = "Desktop Notifications";
const std::string EveryMediaKey = "Accept Every Media File";
const std::string ProfileNameKey = "Profile Name";
const std::string KeepFittingKey = "Keep Fitting Video";
const std::string BurnSubtitlesKey = "Burn Picture Subtitles";

// One use of the file: open, read or write, write it all back. `use` returns
// what it could not do (empty when all of it went); a failure of the file
// itself is returned instead. What `use` read before a failure stays with the caller.
template <typename Use>
std::string UsePreferencesFile(const std::string& programFolder, Use use)
{
    std::string problem;
    try {
        // The constructor throws when the file can't be read, and use then never runs.
        TNewInifile ini(PreferencesPathOf(programFolder));
        problem = use(ini);
        // The save runs after reads too. A missing file has no bytes to compare against, so a read
        // alone writes an empty file.
        ini.SaveAndFree();
    } catch (const IniFileError& error) {
        // A failure here replaces whatever text use returned.
        return error.what();
    }
    return problem;
}

// The folder when it exists, else the fallback.
std::string ExistingFolderOr(const std::string& folder, const std::string& fallback)
{
    std::error_code error;
    // The error_code overload gives false instead of throwing, so a folder that can't be checked
    // yields the fallback.
    return std::filesystem::is_directory(folder, error) ? folder : fallback;
}

PreferenceValues ReadSection(const std::string& programFolder, const std::string& section,
                             const std::string& folderFallback, bool openDirFallback, std::string& problem)
{
    PreferenceValues values;
    // Set before the file is opened, so a file that can't be read leaves the fallback folder.
    values.OutputPath = folderFallback;
    // "Default" starts from no end actions; "Main" keeps EndChoices' own default-constructed
    // choices.
    if (!openDirFallback)
        values.End = EndChoices::None();
    problem = UsePreferencesFile(programFolder, [&](TNewInifile& ini) {
        values.OutputPath = ini.ReadString(section, "Output Path", folderFallback);
        values.SynMode = ini.ReadInteger(section, "Syn Mode", 0);
        for (const EndActionRow& row : EndActionRows())
            values.End.set(row.Action, ini.ReadBool(section, row.Key, values.End[row.Action]));
        values.Overwrite = ini.ReadBool(section, "Overwrite", true);
        // From here on, the fallbacks are PreferenceValues' defaults: 1 job, 120 seconds, and so
        // on.
        values.Jobs = ini.ReadInteger(section, JobsKey, values.Jobs);
        values.StallSeconds = ini.ReadInteger(section, StallKey, values.StallSeconds);
        values.DesktopNotify = ini.ReadBool(section, NotifyKey, values.DesktopNotify);
        values.EveryMediaFile = ini.ReadBool(section, EveryMediaKey, values.EveryMediaFile);
        values.KeepFitting = ini.ReadBool(section, KeepFittingKey, values.KeepFitting);
        values.BurnSubtitles = ini.ReadBool(section, BurnSubtitlesKey, values.BurnSubtitles);
        return std::string();
    });
    return values;
}

// Writes each key on its own: a value the file can't keep (a line break)
// leaves that key as stored and is named in the result, and the other keys
// are still written.
class MainWriter {
public:
    explicit MainWriter(TNewInifile& ini)
        : ini_(ini)
    {
    }

    void String(const std::string& key, const std::string& value)
    {
        // Each write is guarded on its own, so one rejected value doesn't stop the keys after it.
        Guarded([&] { ini_.WriteString(Main, key, value); });
    }
    void Integer(const std::string& key, int value)
    {
        Guarded([&] { ini_.WriteInteger(Main, key, value); });
    }
    void Bool(const std::string& key, bool value)
    {
        Guarded([&] { ini_.WriteBool(Main, key, value); });
    }
    // A key the file does not hold yet is added only when its value is not the default.
    void IntegerUnlessDefault(const std::string& key, int value, int fallback)
    {
        // Once a key is stored, the default is written too, overwriting any earlier value: with
        // "Simultaneous Conversions=3" stored, a Jobs of 1 is written, and with no such key
        // nothing is.
        if (value != fallback || Holds(key))
            Integer(key, value);
    }
    void BoolUnlessDefault(const std::string& key, bool value, bool fallback)
    {
        if (value != fallback || Holds(key))
            Bool(key, value);
    }
    const std::string& Problems() const { return problems_; }

private:
    template <typename Write>
    void Guarded(Write write)
    {
        try {
            write();
        } catch (const IniFileError& error) {
            // Problems are joined by line breaks, with none before the first.
            problems_ += (problems_.empty() ? "" : "\n") + std::string(error.what());
        }
    }

    bool Holds(const std::string& key) const
    {
        const std::string absent(1, '\n');   // no stored value can hold a line break
        // A stored empty value still differs from the sentinel, so it counts as held.
        return ini_.ReadString(Main, key, absent) != absent;
    }

    TNewInifile& ini_;
    std::string problems_;
};

void WriteValues(MainWriter& writer, const PreferenceValues& values)
{
    // In an existing section a new key goes directly below the header, so in a new section this
    // first key ends up last.
    writer.String("Output Path", values.OutputPath);
    writer.Integer("Syn Mode", values.SynMode);
    for (const EndActionRow& row : EndActionRows())
        writer.Bool(row.Key, values.End[row.Action]);
    writer.Bool("Overwrite", values.Overwrite);
    // The defaults come from a default-built PreferenceValues, so changing the struct's
    // initialisers changes what counts as unchanged.
    const PreferenceValues defaults;
    writer.IntegerUnlessDefault(JobsKey, values.Jobs, defaults.Jobs);
    writer.IntegerUnlessDefault(StallKey, values.StallSeconds, defaults.StallSeconds);
    writer.BoolUnlessDefault(NotifyKey, values.DesktopNotify, defaults.DesktopNotify);
    writer.BoolUnlessDefault(EveryMediaKey, values.EveryMediaFile, defaults.EveryMediaFile);
    writer.BoolUnlessDefault(KeepFittingKey, values.KeepFitting, defaults.KeepFitting);
    writer.BoolUnlessDefault(BurnSubtitlesKey, values.BurnSubtitles, defaults.BurnSubtitles);
}

}   // namespace

PreferenceValues ReadMainPreferences(const std::string& programFolder, std::string& problem)
{
    // For "Main" the fallback output folder is the program folder, and the end actions keep their
    // own defaults.
    return ReadSection(programFolder, Main, programFolder, true, problem);
}

PreferenceValues ReadDefaultPreferences(const std::string& programFolder, const std::string& defaultFolder,
                                        std::string& problem)
{
    PreferenceValues values = ReadSection(programFolder, "Default", defaultFolder, false, problem);
    // Runs even after a file failure; it then checks defaultFolder, which is returned whether or
    // not it exists.
    values.OutputPath = ExistingFolderOr(values.OutputPath, defaultFolder);
    return values;
}

std::string ReadVersionText(const std::string& programFolder, std::string& problem)
{
    std::string version = "3.0";
    problem = UsePreferencesFile(programFolder, [&](TNewInifile& ini) {
        version = ini.ReadString(Main, "Version", version);
        return std::string();
    });
    return version;
}

ShownPreferences ReadShownPreferences(const std::string& programFolder, bool readProfile, std::string& problem)
{
    ShownPreferences shown;
    shown.OutputPath = programFolder;
    problem = UsePreferencesFile(programFolder, [&](TNewInifile& ini) {
        // The sentinel separates a missing key from a stored empty one, which still counts as
        // stored.
        const std::string absent(1, '\n');   // no stored value can hold a line break
        const std::string path = ini.ReadString(Main, "Output Path", absent);
        shown.OutputPathStored = path != absent;
        shown.OutputPath = shown.OutputPathStored ? path : programFolder;
        if (readProfile) {
            shown.ProfileStored = ini.ReadString(Main, "Profile", absent) != absent;
            // Read apart from ProfileStored: a stored "Profile" that isn't a number gives
            // ProfileStored true and Profile 0.
            shown.Profile = ini.ReadInteger(Main, "Profile", 0);
            // A missing name is empty, and find in ChooseStoredProfile takes an empty name as not
            // listed.
            shown.ProfileName = ini.ReadString(Main, ProfileNameKey, "");
        }
        return std::string();
    });
    return shown;
}

int ChooseStoredProfile(const ShownPreferences& stored, const std::vector<std::string>& names,
                        const std::string& fallbackName)
{
    const auto find = [&names](const std::string& name) {
        if (name.empty())
            return -1;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return static_cast<int>(i);
        // Case-blind matching runs only after the whole list had no exact match, so names
        // {"hd","HD"} with "HD" stored give 1, not 0.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (LowerAscii(names[i]) == LowerAscii(name))
                return static_cast<int>(i);
        return -1;
    };
    if (const int named = find(stored.ProfileName); named >= 0)
        return named;
    if (stored.ProfileStored)
        return stored.Profile;
    const int fallback = find(fallbackName);
    // Also 0 when names is empty.
    return fallback >= 0 ? fallback : 0;
}

std::string WriteDialogPreferences(const std::string& programFolder, const PreferenceValues& values)
{
    return UsePreferencesFile(programFolder, [&](TNewInifile& ini) {
        MainWriter writer(ini);
        WriteValues(writer, values);
        return writer.Problems();
    });
}

std::string WriteClosingPreferences(const std::string& programFolder, int profile, const std::string& profileName,
                                    const PreferenceValues& values)
{
    return UsePreferencesFile(programFolder, [&](TNewInifile& ini) {
        MainWriter writer(ini);
        // Written before WriteValues, so in a section the file lacked, both end up below the six
        // values.
        writer.Integer("Profile", profile);
        writer.String(ProfileNameKey, profileName);
        WriteValues(writer, values);
        return writer.Problems();
    });
}
