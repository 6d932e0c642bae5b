/*
 * Runs the batch straight from the main form. The tasks, output folder, extension and end choices
 * are read from its widgets, ConvertState and progress live in the form's BatchRunState, and bars,
 * labels and message boxes are updated here. A task passes through a chain of queued steps
 * (startTask, encoder end, probe, afterTask, nextTask, finishBatch), and runId_ drops steps left
 * over from an earlier run. ConvertState 1 means converting, 2 a stop request, and 0 idle. As an
 * event filter, it stops the run when the form closes and shows status tooltips.
 */
#include "convert/BatchRun.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QComboBox>

#include <cstdio>

#include "app/MainForm.h"
#include "app/PathText.h"
#include "app/ExitStatus.h"
#include "convert/AsyncProbe.h"
#include "convert/BatchRunState.h"
#include "convert/OutputPlan.h"
#include "convert/EncoderRun.h"
#include "platform/Platform.h"
#include "profiles/ProfileGrids.h"
#include "profiles/ProfileModel.h"
#include "profiles/ProfileSelector.h"
#include "profiles/SettingForm.h"
#include "settings/IniFile.h"
#include "app/TimeText.h"
#include "tasks/IntakeQueue.h"
#include "tasks/TaskRecord.h"
#include "ui/ImageButton.h"
#include "ui/ValueListGrid.h"

namespace {

// The task list's column that shows the status.
constexpr int StatusColumn = PartStatus + 1;

// A bar's label shows the position the bar holds; the label grows with its
// text, so "100%" is not cut off.
void showPercent(QLabel* label, int position)
{
    // For position 37 the label reads "37%".
    label->setText(QString::number(position) + QLatin1Char('%'));
    label->adjustSize();
}

QString FromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

// The settings dialog's choices that the run reads when it needs them; the
// defaults of the preferences when there is no dialog.
struct RunChoices {
    bool Rename = false;
    bool TurnOff = false;
    bool Exit = false;
    bool OpenDir = true;
};

// Without a settings form the defaults above apply: overwrite, no power-off, no exit, and the
// output folder opened.
RunChoices ReadChoices(const TMainForm& form)
{
    RunChoices choices;
    if (const TSettingForm* settings = form.settingForm()) {
        choices.Rename = settings->rdbRename->isChecked();
        choices.TurnOff = settings->chkTurnoff->isChecked();
        choices.Exit = settings->chkExit->isChecked();
        choices.OpenDir = settings->chkOpenDir->isChecked();
    }
    return choices;
}

}  // namespace

BatchRunState::BatchRunState() = default;
BatchRunState::~BatchRunState() = default;

BatchRunState& BatchRunState::Of(TMainForm& form)
{
    // Relies on the form owning its BatchRunState through batch_.
    return *form.batch_;
}

BatchRun::BatchRun(TMainForm& form)
    : form_(form)
{
    // Watches the form for its close and the task list's viewport for tooltip requests; see
    // eventFilter.
    form_.installEventFilter(this);
    form_.ltvTask->viewport()->installEventFilter(this);
}

BatchRun::~BatchRun() = default;

// Created on first use and kept in the form's BatchRunState, so every later call returns the same
// object.
BatchRun& BatchRun::Of(TMainForm& form)
{
    BatchRunState& state = BatchRunState::Of(form);
    if (!state.Run)
        state.Run = std::make_unique<BatchRun>(form);
    return *state.Run;
}

BatchRunState& BatchRun::state() const
{
    return BatchRunState::Of(form_);
}

EncoderRun& BatchRun::encoder()
{
    // Created and connected on first use; StopRunForClose resets it, and the next call builds a
    // new one.
    if (!encoder_) {
        encoder_ = std::make_unique<EncoderRun>();
        connect(encoder_.get(), &EncoderRun::chunk, this, &BatchRun::onChunk);
        connect(encoder_.get(), &EncoderRun::finished, this, &BatchRun::onFinished);
        connect(encoder_.get(), &EncoderRun::failedToStart, this, &BatchRun::onFailedToStart);
    }
    return *encoder_;
}

