// Every use function of the Inventory plug-in's own items, through the item
// kind as an inventory reaches it, against a recording player: what each
// sends, in what order, and what it answers.
#include <cstdint>
#include <string>
#include <vector>

#include "program/platform/modes/mode_manager.h"
#include "program/text/modes/menu_mode.h"
#include "program/world/tables/name_table.h"
#include "tests/plugins/inventory/items/item_fixture.h"

namespace velquin::testing {
namespace {

// Drives the items through SendTo and checks two things each time: the number the item answers and
// the lines its messages leave in a recorder's log. A test makes a recorder with MakeRecorder and
// an item with MakeItem, sends the item a message, and compares TakeRecorded with the text that
// Lines builds from a list of Sent. Taking the log also empties it, so a step whose messages
// matter must be followed by its own take before the next one. The lists are compared as ordered
// vectors, so a change sent out of order fails like a wrong value.
struct Sent {
    const char* message;
    int32_t value;
};

// What an item worn in the first-button slot (hand flag 1) sends its owner.
struct Worn {
    const char* use;
    // In the order the item sends them on "EQUIP"; "UNEQUIP" must repeat the same order with every
    // value negated.
    std::vector<Sent> changes;
    // The answer to "EQUIP", "UNEQUIP", "USE" and "LOAD" alike.
    int32_t value;
    int32_t state;  // the answer to "GETSTATE"
};

// One row per worn item, built by three helpers that differ in how much of the row follows from a
// single number.
std::vector<Worn> WornItems() {
    std::vector<Worn> items;
    // One number serves as the defense change, the answer and the state: a chain mail's 16 is
    // sent, answered and reported by "GETSTATE".
    const auto armour = [&](const char* use, int32_t v) {
        items.push_back({use, {{"INC_DEFENSE", v}}, v, v});
    };
    // The state is given apart from the strength because spears break the pattern: the steel spear
    // adds 15 but answers 2 to "GETSTATE", while the steel dagger answers 7 to both.
    const auto weapon = [&](const char* use, int32_t v, int32_t state) {
        items.push_back({use, {{"INC_STR", v}}, v, state});
    };
    // The changes are spelled out because a ring may send several, and its answer need not equal
    // each of them.
    const auto ring = [&](const char* use, std::vector<Sent> changes, int32_t v) {
        items.push_back({use, std::move(changes), v, v});
    };
    armour("UseClothShirt", 2);
    armour("UseRingDefense", 4);
    armour("UseWoodenShield", 4);
    armour("UseHood", 5);
    armour("UseRobe", 5);
    armour("UseBronzeShield", 8);
    armour("UseWoodenCap", 8);
    armour("UseLeatherArmor", 9);
    armour("UseBronzeBreastPlate", 12);
    armour("UseBronzeCap", 12);
    armour("UseIronShield", 13);
    armour("UseLeatherHelm", 15);
    armour("UseChainMail", 16);
    armour("UseIronCap", 18);
    armour("UseIronHelm", 20);
    armour("UseKiteShield", 20);
    armour("UseRingMail", 20);
    armour("UsePlateMail", 27);
    weapon("UseLeatherGlove", 1, 1);
    weapon("UseWoodenDagger", 2, 2);
    weapon("UseWoodenSpear", 2, 2);
    weapon("UseCopperDagger", 3, 3);
    weapon("UseBrassKnuckles", 4, 4);
    weapon("UseIronDagger", 5, 5);
    weapon("UseBronzeSpear", 5, 2);
    weapon("UseSteelDagger", 7, 7);
    weapon("UseIronClaws", 9, 9);
    weapon("UseIronSpear", 10, 2);
    weapon("UseSteelClaws", 11, 11);
    weapon("UseSteelSpear", 15, 2);
    // Raises the bonus of both hands at once, so the ring sends the same pair whatever the hand
    // flag is.
    ring("UseRingStrength", {{"INC_STR", 4}, {"INC_ALT_STR", 4}}, 4);
    ring("UseRingMagicStr", {{"INC_MAGIC_STR", 4}}, 4);
    ring("UseRingMagicDef", {{"INC_MAGIC_DEF", 4}}, 4);
    // The maximum goes up before the points themselves, and the comparison holds the item to that
    // order.
    ring("UseRingHealth", {{"INC_MAX_HP", 10}, {"INC_HP", 10}}, 10);
    ring("UseRingMagic", {{"INC_MAX_MP", 5}, {"INC_MP", 5}}, 5);
    // Eleven changes but one answer, 2, although dexterity goes up by 10 and maximum HP by 5.
    ring("UseRingPower",
         {{"INC_MAX_MP", 2},
          {"INC_MP", 2},
          {"INC_DEX", 10},
          {"INC_EVADE", 2},
          {"INC_DEFENSE", 2},
          {"INC_MAGIC_STR", 2},
          {"INC_MAGIC_DEF", 2},
          {"INC_MAX_HP", 5},
          {"INC_HP", 5},
          {"INC_STR", 2},
          {"INC_ALT_STR", 2}},
         2);
    ring("UseRingDex", {{"INC_DEX", 8}}, 8);
    ring("UseRingEvade", {{"INC_EVADE", 15}}, 15);
    ring("UsePowerGlove", {{"INC_STR", 10}, {"INC_ALT_STR", 10}}, 10);
    // Answers its defense change, 10, when "USE" carries no object; the 30 is answered only in the
    // magic case tested further down.
    ring("UseMagicShield", {{"INC_DEFENSE", 10}, {"INC_MAGIC_DEF", 30}}, 10);
    return items;
}

class ItemUseTest : public ItemsTest {
  protected:
    // The lines `player` logs for `sent` from `item`, each value times `sign`.
    static std::vector<std::string> Lines(uint32_t player, uint32_t item,
                                          const std::vector<Sent>& sent, int32_t sign = 1) {
        std::vector<std::string> lines;
        for (const Sent& s : sent) {
            // The item is the sender and the player the receiver. The sign is widened first, so
            // the product is formed in 64 bits, the width Recorded takes.
            lines.push_back(Recorded(player, s.message, item, int64_t{sign} * s.value));
        }
        return lines;
    }

