// The world tables that engine code currently works on, the saved table
// context, and the object swap.
//
// A play mode owns one set of world tables and makes it current around its
// work; menus and conversations make their own name, image and animation
// tables current around their plug-in calls, pushing the context before and
// popping it after. While nothing has made a table current, its reference is
// null.
#pragma once

#include <optional>

namespace velquin {

class NameTable;
class ImageTable;
class AnimationTable;
class VariableTable;
class GameObjectTable;
class MessageTable;
class MessageQueueTable;
class MapTable;
class InventoryTable;

struct WorldTables {
    NameTable* names = nullptr;
    ImageTable* images = nullptr;
    AnimationTable* animations = nullptr;
    // The game variables (scope 0).
    VariableTable* variables = nullptr;
    GameObjectTable* objects = nullptr;
    MessageTable* messages = nullptr;
    MessageQueueTable* queues = nullptr;
    MapTable* maps = nullptr;
    InventoryTable* inventories = nullptr;
};

WorldTables& CurrentWorldTables();

// Saves the current name, image and animation tables on the context stack.
void PushTableContext();
// Makes the three tables saved last current again; nothing on an empty stack.
void PopTableContext();

// Called by a mode that has deleted its own tables: a context popped since
// may have made them current again, and those references are cleared.
void ForgetCurrentTables(const NameTable* names, const ImageTable* images,
                         const AnimationTable* animations);

// The object swap: while it lives, the play mode's tables are current when a
// play mode exists and is not the active mode; otherwise the current tables
// stay as they are. The services that reach world objects from menus and
// conversations run inside it.
class PlayModeTablesScope {
  public:
    PlayModeTablesScope();
    ~PlayModeTablesScope();
    PlayModeTablesScope(const PlayModeTablesScope&) = delete;
    PlayModeTablesScope& operator=(const PlayModeTablesScope&) = delete;

  private:
    std::optional<WorldTables> saved_;
};

}  // namespace velquin