qint64 BatchRun::encoderProcessId() const
{
    return encoder_ ? encoder_->processId() : 0;
}

void BatchRun::queueStep(void (BatchRun::*step)())
{
    // A step runs only if ConvertTasks or StopRunForClose has not bumped runId_ since it was
    // posted.
    const unsigned run = runId_;
    QTimer::singleShot(0, this, [this, run, step] {
        if (run == runId_)
            (this->*step)();
    });
}

std::optional<CommandPieces> BatchRun::ParameterString()
{
    // The file the selector listed, without listing the folder again.
    const std::string file = SelectedProfileFile(form_.programFolder(), form_.cmbProfile);
    // A missing profile file gives empty parameters, so the batch runs without profile parameters.
    // Only a profile that can't be read gives nullopt, after a message has told the user.
    if (!QFileInfo(FromStd(file)).isFile())
        return CommandPieces{};
    const ParameterGrids grids{form_.vleVideo, form_.vleAudio, form_.vleAdvanced};
    try {
        // Each parameter's value is looked up in the grid that shows it.
        return ParameterArgs(ReadProfile(file), [&grids](int group, const std::string& parameter) {
            return grids.shownValue(group, parameter);
        });
    } catch (const std::runtime_error& error) {   // ProfileDefect or IniFileError
        ReportProfileProblem(form_.platform(), &form_,
                             QStringLiteral("The profile \"%1\" can't be used:\n%2\n\nNo task was converted.")
                                 .arg(form_.cmbProfile->currentText(), QString::fromStdString(error.what())));
        return std::nullopt;
    }
}

// Labels and bars are reset to 0, the run strip is shown and the clock started before planning.
// With an empty list, finishBatch is the first step and reports 0 failed of 0 or carries out the
// end choices.
void BatchRun::ConvertTasks(const CommandPieces& parameters)
{
    BatchRunState& run = state();
    parameters_ = parameters;
    failed_ = 0;
    finishing_ = false;
    ++runId_;

    for (QLabel* label : {form_.labConvertingFile, form_.labElapsed, form_.labRemaining})
        label->clear();
    form_.pgbCurrent->setValue(0);
    form_.pgbTotal->setValue(0);
    showPercent(form_.labCurProgress, 0);
    showPercent(form_.labTotalProgress, 0);
    showRunStrip(true);

    run.ConvertState = 1;
    run.ElapsedSeconds = 0;
    run.RemainingSeconds = 0;
    form_.timerTime->start();

    rowCount_ = form_.ltvTask->topLevelItemCount();
    planOutputs();
    double total = 0;
    for (const PlannedOutput& planned : outputs_)
        total += planned.Task.DurationSec;
    run.Progress.StartRun(total);
    row_ = 0;
    queueStep(rowCount_ > 0 ? &BatchRun::startTask : &BatchRun::finishBatch);
}

// The whole row is read again at its start. The status is set, and this input's old reason and
// leftover are dropped before its output is decided.
void BatchRun::startTask()
{
    BatchRunState& run = state();
    if (run.ConvertState == 2) {   // stopped between two tasks: nothing runs
        handleStop();
        return;
    }
    // Read at its start, so options stored while the run goes on take effect.
    ltvItemData task;
    form_.GetItemData(row_, PartWhole, task);
    setStatus(row_, "Converting");
    failureReasons_.erase(task.InputFile);
    leftovers_.erase(task.InputFile);
    form_.labConvertingFile->setText(FromStd(ExtractFileName(task.InputFile)));

    const std::string output = outputFor(row_, task);
    run.Progress.StartTask(task.DurationSec);
    lines_.Clear();
    tail_.Clear();
    if (!ReadChoices(form_).Rename) {
        // Overwrite replaces a symbolic link, never the file it points to.
        if (const std::string problem = ReplaceSymbolicLink(output); !problem.empty()) {
            // A symbolic-link problem fails the task and queues nextTask without starting the
            // encoder.
            failTask(task.InputFile, FromStd(problem));
            queueStep(&BatchRun::nextTask);
            return;
        }
    }
    // Taken before the encoder runs; SetAsideIncomplete gets it if this output must be set aside.
    outputBefore_ = OutputStamp::Of(output);
    const CommandPieces args = ConversionArgs(task.InputFile, parameters_, TaskOptionArgs(task), output);
    // Set before start, so this start's finished or failedToStart signal is handled.
    encoderActive_ = true;
    encoder().start(form_.encoderPath(), EncoderRun::toArguments(args.Args));
}

