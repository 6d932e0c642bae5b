/*
 * Tests how input paths are taken in: matching names against semicolon-separated wildcard
 * patterns, splitting list text into lines, spotting and reading a list file given as the first
 * argument, listing a folder's matching files, sorting paths by kind, finding path problems and
 * building canonical paths. The IntakeFolder fixture gives each test its own fresh temporary
 * folder, made in SetUp and deleted with all its contents in TearDown. Write fills that folder
 * with files. PipeFeeder is a helper thread that writes into a named pipe, so a reader that opens
 * the pipe by mistake is not blocked forever.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/FileProblems.h"
#include "tasks/MediaIntake.h"

namespace {

namespace fs = std::filesystem;

// The list ends with a semicolon; the match cases show that empty entries around semicolons match
// nothing.
const std::string Patterns = "*.avi;*.mpg;*.mpeg;*.mp4;*.wmv;*.mov;*.vob;*.asf;";

class IntakeFolder : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the trailing X characters in place, so the pattern is kept in a
        // mutable string and passed through data().
        std::string pattern = (fs::temp_directory_path() / "lumora-intake-XXXXXX").string();
        // Asserting here stops the test when no folder was made, so no test appends names to an
        // empty folder_.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern + "/";
    }
    // remove_all deletes the whole tree, including subfolders, fifos and the symlinks themselves.
    void TearDown() override { fs::remove_all(folder_); }

    // Missing parent folders are created first, so names such as "sub/inner.avi" work. The full
    // path is returned, and the default content of one byte keeps the file non-empty.
    std::string Write(const std::string& name, const std::string& bytes = "x") const
    {
        fs::create_directories(fs::path(folder_ + name).parent_path());
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before its path is returned.
        std::ofstream(folder_ + name, std::ios::binary) << bytes;
        return folder_ + name;
    }

    std::string folder_;
};

// The whole name must match: "clip.avix" and "clip.avi.txt" fail. '?' stands for exactly one
// character, so "clip.mp" fails "clip.mp?". A last pattern without a semicolon still counts.
TEST(MediaIntake, MatchesWildcardsWithoutCase)
{
    const struct {
        const char* name;
        const char* patterns;
        bool matches;
    } cases[] = {
        {"clip.avi", "*.avi;", true},
        {"CLIP.AVI", "*.avi;", true},
        {"clip.Mpeg", Patterns.c_str(), true},
        {"clip.asf", Patterns.c_str(), true},
        {"clip.avi.txt", Patterns.c_str(), false},
        {"clip.avix", Patterns.c_str(), false},
        {"clipavi", Patterns.c_str(), false},
        {"clip", Patterns.c_str(), false},
        {".avi", "*.avi;", true},
        {"a.b.mov", "*.mov", true},
        {"clip.mp4", "clip.mp?", true},
        {"clip.mp", "clip.mp?", false},
        {"ÄÖ Video.mp4", "*.MP4;", true},
        {"clip.avi", "", false},
        {"clip.avi", ";;", false},
        {"anything", "*", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesPatterns(c.name, c.patterns), c.matches) << c.name << " / " << c.patterns;
}

// CR LF is one line end; a lone CR or LF is one each. A final line end adds no empty last line,
// but empty lines in between stay, so "a\n\nb" gives three lines with an empty middle one.
TEST(MediaIntake, SplitsLinesAtEveryKindOfLineEnd)
{
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\r b ", {"a", "", " b "}},   // LF CR is two line ends; blanks stay
        {"\r\n", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

// Only a final ".tmp" extension, in any letter case, marks a list file; a dot in a folder name
// does not count.
TEST(MediaIntake, ListFileArgumentIsKnownByItsExtension)
{
    EXPECT_TRUE(IsListFileArgument("/tmp/list.tmp"));
    EXPECT_TRUE(IsListFileArgument("/tmp/LIST.TMP"));
    EXPECT_FALSE(IsListFileArgument("/tmp/list.tmp.avi"));
    EXPECT_FALSE(IsListFileArgument("/tmp.d/list"));
    EXPECT_FALSE(IsListFileArgument(""));
}

// Only entries of the folder itself that are regular files, or links resolving to one, are listed.
// Subfolders are not searched. A folder named like a video, a dangling link, a hidden name and a
// non-matching name are all left out, even though ".avi" alone matches "*.avi;". Results are
// sorted by name ignoring case: "a.Mov", "b.avi", "C.MP4".
TEST_F(IntakeFolder, ListsMatchingFilesByNameIgnoringCase)
{
    Write("b.avi");
    Write("C.MP4");
    Write("a.Mov");
    Write("D e \"quoted\".wmv");
    Write("notes.txt");
    Write("clip.avi.txt");
    Write(".hidden.avi");
    Write("sub/inner.avi");
    fs::create_directory(folder_ + "folder.avi");
    fs::create_symlink(folder_ + "b.avi", folder_ + "link.mp4");
    fs::create_symlink(folder_ + "gone.avi", folder_ + "broken.avi");

    const std::vector<std::string> expected{"a.Mov", "b.avi", "C.MP4", "D e \"quoted\".wmv", "link.mp4"};
    EXPECT_EQ(ListSupportedFiles(folder_, Patterns), expected);
    // The folder without its trailing separator lists the same.
    EXPECT_EQ(ListSupportedFiles(folder_.substr(0, folder_.size() - 1), Patterns), expected);
}

// A missing folder, a path to a file, an empty string and an unreadable folder all give an empty
// list rather than an error.
TEST_F(IntakeFolder, UnreadableOrMissingFolderListsNothing)
{
    EXPECT_TRUE(ListSupportedFiles(folder_ + "vanished/", Patterns).empty());
    EXPECT_TRUE(ListSupportedFiles(Write("file.avi"), Patterns).empty());
    EXPECT_TRUE(ListSupportedFiles("", Patterns).empty());
    if (geteuid() != 0) {   // root reads every folder
        Write("locked/clip.avi");
        // With no permissions the folder can be neither read nor searched.
        fs::permissions(folder_ + "locked", fs::perms::none);
        EXPECT_TRUE(ListSupportedFiles(folder_ + "locked", Patterns).empty());
        // Owner rights are restored so that TearDown's remove_all can delete the folder's
        // contents.
        fs::permissions(folder_ + "locked", fs::perms::owner_all);
    }
}

// Plain arguments pass through unchanged, surrounding spaces included. When the first argument is
// a list file, its lines become the paths, with the empty line kept, and every later argument is
// dropped.
TEST_F(IntakeFolder, CommandLineCandidates)
{
    // The list mixes CR LF, a blank line and LF, and its extension is upper case.
    const std::string list = Write("inputs.TMP", "/a/one.avi\r\n\r\n/b\n/c/two.mp4");
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> paths;
    } cases[] = {
        {{}, {}},
        {{"/x/a.avi", " /x/b.AVI "}, {"/x/a.avi", " /x/b.AVI "}},
        {{list, "/ignored.avi"}, {"/a/one.avi", "", "/b", "/c/two.mp4"}},
        {{"/x/a.avi", list}, {"/x/a.avi", list}},   // only the first argument can be a list
    };
    for (const auto& c : cases) {
        const CommandLineCandidates candidates = ReadCommandLineCandidates(c.arguments);
        EXPECT_EQ(candidates.Paths, c.paths);
        EXPECT_EQ(candidates.ListFileError, "");
    }
    EXPECT_TRUE(fs::exists(list));   // left in place
}

// A missing list file and a folder named like one both give a reason and no paths; the clip
// argument after the list is not used in their place.
TEST_F(IntakeFolder, UnreadableListFileGivesAReasonAndNoCandidates)
{
    fs::create_directory(folder_ + "folder.tmp");
    for (const std::string& listFile : {folder_ + "missing.tmp", folder_ + "folder.tmp"}) {
        const CommandLineCandidates candidates = ReadCommandLineCandidates({listFile, Write("clip.avi")});
        EXPECT_EQ(candidates.ListFile, listFile);
        EXPECT_NE(candidates.ListFileError, "") << listFile;
        EXPECT_TRUE(candidates.Paths.empty());
    }
}

// Links take the kind of their target, a fifo is Other, and a path below a regular file is Missing
// rather than an error.
TEST_F(IntakeFolder, KindOfPath)
{
    const std::string file = Write("clip.avi");
    fs::create_directory(folder_ + "dir.avi");
    fs::create_symlink(file, folder_ + "link.avi");
    const std::string fifo = folder_ + "pipe.avi";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    EXPECT_EQ(KindOfPath(file), PathKind::File);
    EXPECT_EQ(KindOfPath(folder_ + "link.avi"), PathKind::File);
    EXPECT_EQ(KindOfPath(folder_ + "dir.avi"), PathKind::Folder);
    EXPECT_EQ(KindOfPath(folder_), PathKind::Folder);
    EXPECT_EQ(KindOfPath(fifo), PathKind::Other);
    EXPECT_EQ(KindOfPath(folder_ + "missing.avi"), PathKind::Missing);
    EXPECT_EQ(KindOfPath(""), PathKind::Missing);
    EXPECT_EQ(KindOfPath(file + "/inner"), PathKind::Missing);
}

// Writes text into a named pipe once someone opens it for reading, until it
// is dropped; so a reader that waits for a writer is not left waiting.
class PipeFeeder {
public:
    // Opening a fifo write-only and non-blocking fails while no reader has it open, so the loop
    // retries every millisecond. It ends once one write has been made or stop_ is set. Closing
    // after the write gives the reader an end of file.
    PipeFeeder(std::string path, std::string text)
        : thread_([this, path = std::move(path), text = std::move(text)] {
              while (!stop_) {
                  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
                      ::close(fd);
                      return;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
    }
    // Setting stop_ before join lets a feeder whose pipe was never opened end within about a
    // millisecond.
    ~PipeFeeder()
    {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Only a regular file, or a link to one, of at most ListFileSizeLimit bytes is read. A fifo, a
// device and a file one byte over the limit are refused, each with a reason naming what it is.
TEST_F(IntakeFolder, ListFileIsReadOnlyWhenARegularFileOfASaneSize)
{
    ::signal(SIGPIPE, SIG_IGN);   // the feeder may write after the reader left
    const std::string pipe = folder_ + "pipe.tmp";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // /dev/zero is a character device whose reads never end.
    fs::create_symlink("/dev/zero", folder_ + "zero.tmp");
    const std::string huge = Write("huge.tmp", "");
    // One byte over the limit, while largest is exactly at it. Largest is read, and its first line
    // is the text written before the file was grown with zero bytes.
    fs::resize_file(huge, ListFileSizeLimit + 1);   // sparse: no disk is used
    const std::string largest = Write("largest.tmp", "/a/one.avi\n");
    fs::resize_file(largest, ListFileSizeLimit);
    fs::create_symlink(Write("real.txt", "/a/one.avi\n"), folder_ + "link.tmp");

    const struct {
        std::string listFile;
        const char* reason;   // nullptr: read
    } cases[] = {
        {pipe, "pipe"},     {folder_ + "zero.tmp", "device"}, {huge, "larger than 16 MiB"},
        {largest, nullptr}, {folder_ + "link.tmp", nullptr},   // a link to a regular file is followed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listFile);
        // A new feeder for every case keeps a wrongly read pipe from hanging the test; in the
        // other cases the feeder never finds a reader and stops in its destructor.
        const PipeFeeder feeder(pipe, "/a/one.avi\n");
        const CommandLineCandidates candidates = ReadCommandLineCandidates({c.listFile});
        EXPECT_EQ(candidates.ListFile, c.listFile);
        if (c.reason) {
            EXPECT_NE(candidates.ListFileError.find(c.reason), std::string::npos) << candidates.ListFileError;
            EXPECT_TRUE(candidates.Paths.empty());
        } else {
            EXPECT_EQ(candidates.ListFileError, "");
            ASSERT_FALSE(candidates.Paths.empty());
            EXPECT_EQ(candidates.Paths.front(), "/a/one.avi");
        }
    }
}

// An empty path has no problem. A non-UTF-8 byte in either the folder or the file name gives
// NameNotUtf8Reason, and a file name over the name limit gives PathTooLongReason.
TEST(MediaIntake, InputPathProblems)
{
    const struct {
        std::string path;
        const char* problem;
    } cases[] = {
        {"/videos/clip.mp4", ""},
        {"/videos/\xC3\x9C"
         "ber.mp4",
         ""},
        {"", ""},
        {"/videos/caf\xE9.mp4", NameNotUtf8Reason},
        {"/caf\xE9/clip.mp4", NameNotUtf8Reason},
        {"/videos/" + std::string(256, 'n') + ".mp4", PathTooLongReason},
        {"/videos/caf\xE9" + std::string(300, 'n'), NameNotUtf8Reason},   // the first reason found
    };
    for (const auto& c : cases)
        EXPECT_EQ(InputPathProblem(c.path), c.problem) << testing::PrintToString(c.path);
}

// Links to the file or to its folder, ".", "..", and doubled separators all resolve to one path.
TEST_F(IntakeFolder, OneFileUnderEverySpellingHasOneCanonicalPath)
{
    const std::string clip = Write("sub/clip.mp4");
    fs::create_symlink(clip, folder_ + "link.mp4");
    fs::create_symlink(folder_ + "sub", folder_ + "linked folder");
    // fs::canonical also resolves any link inside the temporary folder's own path, so every
    // spelling is compared with the fully resolved form.
    const std::string canonical = fs::canonical(clip).string();
    for (const std::string& spelling :
         {clip, folder_ + "sub/./clip.mp4", folder_ + "sub/../sub/clip.mp4", folder_ + "/sub//clip.mp4",
          folder_ + "link.mp4", folder_ + "linked folder/clip.mp4"})
        EXPECT_EQ(CanonicalPath(spelling), canonical) << spelling;

    // Relative spellings are taken from the working folder.
    const fs::path before = fs::current_path();
    // The working folder belongs to the whole process, so it is set back right after these checks.
    fs::current_path(folder_ + "sub");
    EXPECT_EQ(CanonicalPath("clip.mp4"), canonical);
    EXPECT_EQ(CanonicalPath("./clip.mp4"), canonical);
    fs::current_path(before);

    // A path that names nothing is made absolute and normal; letter case stays.
    const std::string folder = fs::canonical(folder_).string();
    // The existing part of the path is resolved to its canonical form; the rest is normalised in
    // text, with "." and ".." removed.
    EXPECT_EQ(CanonicalPath(folder_ + "sub/../gone/./x.avi"), folder + "/gone/x.avi");
    // No case folding takes place, so a name that differs only in case gives a different path.
    EXPECT_NE(CanonicalPath(folder_ + "sub/Clip.mp4"), canonical);
}

}   // namespace
