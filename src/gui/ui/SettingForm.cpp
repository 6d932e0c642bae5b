#include "ui/SettingForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>


#include "base/PathText.h"
#include "ui/OutputFolderChoice.h"
#include "platform/Platform.h"
#include "session/Session.h"
#include "ui/FolderIcon.h"
#include "ui/FormFont.h"
#include "profiles/ProfileSaving.h"
#include "ui/ProfileSelector.h"
#include "settings/Preferences.h"
#include "ui/CollapsibleSection.h"
#include "ui/ValueListGrid.h"
#include "ui/WidgetMaking.h"

namespace {

constexpr int KeyColumnWidth = 160;
// Where captions that need more room may reach on the General page.
constexpr int PageRightEdge = 377;
constexpr int GroupMargin = 8;

QCheckBox* makeCheckBox(QWidget* parent, const char* name, const char* caption, const QRect& geometry)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    return box;
}

QRadioButton* makeRadioButton(QWidget* parent, const char* name, const char* caption, const QRect& geometry)
{
    auto* button = new QRadioButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    return button;
}

ValueListGrid* makeGrid(const char* name)
{
    auto* grid = new ValueListGrid(KeyColumnWidth);
    grid->setObjectName(QLatin1String(name));
    grid->fitHeightToRows();
    return grid;
}

// Where "Load Default" sends the output when the defaults name no folder
// that exists: the user's Videos folder where there is one, else the program folder.
std::string DefaultOutputFolder(const QString& programFolder)
{
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (!videos.isEmpty() && QFileInfo(videos).isDir())
        return AddTrailingBackslash(videos.toStdString());
    return programFolder.toStdString();
}

}   // namespace

TSettingForm::TSettingForm(QWidget* owner, Session& session, Platform& platform)
    : OwnedDialog(owner, QStringLiteral("Settings"), 391, 498),
      session_(session),
      platform_(platform)
{
    setObjectName(QStringLiteral("TSettingForm"));
    UseFormFont(this);
    BuildLayout();
    FormCreate();
}

void TSettingForm::BuildLayout()
{
    pgcSetting = new QTabWidget(this);
    pgcSetting->setObjectName(QStringLiteral("pgcSetting"));
    pgcSetting->setGeometry(0, 5, 391, 442);
    tabGeneral = new QWidget;
    tabGeneral->setObjectName(QStringLiteral("tabGeneral"));
    tabProfiles = new QWidget;
    tabProfiles->setObjectName(QStringLiteral("tabProfiles"));
    pgcSetting->addTab(tabGeneral, QStringLiteral("     General     "));
    pgcSetting->addTab(tabProfiles, QStringLiteral("     Profiles     "));
    BuildGeneralPage();
    // The profile list is the main window's at start, so the selector is made now.
    cmbProfile = new QComboBox(tabProfiles);
    cmbProfile->setObjectName(QStringLiteral("cmbProfile"));
    cmbProfile->setGeometry(8, 7, 283, 21);
    cmbProfile->setAccessibleName(QStringLiteral("Profile"));

    btnDefault = makeButton(this, "btnDefault", "&Load Default", QRect(16, 461, 89, 25));
    btnOK = makeButton(this, "btnOK", "&OK", QRect(208, 461, 75, 25));
    btnCancel = makeButton(this, "btnCancel", "&Cancel", QRect(296, 461, 75, 25));
    // Enter is OK wherever the focus is; resetting every preference takes a
    // click or Space on the button itself, never a stray Enter.
    btnOK->setDefault(true);
    btnDefault->setAutoDefault(false);

    connect(btnDefault, &QPushButton::clicked, this, &TSettingForm::btnDefaultClick);
    connect(btnOK, &QPushButton::clicked, this, &TSettingForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TSettingForm::btnCancelClick);
    connect(sbtnBrowse, &QToolButton::clicked, this, &TSettingForm::sbtnBrowseClick);
    connect(cmbProfile, qOverload<int>(&QComboBox::activated), this, &TSettingForm::cmbProfileChange);
    // The Profiles page's grids are made when that page is first shown.
    connect(pgcSetting, &QTabWidget::currentChanged, this, [this] {
        if (pgcSetting->currentWidget() == tabProfiles)
            EnsureProfilesPage();
    });
}

