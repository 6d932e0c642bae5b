/*
 * Builds the product's identity record once and derives window texts from a program name or
 * folder.
 */
#include "app/ProgramInfo.h"

const ProgramIdentity& Identity()
{
    // A function-local static, built on the first call and then shared by every caller.
    static const ProgramIdentity identity{
        QStringLiteral("Lumora iPhone Video Converter"),
        QStringLiteral("https://www.lumorasoft.example/"),
        QStringLiteral("Lumora Soft Studio"),
        QStringLiteral("https://www.lumorasoft.example/"),
        QStringLiteral("2008"),
        {{
            {QStringLiteral("Lumora DVD Ripper"), QStringLiteral("https://www.lumorasoft.example/dvd-ripper/")},
            {QStringLiteral("Lumora Audio Extractor"),
             QStringLiteral("https://www.lumorasoft.example/audio-extractor/")},
            {QStringLiteral("Lumora Video Joiner"), QStringLiteral("https://www.lumorasoft.example/video-joiner/")},
        }},
    };
    return identity;
}

QString ProgramNameLabelText(const QString& programName)
{
    const int blank = programName.indexOf(QLatin1Char(' '));
    // Everything after the first blank, so "Alpha Beta Gamma" gives "Beta Gamma".
    return blank < 0 ? programName : programName.mid(blank + 1);
}

QString MainCaption(const QString& programName, const QString& versionText)
{
    return programName + QStringLiteral(" V") + versionText;
}

QString HelpFilePath(const QString& programFolder)
{
    // programFolder is joined as given, so it must already end in a separator.
    return programFolder + QStringLiteral("Clipstream.html");
}
