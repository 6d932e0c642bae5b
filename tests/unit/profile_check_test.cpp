/*
 * Checks ProfileConstraintViolations, which reads a profile file and returns one message per
 * broken rule. The ProfileTestFolder fixture supplies folder_ and WriteProfile. Violations joins
 * the messages so that each case only needs to find one expected substring. VideoSize and
 * SoundProfile build a profile that breaks no rule, and most broken cases are small edits of it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProfileTestFolder.h"
#include "profiles/ProfileCheck.h"

namespace {

class ProfileCheck : public ProfileTestFolder {
protected:
    // Writes the text to p.apf in the test folder, replacing the previous case's file. Returns
    // every message followed by a newline, or an empty string when nothing is broken.
    std::string Violations(const std::string& text)
    {
        std::string all;
        for (const std::string& violation : ProfileConstraintViolations(WriteProfile("p.apf", text)))
            all += violation + "\n";
        return all;
    }
};

// A "Video Size" section with the given Sort line(s) and choices; every choice
// has an encoder value.
std::string VideoSize(const std::string& sortLines, const std::string& choices = "Original Size,Custom Size,")
{
    // Every choice ends with a comma, so the comma count is the number of choices: 2 for the
    // default "Original Size,Custom Size,".
    const auto count = std::count(choices.begin(), choices.end(), ',');
    // The Value line gets one comma per choice, that is, one empty encoder value each; the default
    // gives "Caption=Original Size,Custom Size,\nValue=,,".
    return "[Video Size]\n" + sortLines + "cmd=-s\nCaption=" + choices + "\nValue=" + std::string(count, ',') + "\n";
}

// Twelve parameters, so that key "1" and key "11" both exist.
std::string SoundProfile(const std::string& videoSizeSection = VideoSize("Sort=1\n"),
                         const std::string& mainTail = "11=P11\n")
{
    // Para=12 means keys 0 to 11: key 0 is Video Size, keys 1 to 10 are P1 to P10, and mainTail
    // supplies key 11. An empty mainTail leaves key 11 out so a case can place it elsewhere.
    std::string text = "[Main]\nType=mp4\nPara=12\n0=Video Size\n";
    for (int n = 1; n <= 10; ++n)
        text += std::to_string(n) + "=P" + std::to_string(n) + "\n";
    text += mainTail + "\n" + videoSizeSection;
    // P1 to P11 all use Sort=2 with ReadOnly=1 and List=0, so each is a fixed audio-group
    // parameter with one caption and one value.
    for (int n = 1; n <= 11; ++n)
        text += "[P" + std::to_string(n) + "]\nSort=2\nReadOnly=1\nList=0\ncmd=-x\nCaption=c\nValue=v\n";
    return text;
}

TEST_F(ProfileCheck, ASoundProfileHasNoViolations)
{
    // Frame rates 1 and 240 and a 16x16 size must pass, since the failing cases below use 0.01,
    // 1000 and 8x8.
    EXPECT_EQ(Violations(SoundProfile()), "");
    EXPECT_EQ(Violations(SoundProfile() + "[Device Limits]\nSize=1280x720\nFrame Rate=1\n"), "");
    EXPECT_EQ(Violations(SoundProfile() + "[Device Limits]\nSize=16x16\nFrame Rate=240\n"), "");
}

TEST_F(ProfileCheck, FindsEachBrokenRule)
{
    // Key "11" moved in front of key "1".
    std::string tangled = SoundProfile(VideoSize("Sort=1\n"), "");
    // "1=P1\n" first occurs at key 1's line, so key 11's line lands just above it. The expected
    // messages show this breaks both ascending order and the read of key "1".
    tangled.insert(tangled.find("1=P1\n"), "11=P11\n");
    // what labels the case, text is the profile, and expected is a substring that must appear
    // among the messages; other messages may appear as well.
    const struct {
        std::string what;
        std::string text;
        std::string expected;
    } cases[] = {
        {"no Main", "[Other]\nType=mp4\n", "section \"Main\" is missing"},
        {"unnamed parameter", "[Main]\nPara=1\n", "parameter 0 has no name"},
        {"name with =", "[Main]\nPara=1\n0=a=b\n[a=b]\nSort=1\nList=0\n", "must not contain"},
        {"same name twice", "[Main]\nPara=2\n0=Pick\n1=PICK\n[Pick]\nSort=1\nList=0\n", "used twice"},
        {"second header ignored", "[Main]\nPara=2\n0=Pick\n1=PICK\n[Pick]\nSort=1\nList=0\n[PICK]\nSort=2\n",
         "section \"PICK\" appears again"},
        {"no own section", "[Main]\nPara=1\n0=Lost\n", "\"Lost\" has no section"},
        {"first without group", "[Main]\nPara=1\n0=Free\n[Free]\nSort=4\nList=0\n", "has no group"},
        {"[ in a value", "[Main]\nPara=1\n0=V\n[V]\nSort=1\nList=0\nCaption=a[b\n", "line 7 holds \"[\""},
        {"11 before 1", tangled, "not in ascending order (\"11\" stands before \"1\")"},
        {"11 shadows 1", tangled, "a read of key \"1\" finds the line \"11=P11\""},
        {"key shadowed by a value", "[Main]\nPara=1\n0=V\n[V]\nCaption=Sort=2\nSort=1\nList=0\n",
         "a read of key \"Sort\" finds the line \"Caption=Sort=2\""},
        {"key twice", "[Main]\nPara=1\n0=V\n[V]\nSort=1\nCaption=a,\nValue=a,\nIndex=0\nindex=1\n",
         "key \"index\" appears twice"},
        {"Index past the choices", "[Main]\nPara=1\n0=V\n[V]\nSort=1\nCaption=a,b,\nValue=a,b,\nIndex=2\n",
         "Index 2 is outside its 2 choices"},
        {"negative Index", "[Main]\nPara=1\n0=V\n[V]\nSort=1\nCaption=a,b,\nValue=a,b,\nIndex=-1\n",
         "Index -1 is outside"},
        {"choice list without choices", "[Main]\nPara=1\n0=V\n[V]\nSort=1\n", "Index 0 is outside its 0 choices"},
        {"too few encoder values", "[Main]\nPara=1\n0=V\n[V]\nSort=1\nCaption=a,b,c,\nValue=a,b,c\n",
         "3 choices but only 2 encoder values"},
        {"Video Size in the audio group", SoundProfile(VideoSize("Sort=2\n")), "not in the video group"},
        {"Video Size joins the audio group", "[Main]\nPara=2\n0=A\n1=Video Size\n[A]\nSort=2\nList=0\n" + VideoSize(""),
         "not in the video group"},
        {"Video Size without Custom Size", SoundProfile(VideoSize("Sort=1\n", "Original Size,custom size,")),
         "lacks the choice \"Custom Size\""},
        {"Video Size as free text", SoundProfile("[Video Size]\nSort=1\nList=0\nCaption=Original Size\n"),
         "lacks the choice \"Original Size\""},
        {"a frame rate below 1", SoundProfile() + "[Device Limits]\nFrame Rate=0.01\n",
         "\"Frame Rate\" in the section \"Device Limits\" is 0.01"},
        {"a frame rate above 240", SoundProfile() + "[Device Limits]\nFrame Rate=1000\n", "\"Frame Rate\""},
        {"a side below 16 pixels", SoundProfile() + "[Device Limits]\nSize=8x8\n", "\"Size\""},
    };
    // A substring match lets a case check one rule even when its text breaks others too; the full
    // message list is printed on failure.
    for (const auto& c : cases) {
        const std::string found = Violations(c.text);
        EXPECT_NE(found.find(c.expected), std::string::npos) << c.what << ":\n" << found;
    }
}

TEST_F(ProfileCheck, AMissingFileIsReported)
{
    // A file that does not exist yields exactly one message, and that message names the file.
    const std::vector<std::string> found = ProfileConstraintViolations(folder_ + "absent.apf");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("absent.apf"), std::string::npos);
    // Passing the folder itself, which is no regular file, also yields exactly one message.
    EXPECT_EQ(ProfileConstraintViolations(folder_).size(), 1u);
}

}   // namespace
