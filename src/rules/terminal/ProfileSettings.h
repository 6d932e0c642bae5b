#pragma once
// A profile's part of the command line for a run without grids: every
// parameter shows what the grids would show after loading the profile (the
// choice at its "Index", or its "Caption"), unless the run sets it.
#include <string>
#include <utility>
#include <vector>

#include "convert/CommandLine.h"
#include "profiles/ProfileModel.h"

struct ProfileRunParameters {
    ProfileArguments Parameters;
    std::string Error;   // not empty: a setting the profile can't take, or a faulty profile
};

// settings: "Parameter" (letter case ignored) and the value to show. A
// parameter the profile lacks, a value that is not one of a list's choices and
// a parameter the profile fixes are refused with a message naming them.
ProfileRunParameters ParametersForRun(const Profile& profile,
                                      const std::vector<std::pair<std::string, std::string>>& settings);

// The profile's parameters, one line each: name, shown value and, for a
// choice, the choices ("  Video Size: 480x320 (choices: 320x240 | 480x320)").
std::string DescribeParameters(const Profile& profile);
