// Storing shown grid values into a profile, and saving a profile under another name.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "ProfileTestFolder.h"
#include "profiles/ProfileSaving.h"

namespace {

// Returns the file's bytes unchanged; a file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Four parameters, one per case: Size is a video choice, Codec is a read-only choice, Rate is
// fixed in the audio group, and Title is free text in the advanced group. The expected edits below
// search for "\r\n", so the file as written ends its lines with CR LF.
const char* const Profile = "[Main]\nType=mp4\nPara=4\n0=Size\n1=Codec\n2=Rate\n3=Title\n"
                            "[Size]\nSort=1\nList=1\nCaption=Original,640x480,Custom,\nValue=,640x480,,\nIndex=0\n"
                            "[Codec]\nSort=1\nReadOnly=1\nList=1\nCaption=A,B,\nValue=a,b,\nIndex=0\n"
                            "[Rate]\nSort=2\nReadOnly=1\nList=0\nCaption=Fixed\nValue=fixed\n"
                            "[Title]\nSort=3\nList=0\nCaption=old\nValue=old\n";

// Grids as a map from "group/name" to the shown row.
ShownRowLookup Grids(std::map<std::string, ShownRow> rows)
{
    // The key joins group and name, so group 1 and "Size" look up "1/Size". An absent key yields
    // nullopt, meaning that parameter has no shown row.
    return [rows = std::move(rows)](int group, const std::string& name) -> std::optional<ShownRow> {
        const auto found = rows.find(std::to_string(group) + "/" + name);
        if (found == rows.end())
            return std::nullopt;
        return found->second;
    };
}

// Matches Size's Caption entries, so a shown value's position becomes its Index.
const std::vector<std::string> SizeList{"Original", "640x480", "Custom"};

}   // namespace

