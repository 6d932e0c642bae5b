/*
 * Checks the startup helpers that split a program path into its folder, build the encoder's path
 * from that folder, and list the input extensions: the basic eight and a wider media list, chosen
 * by InputExtensionsFor's flag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "settings/StartupValues.h"

TEST(StartupValues, ProgramFolderEndsWithOneSeparator)
{
    // The folder keeps its trailing separator, so a program at the root gives "/" rather than an
    // empty string.
    EXPECT_EQ(ProgramFolderOf("/opt/tools/lumora"), "/opt/tools/");
    EXPECT_EQ(ProgramFolderOf("/lumora"), "/");
    EXPECT_EQ(EncoderPathOf("/opt/tools/"), "/opt/tools/durodu.dll");
}

TEST(StartupValues, ExtensionsAndPatterns)
{
    const auto extensions = BuildInputExtensions();
    ASSERT_EQ(extensions.size(), 8u);
    EXPECT_EQ(extensions.front(), ".avi");
    EXPECT_EQ(extensions.back(), ".asf");
    // Each extension becomes "*" plus itself and ";", the last one included.
    EXPECT_EQ(BuildSupportedPatterns({".avi", ".mp4"}), "*.avi;*.mp4;");
}

TEST(StartupValues, EveryMediaFileAddsThePhoneCameraAndWebTypesToTheEight)
{
    const auto eight = BuildInputExtensions();
    const auto media = BuildMediaExtensions();
    ASSERT_GT(media.size(), eight.size());
    EXPECT_TRUE(std::equal(eight.begin(), eight.end(), media.begin()));
    for (const char* type : {".m4v", ".mkv", ".mts", ".m2ts", ".ts", ".3gp", ".webm", ".flv", ".mp3", ".m4a", ".wav",
                             ".flac", ".opus", ".amr"})
        EXPECT_NE(std::find(media.begin(), media.end(), type), media.end()) << type;
    // A set the same size as the list shows that no extension appears twice.
    EXPECT_EQ(std::set<std::string>(media.begin(), media.end()).size(), media.size());
    for (const std::string& extension : media)
        EXPECT_TRUE(extension.size() > 1 && extension[0] == '.' &&
                    std::none_of(extension.begin(), extension.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
            << extension;
    EXPECT_EQ(InputExtensionsFor(false), eight);
    EXPECT_EQ(InputExtensionsFor(true), media);
}
