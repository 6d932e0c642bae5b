// The profile in use, held by the session: what a load gives, the user's
// edits, and the arguments a run takes from them, with no window at all.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "profiles/ProfileModel.h"
#include "session/Session.h"

namespace {

// Small gives this worked case. Video Size's default choice, Index 0, has an empty value and so
// adds no argument. Bit Rate's Index 1 gives "1000k". Audio Codec and Title each have a single
// value. Together they give "-b:v 1000k -c:a aac -metadata hello".
const char* const Small = "[Main]\nType=mkv\nPara=4\n0=Video Size\n1=Bit Rate\n2=Audio Codec\n3=Title\n"
                          "[Video Size]\nSort=1\nList=1\ncmd=-s\nCaption=Original Size,640x480,Custom Size,\n"
                          "Value=,640x480,,\nIndex=0\n"
                          "[Bit Rate]\nSort=1\nList=1\ncmd=-b:v\nCaption=Low,High,\nValue=500k,1000k,\nIndex=1\n"
                          "[Audio Codec]\nSort=2\nReadOnly=1\nList=0\ncmd=-c:a\nCaption=AAC\nValue=aac\n"
                          "[Title]\nSort=3\nList=0\ncmd=-metadata\nCaption=hello\nValue=hello\n";

using Edit = std::tuple<int, QString, QString>;

// Builds a temporary Profiles folder holding Small and a copy named Other, with type ogv and title
// "other". It counts profileChanged signals and records every profileValueChanged edit.
class SessionProfileTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("Profiles")));
        write("Small.apf", Small);
        QByteArray other(Small);
        other.replace("Type=mkv", "Type=ogv").replace("Caption=hello", "Caption=other");
        write("Other.apf", other);
        // The session is given the folder with a trailing slash.
        session_ = std::make_unique<Session>(folder_.path() + QLatin1Char('/'));
        // The session is the connection's context, so the lambdas can't outlive it.
        QObject::connect(session_.get(), &Session::profileChanged, session_.get(), [this] { ++loads_; });
        QObject::connect(
            session_.get(), &Session::profileValueChanged, session_.get(),
            [this](int group, const QString& name, const QString& value) { edits_.emplace_back(group, name, value); });
    }
    QString path(const char* name) const { return folder_.filePath(QStringLiteral("Profiles/") + QLatin1String(name)); }
    void write(const char* name, const QByteArray& text) const
    {
        QFile file(path(name));
        // A failed ASSERT here only returns from this helper; the test then fails when the profile
        // is missing or wrong.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // The listing is by name: "Other" 0, then what the test adds, "Small" last.
    int position(const char* name)
    {
        // The listing is renewed on each call, so files written after SetUp are found.
        session_->listProfiles();
        const std::vector<ProfileEntry>& entries = session_->profiles();
        for (std::size_t n = 0; n < entries.size(); ++n)
            if (entries[n].DisplayName == name)
                return static_cast<int>(n);
        // An unknown name fails the test and gives -1, a position outside the list.
        ADD_FAILURE() << name;
        return -1;
    }
    std::vector<std::string> arguments() const { return session_->profileArguments().AsGiven().Args; }
    QString value(int group, const char* name) const { return session_->profileValue(group, QLatin1String(name)); }

    QTemporaryDir folder_;
    std::unique_ptr<Session> session_;
    int loads_ = 0;
    std::vector<Edit> edits_;
};

