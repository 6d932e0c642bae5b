// The command table: every button, menu entry and key of a command calls the
// one handler named after its hidden tool button.
#include "window/MainForm.h"

#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include "ui/CollapsibleSection.h"
#include "ui/ImageButton.h"
#include "ui/StillPicture.h"
#include "ui/ValueListGrid.h"

namespace {

// Builds a command owned by `owner`, so it is deleted with the window. The hint is used as both
// its text and its tooltip, read as UTF-8, while the name is read as Latin-1 and becomes the
// object name.
QAction* makeCommand(QWidget* owner, const char* name, const char* hint, bool enabled)
{
    auto* action = new QAction(QString::fromUtf8(hint), owner);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(QString::fromUtf8(hint));
    action->setEnabled(enabled);
    return action;
}

}   // namespace

// Creates the thirteen commands, the task list's context menu and the keyboard shortcuts.
// ConnectHandlers reads the command pointers set here, so this has to run before it.
void TMainForm::BuildCommands()
{
    tbtnAddFile = makeCommand(this, "tbtnAddFile", "Add Video Files", true);
    tbtnAddDir = makeCommand(this, "tbtnAddDir", "Add Directory", true);
    tbtnAddTree = makeCommand(this, "tbtnAddTree", "Add Folder Tree", true);
    // These six commands begin disabled; Undo and the add, settings, about and help commands begin
    // enabled.
    tbtnUp = makeCommand(this, "tbtnUp", "Move Up", false);
    tbtnDown = makeCommand(this, "tbtnDown", "Move Down", false);
    tbtnRemove = makeCommand(this, "tbtnRemove", "Remove", false);
    tbtnClear = makeCommand(this, "tbtnClear", "Clear", false);
    tbtnUndo = makeCommand(this, "tbtnUndo", "Undo Remove", true);
    tbtnStart = makeCommand(this, "tbtnStart", "Start", false);
    tbtnStop = makeCommand(this, "tbtnStop", "Stop", false);
    tbtnSetting = makeCommand(this, "tbtnSetting", "Settings", true);
    tbtnAbout = makeCommand(this, "tbtnAbout", "About", true);
    tbtnHelp = makeCommand(this, "tbtnHelp", "Help", true);

    // The menu's entries call the same handlers as the commands, so a right-click entry and a
    // button act alike. ppmTaskPopup runs each time the menu is about to open.
    ppmTask = new QMenu(this);
    ppmTask->setObjectName(QStringLiteral("ppmTask"));
    QAction* open = ppmTask->addAction(QStringLiteral("Open"));
    open->setObjectName(QStringLiteral("mnuOpen"));
    ppmTask->addSeparator();
    QAction* addFiles = ppmTask->addAction(QStringLiteral("Add Files..."));
    addFiles->setObjectName(QStringLiteral("mnuAddFiles"));
    QAction* addDirs = ppmTask->addAction(QStringLiteral("Add Directorys..."));
    addDirs->setObjectName(QStringLiteral("mnuAddDirs"));
    QAction* addTree = ppmTask->addAction(QStringLiteral("Add Folder Tree..."));
    addTree->setObjectName(QStringLiteral("mnuAddTree"));
    ppmTask->addSeparator();
    QAction* remove = ppmTask->addAction(QStringLiteral("Remove"));
    remove->setObjectName(QStringLiteral("mnuRemove"));
    QAction* clear = ppmTask->addAction(QStringLiteral("Clear"));
    clear->setObjectName(QStringLiteral("mnuClear"));
    // The window's own Ctrl+Z serves; the menu only names it.
    QAction* undo = ppmTask->addAction(QStringLiteral("Undo Remove\tCtrl+Z"));
    undo->setObjectName(QStringLiteral("mnuUndo"));
    connect(open, &QAction::triggered, this, &TMainForm::ltvTaskDblClick);
    connect(addFiles, &QAction::triggered, this, &TMainForm::tbtnAddFileClick);
    connect(addDirs, &QAction::triggered, this, &TMainForm::tbtnAddDirClick);
    connect(addTree, &QAction::triggered, this, &TMainForm::tbtnAddTreeClick);
    connect(remove, &QAction::triggered, this, &TMainForm::tbtnRemoveClick);
    connect(clear, &QAction::triggered, this, &TMainForm::tbtnClearClick);
    connect(undo, &QAction::triggered, this, &TMainForm::tbtnUndoClick);
    // aboutToShow fires on every opening, so ppmTaskPopup can set the entries for the list as it
    // is at that moment.
    connect(ppmTask, &QMenu::aboutToShow, this, &TMainForm::ppmTaskPopup);

    // Keyboard users reach the commands from anywhere in the window.
    const std::pair<QAction*, QKeySequence> shortcuts[] = {
        {tbtnAddFile, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {tbtnAddDir, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
        {tbtnUp, QKeySequence(Qt::CTRL | Qt::Key_Up)},
        {tbtnDown, QKeySequence(Qt::CTRL | Qt::Key_Down)},
        {tbtnStart, QKeySequence(Qt::Key_F5)},
        {tbtnSetting, QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {tbtnHelp, QKeySequence(Qt::Key_F1)},
        // Brings back what Remove, Delete, Clear or Backspace took from the list.
        {tbtnUndo, QKeySequence(QKeySequence::Undo)},
    };
    // A shortcut works only when its action belongs to a widget on screen, so each command is
    // added to the window itself. Window context lets the keys fire whichever child has focus.
    for (const auto& [action, keys] : shortcuts) {
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    // The Stop command's state stays disabled, yet its handler must be reachable
    // from the keyboard during a run.
    auto* stopKeys = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F5), this);
    stopKeys->setObjectName(QStringLiteral("stopShortcut"));
    // Shift+F5 goes to the same handler as the Stop command, so the keyboard and the buttons stop
    // a run by one path.
    connect(stopKeys, &QShortcut::activated, this, &TMainForm::tbtnStopClick);
}

// Wires every control to its handler, and several controls share one handler: sbtnAddFile, the
// tbtnAddFile command and the menu's Add Files entry all reach tbtnAddFileClick.
void TMainForm::ConnectHandlers()
{
    // A disabled tool button still runs its handler when called, so the
    // shortcuts of the hidden commands call the handlers directly.
    const std::pair<QAction*, void (TMainForm::*)()> commands[] = {
        {tbtnAddFile, &TMainForm::tbtnAddFileClick}, {tbtnAddDir, &TMainForm::tbtnAddDirClick},
        {tbtnAddTree, &TMainForm::tbtnAddTreeClick}, {tbtnUp, &TMainForm::tbtnUpClick},
        {tbtnDown, &TMainForm::tbtnDownClick},       {tbtnRemove, &TMainForm::tbtnRemoveClick},
        {tbtnClear, &TMainForm::tbtnClearClick},     {tbtnUndo, &TMainForm::tbtnUndoClick},
        {tbtnStart, &TMainForm::tbtnStartClick},     {tbtnStop, &TMainForm::tbtnStopClick},
        {tbtnSetting, &TMainForm::tbtnSettingClick}, {tbtnAbout, &TMainForm::tbtnAboutClick},
        {tbtnHelp, &TMainForm::tbtnHelpClick},
    };
    for (const auto& [action, handler] : commands)
        connect(action, &QAction::triggered, this, handler);

    // The visible flat buttons call the same handlers as the hidden commands. SpeedButton1 and
    // SpeedButton2 serve About and Help, and the three preview buttons have handlers of their own.
    const std::pair<QToolButton*, void (TMainForm::*)()> buttons[] = {
        {sbtnAddFile, &TMainForm::tbtnAddFileClick}, {sbtnAddDir, &TMainForm::tbtnAddDirClick},
        {sbtnAddTree, &TMainForm::tbtnAddTreeClick}, {sbtnOptions, &TMainForm::tbtnSettingClick},
        {sbtnDelete, &TMainForm::tbtnRemoveClick},   {sbtnClear, &TMainForm::tbtnClearClick},
        {sbtnUp, &TMainForm::tbtnUpClick},           {sbtnDown, &TMainForm::tbtnDownClick},
        {SpeedButton1, &TMainForm::tbtnAboutClick},  {SpeedButton2, &TMainForm::tbtnHelpClick},
        {sbtnPlay, &TMainForm::sbtnPlayClick},       {sbtnPause, &TMainForm::sbtnPauseClick},
        {sbtnStop, &TMainForm::sbtnStopClick},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &QToolButton::clicked, this, handler);

    connect(bbtnSetting, &QPushButton::clicked, this, &TMainForm::bbtnSettingClick);
    connect(bbtnBrowser, &QPushButton::clicked, this, &TMainForm::bbtnBrowserClick);
    connect(bbtnOpen, &QPushButton::clicked, this, &TMainForm::bbtnOpenClick);
    // activated is emitted only on a user's choice, never when code sets the index, so filling or
    // selecting the profile list from code does not call cmbProfileChange. qOverload picks the int
    // form of the signal.
    connect(cmbProfile, qOverload<int>(&QComboBox::activated), this, &TMainForm::cmbProfileChange);
    connect(imgStart, &ImageButton::clicked, this, &TMainForm::imgStartClick);
    connect(imgStop, &ImageButton::clicked, this, &TMainForm::imgStopClick);
    connect(timerTime, &QTimer::timeout, this, &TMainForm::timerTimeTimer);

    // A section's header only asks to toggle, and the matching btn...Click handler does the
    // toggling, so a header click and a call to the handler take the same path.
    connect(secOutput, &CollapsibleSection::toggleRequested, this, &TMainForm::btnOutputClick);
    connect(secVideo, &CollapsibleSection::toggleRequested, this, &TMainForm::btnVideoClick);
    connect(secAudio, &CollapsibleSection::toggleRequested, this, &TMainForm::btnAudioClick);
    connect(secAdvanced, &CollapsibleSection::toggleRequested, this, &TMainForm::btnAdvancedClick);

    connect(ltvTask, &QTreeWidget::itemDoubleClicked, this, &TMainForm::ltvTaskDblClick);
    // The signal gives the point in the viewport's coordinates, so it is mapped from the viewport,
    // not from the list, before the menu pops up there.
    connect(ltvTask, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ppmTask->popup(ltvTask->viewport()->mapToGlobal(at)); });
    // These filters feed eventFilter below: key presses and resizes of the list, mouse releases on
    // its viewport, and mouse moves over the bottom panel and its picture.
    ltvTask->installEventFilter(this);
    ltvTask->viewport()->installEventFilter(this);
    panBottomRight->installEventFilter(this);
    Image3->installEventFilter(this);

    ConnectProfileGrids();
    connect(vleVideo, &ValueListGrid::valueChanged, this, &TMainForm::vleVideoStringsChange);
    for (ValueListGrid* grid : {vleVideo, vleAudio, vleAdvanced})
        connect(grid, &ValueListGrid::mousePressed, this, &TMainForm::parameterGridMouseDown);
    // When the output grid validates an edit, StoreTaskOptions stores the grid's values.
    connect(vleOutput, &ValueListGrid::validate, this, &TMainForm::StoreTaskOptions);
    connect(vleOutput, &ValueListGrid::mousePressed, this, &TMainForm::vleOutputMouseDown);
    connect(vleOutput, &ValueListGrid::clicked, this, &TMainForm::vleOutputClick);
}

// Only watches events and never keeps one. Each event goes on to QWidget::eventFilter, so the list
// still handles its own keys, clicks and resizes.
bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ltvTask) {
        if (event->type() == QEvent::KeyPress)
            ltvTaskKeyDown(static_cast<QKeyEvent*>(event)->key());   // not consumed
        else if (event->type() == QEvent::Resize)
            ltvTaskResize(static_cast<QResizeEvent*>(event)->size().width());
    } else if (watched == ltvTask->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // A click is taken on release, not on press, so the selection made by the press is already
        // in place when ltvTaskClick runs.
        ltvTaskClick();
    } else if ((watched == panBottomRight || watched == Image3) && event->type() == QEvent::MouseMove) {
        // The mouse moving over the panel or its picture, outside the two image buttons, puts both
        // buttons back to their normal picture.
        imgStart->restoreNormal();
        imgStop->restoreNormal();
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that carry URLs are accepted; unless the enter event is accepted, the window
    // never gets a dropEvent.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    // URLs that are not local files are skipped without a word; an empty list still goes on to
    // DropItems.
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    // The drop is accepted before the intake, so the drag source sees it as taken even when
    // DropItems ignores it during a run.
    event->acceptProposedAction();
    DropItems(paths);
}
