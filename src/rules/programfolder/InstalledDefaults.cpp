/*
 * Names the profile an installed copy starts with, and recognizes an installed copy's folder by
 * either the offered-profiles record in its Profiles folder or the installed-copy marker.
 */
#include "programfolder/InstalledDefaults.h"

#include <filesystem>
#include <system_error>

#include "profiles/ProfileModel.h"
#include "programfolder/ProgramFolderChoice.h"
#include "programfolder/UserProgramFolder.h"

const char* const InstalledCopyProfile = "iPhone Full HD - 1920x1080";

bool IsInstalledCopyFolder(const std::string& programFolder)
{
    std::error_code error;
    // A check that fails with an error counts as absent, so the marker still decides.
    return std::filesystem::exists(ProfilesFolder(programFolder) + OfferedProfilesFile, error) ||
           std::filesystem::exists(programFolder + InstalledCopyMarker, error);
}
