#pragma once
// What the window asks of its preview player. The player lives in a library
// of its own (liblumora_preview.so, beside the program), loaded on the first
// play: the media framework it needs is large and slow to load, and it would
// otherwise be loaded by every start, most of which never play anything.
#include <QString>
#include <functional>

class QLabel;
class QObject;
class QSlider;
class QWidget;

class PreviewControl {
public:
    virtual ~PreviewControl() = default;
    // Plays `file` from its start, its pictures turned by `rotation` degrees
    // counterclockwise (the display rotation the probe found).
    virtual void play(const QString& file, int rotation) = 0;
    // Playing → paused, paused → playing; stopped: nothing.
    virtual void pauseOrResume() = 0;
    virtual void stop() = 0;
    // `tell` hears of a file that showed nothing (the player has been made afresh).
    virtual void whenStalled(std::function<void(const QString& file)> tell) = 0;
};

// The library's one entry point: a player whose video fills `videoArea`, a
// child of `parent` named "FilterGraph" (a test reaches it by that name).
using MakePreviewFunction = PreviewControl*(QWidget* videoArea, QSlider* trackBar, QLabel* timeLabel, QObject* parent);
inline constexpr const char* MakePreviewSymbol = "lumora_make_preview";
inline constexpr const char* PreviewLibraryName = "liblumora_preview.so";
