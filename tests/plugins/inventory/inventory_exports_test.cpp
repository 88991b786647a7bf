// The exports of the Inventory plug-in as the program's name look-ups find
// them: every item, power-move and throwing-star function that its items and
// kinds are bound to, and every create and use function that the sample's
// item table names in it, present in the game folder's Inventory.so.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <strings.h>

#include <cstdio>
#include <string>
#include <vector>

#include "program/world/inventory/item_table.h"

namespace velquin::testing {
namespace {

// The path is joined to the file name by the compiler, so VELQUIN_GAME_DIR has to be a string
// literal.
constexpr const char* kLibrary = VELQUIN_GAME_DIR "/Inventory.so";
constexpr const char* kItemTable = VELQUIN_GAME_DIR "/config/inventory.cfg";

// The names are matched letter for letter, so an export with a C++ mangled name would not be
// found. The list is kept by hand: a function that is renamed or dropped in the plug-in has to be
// changed here too, and a new one is not checked by this list until it is added.
const char* const kExports[] = {
    // The item kind.
    "GetDLLInfo", "CreateInventoryItem", "DestroyInvItem", "MessageInvItem",
    // Create functions.
    "CreateHerb", "CreateFigSeed", "CreateHealPotion", "CreatePeach", "CreateMagicPotion",
    "CreateFlute", "CreateBabyBirdInv", "CreateGlassJar", "CreateBasket", "CreatePoetry",
    "CreateGoldenSphere", "CreateInvVine", "CreatePowerGlove", "CreateMagicShield",
    "CreatePotionStrength", "CreatePotionDex", "CreatePotionEvade", "CreatePotionDefense",
    "CreatePotionMagicStr", "CreatePotionMagicDef", "CreateCurePotion", "CreatePotionCureAll",
    "CreatePotionInvisible", "CreatePotionExperience", "CreateBrassKnuckles",
    "CreateBronzeBreastPlate", "CreateBronzeCap", "CreateBronzeShield", "CreateBronzeShuriken",
    "CreateBronzeSpear", "CreateChainMail", "CreateClothShirt", "CreateCopperDagger", "CreateHood",
    "CreateIronCap", "CreateIronClaws", "CreateIronDagger", "CreateIronHelm", "CreateIronShield",
    "CreateIronShuriken", "CreateIronSpear", "CreateKiteShield", "CreateLeatherArmor",
    "CreateLeatherGlove", "CreateLeatherHelm", "CreatePlateMail", "CreateRingDefense",
    "CreateRingDex", "CreateRingEvade", "CreateRingHealth", "CreateRingMagic", "CreateRingMagicDef",
    "CreateRingMagicStr", "CreateRingMail", "CreateRingPower", "CreateRingStrength", "CreateRobe",
    "CreateSteelClaws", "CreateSteelDagger", "CreateSteelShuriken", "CreateSteelSpear",
    "CreateWoodenCap", "CreateWoodenDagger", "CreateWoodenShield", "CreateWoodenSpear",
    // Use functions: armour, hand weapons, rings and worn specials.
    "UseClothShirt", "UseRingDefense", "UseWoodenShield", "UseHood", "UseRobe", "UseBronzeShield",
    "UseWoodenCap", "UseLeatherArmor", "UseBronzeBreastPlate", "UseBronzeCap", "UseIronShield",
    "UseLeatherHelm", "UseChainMail", "UseKiteShield", "UseRingMail", "UsePlateMail", "UseIronCap",
    "UseIronHelm", "UseLeatherGlove", "UseWoodenDagger", "UseWoodenSpear", "UseCopperDagger",
    "UseBrassKnuckles", "UseIronDagger", "UseBronzeSpear", "UseSteelDagger", "UseIronSpear",
    "UseSteelClaws", "UseSteelSpear", "UseIronClaws", "UseRingStrength", "UseRingMagicStr",
    "UseRingMagicDef", "UseRingHealth", "UseRingMagic", "UseRingPower", "UsePowerGlove",
    "UseMagicShield", "UseRingDex", "UseRingEvade", "UseInvVine",
    // Consumables, tools and key items.
    "UseHerb", "UseFigSeed", "UseHealPotion", "UsePeach", "UseMagicPotion", "UseFlute",
    "UseCurePotion", "UsePotionCureAll", "UsePotionInvisible", "UsePotionExperience",
    "UseBabyBirdInv", "UsePoetry", "UseGoldenSphere", "UseGlassJar", "UseBasket",
    // Stat potions.
    "UsePotionStrength", "UsePotionDex", "UsePotionEvade", "UsePotionDefense", "UsePotionMagicStr",
    "UsePotionMagicDef",
    // Power moves.
    "CreatePowerBlow", "CreateUlulating", "DestroyPowerBlow", "DestroyUlulating", "DoPowerBlow",
    "DoUlulating", "PowerBlowAttack", "UlulatingAttack", "PowerBlowDraw", "UlulatingDraw",
    // Throwing stars.
    "UseBronzeShuriken", "UseIronShuriken", "UseSteelShuriken", "CreateThrowingStar",
    "CalcThrowingStar", "DestroyThrowingStar", "MessageThrowingStar", "ThrowingStarCheck",
    "MoveThrowingStar", "GetThrowingStarHitBox"};

class InventoryExportsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // RTLD_NOW resolves the library's undefined functions while it loads, so a missing one
        // fails here and not at some later call. RTLD_LOCAL keeps its symbols out of the look-ups
        // of libraries loaded afterwards; dlsym with the handle still finds them.
        library_ = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
    }
    void TearDown() override {
        // TearDown runs even when the assertion in SetUp has failed, and then there is no handle
        // to close.
        if (library_ != nullptr) {
            dlclose(library_);
        }
    }

