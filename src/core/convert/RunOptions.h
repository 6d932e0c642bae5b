#pragma once
// Everything a batch needs to know besides its tasks, as one value: the
// window fills it from its controls and the preferences, a terminal run from
// its options. The engine never reads a control.
#include <QString>

#include <string>
#include <vector>

#include "convert/CommandLine.h"
#include "settings/EndActions.h"

struct RunOptions {
    QString EncoderPath;
    std::string OutputFolder;      // as typed; a separator is added where needed
    std::string OutputExtension;   // the profile's, with its dot
    ProfileArguments Parameters;   // the profile's part of every command line, fitted to each task
    bool Rename = false;           // rename instead of overwriting existing files
    int Jobs = 1;                  // encoders at once; tasks start in list order as slots free up
    // A task whose encoder prints no statistics line for this long is ended
    // and fails, and the batch goes on; 0 never ends one.
    double StallSeconds = 120;
    // A retry: rows already "Complete" when the batch starts are left alone.
    bool SkipComplete = false;
    // Outputs of earlier batches that no task of this one may take (a
    // watched folder's earlier conversions): a clash gets the numbered name.
    std::vector<std::string> KeepOutputs;
    // What happens when the batch has run to its last task. The user may
    // change these while the batch runs; the choices at its end count.
    EndChoices End;
};
