// The chest: gives its contents to the player who talks to it, once. Its state
// (0 closed, 1 opened) is the game variable that its ChestName names, so that
// it survives map changes and saved games, and chests of one name share it.
// A few names choose a special handler of this plug-in for "TALK".
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "plugins/include/messages.h"
#include "plugins/include/plugin_export.h"
#include "plugins/standard/kind_record.h"
#include "plugins/standard/loot/loot_blocks.h"

using velquin::CreateParam;
using velquin::EngineServices;
using velquin::GameObject;
using velquin::MessageValue;
using velquin::PlayerData;
using velquin::standard::ChestData;

namespace msg = velquin::msg;
namespace standard = velquin::standard;

namespace {

constexpr int32_t kGameScope = 0;
// These two values are also the frame numbers that CalcChest draws from sequence 0 of the chest's
// animation.
constexpr int32_t kClosed = 0;
constexpr int32_t kOpened = 1;
// Side of the square collision rectangle, the same whatever the size of the chest's picture.
constexpr int32_t kSize = 32;
constexpr int32_t kAnswered = 0;  // the special chests' answer to "TALK"
constexpr int32_t kJaguarConversationNode = 870;
constexpr int32_t kHermitNodes = 6;

const char* const kGoldPiece = "Gold Piece";
// The three stages of the key, in the order GiveKeyPart trades them. They are the inventory's item
// names, so a changed spelling breaks the chain.
const char* const kThird = "Third of a Key";
const char* const kTwoThirds = "Two Thirds of a Key";
const char* const kSmallKey = "Small Key";

using standard::Services;

// An empty text stands in for a missing one, because the callers build a std::string from the
// result, which must not be done from null.
const char* Text(const GameObject* object, uint32_t name) {
    const char* text = Services(object).GetName(name);
    return text != nullptr ? text : "";
}

const char* VariableName(const GameObject* object, const ChestData& chest) {
    return Text(object, chest.chestName);
}

bool IsOpened(const GameObject* object, const ChestData& chest) {
    // Any value but 0 counts as opened, not just kOpened.
    return Services(object).GetIntVariable(kGameScope, VariableName(object, chest)) != kClosed;
}

void MarkOpened(const GameObject* object, const ChestData& chest) {
    Services(object).SetIntVariable(kGameScope, VariableName(object, chest), kOpened);
}

void Notice(const GameObject* object, const std::string& text) {
    Services(object).ShowNotice(text.c_str(), 1);
}

int32_t Held(const GameObject* object, const PlayerData& player, const char* item) {
    return Services(object).GetInventoryItemCount(player.inventory, item);
}

const char* Article(const std::string& contents) {
    // The cast keeps toupper defined for characters outside plain ASCII. An empty text gives 0,
    // which has to be ruled out before strchr, since strchr would find the terminating zero and
    // report a vowel.
    const int first = contents.empty() ? 0 : std::toupper(static_cast<unsigned char>(contents[0]));
    const bool vowel = first != 0 && std::strchr("AEIOU", first) != nullptr;
    // "Herb" is the one exception to the first-letter rule: "an Herb", but "a Hat".
    return vowel || contents == "Herb" ? "an" : "a";
}

std::string FoundText(int32_t count, const std::string& contents) {
    // One "Apple" reads "You found an Apple."; three of "Herb" read "You found 3 Herbs." Any count
    // but 1, 0 included, takes the plural, which is just an added s.
    if (count == 1) {
        return std::string("You found ") + Article(contents) + " " + contents + ".";
    }
    return "You found " + std::to_string(count) + " " + contents + "s.";
}

void GiveContents(GameObject* object, const ChestData& chest, uint32_t talker,
                  const PlayerData& player) {
    const std::string contents = Text(object, chest.contents);
    Notice(object, FoundText(chest.count, contents));
    // Gold is no inventory item here: the talker is sent the amount as a message and changes its
    // own purse. Anything else goes into the inventory with the pick-up sound. The comparison is
    // exact, so "gold piece" would be handed over as an item.
    if (contents == kGoldPiece) {
        Services(object).SendObjectMessage(talker, msg::kIncGold,
                                           static_cast<int32_t>(object->handle), chest.count);
    } else {
        standard::GiveItems(object, player, contents.c_str(), chest.count);
    }
}

// The chest's block and the talker's, when both can be trusted; null when not.
struct Talk {
    ChestData* chest;
    PlayerData* player;
};
Talk TalkOf(GameObject* object, int32_t sender) {
    return {standard::BlockOf<ChestData>(object),
            standard::PlayerBlockOf(object, static_cast<uint32_t>(sender))};
}

// Takes one piece of a key and puts the next one in its place.
void GiveKeyPart(GameObject* object, const ChestData& chest, const PlayerData& player) {
    const EngineServices& services = Services(object);
    standard::PlayPickUpSound(object);
    const uint32_t inventory = player.inventory;
    // Each chest moves the key one stage on, whichever is opened first. With a count of 1, the
    // first gives a third, the second trades it for two thirds, and the third trades those for the
    // Small Key. One piece is taken away, while the chest's count says how many of the next go in.
    if (Held(object, player, kThird) > 0) {
        services.RemoveInventoryItem(inventory, kThird, 1);
        services.AddInventoryItem(inventory, kTwoThirds, chest.count);
        Notice(object, "You found another third of a key.");
    } else if (Held(object, player, kTwoThirds) > 0) {
        services.RemoveInventoryItem(inventory, kTwoThirds, 1);
        services.AddInventoryItem(inventory, kSmallKey, chest.count);
        Notice(object, "You found the third part of a key.");
    } else {
        services.AddInventoryItem(inventory, kThird, chest.count);
        Notice(object, "You found a third of a key.");
    }
}

void OpenJaguarChest(GameObject* object, const ChestData& chest, uint32_t talker,
                     const PlayerData& player) {
    const EngineServices& services = Services(object);
    // While locked, the chest gives nothing and is not marked opened, so the player can come back.
    // Holding the key only starts the conversation, and the key is not taken yet. Once
    // JaguarChestUnlocked is set, a later talk falls through to the shield.
    if (!services.GetBoolVariable(kGameScope, "JaguarChestUnlocked")) {
        if (Held(object, player, kSmallKey) > 0) {
            // The map's conversation unlocks it.
            services.SetSpeaker(talker);
            services.StartConversation(services.GetMapConversation(object->map),
                                       kJaguarConversationNode, 0, 0);
        } else {
            Notice(object, "It's locked.");
        }
        return;
    }
    standard::PlayPickUpSound(object);
    // The key is used up only here, at the moment the shield is handed over.
    services.RemoveInventoryItem(player.inventory, kSmallKey, 1);
    services.AddInventoryItem(player.inventory, "Shield of Coronus", chest.count);
    Notice(object, "You received the Shield of Coronus.");
    MarkOpened(object, chest);
    // Picks a node from 0 to 5.
    services.SetIntVariable(kGameScope, "HermitNode", std::rand() % kHermitNodes);
}

void GiveBasket(GameObject* object, const ChestData& chest, const PlayerData& player) {
    const EngineServices& services = Services(object);
    Notice(object, "Found your basket and invisible potion.");
    standard::PlayPickUpSound(object);
    // The items are fixed, one of each; the chest's own contents and count are not used.
    for (const char* item : {"Basket", "Cakes", "Tea Leaves", "Grapes", "Invisible Potion"}) {
        services.AddInventoryItem(player.inventory, item, 1);
    }
    // This flag turns MessageBasketChest over to the ordinary MessageChest. The chest must be
    // marked opened along with it, or the next talk would hand out the chest's contents as well.
    services.SetBoolVariable(kGameScope, "GotBasketBack", 1);
    MarkOpened(object, chest);
}

bool IsTalk(const char* message) {
    return message != nullptr && std::strcmp(message, msg::kTalk) == 0;
}

}  // namespace

