/*
 * Checks the profile model in five areas: splitting comma-terminated lists, listing profile files
 * in a folder's "Profiles" subfolder, and resolving a shown name back to its file. It also covers
 * reading a profile's Type and parameters with their defaults and a Defect text, a parameter's
 * kind, and mapping a parameter's shown text to the value handed to the encoder. The folder tests
 * use the ProfileTestFolder fixture, whose folder_ ends in a separator, as the substr call shows.
 * ProfileReading adds Names to compare parameter order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProfileTestFolder.h"
#include "profiles/ProfileModel.h"

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// Every entry must end with a comma. Text after the last comma is dropped, empty entries between
// commas are kept, and a backslash escapes nothing: ",\\," gives "" and "\\".
TEST(SplitCommaList, EntriesEndWithAComma)
{
    const struct {
        std::string text;
        Strings entries;
    } cases[] = {
        {"A,B,C,", {"A", "B", "C"}},
        {"A,B,C", {"A", "B"}},   // the text after the last comma is no entry
        {"A,,B,", {"A", "", "B"}},
        {" A, B,", {" A", " B"}},
        {"", {}},
        {"no comma", {}},
        {",", {""}},
        {",\\,", {"", "\\"}},
        {"volume=0.5,,", {"volume=0.5", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommaList(c.text), c.entries) << c.text;
}

class ProfileListing : public ProfileTestFolder {};

// The expected order sorts with letter case ignored, so "B.apf" follows "a.apf". The extension
// match also ignores case, so "x.APF" is listed, while "x.apf.bak", "noext" and "c.txt" are not.
TEST_F(ProfileListing, ListsFilesOfTheExtensionInAStableOrder)
{
    for (const char* name : {"x.APF", "x.apf.bak", ".z.apf", "my.profile.apf", "B.apf", "a.apf", "noext", "c.txt"})
        WriteProfile(name, "[Main]\n");
    // A folder whose name ends in ".apf" must not be listed as a profile.
    fs::create_directory(folder_ + "y.apf");

    const Strings expected = {".z.apf", "a.apf", "B.apf", "my.profile.apf", "x.APF"};
    EXPECT_EQ(ListFilesByExtension(folder_, ".apf"), expected);
    // The wanted extension's letter case and the folder's final separator don't matter.
    EXPECT_EQ(ListFilesByExtension(folder_.substr(0, folder_.size() - 1), ".APF"), expected);
}

TEST_F(ProfileListing, MissingFolderGivesNoFiles)
{
    EXPECT_TRUE(ListFilesByExtension(folder_ + "absent", ".apf").empty());
    EXPECT_TRUE(ListProfiles(folder_ + "absent").empty());
}

// DisplayName drops only the last extension ("my.profile.apf" gives "my.profile"), while FileName
// keeps the spelling found on disk.
TEST_F(ProfileListing, ProfilesKeepTheNameTheyWereFoundWith)
{
    fs::create_directory(folder_ + "Profiles");
    for (const char* name : {"x.APF", "my.profile.apf", ".z.apf"})
        WriteProfile(std::string("Profiles/") + name, "[Main]\n");

    const std::vector<ProfileEntry> entries = ListProfiles(folder_);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].DisplayName, ".z");
    EXPECT_EQ(entries[1].DisplayName, "my.profile");
    EXPECT_EQ(entries[2].DisplayName, "x");
    EXPECT_EQ(entries[2].FileName, "x.APF");

    EXPECT_EQ(ProfilesFolder(folder_), folder_ + "Profiles/");
    // A listed name maps back to the file it came from, so "x" resolves to "x.APF", not "x.apf".
    EXPECT_EQ(ProfileFileOf(folder_, entries, "x"), folder_ + "Profiles/x.APF");
    EXPECT_TRUE(fs::exists(ProfileFileOf(folder_, entries, "x")));
    EXPECT_EQ(ProfileFileOf(folder_, entries, "my.profile"), folder_ + "Profiles/my.profile.apf");
    // A name that was not listed (a copy saved during this run) takes the usual extension.
    EXPECT_EQ(ProfileFileOf(folder_, entries, "New"), folder_ + "Profiles/New.apf");
    // With an empty list, "x" gets the lowercase extension even though "x.APF" exists on disk.
    EXPECT_EQ(ProfileFileOf(folder_, {}, "x"), folder_ + "Profiles/x.apf");
}

// The lone bytes \xE9 and \xFF are not well-formed UTF-8, while the pair \xC3\x9C is. Names with
// ill-formed bytes are left out of the list.
TEST_F(ProfileListing, NamesThatAreNotUtf8AreHandedBackNotListed)
{
    fs::create_directory(folder_ + "Profiles");
    for (const char* name : {"caf\xE9.apf", "good.apf",
                             "\xC3\x9C"
                             "ber.apf",
                             "bad\xFF.APF"})
        WriteProfile(std::string("Profiles/") + name, "[Main]\n");

    std::vector<std::string> refused;
    const std::vector<ProfileEntry> entries = ListProfiles(folder_, &refused);
    Strings shown;
    for (const ProfileEntry& entry : entries)
        shown.push_back(entry.DisplayName);
    EXPECT_EQ(shown, (Strings{"good", "\xC3\x9C"
                                      "ber"}));
    // Refused names come back as full paths in the "Profiles" subfolder, in sorted order.
    EXPECT_EQ(refused, (Strings{folder_ + "Profiles/bad\xFF.APF", folder_ + "Profiles/caf\xE9.apf"}));
    // The list for refused names is optional, and leaving it out does not change what is listed.
    EXPECT_EQ(ListProfiles(folder_).size(), 2u);   // without a list for the refused ones
}

class ProfileReading : public ProfileTestFolder {
protected:
    // Collects parameter names in the order the profile holds them.
    static Strings Names(const Profile& profile)
    {
        Strings names;
        for (const ProfileParameter& parameter : profile.Parameters)
            names.push_back(parameter.Name);
        return names;
    }
};

// Sort=1 maps to GroupVideo and Sort=2 to GroupAudio. Missing keys give ReadOnly false, an empty
// cmd, List true and Index 0. Caption keeps its spaces, and Value keeps everything after the first
// "=", here "a=b".
TEST_F(ProfileReading, ReadsEveryFieldWithItsDefault)
{
    const std::string file = WriteProfile("p.apf", "[Main]\n"
                                                   "Type=m4a\n"
                                                   "Para=2\n"
                                                   "0=Video Size\n"
                                                   "1=Bare\n"
                                                   "[Video Size]\n"
                                                   "Sort=1\n"
                                                   "ReadOnly=1\n"
                                                   "cmd=-s\n"
                                                   "List=0\n"
                                                   "Caption= 640x480 \n"
                                                   "Value=a=b\n"
                                                   "Index=3\n"
                                                   "[Bare]\n"
                                                   "Sort=2\n");
    const Profile profile = ReadProfile(file);
    EXPECT_EQ(profile.Type, "m4a");
    ASSERT_EQ(profile.Parameters.size(), 2u);

    const ProfileParameter& full = profile.Parameters[0];
    EXPECT_EQ(full.Name, "Video Size");
    EXPECT_EQ(full.Sort, GroupVideo);
    EXPECT_TRUE(full.ReadOnly);
    EXPECT_EQ(full.cmd, "-s");
    EXPECT_FALSE(full.List);
    EXPECT_EQ(full.Caption, " 640x480 ");
    EXPECT_EQ(full.Value, "a=b");
    EXPECT_EQ(full.Index, 3);
    // List=0 with ReadOnly=1 makes the first parameter Fixed, while the second, with List
    // defaulting to true, is a Choice.
    EXPECT_EQ(full.Kind(), ParameterKind::Fixed);

    const ProfileParameter& bare = profile.Parameters[1];
    EXPECT_EQ(bare.Name, "Bare");
    EXPECT_EQ(bare.Sort, GroupAudio);
    EXPECT_FALSE(bare.ReadOnly);
    EXPECT_EQ(bare.cmd, "");
    EXPECT_TRUE(bare.List);
    EXPECT_EQ(bare.Caption, "");
    EXPECT_EQ(bare.Value, "");
    EXPECT_EQ(bare.Index, 0);
    EXPECT_EQ(bare.Kind(), ParameterKind::Choice);
}

// Sort 1, 2 and 3 name the video, audio and advanced groups. A missing Sort, 0, 5 or a non-number
// joins the group of the previous kept parameter. NoSort and Five have none before them and are
// dropped, Follows and Zero join Audio, and Text joins Advanced.
TEST_F(ProfileReading, ParametersWithoutAGroupJoinThePreviousOne)
{
    const std::string file = WriteProfile("p.apf", "[Main]\n"
                                                   "Para=7\n"
                                                   "0=NoSort\n"
                                                   "1=Five\n"
                                                   "2=Audio\n"
                                                   "3=Follows\n"
                                                   "4=Zero\n"
                                                   "5=Advanced\n"
                                                   "6=Text\n"
                                                   "[NoSort]\n"
                                                   "cmd=-a\n"
                                                   "[Five]\n"
                                                   "Sort=5\n"
                                                   "[Audio]\n"
                                                   "Sort=2\n"
                                                   "[Follows]\n"
                                                   "cmd=-f\n"
                                                   "[Zero]\n"
                                                   "Sort=0\n"
                                                   "[Advanced]\n"
                                                   "Sort=3\n"
                                                   "[Text]\n"
                                                   "Sort=x\n");
    const Profile profile = ReadProfile(file);
    // The first two have no group to join and are left out.
    EXPECT_EQ(Names(profile), (Strings{"Audio", "Follows", "Zero", "Advanced", "Text"}));
    std::vector<int> groups;
    for (const ProfileParameter& parameter : profile.Parameters)
        groups.push_back(parameter.Sort);
    EXPECT_EQ(groups, (std::vector<int>{GroupAudio, GroupAudio, GroupAudio, GroupAdvanced, GroupAdvanced}));
}

TEST_F(ProfileReading, MissingKeysAndFilesGiveAnEmptyMp4Profile)
{
    // Key 0 is present, but without a Para count nothing is read.
    const std::string noPara = WriteProfile("a.apf", "[Main]\n0=Lost\n[Lost]\nSort=1\n");
    const std::string noMain = WriteProfile("b.apf", "");
    // No Para, an empty file and a file that does not exist all give Type "mp4" and no parameters.
    for (const std::string& file : {noPara, noMain, folder_ + "absent.apf"}) {
        const Profile profile = ReadProfile(file);
        EXPECT_EQ(profile.Type, "mp4") << file;
        EXPECT_TRUE(profile.Parameters.empty()) << file;
    }
}

// Para caps how many keys are read, and reading also stops at the first missing key. When the
// count goes beyond the keys present, Defect names both the count and the first missing key. For
// 2147483647, reading stops at key "2" rather than looping up to the count.
TEST_F(ProfileReading, ReadsOnlyTheParametersTheFileNames)
{
    const char* const body = "0=First\n1=Second\n[First]\nSort=1\n[Second]\nSort=2\n";
    const struct {
        std::string para;
        Strings names;
        bool defect;
    } cases[] = {
        {"2", {"First", "Second"}, false},
        {"1", {"First"}, false},
        {"3", {"First", "Second"}, true},
        {"2147483647", {"First", "Second"}, true},   // must neither take ages nor fill the memory
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.para);
        const Profile profile = ReadProfile(WriteProfile("p.apf", "[Main]\nPara=" + c.para + "\n" + body));
        EXPECT_EQ(Names(profile), c.names);
        if (c.defect) {
            EXPECT_NE(profile.Defect.find(c.para), std::string::npos) << profile.Defect;
            EXPECT_NE(profile.Defect.find("\"2\""), std::string::npos) << profile.Defect;   // the missing key
        } else {
            EXPECT_EQ(profile.Defect, "");
        }
    }
    // A gap ends the reading too; an empty name is still a name the file holds.
    const Profile gap = ReadProfile(WriteProfile("g.apf", "[Main]\nPara=3\n0=First\n2=Third\n[First]\nSort=1\n"));
    EXPECT_EQ(Names(gap), Strings{"First"});
    EXPECT_NE(gap.Defect.find("\"1\""), std::string::npos) << gap.Defect;
    // "1=" gives an empty name that still counts as present, so no defect is reported even though
    // no section is written for it.
    const Profile empty = ReadProfile(WriteProfile("e.apf", "[Main]\nPara=2\n0=First\n1=\n[First]\nSort=1\n"));
    EXPECT_EQ(Names(empty), (Strings{"First", ""}));
    EXPECT_EQ(empty.Defect, "");
}

// List decides first: any list is a Choice. A non-list is Fixed when read-only and Free otherwise.
TEST(ProfileParameter, KindFollowsListAndReadOnly)
{
    const struct {
        bool list;
        bool readOnly;
        ParameterKind kind;
    } cases[] = {
        {true, false, ParameterKind::Choice},
        {true, true, ParameterKind::Choice},   // read-only only keeps it from being written back
        {false, true, ParameterKind::Fixed},
        {false, false, ParameterKind::Free},
    };
    for (const auto& c : cases) {
        ProfileParameter parameter;
        parameter.List = c.list;
        parameter.ReadOnly = c.readOnly;
        EXPECT_EQ(parameter.Kind(), c.kind) << c.list << c.readOnly;
    }
}

// Builds a bare parameter named "Video Size" with cmd "-s". Caption and Value hold comma lists for
// a choice, or plain text otherwise.
ProfileParameter MakeParameter(bool list, bool readOnly, const std::string& caption, const std::string& value)
{
    ProfileParameter parameter;
    parameter.Name = "Video Size";
    parameter.cmd = "-s";
    parameter.List = list;
    parameter.ReadOnly = readOnly;
    parameter.Caption = caption;
    parameter.Value = value;
    return parameter;
}

// For a Choice, the shown text is matched against the Caption entries with letter case ignored,
// and the Value entry at the same position is returned. "YES" matches entry 1 first and gives
// "first", while "Original Size" matches entry 0, whose value is empty. Text matching no entry is
// returned as typed. Fixed always returns its Value, and Free returns the shown text.
TEST(EncoderValue, MapsTheShownTextByKind)
{
    const ProfileParameter sizes = MakeParameter(true, false, "Original Size,Yes,yes,Custom Size,", ",first,second,,");
    const ProfileParameter fixed = MakeParameter(false, true, "YUV 4:2:0", "yuv420p");
    const ProfileParameter free = MakeParameter(false, false, "typed", "unused");
    const struct {
        const ProfileParameter& parameter;
        std::string shown;
        std::string expected;
    } cases[] = {
        {sizes, "Yes", "first"},
        {sizes, "YES", "first"},   // letter case ignored; the first match wins
        {sizes, "yes", "first"},
        {sizes, "Original Size", ""},
        {sizes, "Custom Size", ""},
        {sizes, "320x240", "320x240"},   // a custom size is no choice and goes as typed
        {sizes, "", ""},
        {fixed, "whatever the grid shows", "yuv420p"},
        {fixed, "", "yuv420p"},
        {free, "-16x0", "-16x0"},
        {free, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncoderValue(c.parameter, c.shown), c.expected) << c.parameter.Caption << " / " << c.shown;
}

// "b" matches entry 1 and returns "b". "c" matches entry 2, "C", but Value has only two entries,
// so a ProfileDefect is thrown that names the parameter and the caption as written.
TEST(EncoderValue, AChoiceWithoutEncoderValueIsADefect)
{
    const ProfileParameter parameter = MakeParameter(true, false, "A,B,C,", "a,b,");
    EXPECT_EQ(EncoderValue(parameter, "b"), "b");
    try {
        EncoderValue(parameter, "c");
        FAIL() << "no defect reported";
    } catch (const ProfileDefect& defect) {
        // The message is copied out of the exception so it can be searched.
        const std::string message = defect.what();
        EXPECT_NE(message.find("Video Size"), std::string::npos) << message;
        EXPECT_NE(message.find("\"C\""), std::string::npos) << message;
    }
    // A text that is no choice at all is no defect.
    EXPECT_EQ(EncoderValue(parameter, "D"), "D");
}

}   // namespace
