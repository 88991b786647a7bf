// The maps a world uses: each read once and shared by its file name with a use
// count, with one collision grid per map. A map nobody uses any more is
// dropped by the next purge, together with what came from it.
//
// The table is also the world's ObjectCollisions: the object table empties
// every map's grid through it and drops a destroyed object's rectangles.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "program/world/collision/collision_grid.h"
#include "program/world/collision/object_collisions.h"
#include "program/world/maps/map.h"
#include "program/world/tables/handle_table.h"

namespace velquin {

class MapArt;

struct MapHolder {
    // An empty map whose pictures come from `art` (which may be null).
    explicit MapHolder(MapArt* art) : map(art) {}

    // Reads the map under that name and makes its collision grid, one cell
    // with the map's layer count as highest layer. The grid is made even when
    // the read fails (the map then stays empty).
    bool Load(const char* name);

    Map map;
    std::string fileName;
    std::unique_ptr<CollisionGrid> grid;
    int32_t useCount = 1;
};

class MapTable : public HandleTableOf<MapHolder>, public ObjectCollisions {
  public:
    struct Loaded {
        uint32_t handle = 0;
        // True when this load made the holder (only then is the map spawned).
        bool created = false;
    };

    // Whether a saved table's maps are read from their files as it loads.
    enum class SavedMaps { kRead, kNamesOnly };

    // A table whose saved maps load as kNamesOnly holds their names and use
    // counts alone, until a table that reads them takes them (TakeLoaded).
    explicit MapTable(MapArt* art, SavedMaps savedMaps = SavedMaps::kRead)
        : art_(art), savedMaps_(savedMaps) {}
    ~MapTable() override;

    // The map of exactly that name (letter case counts) gains a use; else a
    // new holder is read and added, also when the read fails. A null name
    // gives an empty map.
    Loaded Load(const char* fileName);
    // (The saved table loads through HandleTable::Load.)
    // Takes the maps a saved table was loaded into (see TakeEntries); each is
    // read (again) from its file with this table's pictures.
    bool TakeLoaded(MapTable& from);
    // One use less; nothing is freed here.
    void Release(uint32_t handle);
    // Every map used no more, in ascending handle order: `dropping` runs with
    // its handle, then the holder is removed.
    void Purge(const std::function<void(uint32_t map)>& dropping);
    void ClearCollisionGrids();
    // After a saved game is loaded: `spawnPictures` for every map in ascending
    // handle order. The maps' plug-in uses and objects are in the save already,
    // so nothing is counted or spawned twice.
    void RespawnAll(const std::function<void(uint32_t map)>& spawnPictures) const;

    // Null for a handle without entry.
    Map* MapOf(uint32_t handle) const;
    CollisionGrid* GridOf(uint32_t handle) const;
    int32_t UseCountOf(uint32_t handle) const;

    void ClearAll() override { ClearCollisionGrids(); }
    void RemoveObject(uint32_t object) override;

  protected:
    // u32 name length, the name after the string substitution, u32 use
    // count; loading reads the map file again.
    bool LoadEntry(ByteReader& in, uint32_t handle, std::unique_ptr<MapHolder>& entry) override;
    void SaveEntry(const MapHolder& entry, SaveBuffer& out) const override;

  private:
    template <typename Visit>
    void ForEachHolder(Visit&& visit) const;

    MapArt* art_;
    SavedMaps savedMaps_;
};

}  // namespace velquin
