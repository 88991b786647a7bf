#include "plugins/player/player_states.h"

#include "plugins/include/messages.h"
#include "plugins/player/heroine/heroine_weapons.h"
#include "plugins/player/player_block.h"

namespace velquin::player {
namespace {

constexpr float kWalkSpeed = 3.0f;
constexpr float kRunSpeed = 5.0f;
constexpr float kHoldingWalkSpeed = 4.0f;
constexpr float kFallStartDrop = 2.0f;
// The remembered spot of a fall lies this far above where it started.
constexpr int32_t kFallSpotRise = 4;
constexpr const char* kWhooshSound = "sounds\\whoosh.wav";

void Halt(PlayerData& data) {
    data.dx = 0;
    data.dy = 0;
}

// A thrown weapon strikes as it leaves: one is used, and the button is
// emptied when none is left. The use's argument is 32 bits wide and cannot
// carry the address of a class name; it carries her own id, since a use
// without a value is the inventory screen's preview, which throws nothing.
void ThrowWeapon(const GameObject* object, PlayerData& data, uint32_t item) {
    if (Services(object).UseInventoryObject(data.inventory, item,
                                            static_cast<int32_t>(object->handle)) < 1) {
        ActingSlot(data) = 0;
    }
}

void EnterAttack(GameObject* object, PlayerData& data) {
    StartQuessaAttack(object);
    Halt(data);
    const uint32_t item = ActingItem(object, data);
    const ItemType type = TypeOfItem(object, data, item);
    const bool thrown = type.type == kItemWeapon && type.subtype == kThrownWeapon;
    data.attackDone = thrown ? 1 : 0;
    if (thrown) {
        ThrowWeapon(object, data, item);
    }
    Services(object).PlaySoundEffect(kWhooshSound, 0);
}

// The spell on the button that started the magic is told to work, with the
// class it may strike as the message's value (a text's address). Its answer
// is the spell object it made (msg::IsSpellMade), which gives control back
// when the casting ends; with no spell made (no item, no use function, no
// magic library) nothing would, so control comes back at once.
void CastSpell(GameObject* object, PlayerData& data) {
    uint32_t& slot = data.firstButtonInUse != 0 ? data.firstButtonItem : data.secondButtonItem;
    const uint32_t spell = ButtonItem(object, data, slot);
    const int32_t made = spell != 0 ? Services(object).SendObjectMessage(
                                          spell, msg::kUse, static_cast<int32_t>(object->handle),
                                          reinterpret_cast<MessageValue>(msg::kMonsterClass))
                                    : msg::kNotHandled;
    if (!msg::IsSpellMade(made)) {
        data.controllable = 1;
    }
}

}  // namespace

uint32_t ButtonItem(const GameObject* object, const PlayerData& data, uint32_t& slot) {
    if (slot != 0 && Services(object).GetInventoryItemName(data.inventory, slot) == nullptr) {
        slot = 0;
    }
    return slot;
}

uint32_t& ActingSlot(PlayerData& data) {
    const bool first = data.firstButtonInUse != 0 || data.state != player_state::kAttack;
    return first ? data.firstButtonItem : data.secondButtonItem;
}

uint32_t ActingItem(const GameObject* object, PlayerData& data) {
    return ButtonItem(object, data, ActingSlot(data));
}

ItemType TypeOfItem(const GameObject* object, const PlayerData& data, uint32_t item) {
    ItemType type;
    if (item != 0) {
        Services(object).GetInventoryItemType(data.inventory, item, &type.type, &type.subtype);
    }
    return type;
}

void EnterState(GameObject* object, PlayerData& data, int32_t state) {
    namespace s = player_state;
    namespace a = player_animation;
    data.previousState = data.state;
    data.state = state;
    Services(object).SetScreenShake(0);
    switch (state) {
        case s::kWalk:
            data.speed = kWalkSpeed;
            break;
        case s::kRun:
            data.speed = kRunSpeed;
            break;
        case s::kAttack:
            EnterAttack(object, data);
            break;
        case s::kMagic:
            RestartAnimation(object, data, a::kMagic, 0);
            Halt(data);
            data.controllable = 0;
            CastSpell(object, data);
            break;
        case s::kPushing:
            RestartAnimation(object, data, a::kPushing, data.facing);
            break;
        case s::kClimbing:
            RestartAnimation(object, data, a::kClimbing, data.facing);
            Halt(data);
            break;
        case s::kPickUp:
            RestartAnimation(object, data, a::kPickUp, data.facing);
            Halt(data);
            break;
        case s::kHolding:
            RestartAnimation(object, data, a::kHolding, data.facing);
            Halt(data);
            break;
        case s::kHoldingWalk:
            RestartAnimation(object, data, a::kHoldingWalk, data.facing);
            data.speed = kHoldingWalkSpeed;
            break;
        case s::kThrowing:
            RestartAnimation(object, data, a::kThrowing, data.facing);
            Halt(data);
            data.carrying = 0;
            break;
        case s::kFallStart:
            RestartAnimation(object, data, a::kFalling, 0);
            Halt(data);
            data.ledgeTick = Now();
            data.safeX = Whole(data.x);
            data.safeY = Whole(data.y) - kFallSpotRise;
            data.safeLayer = data.layer;
            break;
        case s::kFalling:
            RestartAnimation(object, data, a::kFalling, 1);
            data.dx = 0;
            data.dy = kFallStartDrop;
            break;
        case s::kLanding:
            RestartAnimation(object, data, a::kFalling, 2);
            Halt(data);
            break;
        default:
            break;
    }
}

}  // namespace velquin::player
