#include "preview/PreviewPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QSlider>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoFrameFormat>
#include <QVideoWidget>
#include <cstring>
#include <initializer_list>

#include "base/TimeText.h"
#include "preview/PlayWatchdog.h"

namespace {

bool MovesTheThumb(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return false;
    }
}

// The picture turned counterclockwise by `rotation` degrees, first made no
// larger than `box` (the pane, in device pixels) so the turn costs little. The
// frame as it came when it can't be read.
QVideoFrame RotatedFrame(const QVideoFrame& frame, int rotation, QSize box)
{
    QImage image = frame.toImage();
    if (image.isNull())
        return frame;
    if (rotation == 90 || rotation == 270)
        box.transpose();
    if (box.isValid() && (image.width() > box.width() || image.height() > box.height()))
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A positive angle of QTransform turns clockwise on the screen.
    image = image.transformed(QTransform().rotate(-rotation)).convertToFormat(QImage::Format_ARGB32);
    QVideoFrame turned(QVideoFrameFormat(image.size(), QVideoFrameFormat::Format_BGRA8888));
    if (!turned.map(QVideoFrame::WriteOnly))
        return frame;
    const auto rowBytes = static_cast<std::size_t>(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(turned.bits(0) + static_cast<qsizetype>(y) * turned.bytesPerLine(0), image.constScanLine(y),
                    rowBytes);
    turned.unmap();
    turned.setStartTime(frame.startTime());
    turned.setEndTime(frame.endTime());
    return turned;
}

}   // namespace

PreviewPlayer::PreviewPlayer(QWidget* videoArea, QSlider* trackBar, QLabel* timeLabel, QObject* parent)
    : QObject(parent),
      videoArea_(videoArea),
      trackBar_(trackBar),
      timeLabel_(timeLabel),
      timer_(new QTimer(this)),
      watchdog_(new PlayWatchdog([this] { return hasMoved(); }, this))
{
    timer_->setInterval(TickMs);
    connect(timer_, &QTimer::timeout, this, &PreviewPlayer::TrackBarTimer);
    connect(watchdog_, &PlayWatchdog::stalled, this, &PreviewPlayer::onStalled);
    trackBar_->installEventFilter(this);
    makeParts();
}

PreviewPlayer::~PreviewPlayer()
{
    watchdog_->cancel();
    timer_->stop();
    player_->stop();
}

void PreviewPlayer::makeParts()
{
    video_ = new QVideoWidget(videoArea_);
    video_->setObjectName(QStringLiteral("VideoWidget"));
    video_->setGeometry(videoArea_->rect());
    video_->show();
    player_ = new QMediaPlayer(this);
    // The pictures pass through here to be turned before the widget shows them.
    decoded_ = new QVideoSink(this);
    player_->setVideoOutput(decoded_);
    connect(decoded_, &QVideoSink::videoFrameChanged, this, &PreviewPlayer::showFrame);
    // Some media backends fail hard when asked to play sound with no output
    // device at all; without one the preview is silent.
    audio_ = nullptr;
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        audio_ = new QAudioOutput(this);
        player_->setAudioOutput(audio_);
    }
    pictureShown_ = false;
    connect(player_, &QMediaPlayer::playbackStateChanged, this, &PreviewPlayer::onPlaybackStateChanged);
    // An unplayable file ends here: stopped, no ticks, the label keeps its text.
    connect(player_, &QMediaPlayer::errorOccurred, this, [this] {
        timer_->stop();
        player_->stop();
    });
    connect(video_->videoSink(), &QVideoSink::videoFrameChanged, this,
            [this](const QVideoFrame& frame) { pictureShown_ = pictureShown_ || frame.isValid(); });
}

void PreviewPlayer::discardParts()
{
    // A stuck player is let go rather than reused; it may never answer again.
    timer_->stop();
    player_->disconnect(this);
    decoded_->disconnect(this);
    video_->videoSink()->disconnect(this);
    video_->setObjectName(QString());
    video_->hide();
    for (QObject* part : std::initializer_list<QObject*>{player_, audio_, video_, decoded_})
        if (part)
            part->deleteLater();
    decoded_ = nullptr;
    player_ = nullptr;
    audio_ = nullptr;
    video_ = nullptr;
}

void PreviewPlayer::onStalled()
{
    const QString file = source();
    discardParts();
    makeParts();
    emit playStalled(file);
}

