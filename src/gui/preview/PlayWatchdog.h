#pragma once
// Notices a play that never gets going. Some media backends wait forever for
// a first frame that never comes: the pane stays black, the position stays at
// zero and nothing reports an error. The watchdog looks once, a few seconds
// after the play began, and raises stalled() when the player has not moved.
#include <QObject>
#include <functional>

class QTimer;

class PlayWatchdog : public QObject {
    Q_OBJECT

public:
    static constexpr int DefaultTimeoutMs = 6000;

    // `hasMoved` answers whether the play got anywhere: a picture, a
    // position, an error or its end.
    explicit PlayWatchdog(std::function<bool()> hasMoved, QObject* parent = nullptr);

    void setTimeout(int milliseconds);
    int timeout() const;
    void setHasMoved(std::function<bool()> hasMoved);

    // A play began: look again after the time-out.
    void watch();
    // The play was stopped: nothing to look at.
    void cancel();
    bool watching() const;

signals:
    void stalled();

private:
    void look();

    std::function<bool()> hasMoved_;
    QTimer* timer_;
};
