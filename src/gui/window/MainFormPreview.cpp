// The preview pane's handlers.
#include "window/MainForm.h"
#include "session/Session.h"

#include <QTreeWidget>

#include "platform/Platform.h"
#include "preview/PreviewLoader.h"
#include "tasks/TaskList.h"

void TMainForm::sbtnPlayClick()
{
    if (session_.tasks().Count() == 0)
        return;
    if (SelectedTask() < 0)
        ltvTask->setCurrentItem(ltvTask->topLevelItem(0), 0,
                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    PlaySelectedTask();
}

void TMainForm::sbtnPauseClick()
{
    if (preview_)
        preview_->pauseOrResume();
}

void TMainForm::sbtnStopClick()
{
    // Nothing to stop before the first play.
    if (preview_)
        preview_->stop();
}

void TMainForm::ltvTaskDblClick()
{
    if (SelectedTask() >= 0)
        PlaySelectedTask();
}

void TMainForm::PlaySelectedTask()
{
    const int row = SelectedTask();
    if (row < 0)
        return;
    // The player is made on the first play and kept for the life of the window
    // (a child of it too, so it can be found by name; it goes first).
    if (!preview_) {
        QString problem;
        preview_ = LoadPreview(VideoWindow1, TrackBar, labPreviewTime, this, problem);
        if (!preview_) {
            platform().showMessage(
                this, QStringLiteral("Preview"),
                QStringLiteral("The preview can't play: its player could not be loaded.\n\n%1").arg(problem),
                MessageIcon::Warning, MessageButtons::Ok);
            return;
        }
        preview_->whenStalled([this](const QString& file) {
            platform().showMessage(this, QStringLiteral("Preview"),
                                   QStringLiteral("The preview could not show \"%1\": no picture came within a "
                                                  "few seconds.\n\nThe player has been reset; press Play to try "
                                                  "again.")
                                       .arg(file),
                                   MessageIcon::Warning, MessageButtons::Ok);
        });
    }
    // Upright as the probe found it, as any player shows it.
    preview_->play(ltvTask->topLevelItem(row)->text(0), session_.tasks().At(row).Facts.Rotation);
}
