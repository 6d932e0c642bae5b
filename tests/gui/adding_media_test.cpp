// Adding media: the Add File dialog, the Add Dir picker, drops, the command
// line, and what the probe leaves in each new row. Real ffmpeg on clips made
// here; the fake encoder only where a fault must be staged.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/FileProblems.h"
#include "encoder/Probe.h"
#include "support/ConversionTestKit.h"
#include "support/EventWait.h"
#include "support/IntakeWait.h"
#include "support/ProfileTestKit.h"
#include "support/TaskRowsForTests.h"
#include "support/TestProgram.h"
#include "support/WindowControls.h"
#include "session/Session.h"
#include "tasks/TaskList.h"
#include "ui/SettingForm.h"
#include "window/MainForm.h"
#include "ui/ValueListGrid.h"

namespace {

// The caption the folder picker must be opened with; the Add Dir scan test compares the titles the
// fake desktop recorded against this one string.
const QString AddDirTitle = QStringLiteral("Add a directory to the Task List");
// A name that contains what the probe searches for, and blanks, quotes and non-ASCII letters.
const QString OddName = QStringLiteral("Duration 'Video' \"Clip\" \u00dcn\u00efc\u00f6d\u00e9.AVI");

// One path a line, so a failure shows readable paths.
std::string Lines(const QStringList& paths)
{
    // Joining with newlines lets a failed EXPECT_EQ print both lists as multi-line strings, so a
    // wrong order or an extra row shows up line by line instead of as one long list.
    return paths.join(QLatin1Char('\n')).toStdString();
}

QList<QAction*> ListCommands(const MainWindowKit& main)
{
    // The five list commands (up, down, remove, clear, start) that the tests check together: all
    // enabled once rows exist, none enabled while the list is empty or a batch runs.
    return {&main.control<QAction>("tbtnUp"), &main.control<QAction>("tbtnDown"), &main.control<QAction>("tbtnRemove"),
            &main.control<QAction>("tbtnClear"), &main.control<QAction>("tbtnStart")};
}

bool AllEnabled(const QList<QAction*>& actions)
{
    // For an empty list of actions this returns true, but ListCommands always passes five, so the
    // result depends only on their states.
    return std::all_of(actions.begin(), actions.end(), [](const QAction* a) { return a->isEnabled(); });
}

bool NoneEnabled(const QList<QAction*>& actions)
{
    // Not the negation of AllEnabled: a mix of enabled and disabled actions makes both helpers
    // false.
    return std::none_of(actions.begin(), actions.end(), [](const QAction* a) { return a->isEnabled(); });
}

// Drops the paths on the window as the desktop would.
// Adds a folder as Add Dir does when the folder picker answers with it.
void AddDirectory(TestProgram& program, const MainWindowKit& main, const QString& folder)
{
    // Queues the answer before the trigger, because the picker is answered from the front of
    // NextFolders as soon as tbtnAddDir runs; an empty string there stands for a cancelled picker.
    program.Desktop.NextFolders.push_back(folder);
    main.trigger("tbtnAddDir");
}

// What the last probe gave, as the session's intake reports every task it lists.
struct LastProbe {
    // Holds the encoder's length text from the most recent taskListed signal; a failed probe
    // writes an empty string here, which the fault tests rely on.
    QString Length;
    // The raw size text as the encoder printed it, for example " 160x120" with its leading blank,
    // unlike the trimmed "160x120" stored in the task row.
    QString Size;
    // Context object for the connection below, so the lambda that writes through `this` is
    // disconnected when this LastProbe is destroyed; as a QObject member it also makes LastProbe
    // non-copyable.
    QObject listening;

