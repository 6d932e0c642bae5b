#include "encoder/AsyncProbe.h"

#include "convert/CommandLine.h"
#include "convert/FailureCause.h"
#include "encoder/EncoderRun.h"
#include "encoder/ProbeJson.h"

AsyncProbe::AsyncProbe(QObject* parent)
    : QObject(parent)
{
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        timedOut_ = true;
        if (run_)
            run_->stop();
    });
}

AsyncProbe::~AsyncProbe() = default;

void AsyncProbe::start(const QString& encoderPath, const std::string& inputPath, int timeoutMs)
{
    cancel();
    encoderPath_ = encoderPath;
    inputPath_ = inputPath;
    timedOut_ = false;
    if (timeoutMs >= 0)
        timeout_.start(timeoutMs);
    const QString machine = MachineProbeProgram(encoderPath);
    machine_ = !machine.isEmpty();
    if (machine_)
        runProgram(machine, MachineProbeArgs(inputPath));
    else
        runProgram(encoderPath, EncoderRun::toArguments(ProbeArgs(inputPath).Args));
}

void AsyncProbe::runProgram(const QString& program, const QStringList& args)
{
    text_.clear();
    // A run ended before this one goes once its own signal has returned.
    if (run_)
        run_.release()->deleteLater();
    run_ = std::make_unique<EncoderRun>();
    connect(run_.get(), &EncoderRun::chunk, this, [this](const QByteArray& bytes) { text_ += bytes; });
    connect(run_.get(), &EncoderRun::finished, this, &AsyncProbe::onFinished);
    connect(run_.get(), &EncoderRun::failedToStart, this, [this] {
        started_ = false;
        onFinished();
    });
    started_ = true;
    run_->start(program, args);
}

void AsyncProbe::cancel()
{
    timeout_.stop();
    run_.reset();
}

bool AsyncProbe::isRunning() const
{
    return run_ != nullptr;
}

void AsyncProbe::onFinished()
{
    if (machine_ && !timedOut_) {
        machine_ = false;
        if (const std::optional<ProbeResult> read = started_ ? ReadProbeJson(text_) : std::nullopt) {
            report(*read);
            return;
        }
        // No report: the encoder's own banner, as without a machine-readable probe.
        runProgram(encoderPath_, EncoderRun::toArguments(ProbeArgs(inputPath_).Args));
        return;
    }
    // Nothing to read when the run did not start or hung: empty results.
    report(timedOut_ || !started_ ? ProbeResult{} : ParseProbeText(text_.toStdString(), inputPath_));
}

void AsyncProbe::report(ProbeResult result)
{
    timeout_.stop();
    if (!timedOut_ && started_ && !result.Facts.HasVideo() && !result.Facts.HasAudio())
        result.Unreadable = UnreadableInputReason(text_.toStdString());
    // The run is done with; it goes once its own signal has returned.
    run_.release()->deleteLater();
    emit finished(result);
}
