/*
 * Builds the whole summary dialog in its constructor from a BatchSummary and lays it out with box
 * layouts. Retry and Close only hide the dialog; Retry also sets retrying_. FormClose then chooses
 * between onRetry and onClose by that flag and queues the choice, so it runs after the close has
 * finished. Open Output Folder calls onOpenFolder at once and leaves the dialog open.
 */
#include "ui/BatchSummaryForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int Width = 560;
constexpr int Height = 340;

QPushButton* makeSummaryButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Drops the mnemonic marker: "&Retry Failed" is announced as "Retry Failed".
    button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    return button;
}

}   // namespace

TBatchSummaryForm::TBatchSummaryForm(QWidget* mainWindow, const BatchSummary& summary)
    : OwnedDialog(mainWindow, QStringLiteral("Complete"), Width, Height)
{
    setObjectName(QStringLiteral("TBatchSummaryForm"));
    // With 3 completed, 1 failed and 0 stopped this reads "3 completed, 1 failed, 0 stopped.".
    QString counts = QStringLiteral("%1 completed, %2 failed, %3 stopped.")
                         .arg(summary.Counts.Completed)
                         .arg(summary.Counts.Failed)
                         .arg(summary.Counts.Stopped);
    // The sentence naming the folder is added only when the summary knows one.
    if (!summary.OutputFolder.isEmpty())
        counts += QStringLiteral(" The outputs are in %1").arg(summary.OutputFolder);
    labCounts = new QLabel(counts, this);
    labCounts->setWordWrap(true);
    // Selectable, so the folder path can be copied out.
    labCounts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    labCounts->setObjectName(QStringLiteral("labCounts"));

    ltvFailed = new QTreeWidget(this);
    ltvFailed->setObjectName(QStringLiteral("ltvFailed"));
    ltvFailed->setAccessibleName(QStringLiteral("Failed tasks"));
    // A flat list: rows have no children, so no expand markers are drawn.
    ltvFailed->setRootIsDecorated(false);
    ltvFailed->setWordWrap(true);
    ltvFailed->setHeaderLabels({QStringLiteral("Input"), QStringLiteral("Reason"), QStringLiteral("Output")});
    for (const BatchSummary::FailedTask& task : summary.FailedTasks) {
        // One row per failed task; with none the list shows only its headers.
        auto* item = new QTreeWidgetItem(ltvFailed, {task.Input, task.Reason, task.Output});
        // The whole encoder text stays readable where the column cuts it.
        item->setToolTip(0, task.Input);
        item->setToolTip(1, task.Reason);
        item->setToolTip(2, task.Output);
    }
    // Only the first two columns are sized; the last one keeps the header's own sizing.
    ltvFailed->header()->resizeSection(0, 170);
    ltvFailed->header()->resizeSection(1, 220);

    btnRetry = makeSummaryButton(this, "btnRetry", QStringLiteral("&Retry Failed"));
    btnOpenFolder = makeSummaryButton(this, "btnOpenFolder", QStringLiteral("&Open Output Folder"));
    btnClose = makeSummaryButton(this, "btnClose", QStringLiteral("&Close"));
    btnClose->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnRetry);
    buttons->addWidget(btnOpenFolder);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labCounts);
    layout->addWidget(ltvFailed);
    layout->addLayout(buttons);

    connect(btnRetry, &QPushButton::clicked, this, [this] {
        // The flag is read in FormClose, which then runs onRetry instead of onClose.
        retrying_ = true;
        hide();
    });
    connect(btnOpenFolder, &QPushButton::clicked, this, [this] {
        // With no handler set the click does nothing, and the dialog stays open either way.
        if (onOpenFolder)
            onOpenFolder();
    });
    // Close leaves retrying_ false, so onClose is the one that runs.
    connect(btnClose, &QPushButton::clicked, this, &QWidget::hide);
}

void TBatchSummaryForm::FormClose()
{
    // The main window is enabled only after this returns; the next step waits for it.
    const std::function<void()> next = retrying_ ? onRetry : onClose;
    // Reset so that a later close without Retry runs onClose.
    retrying_ = false;
    // An empty handler queues nothing.
    if (next)
        QMetaObject::invokeMethod(this, next, Qt::QueuedConnection);
}
