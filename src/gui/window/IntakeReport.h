#pragma once
// The inputs of one add (the Add File dialog, a folder scan, a drop, the
// command line) that can't become tasks, told together in one message when
// the add is done: each file by name with its reason, never a box per file
// and never a silent skip.
#include <QString>
#include <QStringList>
#include <vector>

#include "base/FileProblems.h"
#include "tasks/InputSorting.h"
#include "tasks/LeftOutMedia.h"

class QWidget;
class Platform;

class IntakeReport {
public:
    // The refused inputs of the add, and what it left out by choice.
    explicit IntakeReport(const SortedInputs& sorted);

    // A paragraph told before the files (a list file that can't be read).
    void addParagraph(const QString& text) { paragraphs_ << text; }

    // One message owned by `owner` when anything was noted.
    void show(Platform& platform, QWidget* owner, const QString& caption) const;

private:
    std::vector<FileProblem> problems_;
    QStringList paragraphs_;
    LeftOutMedia leftOut_;
};
