// The heroine's sprite sets as the build writes them into the game folder,
// loaded by name through a sprite cache that searches "Art", as her
// animations load them, and held against the picture offsets of her
// character file "config\quessa.cfg".
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "plugins/player/character/character_file.h"
#include "program/platform/sprites/sprite_set.h"
#include "tests/sample/art/packed_set_checks.h"
#include "tests/tools/sample_art_fixture.h"

namespace velquin::testing {
namespace {

constexpr int kFacings = 4;
constexpr int kFrameWidth = 32;
constexpr int kFrameHeight = 64;

// A body set: its sequences, and the character file's section that places
// them; the dying set's lying sequences (4 to 7) have a section of their own.
struct BodySet {
    const char* file;
    int sequences;
    std::string_view offsets;
    std::string_view lyingOffsets = {};
};

constexpr BodySet kBodySets[] = {
    {"quessastand.npx", kFacings, "STAND"},
    {"quessawalk.npx", kFacings, "WALK"},
    {"quessa-fall.npx", 3, "FALLING"},  // start, falling, landing
    {"quessa-hit01a.npx", kFacings, "BEING_HIT"},
    {"quessa-hit01b.npx", kFacings, "RECOVERING"},
    {"quessa-pick.npx", kFacings, "PICK_UP"},
    {"quessa-hold-stand.npx", kFacings, "HOLDING_THROW"},
    {"quessa-hold-walk.npx", kFacings, "HOLDING_THROW"},
    {"quessa-throw.npx", kFacings, "THROWING"},
    {"quessa-magic.npx", kFacings, "MAGIC"},
    {"quessa-die.npx", 2 * kFacings, "DYING", "DEAD"},
    {"quessa-climb.npx", kFacings, "CLIMBING"},
    {"quessa-push.npx", kFacings, "PUSHING"},
};

// A set of her weapon stances or attacks, or a power move: the game places
// these at fixed offsets, or at the character file's STAND offsets where
// `offsets` names it.
struct WeaponSet {
    const char* file;
    int sequences;
    int frames;
    PictureOffset offset;
    std::string_view offsets = {};
};

constexpr int kGloveBlows = 3;  // three punches and kicks, each by facing
constexpr const char* kPowerBlow = "quessa1-2punch.npx";
constexpr const char* kUlulating = "quessa-specialmove01.npx";
constexpr int kUlulatingStages = 4;
constexpr PictureOffset kPowerMoveOffset{-15, -11};
constexpr WeaponSet kWeaponSets[] = {
    {"quessa-glove-stance.npx", kFacings, 2, {}, "STAND"},
    {"quessa-shuriken-stance.npx", kFacings, 2, {}, "STAND"},
    {"quessa-spear-stance.npx", kFacings, 2, {-32, -16}},
    {"quessa-glove-attack.npx", kGloveBlows* kFacings, 3, {-16, 0}},
    {"quessa-spear-attack.npx", kFacings, 3, {-32, -16}},
    {"quessa-shuriken-attack.npx", kFacings, 3, {-16, 0}},
    // The power moves, drawn 15 pixels left of and 11 above her frame: the
    // power blow by facing, the ululating attack's four stages by facing.
    {kPowerBlow, kFacings, 5, kPowerMoveOffset},
    {kUlulating, kUlulatingStages* kFacings, 4, kPowerMoveOffset},
};

class QuessaArtTest : public SampleArtTest {
  protected:
    void SetUp() override {
        SampleArtTest::SetUp();
        character_ = player::ReadCharacterFile("config\\quessa.cfg");
        ASSERT_TRUE(character_.has_value());
    }

    PictureOffset Offset(std::string_view section) const {
        for (const player::CharacterSection& found : character_->sections) {
            if (found.name == section) {
                return found.offset;
            }
        }
        ADD_FAILURE() << "no section " << section;
        return {};
    }

    // Where the set's sequence sits against the frame.
    PictureOffset OffsetOf(const BodySet& set, int sequence) const {
        const bool lying = !set.lyingOffsets.empty() && sequence >= kFacings;
        return Offset(lying ? set.lyingOffsets : set.offsets);
    }

    PictureOffset OffsetOf(const WeaponSet& set) const {
        return set.offsets.empty() ? set.offset : Offset(set.offsets);
    }

    SpriteSet* Load(const char* file) {
        SpriteSet* set = cache_.LoadSpriteSet(file, false);
        EXPECT_NE(set, nullptr) << file;
        return set;
    }

