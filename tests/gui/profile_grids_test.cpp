// Profiles loaded into the main window's parameter grids.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>

#include <fstream>
#include <string>

#include "base/FileProblems.h"
#include "profiles/ProfileModel.h"
#include "support/ProfileTestKit.h"
#include "support/TestProgram.h"
#include "ui/ValueListGrid.h"

namespace {

// A parameter's Sort value picks its grid: 1 video, 2 audio, 3 advanced. For example, gridOf(main,
// 2) is vleAudio.
ValueListGrid* gridOf(const MainWindowKit& main, int group)
{
    ValueListGrid* const grids[] = {&main.grid("vleVideo"), &main.grid("vleAudio"), &main.grid("vleAdvanced")};
    return grids[group - 1];
}

}   // namespace

TEST(ProfileGrids, EveryShippedProfileFillsTheGridsOfItsGroups)
{
    TestProgram program;
    // The shipped profiles are copied into the test folder, so this test covers every profile the
    // program ships.
    program.copyShippedProfiles();
    MainWindowKit main = program.start();
    program.show();
    // The selector must list the profiles in the same order as ListProfiles. Position n is then
    // checked against entries[n].
    const std::vector<ProfileEntry> entries = ListProfiles(program.folder().toStdString());
    ASSERT_EQ(main.profileSelector().count(), static_cast<int>(entries.size()));
    ASSERT_GE(entries.size(), 8u);

    for (int position = 0; position < main.profileSelector().count(); ++position) {
        PickProfile(&main.profileSelector(), position);
        // The file is read directly, separately from the window, so the grids can be compared with
        // the profile's own contents.
        const std::string file = program.folder().toStdString() + "Profiles/" + entries[position].FileName;
        SCOPED_TRACE(file);
        const Profile profile = ReadProfile(file);
        EXPECT_EQ(main.profileSelector().itemText(position).toStdString(), entries[position].DisplayName);
        // The output extension is the profile's Type with a dot in front, for example "." + "mp4".
        EXPECT_EQ(main.session().outputExtension().toStdString(), "." + profile.Type);

        // A next-row counter for each Sort value. Index 0 is unused, so next[1] to next[3] match
        // the groups.
        int next[4] = {0, 0, 0, 0};
        for (const ProfileParameter& parameter : profile.Parameters) {
            ValueListGrid* grid = gridOf(main, parameter.Sort);
            // Parameters fill their grid in file order. A grid's k-th parameter must be in row k.
            const int row = next[parameter.Sort]++;
            ASSERT_LT(row, grid->rowCount()) << parameter.Name;
            EXPECT_EQ(grid->key(row).toStdString(), parameter.Name);
            // A list parameter shows all its choices in a pick list. Its value is the choice at
            // Index, counted from zero. Its row is read-only and not fixed.
            if (parameter.List) {
                const std::vector<std::string> choices = parameter.Choices();
                QStringList expected;
                for (const std::string& choice : choices)
                    expected << QString::fromStdString(choice);
                EXPECT_EQ(grid->pickList(row), expected) << parameter.Name;
                EXPECT_EQ(grid->value(row).toStdString(), choices.at(parameter.Index)) << parameter.Name;
                EXPECT_TRUE(grid->rowReadOnly(row)) << parameter.Name;
                EXPECT_FALSE(grid->isFixedRow(row)) << parameter.Name;
            } else {
                // A plain parameter shows its Caption as text. The row is fixed exactly when the
                // profile marks it ReadOnly.
                EXPECT_FALSE(grid->isPickList(row)) << parameter.Name;
                EXPECT_EQ(grid->value(row).toStdString(), parameter.Caption) << parameter.Name;
                EXPECT_EQ(grid->isFixedRow(row), parameter.ReadOnly) << parameter.Name;
            }
        }
        // No grid may hold rows beyond those the profile gave it.
        for (int group = 1; group <= 3; ++group) {
            EXPECT_EQ(gridOf(main, group)->rowCount(), next[group]) << group;
            // Each row is 18 pixels high, and an empty grid keeps one row's height. For example, 6
            // rows give 108 and 0 rows give 18.
            EXPECT_EQ(gridOf(main, group)->height(), std::max(1, next[group]) * 18) << group;
        }
    }
    EXPECT_TRUE(program.Desktop.Messages.isEmpty());
}