TEST_F(SessionProfileTest, AnEditReachesTheArgumentsUntilAProfileIsLoadedAgain)
{
    // Profiles are chosen by their position in the listing.
    const Result<ProfileLoad> loaded = session_->selectProfile(position("Small"));
    ASSERT_TRUE(loaded.ok());
    EXPECT_TRUE(loaded->Found);
    EXPECT_EQ(loaded->Defect, "");
    EXPECT_EQ(loads_, 1);
    EXPECT_EQ(session_->profileFile(), path("Small.apf").toStdString());
    EXPECT_EQ(session_->outputExtension(), QStringLiteral(".mkv"));
    EXPECT_EQ(value(GroupVideo, "Video Size"), QStringLiteral("Original Size"));
    EXPECT_EQ(arguments(), (std::vector<std::string>{"-b:v", "1000k", "-c:a", "aac", "-metadata", "hello"}));

    // Found as a grid finds its rows: letter case aside, in the parameter's own group.
    session_->setProfileValue(GroupVideo, QStringLiteral("video size"), QStringLiteral("640x480"));
    // Same value as just set, found case-insensitively, so no signal.
    session_->setProfileValue(GroupVideo, QStringLiteral("Video Size"), QStringLiteral("640x480"));   // no change
    session_->setProfileValue(GroupVideo, QStringLiteral("Bit Rate"), QStringLiteral("Low"));
    session_->setProfileValue(GroupAdvanced, QStringLiteral("Title"), QStringLiteral("my trip"));
    // Title belongs to the advanced group, so looking it up among audio parameters finds nothing
    // and records no edit.
    session_->setProfileValue(GroupAudio, QStringLiteral("Title"), QStringLiteral("elsewhere"));
    session_->setProfileValue(GroupVideo, QStringLiteral("No Such"), QStringLiteral("x"));
    // Edits keep the name as the caller typed it, such as "video size".
    EXPECT_EQ(edits_, (std::vector<Edit>{{GroupVideo, QStringLiteral("video size"), QStringLiteral("640x480")},
                                         {GroupVideo, QStringLiteral("Bit Rate"), QStringLiteral("Low")},
                                         {GroupAdvanced, QStringLiteral("Title"), QStringLiteral("my trip")}}));
    EXPECT_EQ(value(GroupVideo, "VIDEO SIZE"), QStringLiteral("640x480"));
    EXPECT_EQ(value(GroupAudio, "Title"), QString());
    // A typed value is one argument, blanks and all.
    EXPECT_EQ(arguments(),
              (std::vector<std::string>{"-s", "640x480", "-b:v", "500k", "-c:a", "aac", "-metadata", "my trip"}));

    // Another profile, and the same one picked again, start from the defaults.
    ASSERT_TRUE(session_->selectProfile(position("Other")).ok());
    EXPECT_EQ(session_->outputExtension(), QStringLiteral(".ogv"));
    EXPECT_EQ(value(GroupAdvanced, "Title"), QStringLiteral("other"));
    session_->setProfileValue(GroupAdvanced, QStringLiteral("Title"), QStringLiteral("changed"));
    ASSERT_TRUE(session_->selectProfile(position("Other")).ok());
    EXPECT_EQ(value(GroupAdvanced, "Title"), QStringLiteral("other"));
    ASSERT_TRUE(session_->selectProfile(position("Small")).ok());
    EXPECT_EQ(value(GroupVideo, "Video Size"), QStringLiteral("Original Size"));
    // Four loads: Small, Other, Other again and Small.
    EXPECT_EQ(loads_, 4);
}

TEST_F(SessionProfileTest, AProfileThatCantBeLoadedChangesNothingButTheSelection)
{
    // A named pipe shows up in the listing but is not a regular file.
    ASSERT_EQ(mkfifo(path("Pipe.apf").toLocal8Bit().constData(), 0600), 0);
    const int pipe = position("Pipe");
    const int other = position("Other");
    ASSERT_TRUE(session_->selectProfile(position("Small")).ok());
    session_->setProfileValue(GroupAdvanced, QStringLiteral("Title"), QStringLiteral("kept"));
    ASSERT_TRUE(QFile::remove(path("Other.apf")));
    // The counter is reset so the checks below see only loads from the failing selections.
    loads_ = 0;

    // Deleted after it was listed: nothing to tell, and no arguments of its own.
    const Result<ProfileLoad> gone = session_->selectProfile(other);
    ASSERT_TRUE(gone.ok());
    EXPECT_FALSE(gone->Found);
    // The selection moves to the missing profile even though nothing loads.
    EXPECT_EQ(session_->profilePosition(), other);
    EXPECT_TRUE(session_->profileArguments().Switches.empty());

    const Result<ProfileLoad> unreadable = session_->selectProfile(pipe);
    ASSERT_FALSE(unreadable.ok());
    EXPECT_EQ(unreadable.refusal().Reason, "Can't read \"" + path("Pipe.apf").toStdString() + "\": not a regular file");
    EXPECT_EQ(session_->profilePosition(), pipe);

    // Positions outside the listing clear both the selection and the profile file.
    for (int outside : {-1, 99}) {
        EXPECT_FALSE(session_->selectProfile(outside)->Found);
        EXPECT_EQ(session_->profilePosition(), -1);
        EXPECT_EQ(session_->profileFile(), "");
    }
    // No failing selection emitted profileChanged, so Small's edited title and extension remain.
    EXPECT_EQ(loads_, 0);
    EXPECT_EQ(value(GroupAdvanced, "Title"), QStringLiteral("kept"));
    EXPECT_EQ(session_->outputExtension(), QStringLiteral(".mkv"));
}

