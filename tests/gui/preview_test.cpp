// The preview pane: which task plays, pause and stop, and a real clip played
// through the system's media framework.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QPointer>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QImage>
#include <QProcess>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <optional>

#include "preview/MediaBackend.h"
#include "preview/PlayWatchdog.h"
#include "preview/PreviewPlayer.h"
#include "support/ConversionTestKit.h"
#include "support/EventWait.h"
#include "support/IntakeWait.h"
#include "support/TaskRowsForTests.h"
#include "support/TestProgram.h"

namespace {

// Looks the preview player up by object name under the main window. The first test expects null
// before any play, so a null result here means no play has started yet.
PreviewPlayer* Player(const MainWindowKit& main)
{
    return main.widget().findChild<PreviewPlayer*>(QStringLiteral("FilterGraph"));
}

// Collects the first-column text of the selected rows, in the order the selection reports them.
// The tests compare the result with one path or check it is empty.
QStringList SelectedNames(const MainWindowKit& main)
{
    QStringList rows;
    for (const QTreeWidgetItem* item : main.taskList().selectedItems())
        rows << item->text(0);
    return rows;
}

// The player has settled on the file: it plays, or it gave up on it.
bool Settled(const QMediaPlayer& player)
{
    // An error, or InvalidMedia, means the player gave up. BufferedMedia or EndOfMedia means it
    // got far enough to play. Any other status, such as loading, still counts as waiting.
    return player.error() != QMediaPlayer::NoError || player.mediaStatus() == QMediaPlayer::InvalidMedia ||
           player.mediaStatus() == QMediaPlayer::BufferedMedia || player.mediaStatus() == QMediaPlayer::EndOfMedia;
}

// Each test gets a fresh program that is started and shown before the test body runs.
class Preview : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program starts before it is shown. Showing is what loads the stored profile
        // position.
        program.start();
        program.show();
    }

    // Rows whose inputs need not exist: the list takes any path.
    void addRows(const QStringList& paths)
    {
        // Drops one path at a time, so each path becomes its own row, even if the file does not
        // exist.
        for (const QString& path : paths)
            main.drop({path});
        // Intake finishes asynchronously. Without this wait, the rows may not be in the list yet
        // when the test reads or selects them.
        WaitForIntake(main);
        // Dropping may leave rows selected. The tests need an empty selection, because Play with
        // nothing selected picks the first row.
        main.taskList().clearSelection();
    }

    TestProgram program;
    // Declared after program, so it is initialised from a program that is already constructed.
    // Putting it first would read program before it exists.
    MainWindowKit main = program.main();
};

}   // namespace

TEST_F(Preview, NothingToPlayLeavesThePaneAlone)
{
    // With an empty list, Play, Pause and Stop must not create a player.
    main.control<QToolButton>("sbtnPlay").click();
    main.control<QToolButton>("sbtnPause").click();
    main.control<QToolButton>("sbtnStop").click();
    main.control<QAction>("mnuOpen").trigger();   // the list menu's Open
    EXPECT_EQ(Player(main), nullptr);
    // The time label keeps its zero reading because nothing has moved it.
    EXPECT_EQ(main.control<QLabel>("labPreviewTime").text(), QStringLiteral("00:00:00"));

    // Rows but none selected: a double click plays nothing either.
    addRows({program.path(QStringLiteral("a.mp4")), program.path(QStringLiteral("b.mp4"))});
    // Open from the list menu, with rows present but none selected, also creates no player.
    main.control<QAction>("mnuOpen").trigger();   // the list menu's Open
    EXPECT_EQ(Player(main), nullptr);
    EXPECT_TRUE(SelectedNames(main).isEmpty());
    // Start stops the preview before anything was ever played (the run itself
    // fails on the inputs that do not exist and ends with its summary).
    program.installEncoder(Encoder::Real);
    // Starting a run must cope with a preview that was never created. The real encoder fails on
    // the missing inputs, so the run ends quickly.
    main.clickStart();
    ASSERT_TRUE(WaitForRunEnd(main));
    // A failed run over missing inputs shows no message box.
    EXPECT_TRUE(program.Desktop.Messages.isEmpty());
}