void TSettingForm::BuildGeneralPage()
{
    QWidget* page = tabGeneral;
    labOutputDir = makeLabel(page, "labOutputDir", "Default Output Path:", QPoint(8, 19));
    edtOutputDir = new QLineEdit(page);
    edtOutputDir->setObjectName(QStringLiteral("edtOutputDir"));
    edtOutputDir->setGeometry(112, 16, 225, 21);
    labOutputDir->setBuddy(edtOutputDir);
    edtOutputDir->setAccessibleName(QStringLiteral("Default Output Path"));
    // Its picture comes with the first showing: looking up the style's icons loads the image plug-ins.
    sbtnBrowse = makeFlatButton(page, "sbtnBrowse", "", QRect(344, 16, 23, 22), "Browse");

    labSyn = makeLabel(page, "labSyn", "Synchronization Mode:", QPoint(11, 59));
    cmbSyn = new QComboBox(page);
    cmbSyn->setObjectName(QStringLiteral("cmbSyn"));
    cmbSyn->setGeometry(124, 56, 245, 21);
    cmbSyn->addItems({QStringLiteral("Auto"), QStringLiteral("Force Mode"), QStringLiteral("Progressive Mode")});
    labSyn->setBuddy(cmbSyn);
    cmbSyn->setAccessibleName(QStringLiteral("Synchronization Mode"));

    Bevel1 = new QFrame(page);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 98, 369, 2);

    // The end actions one below the other, as wide as the form was drawn for them.
    const int drawnWidths[EndActionCount] = {313, 337, 281};
    for (std::size_t i = 0; i < EndActionCount; ++i) {
        const EndActionRow& row = EndActionRows()[i];
        chkEndActions[i] = makeCheckBox(page, row.ObjectName, row.Caption,
                                        QRect(24, 128 + 32 * static_cast<int>(i), drawnWidths[i], 17));
    }

    gpbOverWrite = new QGroupBox(QStringLiteral("Output File Overwrite"), page);
    gpbOverWrite->setObjectName(QStringLiteral("gpbOverWrite"));
    gpbOverWrite->setGeometry(16, 240, 353, 105);
    rdbOverWrite = makeRadioButton(gpbOverWrite, "rdbOverWrite", "Overwrite", QRect(24, 32, 305, 17));
    rdbRename = makeRadioButton(gpbOverWrite, "rdbRename", "Not overwrite (Rename to <Filename> + Index",
                                QRect(24, 67, 305, 17));

    KeepClearOf(edtOutputDir, labOutputDir);
    KeepClearOf(cmbSyn, labSyn);
    for (QCheckBox* box : chkEndActions)
        GrowToCaption(box, PageRightEdge);
    for (QRadioButton* button : {rdbOverWrite, rdbRename})
        GrowToCaption(button, gpbOverWrite->width() - GroupMargin);
    BuildRunControls(page);
}

