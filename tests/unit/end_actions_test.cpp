/*
 * Checks how ChooseBatchEndAction ranks the end-of-batch choices, and which choices EndChoices
 * turns on by default and after None().
 */
#include <gtest/gtest.h>

#include "convert/BatchOutcome.h"
#include "settings/EndActions.h"

// Turning off outranks exiting. Opening the folder alone still ends with the report, and only
// turning off asks for PowerOff.
TEST(EndActions, TurningOffBeatsExitingWhichBeatsTheReport)
{
    const struct {
        bool openFolder, exit, turnOff;
        const char* ending;   // the key of the action that ends the program; nullptr: the report
        MachineRequest machine;
    } cases[] = {
        {false, false, false, nullptr, MachineRequest::None},
        {true, false, false, nullptr, MachineRequest::None},
        {true, true, false, "Auto Exit", MachineRequest::None},
        {false, false, true, "Auto Turn Off", MachineRequest::PowerOff},
        {true, true, true, "Auto Turn Off", MachineRequest::PowerOff},
    };
    for (const auto& c : cases) {
        EndChoices choices = EndChoices::None();
        choices.set(EndAction::OpenFolder, c.openFolder);
        choices.set(EndAction::Exit, c.exit);
        choices.set(EndAction::TurnOff, c.turnOff);
        const BatchEndAction action = ChooseBatchEndAction(choices);
        // nullptr in a case means the report is expected and no machine request.
        if (c.ending == nullptr) {
            EXPECT_TRUE(action.isReport());
            EXPECT_EQ(action.Machine, MachineRequest::None);
            continue;
        }
        // ASSERT stops this case here, because EndsProgram is dereferenced on the next line.
        ASSERT_FALSE(action.isReport()) << c.ending;
        EXPECT_STREQ(action.EndsProgram->Key, c.ending);
        EXPECT_EQ(action.Machine, c.machine);
    }
}

TEST(EndActions, OnlyOpeningTheFolderIsOnUntilChosen)
{
    // A default-constructed EndChoices has only OpenFolder on, while None() clears every choice.
    const EndChoices fresh;
    EXPECT_TRUE(fresh[EndAction::OpenFolder]);
    EXPECT_FALSE(fresh[EndAction::Exit]);
    EXPECT_FALSE(fresh[EndAction::TurnOff]);
    EXPECT_FALSE(EndChoices::None()[EndAction::OpenFolder]);
}
