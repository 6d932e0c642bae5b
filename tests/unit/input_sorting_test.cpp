// How each way of adding sorts what it is given: what is taken, in order,
// what is refused and why, and what is left out by choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "settings/StartupValues.h"
#include "tasks/InputSorting.h"
#include "TempFolder.h"

namespace {

using Texts = std::vector<std::string>;

class InputSorting : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder_.Path().empty());
        for (const char* name : {"media/b.avi", "media/a.mkv", "media/notes.txt", "media/deep/c.avi", "clip.avi"})
            write(name);
    }
    void write(const std::string& name)
    {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        std::ofstream(path(name)) << "x";
    }
    std::string path(const std::string& name) const { return folder_.Path() + name; }

    // "path" taken, "path: reason" refused, in the order sorted.
    static Texts Said(const SortedInputs& sorted)
    {
        Texts said;
        for (const SortedInput& input : sorted.Inputs)
            said.push_back(input.Refusal.empty() ? input.Path : input.Path + ": " + input.Refusal);
        return said;
    }

    TempFolder folder_{"input-sorting"};
};

TEST_F(InputSorting, EachWayOfAddingTakesWhatItsRulesSay)
{
    AddRules drop;
    drop.Extensions = InputExtensionsFor(false);
    drop.Named = NamedFiles::Accepted;
    AddRules commandLine = drop;
    commandLine.Named = NamedFiles::ExistingAccepted;
    AddRules terminal;
    terminal.Extensions = BuildMediaExtensions();
    terminal.Named = NamedFiles::AnyExisting;
    terminal.Absolute = true;
    const Texts named{path("media"), path("missing.avi"), path("media/a.mkv"), path("media/notes.txt")};

    // A folder gives its own files of the accepted types; a named file that
    // is not there yet is tried all the same, and another media type is left out.
    const SortedInputs dropped = SortInputs(named, drop);
    EXPECT_EQ(Said(dropped), (Texts{path("media/b.avi"), path("missing.avi")}));
    EXPECT_FALSE(dropped.LeftOut.empty());

    // The command line takes only files that are there.
    EXPECT_EQ(Said(SortInputs(named, commandLine)), (Texts{path("media/b.avi")}));

    // The terminal takes every media file of a folder and any file named,
    // and says why it refuses the rest.
    EXPECT_EQ(Said(SortInputs(named, terminal)),
              (Texts{path("media/a.mkv"), path("media/b.avi"), path("missing.avi") + ": no such file or folder",
                     path("media/a.mkv"), path("media/notes.txt")}));

    // A tree gives the files below the folder with the sub-folder each lies in.
    terminal.Trees = true;
    const SortedInputs tree = SortInputs({path("media")}, terminal);
    ASSERT_EQ(Said(tree), (Texts{path("media/a.mkv"), path("media/b.avi"), path("media/deep/c.avi")}));
    EXPECT_EQ(tree.Inputs[2].RelativeFolder, "deep");
}

TEST_F(InputSorting, NamesThatCantBeTriedAreRefusedWithTheirReason)
{
    AddRules dialog;
    dialog.Extensions = InputExtensionsFor(false);
    dialog.Named = NamedFiles::Any;
    dialog.NamesAreText = true;
    // A name decoded from bytes that were not UTF-8 names nothing; a real
    // file may hold the replacement character all the same.
    write("real \xEF\xBF\xBD.avi");
    const SortedInputs sorted = SortInputs({path("lost \xEF\xBF\xBD.avi"), path("real \xEF\xBF\xBD.avi")}, dialog);
    ASSERT_EQ(sorted.Inputs.size(), 2u);
    EXPECT_EQ(sorted.Inputs[0].Refusal, PathProblem(path("lost \xEF\xBF\xBD.avi"), true));
    EXPECT_FALSE(sorted.Inputs[0].Refusal.empty());
    EXPECT_TRUE(sorted.Inputs[1].Refusal.empty());
    // Bytes as a list file gives them are judged as bytes: not UTF-8 at all.
    EXPECT_FALSE(PathProblem(path("bad \xFF.avi"), false).empty());
}

TEST_F(InputSorting, AListFileGivesItsLinesInsteadOfTheArguments)
{
    std::ofstream(path("inputs.tmp")) << path("clip.avi") << "\n" << path("media") << "\n";
    AddRules rules;
    rules.Extensions = InputExtensionsFor(false);
    rules.Named = NamedFiles::ExistingAccepted;
    const SortedInputs sorted = SortCommandLine({path("inputs.tmp"), path("ignored.avi")}, rules);
    EXPECT_EQ(sorted.ListFile, path("inputs.tmp"));
    EXPECT_EQ(sorted.ListFileError, "");
    EXPECT_EQ(Said(sorted), (Texts{path("clip.avi"), path("media/b.avi")}));

    const SortedInputs unreadable = SortCommandLine({path("none.tmp")}, rules);
    EXPECT_FALSE(unreadable.ListFileError.empty());
    EXPECT_TRUE(unreadable.Inputs.empty());
}

}   // namespace