    int OpenMenus(const std::string& name) const {
        int count = 0;
        for (const GameMode* mode : manager_->Modes()) {
            // The kind is tested first, so only a menu mode is cast to MenuMode. Each match adds
            // 1, each miss 0.
            count += mode->kind == kMenuMode && static_cast<const MenuMode*>(mode)->Name() == name;
        }
        return count;
    }
};

TEST_F(ItemUseTest, WornItemsSendTheirChangesOnAndOffAndAnswerTheirValue) {
    // One owner serves every item; this works because each pass takes the log empty before the
    // next item is made.
    const uint32_t owner = MakeRecorder();
    ASSERT_NE(owner, 0u);
    const auto sender = static_cast<int32_t>(owner);
    for (const Worn& worn : WornItems()) {
        SCOPED_TRACE(worn.use);
        const uint32_t item = MakeItem(worn.use);
        ASSERT_NE(item, 0u);
        EXPECT_EQ(SendTo(item, "EQUIP", sender, 1), worn.value);
        EXPECT_EQ(TakeRecorded(), Lines(owner, item, worn.changes));
        // The answer stays positive when the item comes off: only the changes sent to the owner
        // turn negative.
        EXPECT_EQ(SendTo(item, "UNEQUIP", sender, 1), worn.value);
        EXPECT_EQ(TakeRecorded(), Lines(owner, item, worn.changes, -1));
        // The inventory screen's preview, and the rest, only ask.
        EXPECT_EQ(SendTo(item, "USE", 0, 0), worn.value);
        // Sent with the owner as sender, so the empty log below shows that the item stays silent
        // even when it knows whom to tell.
        EXPECT_EQ(SendTo(item, "LOAD", sender, 0), worn.value);
        EXPECT_EQ(SendTo(item, "GETSTATE", sender, 0), worn.state);
        EXPECT_TRUE(TakeRecorded().empty());
        services().DestroyObject(item);
    }
}

// Hand flag 0 is the second-button slot: weapons change its STR bonus;
// armour and rings ignore the flag.
TEST_F(ItemUseTest, TheSecondHandTakesTheAltStrengthBonus) {
    const uint32_t owner = MakeRecorder();
    const auto sender = static_cast<int32_t>(owner);
    // Three weapons, whose change moves from "INC_STR" to "INC_ALT_STR", then an armour and a
    // ring, whose changes are the same as with flag 1.
    struct Case {
        const char* use;
        std::vector<Sent> changes;
    } const cases[] = {
        {"UseSteelDagger", {{"INC_ALT_STR", 7}}},
        {"UseIronSpear", {{"INC_ALT_STR", 10}}},
        {"UseIronClaws", {{"INC_ALT_STR", 9}}},
        {"UseChainMail", {{"INC_DEFENSE", 16}}},
        {"UseRingStrength", {{"INC_STR", 4}, {"INC_ALT_STR", 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        const uint32_t item = MakeItem(c.use);
        SendTo(item, "EQUIP", sender, 0);
        EXPECT_EQ(TakeRecorded(), Lines(owner, item, c.changes));
        // Taken off with the flag it was put on with, so that the same bonus goes down again.
        SendTo(item, "UNEQUIP", sender, 0);
        EXPECT_EQ(TakeRecorded(), Lines(owner, item, c.changes, -1));
        services().DestroyObject(item);
    }
}

TEST_F(ItemUseTest, ConsumablesActOnTheirUserAndAnswerTheirNumber) {
    const uint32_t user = MakeRecorder();
    // The recorder answers "INC_MAX_MP" and "INC_MP" from these two fields, which is where the
    // flute's numbers come from: 40 - 15 = 25 MP to restore.
    Block(user).maxMp = 40;
    Block(user).mp = 15;
    const auto self = static_cast<MessageValue>(user);
    const char* const text = "Monster";
    struct Case {
        const char* use;
        const char* message;
        MessageValue value;  // kUser: the user's handle
        std::vector<Sent> sent;
        int32_t answer;
    };
    // Marks the rows whose value becomes the user's handle when sent. A handle widened from
    // uint32_t is never negative, so -7 cannot be mistaken for one.
    constexpr MessageValue kUser = -7;
    // The sender is the user in every row, so the rows with value 0 or a text's address show that
    // an item acts on the object in the value, not on the sender. The flute first sends two
    // changes of 0, whose answers tell it the maximum and the present MP, then the difference. The
    // strength potion sends nothing here because it writes its boost straight into the player's
    // block.
    const Case cases[] = {
        {"UseHerb", "USE", kUser, {{"INC_HP", 10}}, 0},
        {"UseHerb", "GETSTATE", kUser, {}, 0},
        {"UseHerb", "USE", 0, {}, 0},
        {"UseHerb", "USE", reinterpret_cast<MessageValue>(text), {}, 0},
        {"UseFigSeed", "USE", kUser, {{"INC_HP", 25}}, -1},
        {"UseFigSeed", "EQUIP", kUser, {}, -1},
        {"UseHealPotion", "USE", kUser, {{"INC_HP", 50}}, -1},
        {"UsePeach", "USE", kUser, {{"INC_MP", 7}}, -1},
        {"UseMagicPotion", "USE", kUser, {{"INC_MP", 25}}, -1},
        {"UseMagicPotion", "USE", 0, {}, -1},
        {"UseCurePotion", "USE", kUser, {{"PLAYER_POISON", 0}}, -1},
        {"UsePotionCureAll",
         "USE",
         kUser,
         {{"PLAYER_POISON", 0}, {"PLAYER_DAZED", 0}, {"PLAYER_FROZEN", 0}},
         -1},
        {"UsePotionInvisible", "USE", kUser, {{"PLAYER_INVISIBLE", 60000}}, -1},
        {"UsePotionExperience", "USE", kUser, {{"INC_XP", 15}}, -1},
        {"UsePotionExperience", "LOAD", kUser, {}, -1},
        {"UseFlute", "USE", kUser, {{"INC_MAX_MP", 0}, {"INC_MP", 0}, {"INC_MP", 25}}, 0},
        {"UseFlute", "USE", 0, {}, 0},
        {"UseFlute", "EQUIP", kUser, {}, 0},
        {"UseBabyBirdInv", "USE", kUser, {}, 0},
        {"UseGlassJar", "USE", kUser, {}, 0},
        {"UseBasket", "USE", kUser, {}, 0},
        {"UseBasket", "UNEQUIP", kUser, {}, 0},
        {"UseInvVine", "EQUIP", 1, {}, 0},
        {"UseInvVine", "USE", kUser, {}, 0},
        {"UsePotionStrength", "USE", kUser, {}, 0},
        {"UsePotionMagicDef", "GETSTATE", kUser, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.use) + " " + c.message + " " + std::to_string(c.value));
        const uint32_t item = MakeItem(c.use);
        ASSERT_NE(item, 0u);
        EXPECT_EQ(
            SendTo(item, c.message, static_cast<int32_t>(user), c.value == kUser ? self : c.value),
            c.answer);
        // A row with no changes gives an empty list, so this also catches a message sent where
        // none is due.
        EXPECT_EQ(TakeRecorded(), Lines(user, item, c.sent));
        services().DestroyObject(item);
    }
}

TEST_F(ItemUseTest, TheMagicShieldIsStrongerAgainstWhatIsNamedMagic) {
    const uint32_t shield = MakeItem("UseMagicShield");
    // The orb and its lower-case twin differ only in the case of their names, so the answers 30
    // and 10 show that the match is case-sensitive.
    const uint32_t orb = MakeItem("UseGlassJar", "", "Magic Orb");
    const uint32_t lower = MakeItem("UseGlassJar", "", "magic orb");
    // Matched by its class name, and "Magical" shows that "Magic" need not be a whole word.
    const uint32_t magical = MakeRecorder("Magical Beast");
    const uint32_t plain = MakeRecorder("Beast");
    // Has a class that would match, but its handle is dead by the time it is asked about, so the
    // shield must fall back to 10.
    const uint32_t gone = MakeRecorder("Magical Beast");
    services().DestroyObject(gone);
    struct Case {
        uint32_t object;
        int32_t answer;
    } const cases[] = {{orb, 30}, {magical, 30}, {lower, 10}, {plain, 10}, {gone, 10}, {0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        EXPECT_EQ(SendTo(shield, "USE", 0, c.object), c.answer);
    }
    // Only "USE" looks at the object in the value; the same orb changes nothing for "GETSTATE".
    EXPECT_EQ(SendTo(shield, "GETSTATE", 0, static_cast<MessageValue>(orb)), 10);
}

TEST_F(ItemUseTest, TheVineTellsTheGameWhileItIsWorn) {
    const uint32_t owner = MakeRecorder();
    const uint32_t vine = MakeItem("UseInvVine", "CreateInvVine");
    SendTo(vine, "EQUIP", static_cast<int32_t>(owner), 1);
    EXPECT_TRUE(services().GetBoolVariable(0, "VineEquipped"));
    // Using the vine while it is worn must not clear the variable; only "UNEQUIP" does.
    SendTo(vine, "USE", static_cast<int32_t>(owner), static_cast<MessageValue>(owner));
    EXPECT_TRUE(services().GetBoolVariable(0, "VineEquipped"));
    SendTo(vine, "UNEQUIP", static_cast<int32_t>(owner), 1);
    EXPECT_FALSE(services().GetBoolVariable(0, "VineEquipped"));
}

TEST_F(ItemUseTest, ThePoetryAndTheGoldenSphereOpenTheirScreens) {
    const uint32_t user = MakeRecorder();
    struct Case {
        const char* use;
        const char* menu;
    } const cases[] = {{"UsePoetry", "poetry"}, {"UseGoldenSphere", "menusphere"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        const uint32_t item = MakeItem(c.use);
        // The preview opens nothing.
        EXPECT_EQ(SendTo(item, "USE", 0, 0), 0);
        // Counted by name, so the menu the first case leaves open does not disturb the count for
        // the second.
        EXPECT_EQ(OpenMenus(c.menu), 0);
        EXPECT_EQ(SendTo(item, "USE", static_cast<int32_t>(user), static_cast<MessageValue>(user)),
                  0);
        EXPECT_EQ(OpenMenus(c.menu), 1);
    }
    // Taken once after both cases, so it covers the previews and the real uses together.
    EXPECT_TRUE(TakeRecorded().empty());
}

TEST_F(ItemUseTest, CreateFunctionsDescribeTheirItems) {
    struct Case {
        const char* create;
        const char* text;  // null: no description
    } const cases[] = {
        {"CreateHerb", "Restores 10 HP"},
        {"CreateFigSeed", "Restores 25 HP"},
        {"CreateHealPotion", "Restores 50 HP"},
        {"CreatePeach", "Restores 7 MP"},
        {"CreateMagicPotion", "Restores 25 MP"},
        {"CreateFlute", "Restores all MP"},
        {"CreateBabyBirdInv", "A Baby Bird."},
        {"CreateGlassJar", "A glass jar."},
        {"CreateBasket", "A wicker basket."},
        {"CreatePoetry", "Handwritten haiku."},
        {"CreateGoldenSphere", "A sphere of solid gold."},
        {"CreateInvVine", "A vine."},
        {"CreatePowerGlove", "(+10 to Str, both weapons)"},
        {"CreateMagicShield", "(+90 vs. Magic)"},
        {"CreatePotionStrength", "Doubles Str"},
        {"CreatePotionDex", "Doubles Str"},
        {"CreatePotionEvade", "Doubles Str"},
        {"CreatePotionDefense", "Doubles Str"},
        {"CreatePotionMagicStr", "Doubles Str"},
        {"CreatePotionMagicDef", "Doubles Str"},
        {"CreateCurePotion", "Clears Poison"},
        {"CreatePotionCureAll", "Clears Poison"},
        {"CreatePotionInvisible", "Clears Poison"},
        {"CreatePotionExperience", "Clears Poison"},
        {"CreateBrassKnuckles", nullptr},
        {"CreateRingPower", nullptr},
        {"CreateSteelShuriken", nullptr},
        {"CreateWoodenSpear", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.create);
        // Without this, a misspelt export could pass as an item that has no description.
        ASSERT_NE(services().FindPluginFunction(c.create), nullptr);
        // The use function is the same in every case, so a difference in the descriptions comes
        // from the create function.
        const uint32_t item = MakeItem("UseGlassJar", c.create);
        // The answer is a name handle carried in a signed integer, with 0 for no description;
        // GetWorldName turns it into text.
        const auto description = static_cast<uint32_t>(SendTo(item, "DESCRIPTION", 0, 0));
        if (c.text == nullptr) {
            EXPECT_EQ(description, 0u);
        } else {
            const char* text = services().GetWorldName(description);
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, c.text);
        }
        services().DestroyObject(item);
    }
}

// A create function run again, as on an item whose description is set,
// gives the earlier text's name back.
TEST_F(ItemUseTest, ADescriptionSetAgainReplacesTheEarlierOne) {
    const uint32_t item = MakeItem("UseMagicShield", "CreateMagicShield");
    auto* data = static_cast<ItemData*>(Record(item).privateData);
    ASSERT_NE(data->description, 0u);
    // Counted after the first description is set. The second run adds one name and must release
    // one, so the count ends where it began; a name kept by mistake would leave it one higher.
    const uint32_t names = play_->Tables().names->LiveCount();
    // Called directly on the live item, past the item kind, so that the create function meets a
    // description already in place.
    reinterpret_cast<void (*)(GameObject*)>(services().FindPluginFunction("CreatePowerGlove"))(
        &Record(item));
    EXPECT_STREQ(services().GetWorldName(data->description), "(+10 to Str, both weapons)");
    EXPECT_EQ(play_->Tables().names->LiveCount(), names);
}

}  // namespace
}  // namespace velquin::testing
