/*
 * Builds the key that says whether a saved picture of the main window still fits this start, and
 * reads and writes the cache file holding that picture. FirstSightKey hashes, in a fixed order,
 * the executable's stamp, the Qt version, the program folder's files, the display, chosen
 * environment variables and the font set-up, so a change in any of them gives a different key.
 * WriteFirstSight stores the key, title, picture header and raw 32-bit pixels. ReadFirstSight
 * takes the file only when every header field checks out, and maps the pixels straight into a
 * QImage.
 */
#include "window/FirstSight.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>

#include <memory>

namespace {

constexpr quint32 Magic = 0x4c4d4653;   // "LMFS"
constexpr quint32 FormatVersion = 1;
// Widths and heights above this are refused when read, so a damaged header can ask for at most
// 16384 × 16384 × 4 = 1,073,741,824 bytes of pixels.
constexpr int LargestSide = 16384;

// Adds the path and, when it exists, its size and modification time in milliseconds; a missing
// path adds "-", so a file that appears or vanishes also changes the key.
void addStamp(QCryptographicHash& hash, const QString& path)
{
    const QFileInfo info(path);
    hash.addData(path.toUtf8());
    if (!info.exists()) {
        hash.addData("-");
        return;
    }
    hash.addData(QByteArray::number(info.size()) + ' ' + QByteArray::number(info.lastModified().toMSecsSinceEpoch()));
}

// The variables that change how Qt lays out and draws: its own, the locale,
// the fonts and the desktop's theme; not those that change at every login.
bool drawsDifferently(const QString& name)
{
    static const QStringList prefixes{QStringLiteral("QT_"), QStringLiteral("LC_"), QStringLiteral("FONTCONFIG_"),
                                      QStringLiteral("GTK_"), QStringLiteral("KDE_")};
    static const QStringList names{QStringLiteral("LANG"),
                                   QStringLiteral("LANGUAGE"),
                                   QStringLiteral("HOME"),
                                   QStringLiteral("DESKTOP_SESSION"),
                                   QStringLiteral("XDG_CURRENT_DESKTOP"),
                                   QStringLiteral("XDG_SESSION_TYPE"),
                                   QStringLiteral("XDG_CONFIG_HOME"),
                                   QStringLiteral("XDG_CONFIG_DIRS"),
                                   QStringLiteral("XDG_DATA_HOME"),
                                   QStringLiteral("XDG_DATA_DIRS")};
    // Exact names first, then prefixes: QT_SCALE_FACTOR counts through its prefix, while
    // XDG_RUNTIME_DIR matches neither list and is left out.
    if (names.contains(name))
        return true;
    for (const QString& prefix : prefixes)
        if (name.startsWith(prefix))
            return true;
    return false;
}

void addFontSetUp(QCryptographicHash& hash)
{
    const QString home = QDir::homePath();
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    const QString data = qEnvironmentVariable("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    // A font added or removed, or the configuration edited, touches one of these.
    for (const QString& path :
         {QStringLiteral("/etc/fonts"), QStringLiteral("/etc/fonts/conf.d"), QStringLiteral("/etc/fonts/fonts.conf"),
          QStringLiteral("/etc/fonts/local.conf"), QStringLiteral("/usr/share/fonts"),
          QStringLiteral("/usr/local/share/fonts"), QStringLiteral("/var/cache/fontconfig"),
          config + QStringLiteral("/fontconfig"), config + QStringLiteral("/fontconfig/conf.d"),
          config + QStringLiteral("/fontconfig/fonts.conf"), home + QStringLiteral("/.fonts.conf"),
          home + QStringLiteral("/.fonts"), data + QStringLiteral("/fonts")})
        addStamp(hash, path);
}

void addDisplay(QCryptographicHash& hash)
{
    hash.addData(QGuiApplication::platformName().toUtf8());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        hash.addData(QByteArray::number(screen->devicePixelRatio()) + ' ' +
                     QByteArray::number(screen->logicalDotsPerInchX()) + ' ' +
                     QByteArray::number(screen->logicalDotsPerInchY()) + ' ' + QByteArray::number(screen->depth()));
}

void addProgramFolder(QCryptographicHash& hash, const QString& programFolder)
{
    // Names are appended with no separator of their own, so the folder is expected to end with
    // one.
    hash.addData(programFolder.toUtf8());
    // Written again at every close, mostly with the same bytes: its content counts, not its time.
    QFile preferences(programFolder + QStringLiteral("Preferences.ini"));
    if (preferences.open(QIODevice::ReadOnly))
        hash.addData(QCryptographicHash::hash(preferences.readAll(), QCryptographicHash::Sha256));
    const QDir profiles(programFolder + QStringLiteral("Profiles"));
    // Sorted by name, so the order in which the folder lists its files can't change the key;
    // hidden files count too.
    for (const QFileInfo& profile : profiles.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        addStamp(hash, profile.filePath());
    // Left behind by a session that did not end: the next start offers its tasks.
    addStamp(hash, programFolder + QStringLiteral("Tasks.journal"));
}

}   // namespace

QByteArray FirstSightKey(const QString& programFolder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Changing this label makes every stored key stale.
    hash.addData(QByteArrayView("first sight 1"));
    addStamp(hash, QCoreApplication::applicationFilePath());
    hash.addData(qVersion());
    addProgramFolder(hash, programFolder);
    addDisplay(hash);
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QStringList names = environment.keys();
    // Sorted so that the order in which the environment lists its variables does not change the
    // key; each kept variable adds one name=value line.
    names.sort();
    for (const QString& name : std::as_const(names))
        if (drawsDifferently(name))
            hash.addData((name + QLatin1Char('=') + environment.value(name) + QLatin1Char('\n')).toUtf8());
    addFontSetUp(hash);
    // The hex text of the SHA-256 digest, 64 characters long, which ReadFirstSight compares byte
    // for byte with the stored one.
    return hash.result().toHex();
}

QString FirstSightFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/lumora/window-first-sight");
}

std::optional<FirstSight> ReadFirstSight(const QString& file, const QByteArray& key)
{
    auto source = std::make_unique<QFile>(file);
    // No file yet, or one that can't be opened, gives nothing, as does any failed check below.
    if (!source->open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream in(source.get());
    quint32 magic = 0, version = 0, format = 0;
    QByteArray storedKey;
    FirstSight sight;
    qint32 width = 0, height = 0;
    double pixelRatio = 0;
    in >> magic >> version >> storedKey;
    // Checked before anything else is read, so a picture saved for another key is never parsed
    // further.
    if (magic != Magic || version != FormatVersion || storedKey != key)
        return std::nullopt;
    in >> sight.Title >> width >> height >> pixelRatio >> format;
    const auto imageFormat = static_cast<QImage::Format>(format);
    // A short header leaves the stream's status not Ok; the ratio test written as a negation also
    // refuses NaN; only the two formats WriteFirstSight produces are taken.
    if (in.status() != QDataStream::Ok || width <= 0 || height <= 0 || width > LargestSide || height > LargestSide ||
        !(pixelRatio >= 1 && pixelRatio <= 8) ||
        (imageFormat != QImage::Format_RGB32 && imageFormat != QImage::Format_ARGB32_Premultiplied))
        return std::nullopt;
    // Mapped, not copied: the pixels go to the screen once, straight from the
    // file, which stays open as long as the picture lives.
    const qint64 offset = source->pos();
    const qint64 bytes = qint64(width) * height * 4;
    // The rest of the file must hold exactly the pixels: an 800 × 600 picture needs 1,920,000
    // bytes after the header, and a shorter or longer file is refused, not mapped.
    const uchar* pixels = source->size() - offset == bytes ? source->map(offset, bytes) : nullptr;
    if (!pixels)
        return std::nullopt;
    // The QFile is released to the image's cleanup function, which deletes it once the last copy
    // of the picture is gone, so the file stays open exactly as long as the pixels are used.
    sight.Picture = QImage(
        pixels, width, height, width * 4, imageFormat, [](void* mapped) { delete static_cast<QFile*>(mapped); },
        source.release());
    // Restores the logical size: 1600 × 1200 pixels at ratio 2 are drawn as 800 × 600.
    sight.Picture.setDevicePixelRatio(pixelRatio);
    return sight;
}

bool WriteFirstSight(const QString& file, const QByteArray& key, const FirstSight& sight)
{
    // A shared copy; the conversion and copy below leave the caller's picture untouched.
    QImage picture = sight.Picture;
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32_Premultiplied)
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.bytesPerLine() != picture.width() * 4)   // rows packed as the reader expects
        picture = picture.copy();
    // A null picture, or one whose conversion failed, writes nothing; the cache folder is made
    // when it is missing.
    if (picture.isNull() || !QDir().mkpath(QFileInfo(file).path()))
        return false;
    // QSaveFile writes beside the target and replaces it only on commit, so a failed write leaves
    // the old file in place and a reader never sees half a file.
    QSaveFile target(file);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    // What the window showed is the user's own business.
    target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QDataStream out(&target);
    // The same fields in the same order as ReadFirstSight reads them; the pixels follow with no
    // length, so the reader finds them at its stream position and checks their size against the
    // file's end.
    out << Magic << FormatVersion << key << sight.Title << qint32(picture.width()) << qint32(picture.height())
        << picture.devicePixelRatio() << quint32(picture.format());
    const auto bytes = static_cast<int>(picture.sizeInBytes());
    if (out.writeRawData(reinterpret_cast<const char*>(picture.constBits()), bytes) != bytes)
        return false;
    return target.commit();
}
