// The ways of adding media: the Add File dialog, the Add Dir and Add Folder
// Tree pickers, items dropped on the window and the command line at start-up.
#include "window/MainForm.h"
#include "session/Session.h"

#include <QTreeWidget>

#include "base/PathText.h"
#include "platform/Platform.h"
#include "window/IntakeQueue.h"
#include "window/IntakeReport.h"
#include "tasks/FolderTree.h"
#include "tasks/MediaIntake.h"
#include "settings/StartupValues.h"

namespace {

const QString AddCaption = QStringLiteral("Add Media");
const QString CommandLineCaption = QStringLiteral("Command Line");

std::vector<std::string> ToStdStrings(const QStringList& texts)
{
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts)
        result.push_back(text.toStdString());
    return result;
}

// The dialog reports the file clicked last first; it is added last.
QStringList InAddFileOrder(const QStringList& files)
{
    if (files.isEmpty())
        return files;
    return files.mid(1) << files.first();
}

// "its name is ..." as a sentence of its own.
std::string AsSentence(std::string reason)
{
    if (!reason.empty() && reason[0] >= 'a' && reason[0] <= 'z')
        reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
    return reason + ".";
}

// Every media type, whatever the window takes now.
std::string MediaPatterns()
{
    return BuildSupportedPatterns(BuildMediaExtensions());
}

QString ListFileMessage(const QString& listFile, const std::string& error)
{
    // A name that was not UTF-8 is the reason, not the "no such file" it leads to.
    const std::string problem = IntakeReport::textProblem(listFile);
    return QStringLiteral("The list of input files can't be opened:\n%1\n\n%2\n\n"
                          "The program starts without these inputs.")
        .arg(listFile, QString::fromStdString(problem.empty() ? error : AsSentence(problem)));
}

}   // namespace

void TMainForm::ScanFolder(const std::string& folder, IntakeReport& report)
{
    const std::string base = AddTrailingBackslash(folder);
    // Listed with every media type, so the ones the window leaves out can be told.
    const FolderEntries entries = ReadFolderEntries(base, MediaPatterns());
    const std::string taken = supportedPatterns().toStdString();
    QStringList paths;
    for (const std::string& name : entries.Files) {
        if (!MatchesPatterns(name, taken)) {
            report.leftOut().addFile(name);
            continue;
        }
        const std::string path = base + name;
        if (report.acceptBytes(path))
            paths << QString::fromStdString(path);
    }
    if (entries.Files.empty() && !entries.Folders.empty())
        report.leftOut().addFolderOfFolders(folder);
    intakeQueue().enqueue(paths);
}

void TMainForm::AddTask(const QString& path)
{
    // Listed once probed, after everything queued before it.
    intakeQueue().enqueue({path});
}

void TMainForm::AddFolder(const QString& folder)
{
    IntakeReport report;
    if (report.acceptText(folder))
        ScanFolder(folder.toStdString(), report);
    report.show(platform(), this, AddCaption);
}

void TMainForm::tbtnAddFileClick()
{
    const QStringList files = platform().openFileNames(this, openDialogQtFilter());
    IntakeReport report;
    QStringList accepted;
    for (const QString& file : InAddFileOrder(files))
        if (report.acceptText(file))
            accepted << file;
    IntakeQueue& intake = intakeQueue();
    intake.enqueue(accepted);
    intake.whenListed([this] {
        if (ltvTask->topLevelItemCount() != 1)
            return;
        ltvTask->setCurrentItem(ltvTask->topLevelItem(0), 0,
                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ShowTaskOptions();
    });
    ltvTask->setFocus();
    EnableCommandsWhenRows();
    report.show(platform(), this, AddCaption);
}

void TMainForm::tbtnAddDirClick()
{
    QString folder;
    if (platform().browseForFolder(this, QStringLiteral("Add a directory to the Task List"), QString(), folder))
        AddFolder(folder);
    ltvTask->setFocus();
    EnableCommandsWhenRows();
}

void TMainForm::tbtnAddTreeClick()
{
    QString folder;
    if (platform().browseForFolder(this, QStringLiteral("Add a folder tree to the Task List"), QString(), folder)) {
        IntakeReport report;
        if (report.acceptText(folder)) {
            const FolderTreeListing tree = ListSupportedTree(folder.toStdString(), MediaPatterns());
            for (const FileProblem& problem : tree.Problems)
                report.add(problem);
            const std::string patterns = supportedPatterns().toStdString();
            std::vector<TreeFile> taken;
            for (const TreeFile& file : tree.Files) {
                if (MatchesPatterns(ExtractFileName(file.Path), patterns))
                    taken.push_back(file);
                else
                    report.leftOut().addFile(file.Path);
            }
            intakeQueue().enqueueTree(taken);
        }
        report.show(platform(), this, AddCaption);
    }
    ltvTask->setFocus();
    EnableCommandsWhenRows();
}

void TMainForm::DropItems(const QStringList& paths)
{
    if (session_.isRunning())
        return;
    IntakeReport report;
    for (const QString& path : paths) {
        if (!report.acceptText(path))
            continue;
        const std::string item = path.toStdString();
        if (KindOfPath(item) == PathKind::Folder)
            ScanFolder(item, report);
        else if (IsSupportedFile(item, inputExtensions()))
            intakeQueue().enqueue({path});
        else if (IsSupportedFile(item, BuildMediaExtensions()))
            report.leftOut().addFile(item);
    }
    EnableCommandsWhenRows();
    report.show(platform(), this, AddCaption);
}

void TMainForm::AddCommandLineInputs(const QStringList& arguments)
{
    const CommandLineCandidates candidates = ReadCommandLineCandidates(ToStdStrings(arguments));
    IntakeReport report;
    if (!candidates.ListFileError.empty())
        report.addParagraph(ListFileMessage(arguments.first(), candidates.ListFileError));
    const bool fromListFile = !candidates.ListFile.empty();
    for (std::size_t i = 0; i < candidates.Paths.size(); ++i) {
        const std::string& candidate = candidates.Paths[i];
        // A list file's lines are bytes; arguments arrive decoded as text.
        const bool usable =
            fromListFile ? report.acceptBytes(candidate) : report.acceptText(arguments[static_cast<qsizetype>(i)]);
        if (!usable)
            continue;
        const PathKind kind = KindOfPath(candidate);
        if (kind == PathKind::Folder)
            ScanFolder(candidate, report);
        else if (kind == PathKind::File && IsSupportedFile(candidate, inputExtensions()))
            intakeQueue().enqueue({QString::fromStdString(candidate)});
        else if (kind == PathKind::File && IsSupportedFile(candidate, BuildMediaExtensions()))
            report.leftOut().addFile(candidate);
    }
    EnableCommandsWhenRows();
    report.show(platform(), this, CommandLineCaption);
}
