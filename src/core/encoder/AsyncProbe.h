#pragma once
// The media probe run without waiting: the encoder with the input alone, its
// text collected as it arrives and parsed when it ends. A probe that runs
// past its timeout is ended and reports empty results.
#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <memory>
#include <string>

#include "encoder/Probe.h"

class EncoderRun;

class AsyncProbe : public QObject {
    Q_OBJECT
public:
    explicit AsyncProbe(QObject* parent = nullptr);
    // Ends a probe still running.
    ~AsyncProbe() override;

    void start(const QString& encoderPath, const std::string& inputPath, int timeoutMs = ProbeTimeoutMs);
    // Ends a running probe without a report.
    void cancel();
    bool isRunning() const;

signals:
    void finished(const ProbeResult& result);

private:
    void onFinished();

    std::unique_ptr<EncoderRun> run_;
    QTimer timeout_;
    QByteArray text_;
    std::string inputPath_;
    bool timedOut_ = false;
};
