// What a monster answers and does when told: its place, size and state,
// pushes and paralysis, the blow a plug-in asks for, script control, and the
// blows it takes. Everything it does without an answer of its own answers
// -1. A smart monster answers fewer, registers its own box, is pushed
// whatever its AI, keeps the AI it was made with through every script
// take-over, and takes blows its own way.
#include "plugins/include/messages.h"
#include "plugins/standard/kind_record.h"
#include "plugins/standard/monster/monster_library.h"

using velquin::GameObject;
using velquin::MonsterData;
namespace monster = velquin::monster;

namespace velquin::monster {
namespace {

// One message as the monster sees it: every value it reads is an integer.
struct Call {
    GameObject* object;
    MonsterData& monster;
    int32_t sender;
    int32_t value;
    bool smart;
};

int32_t Done() {
    return msg::kNotHandled;
}

int32_t RegisterBox(const Call& c) {
    if (c.monster.state != monster_state::kDying) {
        const Rect box = c.smart ? SmartBox(c.monster) : SmallBox(c.monster);
        Services(c.object).AddCollisionRect(c.object->handle, &box, c.monster.layer, c.object->map);
    }
    return Done();
}

int32_t Paralyze(const Call& c) {
    c.monster.active = c.value == msg::kReleaseParalysis ? 1 : 0;
    if (c.value != msg::kReleaseParalysis) {
        c.monster.vx = 0;
        c.monster.vy = 0;
    }
    return Done();
}

// A push adds to this step's velocity; a plain monster without a brain of
// its own is not moved by it.
int32_t Push(const Call& c, float& component) {
    const bool still = !c.smart && c.monster.ai == monster_ai::kNone;
    component = still ? 0 : component + static_cast<float>(c.value);
    return Done();
}

// A script takes the monster over, keeping the brain it had to give back;
// a smart monster gives back the one it was made with.
void TakeOver(MonsterData& monster, bool smart) {
    if (!smart && monster.ai != monster_ai::kScripted) {
        monster.savedAi = monster.ai;
    }
    monster.ai = monster_ai::kScripted;
}

int32_t ScriptTarget(const Call& c, int32_t targetX, int32_t targetY) {
    TakeOver(c.monster, c.smart);
    c.monster.targetX = targetX;
    c.monster.targetY = targetY;
    return Done();
}

bool IsOnTarget(const MonsterData& monster) {
    return monster.ai == monster_ai::kScripted &&
           monster.x == static_cast<float>(monster.targetX) &&
           monster.y == static_cast<float>(monster.targetY);
}

using Handler = int32_t (*)(const Call& call);

struct Entry {
    const char* name;
    Handler handler;
    bool plainOnly = false;
};

const Entry kHandlers[] = {
    {msg::kGetDir, [](const Call& c) { return c.monster.facing; }},
    {msg::kSetPosX,
     [](const Call& c) {
         c.monster.x = static_cast<float>(c.value);
         return c.value;
     },
     true},
    {msg::kSetPosY,
     [](const Call& c) {
         c.monster.y = static_cast<float>(c.value);
         return c.value;
     },
     true},
    {msg::kGetPosX, [](const Call& c) { return standard::WholePixel(c.monster.x); }},
    {msg::kGetPosY, [](const Call& c) { return standard::WholePixel(c.monster.y); }},
    {msg::kGetWidth, [](const Call& c) { return c.monster.width; }},
    {msg::kGetHeight, [](const Call& c) { return c.monster.height; }},
    {msg::kGetEvade, [](const Call& c) { return c.monster.evade; }},
    {msg::kGetFrame, [](const Call& c) { return static_cast<int32_t>(c.monster.frame); }, true},
    {msg::kCollisionRect, RegisterBox},
    {msg::kTalk,
     [](const Call& c) {
         Services(c.object).SendObjectMessage(static_cast<uint32_t>(c.sender), msg::kAttackMe,
                                              Self(c.object), 0);
         return Done();
     }},
    {msg::kParalyze, Paralyze},
    {msg::kGetGameHeight, [](const Call&) { return msg::kBodyHeight; }},
    {msg::kPushY, [](const Call& c) { return Push(c, c.monster.vy); }},
    {msg::kPushX, [](const Call& c) { return Push(c, c.monster.vx); }},
    {msg::kMonsterAttackPlayer,
     [](const Call& c) {
         MonsterAttackPlayer(c.object, nullptr);
         return Done();
     },
     true},
    {msg::kGetState, [](const Call& c) { return c.monster.state; }, true},
    {msg::kScriptSetDir,
     [](const Call& c) {
         c.monster.facing = c.value;
         return Done();
     }},
    {msg::kScriptFreeze,
     [](const Call& c) {
         return ScriptTarget(c, standard::WholePixel(c.monster.x),
                             standard::WholePixel(c.monster.y));
     }},
    {msg::kScriptTargetX,
     [](const Call& c) { return ScriptTarget(c, c.value, c.monster.targetY); }},
    {msg::kScriptTargetY,
     [](const Call& c) { return ScriptTarget(c, c.monster.targetX, c.value); }},
    {msg::kScriptQuery,
     [](const Call& c) { return IsOnTarget(c.monster) ? msg::kOnTarget : msg::kOffTarget; }},
    {msg::kScriptRelease,
     [](const Call& c) {
         c.monster.ai = c.monster.savedAi;
         return Done();
     }},
    {msg::kDamage,
     [](const Call& c) { return TakeDamage(c.object, c.monster, c.sender, c.value, c.smart); }},
};

int32_t Answer(GameObject* object, const char* message, int32_t sender, MessageValue value,
               bool smart) {
    MonsterData* data = MonsterOf(object);
    if (data == nullptr) {
        return msg::kNotHandled;
    }
    for (const Entry& entry : kHandlers) {
        if (standard::IsMessage(message, entry.name)) {
            if (smart && entry.plainOnly) {
                return msg::kNotHandled;
            }
            return entry.handler({object, *data, sender, static_cast<int32_t>(value), smart});
        }
    }
    return msg::kNotHandled;
}

}  // namespace
}  // namespace velquin::monster

VELQUIN_EXPORT int32_t MessageMonster(GameObject* object, const char* message, int32_t sender,
                                      velquin::MessageValue value) {
    return monster::Answer(object, message, sender, value, false);
}

VELQUIN_EXPORT int32_t MessageSMonster(GameObject* object, const char* message, int32_t sender,
                                       velquin::MessageValue value) {
    return monster::Answer(object, message, sender, value, true);
}
