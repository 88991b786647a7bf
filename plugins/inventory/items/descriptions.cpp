// The items' create functions: each sets the short text the inventory
// screens show. Equipment has none; its create names share one function that
// does nothing.
#include "plugins/include/game_object.h"
#include "plugins/include/plugin_export.h"
#include "plugins/inventory/items/item_object.h"

using velquin::GameObject;

// One create function per text, exported under the name of its item.
#define VELQUIN_DESCRIBED_ITEM(exportName, text)               \
    VELQUIN_EXPORT void exportName(GameObject* item) {         \
        velquin::inventory::items::SetDescription(item, text); \
    }

// CreateItem looks these functions up by the text in the item's CreateFnctn property and calls
// them last, once the object's block is attached. The export names are therefore tied to the item
// data, and a renamed one is no longer found under the old text. The amounts are plain words, not
// taken from the effects that the use functions send: UseHerb sends 10 and UseFigSeed 25 from
// their own table, so a changed effect needs its text changed here as well. The flute names no
// amount because it depends on the user: with 15 of 40 MP it sends 25.
VELQUIN_DESCRIBED_ITEM(CreateHerb, "Restores 10 HP")
VELQUIN_DESCRIBED_ITEM(CreateFigSeed, "Restores 25 HP")
VELQUIN_DESCRIBED_ITEM(CreateHealPotion, "Restores 50 HP")
VELQUIN_DESCRIBED_ITEM(CreatePeach, "Restores 7 MP")
VELQUIN_DESCRIBED_ITEM(CreateMagicPotion, "Restores 25 MP")
VELQUIN_DESCRIBED_ITEM(CreateFlute, "Restores all MP")
VELQUIN_DESCRIBED_ITEM(CreateBabyBirdInv, "A Baby Bird.")
VELQUIN_DESCRIBED_ITEM(CreateGlassJar, "A glass jar.")
VELQUIN_DESCRIBED_ITEM(CreateBasket, "A wicker basket.")
VELQUIN_DESCRIBED_ITEM(CreatePoetry, "Handwritten haiku.")
VELQUIN_DESCRIBED_ITEM(CreateGoldenSphere, "A sphere of solid gold.")
VELQUIN_DESCRIBED_ITEM(CreateInvVine, "A vine.")
VELQUIN_DESCRIBED_ITEM(CreatePowerGlove, "(+10 to Str, both weapons)")
VELQUIN_DESCRIBED_ITEM(CreateMagicShield, "(+90 vs. Magic)")
// The stat potions all show the strength potion's text, and the cures and
// the potions of invisibility and experience all show the cure's.
VELQUIN_DESCRIBED_ITEM(CreatePotionStrength, "Doubles Str")
VELQUIN_DESCRIBED_ITEM(CreateCurePotion, "Clears Poison")
#undef VELQUIN_DESCRIBED_ITEM

#define VELQUIN_SAME_CREATE(exportName, sharedName) \
    VELQUIN_EXPORT void exportName(GameObject* item) __attribute__((alias(#sharedName)));

VELQUIN_SAME_CREATE(CreatePotionDex, CreatePotionStrength)
VELQUIN_SAME_CREATE(CreatePotionEvade, CreatePotionStrength)
VELQUIN_SAME_CREATE(CreatePotionDefense, CreatePotionStrength)
VELQUIN_SAME_CREATE(CreatePotionMagicStr, CreatePotionStrength)
VELQUIN_SAME_CREATE(CreatePotionMagicDef, CreatePotionStrength)
VELQUIN_SAME_CREATE(CreatePotionCureAll, CreateCurePotion)
VELQUIN_SAME_CREATE(CreatePotionInvisible, CreateCurePotion)
VELQUIN_SAME_CREATE(CreatePotionExperience, CreateCurePotion)

VELQUIN_EXPORT void CreateBrassKnuckles(GameObject* /*item*/) {}
// Each line adds a second exported symbol for the one empty function, so a body given to
// CreateBrassKnuckles would run for every name listed here. The alias target is named by a string
// and must be defined in this same source file; extern "C" keeps its symbol equal to the plain
// name. CreateItem zeroes the block beforehand, so an item such as the hood keeps description 0,
// and that is its answer to msg::kDescription. To give one of them a text, replace its line here
// with a VELQUIN_DESCRIBED_ITEM entry above, before that macro is undefined; keeping both would
// define the name twice.
VELQUIN_SAME_CREATE(CreateBronzeBreastPlate, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateBronzeCap, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateBronzeShield, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateBronzeShuriken, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateBronzeSpear, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateChainMail, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateClothShirt, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateCopperDagger, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateHood, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateIronCap, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateIronClaws, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateIronDagger, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateIronHelm, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateIronShield, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateIronShuriken, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateIronSpear, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateKiteShield, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateLeatherArmor, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateLeatherGlove, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateLeatherHelm, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreatePlateMail, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateRingDefense, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateRingDex, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateRingEvade, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateRingHealth, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateRingMagic, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateRingMagicDef, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateRingMagicStr, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateRingMail, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateRingPower, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateRingStrength, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateRobe, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateSteelClaws, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateSteelDagger, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateSteelShuriken, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateSteelSpear, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateWoodenCap, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateWoodenDagger, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateWoodenShield, CreateBrassKnuckles)
VELQUIN_SAME_CREATE(CreateWoodenSpear, CreateBrassKnuckles)
#undef VELQUIN_SAME_CREATE
