// The heroine's magic: the spell on the button that started it is told to
// work, with the class of the objects it may strike.
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "program/world/inventory/inventory_manager.h"
#include "program/world/inventory/inventory_table.h"
#include "tests/plugins/player/player_input_fixture.h"

namespace velquin::testing {
namespace {

constexpr uint8_t kSpellType = 3;

class PlayerMagicTest : public PlayerInputTest {
  protected:
    // An item of the test game given to her and made a spell in her
    // inventory's own record of it; the game's table has no spell.
    uint32_t GiveSpell(const char* name) {
        const uint32_t item = GiveItem(name, 1, kStandInSpellUse);
        InventoryManager* inventory = play_->Tables().inventories->Get(Data().inventory);
        EXPECT_NE(inventory, nullptr);
        if (inventory == nullptr || inventory->FindItem(name) == nullptr) {
            return 0;
        }
        inventory->FindItem(name)->record.type = kSpellType;
        return item;
    }
};

// The values of the "USE" lines of the log for `item` from `sender`.
std::vector<std::string> UseValues(const std::vector<std::string>& log, uint32_t item,
                                   uint32_t sender) {
    const std::string prefix = "USE " + std::to_string(item) + " " + std::to_string(sender) + " ";
    std::vector<std::string> values;
    for (const std::string& line : log) {
        if (line.rfind(prefix, 0) == 0) {
            values.push_back(line.substr(prefix.size()));
        }
    }
    return values;
}

// The text at the address a message value carries, read only when the
// address lies in the Player plug-in (where the text of the class lives).
std::string PlayerTextAt(const std::string& value) {
    const auto* address = reinterpret_cast<const char*>(std::strtoull(value.c_str(), nullptr, 10));
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr ||
        std::strstr(info.dli_fname, "Player") == nullptr) {
        return "(not in the Player plug-in: " + value + ")";
    }
    return address;
}

// ATTACK1 with nobody in front casts the first button's spell, ATTACK2 the
// second button's; the other button's spell stays quiet.
TEST_F(PlayerMagicTest, TheButtonsSpellIsToldToStrikeMonsters) {
    struct Case {
        uint32_t key;
        bool firstCasts;
    } const cases[] = {{key::kSpace, true}, {key::kControl, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstCasts ? "first button" : "second button");
        PutHeroineOnGround(kGrass);
        const uint32_t first = GiveSpell("Herb");
        const uint32_t second = GiveSpell("Peach");
        ASSERT_NE(first, 0u);
        ASSERT_NE(second, 0u);
        Data().firstButtonItem = first;
        Data().secondButtonItem = second;
        Hold(c.key);
        Step();
        Release(c.key);
        EXPECT_EQ(Data().state, player_state::kMagic);
        EXPECT_EQ(Data().controllable, 0);
        const std::vector<std::string> log = TakeItemLog();
        const std::vector<std::string> cast =
            UseValues(log, c.firstCasts ? first : second, Heroine());
        ASSERT_EQ(cast.size(), 1u);
        EXPECT_EQ(PlayerTextAt(cast[0]), "Monster");
        EXPECT_TRUE(UseValues(log, c.firstCasts ? second : first, Heroine()).empty());
        // The spell's objects would give her control back.
        Data().state = player_state::kStand;
        Data().controllable = 1;
        Data().firstButtonItem = 0;
        Data().secondButtonItem = 0;
        services().RemoveInventoryItem(Data().inventory, "Herb", 100);
        services().RemoveInventoryItem(Data().inventory, "Peach", 100);
    }
}

}  // namespace
}  // namespace velquin::testing
