#pragma once
// The main window as it looked the moment it was first shown, kept in the
// user's cache so that the next start can show the same pixels at once while
// the controls are being made. A picture counts only for the start it was
// taken for: the same program, program folder, preferences, profiles,
// display, environment and font set-up (its key).
#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

struct FirstSight {
    QImage Picture;   // the window's client area, at the screen's pixel ratio
    QString Title;    // the window's title
};

// What the first sight depends on, read without making any control; needs
// the application object.
QByteArray FirstSightKey(const QString& programFolder);

// The cache file of the pictures.
QString FirstSightFile();

// The picture kept for key; nothing when none is, the key differs or the file
// is not one of ours.
std::optional<FirstSight> ReadFirstSight(const QString& file, const QByteArray& key);

// Replaces the picture in file; false when it can't be written (the next
// start just makes its controls first, as without one).
bool WriteFirstSight(const QString& file, const QByteArray& key, const FirstSight& sight);
