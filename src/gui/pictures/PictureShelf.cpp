/*
 * Serves pictures from a shelf file embedded as a Qt resource, and paints any picture whose key
 * the shelf lacks. A single static Shelf holds the resource bytes, an index from key to pixel
 * location, the keys that had to be painted and, during a recording, every picture painted.
 * ShelvedImage reads the index on first use and returns QImages that point straight into the shelf
 * bytes. While a ShelfRecording lives, ShelvedImage instead paints and records every request, and
 * shelf() writes those pictures in the same layout that ReadShelf parses.
 */
#include "pictures/PictureShelf.h"

#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <QImage>
#include <QResource>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr quint32 ShelfMagic = 0x4C505332;   // "LPS2"
// Each picture's pixels start at a multiple of this in the file, so that they
// can be shown where they lie.
constexpr qint64 PixelAlignment = 16;

// Rounds up to the next multiple of 16: 37 gives (37 + 15) / 16 * 16 = 48, and 48 stays 48. Reader
// and writer both call it, so the padding written matches the offset read.
qint64 AlignedPixels(qint64 at)
{
    return (at + PixelAlignment - 1) / PixelAlignment * PixelAlignment;
}
const QString ShelfResource = QStringLiteral(":/pictures/shelf");

// Where a picture's pixels sit in the shelf file, and their shape.
struct ShelfEntry {
    // Points into Shelf::Data and stays valid only while that array is kept, which the static
    // shelf does for the life of the program.
    const char* Pixels = nullptr;
    // Format holds a QImage::Format value, checked against NImageFormats when the index is read.
    quint32 Width = 0, Height = 0, Format = 0, BytesPerLine = 0;
    double PixelRatio = 1.0;
};

struct Shelf {
    // Set before the first read attempt, so a missing or damaged shelf is not read again on later
    // requests.
    bool Read = false;
    QByteArray Data;   // the resource's bytes, uncompressed only when rcc compressed them
    QHash<QString, ShelfEntry> Entries;
    // Keys that had to be painted, each listed once, in order of first miss.
    QStringList Missing;
    bool Recording = false;
    std::vector<std::pair<QString, QImage>> Recorded;
};

Shelf& TheShelf()
{
    static Shelf shelf;
    return shelf;
}

// Reads the index of the shelf file; a damaged or foreign file counts as none.
void ReadShelf(Shelf& shelf)
{
    shelf.Read = true;
    const QResource resource(ShelfResource);
    if (!resource.isValid())
        return;
    // An uncompressed resource is wrapped without a copy; a compressed one is inflated into a new
    // array owned by Data. Either way, the entry pointers set below point into Data.
    shelf.Data = resource.compressionAlgorithm() == QResource::NoCompression
                     ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                               static_cast<qsizetype>(resource.size()))
                     : resource.uncompressedData();
    QDataStream in(shelf.Data);
    // Pinned to the version the writer in ShelfRecording::shelf uses, so the streamed QString and
    // double encodings agree.
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, count = 0;
    in >> magic >> count;
    if (magic != ShelfMagic)
        return;
    // Entries collect in a local hash and replace the shelf's index only after every entry passes
    // its checks, so one bad entry leaves the index empty.
    QHash<QString, ShelfEntry> entries;
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        ShelfEntry entry;
        in >> key >> entry.Width >> entry.Height >> entry.Format >> entry.BytesPerLine >> entry.PixelRatio;
        const qint64 bytes = qint64(entry.BytesPerLine) * entry.Height;
        // Pixels begin at the next 16-byte boundary after the entry's header. The check rejects a
        // stream error, a zero-sized image, pixels running past the end of the data, an unknown
        // format and a non-positive ratio.
        const qint64 at = AlignedPixels(in.device()->pos());
        if (in.status() != QDataStream::Ok || bytes <= 0 || at + bytes > shelf.Data.size() ||
            entry.Format >= QImage::NImageFormats || entry.PixelRatio <= 0)
            return;
        entry.Pixels = shelf.Data.constData() + at;
        // Skips the padding and the pixels, leaving the stream at the next entry's header.
        in.device()->seek(at + bytes);
        entries.insert(key, entry);
    }
    shelf.Entries = std::move(entries);
}

