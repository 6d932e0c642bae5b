#pragma once
// The machine-readable probe: ffprobe of the encoder's own installation asked
// for its JSON report of the streams and the container. Its fields are the
// streams' own; a title, comment or file name can't pose as a stream, a
// length or a rotation the way they can in the encoder's banner.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

#include "media/ProbeParser.h"

// ffprobe beside the file the encoder path leads to (it is often a link),
// else the one on the PATH; empty when there is none.
QString MachineProbeProgram(const QString& encoderPath);

QStringList MachineProbeArgs(const std::string& inputPath);

// The facts of a report (Facts.Machine set), the length as "HH:MM:SS.hh" and
// the size as the banner shows it; nothing when the text holds no report
// with a stream (the banner is read instead).
std::optional<ProbeResult> ReadProbeJson(const QByteArray& text);
