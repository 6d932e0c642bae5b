#pragma once
// The main window: the composition root. Handlers are short and call into the
// subsystems; each subsystem's handlers live in their own source file
// (MainForm*.cpp in the subsystem's folder).
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/StartRequest.h"
#include "tasks/InputSorting.h"
#include "tasks/TaskRecord.h"

class Platform;
class TProcessForm;
class TAboutForm;
class TSettingForm;
class TSizeForm;
class ValueListGrid;
class CollapsibleSection;
class ImageButton;
class StillPicture;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSlider;
class QTimer;
class QToolButton;
class QTreeWidget;
class QPlainTextEdit;
struct BatchRunState;
class PreviewControl;
class BatchRun;
class TaskOutputTip;
class Session;

class TMainForm : public QWidget {
    Q_OBJECT

public:
    // Shows and edits the session; arguments are the command-line inputs
    // (without the program's own name).
    TMainForm(Session& session, Platform& platform, const QStringList& arguments);
    ~TMainForm() override;

    // The dialogs created after the main window.
    void attachDialogs(TProcessForm* process, TAboutForm* about, TSettingForm* setting, TSizeForm* size);

    const QString& programFolder() const;
    const QString& versionText() const { return versionText_; }
    // The inputs of a later start of the program, taken as command-line inputs are.
    void AddCommandLineInputs(const QStringList& arguments);
    // The close to come ends the session against the user's will (a
    // termination signal, a logout): unconverted tasks are kept for the next start.
    void EndWithSession();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a run disables: the list's own buttons, and the commands whose keys
    // would reach the list or the settings while the run walks them.
    struct RunLockedControls {
        std::vector<QWidget*> Widgets;
        std::vector<QAction*> Commands;
    };
    RunLockedControls LockedControls() const;
    // The backgrounds and the flat buttons' glyphs.
    void PaintPictures();
    // The options grid shows no task.
    void EmptyOptionsGrid();

    Platform& platform() { return platform_; }
    Session& session() const { return session_; }
    const QString& encoderPath() const;
    const std::vector<std::string>& inputExtensions() const { return inputExtensions_; }
    const QString& supportedPatterns() const { return supportedPatterns_; }
    const QString& openDialogFilter() const { return openDialogFilter_; }   // as built, with '|'
    QString openDialogQtFilter() const;                                     // for QFileDialog
    // The eight classic video types, or with everyMediaFile those phones,
    // cameras and the web use as well: what Add File's filter, drops, folder
    // scans and the command line take from now on.
    void UseInputExtensions(bool everyMediaFile);
    const QString& outputExtension() const;
    TSettingForm* settingForm() const { return settingForm_; }
    TSizeForm* sizeForm() const { return sizeForm_; }
    TAboutForm* aboutForm() const { return aboutForm_; }
    int convertState() const;
    // The window's side of the batch run, made on first use.
    BatchRun& batchRun();
    BatchRunState& runState() { return *batch_; }

    // ---- start-up and lifecycle ----
    void FormShow();
    void FormClose();
    // What only the dialogs need, made once the first frame is out: one
    // dialog a turn of the event loop, from `next` on, so that a click in
    // between is answered at once.
    void PrepareDialogs(std::size_t next);
    // Shows one clear message (once per run) about a preferences file the
    // program can't read or write; the program goes on with its defaults.
    void ReportPreferencesProblem(const QString& reason);

    // ---- profiles and grids ----
    void FillProfileSelector();
    // The Video, Audio and Advanced grids show the session's profile in use
    // and hand it every value they change.
    void ConnectProfileGrids();
    void cmbProfileChange();
    void vleVideoStringsChange();
    // The size dialog's answer into the Video grid; a "Custom Size" left
    // behind by its Cancel or close button becomes "Original Size".
    void ShowCustomSize(const QString& size);
    void DropUnchosenCustomSize();
    // The settings dialog saved the grids into this profile: the window shows
    // its new defaults when it is the one in use.
    void ReloadSavedProfile(const QString& profileName);
    void parameterGridMouseDown();   // repaints the four grids
    void RestorePreferences();
    void SavePreferences();
    void tbtnSettingClick();
    void bbtnSettingClick();

