// The speaker and tag services, called through the filled services table as
// plug-ins call them.
#include <gtest/gtest.h>

#include <string>

#include "tests/program/text/conversations/speaker_fixture.h"

namespace velquin::testing {
namespace {

// Adds the services table to the speaker fixture, which supplies the players, the other objects
// and the guarded text buffers.
class TagServicesTest : public SpeakerTest {
  protected:
    const EngineServices& services_ = GetEngineServices();
};

TEST_F(TagServicesTest, TheSpeakerSetIsTheSpeakerGotAndTheOneTheTagsDescribe) {
    SetPartyNames();
    EXPECT_EQ(services_.GetSpeaker(), 0u);
    const uint32_t quessa = MakePlayer(2);
    const uint32_t koplio = MakePlayer(1);
    services_.SetSpeaker(quessa);
    EXPECT_EQ(services_.GetSpeaker(), quessa);

    TaggedBuffer buffer("%speaker% saw %HimHer%");
    // The tags are replaced in place, so the pointer returned is the one passed in. The guard
    // check at the end shows that nothing was written beyond the buffer.
    EXPECT_EQ(services_.SubstituteTextTags(buffer.Text()), buffer.Text());
    EXPECT_STREQ(buffer.Text(), "Quessa saw her");

    services_.SetSpeaker(koplio);
    EXPECT_EQ(services_.GetSpeaker(), koplio);
    TaggedBuffer again("%speaker% saw %HimHer%");
    services_.SubstituteTextTags(again.Text());
    EXPECT_STREQ(again.Text(), "Koplio saw him");
    EXPECT_TRUE(buffer.GuardIntact() && again.GuardIntact());
}

TEST_F(TagServicesTest, AnObjectThatIsNoPlayerLeavesTheTextAndStaysTheSpeaker) {
    // The object is as large as a player's data but of another class, so size alone does not make
    // a speaker whose tags can be filled in.
    const uint32_t probe = Make("PROBECLASS", sizeof(PlayerData));
    services_.SetSpeaker(probe);
    EXPECT_EQ(services_.GetSpeaker(), probe);
    // The text comes back byte for byte, and even the doubled percent sign is not shortened.
    TaggedBuffer buffer("%HESHE% 100%%");
    EXPECT_EQ(services_.SubstituteTextTags(buffer.Text()), buffer.Text());
    EXPECT_STREQ(buffer.Text(), "%HESHE% 100%%");
    EXPECT_EQ(services_.SubstituteTextTags(nullptr), nullptr);
}

}  // namespace
}  // namespace velquin::testing
