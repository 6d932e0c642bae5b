// Starts an encoder the way the program does and waits for ever, so a test
// can kill this process outright and see whether the encoder outlives it.
// Usage: encoder_parent <encoder> [arguments...]; prints the encoder's
// process id on a line of its own once it runs.
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

#include "encoder/EncoderRun.h"

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty())
        return 2;
    const QString encoder = args.takeFirst();
    EncoderRun run;
    QObject::connect(&run, &EncoderRun::started, &run, [&run] {
        std::printf("%lld\n", static_cast<long long>(run.processId()));
        std::fflush(stdout);
    });
    QObject::connect(&run, &EncoderRun::failedToStart, &run, [] { QCoreApplication::exit(3); });
    run.start(encoder, args);
    return QCoreApplication::exec();
}