// The picture where it lies on the shelf (the shelf lives as long as the
// program); copied only when the resource left its pixels unaligned.
QImage TakeOff(const ShelfEntry& entry)
{
    const QImage inPlace(reinterpret_cast<const uchar*>(entry.Pixels), static_cast<int>(entry.Width),
                         static_cast<int>(entry.Height), static_cast<qsizetype>(entry.BytesPerLine),
                         static_cast<QImage::Format>(entry.Format));
    // The first QImage wraps the pixels without owning them. When their address is not a multiple
    // of four bytes, copy() gives the image its own buffer instead.
    QImage image = reinterpret_cast<quintptr>(entry.Pixels) % alignof(quint32) == 0 ? inPlace : inPlace.copy();
    image.setDevicePixelRatio(entry.PixelRatio);
    return image;
}

}   // namespace

QImage ShelvedImage(const QString& key, const std::function<QPixmap()>& paint)
{
    Shelf& shelf = TheShelf();
    // While recording, the shelf is bypassed: every request paints, and a repeated key is recorded
    // again each time.
    if (shelf.Recording) {
        QImage painted = paint().toImage();
        shelf.Recorded.emplace_back(key, painted);
        return painted;
    }
    if (!shelf.Read)
        ReadShelf(shelf);
    if (const auto found = shelf.Entries.constFind(key); found != shelf.Entries.cend()) {
        if (QImage picture = TakeOff(*found); !picture.isNull())
            return picture;
    }
    // A key whose entry exists but yields a null image is also counted as missing.
    if (!shelf.Missing.contains(key))
        shelf.Missing << key;
    return paint().toImage();
}

QPixmap ShelvedPicture(const QString& key, const std::function<QPixmap()>& paint)
{
    return QPixmap::fromImage(ShelvedImage(key, paint));
}

QStringList UnshelvedPictureKeys()
{
    return TheShelf().Missing;
}

ShelfRecording::ShelfRecording()
{
    // Clearing at both start and end means shelf() holds only the pictures asked for during this
    // recording's lifetime.
    TheShelf().Recording = true;
    TheShelf().Recorded.clear();
}

ShelfRecording::~ShelfRecording()
{
    TheShelf().Recording = false;
    TheShelf().Recorded.clear();
}

QByteArray ShelfRecording::shelf() const
{
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    // Each drawing once, whoever asked for it again.
    QHash<QString, QImage> unique;
    QStringList order;
    // Keys keep the order in which they were first seen, but a repeated key's later image
    // overwrites the earlier one.
    for (const auto& [key, image] : TheShelf().Recorded) {
        if (!unique.contains(key))
            order << key;
        unique.insert(key, image);
    }
    out << ShelfMagic << quint32(order.size());
    for (const QString& key : order) {
        const QImage& image = unique[key];
        out << key << quint32(image.width()) << quint32(image.height()) << quint32(image.format())
            << quint32(image.bytesPerLine()) << double(image.devicePixelRatio());
        const qint64 at = out.device()->pos();
        // Zero bytes pad to the same 16-byte boundary ReadShelf computes, so each picture's pixels
        // land where the reader looks for them.
        const QByteArray padding(static_cast<qsizetype>(AlignedPixels(at) - at), '\0');
        out.writeRawData(padding.constData(), static_cast<int>(padding.size()));
        // sizeInBytes is bytesPerLine times height, the length ReadShelf checks and skips.
        out.writeRawData(reinterpret_cast<const char*>(image.constBits()), static_cast<int>(image.sizeInBytes()));
    }
    return file;
}

bool ShelfRecording::complete() const
{
    const auto& recorded = TheShelf().Recorded;
    // An empty recording counts as complete.
    return std::none_of(recorded.cbegin(), recorded.cend(),
                        [](const auto& picture) { return picture.second.isNull(); });
}

QByteArray BuiltShelf()
{
    // Returns the shelf's bytes, inflated when compressed, or an empty array when the resource is
    // absent; unlike ReadShelf, it does not check the contents.
    const QResource resource(ShelfResource);
    if (!resource.isValid())
        return {};
    return resource.uncompressedData();
}
