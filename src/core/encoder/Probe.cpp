/*
 * Probes one input and waits for the answer: the machine-readable probe when one is found and it
 * reports a stream, else the encoder run on the input alone, its banner parsed.
 */
#include "encoder/Probe.h"

#include "convert/CommandLine.h"
#include "encoder/EncoderRun.h"
#include "encoder/ProbeJson.h"

ProbeResult ProbeMedia(const std::string& encoderPath, const std::string& inputPath, int timeoutMs)
{
    const QString encoder = QString::fromStdString(encoderPath);
    if (const QString machine = MachineProbeProgram(encoder); !machine.isEmpty()) {
        const ProbeRunResult run = EncoderRun::runToEnd(machine, MachineProbeArgs(inputPath), timeoutMs);
        // A timed-out probe returns empty without trying the encoder too.
        if (run.TimedOut)
            return {};
        if (run.Started)
            if (std::optional<ProbeResult> read = ReadProbeJson(run.Text))
                return *read;
    }
    const ProbeRunResult run =
        EncoderRun::runToEnd(encoder, EncoderRun::toArguments(ProbeArgs(inputPath).Args), timeoutMs);
    if (!run.Started || run.TimedOut)
        return {};
    return ParseProbeText(run.Text.toStdString(), inputPath);
}
