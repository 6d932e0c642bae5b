#pragma once
#include <array>
#include <string>

#include "profiles/EditedProfile.h"
#include "settings/EndActions.h"
#include "ui/ProfileGrids.h"
#include "ui/OwnedDialog.h"

class Platform;
class Session;
class CollapsibleSection;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QToolButton;
struct PreferenceValues;

// The settings dialog: preferences on "General", profile defaults on
// "Profiles". Created once at start and only hidden. Its General-page controls
// show the session's run choices and hand every change to it at once (Cancel
// undoes nothing); the output folder and the accepted inputs are a draft that
// OK hands over. The Profiles page's grids are built the first time that page
// is shown or a profile is loaded into them.
class TSettingForm : public OwnedDialog {
    Q_OBJECT

public:
    TSettingForm(QWidget* owner, Session& session, Platform& platform);

    // Opening from the main window: "Settings" shows the General page;
    // "Detail" shows the Profiles page with the profile at `profilePosition`.
    void showGeneralPage();
    void showProfilesPage(int profilePosition);

signals:
    // The preferences file can't be read or written.
    void preferencesProblem(const QString& reason);
    // OK wrote the grids into this profile's file.
    void profileSaved(const QString& profileName);

protected:
    void showEvent(QShowEvent* event) override;
    // What the first showing needs: the Browse icon, and the Profiles page
    // when the dialog opens on it.
    void BuildContents() override;

private:
    // The General page's values, and setting them (rdbRename follows rdbOverWrite).
    PreferenceValues preferenceValues() const;
    void showPreferenceValues(const PreferenceValues& values);

    void btnOKClick();
    void btnCancelClick();
    void btnDefaultClick();
    void sbtnBrowseClick();
    void cmbProfileChange();
    void btnSaveAsClick();

    ParameterGrids grids() const;
    // The rest of the Profiles page: its grids, once.
    void EnsureProfilesPage();
    bool profilesPageBuilt_ = false;

    QTabWidget* pgcSetting = nullptr;
    QWidget* tabGeneral = nullptr;
    QWidget* tabProfiles = nullptr;
    QPushButton* btnDefault = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    QLabel* labOutputDir = nullptr;
    QLineEdit* edtOutputDir = nullptr;
    QToolButton* sbtnBrowse = nullptr;
    QLabel* labSyn = nullptr;
    QComboBox* cmbSyn = nullptr;
    QFrame* Bevel1 = nullptr;
    // One per end action, in the table's order, named as its row says.
    std::array<QCheckBox*, EndActionCount> chkEndActions{};
    QGroupBox* gpbOverWrite = nullptr;
    QRadioButton* rdbOverWrite = nullptr;
    QRadioButton* rdbRename = nullptr;
    QLabel* labJobs = nullptr;
    QSpinBox* speJobs = nullptr;
    QLabel* labStall = nullptr;
    QSpinBox* speStall = nullptr;
    QCheckBox* chkNotify = nullptr;
    QCheckBox* chkAllMedia = nullptr;
    QCheckBox* chkKeepFitting = nullptr;
    QCheckBox* chkBurnSubtitles = nullptr;

    QComboBox* cmbProfile = nullptr;
    QPushButton* btnSaveAs = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    CollapsibleSection* secVideo = nullptr;
    CollapsibleSection* secAudio = nullptr;
    CollapsibleSection* secAdvanced = nullptr;
    ValueListGrid* vleVideo = nullptr;
    ValueListGrid* vleAudio = nullptr;
    ValueListGrid* vleAdvanced = nullptr;

    void BuildLayout();
    void BuildGeneralPage();
    void BuildRunControls(QWidget* page);
    void FormCreate();
    void FormShow();
    void LoadPreferencesIntoDialog();
    void SavePreferencesFromDialog();
    // Writes the edited values into the profile file; tells the user when it can't.
    bool SaveGridsToProfile(const std::string& profileFile);
    // The edited values and their choices, for storing them as the new defaults.
    ShownRowLookup editedRows() const;
    void SaveProfileAs(const std::string& source, const std::string& target);
    void parameterGridMouseDown();
    std::string selectedProfileFile() const;
    void reportProfileProblem(const QString& text);

    // The General page's run choices into the session.
    void applyRunChoices();
    void connectRunChoices();

    Session& session_;
    Platform& platform_;
    // The profile the Profiles page shows, with the new defaults typed or
    // picked in its grids until OK stores them; its grids are its view.
    EditedProfile profile_;
    ParameterGridsView* gridsView_ = nullptr;
};
