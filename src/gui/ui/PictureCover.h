#pragma once
// Covers its parent with a picture of what the parent is about to show,
// painted pixel for pixel, and says once when the picture has been painted.
#include <QImage>
#include <QWidget>

class PictureCover : public QWidget {
    Q_OBJECT
public:
    PictureCover(QImage picture, QWidget* parent);

signals:
    // After the first frame with the picture, once the loop is free again.
    void firstPainted();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    bool painted_ = false;
};