TEST_F(Preview, PlayWithoutSelectionPicksTheFirstRowAndAnUnplayableFileIsQuiet)
{
    const QString first = program.path(QStringLiteral("missing one.mp4"));
    program.writeFile(QStringLiteral("not a video.avi"), "this is text, not a film");
    const QString second = program.path(QStringLiteral("not a video.avi"));
    addRows({first, second});
    // Puts a known non-zero time on the label. A later tick that rewrote it would then show up in
    // the final check.
    main.control<QLabel>("labPreviewTime").setText(QStringLiteral("00:01:02"));

    // Play with no selection selects the first row and plays its path.
    main.control<QToolButton>("sbtnPlay").click();
    EXPECT_EQ(SelectedNames(main), QStringList{first});
    PreviewPlayer* player = Player(main);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->source(), first);

    // Waits until the missing first file has settled before switching. This way, its signals
    // cannot be mistaken for the second file's.
    ASSERT_TRUE(RunEventsUntil([&] { return Settled(player->mediaPlayer()); }));
    // A second task replaces the first at once; it can't be played either.
    bool givenUp = false;
    // The lambdas are tied to this context object. When it is destroyed at the end of the test,
    // both connections go with it, and they never touch givenUp after it is gone.
    const QObject watching;   // the player outlives this flag
    QObject::connect(&player->mediaPlayer(), &QMediaPlayer::errorOccurred, &watching, [&] { givenUp = true; });
    // Some backends report an unplayable file only through the InvalidMedia status and raise no
    // error, so both signals set the flag.
    QObject::connect(
        &player->mediaPlayer(), &QMediaPlayer::mediaStatusChanged, &watching,
        [&](QMediaPlayer::MediaStatus status) { givenUp = givenUp || status == QMediaPlayer::InvalidMedia; });
    DoubleClickTaskRow(main, 1);
    EXPECT_EQ(player->source(), second);
    ASSERT_TRUE(RunEventsUntil([&] { return givenUp; }));
    // Extra event turns let late signals from the failed load arrive before the state is read.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(player->state(), PreviewPlayer::State::Stopped);
    player->TrackBarTimer();   // a late tick changes nothing either
    EXPECT_EQ(main.control<QLabel>("labPreviewTime").text(), QStringLiteral("00:01:02"));
    // A file that failed is no stalled play: the watchdog's look finds it settled.
    player->watchdog().setTimeout(0);
    player->watchdog().watch();
    // The watch ends without a report because the failed file counts as settled, not stalled.
    ASSERT_TRUE(RunEventsUntil([&] { return !player->watchdog().watching(); }));
    QCoreApplication::processEvents();
    // No stall warning was raised for the failed file.
    EXPECT_TRUE(program.Desktop.Messages.isEmpty());

    // Pause on a stopped player does nothing; Stop is harmless.
    main.control<QToolButton>("sbtnPause").click();
    EXPECT_EQ(player->state(), PreviewPlayer::State::Stopped);
    main.control<QToolButton>("sbtnStop").click();
    EXPECT_EQ(player->state(), PreviewPlayer::State::Stopped);
}