// The output folder, extension and rename choice are read once here, at the run's start. Paths are
// decided in list order with 1-based positions, so row 0 is asked as 1.
void BatchRun::planOutputs()
{
    outputs_.clear();
    std::vector<std::string> inputs;
    for (int row = 0; row < rowCount_; ++row) {
        PlannedOutput planned;
        form_.GetItemData(row, PartWhole, planned.Task);
        inputs.push_back(planned.Task.InputFile);
        outputs_.push_back(std::move(planned));
    }
    planner_ = std::make_unique<OutputPlanner>(inputs, form_.edtOutputdir->text().toStdString(),
                                               form_.outputExtension().toStdString(), ReadChoices(form_).Rename);
    for (int row = 0; row < rowCount_; ++row) {
        PlannedOutput& planned = outputs_[static_cast<std::size_t>(row)];
        planned.Path = planner_->Decide(planned.Task, row + 1);
        outputPaths_[planned.Task.InputFile] = FromStd(planned.Path);
    }
}

// Decide reruns only when the row's name or extension changed since planning; otherwise the
// planned path stands.
std::string BatchRun::outputFor(int row, const ltvItemData& task)
{
    PlannedOutput& planned = outputs_[static_cast<std::size_t>(row)];
    // A name given while the run went on is decided now, against the whole plan.
    if (task.OutputName != planned.Task.OutputName || task.OutputExt != planned.Task.OutputExt) {
        planned.Task = task;
        planned.Path = planner_->Decide(task, row + 1);
        outputPaths_[task.InputFile] = FromStd(planned.Path);
    }
    return planned.Path;
}

const std::string& BatchRun::currentOutput() const
{
    return outputs_[static_cast<std::size_t>(row_)].Path;
}

// Keyed by the running row's planned input; nothing is recorded when SetAsideIncomplete returns an
// empty path.
void BatchRun::setAsideCurrentOutput()
{
    const std::string kept = SetAsideIncomplete(currentOutput(), outputBefore_);
    if (!kept.empty())
        leftovers_[outputs_[static_cast<std::size_t>(row_)].Task.InputFile] = FromStd(kept);
}

void BatchRun::failTask(const std::string& inputFile, const QString& reason)
{
    // Counted in the failed total used by the end message and by reportFailuresOnExit.
    failureReasons_[inputFile] = reason;
    ++failed_;
    setStatus(row_, "Failed");
}

void BatchRun::onChunk(const QByteArray& bytes)
{
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // The tail keeps recent raw text for EncoderFailureText.
    tail_.Append(text);
    // Whole lines, so a progress line split over several reads still counts.
    feedProgress(lines_.Feed(text));
}

void BatchRun::feedProgress(const std::vector<std::string>& lines)
{
    // FeedChunk sits first in the or, so every line is fed. The widgets are redrawn once, and only
    // if some line was examined.
    bool examined = false;
    for (const std::string& line : lines)
        examined = state().Progress.FeedChunk(line) || examined;
    if (examined)
        showProgress();
}