    explicit LastProbe(const MainWindowKit& main)
    {
        // Each listed task overwrites both fields, so after several adds they describe only the
        // last task listed, whether its probe succeeded or not.
        QObject::connect(&main.session(), &Session::taskListed, &listening, [this](int, const ProbeResult& probe) {
            Length = QString::fromStdString(probe.Length);
            Size = QString::fromStdString(probe.Size);
        });
    }
};

bool IsProbedLength(const std::string& length)
{
    // Accepts only lengths under ten seconds with two decimals: "00:00:01.00" and "00:00:00.98"
    // match, while "00:00:10.00", "00:00:01.0" and "" do not. The clips made here last one or two
    // seconds.
    static const QRegularExpression shape(QStringLiteral("^00:00:0[0-9]\\.[0-9][0-9]$"));
    return shape.match(QString::fromStdString(length)).hasMatch();
}

void RunEventsUntilRows(const MainWindowKit& main, int rows)
{
    // Stops as soon as the count is reached or the session stops adding, so a scan that ends early
    // can't leave the loop waiting for rows that never come.
    RunEventsUntil([&] { return main.taskList().topLevelItemCount() >= rows || !main.session().isAdding(); });
}

// A name as the program gets it from the desktop or the command line: the
// bytes decoded as UTF-8, so bytes that are not UTF-8 become U+FFFD.
QString AsDecoded(const std::string& bytes)
{
    // Uses the local 8-bit codec, as the program receives names; for the byte 0xE9 in
    // "caf\xE9.mp4" the result holds U+FFFD, which the tests then expect to see in messages.
    return QString::fromLocal8Bit(QByteArray::fromStdString(bytes));
}

bool Mentions(const RecordedMessage& message, const QString& text)
{
    return message.Text.contains(text);
}

// The message names the file (its path as shown) with the reason beside it.
bool NamesWithReason(const RecordedMessage& message, const QString& path, const char* reason)
{
    // Builds the exact fragment `"<path>": <reason>`, so with path /m/a.mp4 it looks for
    // `"/m/a.mp4": ` followed by the reason text; a reason named for a different path won't match.
    return Mentions(message, QLatin1Char('"') + path + QStringLiteral("\": ") + QLatin1String(reason));
}

// Folders one inside the other, made and removed by their own names, so the
// whole path may grow beyond what the system takes (then only handles reach it).
class DeepFolder {
public:
    // Nests folders of 200-byte names under base until the path is at least `length` bytes long
    // (and less than 201 bytes longer).
    DeepFolder(const QString& base, std::size_t length)
        : path_(base.toStdString())
    {
        // fds_[0] is the base folder; each loop adds one handle per level, so fds_ always has one
        // more entry than names_, and the destructor indexes on that.
        fds_.push_back(::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // Each level adds 201 bytes ("/" plus 200 letters). With a 40-byte base and length 3850
        // the loop runs 19 times and stops at 40 + 19 * 201 = 3859 bytes.
        while (path_.size() < length) {
            const std::string name(200, 'd');
            // mkdirat and openat work relative to the parent's handle, so no call ever passes the
            // full path, which may already exceed the 4096-byte path limit on Linux.
            EXPECT_EQ(::mkdirat(fds_.back(), name.c_str(), 0700), 0);
            fds_.push_back(::openat(fds_.back(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            EXPECT_GE(fds_.back(), 0);
            names_.push_back(name);
            path_ += "/" + name;
        }
    }
    ~DeepFolder()
    {
        // Files live only in the deepest folder, so they are unlinked through its handle before
        // any folder is removed; a folder must be empty for AT_REMOVEDIR to succeed.
        for (const std::string& file : files_)
            ::unlinkat(fds_.back(), file.c_str(), 0);
        // Walks from the deepest level up: closes that level's handle, then removes its folder by
        // name through the parent's handle at level - 1, so every removal again avoids the long
        // path.
        for (std::size_t level = names_.size(); level > 0; --level) {
            ::close(fds_[level]);
            ::unlinkat(fds_[level - 1], names_[level - 1].c_str(), AT_REMOVEDIR);
        }
        ::close(fds_.front());
    }
    // Copying would duplicate the handles and the second destructor would close and unlink them a
    // second time.
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    const std::string& path() const { return path_; }
    // Writes a file into the deepest folder; returns its full path.
    std::string addFile(const std::string& name, const QByteArray& bytes)
    {
        // Created through the deepest handle, so the file is written even when the returned string
        // is a path too long for the system to open.
        const int fd = ::openat(fds_.back(), name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0) << name;
        EXPECT_EQ(::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())), bytes.size());
        ::close(fd);
        files_.push_back(name);
        // The returned path is the one the program will see; the tests use it to predict whether a
        // scan can reach the file.
        return path_ + "/" + name;
    }

private:
    std::string path_;
    std::vector<int> fds_;
    std::vector<std::string> names_;
    std::vector<std::string> files_;
};

// Clips are made once for the suite and copied where a test needs them.
class AddingMedia : public testing::Test {
protected:
    // A batch that runs until ended: the encoder hangs on the list's first
    // task. The real encoder comes back for the probes as it ends.
    void HoldABatchRunning(const MainWindowKit& main)
    {
        // The fake encoder is installed before the script is written; the script's "hang" keeps
        // the first task's conversion from ending, which keeps the session in its running state.
        program.installEncoder(Encoder::Fake);
        WriteEncoderScript(program, {QStringLiteral("hang")});
        // Start needs at least one task, so one is added only when the list is empty; tests that
        // already added rows keep exactly their own rows.
        if (main.session().tasks().Count() == 0)
            AddTestTask(main, TestTask("held"));
        // Points output at the program's folder before Start so the batch is able to begin.
        main.outputFolder().setText(program.folder());
        main.clickStart();
        ASSERT_TRUE(main.session().isRunning());
    }
    void EndTheHeldBatch(const MainWindowKit& main)
    {
        // Back before the end, so the probes that follow it are real ones.
        program.installEncoder(Encoder::Real);
        main.click("imgStop");
        // Waits for the run to end fully; probes of inputs queued during the batch start only
        // after this point.
        ASSERT_TRUE(WaitForRunEnd(main));
    }

    static void SetUpTestSuite()
    {
        // Shared by every test of the suite, including the ScanInterrupted fixture; tests copy
        // clips with Place instead of writing into this folder.
        clips_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(MakeClip(Clip(QStringLiteral("one.mp4")), 1.0));
        ASSERT_TRUE(MakeClip(Clip(QStringLiteral("two.mov")), 2.0));
        ASSERT_TRUE(MakeClip(Clip(QStringLiteral("clip.wmv")), 1.0));
        // The ASF clip is made with an explicit 160x120 picture, the size every real-clip test
        // expects to read back.
        ASSERT_TRUE(MakeClip(Clip(QStringLiteral("clip.asf")), 1.0, QStringLiteral("160x120"), false));
        ASSERT_TRUE(MakeClip(Clip(OddName), 1.0));
        QProcess audio;
        // Makes a one-second sine tone with no video stream, which the probe must accept as an
        // input with a length but no picture size.
        audio.start(QStringLiteral(LUMORA_FFMPEG),
                    {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                     QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=1"),
                     Clip(QStringLiteral("audio only.mp4"))});
        // Gives ffmpeg up to 60 seconds; a failure here stops the suite before any test relies on
        // the audio clip.
        ASSERT_TRUE(audio.waitForFinished(60000) && audio.exitCode() == 0);
    }
    static void TearDownTestSuite() { clips_.reset(); }
    static QString Clip(const QString& name) { return clips_->filePath(name); }
    static QByteArray ClipBytes()
    {
        QFile clip(Clip(QStringLiteral("one.mp4")));
        EXPECT_TRUE(clip.open(QIODevice::ReadOnly));
        // Returns an empty array if the open failed, after the EXPECT has recorded the failure.
        return clip.readAll();
    }

    // Every test starts on the real encoder; tests that need a staged fault swap in the fake one
    // themselves.
    void SetUp() override { program.installEncoder(Encoder::Real); }

    // A copy of a clip at media/relative; returns its path.
    QString Place(const QString& relative, const QString& clip = Clip(QStringLiteral("one.mp4"))) const
    {
        const QString target = media.filePath(relative);
        // Creates the missing parent folders, so relative names such as "scan/a.mp4" or
        // "x.avi/inner.mp4" work without preparation.
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy refuses to overwrite, so placing the same relative name twice in one test
        // fails here.
        EXPECT_TRUE(QFile::copy(clip, target)) << target.toStdString();
        return target;
    }
    QString Write(const QString& relative, const QByteArray& bytes) const
    {
        const QString target = media.filePath(relative);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile file(target);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return target;
    }
    // A copy of a clip under a name given as bytes (which may not be UTF-8); returns the bytes of its path.
    std::string PlaceRaw(const std::string& name) const
    {
        // Kept as std::string end to end so bytes that are not valid UTF-8 reach the file system
        // unchanged; converting through QString would replace them first.
        const std::string target = media.path().toStdString() + "/" + name;
        // std::filesystem::copy_file throws if the target already exists.
        std::filesystem::copy_file(Clip(QStringLiteral("one.mp4")).toStdString(), target);
        return target;
    }
    void UseFakeEncoder(const QByteArray& script) const
    {
        program.installEncoder(Encoder::Fake);
        // The fake encoder reads its behaviour from this script file in the program's folder, so
        // the script must be written after installEncoder and before the next probe.
        program.writeFile(QStringLiteral("durodu.dll.script"), script);
    }

    static std::unique_ptr<QTemporaryDir> clips_;
    TestProgram program;
    QTemporaryDir media;
};

// Defined outside the class because it is a static member; it is empty until SetUpTestSuite runs
// and reset by TearDownTestSuite.
std::unique_ptr<QTemporaryDir> AddingMedia::clips_;

TEST_F(AddingMedia, ProbesEachContainerAndKeepsTheWholePath)
{
    MainWindowKit main = program.start();
    const LastProbe probe(main);
    // Before anything is added the empty-list panel shows; the end of the test checks that adding
    // hides it.
    ASSERT_FALSE(main.control<QFrame>("panbg").isHidden());
    const QString longPath = Place(QString(200, QLatin1Char('d')) + QLatin1Char('/') + QString(60, QLatin1Char('n')) +
                                   QStringLiteral(".mp4"));
    // 200 + 1 + 60 + 4 = 265 bytes of name below the media folder, so the stored path can't have
    // been cut to a short length without the InputFile comparison failing.
    ASSERT_GT(longPath.toUtf8().size(), 253);
    const struct {
        QString path;
        const char* length;   // nullptr: any probed length of one second
        // The expected output name is the input's name without its extension; nullptr here stands
        // for the 60 'n' letters of the long name.
        const char* outputName;
    } cases[] = {
        {Clip(QStringLiteral("one.mp4")), nullptr, "one"},
        {Clip(QStringLiteral("two.mov")), "00:00:02.00", "two"},
        {Clip(QStringLiteral("clip.wmv")), nullptr, "clip"},
        {Clip(QStringLiteral("clip.asf")), nullptr, "clip"},
        {Clip(OddName), nullptr, "Duration 'Video' \"Clip\" \u00dcn\u00efc\u00f6d\u00e9"},
        {longPath, nullptr, nullptr},
    };
    int row = 0;
    for (const auto& c : cases) {
        main.drop({c.path});
        WaitForIntake(main);
        // One drop adds exactly one row; checking after each drop keeps `row` in step with the
        // case being tested.
        ASSERT_EQ(main.taskList().topLevelItemCount(), row + 1);
        const TaskRecord task = ReadTask(main, row++);
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(task.InputFile, c.path.toStdString());
        // two.mov is the only case with an exact length; the other clips need only a probed length
        // under ten seconds.
        EXPECT_TRUE(c.length ? task.Length == c.length : IsProbedLength(task.Length)) << task.Length;
        // The picture as shown, not the encoder's words about it.
        EXPECT_EQ(task.Size, "160x120");
        EXPECT_EQ(probe.Length.toStdString(), task.Length);
        // rfind with position 0 tests for a prefix: the raw size must begin with " 160x120" while
        // the row holds only "160x120".
        EXPECT_EQ(probe.Size.toStdString().rfind(" 160x120", 0), 0u) << probe.Size.toStdString();
        EXPECT_EQ(task.Status, TaskState::Ok);
        EXPECT_EQ(task.OutputName, c.outputName ? std::string(c.outputName) : std::string(60, 'n'));
        EXPECT_EQ(task.OutputExt, main.session().outputExtension().toStdString());
        EXPECT_EQ(task.SourceStart, "00:00:00.0");
        EXPECT_EQ(task.StartTime, "00:00:00.0");
        // A fresh task covers the whole input, so source end, duration and end time all equal the
        // probed length and both starts are zero.
        EXPECT_EQ(task.SourceEnd, task.Length);
        EXPECT_EQ(task.Duration, task.Length);
        EXPECT_EQ(task.EndTime, task.Length);
        EXPECT_GT(task.LengthSec, 0.9);
    }
    EXPECT_TRUE(main.control<QFrame>("panbg").isHidden());
    EXPECT_EQ(main.selectedRow(), -1);   // adding selects nothing
}

TEST_F(AddingMedia, InputsTheEncoderCannotReadAreAddedMarkedFailedWithTheEncodersLine)
{
    MainWindowKit main = program.start();
    const LastProbe probe(main);
    // Fills the probe fields first, so the empty size checked in each case below proves the
    // failing probe cleared them instead of leaving old values.
    main.drop({Clip(QStringLiteral("one.mp4"))});   // leaves probe results behind
    WaitForIntake(main);
    ASSERT_FALSE(probe.Length.isEmpty());
    const struct {
        QString path;
        bool hasLength;
        const char* line;   // the encoder's own line in the reason; nullptr: a usable input, "OK"
    } cases[] = {
        {Write(QStringLiteral("garbage.avi"), QByteArray(4096, '\x5a')), false, "Invalid data found"},
        {Write(QStringLiteral("empty.mp4"), QByteArray()), false, "Invalid data found"},
        {Write(QStringLiteral("letter.avi"), "Dear reader,\nthis is no video.\n"), false, "Invalid data found"},
        {media.filePath(QStringLiteral("never made.avi")), false, "No such file or directory"},
        {Clip(QStringLiteral("audio only.mp4")), true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        main.drop({c.path});
        WaitForIntake(main);
        // Reads the newest row, as each drop appends exactly one.
        const int row = main.taskList().topLevelItemCount() - 1;
        const TaskRecord task = ReadTask(main, row);
        EXPECT_EQ(task.InputFile, c.path.toStdString());
        // Marked when added, with the plain cause and the encoder's line, never its banner.
        EXPECT_EQ(task.Status, c.line ? TaskState::Failed : TaskState::Ok);
        const QString reason = main.failureReason(row);
        if (c.line) {
            // A missing file and an unreadable file get different opening sentences; either is
            // accepted here because the case table mixes both.
            EXPECT_TRUE(reason.startsWith(QStringLiteral("A file or folder can't be found.")) ||
                        reason.startsWith(QStringLiteral("The input can't be read")))
                << reason.toStdString();
            EXPECT_TRUE(reason.contains(QLatin1String(c.line))) << reason.toStdString();
            // The reason keeps only the encoder's error line; "version" and "configuration:"
            // appear in ffmpeg's banner, so their absence shows the banner was left out.
            EXPECT_FALSE(reason.contains(QStringLiteral("version"))) << reason.toStdString();
            EXPECT_FALSE(reason.contains(QStringLiteral("configuration:"))) << reason.toStdString();
            EXPECT_TRUE(main.statusToolTip(row).startsWith(reason)) << main.statusToolTip(row).toStdString();
            EXPECT_EQ(main.taskList().topLevelItem(row)->text(3), QStringLiteral("Failed"));
        }
        // None of these cases has a picture, so even the accepted audio-only clip has an empty
        // size.
        EXPECT_EQ(task.Size, "");
        EXPECT_EQ(probe.Size, QString());
        if (c.hasLength) {
            EXPECT_TRUE(IsProbedLength(task.Length)) << task.Length;
        } else {
            EXPECT_EQ(task.Length, "");
            // -1 is the seconds value of a task with no probed length.
            EXPECT_EQ(task.LengthSec, -1);
        }
    }
    // The first clip plus the five cases: every input is listed, even those that failed.
    EXPECT_EQ(main.taskList().topLevelItemCount(), 6);
}

TEST_F(AddingMedia, EncoderFaultsGiveEmptyResultsNotTheLastProbes)
{
    // A scripted reply for a good probe that also gives exact length and size values, so a fault
    // that left them in place would be caught.
    const QByteArray goodProbe =
        "chunk 1\n"
        "print Input #0, avi, from '{input}':\\n  Duration: 00:00:03.50, start: 0.000000, bitrate: 9 kb/s\\n"
        "print     Stream #0:0: Video: mpeg4, yuv420p, 320x240 [SAR 1:1 DAR 4:3], 10 fps\\n\n";
    MainWindowKit main = program.start();
    const LastProbe probe(main);
    const struct {
        const char* fault;
        QByteArray script;   // empty: no encoder at all
    } cases[] = {
        {"missing encoder", {}},
        {"hung encoder", "print Input #0, avi, from '{input}':\\n  Duration: 00:00:03.50, start: 0\\n\nhang\n"},
        {"crash before any text", "crash\n"},
        {"no output", "exit 1\n"},
    };
    // Each case adds a good task and then a faulty one, so `task` grows by two per case, ending at
    // 8, and task - 1 is always the faulty row just added.
    int task = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // Text that arrives one byte at a time reads as if it came whole.
        // The byte-by-byte reply gets the full timeout, so a busy machine can't cut it short.
        main.session().setProbeTimeoutMs(ProbeTimeoutMs);
        UseFakeEncoder(goodProbe);
        // The paths don't exist; only the fake encoder answers, so the rows come from the script
        // alone.
        main.drop({QStringLiteral("/nowhere/good %1.avi").arg(task++)});
        WaitForIntake(main);
        ASSERT_EQ(probe.Length, QStringLiteral("00:00:03.50"));
        ASSERT_EQ(probe.Size, QStringLiteral(" 320x240 [SAR 1:1 DAR 4:3]"));

        // An empty script stands for the "missing encoder" case: no encoder is installed at all.
        if (c.script.isEmpty())
            program.installEncoder(Encoder::None);
        else
            UseFakeEncoder(c.script);
        // 300 ms is long enough for the scripts that end by themselves and short enough that the
        // hung case is cut off quickly.
        main.session().setProbeTimeoutMs(300);   // the hung encoder is ended this soon
        main.drop({QStringLiteral("/nowhere/faulty %1.avi").arg(task++)});
        WaitForIntake(main);
        const TaskRecord faulty = ReadTask(main, task - 1);
        EXPECT_EQ(faulty.Length, "");
        EXPECT_EQ(faulty.Size, "");
        EXPECT_EQ(probe.Length, QString());
        EXPECT_EQ(probe.Size, QString());
    }
    EXPECT_EQ(main.taskList().topLevelItemCount(), task);
}

TEST_F(AddingMedia, ListedPathIsRefusedWithoutProbingButCaseMatters)
{
    MainWindowKit main = program.start();
    const LastProbe probe(main);
    const QString lower = Place(QStringLiteral("clip.mp4"));
    const QString upper = Place(QStringLiteral("Clip.mp4"));
    const QString twoSeconds = Clip(QStringLiteral("two.mov"));
    main.drop({lower});
    // The two-second clip is dropped between the two drops of the same path, so a second probe of
    // `lower` would show up as a one-second length afterwards.
    main.drop({twoSeconds});
    main.drop({lower});
    WaitForIntake(main);
    // A second probe of the one-second clip would have left its length behind.
    EXPECT_EQ(probe.Length, QStringLiteral("00:00:02.00"));
    main.drop({upper});
    WaitForIntake(main);
    // Clip.mp4 differs from clip.mp4 only in case and is listed as a new task.
    EXPECT_EQ(Lines(RowCaptions(main)), Lines(QStringList({lower, twoSeconds, upper})));
}

TEST_F(AddingMedia, AddFileAddsTheFirstReportedPathLast)
{
    MainWindowKit main = program.start();
    const QString x = Place(QStringLiteral("x.mp4")), y = Place(QStringLiteral("y.mp4")),
                  z = Place(QStringLiteral("z.mp4"));
    // The dialog answers z, x, y and the rows come out x, y, z: the first reported path moves to
    // the end while the others keep their order.
    program.Desktop.NextOpenFiles = {{z, x, y}};
    main.trigger("tbtnAddFile");
    WaitForIntake(main);

    EXPECT_EQ(Lines(RowCaptions(main)), Lines(QStringList({x, y, z})));
    ASSERT_EQ(program.Desktop.OpenFilters.size(), 1);   // the window's filter, all supported files first
    // Only the start of the filter is fixed; the full list of supported patterns may go on past
    // it.
    EXPECT_TRUE(program.Desktop.OpenFilters[0].startsWith(QStringLiteral("All Support Files (*.avi *.mpg ")));
    EXPECT_EQ(main.selectedRow(), -1);   // more than one row: nothing selected
    EXPECT_EQ(main.widget().focusWidget(), &main.taskList());
    EXPECT_TRUE(AllEnabled(ListCommands(main)));
}

TEST_F(AddingMedia, WindowAnswersWhileAddFileProbesEvenWhenAProbeHangs)
{
    UseFakeEncoder("when hung hang\n"
                   "print Input #0, avi, from '{input}':\\n  Duration: 00:00:03.50, start: 0.000000\\n"
                   "    Stream #0:0: Video: mpeg4, yuv420p, 320x240, 10 fps\\n\n");
    MainWindowKit main = program.start();
    const LastProbe probe(main);
    // The hung probe is ended after 3000 ms, which leaves time to count timer ticks while it
    // waits.
    main.session().setProbeTimeoutMs(3000);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] { ++ticks; });
    // A 10 ms timer whose ticks show the event loop kept running during the probes; more than 10
    // ticks means at least about 100 ms of events were handled.
    ticker.start(10);
    const QString good1 = QStringLiteral("/nowhere/good 1.avi"), hung = QStringLiteral("/nowhere/hung.avi"),
                  good2 = QStringLiteral("/nowhere/good 2.avi");
    // By the rule above, this answer lists good 1, hung, good 2, in that order.
    program.Desktop.NextOpenFiles = {{good2, good1, hung}};   // listed good 1, hung, good 2

