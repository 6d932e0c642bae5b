/*
 * Keeps each profile's file name as item data beside its display name, and turns the selected
 * entry into a file through ProfileFileOf. Profile failures are worded as warnings, each shown
 * through ReportProfileProblem with the caption Profile and one OK button.
 */
#include "ui/ProfileSelector.h"

#include <QComboBox>

#include "base/FileProblems.h"
#include "platform/Platform.h"

void FillProfileCombo(QComboBox* combo, const std::vector<ProfileEntry>& entries)
{
    for (const ProfileEntry& entry : entries)
        combo->addItem(QString::fromStdString(entry.DisplayName), QString::fromStdString(entry.FileName));
    // Index -1 leaves the selector with no entry chosen until a caller picks one.
    combo->setCurrentIndex(-1);
}

void CopyProfileEntries(const QComboBox* from, QComboBox* to)
{
    for (int i = 0; i < from->count(); ++i)
        to->addItem(from->itemText(i), from->itemData(i));
    to->setCurrentIndex(-1);
}

std::string SelectedProfileFile(const QString& programFolder, const QComboBox* combo)
{
    const int index = combo->currentIndex();
    if (index < 0)
        return {};
    const std::string name = combo->itemText(index).toStdString();
    std::vector<ProfileEntry> entries;
    // With stored item data, that pair is the only entry ProfileFileOf gets; without it,
    // ProfileFileOf gets an empty list and only the name.
    if (const QString found = combo->itemData(index).toString(); !found.isEmpty())
        entries.push_back({name, found.toStdString()});
    return ProfileFileOf(programFolder.toStdString(), entries, name);
}

void ReportProfileLoad(Platform& platform, QWidget* owner, const std::string& file, const Result<ProfileLoad>& load)
{
    const QString shownFile = QString::fromStdString(file);
    // A refused load and a load with a defect each give one message; a load with neither shows
    // none.
    if (!load) {
        ReportProfileProblem(platform, owner,
                             QStringLiteral("The profile \"%1\" can't be read.\n\n%2")
                                 .arg(shownFile, QString::fromStdString(load.refusal().Reason)));
    } else if (!load->Defect.empty()) {
        ReportProfileProblem(platform, owner,
                             QStringLiteral("The profile \"%1\" is faulty and was loaded only up to the "
                                            "faulty parameter.\n\n%2")
                                 .arg(shownFile, QString::fromStdString(load->Defect)));
    }
}

void ReportProfileProblem(Platform& platform, QWidget* owner, const QString& text)
{
    platform.showMessage(owner, QStringLiteral("Profile"), text, MessageIcon::Warning, MessageButtons::Ok);
}

void ReportUnlistedProfiles(Platform& platform, QWidget* owner, const std::vector<std::string>& files)
{
    if (files.empty())
        return;
    std::vector<FileProblem> problems;
    // Every file gets the same reason, NameNotUtf8Reason, and the intro is singular when there is
    // one file.
    for (const std::string& file : files)
        problems.push_back({file, NameNotUtf8Reason});
    const std::string intro = files.size() == 1 ? "This profile is not listed:" : "These profiles are not listed:";
    ReportProfileProblem(platform, owner, QString::fromStdString(DescribeFileProblems(intro, problems)));
}
