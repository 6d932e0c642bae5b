#include "window/MainForm.h"
#include "window/TaskOutputTip.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QCloseEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <QTreeWidget>
#include <QHeaderView>

#include <array>

#include "base/PathText.h"
#include "app/ProgramInfo.h"
#include "settings/StartupValues.h"
#include "programfolder/UserProgramFolder.h"
#include "window/BatchRunState.h"
#include "platform/Platform.h"
#include "preview/PreviewControl.h"
#include "settings/Preferences.h"
#include "tasks/TaskList.h"
#include "session/Session.h"
#include "window/BatchRun.h"
#include "ui/AboutForm.h"
#include "ui/ImageButton.h"
#include "ui/SettingForm.h"
#include "ui/SizeForm.h"
#include "ui/Skin.h"
#include "window/SessionJournal.h"
#include "window/TaskListView.h"

TMainForm::TMainForm(Session& session, Platform& platform, const QStringList& arguments)
    : QWidget(nullptr),
      session_(session),
      platform_(platform)
{
    BuildWindow();
    batch_ = std::make_unique<BatchRunState>();
    BuildLayout();
    ShowTaskList(session_.tasks(), *ltvTask);
    taskOutputTip_ = new TaskOutputTip(session_, *ltvTask);
    // The empty list's cover gives way to the first task, however it came
    // (an input added, or the tasks of the last session restored), and as
    // soon as something is on its way.
    connect(&session_.tasks(), &TaskList::appended, panbg, &QWidget::hide);
    connect(&session_, &Session::inputsQueued, panbg, &QWidget::hide);
    connect(&session_, &Session::lastListed, this, &TMainForm::EnableCommandsWhenRows);
    // The output folder box shows the session's folder and edits it.
    connect(edtOutputdir, &QLineEdit::textChanged, &session_, &Session::setOutputFolder);
    connect(&session_, &Session::outputFolderChanged, edtOutputdir, [this](const QString& folder) {
        if (edtOutputdir->text() != folder)
            edtOutputdir->setText(folder);
    });
    BuildCommands();
    ConnectHandlers();
    FormCreate(arguments);
}

TMainForm::~TMainForm() = default;

const QString& TMainForm::programFolder() const
{
    return session_.programFolder();
}

const QString& TMainForm::encoderPath() const
{
    return session_.encoderPath();
}

const QString& TMainForm::outputExtension() const
{
    return session_.outputExtension();
}

BatchRun& TMainForm::batchRun()
{
    if (!batch_->Run) {
        const RunView view{
            *this,           *ltvTask,  *labConvertingFile,  *labElapsed, *labRemaining,    *pgbCurrent,
            *labCurProgress, *pgbTotal, *labTotalProgress,   *timerTime,  *panBottomCenter, *panBottomLeft,
            *imgStart,       *imgStop,  *chkStopAfterCurrent};
        batch_->Run = std::make_unique<BatchRun>(session_, platform_, *batch_, view);
        connect(batch_->Run.get(), &BatchRun::ended, this, &TMainForm::EnableAfterRun);
        connect(batch_->Run.get(), &BatchRun::startRequested, this, &TMainForm::tbtnStartClick);
        connect(batch_->Run.get(), &BatchRun::retryRequested, this, [this] {
            StartRequest retry;
            retry.Retry = true;
            StartConversion(retry);
        });
    }
    return *batch_->Run;
}

void TMainForm::attachDialogs(TProcessForm* process, TAboutForm* about, TSettingForm* setting, TSizeForm* size)
{
    processForm_ = process;
    aboutForm_ = about;
    settingForm_ = setting;
    sizeForm_ = size;
    if (size) {
        connect(size, &TSizeForm::sizeChosen, this, &TMainForm::ShowCustomSize);
        connect(size, &TSizeForm::closed, this, &TMainForm::DropUnchosenCustomSize);
    }
    if (setting) {
        connect(setting, &TSettingForm::preferencesProblem, this, &TMainForm::ReportPreferencesProblem);
        connect(setting, &TSettingForm::profileSaved, this, &TMainForm::ReloadSavedProfile);
    }
}

QString TMainForm::openDialogQtFilter() const
{
    return QString::fromStdString(ToQtFilter(openDialogFilter_.toStdString()));
}

void TMainForm::UseInputExtensions(bool everyMediaFile)
{
    inputExtensions_ = InputExtensionsFor(everyMediaFile);
    const std::string patterns = BuildSupportedPatterns(inputExtensions_);
    supportedPatterns_ = QString::fromStdString(patterns);
    openDialogFilter_ = QString::fromStdString(BuildOpenDialogFilter(inputExtensions_, patterns));
}