    // ---- task list ----
    void GetItemData(int row, int part, TaskRecord& record) const;
    void SetItemData(int row, int part, TaskRecord record);
    void tbtnRemoveClick();
    void tbtnClearClick();
    // Ctrl+Z: puts back what the last Remove or Clear took, selected.
    void tbtnUndoClick();
    void tbtnUpClick();
    void tbtnDownClick();
    void ppmTaskPopup();
    void ltvTaskKeyDown(int key);
    void ltvTaskResize(int newWidth);
    void ltvTaskClick();
    void ShowTaskOptions();
    void SetGridValue(int grid, const QString& key, const QString& value);
    void StoreTaskOptions();
    void vleOutputMouseDown();
    void vleOutputClick();
    void SetCommandState(bool enabled);
    void EnableCommandsWhenRows();
    int SelectedTask() const;   // first selected row, -1 when none

    // ---- adding media ----
    // How the window takes what it is given: the accepted input types; a
    // named file as `named` says; folders as trees or not.
    AddRules addRules(NamedFiles named, bool trees) const;
    // The supported files directly in the folder, or in its whole tree.
    void AddFolder(const QString& folder, bool tree);
    void tbtnAddFileClick();
    void tbtnAddDirClick();
    // Add Folder Tree: every supported file of a folder's whole tree, each
    // task keeping the sub-folder it lies in for its output.
    void tbtnAddTreeClick();
    void DropItems(const QStringList& paths);

    // ---- conversion ----
    void tbtnStartClick();
    // Start as asked: the session starts the run, or the window shows why not
    // (and asks whether to go on when only the check before the start stands against it).
    void StartConversion(StartRequest request);
    void tbtnStopClick();
    void imgStartClick();
    void imgStopClick();
    void timerTimeTimer();
    void DisableForRun();
    void EnableAfterRun();

    // ---- preview ----
    void sbtnPlayClick();
    void sbtnPauseClick();
    void sbtnStopClick();
    void ltvTaskDblClick();
    void PlaySelectedTask();

    // ---- chrome ----
    void btnOutputClick();
    void btnVideoClick();
    void btnAudioClick();
    void btnAdvancedClick();
    void bbtnBrowserClick();
    void bbtnOpenClick();
    void tbtnAboutClick();
    void tbtnHelpClick();

    // Set at start-up.
    QString HelpFile;

    // Controls, named as the window's objectNames.
    QFrame* panTop = nullptr;
    QFrame* panMain = nullptr;
    StillPicture* Image1 = nullptr;
    QFrame* Panel2 = nullptr;
    QTreeWidget* ltvTask = nullptr;
    QFrame* panSmallToolbar = nullptr;
    StillPicture* imgSmalltoolBar = nullptr;
    QToolButton* sbtnDelete = nullptr;
    QToolButton* sbtnClear = nullptr;
    QToolButton* sbtnUp = nullptr;
    QToolButton* sbtnDown = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QFrame* panbg = nullptr;
    StillPicture* imgBkg = nullptr;
    QLabel* labProgramName = nullptr;
    StillPicture* imgAvatar = nullptr;
    QFrame* panToolbar = nullptr;
    StillPicture* Image7 = nullptr;
    QFrame* Panel3 = nullptr;
    QToolButton* sbtnAddFile = nullptr;
    QToolButton* sbtnAddDir = nullptr;
    QToolButton* sbtnAddTree = nullptr;
    QToolButton* sbtnOptions = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    QFrame* panProfile = nullptr;
    QFrame* panPreview = nullptr;
    StillPicture* Image5 = nullptr;
    QWidget* VideoWindow1 = nullptr;   // holds the video widget made on first play
    QSlider* TrackBar = nullptr;
    QToolButton* sbtnPlay = nullptr;
    QToolButton* sbtnPause = nullptr;
    QToolButton* sbtnStop = nullptr;
    StillPicture* Image2 = nullptr;
    QLabel* labPreviewTime = nullptr;
    QFrame* panRight1 = nullptr;
    StillPicture* Image6 = nullptr;
    QLabel* Label9 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    CollapsibleSection* secOutput = nullptr;
    CollapsibleSection* secVideo = nullptr;
    CollapsibleSection* secAudio = nullptr;
    CollapsibleSection* secAdvanced = nullptr;
    ValueListGrid* vleOutput = nullptr;
    ValueListGrid* vleVideo = nullptr;
    ValueListGrid* vleAudio = nullptr;
    ValueListGrid* vleAdvanced = nullptr;
    QFrame* panRight = nullptr;

