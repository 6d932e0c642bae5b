// Profiles, parameter grids and preferences on the main window.
#include "window/MainForm.h"

#include <QComboBox>
#include <QLineEdit>

#include "ui/ProfileGrids.h"
#include "ui/ProfileSelector.h"
#include "ui/SettingForm.h"
#include "ui/SizeForm.h"
#include "settings/Preferences.h"
#include "ui/ValueListGrid.h"
#include "session/Session.h"

namespace {

const QString VideoSize = QStringLiteral("Video Size");
const QString CustomSize = QStringLiteral("Custom Size");

}   // namespace

void TMainForm::FillProfileSelector()
{
    const std::vector<std::string> refused = session_.listProfiles();
    FillProfileCombo(cmbProfile, session_.profiles());
    ReportUnlistedProfiles(platform_, this, refused);
    // The selector shows the session's profile, however it was chosen.
    connect(&session_, &Session::profileSelected, cmbProfile, &QComboBox::setCurrentIndex);
}

void TMainForm::ConnectProfileGrids()
{
    auto* view = new ParameterGridsView({vleVideo, vleAudio, vleAdvanced}, this);
    connect(view, &ParameterGridsView::edited, &session_, &Session::setProfileValue);
    connect(&session_, &Session::profileChanged, view, [this, view] { view->showProfile(session_.profile()); });
    connect(&session_, &Session::profileValueChanged, view, &ParameterGridsView::showValue);
}

void TMainForm::cmbProfileChange()
{
    // The session's new profile fills the grids before anything is told.
    const Result<ProfileLoad> load = session_.selectProfile(cmbProfile->currentIndex());
    ReportProfileLoad(platform_, this, session_.profileFile(), load);
}

void TMainForm::ReloadSavedProfile(const QString& profileName)
{
    if (QString::fromStdString(session_.profileName()) == profileName)
        cmbProfileChange();
}

void TMainForm::ShowCustomSize(const QString& size)
{
    vleVideo->setValueOf(VideoSize, size);
}

void TMainForm::DropUnchosenCustomSize()
{
    const int row = vleVideo->findRow(VideoSize);
    if (row >= 0 && vleVideo->value(row) == CustomSize)
        vleVideo->setValue(row, QStringLiteral("Original Size"));
}

void TMainForm::vleVideoStringsChange()
{
    if (sizeForm_ && vleVideo->currentKey() == VideoSize && vleVideo->valueOf(VideoSize) == CustomSize)
        sizeForm_->showOwned();
}

void TMainForm::parameterGridMouseDown()
{
    // The key cell of the current row shows which grid has the focus; the
    // options grid's press and click repaint the same four.
    for (ValueListGrid* grid : {vleOutput, vleVideo, vleAudio, vleAdvanced})
        grid->viewport()->update();
}

void TMainForm::RestorePreferences()
{
    const Session::Restored restored = session_.restorePreferences();
    if (!restored.Problem.empty())
        ReportPreferencesProblem(QString::fromStdString(restored.Problem));
    ReportProfileLoad(platform_, this, session_.profileFile(), restored.Load);
}

void TMainForm::SavePreferences()
{
    // The output folder in use is the main window's, whatever the dialog shows.
    const std::string problem = session_.savePreferences();
    if (!problem.empty())
        ReportPreferencesProblem(QString::fromStdString(problem));
}

void TMainForm::tbtnSettingClick()
{
    if (settingForm_)
        settingForm_->showGeneralPage();
}

void TMainForm::bbtnSettingClick()
{
    if (settingForm_)
        settingForm_->showProfilesPage(session_.profilePosition());
}
