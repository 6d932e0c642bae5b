#pragma once
// DVD-like clips with picture subtitles. The encoder can't draw text into
// bitmap subtitles, so the subtitles are written here as a Blu-ray
// presentation graphics stream (.sup): one solid white block on a clear
// canvas, shown for a while. The encoder then turns each into DVD subtitles
// beside an MPEG-2 picture and AC-3 sound in Matroska.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

// Where a block shows on the canvas, and when.
struct SubtitleBlock {
    int X = 0, Y = 0, Width = 0, Height = 0;
    double From = 0, To = 0;   // seconds
};

namespace picture_subtitles {

inline void Put(QByteArray& out, unsigned value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// One segment: "PG", its time in 90 kHz ticks (the decode time left 0),
// its type and its data.
inline QByteArray Segment(double seconds, int type, const QByteArray& data)
{
    QByteArray out("PG");
    Put(out, static_cast<unsigned>(seconds * 90000), 4);
    Put(out, 0, 4);
    Put(out, static_cast<unsigned>(type), 1);
    Put(out, static_cast<unsigned>(data.size()), 2);
    return out + data;
}

enum : int { Palette = 0x14, Object = 0x15, Composition = 0x16, Window = 0x17, End = 0x80 };

// A display set: the block shown (a new epoch, one object) or the canvas cleared.
inline QByteArray DisplaySet(int canvasWidth, int canvasHeight, const SubtitleBlock& block, double at, int number,
                             bool shown)
{
    QByteArray composition;
    Put(composition, static_cast<unsigned>(canvasWidth), 2);
    Put(composition, static_cast<unsigned>(canvasHeight), 2);
    Put(composition, 0x10, 1);   // frame rate code
    Put(composition, static_cast<unsigned>(number), 2);
    Put(composition, shown ? 0x80 : 0x00, 1);   // epoch start, or a normal update
    Put(composition, 0, 1);                     // no palette-only update
    Put(composition, 0, 1);                     // palette 0
    Put(composition, shown ? 1 : 0, 1);         // objects shown
    if (shown) {
        Put(composition, 0, 2);   // object 0
        Put(composition, 0, 1);   // in window 0
        Put(composition, 0, 1);   // not cropped
        Put(composition, static_cast<unsigned>(block.X), 2);
        Put(composition, static_cast<unsigned>(block.Y), 2);
    }
    QByteArray window;
    Put(window, 1, 1);
    Put(window, 0, 1);
    for (const int value : {block.X, block.Y, block.Width, block.Height})
        Put(window, static_cast<unsigned>(value), 2);
    QByteArray out = Segment(at, Composition, composition) + Segment(at, Window, window);
    if (shown) {
        QByteArray palette;
        Put(palette, 0, 2);   // palette 0, version 0
        for (const unsigned value : {1u, 235u, 128u, 128u, 255u})
            Put(palette, value, 1);   // entry 1: opaque white (Y, Cr, Cb, alpha)
        // Each line one run of colour 1, then the line's end.
        QByteArray lines;
        for (int line = 0; line < block.Height; ++line) {
            Put(lines, 0, 1);
            Put(lines, 0xC000u | static_cast<unsigned>(block.Width), 2);
            Put(lines, 1, 1);
            Put(lines, 0, 2);
        }
        QByteArray object;
        Put(object, 0, 2);      // object 0
        Put(object, 0, 1);      // version 0
        Put(object, 0xC0, 1);   // first and last part
        Put(object, static_cast<unsigned>(lines.size() + 4), 3);
        Put(object, static_cast<unsigned>(block.Width), 2);
        Put(object, static_cast<unsigned>(block.Height), 2);
        out += Segment(at, Palette, palette) + Segment(at, Object, object + lines);
    }
    return out + Segment(at, End, {});
}

}   // namespace picture_subtitles

// The stream of one block, starting with a clear canvas at 0 so it starts
// when the picture does.
inline QByteArray PgsBlock(int canvasWidth, int canvasHeight, const SubtitleBlock& block)
{
    using picture_subtitles::DisplaySet;
    return DisplaySet(canvasWidth, canvasHeight, block, 0, 0, false) +
           DisplaySet(canvasWidth, canvasHeight, block, block.From, 1, true) +
           DisplaySet(canvasWidth, canvasHeight, block, block.To, 2, false);
}

// A second of 720x480 NTSC DVD video (dark grey) with sound and one DVD
// subtitle track per block, the track at forcedTrack (-1: none) marked forced.
inline bool MakeDvdClip(const QString& path, const std::vector<SubtitleBlock>& blocks, int forcedTrack)
{
    QStringList args{QStringLiteral("-v"),
                     QStringLiteral("error"),
                     QStringLiteral("-y"),
                     QStringLiteral("-f"),
                     QStringLiteral("lavfi"),
                     QStringLiteral("-i"),
                     QStringLiteral("color=c=0x202020:s=720x480:r=30000/1001:d=1"),
                     QStringLiteral("-f"),
                     QStringLiteral("lavfi"),
                     QStringLiteral("-i"),
                     QStringLiteral("sine=sample_rate=48000:d=1")};
    QStringList maps{QStringLiteral("-map"), QStringLiteral("0:v"), QStringLiteral("-map"), QStringLiteral("1:a")};
    for (std::size_t track = 0; track < blocks.size(); ++track) {
        const QString sup = path + QStringLiteral(".%1.sup").arg(track);
        QFile file(sup);
        if (!file.open(QIODevice::WriteOnly) || file.write(PgsBlock(720, 480, blocks[track])) < 0)
            return false;
        file.close();
        // Each block lasts until the canvas is cleared, not for ever.
        args << QStringLiteral("-fix_sub_duration") << QStringLiteral("-i") << sup;
        maps << QStringLiteral("-map") << QStringLiteral("%1:s").arg(track + 2);
        maps << QStringLiteral("-disposition:s:%1").arg(track)
             << (static_cast<int>(track) == forcedTrack ? QStringLiteral("forced") : QStringLiteral("0"));
    }
    args << maps << QStringLiteral("-c:v") << QStringLiteral("mpeg2video") << QStringLiteral("-c:a")
         << QStringLiteral("ac3") << QStringLiteral("-c:s") << QStringLiteral("dvdsub") << path;
    return QProcess::execute(QStringLiteral(LUMORA_FFMPEG), args) == 0;
}