// How a batch runs: below the overwrite group, two spin boxes on one row, and
// under them the notification box and which files the window takes side by
// side, and whether fitting video is kept, closer together than the boxes
// above so all of it fits the page. Whether picture subtitles are burned takes
// the free row above the overwrite group.
void TSettingForm::BuildRunControls(QWidget* page)
{
    labJobs = makeLabel(page, "labJobs", "Simultaneous conversions:", QPoint(16, 353));
    speJobs = new QSpinBox(page);
    speJobs->setObjectName(QStringLiteral("speJobs"));
    speJobs->setRange(1, Session::MostJobs());
    speJobs->setGeometry(172, 350, 44, 21);
    labJobs->setBuddy(speJobs);
    speJobs->setAccessibleName(QStringLiteral("Simultaneous conversions"));

    labStall = makeLabel(page, "labStall", "Stall time:", QPoint(230, 353));
    speStall = new QSpinBox(page);
    speStall->setObjectName(QStringLiteral("speStall"));
    speStall->setRange(0, MaxStallSeconds);
    speStall->setSuffix(QStringLiteral(" s"));
    speStall->setSpecialValueText(QStringLiteral("Off"));
    speStall->setToolTip(QStringLiteral("Seconds without progress before a task fails; 0 never ends one."));
    speStall->setGeometry(296, 350, 73, 21);
    labStall->setBuddy(speStall);
    speStall->setAccessibleName(QStringLiteral("Stall time"));

    chkNotify = makeCheckBox(page, "chkNotify", "Desktop notifications", QRect(24, 376, 166, 17));
    chkNotify->setAccessibleName(QStringLiteral("Desktop notifications"));
    chkAllMedia = makeCheckBox(page, "chkAllMedia", "Accept every media file", QRect(196, 376, 173, 17));
    chkAllMedia->setAccessibleName(QStringLiteral("Accept every media file"));
    chkAllMedia->setToolTip(QStringLiteral("Add File, Add Dir, dropping and the command line also take the video "
                                           "and audio types phones, cameras and the web use (.m4v, .mkv, .mts, "
                                           ".3gp, .webm, .mp3, ...)."));

    chkKeepFitting =
        makeCheckBox(page, "chkKeepFitting", "Keep video that already plays on the device", QRect(24, 396, 345, 17));
    chkKeepFitting->setAccessibleName(QStringLiteral("Keep video that already plays on the device"));
    chkKeepFitting->setToolTip(QStringLiteral("A video stream the profile's device already plays is copied as it "
                                              "is: no quality lost, done in seconds. Changing a video value of the "
                                              "profile, or trimming a task, encodes it."));
    chkBurnSubtitles =
        makeCheckBox(page, "chkBurnSubtitles", "Burn picture subtitles into the video", QRect(24, 216, 345, 17));
    chkBurnSubtitles->setAccessibleName(QStringLiteral("Burn picture subtitles into the video"));
    chkBurnSubtitles->setToolTip(QStringLiteral("DVD and Blu-ray subtitles are pictures that phones don't show: "
                                                "the forced track, else the first, is drawn into the video. A "
                                                "track the input marks forced is burned even when this is off."));

    KeepClearOf(speJobs, labJobs);
    KeepClearOf(speStall, labStall);
    GrowToCaption(chkNotify, chkAllMedia->x() - 4);
    for (QCheckBox* box : {chkAllMedia, chkKeepFitting, chkBurnSubtitles})
        GrowToCaption(box, PageRightEdge);
}

void TSettingForm::BuildContents()
{
    sbtnBrowse->setIcon(FolderIcon(*style()));
    if (pgcSetting->currentWidget() == tabProfiles)
        EnsureProfilesPage();
}

void TSettingForm::EnsureProfilesPage()
{
    if (profilesPageBuilt_)
        return;
    profilesPageBuilt_ = true;
    QWidget* page = tabProfiles;
    btnSaveAs = makeButton(page, "btnSaveAs", "&Save as...", QRect(298, 4, 75, 25));

    ScrollBox1 = new QScrollArea(page);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry(8, 36, 366, 373);
    vleVideo = makeGrid("vleVideo");
    vleAudio = makeGrid("vleAudio");
    vleAdvanced = makeGrid("vleAdvanced");
    // The headers react to their buttons only.
    secVideo = new CollapsibleSection(QStringLiteral("Video"), QStringLiteral("panVideo"), QStringLiteral("btnVideo"),
                                      vleVideo, false);
    secAudio = new CollapsibleSection(QStringLiteral("Audio"), QStringLiteral("panAudio"), QStringLiteral("btnAudio"),
                                      vleAudio, false);
    secAdvanced = new CollapsibleSection(QStringLiteral("Advanced"), QStringLiteral("panAdvanced"),
                                         QStringLiteral("btnAdvanced"), vleAdvanced, false);
    secVideo->setObjectName(QStringLiteral("secVideo"));
    secAudio->setObjectName(QStringLiteral("secAudio"));
    secAdvanced->setObjectName(QStringLiteral("secAdvanced"));
    StackSections(ScrollBox1, {secVideo, secAudio, secAdvanced});

    gridsView_ = new ParameterGridsView(grids(), this);
    connect(gridsView_, &ParameterGridsView::edited, this,
            [this](int group, const QString& name, const QString& value) {
                profile_.setValue(group, name.toStdString(), value.toStdString());
            });
    connect(btnSaveAs, &QPushButton::clicked, this, &TSettingForm::btnSaveAsClick);
    for (CollapsibleSection* section : {secVideo, secAudio, secAdvanced}) {
        connect(section, &CollapsibleSection::toggleRequested, section, &CollapsibleSection::toggle);
        connect(section->grid(), &ValueListGrid::mousePressed, this, &TSettingForm::parameterGridMouseDown);
    }
}