TEST(ProfileGrids, OneProfileSeenAsTheUserSeesIt)
{
    TestProgram program;
    program.copyShippedProfiles();
    MainWindowKit main = program.start();
    program.show();
    // Found by its display name, so a change in the shipped list's order does not matter.
    const int position = main.profileSelector().findText(QStringLiteral("iPhone 4 - 960x640"));
    ASSERT_GE(position, 0);
    PickProfile(&main.profileSelector(), position);

    EXPECT_EQ(main.session().outputExtension(), QStringLiteral(".mp4"));
    EXPECT_EQ(GridRows(&main.grid("vleVideo")),
              (QStringList{"Video Codec=H.264 (libx264)", "Video Size=960x640", "Bit Rate=Auto (constant quality)",
                           "Frame Rate=Original", "Aspect=Original", "Disable Video=No"}));
    // The codec row is fixed, so this profile marks it ReadOnly.
    EXPECT_TRUE(main.grid("vleVideo").isFixedRow(0));
    EXPECT_EQ(main.grid("vleAudio").valueOf(QStringLiteral("audio bitrate")), QStringLiteral("128 kbps"));
    // Six advanced rows at 18 pixels each.
    EXPECT_EQ(main.grid("vleAdvanced").height(), 6 * 18);
}

TEST(ProfileGrids, ProfileWithoutAdvancedParametersLeavesOneBlankRowAndAnotherLoadsAfterIt)
{
    TestProgram program;
    // One plain video parameter and no audio or advanced ones.
    WriteProfile(program, QStringLiteral("a.apf"),
                 "[Main]\nType=webm\nPara=1\n0=Only\n[Only]\nSort=1\nList=0\nCaption=x\n");
    WriteProfile(program, QStringLiteral("b.apf"), SmallProfile);
    MainWindowKit main = program.start();
    program.show();   // the stored position 0 loads "a"

    EXPECT_EQ(main.session().outputExtension(), QStringLiteral(".webm"));
    EXPECT_EQ(GridRows(&main.grid("vleVideo")), QStringList{"Only=x"});
    // The advanced and audio grids are empty but each keeps one blank row, 18 pixels high.
    EXPECT_EQ(main.grid("vleAdvanced").rowCount(), 0);
    EXPECT_EQ(main.grid("vleAdvanced").height(), 18);
    EXPECT_EQ(main.grid("vleAudio").height(), 18);

    // Picking the second profile replaces every grid, including the ones "a" left empty.
    PickProfile(&main.profileSelector(), 1);
    EXPECT_EQ(main.session().outputExtension(), QStringLiteral(".mkv"));
    EXPECT_EQ(GridRows(&main.grid("vleVideo")), (QStringList{"Video Size=Original Size", "Bit Rate=High"}));
    EXPECT_EQ(GridRows(&main.grid("vleAdvanced")), QStringList{"Title=hello"});
    EXPECT_TRUE(program.Desktop.Messages.isEmpty());
}

TEST(ProfileGrids, DefectiveProfileKeepsTheRowsBeforeTheDefectAndSaysWhichParameter)
{
    TestProgram program;
    // Codec's Index 1 picks B, its second choice. Size is the defect the message must name. Rate,
    // which comes after it, is not loaded, so the audio grid stays empty.
    WriteProfile(program, QStringLiteral("Broken.apf"),
                 "[Main]\nType=avi\nPara=3\n0=Codec\n1=Size\n2=Rate\n"
                 "[Codec]\nSort=1\nList=1\nCaption=A,B,\nValue=a,b,\nIndex=1\n"
                 "[Size]\nSort=1\nList=1\nCaption=S,M,\nValue=s,m,\nIndex=2\n"
                 "[Rate]\nSort=2\nList=0\nCaption=1\n");
    MainWindowKit main = program.start();
    program.show();

    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    const RecordedMessage& message = program.Desktop.Messages[0];
    EXPECT_EQ(message.Caption, QStringLiteral("Profile"));
    EXPECT_TRUE(message.Text.contains(QStringLiteral("Profiles/Broken.apf"))) << message.Text.toStdString();
    EXPECT_TRUE(message.Text.contains(QStringLiteral("\"Size\""))) << message.Text.toStdString();
    // The row read before the defect survives. Only one video row was added, so the grid is 18
    // pixels high.
    EXPECT_EQ(GridRows(&main.grid("vleVideo")), QStringList{"Codec=B"});
    EXPECT_EQ(main.grid("vleAudio").rowCount(), 0);
    EXPECT_EQ(main.grid("vleVideo").height(), 18);
    // Type is still applied even though a parameter failed.
    EXPECT_EQ(main.session().outputExtension(), QStringLiteral(".avi"));
}