TEST_F(Preview, PlaysAClipWithPositionBarTimePauseSeekAndSwitch)
{
    program.installEncoder(Encoder::Real);
    const QString clip = program.path(QStringLiteral("three seconds.mp4"));
    const QString other = program.path(QStringLiteral("other clip.mp4"));
    // A three-second clip. The position bar's range is checked against it below.
    ASSERT_TRUE(MakeClip(clip, 3.0));
    ASSERT_TRUE(MakeClip(other, 2.0));
    addRows({clip, other});
    // Selects only the first row, so Play takes that clip rather than picking a row itself.
    main.taskList().setCurrentItem(main.taskList().topLevelItem(0), 0,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    main.control<QToolButton>("sbtnPlay").click();
    PreviewPlayer* player = Player(main);
    ASSERT_NE(player, nullptr);
    QMediaPlayer& media = player->mediaPlayer();
    // Without a multimedia backend nothing can play, so the test skips rather than fails.
    if (!media.isAvailable())
        GTEST_SKIP() << "Qt Multimedia has no usable media backend here";
    // Waits until the time label leaves zero, which means a second has played, or until the
    // backend fails or runs out.
    ASSERT_TRUE(RunEventsUntil([&] {
        return main.control<QLabel>("labPreviewTime").text() != QStringLiteral("00:00:00") ||
               media.error() != QMediaPlayer::NoError || media.mediaStatus() == QMediaPlayer::EndOfMedia ||
               media.mediaStatus() == QMediaPlayer::InvalidMedia;
    }));
    // A backend that cannot decode the clip's format is skipped. Any other error fails the test.
    if (media.error() == QMediaPlayer::FormatError || media.mediaStatus() == QMediaPlayer::InvalidMedia)
        GTEST_SKIP() << "the media backend can't decode an H.264/AAC clip (missing codec plug-ins?): "
                     << media.errorString().toStdString();
    ASSERT_EQ(media.error(), QMediaPlayer::NoError) << media.errorString().toStdString();

    // The position bar covers the clip in whole seconds and follows playback.
    EXPECT_NE(main.control<QLabel>("labPreviewTime").text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(main.control<QSlider>("TrackBar").minimum(), 0);
    // The range is in whole seconds: a 3.0-second clip gives a maximum of 3.
    EXPECT_EQ(main.control<QSlider>("TrackBar").maximum(), 3);
    // The label reads at least one second, so the bar is at 1 or later.
    EXPECT_GE(main.control<QSlider>("TrackBar").value(), 1);
    EXPECT_TRUE(main.control<QLabel>("labPreviewTime").text().startsWith(QStringLiteral("00:00:0")));
    // hasMoved is the check the watchdog uses. A clip that is visibly playing must pass it.
    EXPECT_TRUE(player->hasMoved());   // the watchdog leaves a playing clip alone

    // A three-second clip may already have ended by now. Pause and seek are only tried while it
    // still plays.
    if (player->state() == PreviewPlayer::State::Playing) {
        main.control<QToolButton>("sbtnPause").click();
        EXPECT_EQ(player->state(), PreviewPlayer::State::Paused);
        // Releasing the thumb at two thirds seeks to two thirds of the clip.
        main.control<QSlider>("TrackBar").setValue(2);
        const QPointF at(main.control<QSlider>("TrackBar").width() / 2.0,
                         main.control<QSlider>("TrackBar").height() / 2.0);
        // Only the release seeks, not the value change, so a synthetic left-button release is sent
        // to the middle of the bar.
        QMouseEvent release(QEvent::MouseButtonRelease, at, main.control<QSlider>("TrackBar").mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&main.control<QSlider>("TrackBar"), &release);
        EXPECT_TRUE(RunEventsUntil([&] { return media.position() >= 1800; })) << media.position();
        // A second press of Pause resumes. Pause toggles between Paused and Playing.
        main.control<QToolButton>("sbtnPause").click();
        EXPECT_EQ(player->state(), PreviewPlayer::State::Playing);
    }

    // Another task plays at once in its place.
    DoubleClickTaskRow(main, 1);
    EXPECT_EQ(player->source(), other);
    EXPECT_EQ(player->state(), PreviewPlayer::State::Playing);
    main.control<QToolButton>("sbtnStop").click();
    // Stop returns to Stopped, and no message appears for any of these steps.
    EXPECT_EQ(player->state(), PreviewPlayer::State::Stopped);
    EXPECT_TRUE(program.Desktop.Messages.isEmpty());
}

// A phone records an upright clip as a landscape picture with a display
// rotation; the preview turns it upright, as the encoder's own player does.
TEST_F(Preview, AnUprightPhoneClipShowsUpright)
{
    // The real encoder is installed so intake probes the file and reads its rotation tag.
    program.installEncoder(Encoder::Real);
    const QString flat = program.path(QStringLiteral("flat.mp4"));
    const QString upright = program.path(QStringLiteral("upright.mp4"));
    // White above, black below; the tag turns it a quarter counterclockwise.
    ASSERT_EQ(QProcess::execute(QStringLiteral(LUMORA_FFMPEG),
                                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                 QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                 QStringLiteral("color=white:s=160x120:d=3,drawbox=y=60:h=60:color=black:t=fill"),
                                 QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-c:v"),
                                 QStringLiteral("mpeg4"), flat}),
              0);
    // Copies the stream without re-encoding and only adds a rotate=90 tag. The stored picture
    // stays 160x120.
    ASSERT_EQ(QProcess::execute(QStringLiteral(LUMORA_FFMPEG),
                                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                 QStringLiteral("-i"), flat, QStringLiteral("-c"), QStringLiteral("copy"),
                                 QStringLiteral("-metadata:s:v:0"), QStringLiteral("rotate=90"), upright}),
              0);
    addRows({upright});
    // Intake reads the tag as 90, and the size column shows the displayed size with width and
    // height swapped: 120x160.
    ASSERT_EQ(main.task(0).Facts.Rotation, 90);
    EXPECT_EQ(main.taskList().topLevelItem(0)->text(2), QStringLiteral("120x160"));

    main.control<QToolButton>("sbtnPlay").click();
    PreviewPlayer* player = Player(main);
    ASSERT_NE(player, nullptr);
    if (!player->mediaPlayer().isAvailable())
        GTEST_SKIP() << "Qt Multimedia has no usable media backend here";
    // The sink receives the frames the video widget is about to show, so it shows whether the
    // rotation was applied.
    QVideoSink& shown = *player->videoWidget().videoSink();
    ASSERT_TRUE(RunEventsUntil(
        [&] { return shown.videoFrame().isValid() || player->mediaPlayer().error() != QMediaPlayer::NoError; }));
    // Some backends never deliver a frame. The test skips there rather than failing.
    if (!shown.videoFrame().isValid())
        GTEST_SKIP() << "the media backend shows no picture here: "
                     << player->mediaPlayer().errorString().toStdString();
    const QImage picture = shown.videoFrame().toImage();
    ASSERT_FALSE(picture.isNull());
    // Upright means taller than wide.
    EXPECT_LT(picture.width(), picture.height()) << picture.width() << "x" << picture.height();
    // The top of the stored picture is now on the left.
    const int middle = picture.height() / 2;
    EXPECT_GT(qGray(picture.pixel(picture.width() / 4, middle)), 200);
    EXPECT_LT(qGray(picture.pixel(picture.width() * 3 / 4, middle)), 60);
    main.control<QToolButton>("sbtnStop").click();
}

