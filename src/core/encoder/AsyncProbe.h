#pragma once
// The media probe run without waiting: the machine-readable probe first, the
// encoder with the input alone when that gives no report; the text collected
// as it arrives and parsed when it ends. A probe that runs
// past its timeout is ended and reports empty results.
#include <QByteArray>
#include <QObject>
#include <QStringList>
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
    void runProgram(const QString& program, const QStringList& args);
    void onFinished();
    // An input with neither picture nor sound is said unreadable, with the
    // encoder's own line.
    void report(ProbeResult result);

    std::unique_ptr<EncoderRun> run_;
    QTimer timeout_;
    QByteArray text_;
    QString encoderPath_;
    std::string inputPath_;
    bool timedOut_ = false;
    bool machine_ = false;   // the machine-readable probe runs
    bool started_ = false;   // the running program did start
};
