#include "programfolder/UserProgramFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <system_error>

#include "base/PathText.h"
#include "programfolder/ProgramFolderChoice.h"
#include "settings/StartupValues.h"
#include "settings/IniFile.h"
#include "settings/Preferences.h"
#include "profiles/ProfileModel.h"

namespace fs = std::filesystem;

const char* const OfferedProfilesFile = ".offered";
const char* const OfferedLimitsFile = ".offered-limits";

namespace {

class FolderLayer {
public:
    FolderLayer(std::string installedFolder, std::string programFolder)
        : from_(std::move(installedFolder)),
          to_(std::move(programFolder))
    {
    }

    bool makeFolders()
    {
        std::error_code error;
        fs::create_directories(ProfilesFolder(to_), error);
        return !fail(ProfilesFolder(to_), error);
    }

    // Through a temporary name, so a crash never leaves a cut-off copy that
    // would then count as the user's own.
    // False when the copy was due and failed.
    bool copyIfMissing(const std::string& name)
    {
        const std::string target = to_ + name;
        std::error_code error;
        if (fs::exists(fs::symlink_status(target, error)) || !fs::exists(from_ + name, error))
            return true;
        const std::string part = target + ".part";
        fs::remove(part, error);
        fs::copy_file(from_ + name, part, error);
        if (!error)
            fs::permissions(part, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
        if (!error)
            fs::rename(part, target, error);
        if (error) {
            std::error_code ignored;
            fs::remove(part, ignored);
        }
        return !fail(target, error);
    }

    // A link of ours that leads anywhere but the installed file (left by an
    // install that moved, whether the old one is gone or still there) is
    // made again; a file of the user's own stays.
    void linkToInstalled(const std::string& name)
    {
        const std::string target = to_ + name;
        const std::string installed = from_ + name;
        std::error_code error;
        const fs::file_status own = fs::symlink_status(target, error);
        if (!fs::exists(installed, error))
            return;
        if (fs::is_symlink(own)) {
            if (fs::read_symlink(target, error) == fs::path(installed))
                return;
            fs::remove(target, error);
        } else if (fs::exists(own)) {
            return;
        }
        fs::create_symlink(installed, target, error);
        fail(target, error);
    }

    void offerNewProfiles()
    {
        offerOnce(OfferedProfilesFile, [this](const ProfileEntry& shipped, const std::vector<ProfileEntry>& own) {
            // One that could not be copied is offered again at the next start.
            return profileNamed(own, shipped.DisplayName) ||
                   copyIfMissing(std::string("Profiles") + PathSeparator + shipped.FileName);
        });
    }

    // A profile kept from an earlier version lacks the limits of its device
    // that the update ships: they are added once, so a section the user
    // removes afterwards stays removed.
    void offerDeviceLimits()
    {
        offerOnce(OfferedLimitsFile, [this](const ProfileEntry& shipped, const std::vector<ProfileEntry>& own) {
            const ProfileEntry* mine = profileNamed(own, shipped.DisplayName);
            if (!mine)
                return false;
            const std::string target = ProfilesFolder(to_) + mine->FileName;
            try {
                const std::vector<std::pair<std::string, std::string>> limits =
                    LimitsOf(TNewInifile(ProfilesFolder(from_) + shipped.FileName));
                if (limits.empty())
                    return false;   // nothing shipped yet: a later update may bring them
                TNewInifile profile(target);
                if (LimitsOf(profile).empty()) {
                    for (const auto& [key, value] : limits)
                        profile.WriteString(DeviceLimitsSection, key, value);
                    profile.SaveAndFree();
                }
            } catch (const IniFileError& error) {
                problems_.push_back({target, error.what()});
                return false;   // offered again at the next start
            }
            return true;
        });
    }

    std::vector<FileProblem> problems() const { return problems_; }

private:
    bool fail(const std::string& path, const std::error_code& error)
    {
        if (error)
            problems_.push_back({path, error.message()});
        return static_cast<bool>(error);
    }

    static std::vector<std::pair<std::string, std::string>> LimitsOf(const TNewInifile& profile)
    {
        const std::string absent(1, '\n');   // no stored value can hold a line break
        std::vector<std::pair<std::string, std::string>> limits;
        for (const char* key : DeviceLimitKeys)
            if (const std::string value = profile.ReadString(DeviceLimitsSection, key, absent); value != absent)
                limits.emplace_back(key, value);
        return limits;
    }

    static const ProfileEntry* profileNamed(const std::vector<ProfileEntry>& entries, const std::string& name)
    {
        for (const ProfileEntry& entry : entries)
            if (EqualsNoCase(entry.DisplayName, name))
                return &entry;
        return nullptr;
    }

    // Offers each shipped profile once: `offer` is asked for every one not
    // yet in the record file and says whether it is done with it.
    template <typename Offer>
    void offerOnce(const char* recordName, Offer offer)
    {
        const std::string record = ProfilesFolder(to_) + recordName;
        std::set<std::string> offered = readLines(record);
        const std::vector<ProfileEntry> own = ListProfiles(to_);
        bool changed = false;
        for (const ProfileEntry& shipped : ListProfiles(from_)) {
            if (offered.count(shipped.FileName) || !offer(shipped, own))
                continue;
            offered.insert(shipped.FileName);
            changed = true;
        }
        if (changed)
            writeLines(record, offered);
    }

    static std::set<std::string> readLines(const std::string& path)
    {
        std::set<std::string> lines;
        std::ifstream in(path, std::ios::binary);
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                lines.insert(line);
        return lines;
    }

    void writeLines(const std::string& path, const std::set<std::string>& lines)
    {
        const std::string part = path + ".part";
        {
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            for (const std::string& line : lines)
                out << line << '\n';
            if (!out.flush()) {
                problems_.push_back({path, "it could not be written"});
                return;
            }
        }
        std::error_code error;
        fs::rename(part, path, error);
        fail(path, error);
    }

    std::string from_;
    std::string to_;
    std::vector<FileProblem> problems_;
};

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string& InstalledFolderOfThisRun()
{
    static std::string folder;
    return folder;
}

std::string& FolderProblemOfThisRun()
{
    static std::string problem;
    return problem;
}

}   // namespace

std::vector<FileProblem> LayUserProgramFolder(const std::string& installedFolder, const std::string& programFolder)
{
    FolderLayer layer(installedFolder, programFolder);
    if (!layer.makeFolders())
        return layer.problems();
    layer.copyIfMissing("Preferences.ini");
    layer.linkToInstalled("durodu.dll");
    layer.linkToInstalled("Clipstream.html");
    layer.offerNewProfiles();
    layer.offerDeviceLimits();
    return layer.problems();
}

std::string ResolveProgramFolder(const std::string& executableFolder)
{
    ProgramFolderFacts facts;
    facts.ExecutableFolder = executableFolder;
    facts.ExecutableFolderWritable = access(executableFolder.c_str(), W_OK) == 0;
    std::error_code error;
    facts.InstalledCopy = fs::exists(executableFolder + InstalledCopyMarker, error);
    facts.XdgDataHome = Environment("XDG_DATA_HOME");
    facts.Home = Environment("HOME");
    const ProgramFolderChoice choice = ChooseProgramFolder(facts);
    InstalledFolderOfThisRun() = choice.InstalledFolder;
    if (!choice.InstalledFolder.empty()) {
        const auto problems = LayUserProgramFolder(choice.InstalledFolder, choice.ProgramFolder);
        if (!fs::is_directory(ProfilesFolder(choice.ProgramFolder), error)) {
            // No folder of the user's own (the data home is a file, or can't
            // be written): the installed settings and profiles serve, read only.
            FolderProblemOfThisRun() =
                DescribeFileProblems("Your folder for settings and profiles " + choice.ProgramFolder +
                                         " can't be made, so the installed settings and profiles are used "
                                         "and changes are not kept:",
                                     problems);
            std::cerr << "lumora: " << FolderProblemOfThisRun() << '\n';
            return choice.InstalledFolder;
        }
        if (!problems.empty())
            std::cerr << DescribeFileProblems(
                             "lumora: the program folder " + choice.ProgramFolder + " is not complete:", problems)
                      << '\n';
    }
    return choice.ProgramFolder;
}

const std::string& ProgramFolderProblem()
{
    return FolderProblemOfThisRun();
}

const std::string& InstalledProgramFolder()
{
    return InstalledFolderOfThisRun();
}

std::string ProgramVersionText(const std::string& programFolder, std::string& problem)
{
    const std::string own = ReadVersionText(programFolder, problem);
    if (InstalledProgramFolder().empty())
        return own;
    try {
        // Only read: the installed folder is not the user's to write.
        const TNewInifile installed(PreferencesPathOf(InstalledProgramFolder()));
        return installed.ReadString("Main", "Version", own);
    } catch (const IniFileError&) {
        return own;
    }
}
