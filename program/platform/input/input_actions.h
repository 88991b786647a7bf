// The 19 actions that players bind keys to, numbered 0 ("MOVEUP") to 18
// ("SPECIALATTACK").
#pragma once

namespace velquin {

inline constexpr int kActionCount = 19;

namespace action {
enum Action : int {
    kMoveUp,
    kMoveDown,
    kMoveRight,
    kMoveLeft,
    kInventory,
    kRun,
    kAttack1,
    kAttack2,
    kPause,
    kSave,
    kLoad,
    kSound,
    kMusic,
    kTab,
    kEscape,
    kAutoSave,
    kAutoLoad,
    kHelp,
    kSpecialAttack,
};
}  // namespace action

// "MOVEUP" and so on; null outside 0 to 18.
const char* ActionName(int action);

// Declares each action's name as an integer settings variable holding its
// index; nothing when the settings table does not exist.
void DeclareActionVariables();

// The action that a name in a bindings file stands for, -1 when none: the
// value of the settings variable of that name, which holds the action's index.
int ActionIndexOfVariable(const char* name);

}  // namespace velquin