TEST_F(Preview, APlayThatNeverShowsAnythingIsReportedAndThePlayerIsMadeAfresh)
{
    program.installEncoder(Encoder::Real);
    const QString clip = program.path(QStringLiteral("stuck clip.mp4"));
    ASSERT_TRUE(MakeClip(clip, 2.0));
    addRows({clip});
    main.control<QToolButton>("sbtnPlay").click();
    PreviewPlayer* player = Player(main);
    ASSERT_NE(player, nullptr);
    // QPointer turns null when its object is deleted. That lets the test see that the stuck player
    // and its widget were destroyed.
    const QPointer<QMediaPlayer> stuck = &player->mediaPlayer();
    const QPointer<QVideoWidget> stuckPicture = &player->videoWidget();

    // A backend waiting for a first frame that never comes: no picture, no
    // position, no error, for as long as anyone looks.
    player->watchdog().setHasMoved([] { return false; });
    // With a zero timeout and a hasMoved check that always answers false, the first look finds a
    // stall.
    player->watchdog().setTimeout(0);
    // Play again restarts the same clip under the watchdog settings just made.
    main.control<QToolButton>("sbtnPlay").click();
    ASSERT_TRUE(RunEventsUntil([&] { return !program.Desktop.Messages.isEmpty(); }));
    // Exactly one warning, even though the check keeps answering false.
    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    const RecordedMessage& message = program.Desktop.Messages.first();
    EXPECT_EQ(message.Caption, QStringLiteral("Preview"));
    EXPECT_TRUE(message.Text.contains(clip)) << message.Text.toStdString();
    EXPECT_TRUE(message.Text.contains(QStringLiteral("press Play to try again"))) << message.Text.toStdString();
    EXPECT_EQ(message.Icon, MessageIcon::Warning);

    // The stuck player and its picture are let go; fresh ones take their place.
    ASSERT_TRUE(RunEventsUntil([&] { return stuck.isNull() && stuckPicture.isNull(); }));
    // The PreviewPlayer itself is kept. Only its media player and video widget are replaced.
    EXPECT_EQ(Player(main), player);
    EXPECT_EQ(player->state(), PreviewPlayer::State::Stopped);
    EXPECT_TRUE(player->source().isEmpty());
    // The new widget must sit in VideoWindow1, fill it and be visible, or the next play would show
    // nothing.
    EXPECT_EQ(player->videoWidget().parentWidget(), &main.control<QWidget>("VideoWindow1"));
    EXPECT_EQ(player->videoWidget().geometry(), main.control<QWidget>("VideoWindow1").rect());
    EXPECT_TRUE(player->videoWidget().isVisible());
    // Only one video widget remains, so the stuck one did not linger beside the new one.
    EXPECT_EQ(main.widget().findChildren<QVideoWidget*>().size(), 1);

    // The next Play plays, watched by the ordinary look.
    player->watchdog().setHasMoved([player] { return player->hasMoved(); });
    player->watchdog().setTimeout(PlayWatchdog::DefaultTimeoutMs);
    main.control<QToolButton>("sbtnPlay").click();
    EXPECT_EQ(player->source(), clip);
    EXPECT_TRUE(player->watchdog().watching());
    if (!player->mediaPlayer().isAvailable())
        GTEST_SKIP() << "Qt Multimedia has no usable media backend here";
    ASSERT_TRUE(RunEventsUntil([&] { return player->hasMoved(); }));
    EXPECT_EQ(player->mediaPlayer().error(), QMediaPlayer::NoError)
        << player->mediaPlayer().errorString().toStdString();
    // Still one message: the fresh play raised no second warning.
    EXPECT_EQ(program.Desktop.Messages.size(), 1);
}