    // A null answer is taken as missing, since no function has a null address. dlsym also looks
    // through the libraries that this one depends on, so a name found there would count as well.
    bool Exports(const std::string& name) const { return dlsym(library_, name.c_str()) != nullptr; }

    void* library_ = nullptr;
};

TEST_F(InventoryExportsTest, EveryItemFunctionIsExported) {
    for (const char* name : kExports) {
        // An expectation and not an assertion, so that one run names every missing export.
        EXPECT_TRUE(Exports(name)) << name;
    }
}

// The names of the sample's records whose plug-in is this one ("inventory.dll",
// any letter case); the spells' functions live in another plug-in.
TEST_F(InventoryExportsTest, EveryFunctionTheSampleItemTableNamesHereIsExported) {
    FILE* file = std::fopen(kItemTable, "rb");
    ASSERT_NE(file, nullptr) << kItemTable;
    std::vector<ItemRecord> records;
    ItemRecord record;
    ItemRead read = ItemRead::kRecord;
    // The one record is filled anew on each turn and copied into the list. Any answer but kRecord
    // ends the loop, and the last answer is kept in read for the check after the file is closed.
    while ((read = ReadItemRecord(file, record)) == ItemRead::kRecord) {
        records.push_back(record);
    }
    std::fclose(file);
    // Tells the true end of the table from a record that could not be read. Without it a table
    // broken halfway would leave a short list, and the items after the break would go unchecked.
    EXPECT_EQ(read, ItemRead::kEnd);
    int ours = 0;
    for (const ItemRecord& item : records) {
        // strcasecmp answers 0 for equal names, so "Inventory.DLL" is kept and a record of another
        // plug-in is skipped.
        if (strcasecmp(item.pluginFile.c_str(), "inventory.dll") != 0) {
            continue;
        }
        ++ours;
        // Puts the item's name beside a failure below, which by itself shows just the function's
        // name.
        SCOPED_TRACE(item.name);
        EXPECT_TRUE(Exports(item.createExport)) << item.createExport;
        EXPECT_TRUE(Exports(item.useExport)) << item.useExport;
    }
    // Without a record of this plug-in the loop would check nothing and the test would still pass.
    EXPECT_GT(ours, 0);
}

}  // namespace
}  // namespace velquin::testing
