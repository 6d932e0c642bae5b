#pragma once
// The end of a batch in which tasks failed: how many completed, failed and
// stopped, and for each failed task why and where its output was to go, with
// the ways on: convert the failed ones again, look at the output folder, or close.
// Shown without blocking; the main window is disabled while it is open.
#include <QString>

#include <functional>
#include <vector>

#include "convert/BatchOutcome.h"

#include "ui/OwnedDialog.h"

class QLabel;
class QPushButton;
class QTreeWidget;

struct BatchSummary {
    BatchCounts Counts;
    struct FailedTask {
        QString Input;
        QString Reason;
        QString Output;
    };
    std::vector<FailedTask> FailedTasks;
    QString OutputFolder;   // where the outputs went
};

class TBatchSummaryForm : public OwnedDialog {
    Q_OBJECT

public:
    TBatchSummaryForm(QWidget* mainWindow, const BatchSummary& summary);

    // Run after the dialog has closed, so the main window is enabled again.
    std::function<void()> onRetry;
    std::function<void()> onOpenFolder;
    std::function<void()> onClose;   // closed without Retry (Close or the window's close button)

protected:
    void FormClose() override;

private:
    QLabel* labCounts = nullptr;
    QTreeWidget* ltvFailed = nullptr;
    QPushButton* btnRetry = nullptr;
    QPushButton* btnOpenFolder = nullptr;
    QPushButton* btnClose = nullptr;

    bool retrying_ = false;
};
