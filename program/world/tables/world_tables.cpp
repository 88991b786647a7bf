/*
 * Holds the one set of current table pointers and two ways to replace it for a while. The context
 * stack saves and restores just the name, image and animation pointers, so each push needs its
 * pop, while PlayModeTablesScope exchanges the whole set for its lifetime. Both copy pointers and
 * own no table.
 */
#include "program/world/tables/world_tables.h"

#include <vector>

#include "program/core/program_state.h"
#include "program/platform/modes/mode_manager.h"

namespace velquin {
namespace {

struct TableContext {
    NameTable* names;
    ImageTable* images;
    AnimationTable* animations;
};

std::vector<TableContext>& ContextStack() {
    static std::vector<TableContext> stack;
    return stack;
}

bool PlayModeIsInTheBackground() {
    const ProgramState& program = Program();
    if (program.playMode == nullptr || program.playTables == nullptr) {
        return false;
    }
    const GameMode* active =
        program.modeManager != nullptr ? program.modeManager->ActiveMode() : nullptr;
    // Without a mode manager the active mode is null, so an existing play mode counts as being in
    // the background.
    return active != program.playMode;
}

}  // namespace

WorldTables& CurrentWorldTables() {
    static WorldTables current;
    return current;
}

void PushTableContext() {
    const WorldTables& current = CurrentWorldTables();
    ContextStack().push_back({current.names, current.images, current.animations});
}

void PopTableContext() {
    std::vector<TableContext>& stack = ContextStack();
    if (stack.empty()) {
        return;
    }
    WorldTables& current = CurrentWorldTables();
    current.names = stack.back().names;
    current.images = stack.back().images;
    current.animations = stack.back().animations;
    stack.pop_back();
}

void ForgetCurrentTables(const NameTable* names, const ImageTable* images,
                         const AnimationTable* animations) {
    WorldTables& current = CurrentWorldTables();
    // The addresses are compared and not followed, as the tables behind them may be gone already.
    // Each pointer is tested alone, so a table of another owner stays current.
    if (current.names == names) {
        current.names = nullptr;
    }
    if (current.images == images) {
        current.images = nullptr;
    }
    if (current.animations == animations) {
        current.animations = nullptr;
    }
}

PlayModeTablesScope::PlayModeTablesScope() {
    if (PlayModeIsInTheBackground()) {
        // saved_ is filled only when the tables are exchanged, which tells the destructor whether
        // there is anything to restore.
        saved_ = CurrentWorldTables();
        CurrentWorldTables() = *Program().playTables;
    }
}

PlayModeTablesScope::~PlayModeTablesScope() {
    if (saved_) {
        CurrentWorldTables() = *saved_;
    }
}

}  // namespace velquin