// The guard drops an end already handled, or one that arrives after StopRunForClose. The last
// unterminated line is flushed first. A stop overrides the exit code, a crash or nonzero code
// fails the task, and only a clean exit goes on to the probe.
void BatchRun::onFinished(int exitCode, bool crashed)
{
    if (!encoderActive_)
        return;
    encoderActive_ = false;
    if (std::string rest = lines_.Flush(); !rest.empty())
        feedProgress({rest});
    if (state().ConvertState == 2) {
        // Ended by our Stop: neither complete nor failed.
        setStatus(row_, "Stop");
        setAsideCurrentOutput();
        queueStep(&BatchRun::handleStop);
        return;
    }
    if (crashed || exitCode != 0) {
        failTask(outputs_[static_cast<std::size_t>(row_)].Task.InputFile,
                 FromStd(EncoderFailureText(exitCode, crashed, tail_.Text())));
        setAsideCurrentOutput();
        afterTask();
        return;
    }
    // An exit code of 0 is not proof: the output is probed before the task
    // counts as complete.
    checking_ = true;
    check().start(form_.encoderPath(), currentOutput());
}

AsyncProbe& BatchRun::check()
{
    if (!check_) {
        check_ = std::make_unique<AsyncProbe>();
        connect(check_.get(), &AsyncProbe::finished, this, &BatchRun::onChecked);
    }
    return *check_;
}

// The expected length is the row's duration as the list holds it now, and -1 stands for a length
// the probe did not report. The task is settled as Complete or Failed before a pending stop is
// honored.
void BatchRun::onChecked(const ProbeResult& result)
{
    if (!checking_)
        return;
    checking_ = false;
    ltvItemData task;
    form_.GetItemData(row_, PartWhole, task);
    const QFileInfo output(FromStd(currentOutput()));
    const double length = result.Length.empty() ? -1 : ParseTimeText(result.Length);
    const std::string shortfall = OutputShortfall(output.exists(), output.size(), length, task.DurationSec);
    if (shortfall.empty()) {
        setStatus(row_, "Complete");
    } else {
        failTask(task.InputFile, FromStd(shortfall));
        setAsideCurrentOutput();
    }
    if (state().ConvertState == 2) {   // Stop pressed while the output was checked
        queueStep(&BatchRun::handleStop);
        return;
    }
    afterTask();
}

void BatchRun::afterTask()
{
    BatchRunState& run = state();
    run.Progress.CompleteTask();
    // The current bar and its label drop to 0 only when another row follows, so after the last
    // task they keep their final value.
    if (row_ + 1 < rowCount_) {
        run.Progress.ResetCurrentBar();
        form_.pgbCurrent->setValue(0);
        showPercent(form_.labCurProgress, 0);
    }
    queueStep(&BatchRun::nextTask);
}

// A start failure ends the whole run; the remaining rows keep their status.
void BatchRun::onFailedToStart(const QString& reason)
{
    if (!encoderActive_)
        return;
    encoderActive_ = false;
    failTask(outputs_[static_cast<std::size_t>(row_)].Task.InputFile,
             QStringLiteral("The encoder could not be started:\n%1\n%2").arg(form_.encoderPath(), reason));
    queueStep(&BatchRun::endAfterStartFailure);
}

void BatchRun::nextTask()
{
    ++row_;
    if (row_ < rowCount_)
        startTask();
    else
        finishBatch();
}

// Shows the cancel message, then hides the run strip and returns the form to idle.
void BatchRun::handleStop()
{
    form_.timerTime->stop();
    message(QStringLiteral("Cancel"), QStringLiteral("The Coversion is canceled."), false);
    endRun(true);
}

void BatchRun::endAfterStartFailure()
{
    // QProcess can't tell a pipe that could not be made from a program that
    // could not be run, so both report as the process.
    message(form_.windowTitle(), QStringLiteral("Error on CreateProcess()"), false);
    form_.timerTime->stop();
    endRun(true);
}

