// A world for object tests: the tables a play mode owns, made current, and
// optionally a play mode with a menu above it, so that the object swap has
// something to swap in.
#pragma once

#include <memory>

#include "program/core/program_state.h"
#include "program/platform/modes/game_mode.h"
#include "program/platform/modes/mode_manager.h"
#include "program/world/objects/game_object_table.h"
#include "program/world/objects/message_queue.h"
#include "program/world/tables/name_table.h"
#include "program/world/tables/world_tables.h"

namespace velquin::testing {

struct WorldSet {
    NameTable names;
    GameObjectTable objects;
    MessageTable messages;
    MessageQueueTable queues;

    WorldTables Tables() {
        WorldTables tables;
        tables.names = &names;
        tables.objects = &objects;
        tables.messages = &messages;
        tables.queues = &queues;
        return tables;
    }
};

class StubMode : public GameMode {
  public:
    using GameMode::GameMode;
};

// Owns a play mode's world and a menu's own names; restores the program-wide
// references it changed.
class WorldFixture {
  public:
    WorldFixture() : playTables_(world.Tables()) {
        saved_ = CurrentWorldTables();
        CurrentWorldTables() = playTables_;
    }
    ~WorldFixture() {
        // The kinds' Destroy functions run in their own world.
        CurrentWorldTables() = playTables_;
        world.objects.Clear();
        CurrentWorldTables() = saved_;
        ProgramState& program = Program();
        program.playMode = nullptr;
        program.playTables = nullptr;
        program.modeManager = nullptr;
        menu_.reset();
        playMode_.reset();
    }
    WorldFixture(const WorldFixture&) = delete;
    WorldFixture& operator=(const WorldFixture&) = delete;

    // A play mode that owns the world, and a menu above it that is active and
    // whose own name table is current.
    void OpenMenuAbovePlayMode() {
        playMode_ = std::make_unique<StubMode>(nullptr);
        menu_ = std::make_unique<StubMode>(nullptr);
        ProgramState& program = Program();
        program.modeManager = AcquireModeManager(nullptr, nullptr);
        ReleaseModeManager();
        program.modeManager->SetActiveMode(menu_.get());
        program.playMode = playMode_.get();
        program.playTables = &playTables_;
        CurrentWorldTables() = WorldTables{};
        CurrentWorldTables().names = &menuNames;
    }
    void ActivatePlayMode() { Program().modeManager->SetActiveMode(playMode_.get()); }

    WorldSet world;
    NameTable menuNames;

  private:
    WorldTables playTables_;
    WorldTables saved_;
    std::unique_ptr<StubMode> playMode_;
    std::unique_ptr<StubMode> menu_;
};

}  // namespace velquin::testing
