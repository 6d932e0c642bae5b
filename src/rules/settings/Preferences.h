#pragma once
// The user's preferences in "Preferences.ini": which keys, their fallbacks,
// and the moments the program reads or writes them. Every use opens the file,
// reads or writes in a fixed order and writes the whole file back.
//
// A file that can't be read or written never stops the program: each routine
// returns the reason (empty when all went well) and the caller tells the user.
// Values read before a failed write-back are kept. A value the file can't
// keep (a line break) is named the same way, and every other key is saved.
#include <string>
#include <vector>

#include "settings/EndActions.h"

// The longest stall time: a day, in the settings dialog and for --stall alike.
constexpr int MaxStallSeconds = 86400;

// The preferences of the settings dialog's General page.
struct PreferenceValues {
    std::string OutputPath;
    int SynMode = 0;   // position in the mode list; -1 when none is chosen
    EndChoices End;    // one key each, as the table of end actions names them
    bool Overwrite = true;
    // Keys added later; a file without them reads as these defaults, and they
    // are written only once they differ from them, so older files keep their bytes.
    int Jobs = 1;                  // encoders at once
    int StallSeconds = 120;        // a task without progress this long fails; 0 never
    bool DesktopNotify = true;     // a batch ending behind other windows tells the desktop
    bool EveryMediaFile = false;   // the window takes the media types phones, cameras and the web use
    bool KeepFitting = true;       // video that already plays on the device is copied, not encoded
    bool BurnSubtitles = false;    // a picture subtitle track goes into the video even when none is forced
};

// Section "Main" with its fallbacks (the folder, 0, open the folder, no exit,
// no power-off, overwrite); read when the settings dialog is created.
PreferenceValues ReadMainPreferences(const std::string& programFolder, std::string& problem);

// Section "Default", the values of "Load Default"; its fallbacks differ from
// "Main" in not opening the output folder. The output folder is always one
// that exists: the stored one, or else defaultFolder.
PreferenceValues ReadDefaultPreferences(const std::string& programFolder, const std::string& defaultFolder,
                                        std::string& problem);

// "Version" of "Main" (fallback "3.0"), read once at start-up.
std::string ReadVersionText(const std::string& programFolder, std::string& problem);

// What the main window restores when it is shown.
struct ShownPreferences {
    std::string OutputPath;
    int Profile = 0;                 // position in the profile selector
    std::string ProfileName;         // "Profile Name": the display name, which a new profile can't shift
    bool OutputPathStored = false;   // false: OutputPath is the fallback
    bool ProfileStored = false;      // false: Profile is the fallback
};
// Reads "Output Path" and, only when readProfile, "Profile" and "Profile Name".
ShownPreferences ReadShownPreferences(const std::string& programFolder, bool readProfile, std::string& problem);

// The position of the profile to select among names (the selector's order):
// the stored name when it is listed (letter case aside when only so), else
// the stored position (as stored, even outside the list), else the named
// fallback when listed, else the first.
int ChooseStoredProfile(const ShownPreferences& stored, const std::vector<std::string>& names,
                        const std::string& fallbackName);

// The settings dialog's OK: the six values into "Main", the output path first.
std::string WriteDialogPreferences(const std::string& programFolder, const PreferenceValues& values);

// The save at close: "Profile" and "Profile Name" (empty when none is
// selected), then the six values into "Main" (the caller gives the main
// window's output folder). A section written for the first time lists the
// keys in reverse order below its header.
std::string WriteClosingPreferences(const std::string& programFolder, int profile, const std::string& profileName,
                                    const PreferenceValues& values);