// The end choices are read from the settings form now, so changes made during the run apply.
// finishing_ stays true while the action runs, so the close it causes passes StopRunForClose
// without marking a task Stop. For Report, a warning icon marks a batch with failures, and the
// output folder is opened if chosen.
void BatchRun::finishBatch()
{
    if (state().ConvertState == 2) {   // stopped after the last task had ended
        handleStop();
        return;
    }
    form_.timerTime->stop();
    const RunChoices choices = ReadChoices(form_);
    const BatchEndAction action = ChooseBatchEndAction(choices.TurnOff, choices.Exit);
    finishing_ = true;
    switch (action) {
    case BatchEndAction::TurnOff:
        reportFailuresOnExit();
        form_.platform().powerOff();
        form_.close();
        break;
    case BatchEndAction::Exit:
        reportFailuresOnExit();
        form_.close();
        break;
    case BatchEndAction::Report:
        message(QStringLiteral("Complete"), FromStd(BatchEndText(failed_, rowCount_)), failed_ > 0);
        if (choices.OpenDir)
            form_.platform().openWithDesktop(&form_, form_.edtOutputdir->text());
        break;
    }
    finishing_ = false;
    // A closing window keeps its progress strip until it is gone.
    endRun(action == BatchEndAction::Report);
}

// Acts only when some task failed. The exit status becomes 1, and each failed row with a stored
// reason gets one line on standard error, its whitespace collapsed by simplified.
void BatchRun::reportFailuresOnExit()
{
    if (failed_ == 0)
        return;
    // Nobody is left to read a message: a script or the session sees the
    // exit status, and the reasons go to standard error.
    SetExitStatus(1);
    for (int row = 0; row < rowCount_; ++row) {
        const QString reason = FailureReason(row);
        if (reason.isEmpty())
            continue;
        const QString line = QStringLiteral("Failed: %1: %2\n")
                                 .arg(FromStd(outputs_[static_cast<std::size_t>(row)].Task.InputFile),
                                      reason.simplified());
        std::fputs(line.toLocal8Bit().constData(), stderr);
    }
    std::fflush(stderr);
}

// Every ending passes through here: ConvertState goes back to 0, the form's controls are enabled
// again, then ended is emitted.
void BatchRun::endRun(bool showSettingsStrip)
{
    if (showSettingsStrip)
        showRunStrip(false);
    state().ConvertState = 0;
    form_.EnableAfterRun();
    emit ended();
}

// A second call while already waiting does nothing. The Stop button is shown so the wait can be
// cancelled. The single-shot connection fires once, on the next drained; if Stop ended the wait
// meanwhile it does nothing, and otherwise it starts through the form's start handler.
void BatchRun::StartWhenListed()
{
    if (waitingForInputs_)
        return;
    waitingForInputs_ = true;
    form_.labConvertingFile->setText(QStringLiteral("Waiting for the inputs still being added..."));
    for (QLabel* label : {form_.labElapsed, form_.labRemaining})
        label->clear();
    showRunStrip(true);
    form_.imgStart->hide();
    form_.imgStop->show();
    connect(&IntakeQueue::of(form_), &IntakeQueue::drained, this, [this] {
        if (!waitingForInputs_)
            return;
        endWaitForInputs();
        form_.tbtnStartClick();
    }, Qt::SingleShotConnection);
}

void BatchRun::endWaitForInputs()
{
    waitingForInputs_ = false;
    showRunStrip(false);
    form_.imgStop->hide();
    form_.imgStart->show();
}

// During a wait for inputs, Stop only ends the wait. Otherwise only ConvertState 1 is acted on: a
// running encoder is asked to end, and onFinished handles the rest.
void BatchRun::Stop()
{
    if (waitingForInputs_) {
        endWaitForInputs();
        return;
    }
    BatchRunState& run = state();
    if (run.ConvertState != 1)
        return;
    run.ConvertState = 2;
    if (encoder_)
        encoder_->stop();
}

// Does nothing when idle or while finishBatch is closing the form itself. A running encoder is
// destroyed and its task becomes Stop. A cut-short probe decides the status by the output's
// existence and size alone, with length -1 and an expected 0.
void BatchRun::StopRunForClose()
{
    BatchRunState& run = state();
    if (run.ConvertState == 0 || finishing_)
        return;
    ++runId_;   // drops any step still queued
    if (encoderActive_) {
        encoderActive_ = false;
        encoder_.reset();   // ends the encoder and waits until it is gone
        setStatus(row_, "Stop");
        setAsideCurrentOutput();
    } else if (checking_) {
        // The encoder had ended well; only the look at its output is cut short.
        checking_ = false;
        check_.reset();
        const QFileInfo output(FromStd(currentOutput()));
        setStatus(row_, OutputShortfall(output.exists(), output.size(), -1, 0).empty() ? "Complete" : "Stop");
    }
    form_.timerTime->stop();
    endRun(true);
}

