// The sample's character files, as the build writes them into the game
// folder: every animation has its offsets, and the level table is whole and
// its thresholds follow one another.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "os/files/game_files.h"
#include "plugins/player/character/character_file.h"

namespace velquin::player {
namespace {

const CharacterSection* Find(const CharacterFile& file, const std::string& name) {
    for (const CharacterSection& section : file.sections) {
        if (section.name == name) {
            return &section;
        }
    }
    return nullptr;
}

TEST(SampleCharactersTest, EachMemberHasEveryOffsetAndAChainedLevelTable) {
    os::SetGameDirectory(VELQUIN_GAME_DIR);
    for (const char* member : {"quessa", "thael", "koplio", "cassia"}) {
        SCOPED_TRACE(member);
        const std::string name = std::string("config\\") + member + ".cfg";
        const std::optional<CharacterFile> file = ReadCharacterFile(name.c_str());
        ASSERT_TRUE(file.has_value());
        for (std::string_view animation : kAnimationSections) {
            const CharacterSection* section = Find(*file, std::string(animation));
            ASSERT_NE(section, nullptr) << animation;
            // Pictures stay near the 32 by 64 frame.
            EXPECT_LE(std::abs(section->offset.x), 32) << animation;
            EXPECT_LE(std::abs(section->offset.y), 32) << animation;
        }
        int32_t reached = 0;  // level 1 is taken at creation with no XP
        for (int level = 1; level <= 11; ++level) {
            const CharacterSection* section = Find(*file, "LVL" + std::to_string(level));
            ASSERT_NE(section, nullptr) << level;
            EXPECT_EQ(section->level.xpNeeded, reached) << level;
            EXPECT_GT(section->level.hp, 0) << level;
            reached = section->level.nextXp;
        }
        // From level 10 on a level costs (level - 7) x 1500.
        EXPECT_EQ(Find(*file, "LVL10")->level.nextXp, 4500);
    }
}

}  // namespace
}  // namespace velquin::player
