#include "encoder/AsyncProbe.h"

#include "convert/CommandLine.h"
#include "convert/FailureCause.h"
#include "encoder/EncoderRun.h"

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
    inputPath_ = inputPath;
    text_.clear();
    timedOut_ = false;
    run_ = std::make_unique<EncoderRun>();
    connect(run_.get(), &EncoderRun::chunk, this, [this](const QByteArray& bytes) { text_ += bytes; });
    connect(run_.get(), &EncoderRun::finished, this, &AsyncProbe::onFinished);
    connect(run_.get(), &EncoderRun::failedToStart, this, [this] {
        timedOut_ = true;   // nothing to read: empty results, as for a probe that hangs
        onFinished();
    });
    if (timeoutMs >= 0)
        timeout_.start(timeoutMs);
    run_->start(encoderPath, EncoderRun::toArguments(ProbeArgs(inputPath).Args));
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
    timeout_.stop();
    ProbeResult result = timedOut_ ? ProbeResult{} : ParseProbeText(text_.toStdString(), inputPath_);
    if (!timedOut_ && !result.Facts.HasVideo() && !result.Facts.HasAudio())
        result.Unreadable = UnreadableInputReason(text_.toStdString());
    // The run is done with; it goes once its own signal has returned.
    run_.release()->deleteLater();
    emit finished(result);
}
