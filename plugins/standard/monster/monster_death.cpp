// A blow taken: the hit flash and the damage number, the turn to the
// attacker, the knock-back of a hurt, and at no hit points left the death,
// its loot and experience, and the class that no longer finds it as a
// monster. A badly hurt monster that may retreat flees once the hurt ends.
#include <algorithm>
#include <limits>

#include "plugins/include/messages.h"
#include "plugins/standard/kind_record.h"
#include "plugins/standard/monster/making/own_plugin.h"
#include "plugins/standard/monster/monster_library.h"

namespace velquin::monster {
namespace {

namespace state = monster_state;

constexpr uint32_t kFlashLength = 1000;
constexpr uint32_t kHurtLength = 500;
constexpr uint32_t kSmartHurtLength = 550;
constexpr const char* kDamageNumberKind = "CreateDamageNum";
constexpr const char* kDamageDigits = "purplenumbers.npx";
constexpr const char* kLootKind = "CreateCoin";
constexpr const char* kLootPicture = "money.npx";

int32_t LessPoints(int32_t hp, int32_t points) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{hp} - points,
                                                    std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The number rises on the map's top layer, which moves with the monster's.
void ShowDamageNumber(const GameObject* object, const MonsterData& monster, int32_t points) {
    const EngineServices& services = Services(object);
    services.CopyLayerParallax(object->map, services.GetLayerCount(object->map), monster.layer);
    const CreateParam params[] = {IntParam(standard::WholePixel(monster.x + monster.width / 3)),
                                  IntParam(standard::WholePixel(monster.y + monster.height / 3)),
                                  IntParam(points), TextParam(kDamageDigits), IntParam(1)};
    services.CreateObject(kDamageNumberKind, params, object->map);
}

// The hurt's end without a being-hit animation: the plain brain's a while
// from now, the smart brain's a while past a hurt already under way.
uint32_t HurtEnd(const MonsterData& monster, uint32_t now, bool smart) {
    if (!smart) {
        return now + kHurtLength;
    }
    const uint32_t later = Elapsed(monster.hurtEndTick, now) > 0 ? monster.hurtEndTick : now;
    return later + kSmartHurtLength;
}

void BeginHurt(GameObject* object, MonsterData& monster, uint32_t now, bool smart) {
    const EngineServices& services = Services(object);
    if (monster.state != state::kHurt) {
        monster.frame = services.GetAnimationImage(monster.walkAnim, monster.facing);
        monster.savedState = monster.state;
    }
    monster.state = state::kHurt;
    if (smart) {
        RunOwnRoutine("MonsterOuch", object);
    } else {
        MonsterOuch(object);
    }
    if (monster.hitAnim == 0) {
        monster.hurtEndTick = HurtEnd(monster, now, smart);
    }
    standard::PlayNamedSound(object, monster.hitSound);
}

void DropLoot(const GameObject* object, const MonsterData& monster) {
    const EngineServices& services = Services(object);
    const CreateParam params[] = {IntParam(standard::WholePixel(monster.x)),
                                  IntParam(standard::WholePixel(monster.y)),
                                  IntParam(monster.layer),
                                  TextParam(services.GetName(monster.dropItem)),
                                  IntParam(monster.dropCount),
                                  TextParam(kLootPicture),
                                  IntParam(monster.dropClass)};
    services.CreateObject(kLootKind, params, object->map);
}

void Die(GameObject* object, MonsterData& monster, int32_t killer, const char* dyingClass) {
    const EngineServices& services = Services(object);
    monster.state = state::kDying;
    monster.active = 0;
    monster.hitFlash = 0;
    monster.vx = 0;
    monster.vy = 0;
    if (monster.dropCount > 0) {
        DropLoot(object, monster);
    }
    services.SendObjectMessage(static_cast<uint32_t>(killer), msg::kIncXp, Self(object),
                               monster.xp);
    services.ReleaseName(object->className);
    object->className = services.AddName(dyingClass);
}

}  // namespace

int32_t TakeDamage(GameObject* object, MonsterData& monster, int32_t attacker, int32_t points,
                   bool smart) {
    if (monster.state == state::kDying) {
        return msg::kNotHandled;
    }
    const EngineServices& services = Services(object);
    const uint32_t now = Now();
    monster.lastAttacker = static_cast<uint32_t>(attacker);
    monster.hp = LessPoints(monster.hp, points);
    monster.vx = 0;
    monster.vy = 0;
    monster.flashEndTick = now + kFlashLength;
    monster.hitFlash = 1;
    ShowDamageNumber(object, monster, points);
    // Facing the attacker, whose own facing is one of the four or any answer.
    monster.facing = Reversed(
        services.SendObjectMessage(static_cast<uint32_t>(attacker), msg::kGetDir, Self(object), 0));
    BeginHurt(object, monster, now, smart);
    if (monster.hp <= 0) {
        Die(object, monster, attacker, smart ? kDyingSMonsterClass : kDyingMonsterClass);
        if (!smart) {
            services.ResetAnimation(monster.deathAnim, 0);
        }
        return msg::kNotHandled;
    }
    if (smart) {
        return msg::kNotHandled;
    }
    if (monster.hp <= monster.fleeMark / 2 && monster.ai > monster_ai::kSimple) {
        monster.fleeMark = monster.hp;
        monster.savedState = state::kFlee;
    }
    services.ResetAnimation(monster.hitAnim, monster.facing);
    return msg::kNotHandled;
}

}  // namespace velquin::monster
