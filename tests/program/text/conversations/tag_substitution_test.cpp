// Tag substitution with speakers made by a test plug-in in the engine's real
// object table: the gendered words, the speaker's name, the game's string
// variables, the texts that are left alone, and the bounds of the buffer.
#include "program/text/conversations/tag_substitution.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/program/text/conversations/speaker_fixture.h"

namespace velquin::testing {
namespace {

constexpr const char* kEveryGenderedTag =
    "%BOYGIRL% %MISTERMISS% %MANWOMAN% %HESHE% %HIMHER% %GENTLEMANLADY%";

struct Case {
    const char* text;
    int32_t character;
    const char* result;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << '"' << c.text << "\" by character " << c.character;
}

class TagSubstitution : public SpeakerTest {
  protected:
    void SetUp() override {
        SpeakerTest::SetUp();
        SetPartyNames();
        game_.AddString("TOWN", "Brookhollow");
        game_.AddString("Harbour", "Saltmere");
        game_.AddString("ECHO", "%HESHE% said");
        game_.AddString("EMPTY", "");
        game_.AddInt("COUNT", 3);
        game_.AddString("ABCDEFGHIJKLMNO", "fifteen");
        game_.AddString("ABCDEFGHIJKLMNOP", "sixteen");
    }

    // The text substituted in a caller's 255-byte buffer, which must not be
    // written past.
    static std::string Substituted(const std::string& text) {
        TaggedBuffer buffer(text);
        EXPECT_EQ(SubstituteTextTags(buffer.Text()), buffer.Text());
        EXPECT_TRUE(buffer.GuardIntact()) << "written past the caller's 255 bytes";
        return buffer.Text();
    }
};

class SubstitutionCases : public TagSubstitution, public ::testing::WithParamInterface<Case> {};

TEST_P(SubstitutionCases, GiveTheirWords) {
    SetSpeaker(MakePlayer(GetParam().character));
    EXPECT_EQ(Substituted(GetParam().text), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, SubstitutionCases,
    ::testing::Values(Case{kEveryGenderedTag, 0, "boy Mister man he him gentleman"},
                      Case{kEveryGenderedTag, 1, "boy Mister man he him gentleman"},
                      Case{kEveryGenderedTag, 2, "girl Miss woman she her lady"},
                      Case{kEveryGenderedTag, 3, "girl Miss woman she her lady"},
                      Case{kEveryGenderedTag, 5, "girl Miss woman she her lady"},
                      Case{"Hello, %SPEAKER%.", 0, "Hello, Thael."},
                      Case{"Hello, %SPEAKER%.", 1, "Hello, Koplio."},
                      Case{"Hello, %SPEAKER%.", 2, "Hello, Quessa."},
                      Case{"Hello, %SPEAKER%.", 3, "Hello, Cassia."},
                      Case{"Hello, %SPEAKER%.", 5, "Hello, stranger."},
                      Case{"Hello, %SPEAKER%.", -1, "Hello, stranger."},
                      // Tags are upper-cased, so are the variable names they look up.
                      Case{"%heshe% met %Speaker% in %town%", 2, "she met Quessa in Brookhollow"},
                      Case{"Off to %Harbour%!", 0, "Off to !"}, Case{"a %NOBODY% b", 0, "a  b"},
                      Case{"[%EMPTY%][%COUNT%]", 0, "[][]"},
                      // Inserted words are not searched for tags.
                      Case{"%ECHO%", 0, "%HESHE% said"}, Case{"100%% sure", 0, "100% sure"},
                      Case{"%%%heshe%%%", 2, "%she%"}, Case{"fifty %", 0, "fifty %"},
                      Case{"Say % no more", 0, "Say "}, Case{"Ask %HIMHER", 3, "Ask her"},
                      Case{"Plain text", 0, "Plain text"}, Case{"", 0, ""},
                      // A name of 15 characters names its variable; a longer one
                      // disappears even when a variable has it.
                      Case{"<%abcdefghijklmno%>", 0, "<fifteen>"},
                      Case{"<%ABCDEFGHIJKLMNOP%>", 0, "<>"},
                      Case{"<%ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 and so on", 0, "<"}));

TEST_F(TagSubstitution, WithoutTheSettingTheSpeakerHasNoName) {
    DeleteServiceTables();
    CreateServiceTables();
    SetSetting("ThaelName", "Thael");
    SetSpeaker(MakePlayer(2));
    EXPECT_EQ(Substituted("[%SPEAKER%] %HESHE%"), "[] she");
}

TEST_F(TagSubstitution, TextsStayAsTheyAreWithoutAPlayerAsSpeaker) {
    const std::string text = "%HESHE% is 100%% %town%";
    auto expectUntouched = [&](uint32_t speaker) {
        SCOPED_TRACE(speaker);
        SetSpeaker(speaker);
        EXPECT_EQ(Substituted(text), text);
    };
    expectUntouched(0);
    expectUntouched(999);
    // Checked before anything else is made, which could reuse the handle.
    const uint32_t gone = MakePlayer(0);
    Destroy(gone);
    expectUntouched(gone);
    expectUntouched(Make("PROBECLASS", sizeof(PlayerData)));
    expectUntouched(Make("playerclass", sizeof(PlayerData)));
    expectUntouched(Make(msg::kPlayerClass, sizeof(PlayerData) - 1));

    SetSpeaker(MakePlayer(2));
    EXPECT_EQ(Substituted(text), "she is 100% Brookhollow");
}

TEST_F(TagSubstitution, ABiggerPrivateBlockStillMakesAPlayer) {
    const uint32_t player = Make(msg::kPlayerClass, sizeof(PlayerData) + 100);
    SetSpeaker(player);
    EXPECT_EQ(Substituted("%SPEAKER%"), "Thael");
}

TEST_F(TagSubstitution, ResultsStopAt254Characters) {
    SetSpeaker(MakePlayer(0));
    const std::string lead(245, 'x');
    EXPECT_EQ(Substituted(lead + " %TOWN%"), lead + " Brookhol");
    game_.AddString("LONG", std::string(400, 'L').c_str());
    EXPECT_EQ(Substituted("ab%LONG%cd"), "ab" + std::string(252, 'L'));
    EXPECT_EQ(Substituted(std::string(254, 'y')), std::string(254, 'y'));
}

TEST_F(TagSubstitution, TheSpeakerIsProgramWide) {
    EXPECT_EQ(GetSpeaker(), 0u);
    const uint32_t player = MakePlayer(1);
    SetSpeaker(player);
    EXPECT_EQ(GetSpeaker(), player);
    EXPECT_EQ(Program().speaker, player);
}

TEST_F(TagSubstitution, ANullTextIsAnsweredWithNull) {
    SetSpeaker(MakePlayer(0));
    EXPECT_EQ(SubstituteTextTags(nullptr), nullptr);
}

}  // namespace
}  // namespace velquin::testing
