// A monster's tear-down, the same for both brains: its message queue, its
// animations, sounds, images and loot name, the names of its record, and
// its block.
#include "plugins/include/object_record.h"
#include "plugins/standard/monster/making/own_plugin.h"
#include "plugins/standard/monster/monster_library.h"

using velquin::GameObject;
using velquin::MonsterData;

namespace velquin::monster {
namespace {

void ReleaseBlockHandles(const GameObject* object, MonsterData& monster) {
    const EngineServices& services = Services(object);
    for (uint32_t* animation : {&monster.standAnim, &monster.walkAnim, &monster.attackAnim,
                                &monster.deathAnim, &monster.hitAnim}) {
        services.ReleaseAnimation(*animation);
        *animation = 0;
    }
    // The loot's name too: nothing else gives it back.
    for (uint32_t* name : {&monster.attackSound, &monster.hitSound, &monster.dropItem}) {
        services.ReleaseName(*name);
        *name = 0;
    }
    for (uint32_t* image : {&monster.overlayImage, &monster.attackBoxImage}) {
        services.DeleteImage(*image);
        *image = 0;
    }
}

}  // namespace
}  // namespace velquin::monster

VELQUIN_EXPORT void DestroyMonster(GameObject* object) {
    if (object == nullptr) {
        return;
    }
    const velquin::EngineServices& services = velquin::monster::Services(object);
    services.ReleaseMessageQueue(object->messageQueue);
    object->messageQueue = 0;
    bool holdsOwnPlugin = false;
    if (MonsterData* data = velquin::monster::MonsterOf(object)) {
        velquin::monster::ReleaseBlockHandles(object, *data);
        holdsOwnPlugin = data->holdsOwnPlugin != 0;
    }
    velquin::ReleaseRecordNames(object);
    velquin::FreeRecordBlock(object);
    if (holdsOwnPlugin) {
        velquin::monster::ReleaseOwnPlugin(object);
    }
}

// The smart brain's tear-down is the same function under its own name.
VELQUIN_EXPORT void DestroySMonster(GameObject* object) __attribute__((alias("DestroyMonster")));
