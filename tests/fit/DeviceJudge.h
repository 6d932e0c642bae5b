#pragma once
// Outputs judged as the device a profile names would judge them. The inputs
// are shaped like phone, camcorder, disc, download and screen-recording files;
// the judge holds ffprobe's facts of an output against the profile's device
// limits and its own size choice. Shared by the fit tests and quality_bench.
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "profiles/ProfileModel.h"

// One input: how the encoder makes it, and the picture it shows.
struct DeviceInput {
    QString Name;
    QStringList Make;   // encoder arguments before the output path
    QString Remux;      // arguments of a second pass (a rotation tag), or empty
    double ShownWidth = 0, ShownHeight = 0;
    bool Interlaced = false;
};

// The input shapes every device profile is tried on.
std::vector<DeviceInput> DeviceInputs();

// Makes the input at path with the encoder.
bool MakeDeviceInput(const QString& encoder, const DeviceInput& input, const QString& path);

// What of the output at path the profile's device would not play, one
// sentence each; empty when it plays all of it. A profile that names no
// device is judged only for being playable at all.
std::vector<std::string> DeviceMisfits(const QString& encoder, const Profile& profile, const DeviceInput& input,
                                       const QString& output);

// When each picture of the video at path is shown, in seconds, in order.
std::vector<double> PictureTimes(const QString& encoder, const QString& path);

// The most of the sorted times that fall within any one second.
int MostInOneSecond(const std::vector<double>& times);