void PreviewPlayer::showFrame(const QVideoFrame& frame)
{
    if (!video_)
        return;
    const bool turned = rotation_ == 90 || rotation_ == 180 || rotation_ == 270;
    video_->videoSink()->setVideoFrame(turned && frame.isValid()
                                           ? RotatedFrame(frame, rotation_, video_->size() * video_->devicePixelRatio())
                                           : frame);
}

void PreviewPlayer::play(const QString& file, int rotation)
{
    rotation_ = rotation;
    // Release the previous file before the next one is opened.
    watchdog_->cancel();
    player_->stop();
    player_->setSource(QUrl());
    pictureShown_ = false;
    player_->setSource(QUrl::fromLocalFile(file));
    // Some backends refuse a file while opening it; then there is nothing to play.
    if (player_->error() != QMediaPlayer::NoError || player_->mediaStatus() == QMediaPlayer::InvalidMedia)
        return;
    player_->play();
    watchdog_->watch();
}

bool PreviewPlayer::hasMoved() const
{
    if (pictureShown_ || player_->position() > 0 || player_->error() != QMediaPlayer::NoError)
        return true;
    switch (player_->mediaStatus()) {
    case QMediaPlayer::InvalidMedia:
    case QMediaPlayer::EndOfMedia: return true;
    default: break;
    }
    // A player that stopped has nothing left to wait for.
    return state() == State::Stopped;
}

void PreviewPlayer::pauseOrResume()
{
    switch (state()) {
    case State::Playing: player_->pause(); break;
    case State::Paused:
        player_->play();
        // Paused before anything showed: the resumed play is watched afresh.
        if (!hasMoved())
            watchdog_->watch();
        break;
    case State::Stopped: break;
    }
}

void PreviewPlayer::stop()
{
    watchdog_->cancel();
    player_->stop();
}

PreviewPlayer::State PreviewPlayer::state() const
{
    switch (player_->playbackState()) {
    case QMediaPlayer::PlayingState: return State::Playing;
    case QMediaPlayer::PausedState: return State::Paused;
    case QMediaPlayer::StoppedState: break;
    }
    return State::Stopped;
}

QString PreviewPlayer::source() const
{
    return player_->source().toLocalFile();
}

void PreviewPlayer::TrackBarTimer()
{
    // Only a file that has opened moves the bar; one still opening, or one
    // that can't be played, leaves the bar and the label as they are.
    switch (player_->mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::StalledMedia:
    case QMediaPlayer::EndOfMedia: break;
    default: return;
    }
    if (player_->error() != QMediaPlayer::NoError)
        return;
    const qint64 durationSeconds = player_->duration() / TickMs;
    const qint64 positionSeconds = player_->position() / TickMs;
    trackBar_->setRange(0, static_cast<int>(durationSeconds));
    // The thumb stays where the user holds it until it is released.
    if (!trackBar_->isSliderDown())
        trackBar_->setValue(static_cast<int>(positionSeconds));
    timeLabel_->setText(QString::fromStdString(FormatTimeText(static_cast<double>(positionSeconds))));
}

void PreviewPlayer::onPlaybackStateChanged()
{
    if (state() == State::Playing)
        timer_->start();
    else
        timer_->stop();
}

void PreviewPlayer::seekToThumb()
{
    const int range = trackBar_->maximum() - trackBar_->minimum();
    if (range <= 0 || player_->source().isEmpty())
        return;
    const double fraction = static_cast<double>(trackBar_->value() - trackBar_->minimum()) / range;
    player_->setPosition(static_cast<qint64>(fraction * static_cast<double>(player_->duration())));
}

bool PreviewPlayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == trackBar_) {
        const bool released =
            event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        const bool keyed = event->type() == QEvent::KeyRelease && MovesTheThumb(static_cast<QKeyEvent*>(event)->key());
        // The bar finishes moving its thumb first; the seek follows.
        if (released || keyed)
            QMetaObject::invokeMethod(this, &PreviewPlayer::seekToThumb, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void PreviewPlayer::whenStalled(std::function<void(const QString& file)> tell)
{
    connect(this, &PreviewPlayer::playStalled, this, std::move(tell));
}

// The library's entry point, found by name when the window loads it.
extern "C" Q_DECL_EXPORT PreviewControl* lumora_make_preview(QWidget* videoArea, QSlider* trackBar, QLabel* timeLabel,
                                                             QObject* parent)
{
    auto* player = new PreviewPlayer(videoArea, trackBar, timeLabel, parent);
    player->setObjectName(QStringLiteral("FilterGraph"));
    return player;
}