void TSettingForm::FormCreate()
{
    // Same entries, same order: a position means the same profile in both selectors.
    FillProfileCombo(cmbProfile, session_.profiles());
    LoadPreferencesIntoDialog();
    connectRunChoices();
}

void TSettingForm::showEvent(QShowEvent* event)
{
    OwnedDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TSettingForm::FormShow()
{
    // The main window's folder is the one in use, whatever was stored.
    edtOutputDir->setText(session_.outputFolder());
}

void TSettingForm::showGeneralPage()
{
    pgcSetting->setCurrentWidget(tabGeneral);
    showOwned();
}

void TSettingForm::showProfilesPage(int profilePosition)
{
    pgcSetting->setCurrentWidget(tabProfiles);
    showOwned();
    cmbProfile->setCurrentIndex(profilePosition);
    cmbProfileChange();
}

PreferenceValues TSettingForm::preferenceValues() const
{
    PreferenceValues values;
    values.OutputPath = edtOutputDir->text().toStdString();
    values.SynMode = cmbSyn->currentIndex();
    for (std::size_t i = 0; i < EndActionCount; ++i)
        values.End.set(EndActionRows()[i].Action, chkEndActions[i]->isChecked());
    values.Overwrite = rdbOverWrite->isChecked();
    values.Jobs = speJobs->value();
    values.StallSeconds = speStall->value();
    values.DesktopNotify = chkNotify->isChecked();
    values.EveryMediaFile = chkAllMedia->isChecked();
    values.KeepFitting = chkKeepFitting->isChecked();
    values.BurnSubtitles = chkBurnSubtitles->isChecked();
    return values;
}

void TSettingForm::showPreferenceValues(const PreferenceValues& values)
{
    edtOutputDir->setText(QString::fromStdString(values.OutputPath));
    // A mode outside the list leaves none chosen.
    cmbSyn->setCurrentIndex(values.SynMode);
    for (std::size_t i = 0; i < EndActionCount; ++i)
        chkEndActions[i]->setChecked(values.End[EndActionRows()[i].Action]);
    // Checking one of the pair clears the other.
    (values.Overwrite ? rdbOverWrite : rdbRename)->setChecked(true);
    // Out-of-range values from the file are brought into range.
    speJobs->setValue(values.Jobs);
    speStall->setValue(values.StallSeconds);
    chkNotify->setChecked(values.DesktopNotify);
    chkAllMedia->setChecked(values.EveryMediaFile);
    chkKeepFitting->setChecked(values.KeepFitting);
    chkBurnSubtitles->setChecked(values.BurnSubtitles);
}

void TSettingForm::LoadPreferencesIntoDialog()
{
    // As the session read them from the preferences at start, the stored
    // output folder included.
    showPreferenceValues(session_.storedChoices());
    // What the controls could not show (a mode outside the list, a count out
    // of range) is what the session goes by from now on.
    applyRunChoices();
}

void TSettingForm::connectRunChoices()
{
    for (QCheckBox* box : chkEndActions)
        connect(box, &QCheckBox::toggled, this, &TSettingForm::applyRunChoices);
    for (QCheckBox* box : {chkNotify, chkKeepFitting, chkBurnSubtitles})
        connect(box, &QCheckBox::toggled, this, &TSettingForm::applyRunChoices);
    connect(rdbOverWrite, &QRadioButton::toggled, this, &TSettingForm::applyRunChoices);
    connect(cmbSyn, &QComboBox::currentIndexChanged, this, &TSettingForm::applyRunChoices);
    for (QSpinBox* box : {speJobs, speStall})
        connect(box, &QSpinBox::valueChanged, this, &TSettingForm::applyRunChoices);
}

void TSettingForm::applyRunChoices()
{
    PreferenceValues choices = preferenceValues();
    // The accepted inputs change with OK only.
    choices.EveryMediaFile = session_.settings().EveryMediaFile;
    session_.setRunChoices(choices);
}

void TSettingForm::SavePreferencesFromDialog()
{
    const std::string problem = WriteDialogPreferences(session_.programFolder().toStdString(), preferenceValues());
    if (!problem.empty())
        emit preferencesProblem(QString::fromStdString(problem));
}

ParameterGrids TSettingForm::grids() const
{
    return {vleVideo, vleAudio, vleAdvanced};
}

std::string TSettingForm::selectedProfileFile() const
{
    return SelectedProfileFile(session_.programFolder(), cmbProfile);
}

void TSettingForm::reportProfileProblem(const QString& text)
{
    ReportProfileProblem(platform_, this, text);
}

ShownRowLookup TSettingForm::editedRows() const
{
    return [this](int group, const std::string& name) { return profile_.shownRow(group, name); };
}

bool TSettingForm::SaveGridsToProfile(const std::string& profileFile)
{
    const std::string problem = SaveShownValuesToProfile(profileFile, editedRows());
    if (problem.empty())
        return true;
    reportProfileProblem(QStringLiteral("The profile \"%1\" was not changed.\n\n%2")
                             .arg(QString::fromStdString(profileFile), QString::fromStdString(problem)));
    return false;
}

void TSettingForm::SaveProfileAs(const std::string& source, const std::string& target)
{
    const std::string problem = ::SaveProfileAs(source, target, editedRows());
    if (!problem.empty())
        reportProfileProblem(QStringLiteral("The profile could not be saved as \"%1\".\n\n%2")
                                 .arg(QString::fromStdString(target), QString::fromStdString(problem)));
}

void TSettingForm::btnOKClick()
{
    session_.setOutputFolder(edtOutputDir->text());
    session_.setRunChoices(preferenceValues());
    SavePreferencesFromDialog();
    const std::string file = selectedProfileFile();
    if (!file.empty() && ProfileFileExists(file)) {
        // Stay open, so the user can correct a value the profile can't keep.
        if (!SaveGridsToProfile(file))
            return;
    }
    // Closed first: the reload may open the size dialog, which must find the
    // main window disabled for as long as it is shown.
    close();
    // The main window shows the new defaults of its own profile.
    emit profileSaved(cmbProfile->currentText());
}

void TSettingForm::btnCancelClick()
{
    close();
}

void TSettingForm::btnDefaultClick()
{
    const MessageAnswer answer = platform_.showMessage(this, QStringLiteral("Load Default"),
                                                       QStringLiteral("Are you sure to load the default preferences?"),
                                                       MessageIcon::Question, MessageButtons::YesNo);
    if (answer != MessageAnswer::Yes)
        return;
    std::string problem;
    const QString& programFolder = session_.programFolder();
    // An installed copy's default is the user's Videos folder, made when missing.
    const std::string fallback =
        session_.installedCopy() ? session_.defaultOutputFolder().toStdString() : DefaultOutputFolder(programFolder);
    showPreferenceValues(ReadDefaultPreferences(programFolder.toStdString(), fallback, problem));
    if (!problem.empty())
        emit preferencesProblem(QString::fromStdString(problem));
}

void TSettingForm::sbtnBrowseClick()
{
    ChooseOutputFolder(platform_, this, *edtOutputDir);
}

void TSettingForm::cmbProfileChange()
{
    EnsureProfilesPage();
    const std::string file = selectedProfileFile();
    const Result<ProfileLoad> load = LoadEditedProfile(file, profile_);
    if (load && load->Found)
        gridsView_->showProfile(profile_);
    ReportProfileLoad(platform_, this, file, load);
}

void TSettingForm::btnSaveAsClick()
{
    const QString target = platform_.saveFileName(this, QStringLiteral("Profiles (*.apf)"), QStringLiteral("apf"));
    if (target.isEmpty())
        return;
    SaveProfileAs(selectedProfileFile(), target.toStdString());
}

void TSettingForm::parameterGridMouseDown()
{
    // The key cell of the current row shows which grid has the focus.
    for (ValueListGrid* grid : {vleVideo, vleAudio, vleAdvanced})
        grid->viewport()->update();
}