namespace {

// The handlers a chest's name may choose: "Message" + ChestName. Only these:
// a name from the map must not bind any other export as the chest's handler.
using velquin::MessageKindFunction;
// Declared ahead because CreateChest needs it, while its table needs the handlers that are defined
// after CreateChest.
MessageKindFunction SpecialHandler(const std::string& exportName);

}  // namespace

// The parameters are, from 0: starting state, chest name, animation file, x, y, layer, count and
// contents. The name must be stored before the variable is declared and before a special handler
// is looked up, since both read it back from the block.
VELQUIN_EXPORT void CreateChest(GameObject* object, const CreateParam* params) {
    standard::SetUpRecord(object, "Chest", nullptr, nullptr);
    auto* chest = standard::AllocateBlock<ChestData>(object);
    if (chest == nullptr) {
        return;
    }
    const EngineServices& services = Services(object);
    chest->animation = services.CreateAnimation(velquin::ParamText(params, 2));
    chest->chestName = standard::NameParam(object, params, 1);
    chest->x = velquin::ParamInt(params, 3);
    chest->y = velquin::ParamInt(params, 4);
    chest->layer = velquin::ParamInt(params, 5);
    chest->count = velquin::ParamInt(params, 6);
    chest->contents = standard::NameParam(object, params, 7);
    services.DeclareIntVariable(kGameScope, VariableName(object, *chest),
                                velquin::ParamInt(params, 0));
    // A chest named "BasketChest" gives "MessageBasketChest", which SpecialHandler knows. A name
    // it does not know leaves the MessageChest that SetUpRecord bound.
    const std::string exportName = std::string("Message") + VariableName(object, *chest);
    if (MessageKindFunction special = SpecialHandler(exportName)) {
        // SetUpRecord took a handle for "MessageChest". It is given back before the field is
        // overwritten, and TearDownRecord later releases the new one.
        services.ReleaseName(object->messageName);
        object->message = special;
        object->messageName = services.AddName(exportName.c_str());
    }
}

