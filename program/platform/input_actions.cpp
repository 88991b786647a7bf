#include "program/platform/input_actions.h"

#include <cstring>

namespace velquin {
namespace {

constexpr const char* kActionNames[kActionCount] = {
    "MOVEUP",  "MOVEDOWN", "MOVERIGHT", "MOVELEFT", "INVENTORY",     "RUN",   "ATTACK1",
    "ATTACK2", "PAUSE",    "SAVE",      "LOAD",     "SOUND",         "MUSIC", "TAB",
    "ESCAPE",  "AUTOSAVE", "AUTOLOAD",  "HELP",     "SPECIALATTACK",
};

}  // namespace

const char* ActionName(int action) {
    return action >= 0 && action < kActionCount ? kActionNames[action] : nullptr;
}

// The settings variables are not kept yet; until they are, the names declared
// for the actions are the only ones, each holding its own index.
int ActionIndexOfVariable(const char* name) {
    if (name == nullptr) {
        return -1;
    }
    for (int action = 0; action < kActionCount; ++action) {
        if (std::strcmp(kActionNames[action], name) == 0) {
            return action;
        }
    }
    return -1;
}

}  // namespace velquin
