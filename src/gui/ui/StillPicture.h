#pragma once
// A background or decoration picture at a fixed place, painted from the
// image as it is: a QLabel showing a pixmap scaled to itself copies the
// picture twice on its first paint, and the main window has a dozen.
#include <QImage>
#include <QLabel>

class StillPicture : public QLabel {
public:
    explicit StillPicture(QWidget* parent = nullptr);
    // Shown stretched to the picture's place, like a label's scaled contents.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};