VELQUIN_EXPORT void CalcChest(GameObject* object) {
    const ChestData* chest = standard::BlockOf<ChestData>(object);
    if (chest == nullptr || !standard::IsOnShownMap(object)) {
        return;
    }
    const EngineServices& services = Services(object);
    // The state is read anew at each step rather than cached, so a chest changes its picture as
    // soon as another of the same name is opened.
    const int32_t frame = services.GetIntVariable(kGameScope, VariableName(object, *chest));
    standard::QueueAtFeet(object, services.GetAnimationFrameImage(chest->animation, 0, frame),
                          chest->x, chest->y, chest->layer, 1);
}

VELQUIN_EXPORT void DestroyChest(GameObject* object) {
    if (const ChestData* chest = standard::BlockOf<ChestData>(object)) {
        const EngineServices& services = Services(object);
        // These three handles were taken by CreateChest and are known only to the block, so they
        // go before TearDownRecord frees it.
        services.ReleaseAnimation(chest->animation);
        services.ReleaseName(chest->chestName);
        services.ReleaseName(chest->contents);
    }
    standard::TearDownRecord(object);
}

// Serves ordinary chests directly and is also where the special handlers send whatever is not
// "TALK", so a special chest still registers its collision rectangle here. It returns kNotHandled
// even after acting on a message, unlike the special handlers, which answer a talk with kAnswered.
VELQUIN_EXPORT int32_t MessageChest(GameObject* object, const char* message, int32_t sender,
                                    MessageValue /*value*/) {
    ChestData* chest = standard::BlockOf<ChestData>(object);
    if (chest == nullptr || message == nullptr) {
        return msg::kNotHandled;
    }
    if (std::strcmp(message, msg::kCollisionRect) == 0) {
        const velquin::Rect rect{chest->x, chest->y, chest->x + kSize, chest->y + kSize};
        Services(object).AddCollisionRect(object->handle, &rect, chest->layer, object->map);
        return msg::kNotHandled;
    }
    if (IsTalk(message)) {
        PlayerData* player = standard::PlayerBlockOf(object, static_cast<uint32_t>(sender));
        // A talker without a full player block gets nothing, and the chest stays closed for the
        // next one.
        if (player == nullptr) {
            return msg::kNotHandled;
        }
        // The state is tested before it is set, which is what makes the contents come out once. A
        // repeated talk only writes kOpened again.
        if (!IsOpened(object, *chest)) {
            GiveContents(object, *chest, static_cast<uint32_t>(sender), *player);
        }
        MarkOpened(object, *chest);
    }
    return msg::kNotHandled;
}

