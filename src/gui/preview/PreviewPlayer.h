#pragma once
// Plays the selected task's input in the preview pane: the media player drawn
// into the pane's video area, a position bar that follows playback once a
// second, and the time label beside it. A file the media framework can't play
// simply plays nothing. A play that never gets going (no picture, no position,
// no error) is given up: the player is made afresh and playStalled() tells the
// window, so the next Play works.
#include <QObject>
#include <QString>

#include "preview/PreviewControl.h"

class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QSlider;
class QTimer;
class QVideoFrame;
class QVideoSink;
class QVideoWidget;
class PlayWatchdog;

class PreviewPlayer : public QObject, public PreviewControl {
    Q_OBJECT

public:
    static constexpr int TickMs = 1000;

    enum class State { Stopped, Playing, Paused };

    // The video widget is made inside `videoArea`, which it fills.
    PreviewPlayer(QWidget* videoArea, QSlider* trackBar, QLabel* timeLabel, QObject* parent = nullptr);
    ~PreviewPlayer() override;

    // Stops the current file, releases it and plays `file` from its start,
    // its pictures turned by `rotation` degrees counterclockwise (0, 90, 180
    // or 270: the display rotation the probe found), so an upright phone clip
    // shows upright.
    void play(const QString& file, int rotation) override;
    // Playing → paused, paused → playing; stopped: nothing.
    void pauseOrResume() override;
    void stop() override;
    void whenStalled(std::function<void(const QString& file)> tell) override;

    State state() const;
    QString source() const;
    QMediaPlayer& mediaPlayer() const { return *player_; }
    QVideoWidget& videoWidget() const { return *video_; }
    PlayWatchdog& watchdog() const { return *watchdog_; }

    // Whether the current play got anywhere: a picture, a position, an error,
    // its end, or a stop.
    bool hasMoved() const;

    // One tick of the position bar: range 0 up to the duration and position
    // in whole seconds, and the time label. Runs every TickMs while playing.
    void TrackBarTimer();

signals:
    // `file` showed nothing; the player has been made afresh.
    void playStalled(const QString& file);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeParts();
    void discardParts();
    void onStalled();
    void onPlaybackStateChanged();
    // Hands a decoded picture to the video widget, turned as the file wants.
    void showFrame(const QVideoFrame& frame);
    // Seeks to the same fraction of the media as the bar's thumb in its range.
    void seekToThumb();

    QWidget* videoArea_;
    QSlider* trackBar_;
    QLabel* timeLabel_;
    QVideoWidget* video_ = nullptr;
    QVideoSink* decoded_ = nullptr;   // the player's pictures, before they are turned
    int rotation_ = 0;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* audio_ = nullptr;
    QTimer* timer_;
    PlayWatchdog* watchdog_;
    bool pictureShown_ = false;
};
