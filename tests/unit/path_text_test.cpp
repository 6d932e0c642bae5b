/*
 * Tests the path-text helpers: adding a trailing separator, splitting off stems, extensions,
 * folders and file names, case-insensitive comparison of ASCII letters only, checks against a list
 * of supported extensions, UTF-8 validation, the system's path limits, and the text that lists
 * files not added. Each table case is streamed into the failure message, so the failing input
 * shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/FileProblems.h"
#include "base/PathText.h"

namespace {

TEST(PathText, AddTrailingBackslash)
{
    // A '/' is appended only when missing. An empty string stays empty instead of becoming the
    // root.
    EXPECT_EQ(AddTrailingBackslash("/opt/tools"), "/opt/tools/");
    EXPECT_EQ(AddTrailingBackslash("/opt/tools/"), "/opt/tools/");
    EXPECT_EQ(AddTrailingBackslash("/"), "/");
    EXPECT_EQ(AddTrailingBackslash(""), "");
}

// The extension is the last dot and what follows, taken only from the last path element:
// "dir.v2/clip" has none, "clip." gives ".", and ".hidden" is all extension with an empty stem.
// When ':' follows the last dot, the name has no extension.
TEST(PathText, SplitsNameAndExtension)
{
    const struct {
        const char* name;
        const char* stem;
        const char* extension;
    } cases[] = {
        {"clip.avi", "clip", ".avi"},       {"clip", "clip", ""},
        {"my.clip.mp4", "my.clip", ".mp4"}, {"clip.", "clip", "."},
        {".hidden", "", ".hidden"},         {"", "", ""},
        {"dir.v2/clip", "dir.v2/clip", ""}, {"/a.b/clip.MOV", "/a.b/clip", ".MOV"},
        {"clip.avi:1", "clip.avi:1", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RemoveExtension(c.name), c.stem) << c.name;
        EXPECT_EQ(ExtractFileExt(c.name), c.extension) << c.name;
    }
}

// The folder part keeps its trailing '/', so folder plus name rebuilds the path; a path without a
// separator has an empty folder.
TEST(PathText, SplitsFolderAndFileName)
{
    const struct {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"/home/me/clip.avi", "/home/me/", "clip.avi"},
        {"clip.avi", "", "clip.avi"},
        {"/clip.avi", "/", "clip.avi"},
        {"/home/me/", "/home/me/", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
    }
}

// Only A to Z are folded. FindNoCase gives npos when the needle is longer than the text or the
// start lies past its end, and a start of 1 skips the first match to find the one at 3.
TEST(PathText, ComparesOnlyAToZWithoutCase)
{
    EXPECT_EQ(LowerAscii("AbC-Z\xC3\x84"), "abc-z\xC3\x84");   // Ä stays as it is
    EXPECT_EQ(FindNoCase("Syn Mode=1", "mode="), 4u);
    EXPECT_EQ(FindNoCase("[MAIN]", "[main]"), 0u);
    EXPECT_EQ(FindNoCase("abcabc", "ABC", 1), 3u);
    EXPECT_EQ(FindNoCase("abc", "abcd"), std::string::npos);
    EXPECT_EQ(FindNoCase("abc", "x", 9), std::string::npos);
    EXPECT_EQ(FindNoCase("\xC3\xA4", "\xC3\x84"), std::string::npos);   // ä is not Ä
    EXPECT_TRUE(EqualsNoCase("Video Size", "VIDEO size"));
    EXPECT_FALSE(EqualsNoCase("Video", "Video Size"));
    EXPECT_FALSE(EqualsNoCase("a", "b"));
}

// Only the file name's final extension is compared, ignoring case. "clip." ends in a bare "." that
// is in no list, and an empty list supports nothing.
TEST(PathText, IsSupportedFile)
{
    const std::vector<std::string> extensions = {".avi", ".mpg", ".mpeg", ".mp4", ".wmv", ".mov", ".vob", ".asf"};
    const struct {
        const char* name;
        bool supported;
    } cases[] = {
        {"/videos/clip.avi", true},
        {"/videos/CLIP.AVI", true},
        {"a.b.Mp4", true},
        {"clip.avi.txt", false},
        {"clip", false},
        {"/videos.avi/clip", false},
        {"clip.", false},
        {"clip.mpeg", true},
        {"clip.av", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSupportedFile(c.name, extensions), c.supported) << c.name;
    EXPECT_FALSE(IsSupportedFile("clip.avi", {}));
}

// Truncated sequences, stray continuation bytes, overlong forms, surrogates and code points above
// U+10FFFF are all refused, while an embedded NUL is valid.
TEST(PathText, TellsValidUtf8)
{
    const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain clip.mp4", true},
        {"\xC3\x9C"
         "n\xC3\xAF"
         "c\xC3\xB6"
         "d\xC3\xA9.avi",
         true},                                    // Ünïcödé
        {"\xE2\x82\xAC \xF0\x9F\x8E\xAC", true},   // € and a four-byte emoji
        {"\xEF\xBF\xBD", true},                    // U+FFFD itself is a letter like others
        {"caf\xE9.mp4", false},                    // Latin-1 é
        {"\xC3", false},                           // cut short
        {"\xE2\x82", false},
        {"a\x80z", false},     // a stray continuation byte
        {"\xC0\xAF", false},   // overlong '/'
        {"\xE0\x80\xAF", false},
        {"\xED\xA0\x80", false},       // a surrogate
        {"\xF4\x90\x80\x80", false},   // beyond U+10FFFF
        {"\xFF\xFE", false},
        {std::string("nul\0inside", 10), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
}

// An absolute path of exactly `bytes` bytes made of names of at most 200 bytes.
std::string PathOfLength(std::size_t bytes)
{
    // Each step appends "/" and up to 200 'd's, and the count bytes - size - 1 makes the last name
    // fill the path exactly. For 4095, 20 steps of 201 give 4020 bytes, then "/" and 74 more reach
    // 4095.
    std::string path;
    while (path.size() < bytes)
        path += "/" + std::string(std::min<std::size_t>(200, bytes - path.size() - 1), 'd');
    return path;
}

// Each name is checked against 255 bytes, even the first name of a relative path, and the whole
// path against 4095. Repeated slashes make no long name.
TEST(PathText, KnowsThePathsTheSystemRefusesAsTooLong)
{
    const std::string name255(255, 'n');
    const struct {
        std::string path;
        bool tooLong;
    } cases[] = {
        {"/videos/clip.mp4", false},
        {"/videos/" + name255, false},
        {"/videos/" + name255 + "x", true},   // one name over NAME_MAX
        {name255 + "x/clip.mp4", true},
        {PathOfLength(4095), false},   // 4095 bytes and the NUL fit PATH_MAX
        {PathOfLength(4096), true},
        {std::string(16, '/') + "clip.mp4", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExceedsPathLimits(c.path), c.tooLong) << c.path.size() << " bytes";
}

// After the heading, each file is quoted, followed by a colon, its reason and a period, with blank
// lines between entries. With a limit of 3, the first three are shown and the rest are counted in
// a last line.
TEST(FileProblems, NamesEachFileWithItsReasonUpToALimit)
{
    EXPECT_EQ(DescribeFileProblems("Not added:", {{"/v/a.mp4", "its name is odd"}, {"/v/b c.mp4", "too long"}}),
              "Not added:\n\n\"/v/a.mp4\": its name is odd.\n\n\"/v/b c.mp4\": too long.");
    std::vector<FileProblem> many;
    for (int i = 0; i < 5; ++i)
        many.push_back({"/v/" + std::to_string(i), "why"});
    const std::string text = DescribeFileProblems("Not added:", many, 3);
    EXPECT_NE(text.find("\"/v/2\": why."), std::string::npos) << text;
    EXPECT_EQ(text.find("\"/v/3\""), std::string::npos) << text;
    const std::string rest = "\n\n... and 2 more files.";
    EXPECT_EQ(text.substr(text.size() - rest.size()), rest);
    // Four problems leave one beyond the limit, which checks the singular "file"; an empty heading
    // is allowed.
    many.resize(4);
    const std::string one = DescribeFileProblems("", many, 3);
    EXPECT_EQ(one.substr(one.rfind("\n\n")), "\n\n... and 1 more file.");
}

}   // namespace
