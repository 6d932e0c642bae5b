// The ways of adding media: the Add File dialog, the Add Dir and Add Folder
// Tree pickers, items dropped on the window and the command line at start-up.
// The session sorts and lists them; the window tells what it could not take.
#include "window/MainForm.h"
#include "session/Session.h"

#include <QTreeWidget>

#include "platform/Platform.h"
#include "window/IntakeReport.h"
#include "tasks/InputSorting.h"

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

QString ListFileMessage(const std::string& listFile, const std::string& error)
{
    // A name that was not UTF-8 is the reason, not the "no such file" it leads to.
    const std::string problem = PathProblem(listFile, true);
    return QStringLiteral("The list of input files can't be opened:\n%1\n\n%2\n\n"
                          "The program starts without these inputs.")
        .arg(QString::fromStdString(listFile), QString::fromStdString(problem.empty() ? error : AsSentence(problem)));
}

}   // namespace

AddRules TMainForm::addRules(NamedFiles named, bool trees) const
{
    AddRules rules;
    rules.Extensions = inputExtensions();
    rules.Named = named;
    rules.Trees = trees;
    rules.NamesAreText = true;
    return rules;
}

void TMainForm::AddFolder(const QString& folder, bool tree)
{
    const IntakeReport report(session_.add({folder.toStdString()}, addRules(NamedFiles::Accepted, tree)));
    report.show(platform(), this, AddCaption);
}

void TMainForm::tbtnAddFileClick()
{
    const QStringList files = platform().openFileNames(this, openDialogQtFilter());
    const IntakeReport report(session_.add(ToStdStrings(InAddFileOrder(files)), addRules(NamedFiles::Any, false)));
    session_.whenListed([this] {
        if (session_.tasks().Count() != 1)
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
        AddFolder(folder, false);
    ltvTask->setFocus();
    EnableCommandsWhenRows();
}

void TMainForm::tbtnAddTreeClick()
{
    QString folder;
    if (platform().browseForFolder(this, QStringLiteral("Add a folder tree to the Task List"), QString(), folder))
        AddFolder(folder, true);
    ltvTask->setFocus();
    EnableCommandsWhenRows();
}

void TMainForm::DropItems(const QStringList& paths)
{
    if (session_.isRunning())
        return;
    const IntakeReport report(session_.add(ToStdStrings(paths), addRules(NamedFiles::Accepted, false)));
    EnableCommandsWhenRows();
    report.show(platform(), this, AddCaption);
}

void TMainForm::AddCommandLineInputs(const QStringList& arguments)
{
    const SortedInputs sorted =
        session_.addCommandLine(ToStdStrings(arguments), addRules(NamedFiles::ExistingAccepted, false));
    IntakeReport report(sorted);
    if (!sorted.ListFileError.empty())
        report.addParagraph(ListFileMessage(sorted.ListFile, sorted.ListFileError));
    EnableCommandsWhenRows();
    report.show(platform(), this, CommandLineCaption);
}
