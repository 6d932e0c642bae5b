/*
 * Picks the folder the program keeps its files in, purely from the facts passed in, with no
 * file-system access of its own.
 */
#include "programfolder/ProgramFolderChoice.h"

#include "base/PathText.h"

const char* const InstalledCopyMarker = "installed-copy";

namespace {

bool IsAbsolute(const std::string& path)
{
    // Only a leading separator counts as absolute; an empty value never does.
    return !path.empty() && path.front() == PathSeparator;
}

// Relative values are invalid by the XDG base directory rules and are ignored.
std::string DataHome(const ProgramFolderFacts& facts)
{
    if (IsAbsolute(facts.XdgDataHome))
        return AddTrailingBackslash(facts.XdgDataHome);
    if (IsAbsolute(facts.Home))
        return AddTrailingBackslash(facts.Home) + ".local/share/";
    return {};
}

}   // namespace

ProgramFolderChoice ChooseProgramFolder(const ProgramFolderFacts& facts)
{
    // A writable folder that is not an installed copy is used as it is, with nothing to lay out
    // from.
    if (facts.ExecutableFolderWritable && !facts.InstalledCopy)
        return {facts.ExecutableFolder, {}};
    const std::string dataHome = DataHome(facts);
    // With no absolute data home, the executable folder stays and InstalledFolder is empty.
    if (dataHome.empty())
        return {facts.ExecutableFolder, {}};
    // For example, HOME=/home/a with XDG_DATA_HOME unset gives /home/a/.local/share/lumora/, laid
    // out from the executable folder.
    return {dataHome + "lumora" + PathSeparator, facts.ExecutableFolder};
}