    // The frame's colour at (x, y) of the 32 by 64 frame, or nothing where it
    // is transparent.
    static std::optional<std::array<int, 3>> ColourAt(Surface& picture, PictureOffset offset, int x,
                                                      int y) {
        const uint32_t pixel = picture.GetPixelChecked(x - offset.x, y - offset.y);
        if (pixel == 0) {
            return std::nullopt;
        }
        uint8_t red = 0;
        uint8_t green = 0;
        uint8_t blue = 0;
        picture.PixelToRgb(pixel, red, green, blue);
        return std::array<int, 3>{red, green, blue};
    }

    // The lowest row of the frame that the picture covers with a pixel.
    static int LowestDrawnRow(Surface& picture, PictureOffset offset) {
        for (int y = picture.height - 1; y >= 0; --y) {
            for (int x = 0; x < picture.width; ++x) {
                if (picture.GetPixelChecked(x, y) != 0) {
                    return y + offset.y;
                }
            }
        }
        return -1;
    }

    // The play mode sorts and splits her at the frame's bottom row, where her
    // feet stand: no picture leaves her floating far above it.
    template <typename OffsetOfSequence>
    static void ExpectFeetOnTheFrameBottom(SpriteSet& set, OffsetOfSequence offsetOf) {
        constexpr int kLowestFootRow = kFrameHeight - 8;
        for (int sequence = 0; sequence < set.GetSequenceCount(); ++sequence) {
            for (int frame = 0; frame < set.GetFrameCount(sequence); ++frame) {
                Surface* picture = set.GetFrame(sequence, frame);
                ASSERT_NE(picture, nullptr);
                const int lowest = LowestDrawnRow(*picture, offsetOf(sequence));
                EXPECT_GE(lowest, kLowestFootRow) << sequence << "/" << frame;
                EXPECT_LT(lowest, kFrameHeight) << sequence << "/" << frame;
            }
        }
    }

    std::optional<player::CharacterFile> character_;
};

// Pictures larger than the frame are centred on its feet, so the character
// file's offset fixes each picture's size; the sets by facing hold a sequence
// per facing with as many frames each, and walking takes four steps.
TEST_F(QuessaArtTest, EverySetHasItsSequencesAndPicturesOfTheSizeItsOffsetsPlace) {
    for (const BodySet& body : kBodySets) {
        SCOPED_TRACE(body.file);
        SpriteSet* set = Load(body.file);
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->GetSequenceCount(), body.sequences);
        for (int sequence = 0; sequence < body.sequences; ++sequence) {
            SCOPED_TRACE(::testing::Message() << "sequence " << sequence);
            const int frames = set->GetFrameCount(sequence);
            ASSERT_GE(frames, 1);
            if (body.sequences % kFacings == 0) {
                EXPECT_EQ(frames, set->GetFrameCount(sequence / kFacings * kFacings));
            }
            const PictureOffset offset = OffsetOf(body, sequence);
            for (int frame = 0; frame < frames; ++frame) {
                Surface* picture = set->GetFrame(sequence, frame);
                ASSERT_NE(picture, nullptr) << "frame " << frame;
                EXPECT_EQ(picture->width, kFrameWidth - 2 * offset.x) << "frame " << frame;
                EXPECT_EQ(picture->height, kFrameHeight - offset.y) << "frame " << frame;
            }
        }
    }
    SpriteSet* walk = Load("quessawalk.npx");
    ASSERT_NE(walk, nullptr);
    for (int facing = 0; facing < kFacings; ++facing) {
        EXPECT_EQ(walk->GetFrameCount(facing), 4) << facing;
    }
}

// Each weapon set holds a sequence per facing (the glove's attack one per
// facing and blow) with as many frames each, in pictures of the size its
// offset centres on the frame's feet.
TEST_F(QuessaArtTest, EveryWeaponSetHasItsSequencesFramesAndPictureSizes) {
    for (const WeaponSet& weapon : kWeaponSets) {
        SCOPED_TRACE(weapon.file);
        SpriteSet* set = Load(weapon.file);
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->GetSequenceCount(), weapon.sequences);
        const PictureOffset offset = OffsetOf(weapon);
        for (int sequence = 0; sequence < weapon.sequences; ++sequence) {
            SCOPED_TRACE(::testing::Message() << "sequence " << sequence);
            ASSERT_EQ(set->GetFrameCount(sequence), weapon.frames);
            for (int frame = 0; frame < weapon.frames; ++frame) {
                Surface* picture = set->GetFrame(sequence, frame);
                ASSERT_NE(picture, nullptr) << "frame " << frame;
                EXPECT_EQ(picture->width, kFrameWidth - 2 * offset.x) << "frame " << frame;
                EXPECT_EQ(picture->height, kFrameHeight - offset.y) << "frame " << frame;
            }
        }
    }
}

