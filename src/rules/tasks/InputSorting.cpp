/*
 * Turns named paths, or a command line's candidates, into an ordered list of inputs to add or
 * refuse, plus a tally of what was left out by choice. SortInputs and SortCommandLine each build
 * one Sorter over a shared SortedInputs and pass every path to named in the given order. named
 * checks the name first. It then expands a folder through scan (one level) or tree (the whole
 * tree), or applies the NamedFiles rule to a single path. Every kept or refused entry goes through
 * take or refuse, so Inputs keeps the order in which the paths were met.
 */
#include "tasks/InputSorting.h"


#include "base/FileProblems.h"
#include "base/PathText.h"
#include "settings/StartupValues.h"
#include "tasks/FolderTree.h"
#include "tasks/MediaIntake.h"

namespace {

// U+FFFD, which a name that was not UTF-8 is decoded with.
const std::string ReplacementCharacter = "\xEF\xBF\xBD";

class Sorter {
public:
    Sorter(const AddRules& rules, SortedInputs& sorted)
        : rules_(rules),
          sorted_(sorted),
          taken_(BuildSupportedPatterns(rules.Extensions)),
          media_(BuildSupportedPatterns(BuildMediaExtensions()))
    {
    }

    void named(const std::string& path, bool asText)
    {
        if (const std::string problem = PathProblem(path, asText); !problem.empty()) {
            refuse(path, problem);
            return;
        }
        const PathKind kind = KindOfPath(path);
        if (kind == PathKind::Folder) {
            const std::string folder = rules_.Absolute ? AbsolutePath(path) : path;
            if (rules_.Trees)
                tree(folder);
            else
                scan(folder);
            return;
        }
        // Both tests run before the switch. A file that is neither accepted nor media is dropped
        // without a word under Accepted and ExistingAccepted.
        const bool accepted = IsSupportedFile(path, rules_.Extensions);
        const bool media = IsSupportedFile(path, BuildMediaExtensions());
        switch (rules_.Named) {
        case NamedFiles::Any: take(path, {}); break;
        case NamedFiles::ExistingAccepted:
            if (kind != PathKind::File)
                break;
            // A regular file then gets the same treatment as under Accepted; a missing or special
            // path gets none.
            [[fallthrough]];
        case NamedFiles::Accepted:
            if (accepted)
                take(path, {});
            else if (media)
                sorted_.LeftOut.addFile(path);
            break;
        case NamedFiles::AnyExisting:
            if (kind == PathKind::File)
                takeFound(rules_.Absolute ? AbsolutePath(path) : path, {});
            else
                refuse(path, kind == PathKind::Missing ? "no such file or folder" : "not a regular file or folder");
            break;
        }
    }

private:
    // Listed with every media type, so the ones the rules leave out can be told.
    void scan(const std::string& folder)
    {
        const std::string base = AddTrailingBackslash(folder);
        // Listing with media_ rather than taken_ lets the loop see media files the rules reject
        // and count them as left out.
        const FolderEntries entries = ReadFolderEntries(base, media_);
        for (const std::string& name : entries.Files) {
            if (!MatchesPatterns(name, taken_))
                sorted_.LeftOut.addFile(name);
            else
                takeFound(base + name, {});
        }
        // Files holds only media names, so a folder whose files are all non-media but which has
        // sub-folders is still reported as holding only folders.
        if (entries.Files.empty() && !entries.Folders.empty())
            sorted_.LeftOut.addFolderOfFolders(folder);
    }

    void tree(const std::string& folder)
    {
        const FolderTreeListing listing =
            ListSupportedTree(rules_.Absolute ? AddTrailingBackslash(folder) : folder, media_);
        for (const TreeFile& file : listing.Files) {
            if (MatchesPatterns(ExtractFileName(file.Path), taken_))
                takeFound(file.Path, file.RelativeFolder);
            else
                sorted_.LeftOut.addFile(file.Path);
        }
        // Problems are refused only after all the tree's files, so in Inputs a tree's refusals
        // follow its accepted files instead of sitting among them.
        for (const FileProblem& problem : listing.Problems)
            refuse(problem.Path, problem.Reason);
    }

    // A name the file system gave: bytes as they are.
    void takeFound(const std::string& path, const std::string& relativeFolder)
    {
        // Names that come from a scan or a tree never went through PathProblem, so they are
        // checked here.
        if (const std::string problem = InputPathProblem(path); !problem.empty())
            refuse(path, problem);
        else
            take(path, relativeFolder);
    }

    void take(const std::string& path, const std::string& relativeFolder)
    {
        sorted_.Inputs.push_back({path, relativeFolder, {}, false});
    }

    void refuse(const std::string& path, const std::string& reason)
    {
        sorted_.Inputs.push_back({path, {}, reason, false});
    }

    const AddRules& rules_;
    SortedInputs& sorted_;
    const std::string taken_;
    const std::string media_;
};

}   // namespace

std::string PathProblem(const std::string& path, bool namesAreText)
{
    // A replacement character marks a bad name only when the path names nothing. An existing file
    // whose name really holds one goes on to the ordinary checks.
    if (namesAreText && path.find(ReplacementCharacter) != std::string::npos && KindOfPath(path) == PathKind::Missing)
        return NameNotUtf8Reason;
    return InputPathProblem(path);
}

SortedInputs SortInputs(const std::vector<std::string>& paths, const AddRules& rules)
{
    SortedInputs sorted;
    Sorter sorter(rules, sorted);
    for (const std::string& path : paths)
        sorter.named(path, rules.NamesAreText);
    return sorted;
}

SortedInputs SortCommandLine(const std::vector<std::string>& arguments, const AddRules& rules)
{
    const CommandLineCandidates candidates = ReadCommandLineCandidates(arguments);
    SortedInputs sorted;
    sorted.ListFile = candidates.ListFile;
    sorted.ListFileError = candidates.ListFileError;
    Sorter sorter(rules, sorted);
    // A list file's lines are bytes; arguments arrive as the rules say.
    const bool asText = rules.NamesAreText && candidates.ListFile.empty();
    for (const std::string& path : candidates.Paths)
        sorter.named(path, asText);
    return sorted;
}
