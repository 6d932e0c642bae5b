/*
 * Exercises ListSupportedTree, which walks a folder tree and returns the matching files, each with
 * the sub-folder path it lies in, plus the folders it could not take and why. It also exercises
 * MirroredOutputFolder, which maps such a relative path onto an output folder or refuses it. The
 * fixture builds each tree in a temporary folder and adds symlinks to test loops, repeats and
 * links that lead outside the tree.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "tasks/FolderTree.h"

namespace {

namespace fs = std::filesystem;

// A semicolon-separated list of wildcards used as the accepted types; c.MOV is listed as expected,
// so matching ignores case.
const std::string Patterns = "*.avi;*.mpg;*.mpeg;*.mp4;*.wmv;*.mov;*.vob;*.asf;";

// A temporary folder holding the tree under "root/" and a folder outside it.
class FolderTreeTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(base_.empty()); }
    // Gives back the rights the permission test takes from "locked"; the error_code overload keeps
    // this from throwing in tests that never made that folder.
    void TearDown() override
    {
        std::error_code ec;   // so that the folder can be removed
        fs::permissions(root_ + "locked", fs::perms::owner_all, ec);
    }

    void Write(const std::string& path) const
    {
        fs::create_directories(fs::path(base_ + path).parent_path());
        // The content is one byte; only the name matters to the listing.
        std::ofstream(base_ + path) << "x";
    }
    void Link(const std::string& target, const std::string& link) const
    {
        // The link's own name is put under base_, but its target is passed as given, so callers
        // pass absolute targets.
        fs::create_directory_symlink(target, base_ + link);
    }

    TempFolder temp_{"lumora-tree"};
    const std::string base_ = temp_.Path();
    const std::string root_ = base_ + "root/";
};

TEST_F(FolderTreeTest, ListsEachFolderOnceInNameOrderWithItsRelativeFolder)
{
    Write("root/b.mp4");
    Write("root/A.avi");
    Write("root/notes.txt");
    Write("root/.hidden.mp4");
    Write("root/.secret/x.mp4");
    Write("root/a/c.MOV");
    Write("root/a/deep/d.mp4");
    Write("root/a/deep/.cache/e.mp4");
    Write("root/b/e.mp4");
    // Traced against the expected list: hidden files and folders are skipped, notes.txt matches no
    // pattern, and the loop and also-a lead to folders already listed. "out" is followed once
    // under its own name, while out2 and outside/back are not followed. The folder whose name is
    // not UTF-8 is the only problem reported.
    Link(base_ + "root", "root/b/loop");       // back to the root: a loop
    Link(base_ + "root/a", "root/b/also-a");   // another name for a folder of the tree
    Write("outside/o.mp4");
    Link(base_ + "outside", "root/out");           // outside the tree: followed
    Link(base_ + "outside", "root/out2");          // the same folder again: not
    Link(base_ + "root/a/deep", "outside/back");   // from outside back in: not
    Write("root/caf\xE9/f.mp4");                   // a name no output folder can take

    const FolderTreeListing listing = ListSupportedTree(base_ + "root", Patterns);

    // A folder's own files come first in name order, then its sub-folders in turn, depth first;
    // files at the root have an empty relative folder.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"root/A.avi", ""},    {"root/b.mp4", ""},        {"root/a/c.MOV", "a"}, {"root/a/deep/d.mp4", "a/deep"},
        {"root/b/e.mp4", "b"}, {"root/out/o.mp4", "out"},
    };
    ASSERT_EQ(listing.Files.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(listing.Files[i].Path, base_ + expected[i].first) << i;
        EXPECT_EQ(listing.Files[i].RelativeFolder, expected[i].second) << i;
    }
    ASSERT_EQ(listing.Problems.size(), 1u);
    EXPECT_EQ(listing.Problems[0].Path, root_ + "caf\xE9");
    EXPECT_EQ(listing.Problems[0].Reason, std::string(NameNotUtf8Reason));
}

TEST_F(FolderTreeTest, UnreadableSubFolderIsReportedAndTheRestListed)
{
    // root ignores permission bits, so the locked folder would be read and the test would prove
    // nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    Write("root/locked/x.mp4");
    Write("root/open/y.mp4");
    fs::permissions(root_ + "locked", fs::perms::none);

    const FolderTreeListing listing = ListSupportedTree(root_, Patterns);

    ASSERT_EQ(listing.Files.size(), 1u);
    EXPECT_EQ(listing.Files[0].Path, root_ + "open/y.mp4");
    EXPECT_EQ(listing.Files[0].RelativeFolder, "open");
    ASSERT_EQ(listing.Problems.size(), 1u);
    EXPECT_EQ(listing.Problems[0].Path, root_ + "locked");
    // The reason carries the system's error text in parentheses.
    EXPECT_EQ(listing.Problems[0].Reason, "the folder could not be read (Permission denied)");
}

TEST(FolderTree, MirroredOutputFolderStaysInsideTheOutputFolder)
{
    const struct {
        const char* relative;
        std::optional<std::string> folder;
    } cases[] = {
        {"", "/out/"},
        {"a", "/out/a/"},
        {"a/b", "/out/a/b/"},
        {"a//./b/", "/out/a/b/"},
        {"..", std::nullopt},
        {"a/../b", std::nullopt},
        {"a/..", std::nullopt},
        {"/etc", std::nullopt},
        {"..a/b..", "/out/..a/b../"},
    };
    // Empty steps and "." steps are dropped, while any ".." step or an absolute path gives
    // nullopt; names that merely contain dots are kept as they are.
    for (const auto& c : cases)
        EXPECT_EQ(MirroredOutputFolder("/out", c.relative), c.folder) << c.relative;
    // A trailing slash on the output folder is not doubled.
    EXPECT_EQ(MirroredOutputFolder("/out/", "a"), "/out/a/");
}

}   // namespace