TEST(MediaBackend, PrefersFfmpegOnlyWhereItsPluginIsAndNoBackendWasChosen)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Makes a folder with a multimedia subfolder holding empty files. Only the plug-in file names
    // matter to the check.
    const auto pluginFolder = [&](const QString& name, const QStringList& plugins) {
        const QString folder = root.filePath(name);
        QDir().mkpath(folder + QStringLiteral("/multimedia"));
        for (const QString& plugin : plugins) {
            QFile file(folder + QStringLiteral("/multimedia/") + plugin);
            file.open(QIODevice::WriteOnly);
        }
        return folder;
    };
    const QString both = pluginFolder(QStringLiteral("both"), {QStringLiteral("libffmpegmediaplugin.so"),
                                                               QStringLiteral("libgstreamermediaplugin.so")});
    const QString gstreamerOnly = pluginFolder(QStringLiteral("gst"), {QStringLiteral("libgstreamermediaplugin.so")});
    const QString empty = pluginFolder(QStringLiteral("empty"), {});
    // Never created, so a folder that does not exist must be skipped without error.
    const QString missing = root.filePath(QStringLiteral("missing"));

    // The variable affects the whole process, so its value is saved here and restored after the
    // cases.
    const std::optional<QByteArray> saved =
        qEnvironmentVariableIsSet(MediaBackendVariable) ? std::optional(qgetenv(MediaBackendVariable)) : std::nullopt;
    // Each case gives the variable's value before the call, or unset; the plug-in folders; the
    // expected return; and the value expected afterwards.
    const struct {
        const char* name;
        std::optional<QByteArray> before;
        QStringList folders;
        bool chosen;
        QByteArray after;
    } cases[] = {
        {"plug-in installed", std::nullopt, {both}, true, "ffmpeg"},
        {"plug-in in a later folder", std::nullopt, {missing, gstreamerOnly, both}, true, "ffmpeg"},
        {"only GStreamer", std::nullopt, {gstreamerOnly, empty, missing}, false, ""},
        {"no folders", std::nullopt, {}, false, ""},
        {"the user's choice stands", QByteArray("gstreamer"), {both}, false, "gstreamer"},
        {"an empty value chooses nothing", QByteArray(""), {both}, true, "ffmpeg"},
    };
    // Each case sets or clears the variable itself, so no case depends on what the one before it
    // left behind.
    for (const auto& c : cases) {
        if (c.before)
            qputenv(MediaBackendVariable, *c.before);
        else
            qunsetenv(MediaBackendVariable);
        EXPECT_EQ(PreferFfmpegMediaBackend(c.folders), c.chosen) << c.name;
        EXPECT_EQ(qgetenv(MediaBackendVariable), c.after) << c.name;
    }
    // Puts back the value from before the test, or unsets it if it was not set.
    if (saved)
        qputenv(MediaBackendVariable, *saved);
    else
        qunsetenv(MediaBackendVariable);
}