    QFrame* panBottom = nullptr;
    QFrame* panLeft = nullptr;
    QFrame* panBottomRight = nullptr;
    QFrame* panBottomCenter = nullptr;
    StillPicture* Image4 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cmbProfile = nullptr;
    QPushButton* bbtnSetting = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* edtOutputdir = nullptr;
    QPushButton* bbtnBrowser = nullptr;
    QPushButton* bbtnOpen = nullptr;
    QFrame* panBottomLeft = nullptr;
    StillPicture* Image8 = nullptr;
    QLabel* label4 = nullptr;
    QLabel* labConvertingFile = nullptr;
    QLabel* label5 = nullptr;
    QLabel* labElapsed = nullptr;
    QLabel* label6 = nullptr;
    QLabel* labRemaining = nullptr;
    QLabel* label7 = nullptr;
    QProgressBar* pgbCurrent = nullptr;
    QLabel* labCurProgress = nullptr;
    QLabel* label8 = nullptr;
    QProgressBar* pgbTotal = nullptr;
    QLabel* labTotalProgress = nullptr;
    // Ticked during a run: the running tasks finish and no more start.
    QCheckBox* chkStopAfterCurrent = nullptr;
    QFrame* Panel1 = nullptr;
    StillPicture* Image3 = nullptr;
    ImageButton* imgStart = nullptr;
    ImageButton* imgStop = nullptr;

    QMenu* ppmTask = nullptr;
    QTimer* timerTime = nullptr;

    // The hidden tool bar: one action per command, holding the command state.
    QAction* tbtnAddFile = nullptr;
    QAction* tbtnAddDir = nullptr;
    QAction* tbtnAddTree = nullptr;
    QAction* tbtnUp = nullptr;
    QAction* tbtnDown = nullptr;
    QAction* tbtnRemove = nullptr;
    QAction* tbtnClear = nullptr;
    QAction* tbtnUndo = nullptr;
    QAction* tbtnStart = nullptr;
    QAction* tbtnStop = nullptr;
    QAction* tbtnSetting = nullptr;
    QAction* tbtnAbout = nullptr;
    QAction* tbtnHelp = nullptr;

    void FormCreate(const QStringList& arguments);
    // The window itself: name, size, face, flags.
    void BuildWindow();
    void BuildLayout();
    void BuildCommands();
    void ConnectHandlers();
    void ReadVersion();
    void ShowProgramIdentity();
    Session& session_;
    Platform& platform_;
    QString versionText_;
    std::vector<std::string> inputExtensions_;
    QString supportedPatterns_;
    QString openDialogFilter_;
    int lastListWidth_ = 562;   // ltvTask's remembered width for the column shares
    bool shown_ = false;
    bool firstFramePainted_ = false;
    bool preferencesProblemReported_ = false;
    bool sessionEnding_ = false;   // see EndWithSession

    TProcessForm* processForm_ = nullptr;
    TAboutForm* aboutForm_ = nullptr;
    TSettingForm* settingForm_ = nullptr;
    TSizeForm* sizeForm_ = nullptr;

    std::unique_ptr<BatchRunState> batch_;
    std::unique_ptr<PreviewControl> preview_;
    TaskOutputTip* taskOutputTip_ = nullptr;   // a child of the list
};