// Only A to Z fold, so "GRÖSSE" does not match "Größe". A trailing space is not trimmed, ""
// matches the empty entry at 3, and an empty list gives -1.
TEST(PickListPosition, FirstEntryEqualIgnoringLetterCaseOfAToZ)
{
    const std::vector<std::string> list{"Yes", "no", "YES", "", "Größe"};
    const struct {
        const char* value;
        int position;
    } cases[] = {{"Yes", 0}, {"yes", 0}, {"NO", 1}, {"", 3}, {"Größe", 4}, {"GRÖSSE", -1}, {"Maybe", -1}, {"Yes ", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(PickListPosition(list, c.value), c.position) << c.value;
    EXPECT_EQ(PickListPosition({}, ""), -1);
}

using ProfileSaving = ProfileTestFolder;

// In the first case, "custom" is found at position 2 of SizeList, so Size's Index becomes 2. Codec
// and Rate are read-only and stay as they were despite their rows. Title is free text, so both its
// Caption and Value take the shown text. A value missing from the list stores Index=-1, and a
// parameter without a row keeps its lines.
TEST_F(ProfileSaving, WritesChoicesAndFreeValuesAndLeavesTheRestAlone)
{
    const struct {
        const char* name;
        std::map<std::string, ShownRow> rows;
        std::vector<std::pair<std::string, std::string>> changes;   // replaced lines
    } cases[] = {
        {"choice, letter case ignored; read-only rows untouched",
         {{"1/Size", {"custom", SizeList}},
          {"1/Codec", {"B", {"A", "B"}}},
          {"2/Rate", {"typed", {}}},
          {"3/Title", {"new title", {}}}},
         {{"Index=0\r\n[Codec]", "Index=2\r\n[Codec]"},
          {"Caption=old\r\nValue=old", "Caption=new title\r\nValue=new title"}}},
        {"a shown value outside the list",
         {{"1/Size", {"320x240", SizeList}}, {"3/Title", {"old", {}}}},
         {{"Index=0\r\n[Codec]", "Index=-1\r\n[Codec]"}}},
        {"parameters without a row keep their defaults",
         {{"3/Title", {"", {}}}},
         {{"Caption=old\r\nValue=old", "Caption=\r\nValue="}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = WriteProfile("p.apf", Profile);
        // The expectation starts from the written file so its line ends match, and each "from"
        // text must occur in it.
        std::string expected = ReadAll(file);
        for (const auto& [from, to] : c.changes)
            expected.replace(expected.find(from), from.size(), to);
        // An empty string means the save succeeded.
        EXPECT_EQ(SaveShownValuesToProfile(file, Grids(c.rows)), "");
        EXPECT_EQ(ReadAll(file), expected);
    }
}

// A "[" or a line break in Title makes the whole save fail, so even the valid Size change is not
// written.
TEST_F(ProfileSaving, RefusesATextThatWouldBreakTheProfileAndWritesNothing)
{
    const std::string file = WriteProfile("p.apf", Profile);
    const std::string before = ReadAll(file);
    const struct {
        const char* value;
    } cases[] = {{"a[b"}, {"line\nbreak"}};
    for (const auto& c : cases) {
        const std::string problem =
            SaveShownValuesToProfile(file, Grids({{"1/Size", {"640x480", SizeList}}, {"3/Title", {c.value, {}}}}));
        EXPECT_NE(problem, "") << c.value;
        EXPECT_EQ(ReadAll(file), before) << c.value;
    }
}

// The copy gets the shown values while the source keeps its bytes. The 22 is the length of
// "Caption=old\r\nValue=old": 11 + 2 + 9.
TEST_F(ProfileSaving, SaveAsCopiesThenWritesAndAFailedCopyWritesNothing)
{
    const std::string source = WriteProfile("p.apf", Profile);
    const std::string before = ReadAll(source);
    const ShownRowLookup grids = Grids({{"3/Title", {"copy", {}}}});

    const std::string target = folder_ + "copy.apf";
    EXPECT_EQ(SaveProfileAs(source, target, grids), "");
    std::string expected = before;
    expected.replace(expected.find("Caption=old\r\nValue=old"), 22, "Caption=copy\r\nValue=copy");
    EXPECT_EQ(ReadAll(target), expected);
    EXPECT_EQ(ReadAll(source), before);

    // Onto itself: the values go into the file, nothing is lost.
    EXPECT_EQ(SaveProfileAs(source, source, grids), "");
    EXPECT_EQ(ReadAll(source), expected);

    // One target lies in a folder that does not exist, and the other lies under a regular file.
    // Both report a problem, create nothing and leave the source untouched.
    for (const std::string& failing : {folder_ + "missing/x.apf", source + "/x.apf"}) {
        EXPECT_NE(SaveProfileAs(source, failing, Grids({{"3/Title", {"lost", {}}}})), "") << failing;
        EXPECT_FALSE(std::filesystem::exists(failing)) << failing;
        EXPECT_EQ(ReadAll(source), expected);
    }
    // A missing source does nothing.
    EXPECT_EQ(SaveProfileAs(folder_ + "gone.apf", folder_ + "new.apf", grids), "");
    EXPECT_FALSE(std::filesystem::exists(folder_ + "new.apf"));
    // Only the two profiles: no temporary copy is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 2);
}

namespace {

// Returns 0 when stat fails, so a missing file never matches a real inode.
ino_t InodeOf(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

}   // namespace

// Saving and saving as keep the profile file itself: a hard link to it sees
// the new values, and its inode stays.
TEST_F(ProfileSaving, SavingKeepsTheFileAndItsHardLinks)
{
    const std::string source = WriteProfile("p.apf", Profile);
    // The target already exists and gets a second hard link, so the test can tell whether writing
    // replaces the file or rewrites it in place.
    const std::string target = WriteProfile("t.apf", "[Main]\nPara=0\n");
    const std::string link = folder_ + "link.apf";
    std::filesystem::create_hard_link(target, link);
    const ino_t inode = InodeOf(target);

    EXPECT_EQ(SaveProfileAs(source, target, Grids({{"3/Title", {"as", {}}}})), "");
    EXPECT_TRUE(ReadAll(link).find("Caption=as\r\nValue=as\r\n") != std::string::npos) << ReadAll(link);
    EXPECT_EQ(SaveShownValuesToProfile(link, Grids({{"3/Title", {"again", {}}}})), "");
    EXPECT_TRUE(ReadAll(target).find("Caption=again\r\nValue=again\r\n") != std::string::npos) << ReadAll(target);
    EXPECT_EQ(InodeOf(target), inode);
    EXPECT_EQ(InodeOf(link), inode);
}

// In a folder where no new file can be made, writable profiles are still
// saved; a new profile can't be, and nothing is left behind.
TEST_F(ProfileSaving, ReadOnlyFolderStillSavesItsWritableProfiles)
{
    // Root ignores permission bits, so the folder would not be read-only.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions don't apply to root";
    const std::string source = WriteProfile("p.apf", Profile);
    const std::string target = WriteProfile("t.apf", "[Main]\nPara=0\n");
    namespace fs = std::filesystem;
    // Read and search only: the existing files stay writable, but no entry can be added or renamed
    // in the folder.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string saved = SaveShownValuesToProfile(source, Grids({{"3/Title", {"kept", {}}}}));
    const std::string savedAs = SaveProfileAs(source, target, Grids({{"3/Title", {"copied", {}}}}));
    const std::string created = SaveProfileAs(source, folder_ + "new.apf", Grids({}));
    // Write permission is restored before any check, so the folder stays removable whatever the
    // results.
    fs::permissions(folder_, fs::perms::owner_all);
    EXPECT_EQ(saved, "");
    EXPECT_EQ(savedAs, "");
    EXPECT_TRUE(ReadAll(source).find("Caption=kept\r\nValue=kept\r\n") != std::string::npos) << ReadAll(source);
    EXPECT_TRUE(ReadAll(target).find("Caption=copied\r\nValue=copied\r\n") != std::string::npos) << ReadAll(target);
    EXPECT_NE(created, "");
    // The failed creation left no file behind, so only p.apf and t.apf remain.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}
