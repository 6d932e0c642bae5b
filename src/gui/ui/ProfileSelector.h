#pragma once
// A profile selector (cmbProfile) lists display names and keeps, beside each,
// the file name the profile was found with, so "x.APF" is opened as "x.APF".
// Loading a profile tells the user about a faulty file.
#include <QString>
#include <string>
#include <vector>

#include "profiles/EditedProfile.h"
#include "profiles/ProfileModel.h"

class Platform;
class QComboBox;
class QWidget;

// Appends the entries in order; selects none.
void FillProfileCombo(QComboBox* combo, const std::vector<ProfileEntry>& entries);
// Copies the entries of one selector into another, so that positions correspond.
void CopyProfileEntries(const QComboBox* from, QComboBox* to);
// The profile file of the entry the selector shows; empty when none is selected.
std::string SelectedProfileFile(const QString& programFolder, const QComboBox* combo);

// Tells the user, in one message owned by `owner`, about a profile file that
// can't be read or was loaded only up to a faulty parameter.
void ReportProfileLoad(Platform& platform, QWidget* owner, const std::string& file, const Result<ProfileLoad>& load);

// One message naming the profile files left out of the selector, if any.
void ReportUnlistedProfiles(Platform& platform, QWidget* owner, const std::vector<std::string>& files);

// One message about a profile file, owned by the window concerned.
void ReportProfileProblem(Platform& platform, QWidget* owner, const QString& text);
