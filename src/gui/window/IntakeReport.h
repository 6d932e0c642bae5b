#pragma once
// The inputs of one add (the Add File dialog, a folder scan, a drop, the
// command line) that can't become tasks, told together in one message when
// the add is done: each file by name with its reason, never a box per file
// and never a silent skip.
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "base/FileProblems.h"
#include "tasks/LeftOutMedia.h"

class QWidget;
class Platform;

class IntakeReport {
public:
    // Paths as the file system or a list file gives them (bytes): true when
    // the path can be tried, else its problem is noted.
    bool acceptBytes(const std::string& path);
    // Paths that reached the program as text (a dialog, a drop, an argument).
    // Such text was decoded from the file's bytes: a name that was not
    // UTF-8 arrives with replacement characters and names nothing.
    bool acceptText(const QString& path);
    // Why a path given as text can't be used, or empty.
    static std::string textProblem(const QString& path);

    // A file the add found but can't take (a folder tree's listing says why).
    void add(const FileProblem& problem) { problems_.push_back(problem); }

    // A paragraph told before the files (a list file that can't be read).
    void addParagraph(const QString& text) { paragraphs_ << text; }

    // Media of types the window does not take now, and folders of folders:
    // told after the files, once for the whole add.
    LeftOutMedia& leftOut() { return leftOut_; }

    // One message owned by `owner` when anything was noted.
    void show(Platform& platform, QWidget* owner, const QString& caption) const;

private:
    std::vector<FileProblem> problems_;
    QStringList paragraphs_;
    LeftOutMedia leftOut_;
};