VELQUIN_EXPORT int32_t MessageSpecialKeyChest(GameObject* object, const char* message,
                                              int32_t sender, MessageValue value) {
    if (!IsTalk(message)) {
        return MessageChest(object, message, sender, value);
    }
    const Talk talk = TalkOf(object, sender);
    // An opened chest stays silent and gives nothing, yet the talk still counts as answered.
    if (talk.chest != nullptr && talk.player != nullptr && !IsOpened(object, *talk.chest)) {
        GiveKeyPart(object, *talk.chest, *talk.player);
        MarkOpened(object, *talk.chest);
    }
    return kAnswered;
}

// Three chests that each hold a piece of one key.
VELQUIN_EXPORT int32_t MessageSpecialKeyChest1(GameObject* object, const char* message,
                                               int32_t sender, MessageValue value) {
    return MessageSpecialKeyChest(object, message, sender, value);
}
// Numbers 2 and 3 are further names for the code of number 1. What keeps the chests apart is their
// ChestName: each has its own variable, so each yields its piece once. An alias needs its target
// defined in the same source file under exactly the quoted symbol.
VELQUIN_EXPORT int32_t MessageSpecialKeyChest2(GameObject* object, const char* message,
                                               int32_t sender, MessageValue value)
    __attribute__((alias("MessageSpecialKeyChest1")));
VELQUIN_EXPORT int32_t MessageSpecialKeyChest3(GameObject* object, const char* message,
                                               int32_t sender, MessageValue value)
    __attribute__((alias("MessageSpecialKeyChest1")));

VELQUIN_EXPORT int32_t MessageJaguarChest(GameObject* object, const char* message, int32_t sender,
                                          MessageValue value) {
    if (!IsTalk(message)) {
        return MessageChest(object, message, sender, value);
    }
    const Talk talk = TalkOf(object, sender);
    if (talk.chest != nullptr && talk.player != nullptr && !IsOpened(object, *talk.chest)) {
        // Marking the chest is left to OpenJaguarChest, because a talk may end with the chest
        // still locked.
        OpenJaguarChest(object, *talk.chest, static_cast<uint32_t>(sender), *talk.player);
    }
    return kAnswered;
}

VELQUIN_EXPORT int32_t MessageTakenPoetry(GameObject* object, const char* message, int32_t sender,
                                          MessageValue value) {
    if (!IsTalk(message)) {
        return MessageChest(object, message, sender, value);
    }
    const Talk talk = TalkOf(object, sender);
    if (talk.chest != nullptr && talk.player != nullptr && !IsOpened(object, *talk.chest)) {
        Notice(object, "You take the poetry.");
        // The item is fixed; only the count comes from the chest's parameters.
        standard::GiveItems(object, *talk.player, "Poetry", talk.chest->count);
        MarkOpened(object, *talk.chest);
    }
    return kAnswered;
}

// Once the basket is back, an ordinary chest.
VELQUIN_EXPORT int32_t MessageBasketChest(GameObject* object, const char* message, int32_t sender,
                                          MessageValue value) {
    // GotBasketBack, not the chest's own variable, decides whether the basket is still to be
    // given, so there is no IsOpened test below.
    if (!IsTalk(message) || Services(object).GetBoolVariable(kGameScope, "GotBasketBack")) {
        return MessageChest(object, message, sender, value);
    }
    const Talk talk = TalkOf(object, sender);
    if (talk.chest != nullptr && talk.player != nullptr) {
        GiveBasket(object, *talk.chest, *talk.player);
    }
    return kAnswered;
}

namespace {

// Matches the whole name, case included. A new special chest needs its exported handler and a row
// in this table; without the row CreateChest silently keeps the ordinary handler.
MessageKindFunction SpecialHandler(const std::string& exportName) {
    struct Special {
        const char* name;
        MessageKindFunction handler;
    };
    static const Special kSpecials[] = {
        {"MessageSpecialKeyChest", MessageSpecialKeyChest},
        {"MessageSpecialKeyChest1", MessageSpecialKeyChest1},
        {"MessageSpecialKeyChest2", MessageSpecialKeyChest2},
        {"MessageSpecialKeyChest3", MessageSpecialKeyChest3},
        {"MessageJaguarChest", MessageJaguarChest},
        {"MessageTakenPoetry", MessageTakenPoetry},
        {"MessageBasketChest", MessageBasketChest},
    };
    for (const Special& special : kSpecials) {
        if (exportName == special.name) {
            return special.handler;
        }
    }
    return nullptr;
}

}  // namespace