// An unarmed attack holds her in the attack state while its set plays: a
// blow is over within a quarter of a second.
TEST_F(QuessaArtTest, AGloveBlowIsQuick) {
    constexpr float kLongestBlowMs = 250.0F;
    SpriteSet* set = Load("quessa-glove-attack.npx");
    ASSERT_NE(set, nullptr);
    for (int sequence = 0; sequence < set->GetSequenceCount(); ++sequence) {
        EXPECT_LE(set->GetFrameTime() * static_cast<float>(set->GetFrameCount(sequence)),
                  kLongestBlowMs)
            << sequence;
    }
}

// A power move shows its sequence by facing (and stage): each sequence is a
// sight of its own, none a copy of another.
TEST_F(QuessaArtTest, EveryPowerMoveSequenceDiffersFromTheOthers) {
    const auto sameSequence = [](SpriteSet& set, int a, int b) {
        if (set.GetFrameCount(a) != set.GetFrameCount(b)) {
            return false;
        }
        for (int frame = 0; frame < set.GetFrameCount(a); ++frame) {
            Surface* first = set.GetFrame(a, frame);
            Surface* second = set.GetFrame(b, frame);
            if (first == nullptr || second == nullptr || !SamePicture(*first, *second)) {
                return false;
            }
        }
        return true;
    };
    for (const char* file : {kPowerBlow, kUlulating}) {
        SCOPED_TRACE(file);
        SpriteSet* set = Load(file);
        ASSERT_NE(set, nullptr);
        ASSERT_GE(set->GetSequenceCount(), kFacings);
        for (int a = 0; a < set->GetSequenceCount(); ++a) {
            for (int b = a + 1; b < set->GetSequenceCount(); ++b) {
                EXPECT_FALSE(sameSequence(*set, a, b)) << a << " and " << b;
            }
        }
    }
}

TEST_F(QuessaArtTest, EveryPictureReachesDownToTheFeetOfTheFrame) {
    for (const BodySet& body : kBodySets) {
        SCOPED_TRACE(body.file);
        SpriteSet* set = Load(body.file);
        ASSERT_NE(set, nullptr);
        ExpectFeetOnTheFrameBottom(*set, [&](int sequence) { return OffsetOf(body, sequence); });
    }
    for (const WeaponSet& weapon : kWeaponSets) {
        SCOPED_TRACE(weapon.file);
        SpriteSet* set = Load(weapon.file);
        ASSERT_NE(set, nullptr);
        ExpectFeetOnTheFrameBottom(*set, [&](int) { return OffsetOf(weapon); });
    }
}

// Standing or walking, the frame's centre, where the camera puts the middle
// of the screen, shows her body in a colour far from the sample's grass.
TEST_F(QuessaArtTest, StandingAndWalkingTheCentreOfTheFrameIsOpaqueAndNotGrass) {
    constexpr std::array<int, 3> kGrass = {64, 136, 56};
    // Summed over red, green and blue.
    constexpr int kLeastDifference = 96;
    for (const BodySet& body : {kBodySets[0], kBodySets[1]}) {
        SCOPED_TRACE(body.file);
        SpriteSet* set = Load(body.file);
        ASSERT_NE(set, nullptr);
        for (int facing = 0; facing < set->GetSequenceCount(); ++facing) {
            for (int frame = 0; frame < set->GetFrameCount(facing); ++frame) {
                SCOPED_TRACE(::testing::Message() << "facing " << facing << " frame " << frame);
                Surface* picture = set->GetFrame(facing, frame);
                ASSERT_NE(picture, nullptr);
                const std::optional<std::array<int, 3>> centre =
                    ColourAt(*picture, OffsetOf(body, facing), kFrameWidth / 2, kFrameHeight / 2);
                ASSERT_TRUE(centre.has_value());
                int difference = 0;
                for (size_t c = 0; c < kGrass.size(); ++c) {
                    difference += std::abs((*centre)[c] - kGrass[c]);
                }
                EXPECT_GE(difference, kLeastDifference);
            }
        }
    }
}

}  // namespace
}  // namespace velquin::testing