    main.trigger("tbtnAddFile");
    // The trigger returns before any probe finishes, so the list is still empty but the empty-list
    // panel is already hidden.
    EXPECT_EQ(main.taskList().topLevelItemCount(), 0);   // the handler waits for no probe
    EXPECT_TRUE(main.control<QFrame>("panbg").isHidden());
    ASSERT_TRUE(RunEventsUntil([&] { return main.taskList().topLevelItemCount() == 1; }));
    const int ticksAtFirst = ticks;
    // The hung probe holds up its own task; the window meanwhile takes a drop.
    const QString dropped = Clip(QStringLiteral("two.mov"));
    main.drop({dropped});
    WaitForIntake(main);

    EXPECT_GT(ticks - ticksAtFirst, 10);
    // The dropped clip lands after all three dialog rows, even though it was dropped while the
    // hung probe still held its row.
    EXPECT_EQ(Lines(RowCaptions(main)), Lines({good1, hung, good2, dropped}));
    for (const int row : {0, 2}) {
        EXPECT_EQ(ReadTask(main, row).Length, "00:00:03.50") << row;
        EXPECT_EQ(ReadTask(main, row).Size, "320x240") << row;
    }
    // The dropped clip is real: the stream probe beside the encoder reads its own facts.
    EXPECT_EQ(ReadTask(main, 3).Length, "00:00:02.00");
    EXPECT_EQ(ReadTask(main, 3).Size, "160x120");
    // The hung probe was ended, so its row keeps empty length and size.
    EXPECT_EQ(ReadTask(main, 1).Length, "");
    EXPECT_EQ(ReadTask(main, 1).Size, "");
    EXPECT_EQ(probe.Length, QStringLiteral("00:00:02.00"));   // the last listed task's
    EXPECT_EQ(main.selectedRow(), -1);
    EXPECT_TRUE(AllEnabled(ListCommands(main)));
}

TEST_F(AddingMedia, AddFileSelectsTheOnlyTaskAndShowsItsOptions)
{
    program.copyShippedProfiles();
    MainWindowKit main = program.start();
    program.show();
    const QString first = Place(QStringLiteral("first clip.mp4")), second = Place(QStringLiteral("second.mp4"));

    // Nothing is queued in NextOpenFiles, so the dialog answers as cancelled.
    main.trigger("tbtnAddFile");   // cancelled on an empty list: nothing happens
    EXPECT_EQ(main.taskList().topLevelItemCount(), 0);
    EXPECT_TRUE(NoneEnabled(ListCommands(main)));

    program.Desktop.NextOpenFiles = {{first}};
    main.trigger("tbtnAddFile");
    WaitForIntake(main);
    ASSERT_EQ(main.taskList().topLevelItemCount(), 1);
    // Exactly one task after the add, so it is selected and its values fill the output grid.
    EXPECT_EQ(main.selectedRow(), 0);
    const std::string length = ReadTask(main, 0).Length;
    EXPECT_EQ(main.grid("vleOutput").valueOf(QStringLiteral("New Filename")),
              QStringLiteral("first clip") + main.session().outputExtension());
    EXPECT_EQ(main.grid("vleOutput").valueOf(QStringLiteral("Start Time")), QStringLiteral("00:00:00.0"));
    EXPECT_EQ(main.grid("vleOutput").valueOf(QStringLiteral("End Time")).toStdString(), length);

    program.Desktop.NextOpenFiles = {{second}};
    main.trigger("tbtnAddFile");
    WaitForIntake(main);
    EXPECT_EQ(Lines(RowCaptions(main)), Lines(QStringList({first, second})));
    EXPECT_EQ(main.taskList().selectedItems().size(), 1);
    // A later add leaves the existing selection and the grid on the first task.
    EXPECT_EQ(main.selectedRow(), 0);
    EXPECT_EQ(main.grid("vleOutput").valueOf(QStringLiteral("New Filename")),
              QStringLiteral("first clip") + main.session().outputExtension());
}

TEST_F(AddingMedia, AddDirScansOneFolderLevelInNameOrderIgnoringCase)
{
    // Each pass uses a fresh program and folder, so the two spellings of the folder, with and
    // without a trailing "/", are tested apart.
    for (const bool trailingSeparator : {false, true}) {
        TestProgram fresh;
        fresh.installEncoder(Encoder::Real);
        MainWindowKit main = fresh.start();
        QTemporaryDir folder;
        const QString base = folder.path() + QLatin1Char('/');
        // Besides the three clips: a hidden file, a clip in a subfolder and a folder named like a
        // video; none of them may be added, since the scan reads one level and takes only files.
        for (const char* name : {"b.avi", "A.mp4", "C.MOV", ".hidden.avi", "sub/d.avi", "e.avi/inner.mp4"}) {
            QDir().mkpath(QFileInfo(base + QLatin1String(name)).absolutePath());
            ASSERT_TRUE(QFile::copy(Clip(QStringLiteral("one.mp4")), base + QLatin1String(name)));
        }
        // Empty files whose names lack a supported extension or only contain one ("b.avi.txt");
        // they must be left out.
        for (const char* name : {"notes.txt", "b.avi.txt", "noext"})
            QFile(base + QLatin1String(name)).open(QIODevice::WriteOnly);

        fresh.Desktop.NextFolders = {trailingSeparator ? base : folder.path()};
        main.trigger("tbtnAddDir");
        WaitForIntake(main);

        EXPECT_EQ(fresh.Desktop.FolderTitles, QStringList{AddDirTitle});
        // Name order ignoring case: A, b, C, though a case-sensitive order would place C before b.
        EXPECT_EQ(Lines(RowCaptions(main)),
                  Lines(QStringList({base + QStringLiteral("A.mp4"), base + QStringLiteral("b.avi"),
                                     base + QStringLiteral("C.MOV")})));
        EXPECT_TRUE(IsProbedLength(ReadTask(main, 2).Length));
        EXPECT_EQ(main.selectedRow(), -1);
        EXPECT_EQ(main.widget().focusWidget(), &main.taskList());
        EXPECT_TRUE(AllEnabled(ListCommands(main)));
    }
}

TEST_F(AddingMedia, FoldersWithNothingToAddAddNothing)
{
    MainWindowKit main = program.start();
    const QString vanished = media.filePath(QStringLiteral("vanished"));
    QDir().mkpath(vanished);
    // The folder is created and removed at once, so the picker answers with a path that no longer
    // exists.
    QDir(vanished).removeRecursively();
    Write(QStringLiteral("only text/notes.txt"), "no video");
    // Three answers for the three triggers below, taken in order; the empty string is a cancelled
    // picker.
    program.Desktop.NextFolders = {vanished, media.filePath(QStringLiteral("only text")), QString()};
    for (int pick = 0; pick < 3; ++pick)   // a vanished folder, a folder without videos, a cancelled picker
        main.trigger("tbtnAddDir");
    // A file path where a folder is expected must add nothing and show no message.
    AddDirectory(program, main, media.filePath(QStringLiteral("only text/notes.txt")));   // a file, not a folder
    WaitForIntake(main);
    EXPECT_EQ(main.taskList().topLevelItemCount(), 0);
    EXPECT_TRUE(NoneEnabled(ListCommands(main)));
    EXPECT_TRUE(program.Desktop.Messages.isEmpty());
}

TEST_F(AddingMedia, DropTakesFoldersAndSupportedFilesOnly)
{
    MainWindowKit main = program.start();
    const QString inner = Place(QStringLiteral("x.avi/inner.mp4"));
    const QString capitals = Place(QStringLiteral("CLIP.AVI"));
    // A folder named like a clip, a clip with a capital extension, and two files without a
    // supported extension.
    const QStringList dropped{media.filePath(QStringLiteral("x.avi")), capitals, Place(QStringLiteral("clip.avi.txt")),
                              Place(QStringLiteral("noext"))};
    // While a batch runs a drop adds nothing.
    HoldABatchRunning(main);
    main.drop(dropped);
    WaitForIntake(main);
    // The one row is the held task HoldABatchRunning added; the dropped paths were all ignored.
    EXPECT_EQ(main.taskList().topLevelItemCount(), 1);
    EXPECT_TRUE(NoneEnabled(ListCommands(main)));
    EndTheHeldBatch(main);
    // Empties the list so the second drop's rows can be compared on their own.
    main.session().clearTasks();

    QWidget* focusBefore = main.widget().focusWidget();
    main.drop(dropped);
    WaitForIntake(main);
    // The folder x.avi is scanned for inner.mp4 and CLIP.AVI is taken despite its case; the .txt
    // and extensionless files are refused.
    EXPECT_EQ(Lines(RowCaptions(main)), Lines(QStringList({inner, capitals})));
    EXPECT_EQ(main.selectedRow(), -1);
    // Unlike Add File and Add Dir, a drop leaves the focus where it was.
    EXPECT_EQ(main.widget().focusWidget(), focusBefore);
    EXPECT_EQ(main.grid("vleOutput").valueOf(QStringLiteral("New Filename")), QString());
    EXPECT_TRUE(AllEnabled(ListCommands(main)));
}

TEST_F(AddingMedia, AcceptEveryMediaFileWidensTheDialogDropsScansAndCommandLineAndIsKept)
{
    // What phones, cameras and the web make, beside one of the eight classic types.
    const QString classic = Place(QStringLiteral("wide/classic.avi"));
    const QString phone = Place(QStringLiteral("wide/phone.m4v"));
    const QString camera = Place(QStringLiteral("wide/camera.mts"));
    const QString sound = Place(QStringLiteral("wide/song.mp3"), Clip(QStringLiteral("audio only.mp4")));
    const QString folder = media.filePath(QStringLiteral("wide"));

    // By default the window keeps to the eight types, and each add says once
    // what it left out and how to take it.
    MainWindowKit main = program.start({phone});
    main.drop({phone, sound});
    AddDirectory(program, main, folder);
    WaitForIntake(main);
    // The drop, the scan and the command line all left out everything except classic.avi.
    EXPECT_EQ(Lines(RowCaptions(main)), Lines({classic}));
    const QString tick = QStringLiteral(": tick Accept every media file in Settings to add ");
    QStringList said;
    for (const RecordedMessage& message : program.Desktop.Messages) {
        said << message.Caption + QLatin1Char('|') + message.Text;
        EXPECT_EQ(message.Icon, MessageIcon::Information);
    }
    // One message per add, each counting and naming the extensions it left out; the scan's third
    // message names all three types in the folder.
    EXPECT_EQ(
        said,
        QStringList(
            {QStringLiteral("Command Line|1 file was left out (.m4v)") + tick + QStringLiteral("it."),
             QStringLiteral("Add Media|2 files were left out (.m4v, .mp3)") + tick + QStringLiteral("them."),
             QStringLiteral("Add Media|3 files were left out (.mts, .m4v, .mp3)") + tick + QStringLiteral("them.")}));
    // A folder of folders points to Add Tree.
    program.Desktop.Messages.clear();
    Place(QStringLiteral("nested/inner/deep.avi"));
    // The folder holds only the subfolder "inner", so the scan adds nothing and says to use Add
    // Tree.
    AddDirectory(program, main, media.filePath(QStringLiteral("nested")));
    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    EXPECT_EQ(program.Desktop.Messages[0].Text,
              QLatin1Char('"') + media.filePath(QStringLiteral("nested")) +
                  QStringLiteral("\" holds only folders: Add Tree adds the files in them."));
    program.Desktop.Messages.clear();
    // The dialog is cancelled; the filter it was opened with must still leave out the wider types.
    main.trigger("tbtnAddFile");   // cancelled: only its filter counts here
    ASSERT_FALSE(program.Desktop.OpenFilters.isEmpty());
    for (const char* pattern : {"*.m4v", "*.mts", "*.mp3"})
        EXPECT_FALSE(program.Desktop.OpenFilters.last().contains(QLatin1String(pattern))) << pattern;

    // Ticked and applied with OK: the same drop and scan take them.
    TSettingForm& settings = *main.windows().SettingForm;
    settings.showGeneralPage();
    Child<QCheckBox>(settings, "chkAllMedia")->setChecked(true);
    // The setting takes effect only through OK, which also writes it to Preferences.ini.
    Child<QPushButton>(settings, "btnOK")->click();
    EXPECT_TRUE(FileLines(program.readFile(QStringLiteral("Preferences.ini")))
                    .contains(QStringLiteral("Accept Every Media File=1")));
    main.trigger("tbtnAddFile");
    const QString filter = program.Desktop.OpenFilters.last();
    EXPECT_TRUE(filter.startsWith(QStringLiteral("All Support Files (*.avi"))) << filter.toStdString();
    for (const char* pattern : {"*.m4v", "*.mkv", "*.mts", "*.3gp", "*.webm", "*.mp3", "*.flac"})
        EXPECT_TRUE(filter.section(QStringLiteral(";;"), 0, 0).contains(QLatin1String(pattern))) << pattern;
    main.drop({phone, sound});
    AddDirectory(program, main, folder);
    WaitForIntake(main);
    // classic.avi is already listed and refused; phone and sound come from the drop, and the scan
    // adds only camera.mts as new.
    EXPECT_EQ(Lines(RowCaptions(main)), Lines({classic, phone, sound, camera}));
    EXPECT_TRUE(IsProbedLength(ReadTask(main, 3).Length));
    program.close();

    // The next start reads the setting before it takes the command line.
    TestProgram again;
    again.installEncoder(Encoder::Real);
    // Copying the saved preferences makes the new program start with the setting ticked.
    again.writeFile(QStringLiteral("Preferences.ini"), program.readFile(QStringLiteral("Preferences.ini")));
    MainWindowKit next = again.start({phone, sound});
    WaitForIntake(next);
    // Both inputs are taken at start, which shows the setting was read before the command line was
    // handled.
    EXPECT_EQ(Lines(RowCaptions(next)), Lines({phone, sound}));
    EXPECT_TRUE(Child<QCheckBox>(*next.windows().SettingForm, "chkAllMedia")->isChecked());
}

class ScanInterrupted : public AddingMedia {
protected:
    void SetUp() override
    {
        AddingMedia::SetUp();
        // Six files, so the scan is still under way after its first row appears.
        for (const char* name : {"a.mp4", "b.mp4", "c.mp4", "d.mp4", "e.mp4", "f.mp4"})
            names << Place(QStringLiteral("scan/") + QLatin1String(name));
        program.start();
        // Starts the scan and pumps events only until one row appears, leaving the rest of the
        // folder still to be added.
        AddDirectory(program, main, media.filePath(QStringLiteral("scan")));
        RunEventsUntilRows(main, 1);
        rowsBefore = main.taskList().topLevelItemCount();
        ASSERT_GE(rowsBefore, 1);
        // If the scan had already finished, the interruption tests below would test nothing, so
        // the fixture stops here.
        ASSERT_LT(rowsBefore, names.size());   // the scan is still going
    }

