/*
 * Keeps the maps in use as holders that join a map, its file name, its collision grid and a use
 * count. Load shares a holder by name or adds one, Release lowers the count, and Purge removes
 * what is no longer used, so a handle stays good until that purge. A saved table stores just names
 * and counts; the map is read from its file again, in LoadEntry or later in TakeLoaded. Handle 0
 * stands for no map, so the walks start at 1.
 */
#include "program/world/maps/map_table.h"

#include <cstring>

#include "program/core/saved_file.h"

namespace velquin {

bool MapHolder::Load(const char* name) {
    fileName = name != nullptr ? name : "";
    const bool read = name != nullptr && map.Read(fileName);
    // Made after the read, because it needs the layer count. Loading a holder again replaces its
    // grid, and the rectangles in the old one go with it.
    grid = std::make_unique<CollisionGrid>(map.LayerCount(), 0, 0, CollisionGrid::kOneCell);
    return read;
}

MapTable::~MapTable() {
    Clear();
}

template <typename Visit>
void MapTable::ForEachHolder(Visit&& visit) const {
    for (uint32_t handle = 1; handle < Capacity(); ++handle) {
        if (MapHolder* holder = Get(handle)) {
            visit(handle, *holder);
        }
    }
}

MapTable::Loaded MapTable::Load(const char* fileName) {
    Loaded loaded;
    if (fileName != nullptr) {
        ForEachHolder([&](uint32_t handle, MapHolder& holder) {
            // The walk cannot stop early, so the test for 0 keeps the use with the first match.
            if (loaded.handle == 0 && holder.fileName == fileName) {
                ++holder.useCount;
                loaded.handle = handle;
            }
        });
        if (loaded.handle != 0) {
            return loaded;
        }
    }
    auto holder = std::make_unique<MapHolder>(art_);
    holder->Load(fileName);
    loaded.handle = Add(std::move(holder));
    loaded.created = loaded.handle != 0;
    return loaded;
}

bool MapTable::TakeLoaded(MapTable& from) {
    if (!TakeEntries(from)) {
        return false;
    }
    ForEachHolder([this](uint32_t, MapHolder& holder) {
        // A copy, so that Load is not given a pointer into the very fileName it assigns.
        const std::string name = holder.fileName;
        // Set before Load, so that the pictures come from this table's source and not from that of
        // the table the map was loaded into.
        holder.map.SetArt(art_);
        holder.Load(name.c_str());
    });
    return true;
}

void MapTable::Release(uint32_t handle) {
    if (MapHolder* holder = Get(handle)) {
        --holder->useCount;
    }
}

void MapTable::Purge(const std::function<void(uint32_t map)>& dropping) {
    for (uint32_t handle = 1; handle < Capacity(); ++handle) {
        const MapHolder* holder = Get(handle);
        if (holder == nullptr || holder->useCount > 0) {
            continue;
        }
        if (dropping) {
            // Runs while the holder is still in the table, so the callback can still reach the map
            // and its grid by handle.
            dropping(handle);
        }
        Remove(handle);
    }
}

void MapTable::RespawnAll(const std::function<void(uint32_t map)>& spawnPictures) const {
    ForEachHolder([&spawnPictures](uint32_t handle, MapHolder&) { spawnPictures(handle); });
}

void MapTable::ClearCollisionGrids() {
    ForEachHolder([](uint32_t, MapHolder& holder) {
        if (holder.grid) {
            holder.grid->Clear();
        }
    });
}

// Maps take the highest free handles first: counting down from the top meets
// every live map after few empty handles, and stops at the last one.
void MapTable::RemoveObject(uint32_t object) {
    uint32_t left = LiveCount();
    // With a capacity of 8 the body sees handles 7 down to 1 and never 0.
    for (uint32_t handle = Capacity(); left > 0 && handle-- > 1;) {
        if (MapHolder* holder = Get(handle)) {
            --left;
            if (holder->grid) {
                holder->grid->RemoveObject(object);
            }
        }
    }
}

Map* MapTable::MapOf(uint32_t handle) const {
    MapHolder* holder = Get(handle);
    return holder != nullptr ? &holder->map : nullptr;
}

CollisionGrid* MapTable::GridOf(uint32_t handle) const {
    MapHolder* holder = Get(handle);
    return holder != nullptr ? holder->grid.get() : nullptr;
}

int32_t MapTable::UseCountOf(uint32_t handle) const {
    const MapHolder* holder = Get(handle);
    return holder != nullptr ? holder->useCount : 0;
}

bool MapTable::LoadEntry(ByteReader& in, uint32_t /*handle*/, std::unique_ptr<MapHolder>& entry) {
    std::string name;
    uint32_t useCount = 0;
    if (!ReadScrambledText(in, name) || !ReadU32(in, useCount)) {
        return false;
    }
    auto holder = std::make_unique<MapHolder>(art_);
    if (savedMaps_ == SavedMaps::kRead) {
        holder->Load(name.c_str());
    } else {
        holder->fileName = std::move(name);
    }
    // Replaces the 1 a new holder starts with, so the uses are those of the saved game.
    holder->useCount = static_cast<int32_t>(useCount);
    entry = std::move(holder);
    return true;
}

void MapTable::SaveEntry(const MapHolder& entry, SaveBuffer& out) const {
    // Name, then count: the order in which LoadEntry reads them.
    out.ScrambledText(entry.fileName);
    out.U32(static_cast<uint32_t>(entry.useCount));
}

}  // namespace velquin
