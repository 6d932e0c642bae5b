#pragma once
// The windows' pictures are painted when the program is built, not on every
// start: the build runs the picture maker, which paints each picture the
// windows show once, at the size they show it, into a shelf file kept in the
// program's resources. A picture comes off the shelf by its key; one the
// shelf lacks (another size, or a build without the shelf) is painted then.
#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>

// The picture named `key` (the key says all its look depends on: drawing,
// size, colour, state): off the shelf, else painted by `paint`. As an image it
// is shown from where it lies on the shelf, without a copy.
QImage ShelvedImage(const QString& key, const std::function<QPixmap()>& paint);
QPixmap ShelvedPicture(const QString& key, const std::function<QPixmap()>& paint);

// The keys asked for since the start that the shelf lacked.
QStringList UnshelvedPictureKeys();

// While one lives, every picture asked for is painted and kept; shelf()
// returns them as a shelf file (what the picture maker writes).
class ShelfRecording {
public:
    ShelfRecording();
    ~ShelfRecording();
    ShelfRecording(const ShelfRecording&) = delete;
    ShelfRecording& operator=(const ShelfRecording&) = delete;
    QByteArray shelf() const;
    // True when every picture asked for came out drawn (a drawing from a file
    // the build can't read comes out empty).
    bool complete() const;
};

// The shelf the build made, as its file.
QByteArray BuiltShelf();