void TMainForm::FormCreate(const QStringList& arguments)
{
    // 1.-3. The session knows the program folder (with one separator at its
    // end), the encoder beside it and, until the stored one is restored when
    // the window is shown, the program folder as the output folder.
    edtOutputdir->setText(programFolder());
    // 4. Header colour of the task list.
    QPalette headerColours = ltvTask->header()->palette();
    headerColours.setColor(QPalette::Button, QColor(202, 227, 255));
    ltvTask->header()->setPalette(headerColours);
    // 5.
    ReadVersion();
    // 6. The identity: title, caption, program-name label, help file.
    ShowProgramIdentity();
    // 7. The run choices and accepted inputs, as the preferences choose them
    // (the settings dialog that shows them is made later).
    if (const std::string problem = session_.readRunChoices(); !problem.empty())
        ReportPreferencesProblem(QString::fromStdString(problem));
    UseInputExtensions(session_.settings().EveryMediaFile);
    connect(&session_, &Session::runChoicesChanged, this,
            [this] { UseInputExtensions(session_.settings().EveryMediaFile); });
    // 8. Profiles.
    FillProfileSelector();
    // 9. The tasks of a session that ended in a crash, if wanted, then the
    // inputs named on the command line after them.
    ResumeSessionJournal(session_, platform_, this);
    EnableCommandsWhenRows();
    AddCommandLineInputs(arguments);
    // 10. Files dropped from the desktop.
    setAcceptDrops(true);
    // 11. First layout.
    panBottomCenter->setFixedWidth(637);
    panBottomLeft->setFixedWidth(637);
    panBottomLeft->move(0, panBottomLeft->y());
    panBottomLeft->hide();
    const int widths[] = {230, 90, 80, 100};
    for (int column = 0; column < 4; ++column)
        ltvTask->setColumnWidth(column, widths[column]);
}

void TMainForm::ShowProgramIdentity()
{
    const ProgramIdentity& identity = Identity();
    HelpFile = HelpFilePath(programFolder());
    QApplication::setApplicationName(identity.ProgramName);
    setWindowTitle(MainCaption(identity.ProgramName, versionText()));
    labProgramName->setText(ProgramNameLabelText(identity.ProgramName));
}

void TMainForm::ReadVersion()
{
    // What is really wrong comes first: the preferences file is only missing
    // because the user's folder could not be made.
    if (!ProgramFolderProblem().empty())
        ReportPreferencesProblem(QString::fromStdString(ProgramFolderProblem()));
    std::string problem;
    versionText_ = QString::fromStdString(ProgramVersionText(programFolder().toStdString(), problem));
    if (!problem.empty())
        ReportPreferencesProblem(QString::fromStdString(problem));
}

void TMainForm::ReportPreferencesProblem(const QString& reason)
{
    // One message per run is enough: the program goes on with its defaults.
    if (preferencesProblemReported_)
        return;
    preferencesProblemReported_ = true;
    platform_.showMessage(this, QStringLiteral("Preferences"),
                          QStringLiteral("The preferences file can't be used:\n%1\n\n"
                                         "The program goes on with the default settings; "
                                         "changes may not be saved.")
                              .arg(reason),
                          MessageIcon::Warning, MessageButtons::Ok);
}

int TMainForm::convertState() const
{
    return session_.runState();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

void TMainForm::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (firstFramePainted_)
        return;
    firstFramePainted_ = true;
    QTimer::singleShot(0, this, [this] { PrepareDialogs(0); });
}

void TMainForm::PrepareDialogs(std::size_t next)
{
    // The settings dialog at once: the one most likely to be asked for. The
    // others a moment later, so that a click right after the window appears
    // does not wait behind them.
    constexpr int LaterDialogsDelayMs = 300;
    const std::array<OwnedDialog*, 3> dialogs{settingForm_, sizeForm_, aboutForm_};
    if (next >= dialogs.size())
        return;
    if (dialogs[next])
        dialogs[next]->prepare();
    QTimer::singleShot(next == 0 ? LaterDialogsDelayMs : 0, this, [this, next] { PrepareDialogs(next + 1); });
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // What is still on its way is dropped with the window.
    session_.cancelAdding();
    FormClose();
    event->accept();
}

void TMainForm::FormShow()
{
    RestorePreferences();
}

void TMainForm::FormClose()
{
    SavePreferences();
    session_.endJournal(sessionEnding_);
}

void TMainForm::EndWithSession()
{
    sessionEnding_ = true;
}
