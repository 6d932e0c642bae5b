#pragma once
// A profile as --list-profiles tells it: every parameter with what the grids
// would show after loading the profile (the choice at its "Index", or its
// "Caption").
#include <string>

#include "profiles/ProfileModel.h"

// The profile's parameters, one line each: name, shown value and, for a
// choice, the choices ("  Video Size: 480x320 (choices: 320x240 | 480x320)").
std::string DescribeParameters(const Profile& profile);