// A profile that breaks its own rules loads up to the fault and says which
// parameter; the run reads the file again and refuses what it can't use.
TEST_F(SessionProfileTest, AFaultyProfileSaysWhichParameterWhenLoadedAndWhenRun)
{
    // Each case is a profile text, the defect its load reports, and the arguments from what loaded
    // before the fault.
    const struct {
        const char* text;
        std::string defect;
        std::vector<std::string> arguments;
    } cases[] = {
        {"[Main]\nPara=3\n0=Codec\n1=Size\n2=Rate\n[Codec]\nSort=1\nList=0\ncmd=-c:v\nCaption=h264\n"
         "[Size]\nSort=1\nList=1\ncmd=-s\nCaption=A,B,C,\nValue=a,b,c,\nIndex=3\n[Rate]\nSort=2\nList=0\ncmd=-r\n"
         "Caption=25\n",
         "The parameter \"Size\" shows choice number 3 (counted from 0), but it has 3 choices.",
         {"-c:v", "h264"}},
        {"[Main]\nPara=3\n0=Codec\n[Codec]\nSort=1\nList=0\ncmd=-c:v\nCaption=h264\n",
         "\"Para\" in the section \"Main\" gives 3 parameters, but the key \"1\" for the next parameter is missing; "
         "1 parameter was read.",
         {"-c:v", "h264"}},
    };
    // Faulty.apf is rewritten for each case and found again by position.
    for (const auto& c : cases) {
        write("Faulty.apf", c.text);
        const Result<ProfileLoad> result = session_->selectProfile(position("Faulty"));
        ASSERT_TRUE(result.ok());
        EXPECT_TRUE(result->Found);
        EXPECT_EQ(result->Defect, c.defect);
        EXPECT_EQ(value(GroupVideo, "Codec"), QStringLiteral("h264"));
        // Rate comes after the fault in both cases, so it was never loaded.
        EXPECT_EQ(value(GroupAudio, "Rate"), QString());   // after the fault: not loaded
        EXPECT_EQ(arguments(), c.arguments);
    }

    // Index 2 picks "C", whose value is "c", so this file loads without a defect.
    write("Faulty.apf", "[Main]\nPara=1\n0=Size\n[Size]\nSort=1\nList=1\ncmd=-s\nCaption=A,B,C,\nValue=a,b,c,\n"
                        "Index=2\n");
    ASSERT_TRUE(session_->selectProfile(position("Faulty")).ok());
    // The file loses the encoder value of the shown choice after it was loaded.
    write("Faulty.apf", "[Main]\nPara=1\n0=Size\n[Size]\nSort=1\nList=1\ncmd=-s\nCaption=A,B,C,\nValue=a,b,\n");
    // profileArguments has to throw ProfileDefect; reaching the next line fails the test.
    try {
        session_->profileArguments();
        ADD_FAILURE() << "no defect";
    } catch (const ProfileDefect& defect) {
        EXPECT_STREQ(defect.what(), "Profile parameter \"Size\": the choice \"C\" has no encoder value (3 choices, 2 "
                                    "encoder values)");
    }
}

}   // namespace
