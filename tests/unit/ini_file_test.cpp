/*
 * Tests TNewInifile, which loads a whole INI file into a list of lines when it is built. It
 * answers the Read calls by matching section headers and keys loosely, edits those lines in place
 * on each Write, and writes the list back with CRLF breaks at SaveAndFree. Each test gets its own
 * temporary folder, and the fixture undoes any permissions the test took away. Saves are checked
 * byte for byte, for leaving no temporary file, and for keeping the inode, links, owner and mode
 * of the file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include "settings/IniFile.h"

namespace fs = std::filesystem;

namespace {

class IniFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process-wide counter, the pid and a random number together keep folder names apart
        // across tests, runs and processes running at the same time.
        static std::atomic<unsigned> counter = 0;
        folder_ =
            fs::temp_directory_path() / ("lumora-ini-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                                         "-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        path_ = (folder_ / "Preferences.ini").string();
    }

    void TearDown() override
    {
        // Tests take permissions away; give them back so everything can go.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        // The folder's own rights are restored first, since its entries can't be listed without
        // them; then every entry gets its owner rights back so remove_all can delete it.
        for (const auto& entry : fs::recursive_directory_iterator(folder_))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
    }

    static void WriteBytes(const std::string& path, const std::string& bytes)
    {
        // Binary mode keeps \r and \0 bytes exactly as given.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static std::string ReadBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // Reads every byte, \0 included, through stream buffer iterators.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Used to prove that no temporary or backup file is left beside the INI file.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // True when file permissions are enforced; root ignores them, so the tests that rely on them
    // skip.
    static bool PermissionsBite() { return ::geteuid() != 0; }

    static ino_t InodeOf(const std::string& path)
    {
        struct stat info {};
        // Gives 0 when stat fails; tests compare the result with the inode taken before a save.
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    }

    fs::path folder_;
    std::string path_;
};

TEST_F(IniFileTest, ReadsEntriesByLooseMatching)
{
    // Matching, as the cases below show: section names ignore case, and a header may start
    // mid-line after other text. The part of a line before its first '=' must end with the key, so
    // "key = spaced" does not answer "key", but "Syn Mode" answers "Mode".
    WriteBytes(path_, "[MAIN]\r\n"
                      "Profile=Phone\r\n"
                      "key = spaced\r\n"
                      "Blank=  two  \r\n"
                      "Syn Mode=7\r\n"
                      "Empty=\r\n"
                      "Eq=a=b\r\n"
                      " junk [Other]Head=line0\r\n"
                      "Mode=other\r\n"
                      "Cut=x[y\r\n"
                      "Dir=/v/Key=no/\r\n"
                      "After=found\r\n"
                      "[Main]\r\n"
                      "Profile=Second\r\n"
                      "Late=only here\r\n");
    // Built as const, so reading needs no non-const call.
    const TNewInifile ini(path_);
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"main", "PROFILE", "Phone"},   // capitals differ; the first of two [Main] counts
        {"Main", "key", "default"},     // blanks before '=' make no entry
        {"Main", "Blank", "  two  "},   // value blanks kept
        {"Main", "Mode", "7"},          // the end of "Syn Mode" matches
        {"Main", "Empty", ""},          // empty value, not the default
        {"Main", "Eq", "a=b"},
        {"Main", "Late", "default"},   // lives in the second [Main] only
        {"Other", "Head", "line0"},    // the rest of the header line is body line 0
        {"Other", "Mode", "other"},
        {"Other", "Cut", "x[y"},   // a '[' in a value is plain text
        {"Other", "After", "found"},
        {"Other", "Key", "default"},   // "Key=" inside a value is no entry
        {"Missing", "Profile", "default"},
        {"Main", "Absent", "default"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), c.value) << c.section << "/" << c.key;
}

// Each write is saved and compared byte for byte, and reads back what was written.
TEST_F(IniFileTest, WritesLinesInPlace)
{
    // Each case gives the bytes before, one write, and the exact bytes after the save. Traced: an
    // existing key line is rewritten with the key spelled as written, and a key not in the section
    // goes directly below its header. A missing section is added at the end, and only the first of
    // two sections with the same name changes.
    const struct {
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    } cases[] = {
        {"", "Main", "Profile", "Phone", "[Main]\r\nProfile=Phone\r\n"},
        {"[MAIN]\r\nprofile=Old\r\nOther=1\r\n", "Main", "PROFILE", "New", "[MAIN]\r\nPROFILE=New\r\nOther=1\r\n"},
        {"[Main]\r\nkey = old\r\n", "Main", "key", "new", "[Main]\r\nkey=new\r\nkey = old\r\n"},
        {"[Main]\r\nA=1\r\n", "Other", "B", " 2 ", "[Main]\r\nA=1\r\n[Other]\r\nB= 2 \r\n"},
        {"[Main]\r\nA=x[y\r\nB=1\r\n", "Main", "B", "2", "[Main]\r\nA=x[y\r\nB=2\r\n"},
        // A header-like text inside a value is neither a header nor repaired.
        {"[Other]\r\nPath=/v/[Main]A=x/\r\n[Main]\r\nA=1\r\n", "Main", "A", "2",
         "[Other]\r\nPath=/v/[Main]A=x/\r\n[Main]\r\nA=2\r\n"},
        {"[Main]\r\nPath=/v/B=x/\r\nB=1\r\n", "Main", "B", "2", "[Main]\r\nPath=/v/B=x/\r\nB=2\r\n"},
        {"[Main]\r\nA=1\r\n[Main]\r\nA=2\r\n", "main", "A", "3", "[Main]\r\nA=3\r\n[Main]\r\nA=2\r\n"},
        // A key found only inside another entry gets its own line; the other entry stays.
        {"[Main]\r\nSyn Mode=7\r\n", "Main", "Mode", "2", "[Main]\r\nMode=2\r\nSyn Mode=7\r\n"},
        {"[Main]\r\nTitle=x Mode=1\r\n", "Main", "Mode", "2", "[Main]\r\nMode=2\r\nTitle=x Mode=1\r\n"},
        // An entry on the header line moves below it, so the header survives.
        {"[Main]A=1\r\nB=2\r\n", "Main", "A", "5", "[Main]\r\nA=5\r\nB=2\r\n"},
        {"[Main]Syn Mode=1\r\n", "Main", "Mode", "5", "[Main]\r\nMode=5\r\nSyn Mode=1\r\n"},
        // ... and a header after that entry keeps a line of its own.
        {"[Main]A=1[Other]\r\nB=2\r\n", "Main", "A", "5", "[Main]\r\nA=5\r\n[Other]\r\nB=2\r\n"},
        {"[Main]A=1 [Other]B=2\r\n", "Main", "A", "", "[Main]\r\nA=\r\n[Other]B=2\r\n"},
        {"[Main]\r\n\r\nA=1\r\n\r\n[B]\r\n", "Main", "A", "", "[Main]\r\n\r\nA=\r\n\r\n[B]\r\n"},
    };
    for (const auto& c : cases) {
        WriteBytes(path_, c.before);
        TNewInifile ini(path_);
        ini.WriteString(c.section, c.key, c.value);
        // A write is visible to reads before any save.
        EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), c.value) << c.before;
        // Writes the lines back, each followed by \r\n.
        ini.SaveAndFree();
        EXPECT_EQ(ReadBytes(path_), c.after) << c.before;
    }
}

// Folder names on Linux may hold any of these; every key, theirs and the
// others, reads back as written after any number of restarts.
TEST_F(IniFileTest, AwkwardValuesSurviveRestartsAndHideNoOtherKey)
{
    // Values holding brackets, "=", text that looks like a key, leading blanks or ';' must not
    // hide or damage any other key.
    const std::string values[] = {
        "/videos/out[2024]/", "/v/[Main]/", "/v/[Other]B=y/", "/v/a]b[c/", "[Main]", "/v/Profile=3/",
        "/v/Syn Mode=9",      "/v/x;y/",    "  /v/lead/",     "=",         "/v/[/"};
    for (const std::string& value : values) {
        // Every value starts from the same file, so nothing left by one value affects the next.
        WriteBytes(path_, "[Main]\r\nVersion=3.5\r\n[Other]\r\nB=x\r\n");
        std::string firstSave;
        for (int run = 0; run < 3; ++run) {
            TNewInifile ini(path_);
            // The first run has nothing of its own written yet, so the checks start with the first
            // reload.
            if (run > 0) {
                EXPECT_EQ(ini.ReadString("Main", "Output Path", "lost"), value);
                EXPECT_EQ(ini.ReadInteger("Main", "Profile", -9), 2) << value;
                EXPECT_EQ(ini.ReadInteger("Main", "Syn Mode", -9), 1) << value;
                EXPECT_EQ(ini.ReadString("Main", "Version", "lost"), "3.5") << value;
                EXPECT_EQ(ini.ReadString("Other", "B", "lost"), "x") << value;
            }
            // Writing Profile, then Output Path, then Syn Mode leaves Syn Mode first below the
            // header, because each new key goes right under it, as the expected first save shows.
            ini.WriteInteger("Main", "Profile", 2);
            ini.WriteString("Main", "Output Path", value);
            ini.WriteInteger("Main", "Syn Mode", 1);
            ini.SaveAndFree();
            if (run == 0)
                firstSave = ReadBytes(path_);
        }
        // Written as it is, once, and the same at every save.
        EXPECT_EQ(firstSave, "[Main]\r\nSyn Mode=1\r\nOutput Path=" + value +
                                 "\r\nProfile=2\r\nVersion=3.5\r\n[Other]\r\nB=x\r\n");
        // Later runs only rewrite existing lines, so the file stays identical to the first save.
        EXPECT_EQ(ReadBytes(path_), firstSave) << value;
    }
}

TEST_F(IniFileTest, NewKeysGoBelowTheHeader)
{
    TNewInifile ini(path_);
    ini.WriteString("Main", "Profile", "Phone");
    // Lines() gives the lines held in memory, without their line breaks.
    EXPECT_EQ(ini.Lines(), (std::vector<std::string>{"[Main]", "Profile=Phone"}));
    ini.WriteString("Main", "Output Path", "/home/me/");
    ini.WriteInteger("Main", "Count", -5);
    ini.WriteBool("Main", "Shutdown", true);
    ini.WriteBool("Main", "Exit", false);
    ini.SaveAndFree();
    // Each new key lands right below [Main], so the keys come out in the reverse of the order they
    // were written; integers and bools are stored as decimal text, with true as 1 and false as 0.
    EXPECT_EQ(ReadBytes(path_),
              "[Main]\r\nExit=0\r\nShutdown=1\r\nCount=-5\r\nOutput Path=/home/me/\r\nProfile=Phone\r\n");
}

TEST_F(IniFileTest, ReadInteger)
{
    TNewInifile ini(path_);
    // Leading blanks and one sign are accepted. Trailing text, an empty text, hex, a fraction or a
    // value outside int gives the default; for example "2147483648" is one above the largest int.
    const struct {
        const char* text;
        std::optional<int> value;   // nothing: the default
    } cases[] = {
        {"42", 42},
        {"  42", 42},
        {"\t-7", -7},
        {"+7", 7},
        {"0", 0},
        {"2147483647", std::numeric_limits<int>::max()},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", {}},
        {"42 ", {}},
        {"", {}},
        {"4x", {}},
        {"0x10", {}},
        {"1.5", {}},
        {"+-1", {}},
        {"- 1", {}},
    };
    for (const auto& c : cases) {
        // One key is reused, and each write replaces the last value in memory.
        ini.WriteString("N", "v", c.text);
        EXPECT_EQ(ini.ReadInteger("N", "v", 99), c.value.value_or(99)) << '"' << c.text << '"';
    }
    EXPECT_EQ(ini.ReadInteger("N", "missing", -3), -3);
}

TEST_F(IniFileTest, ReadBool)
{
    TNewInifile ini(path_);
    enum Result { False, True, Default };
    // A text that parses fully as a number is true when non-zero, "0.5" and "1e3" included, and
    // True or False match whatever their capitals. Trailing blanks, a comma as decimal mark, or
    // other words give the fallback.
    const struct {
        const char* text;
        Result result;
    } cases[] = {
        {"1", True},      {"-1", True},    {"2", True},      {"0.5", True},    {"1e3", True},
        {" 1", True},     {"True", True},  {"TRUE", True},   {"tRuE", True},   {"0", False},
        {"0.0", False},   {"-0", False},   {"False", False}, {"FALSE", False}, {"", Default},
        {"yes", Default}, {"on", Default}, {"1 ", Default},  {"0,5", Default}, {"True ", Default},
    };
    for (const auto& c : cases) {
        ini.WriteString("B", "v", c.text);
        // Both fallbacks are tried, so that a Default case can't pass by chance.
        for (const bool fallback : {false, true}) {
            const bool expected = c.result == Default ? fallback : c.result == True;
            EXPECT_EQ(ini.ReadBool("B", "v", fallback), expected) << '"' << c.text << "\" default " << fallback;
        }
    }
    EXPECT_TRUE(ini.ReadBool("B", "missing", true));
    EXPECT_FALSE(ini.ReadBool("B", "missing", false));
}

TEST_F(IniFileTest, ReadsAnyLineBreakAndWritesCrLf)
{
    // Traced: \n, \r and \r\n each end a line, so "\r\n\r\n\n\r" gives three empty lines after the
    // header. A \0 ends the text there, and the explicit lengths 19 and 16 keep that \0 in the
    // string. A last line with no break still counts, and saving ends every line with \r\n.
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
        std::string saved;
    } cases[] = {
        {"[Main]\nA=1\nB=2\n", {"[Main]", "A=1", "B=2"}, "[Main]\r\nA=1\r\nB=2\r\n"},
        {"[Main]\rA=1\r\nB=2", {"[Main]", "A=1", "B=2"}, "[Main]\r\nA=1\r\nB=2\r\n"},
        {"[Main]\r\n\r\n\n\rA=1\r\n", {"[Main]", "", "", "", "A=1"}, "[Main]\r\n\r\n\r\n\r\nA=1\r\n"},
        {std::string("[Main]\r\nA=1\r\n\0B=2\r\n", 19), {"[Main]", "A=1"}, "[Main]\r\nA=1\r\n"},
        {std::string("[Main]\r\nA=1\0tail", 16), {"[Main]", "A=1"}, "[Main]\r\nA=1\r\n"},
        {"\r\n", {""}, "\r\n"},
        {"", {}, ""},
    };
    for (const auto& c : cases) {
        WriteBytes(path_, c.bytes);
        TNewInifile ini(path_);
        EXPECT_EQ(ini.Lines(), c.lines) << c.bytes;
        ini.SaveAndFree();
        EXPECT_EQ(ReadBytes(path_), c.saved) << c.bytes;
    }
}

TEST_F(IniFileTest, MissingFileBecomesZeroBytes)
{
    // The file does not exist yet, but building the object does not throw and yields no lines.
    TNewInifile ini(path_);
    EXPECT_TRUE(ini.Lines().empty());
    EXPECT_EQ(ini.ReadString("Main", "Version", "3.0"), "3.0");
    ini.SaveAndFree();
    ASSERT_TRUE(fs::is_regular_file(path_));
    // Saving zero lines still creates the file, with no bytes.
    EXPECT_EQ(fs::file_size(path_), 0u);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Preferences.ini"});   // no temporary left
}

TEST_F(IniFileTest, LineBreaksInTextsAreRefused)
{
    TNewInifile ini(path_);
    ini.WriteString("Main", "A", "1");
    // The third string is given its length so that the \0 inside it is kept.
    for (const std::string& bad : {std::string("a\nb"), std::string("a\rb"), std::string("a\0b", 3)}) {
        // The write throws IniFileError whether the break is in the value, the key or the section.
        EXPECT_THROW(ini.WriteString("Main", "A", bad), IniFileError);
        EXPECT_THROW(ini.WriteString("Main", bad, "1"), IniFileError);
        EXPECT_THROW(ini.WriteString(bad, "A", "1"), IniFileError);
    }
    // A key holding "=" or "[" would not read back as that key.
    for (const char* key : {"a=b", "a[b"})
        EXPECT_THROW(ini.WriteString("Main", key, "1"), IniFileError) << key;
    // Refused writes leave the lines held in memory untouched.
    EXPECT_EQ(ini.Lines(), (std::vector<std::string>{"[Main]", "A=1"}));
}

TEST_F(IniFileTest, FolderOfThatNameIsLeftAlone)
{
    // A folder stands at the file's path.
    fs::create_directory(path_);
    TNewInifile ini(path_);
    // The folder reads as an empty file rather than throwing.
    EXPECT_TRUE(ini.Lines().empty());
    ini.WriteString("Main", "A", "1");
    // Saving must throw, and must neither replace the folder nor leave a temporary file beside it.
    EXPECT_THROW(ini.SaveAndFree(), IniFileError);
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Preferences.ini"});
}

TEST_F(IniFileTest, UnreadableFileThrowsWithPathAndReason)
{
    if (!PermissionsBite())
        GTEST_SKIP() << "permissions don't apply to root";
    WriteBytes(path_, "[Main]\r\nA=1\r\n");
    fs::permissions(path_, fs::perms::none);
    try {
        TNewInifile ini(path_);
        FAIL() << "reading an unreadable file succeeded";
    } catch (const IniFileError& error) {
        // The message must name the path and hold the system's error text.
        EXPECT_NE(std::string(error.what()).find(path_), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("Permission denied"), std::string::npos) << error.what();
    }
}

// No file can be made beside it: the file itself is written over, longer or
// shorter than before, and keeps its inode.
TEST_F(IniFileTest, WritableFileInAReadOnlyFolderIsWrittenInPlace)
{
    if (!PermissionsBite())
        GTEST_SKIP() << "permissions don't apply to root";
    // Because the folder is made read-only after the file is written, no new file can be created
    // beside it. The save must still succeed by writing over the file, and must shrink the file
    // when the new text is shorter.
    const struct {
        const char* value;
        const char* after;
    } cases[] = {
        {"a much longer value than before", "[Main]\r\nA=a much longer value than before\r\nB=two\r\n"},
        {"", "[Main]\r\nA=\r\nB=two\r\n"},
    };
    for (const auto& c : cases) {
        // Rights come back each round so that WriteBytes can write the file again.
        fs::permissions(folder_, fs::perms::owner_all);
        WriteBytes(path_, "[Main]\r\nA=some old value\r\nB=two\r\n");
        const ino_t inode = InodeOf(path_);
        fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
        TNewInifile ini(path_);
        ini.WriteString("Main", "A", c.value);
        EXPECT_NO_THROW(ini.SaveAndFree()) << c.value;
        EXPECT_EQ(ReadBytes(path_), c.after);
        // The same inode shows that the file was written over, not replaced.
        EXPECT_EQ(InodeOf(path_), inode);
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Preferences.ini"});
    }
}

TEST_F(IniFileTest, ReadOnlyFileInAReadOnlyFolderKeepsItsContent)
{
    if (!PermissionsBite())
        GTEST_SKIP() << "permissions don't apply to root";
    const std::string old = "[Main]\r\nA=1\r\n";
    WriteBytes(path_, old);
    TNewInifile ini(path_);
    ini.WriteString("Main", "A", "2");
    // Rights are taken away only after construction, so reading succeeds and only the save can
    // fail.
    fs::permissions(path_, fs::perms::owner_read);
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    try {
        ini.SaveAndFree();
        FAIL() << "saving a read-only file in a read-only folder succeeded";
    } catch (const IniFileError& error) {
        EXPECT_NE(std::string(error.what()).find(path_), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("Permission denied"), std::string::npos) << error.what();
    }
    fs::permissions(folder_, fs::perms::owner_all);
    // After the failed save the file still holds its old bytes.
    EXPECT_EQ(ReadBytes(path_), old);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Preferences.ini"});
}

TEST_F(IniFileTest, ReadOnlyFileIsNotReplaced)
{
    if (!PermissionsBite())
        GTEST_SKIP() << "permissions don't apply to root";
    const std::string old = "[Main]\r\nA=1\r\n";
    WriteBytes(path_, old);
    // The folder stays writable, so a replacement could be made beside the file, yet the save must
    // throw and leave the read-only file as it was.
    fs::permissions(path_, fs::perms::owner_read);
    TNewInifile ini(path_);
    ini.WriteString("Main", "A", "2");
    EXPECT_THROW(ini.SaveAndFree(), IniFileError);
    EXPECT_EQ(ReadBytes(path_), old);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Preferences.ini"});
}

TEST_F(IniFileTest, MissingFolderThrowsWithPath)
{
    // The "gone" folder is never created.
    const std::string inside = (folder_ / "gone" / "x.apf").string();
    TNewInifile ini(inside);
    // A missing folder does not stop construction; only the save fails.
    EXPECT_TRUE(ini.Lines().empty());
    try {
        ini.SaveAndFree();
        FAIL() << "saving into a missing folder succeeded";
    } catch (const IniFileError& error) {
        // The error names the full path it tried to write.
        EXPECT_NE(std::string(error.what()).find(inside), std::string::npos) << error.what();
    }
}

TEST_F(IniFileTest, ReplacingKeepsPermissionsAndLinks)
{
    const std::string real = (folder_ / "real.apf").string();
    const std::string link = (folder_ / "link.apf").string();
    const std::string hard = (folder_ / "hard.apf").string();
    WriteBytes(real, "[Main]\r\nA=1\r\n");
    // A mode that includes group read, to check that saving keeps a mode other than the default.
    const auto permissions = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(real, permissions);
    // The target is relative, so the link resolves within folder_.
    fs::create_symlink("real.apf", link);
    fs::create_hard_link(real, hard);
    const ino_t inode = InodeOf(real);
    // Through each name, longer and shorter than before.
    const std::pair<std::string, std::string> saves[] = {{link, "22"}, {real, "a much longer value"}, {hard, ""}};
    for (const auto& [name, value] : saves) {
        TNewInifile ini(name);
        ini.WriteString("Main", "A", value);
        ini.SaveAndFree();
        const std::string expected = "[Main]\r\nA=" + value + "\r\n";
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(ReadBytes(real), expected) << name;
        EXPECT_EQ(ReadBytes(hard), expected) << name;
        // An unchanged inode and a link count of 2 show the file was written in place, so the hard
        // link shares the new content and the symlink still points to it.
        EXPECT_EQ(InodeOf(real), inode) << name;
        EXPECT_EQ(fs::hard_link_count(real), 2u) << name;
        EXPECT_EQ(fs::status(real).permissions(), permissions) << name;
        // Only real, link and hard are present, so no temporary file remains.
        EXPECT_EQ(FolderEntries().size(), 3u) << name;
    }
}

// A file of another user that we may write keeps its owner: it is written in
// place rather than replaced by a file of ours.
TEST_F(IniFileTest, AnotherUsersWritableFileKeepsItsOwner)
{
    // Only root can make a file that another user then writes without owning it.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a file of another user";
    WriteBytes(path_, "[Main]\r\nA=1\r\n");
    // Mode 0666: everyone may read and write the file, but it stays owned by root.
    fs::permissions(path_, fs::perms::all & ~fs::perms::others_exec & ~fs::perms::group_exec & ~fs::perms::owner_exec);
    fs::permissions(folder_, fs::perms::all);   // a temporary file could be made beside it
    // The child switches to gid and uid 65534 and saves. Its exit code tells the parent the
    // result: 0 if saved, 1 on IniFileError, 3 if the switch failed.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 3;
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            try {
                TNewInifile ini(path_);
                ini.WriteString("Main", "A", "2");
                ini.SaveAndFree();
                code = 0;
            } catch (const IniFileError&) {
                code = 1;
            }
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Exit code 0 means the save ran without error as the other user.
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(path_), "[Main]\r\nA=2\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    // The owner stays root and the mode stays 0666 after the other user's save.
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(info.st_gid, 0u);
    EXPECT_EQ(info.st_mode & 07777, 0666u);
}

}   // namespace