// Looked up by the row's input file, so a path follows its task when rows are reordered.
QString BatchRun::OutputPath(int row) const
{
    ltvItemData task;
    form_.GetItemData(row, PartInputFile, task);
    const auto output = outputPaths_.find(task.InputFile);
    return output == outputPaths_.end() ? QString() : output->second;
}

// The reason, the output path and a kept leftover are joined with blank lines; an empty text means
// no tooltip is shown.
QString BatchRun::StatusToolTip(int row) const
{
    ltvItemData task;
    form_.GetItemData(row, PartInputFile, task);
    QStringList parts;
    if (const QString reason = FailureReason(row); !reason.isEmpty())
        parts << reason;
    if (const QString output = OutputPath(row); !output.isEmpty())
        parts << QStringLiteral("Output: %1").arg(output);
    if (const auto kept = leftovers_.find(task.InputFile); kept != leftovers_.end())
        parts << QStringLiteral("The unfinished output was kept as %1").arg(kept->second);
    return parts.join(QStringLiteral("\n\n"));
}

// Only a row whose status is Failed now gives a reason, so a reason stored for its input stays
// hidden while the row shows anything else.
QString BatchRun::FailureReason(int row) const
{
    ltvItemData task;
    form_.GetItemData(row, PartStatus, task);
    if (task.Status != "Failed")
        return {};
    form_.GetItemData(row, PartInputFile, task);
    const auto found = failureReasons_.find(task.InputFile);
    return found == failureReasons_.end() ? QString() : found->second;
}

void BatchRun::showProgress()
{
    const ProgressState& progress = state().Progress;
    form_.pgbCurrent->setValue(progress.CurrentBar());
    form_.pgbTotal->setValue(progress.TotalBar());
    // The labels show the value each bar holds after setValue.
    showPercent(form_.labCurProgress, form_.pgbCurrent->value());
    showPercent(form_.labTotalProgress, form_.pgbTotal->value());
}

// Exactly one of the two bottom panels is visible: the run strip while running, the other one
// otherwise.
void BatchRun::showRunStrip(bool running)
{
    form_.panBottomCenter->setVisible(!running);
    form_.panBottomLeft->setVisible(running);
}

// Only the status is filled in; PartStatus names the part written to the row.
void BatchRun::setStatus(int row, const std::string& status)
{
    ltvItemData task;
    task.Status = status;
    form_.SetItemData(row, PartStatus, task);
}

void BatchRun::message(const QString& caption, const QString& text, bool warning)
{
    form_.platform().showMessage(&form_, caption, text,
                                 warning ? MessageIcon::Warning : MessageIcon::Information,
                                 MessageButtons::Ok);
}

// Returns false off the status column or when there is nothing to say, so the list's own tooltip
// handling goes on; true consumes the event.
bool BatchRun::showStatusToolTip(QHelpEvent* event)
{
    QTreeWidget& list = *form_.ltvTask;
    QTreeWidgetItem* item = list.itemAt(event->pos());
    if (!item || list.columnAt(event->pos().x()) != StatusColumn)
        return false;
    const QString text = StatusToolTip(list.indexOfTopLevelItem(item));
    if (text.isEmpty())
        return false;
    QToolTip::showText(event->globalPos(), text, list.viewport());
    return true;
}

bool BatchRun::eventFilter(QObject* watched, QEvent* event)
{
    // A close is not consumed: the run is stopped, and the event still reaches the form.
    if (watched == &form_ && event->type() == QEvent::Close)
        StopRunForClose();
    else if (watched == form_.ltvTask->viewport() && event->type() == QEvent::ToolTip)
        return showStatusToolTip(static_cast<QHelpEvent*>(event));
    return QObject::eventFilter(watched, event);
}
