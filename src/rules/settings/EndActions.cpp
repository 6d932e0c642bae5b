/*
 * Keeps the end-action table and derives choices from it: EndChoices starts from each row's
 * OnByDefault, None clears every action, and ProgramEndingAction picks among the chosen rows that
 * end the program.
 */
#include "settings/EndActions.h"

const std::array<EndActionRow, EndActionCount>& EndActionRows()
{
    // A function-local static is built once, on the first call, so the returned reference stays
    // valid for the whole run.
    static const std::array<EndActionRow, EndActionCount> rows{{
        {EndAction::OpenFolder, "Auto Open Dir", "chkOpenDir", "Open the output directory when the task is completed. ",
         true, false, MachineRequest::None, 0},
        {EndAction::Exit, "Auto Exit", "chkExit", "Exit the program when the task is completed.", false, true,
         MachineRequest::None, 1},
        {EndAction::TurnOff, "Auto Turn Off", "chkTurnoff", "Turn off the computer when the task is completed.", false,
         true, MachineRequest::PowerOff, 2},
    }};
    return rows;
}

EndChoices::EndChoices()
{
    // Each row is set through its own Action, so the row order need not match the enum.
    for (const EndActionRow& row : EndActionRows())
        set(row.Action, row.OnByDefault);
}

EndChoices EndChoices::None()
{
    EndChoices none;
    for (const EndActionRow& row : EndActionRows())
        none.set(row.Action, false);
    return none;
}

const EndActionRow* ProgramEndingAction(const EndChoices& choices)
{
    // With Exit and TurnOff both on, TurnOff wins because its rank 2 beats 1. OpenFolder never
    // qualifies, since it does not end the program. On equal ranks, the earlier row stays.
    const EndActionRow* chosen = nullptr;
    for (const EndActionRow& row : EndActionRows())
        if (row.EndsProgram && choices[row.Action] && (!chosen || row.Rank > chosen->Rank))
            chosen = &row;
    return chosen;
}
