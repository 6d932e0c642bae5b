/*
 * Decides from three environment variables whether a window can open. A set X11 or Wayland
 * display, or a platform that draws without one, is enough; otherwise it returns the sentence to
 * print. An empty variable counts the same as an unset one.
 */
#include "terminal/DisplayCheck.h"

#include <cstring>

namespace {

bool IsSet(const char* value)
{
    return value != nullptr && value[0] != '\0';
}

// Platforms that draw without a display server (tests, screenshots, kiosks).
bool NeedsNoDisplay(const char* platform)
{
    if (!IsSet(platform))
        return false;
    for (const char* headless : {"offscreen", "minimal", "vnc", "eglfs", "linuxfb", "vkkhrdisplay"})
        if (std::strncmp(platform, headless, std::strlen(headless)) == 0)
            return true;
    return false;
}

}   // namespace

std::string NoDisplayProblem(const DisplayEnvironment& environment)
{
    if (IsSet(environment.Display) || IsSet(environment.WaylandDisplay) || NeedsNoDisplay(environment.Platform))
        return {};
    return "There is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set): start it on "
           "your desktop, or convert in the terminal with lumora --convert (see lumora --help).";
}
