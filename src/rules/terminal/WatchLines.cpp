/*
 * Turns one watch event and its task's details into one printed line, either readable text or a
 * JSON object. WatchEventLine picks the form, and each helper switches over every WatchEvent kind.
 * ShownName, ReasonLine and JsonString come from terminal/TerminalLines.h.
 */
#include "terminal/WatchLines.h"

namespace {

std::string Plain(WatchEvent kind, const TaskEvent& event)
{
    const std::string input = ShownName(event.Input);
    const std::string output = ShownName(event.Output);
    const std::string reason = ReasonLine(event);
    switch (kind) {
    case WatchEvent::Watching: return "watching " + input + " -> " + output;
    case WatchEvent::Found: return "found " + input;
    case WatchEvent::Converting: return "converting " + input + " -> " + output;
    // Done and Stopped add ": reason" only when ReasonLine gives text, while Failed prints the
    // colon even when the reason is empty.
    case WatchEvent::Done: return "done " + input + " -> " + output + (reason.empty() ? "" : ": " + reason);
    case WatchEvent::Failed: return "failed " + input + ": " + reason;
    case WatchEvent::Stopped: return "stopped " + input + (reason.empty() ? "" : ": " + reason);
    case WatchEvent::Ended: return "stopped watching " + input;
    }
    // Reached only for a value outside the enumerators, which gives an empty line.
    return {};
}

// The event names of the JSON form; Ended is "ended" here, while the plain line says "stopped
// watching".
std::string Name(WatchEvent kind)
{
    switch (kind) {
    case WatchEvent::Watching: return "watching";
    case WatchEvent::Found: return "found";
    case WatchEvent::Converting: return "converting";
    case WatchEvent::Done: return "done";
    case WatchEvent::Failed: return "failed";
    case WatchEvent::Stopped: return "stopped";
    case WatchEvent::Ended: return "ended";
    }
    return {};
}

std::string Json(WatchEvent kind, const TaskEvent& event)
{
    // Keys follow the kind: Watching and Ended name a folder, Found and Ended carry no output, and
    // only Failed carries the reason, so a Found event has just event and input. Leftover and
    // notes appear for any kind whenever they are non-empty.
    std::string line = "{\"event\":\"" + Name(kind) + "\"";
    if (kind == WatchEvent::Watching || kind == WatchEvent::Ended)
        line += ",\"folder\":" + JsonString(event.Input);
    else
        line += ",\"input\":" + JsonString(event.Input);
    if (kind != WatchEvent::Found && kind != WatchEvent::Ended)
        line += ",\"output\":" + JsonString(event.Output);
    if (kind == WatchEvent::Failed)
        line += ",\"reason\":" + JsonString(event.Reason);
    if (!event.Leftover.empty())
        line += ",\"leftover\":" + JsonString(event.Leftover);
    if (!event.Notes.empty())
        line += ",\"notes\":" + JsonString(event.Notes);
    return line + "}";
}

}   // namespace

std::string WatchEventLine(WatchEvent kind, const TaskEvent& event, bool json)
{
    return json ? Json(kind, event) : Plain(kind, event);
}