    QStringList names;
    MainWindowKit main = program.main();
    int rowsBefore = 0;
};

TEST_F(ScanInterrupted, DropDuringAScanIsAddedAfterIt)
{
    const QString dropped = Clip(QStringLiteral("two.mov"));
    // names.first() is already listed by the scan and is refused; the other dropped clip is added
    // after every scanned file.
    main.drop({dropped, names.first()});
    WaitForIntake(main);
    EXPECT_EQ(Lines(RowCaptions(main)), Lines(names + QStringList{dropped}));
}

TEST_F(ScanInterrupted, ClearedListGetsTheRestWithWholeRecords)
{
    main.session().clearTasks();
    WaitForIntake(main);
    // The rows cleared before the clear don't return; the scan goes on with the files it hadn't
    // yet added.
    ASSERT_EQ(Lines(RowCaptions(main)), Lines(names.mid(rowsBefore)));
    for (int row = 0; row < main.taskList().topLevelItemCount(); ++row) {
        const TaskRecord task = ReadTask(main, row);
        // Each row is a whole record: its output name is the file name without the extension, and
        // its length was probed.
        EXPECT_EQ(task.OutputName, QFileInfo(names[rowsBefore + row]).completeBaseName().toStdString());
        EXPECT_TRUE(IsProbedLength(task.Length)) << task.Length;
    }
}

TEST_F(ScanInterrupted, ClosingTheWindowEndsTheScan)
{
    program.close();
    // Closing must stop the intake at once, not after the remaining files.
    EXPECT_FALSE(main.session().isAdding());
    QCoreApplication::processEvents();
    // One more round of events adds no further rows after the close.
    EXPECT_EQ(main.taskList().topLevelItemCount(), rowsBefore);
}

TEST_F(ScanInterrupted, DestroyingTheWindowDuringAScanIsSafe)
{
    // Replaces the program's windows while the scan still runs; the test passes if pumping the
    // queued events afterwards raises no failure.
    program.windows() = AppWindows();
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    SUCCEED();
}

// Inputs handed over while a batch runs (a later start of the program names
// them) are probed and listed once it has ended: the batch walks the rows.
TEST_F(AddingMedia, InputsHandedOverDuringABatchWaitForItsEnd)
{
    QStringList names;
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4"})
        names << Place(QStringLiteral("later/") + QLatin1String(name));
    MainWindowKit main = program.start();
    HoldABatchRunning(main);
    const QStringList before = RowCaptions(main);
    // Hands over a folder as a later start of the program would, while the held batch is still
    // running.
    main.windows().MainForm->AddCommandLineInputs({media.filePath(QStringLiteral("later"))});
    // Each turn pumps events for up to 20 ms and then sleeps 10 ms, so the handover has several
    // hundred milliseconds in which it could have added rows.
    for (int turn = 0; turn < 30; ++turn) {   // a few hundred milliseconds of events
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    EXPECT_EQ(RowCaptions(main), before);
    EndTheHeldBatch(main);
    WaitForIntake(main);
    // After the batch ends the folder's three clips are appended after the rows that were already
    // there.
    EXPECT_EQ(Lines(RowCaptions(main)), Lines(before + names));
}

TEST_F(AddingMedia, CommandLineTakesSupportedFilesAndFoldersInOrder)
{
    const QString first = Place(QStringLiteral("FIRST.AVI")), second = Place(QStringLiteral("Second.AVI"));
    const QString inFolder = Place(QStringLiteral("folder/inner.mov"));
    // A missing file and a text file between the good inputs are skipped without a message; the
    // folder's clip takes the folder's place in the order.
    const QStringList arguments{first, media.filePath(QStringLiteral("missing.avi")),
                                Write(QStringLiteral("notes.txt"), "text"), media.filePath(QStringLiteral("folder")),
                                second};
    MainWindowKit main = program.start(arguments);
    WaitForIntake(main);
    EXPECT_EQ(Lines(RowCaptions(main)), Lines(QStringList({first, inFolder, second})));
    EXPECT_TRUE(IsProbedLength(ReadTask(main, 0).Length));
    EXPECT_TRUE(AllEnabled(ListCommands(main)));
    EXPECT_TRUE(program.Desktop.Messages.isEmpty());
}

TEST_F(AddingMedia, CommandLineListFileNamesTheInputs)
{
    const QString blank = Place(QStringLiteral(" leading blank.avi"));
    const QString clip = Place(QStringLiteral("clip.mp4"));
    const QString inFolder = Place(QStringLiteral("folder/inner.wmv"));
    // Lines are taken exactly: "other.mp4 " (trailing blank) names no file.
    const QString withBlank = Place(QStringLiteral("other.mp4")) + QLatin1Char(' ');
    // An empty line, a folder, a text file, a name with a trailing blank, a clip and a name with a
    // leading blank; only the folder's clip, the clip and the leading-blank name may be added.
    const QStringList lines{QString(),
                            media.filePath(QStringLiteral("folder")),
                            Write(QStringLiteral("letter.txt"), "text"),
                            withBlank,
                            clip,
                            blank};
    // Every kind of line end, and none after the last line.
    const QString list = Write(QStringLiteral("inputs.TMP"), (lines[0] + "\r\n" + lines[1] + "\n" + lines[2] + "\r" +
                                                              lines[3] + "\r\n" + lines[4] + "\n" + lines[5])
                                                                 .toUtf8());
    // The clip given beside the list file is not among the rows expected below.
    MainWindowKit main = program.start({list, Place(QStringLiteral("beside the list.avi"))});
    WaitForIntake(main);
    EXPECT_EQ(Lines(RowCaptions(main)), Lines({inFolder, clip, blank}));
    // Reading the list leaves the list file on disk.
    EXPECT_TRUE(QFileInfo::exists(list));
    EXPECT_TRUE(program.Desktop.Messages.isEmpty());
}

TEST_F(AddingMedia, UnopenableListFileGivesOneMessageAndStartUpGoesOn)
{
    // The list file doesn't exist; the one message names it and the clip given beside it is not
    // added.
    MainWindowKit main = program.start({media.filePath(QStringLiteral("gone.tmp")), Place(QStringLiteral("clip.avi"))});
    WaitForIntake(main);
    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    EXPECT_TRUE(program.Desktop.Messages[0].Text.contains(QStringLiteral("gone.tmp")));
    EXPECT_EQ(main.taskList().topLevelItemCount(), 0);
    // Start-up still completes after the message: the window gets its title and can be shown.
    EXPECT_EQ(main.widget().windowTitle(), QStringLiteral("Lumora iPhone Video Converter V3.0"));
    program.show();
    EXPECT_TRUE(main.widget().isVisible());
}

TEST_F(AddingMedia, NoArgumentsLeaveTheListEmptyAndTheCommandsDisabled)
{
    MainWindowKit main = program.start();
    WaitForIntake(main);
    EXPECT_EQ(main.taskList().topLevelItemCount(), 0);
    EXPECT_FALSE(main.control<QFrame>("panbg").isHidden());
    EXPECT_TRUE(NoneEnabled(ListCommands(main)));
}

TEST_F(AddingMedia, OneFileUnderAnotherSpellingIsOneTask)
{
    const QString clip = Place(QStringLiteral("sub/clip.mp4"));
    const QString sub = media.filePath(QStringLiteral("sub"));
    const QString link = media.filePath(QStringLiteral("link.mp4"));
    // A symbolic link gives a second path to the same file.
    ASSERT_TRUE(QFile::link(clip, link));
    // The command line gives the same file as "clip.mp4" and "./clip.mp4".
    const QString workingFolder = QDir::currentPath();
    // The working folder changes so the relative names "clip.mp4" and "./clip.mp4" resolve to the
    // clip.
    ASSERT_TRUE(QDir::setCurrent(sub));
    MainWindowKit main = program.start({QStringLiteral("clip.mp4"), QStringLiteral("./clip.mp4"), clip});
    WaitForIntake(main);
    // The three command-line spellings make one row, shown with the first spelling as given.
    EXPECT_EQ(Lines(RowCaptions(main)), "clip.mp4");
    ASSERT_TRUE(QDir::setCurrent(workingFolder));

    // Every other way of adding meets the same file under yet other spellings.
    main.drop({sub + QStringLiteral("/../sub//./clip.mp4")});
    main.drop({link});
    // Also drops the folder itself, whose scan meets the clip once more.
    main.drop({sub + QStringLiteral("/./clip.mp4"), sub});
    program.Desktop.NextOpenFiles = {{media.filePath(QStringLiteral("sub/../link.mp4"))}};
    main.trigger("tbtnAddFile");
    WaitForIntake(main);
    EXPECT_EQ(Lines(RowCaptions(main)), "clip.mp4");

    // A removed or cleared task can be added again, under any spelling.
    SelectRows(main, {0});
    main.click("sbtnDelete");
    main.drop({link});
    WaitForIntake(main);
    // Once removed, the file can be added again, and the row now shows the spelling used this
    // time.
    EXPECT_EQ(Lines(RowCaptions(main)), Lines({link}));
    main.click("sbtnClear");
    main.drop({clip});
    main.drop({link});
    WaitForIntake(main);
    // After Clear, the clip's path is added and the link to it is refused as the same file.
    EXPECT_EQ(Lines(RowCaptions(main)), Lines({clip}));
    EXPECT_TRUE(program.Desktop.Messages.isEmpty());
}

TEST_F(AddingMedia, FolderScanNamesEveryFileItCannotAddInOneMessage)
{
    MainWindowKit main = program.start();
    // At least 3850 bytes deep, but at most 4050, so names placed in the deepest folder still fit
    // within the 4096-byte limit.
    DeepFolder folder(media.path(), 3850);
    const std::string good = folder.addFile("good.mp4", ClipBytes());
    // 0xE9 alone is not valid UTF-8, so this name can't be decoded without loss.
    const std::string latin1 = folder.addFile("caf\xE9.mp4", ClipBytes());
    // A name the folder takes, but the whole path is longer than the system allows.
    const std::string longName = std::string(4100 - folder.path().size(), 'n') + ".avi";
    folder.addFile(longName, ClipBytes());

    program.Desktop.NextFolders = {QString::fromStdString(folder.path())};
    main.trigger("tbtnAddDir");
    WaitForIntake(main);

    // good.mp4's full path stays under the limit and is the only row.
    EXPECT_EQ(Lines(RowCaptions(main)), good);
    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    const RecordedMessage& message = program.Desktop.Messages[0];
    // Both unaddable files share one message, each with its own reason; the added file is not
    // named in it.
    EXPECT_TRUE(NamesWithReason(message, AsDecoded(latin1), NameNotUtf8Reason)) << message.Text.toStdString();
    EXPECT_TRUE(NamesWithReason(message, QString::fromStdString(folder.path() + "/" + longName), PathTooLongReason))
        << message.Text.toStdString();
    EXPECT_FALSE(Mentions(message, QStringLiteral("good.mp4")));
}

TEST_F(AddingMedia, DropAndDialogNameWhatTheyCannotAdd)
{
    MainWindowKit main = program.start();
    const QString latin1 = AsDecoded(PlaceRaw("caf\xE9.mp4"));
    ASSERT_TRUE(latin1.contains(QChar::ReplacementCharacter));
    // 4200 bytes or more, so the folder path itself is beyond the limit and can't even be scanned.
    const DeepFolder tooDeep(media.path(), 4200);
    const QString good = Place(QStringLiteral("good.mp4"));

    main.drop({QString::fromStdString(tooDeep.path()), latin1, good});
    WaitForIntake(main);
    EXPECT_EQ(Lines(RowCaptions(main)), Lines({good}));
    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    // The drop's one message covers both the undecodable name and the too-deep folder.
    EXPECT_TRUE(NamesWithReason(program.Desktop.Messages[0], latin1, NameNotUtf8Reason));
    EXPECT_TRUE(
        NamesWithReason(program.Desktop.Messages[0], QString::fromStdString(tooDeep.path()), PathTooLongReason));

    program.Desktop.NextOpenFiles = {{latin1, good}};
    main.trigger("tbtnAddFile");
    // The dialog path reports without waiting for intake: good.mp4 is already listed and is
    // refused, and the only change is the new message.
    EXPECT_EQ(Lines(RowCaptions(main)), Lines({good}));
    ASSERT_EQ(program.Desktop.Messages.size(), 2);
    EXPECT_TRUE(Mentions(program.Desktop.Messages[1], QStringLiteral("This file was not added")));
    EXPECT_TRUE(NamesWithReason(program.Desktop.Messages[1], latin1, NameNotUtf8Reason));
}

TEST_F(AddingMedia, CommandLineNamesEveryInputItCannotTake)
{
    const QString good = Place(QStringLiteral("good.mp4"));
    const std::string latin1 = PlaceRaw("caf\xE9.mp4");
    // The file name alone is 304 bytes, over the 255 bytes a single name may take, so this input
    // can't exist and is reported as too long.
    const QString tooLong = media.filePath(QString(300, QLatin1Char('n')) + QStringLiteral(".avi"));
    const QString missing = media.filePath(QStringLiteral("missing.avi"));
    // The same four inputs, written as raw bytes one per line, so the list file carries the
    // undecodable name unchanged.
    const std::string lines =
        good.toStdString() + "\n" + latin1 + "\n" + tooLong.toStdString() + "\n" + missing.toStdString() + "\n";
    const struct {
        const char* way;
        QStringList arguments;
    } cases[] = {
        {"arguments", {good, AsDecoded(latin1), tooLong, missing}},
        {"list file", {Write(QStringLiteral("inputs.tmp"), QByteArray::fromStdString(lines))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        TestProgram fresh;
        fresh.installEncoder(Encoder::Real);
        MainWindowKit main = fresh.start(c.arguments);
        WaitForIntake(main);
        EXPECT_EQ(Lines(RowCaptions(main)), Lines({good}));
        ASSERT_EQ(fresh.Desktop.Messages.size(), 1);
        const RecordedMessage& message = fresh.Desktop.Messages[0];
        EXPECT_EQ(message.Caption, QStringLiteral("Command Line"));
        EXPECT_TRUE(NamesWithReason(message, AsDecoded(latin1), NameNotUtf8Reason)) << message.Text.toStdString();
        EXPECT_TRUE(NamesWithReason(message, tooLong, PathTooLongReason)) << message.Text.toStdString();
        // Missing inputs keep the quiet skip shown earlier; only inputs that can't be named are
        // reported.
        EXPECT_FALSE(Mentions(message, missing));   // a missing input is still passed over quietly
    }
}

TEST_F(AddingMedia, ListFileThatIsNoRegularFileOfASaneSizeIsNotRead)
{
    const QString zero = media.filePath(QStringLiteral("zero.tmp"));
    // A symbolic link to a device: opening it as a list would never reach an end of file.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString huge = Write(QStringLiteral("huge.tmp"), Place(QStringLiteral("clip.avi")).toUtf8() + "\n");
    // The valid first line is kept but the file becomes 64 MiB long, mostly a hole that takes no
    // disk space.
    std::filesystem::resize_file(huge.toStdString(), 64ULL * 1024 * 1024);   // sparse
    const struct {
        QString listFile;
        QString reason;
    } cases[] = {
        {zero, QStringLiteral("It is a device, not a regular file.")},
        {huge, QStringLiteral("too large for a list of files")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listFile.toStdString());
        TestProgram fresh;
        MainWindowKit main = fresh.start({c.listFile});
        WaitForIntake(main);
        fresh.show();
        EXPECT_TRUE(main.widget().isVisible());
        // Neither list is read, so the clip named on the huge file's first line is not added.
        EXPECT_EQ(main.taskList().topLevelItemCount(), 0);
        ASSERT_EQ(fresh.Desktop.Messages.size(), 1);
        EXPECT_TRUE(Mentions(fresh.Desktop.Messages[0], c.listFile));
        // The message names the list file and gives the reason it was not read; the window can
        // still be shown afterwards.
        EXPECT_TRUE(Mentions(fresh.Desktop.Messages[0], c.reason)) << fresh.Desktop.Messages[0].Text.toStdString();
    }
}

}   // namespace
