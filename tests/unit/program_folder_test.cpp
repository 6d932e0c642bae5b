/*
 * Tests how the program picks the folder it works in and how it fills a per-user folder from an
 * installed copy. The first test runs ChooseProgramFolder over a table of facts: whether the
 * executable's folder is writable, whether it is an installed copy, and the data home and home
 * paths. The fixture builds an install tree in a fresh temporary folder for each test. Each test
 * calls LayUserProgramFolder through lay(), sometimes more than once, and checks that settings and
 * profiles are copied, the encoder and help page are linked, and the user's changes survive later
 * passes. Anything that can't be made comes back as a FileProblem.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "programfolder/ProgramFolderChoice.h"
#include "programfolder/UserProgramFolder.h"
#include "profiles/ProfileModel.h"

namespace fs = std::filesystem;

// The table shows the rule. The executable's folder is kept only when it is writable and not
// installed; otherwise the user folder is an absolute data home plus "lumora/", or else the home
// plus ".local/share/lumora/". InstalledFolder is filled only when a user folder is chosen.
TEST(ProgramFolderChoice, BesideTheExecutableOnlyWhenWritableAndNotInstalled)
{
    struct Case {
        const char* name;
        bool writable;
        bool installed;
        const char* xdgDataHome;
        const char* home;
        const char* programFolder;
        const char* installedFolder;
    };
    // A trailing separator is not doubled: "/data/ann/" gives "/data/ann/lumora/" and a home of
    // "/" gives "/.local/share/lumora/". When neither path is absolute, the executable's folder
    // stays even though it can't be written, and InstalledFolder stays empty.
    const Case cases[] = {
        {"a build or portable copy", true, false, "/x", "/home/ann", "/opt/lumora/", ""},
        {"read-only, default data home", false, false, "", "/home/ann", "/home/ann/.local/share/lumora/",
         "/opt/lumora/"},
        {"read-only, data home set", false, false, "/data/ann", "/home/ann", "/data/ann/lumora/", "/opt/lumora/"},
        {"data home with a separator", false, false, "/data/ann/", "/home/ann", "/data/ann/lumora/", "/opt/lumora/"},
        {"relative data home is ignored", false, false, "data", "/home/ann/", "/home/ann/.local/share/lumora/",
         "/opt/lumora/"},
        {"installed copy in a writable prefix", true, true, "", "/home/ann", "/home/ann/.local/share/lumora/",
         "/opt/lumora/"},
        {"root's home", false, true, "", "/", "/.local/share/lumora/", "/opt/lumora/"},
        {"no usable home: stays, start-up reports", false, true, "", "", "/opt/lumora/", ""},
        {"relative home only", false, false, "share", "ann", "/opt/lumora/", ""},
    };
    for (const Case& c : cases) {
        ProgramFolderFacts facts;
        // The executable folder ends with a separator, like every expected path in the table.
        facts.ExecutableFolder = "/opt/lumora/";
        facts.ExecutableFolderWritable = c.writable;
        facts.InstalledCopy = c.installed;
        facts.XdgDataHome = c.xdgDataHome;
        facts.Home = c.home;
        const ProgramFolderChoice choice = ChooseProgramFolder(facts);
        // The case name is streamed so a failure shows which row broke.
        EXPECT_EQ(choice.ProgramFolder, c.programFolder) << c.name;
        EXPECT_EQ(choice.InstalledFolder, c.installedFolder) << c.name;
    }
}

class UserProgramFolder : public testing::Test {
protected:
    // mkdtemp replaces the XXXXXX in place, so it needs the string's own writable buffer. ASSERT
    // here stops the test before it uses an empty root.
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "lumora-install-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // root_ ends with a separator, so every path below is built by plain concatenation.
        root_ = pattern + "/";
        installed_ = root_ + "usr/lib/lumora/";
        // The user folder mimics the default data home under the temporary root, so no test
        // touches the real home.
        user_ = root_ + "home/.local/share/lumora/";
        fs::create_directories(installed_ + "Profiles");
        write(installed_ + "Preferences.ini", "[Main]\r\nVersion=3.0\r\n");
        write(installed_ + "Clipstream.html", "<html></html>");
        write(installed_ + "encoder", "#!/bin/sh\n");
        // durodu.dll is itself a link to encoder, so a test can tell a link to the installed name
        // from a link to what it resolves to.
        fs::create_symlink(installed_ + "encoder", installed_ + "durodu.dll");
        write(installed_ + "Profiles/Phone.apf", "shipped phone");
        write(installed_ + "Profiles/Player.apf", "shipped player");
    }

    void TearDown() override
    {
        // Owner permissions go back onto the root before removal.
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root_);
    }

    static void write(const std::string& path, const std::string& text)
    {
        // Binary mode keeps the CRLF line ends byte for byte. The temporary stream flushes and
        // closes at the end of the statement.
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Each call is a full pass over the installed folder; an empty result means nothing failed.
    std::vector<FileProblem> lay() const { return LayUserProgramFolder(installed_, user_); }

    std::string root_;
    std::string installed_;
    std::string user_;
};

TEST_F(UserProgramFolder, FirstStartCopiesSettingsAndLinksEncoderAndHelp)
{
    // Installed files are read-only; the user's copies must not be.
    for (const char* name : {"Preferences.ini", "Profiles/Phone.apf"})
        fs::permissions(installed_ + name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    EXPECT_TRUE(lay().empty());

    EXPECT_EQ(read(user_ + "Preferences.ini"), "[Main]\r\nVersion=3.0\r\n");
    EXPECT_EQ(read(user_ + "Profiles/Phone.apf"), "shipped phone");
    EXPECT_EQ(read(user_ + "Profiles/Player.apf"), "shipped player");
    // A real copy rather than a link, so the user's edits never reach the installed file.
    EXPECT_FALSE(fs::is_symlink(user_ + "Preferences.ini"));
    EXPECT_EQ(access((user_ + "Preferences.ini").c_str(), W_OK), 0);
    EXPECT_EQ(access((user_ + "Profiles/Phone.apf").c_str(), W_OK), 0);
    ASSERT_TRUE(fs::is_symlink(user_ + "durodu.dll"));
    // The link points at the installed durodu.dll name, one level only, while resolving it fully
    // still reaches encoder.
    EXPECT_EQ(fs::read_symlink(user_ + "durodu.dll"), installed_ + "durodu.dll");
    EXPECT_EQ(fs::canonical(user_ + "durodu.dll"), fs::canonical(installed_ + "encoder"));
    EXPECT_EQ(fs::read_symlink(user_ + "Clipstream.html"), installed_ + "Clipstream.html");
    // The copy leaves no .part file behind once it succeeds.
    EXPECT_FALSE(fs::exists(user_ + "Preferences.ini.part"));
}

TEST_F(UserProgramFolder, AnUpdateNeverReplacesWhatTheUserHas)
{
    // The first pass lays the folder; everything after it stands for what the user did before an
    // update.
    ASSERT_TRUE(lay().empty());
    write(user_ + "Preferences.ini", "[Main]\r\nOutput Path=/videos\r\n");
    write(user_ + "Profiles/Phone.apf", "user's phone");
    // Player.apf was laid once and then removed, so a later pass must not bring it back.
    fs::remove(user_ + "Profiles/Player.apf");   // deleted on purpose
    write(user_ + "Profiles/tablet.apf", "user's tablet");
    fs::remove(user_ + "durodu.dll");
    write(user_ + "durodu.dll", "user's own encoder");

    // The update ships changed files and two new profiles, one of a name
    // the user already has in other letter case.
    write(installed_ + "Preferences.ini", "[Main]\r\nVersion=3.1\r\n");
    write(installed_ + "Profiles/Phone.apf", "new phone");
    write(installed_ + "Profiles/Watch.apf", "new watch");
    // Tablet.APF differs from the user's tablet.apf only in letter case.
    write(installed_ + "Profiles/Tablet.APF", "new tablet");

    EXPECT_TRUE(lay().empty());

    EXPECT_EQ(read(user_ + "Preferences.ini"), "[Main]\r\nOutput Path=/videos\r\n");
    EXPECT_EQ(read(user_ + "Profiles/Phone.apf"), "user's phone");
    EXPECT_FALSE(fs::exists(user_ + "Profiles/Player.apf"));
    EXPECT_EQ(read(user_ + "Profiles/Watch.apf"), "new watch");
    // The shipped Tablet.APF is skipped because the user already has that name in other case.
    // Watch.apf, new to the user, is copied.
    EXPECT_FALSE(fs::exists(user_ + "Profiles/Tablet.APF"));
    EXPECT_EQ(read(user_ + "Profiles/tablet.apf"), "user's tablet");
    EXPECT_EQ(read(user_ + "durodu.dll"), "user's own encoder");
}

TEST_F(UserProgramFolder, LinksLeftDanglingByAMovedInstallAreMadeAgain)
{
    // Stale links into a folder that no longer exists stand for an install that has moved; the
    // pass points them at the current install.
    fs::create_directories(user_);
    fs::create_symlink(root_ + "old/lib/lumora/durodu.dll", user_ + "durodu.dll");
    fs::create_symlink(root_ + "old/lib/lumora/Clipstream.html", user_ + "Clipstream.html");

    EXPECT_TRUE(lay().empty());

    EXPECT_EQ(fs::read_symlink(user_ + "durodu.dll"), installed_ + "durodu.dll");
    EXPECT_EQ(fs::read_symlink(user_ + "Clipstream.html"), installed_ + "Clipstream.html");
}

TEST_F(UserProgramFolder, WhatCantBeMadeIsToldAndNothingThrows)
{
    // The data home is a file, so no folder can be made inside it.
    fs::create_directories(root_ + "home/.local");
    // With share being a file, no folder can be made under it. The failure is reported once, for
    // the Profiles folder, not once per file.
    write(root_ + "home/.local/share", "not a folder");

    const auto problems = lay();

    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Path, user_ + "Profiles/");
}

TEST_F(UserProgramFolder, AProfileThatCouldNotBeCopiedIsOfferedAgain)
{
    // Root reads the file whatever its mode bits, so the copy would not fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions don't apply to root";
    // An unreadable profile makes only that copy fail; Phone.apf is still copied and no .part file
    // is left.
    fs::permissions(installed_ + "Profiles/Player.apf", fs::perms::none);

    const auto problems = lay();

    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Path, user_ + "Profiles/Player.apf");
    EXPECT_EQ(read(user_ + "Profiles/Phone.apf"), "shipped phone");
    EXPECT_FALSE(fs::exists(user_ + "Profiles/Player.apf.part"));

    // Unlike a profile the user deleted, one that failed is tried again once it can be read.
    fs::permissions(installed_ + "Profiles/Player.apf", fs::perms::owner_read);
    EXPECT_TRUE(lay().empty());
    EXPECT_EQ(read(user_ + "Profiles/Player.apf"), "shipped player");
}

// A profile kept from an earlier version gets the limits of its device that
// the update ships, once; the user's own values and choices stay.
TEST_F(UserProgramFolder, AProfileKeptFromAnEarlierVersionGetsItsDevicesLimitsOnce)
{
    // The first shipped Phone profile has no Device Limits section.
    write(installed_ + "Profiles/Phone.apf", "[Main]\r\nType=mp4\r\nPara=0\r\n");
    ASSERT_TRUE(lay().empty());
    // The user changes Type, and Player.apf gets limits of its own.
    write(user_ + "Profiles/Phone.apf", "[Main]\r\nType=m4v\r\nPara=0\r\n");
    write(user_ + "Profiles/Player.apf", "[Main]\r\nType=mp4\r\n\r\n[Device Limits]\r\nSize=320x240\r\n");

    // The update ships limits for both.
    const std::string limits = "\r\n[Device Limits]\r\nSize=1280x720\r\nFrame Rate=30\r\nH.264 Level=3.1\r\n";
    write(installed_ + "Profiles/Phone.apf", "[Main]\r\nType=mp4\r\nPara=0\r\n" + limits);
    write(installed_ + "Profiles/Player.apf", "[Main]\r\nType=mp4\r\n" + limits);
    EXPECT_TRUE(lay().empty());

    // The user's Type stays m4v while the shipped limits are added.
    const Profile phone = ReadProfile(user_ + "Profiles/Phone.apf");
    EXPECT_EQ(phone.Type, "m4v");
    EXPECT_EQ(phone.Device.MaxWidth, 1280);
    EXPECT_EQ(phone.Device.MaxFrameRate, 30);
    EXPECT_EQ(phone.Device.H264Level, "3.1");
    // A profile that already has limits keeps them, so 320 stays.
    EXPECT_EQ(ReadProfile(user_ + "Profiles/Player.apf").Device.MaxWidth, 320);   // the user's own limits

    // Taken out by the user, they stay out.
    write(user_ + "Profiles/Phone.apf", "[Main]\r\nType=m4v\r\nPara=0\r\n");
    EXPECT_TRUE(lay().empty());
    EXPECT_EQ(ReadProfile(user_ + "Profiles/Phone.apf").Device.MaxWidth, 0);
}
