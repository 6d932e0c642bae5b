#pragma once
// What may happen when a batch has run to its last task, as one table: each
// row is a key of the preferences, a check box of the settings dialog, and
// what the window then does. A new action is a row here and, when it asks
// something of the machine, the desktop call that carries it out.
#include <array>
#include <cstddef>

enum class EndAction { OpenFolder, Exit, TurnOff };

// What the desktop is asked to do with the machine once the window is gone.
enum class MachineRequest { None, PowerOff };

struct EndActionRow {
    EndAction Action;
    const char* Key;          // in the "Main" and "Default" sections of Preferences.ini
    const char* ObjectName;   // the settings dialog's check box
    const char* Caption;
    bool OnByDefault;   // "Main"'s fallback; "Default" has every action off
    // An action that ends the program outranks the report.
    bool EndsProgram;
    MachineRequest Machine;
    // Of two chosen actions that end the program, the higher rank is taken:
    // turning the computer off beats exiting.
    int Rank;
};

constexpr std::size_t EndActionCount = 3;
// In the order the dialog shows them and the preferences keep them.
const std::array<EndActionRow, EndActionCount>& EndActionRows();

// The user's choice for every action.
class EndChoices {
public:
    // Every action as "Main" falls back to.
    EndChoices();
    // Every action off: a run nobody watches only reports.
    static EndChoices None();
    bool operator[](EndAction action) const { return on_[index(action)]; }
    void set(EndAction action, bool on) { on_[index(action)] = on; }

private:
    static std::size_t index(EndAction action) { return static_cast<std::size_t>(action); }
    std::array<bool, EndActionCount> on_{};
};

// The chosen action that ends the program with the highest Rank; nullptr
// when the batch ends with the report.
const EndActionRow* ProgramEndingAction(const EndChoices& choices);
