#pragma once
// Whether the window has a display to open on, decided before the windowing
// library is started (which would abort the program without one).
#include <string>

// The environment the decision reads; a null pointer is an unset variable.
struct DisplayEnvironment {
    const char* Display = nullptr;          // $DISPLAY
    const char* WaylandDisplay = nullptr;   // $WAYLAND_DISPLAY
    const char* Platform = nullptr;         // $QT_QPA_PLATFORM
};

// Empty when the window can open; else the one sentence that says why not.
std::string NoDisplayProblem(const DisplayEnvironment& environment);