TEST(ProfileGrids, ProfileDeletedAfterStartChangesNothingWhenPicked)
{
    TestProgram program;
    WriteProfile(program, QStringLiteral("a.apf"), SmallProfile);
    WriteProfile(program, QStringLiteral("b.apf"), "[Main]\nType=avi\nPara=1\n0=Other\n[Other]\nSort=1\nList=0\n");
    MainWindowKit main = program.start();
    program.show();
    // The file is removed after the list was built, so the selector still offers "b".
    ASSERT_TRUE(QFile::remove(program.path(QStringLiteral("Profiles/b.apf"))));
    const QStringList before = GridRows(&main.grid("vleVideo"));

    // Picking the deleted profile changes only the selector's text. The grids and extension stay
    // those of "a", and no message appears.
    PickProfile(&main.profileSelector(), 1);
    EXPECT_EQ(main.profileSelector().currentText(), QStringLiteral("b"));
    EXPECT_EQ(GridRows(&main.grid("vleVideo")), before);
    EXPECT_EQ(main.session().outputExtension(), QStringLiteral(".mkv"));
    EXPECT_TRUE(program.Desktop.Messages.isEmpty());
}

TEST(ProfileGrids, ProfileListedWithUpperCaseExtensionIsOpenedUnderThatName)
{
    TestProgram program;
    // The file is named with an upper-case .APF extension.
    WriteProfile(program, QStringLiteral("Loud.APF"), SmallProfile);
    MainWindowKit main = program.start();
    ASSERT_EQ(main.profileSelector().count(), 1);
    // Listed without its extension, whatever the extension's case.
    EXPECT_EQ(main.profileSelector().itemText(0), QStringLiteral("Loud"));
    EXPECT_EQ(main.profileSelector().currentIndex(), -1);   // none selected until shown
    program.show();
    // Showing the window opens the file by its real name, so its settings load.
    EXPECT_EQ(main.session().outputExtension(), QStringLiteral(".mkv"));
    EXPECT_EQ(main.grid("vleAdvanced").valueOf(QStringLiteral("Title")), QStringLiteral("hello"));
}

TEST(ProfileGrids, ProfileWhoseNameIsNotUtf8IsNamedNotListed)
{
    TestProgram program;
    WriteProfile(program, QStringLiteral("good.apf"), SmallProfile);
    // The name is built from raw bytes. The byte 0xE9 on its own is not valid UTF-8.
    const std::string latin1 = program.path(QStringLiteral("Profiles/")).toStdString() + "caf\xE9.apf";
    std::ofstream(latin1, std::ios::binary) << Crlf(SmallProfile).toStdString();
    MainWindowKit main = program.start();

    // Only the profile with a valid name is listed. The other is reported in a message instead of
    // being silently dropped.
    ASSERT_EQ(main.profileSelector().count(), 1);
    EXPECT_EQ(main.profileSelector().itemText(0), QStringLiteral("good"));
    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    const RecordedMessage& message = program.Desktop.Messages[0];
    EXPECT_EQ(message.Caption, QStringLiteral("Profile"));
    // The message quotes the name as decoded in the local 8-bit encoding, followed by the fixed
    // reason text.
    EXPECT_TRUE(message.Text.contains(QLatin1Char('"') + QString::fromLocal8Bit(QByteArray::fromStdString(latin1)) +
                                      QStringLiteral("\": ") + QLatin1String(NameNotUtf8Reason)))
        << message.Text.toStdString();
}

TEST(ProfileGrids, ProfileClaimingMoreParametersThanItHoldsLoadsThoseItHolds)
{
    TestProgram program;
    // Para claims 2147483647 parameters but only two sections follow. Loading must stop at those
    // two.
    WriteProfile(program, QStringLiteral("Absurd.apf"),
                 "[Main]\nType=avi\nPara=2147483647\n0=Codec\n1=Rate\n"
                 "[Codec]\nSort=1\nList=1\nCaption=A,B,\nValue=a,b,\nIndex=1\n"
                 "[Rate]\nSort=2\nList=0\nCaption=25\n");
    MainWindowKit main = program.start();
    program.show();   // the stored position 0 loads it, as at every start

    EXPECT_TRUE(main.widget().isVisible());
    EXPECT_EQ(GridRows(&main.grid("vleVideo")), QStringList{"Codec=B"});
    EXPECT_EQ(GridRows(&main.grid("vleAudio")), QStringList{"Rate=25"});
    EXPECT_EQ(main.session().outputExtension(), QStringLiteral(".avi"));
    // One message names the file and the claimed count.
    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    const QString text = program.Desktop.Messages[0].Text;
    EXPECT_TRUE(text.contains(QStringLiteral("Profiles/Absurd.apf"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2147483647"))) << text.toStdString();
}
