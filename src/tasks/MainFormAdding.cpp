// The four ways of adding media: the Add File dialog, the Add Dir picker,
// items dropped on the window and the command line at start-up.
#include "app/MainForm.h"

#include <QFrame>
#include <QTreeWidget>

#include "app/PathText.h"
#include "convert/Probe.h"
#include "platform/Platform.h"
#include "tasks/IntakeQueue.h"
#include "tasks/MediaIntake.h"
#include "tasks/TaskList.h"

namespace {

// Converts each text to a std::string, in order, for ReadCommandLineCandidates.
std::vector<std::string> ToStdStrings(const QStringList& texts)
{
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts)
        result.push_back(text.toStdString());
    return result;
}

}  // namespace

void TMainForm::AddTask(const QString& path)
{
    panbg->hide();
    const std::string input = path.toStdString();
    // An input already in the list is skipped before any probe runs.
    if (tasks_->Contains(input))
        return;
    // The probe timeout comes from the queue, so dialog adds and queued adds share it.
    const ProbeResult probe =
        ProbeMedia(encoderPath().toStdString(), input, IntakeQueue::of(*this).probeTimeoutMs());
    ProbeLength = QString::fromStdString(probe.Length);
    ProbeSize = QString::fromStdString(probe.Size);
    tasks_->Append(NewTaskRecord(input, probe.Length, probe.Size, OutputExtension.toStdString()));
}

void TMainForm::AddFolder(const QString& folder)
{
    // The folder gets its trailing separator here because the listed names are joined to base
    // directly.
    const std::string base = AddTrailingBackslash(folder.toStdString());
    QStringList paths;
    for (const std::string& name : ListSupportedFiles(base, supportedPatterns().toStdString()))
        paths << QString::fromStdString(base + name);
    // All of a folder's files are queued in one call, so the window stays responsive while each is
    // probed.
    IntakeQueue::of(*this).enqueue(paths);
}

void TMainForm::tbtnAddFileClick()
{
    const QStringList files = platform().openFileNames(this, openDialogQtFilter());
    // The dialog reports the file clicked last first; it is added last.
    for (qsizetype i = 1; i < files.size(); ++i)
        AddTask(files[i]);
    if (!files.isEmpty())
        AddTask(files.first());
    // Files from the dialog are added at once, not queued, so the row count is final here; exactly
    // one row is selected and its options are shown.
    if (ltvTask->topLevelItemCount() == 1) {
        ltvTask->setCurrentItem(ltvTask->topLevelItem(0), 0,
                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ShowTaskOptions();
    }
    ltvTask->setFocus();
    EnableCommandsWhenRows();
}

void TMainForm::tbtnAddDirClick()
{
    QString folder;
    if (platform().browseForFolder(this, QStringLiteral("Add a directory to the Task List"), QString(), folder))
        AddFolder(folder);
    ltvTask->setFocus();
    EnableCommandsWhenRows();
}

void TMainForm::DropItems(const QStringList& paths)
{
    // Drops arriving during a batch are ignored, not queued.
    if (!ltvTask->isEnabledTo(this))   // a batch is running
        return;
    for (const QString& path : paths) {
        const std::string item = path.toStdString();
        // Items that are neither a folder nor a file of a supported extension are dropped without
        // a message.
        if (KindOfPath(item) == PathKind::Folder)
            AddFolder(path);
        else if (IsSupportedFile(item, inputExtensions()))
            IntakeQueue::of(*this).enqueue({path});
    }
    EnableCommandsWhenRows();
}

void TMainForm::AddCommandLineInputs(const QStringList& arguments)
{
    const CommandLineCandidates candidates = ReadCommandLineCandidates(ToStdStrings(arguments));
    // A list file that cannot be opened only warns; the other command-line paths are still taken.
    if (!candidates.ListFileError.empty())
        platform().showMessage(this, QStringLiteral("Command Line"),
                               QStringLiteral("The list of input files can't be opened:\n%1\n\n%2\n\n"
                                              "The program starts without these inputs.")
                                   .arg(QString::fromStdString(candidates.ListFile),
                                        QString::fromStdString(candidates.ListFileError)),
                               MessageIcon::Warning, MessageButtons::Ok);
    for (const std::string& candidate : candidates.Paths) {
        // Paths of any kind other than File or Folder are skipped, and so are files of unsupported
        // extensions.
        const PathKind kind = KindOfPath(candidate);
        if (kind == PathKind::Folder)
            AddFolder(QString::fromStdString(candidate));
        else if (kind == PathKind::File && IsSupportedFile(candidate, inputExtensions()))
            IntakeQueue::of(*this).enqueue({QString::fromStdString(candidate)});
    }
    // Queued paths are added later; the queue calls EnableCommandsWhenRows again when it drains.
    EnableCommandsWhenRows();
}
