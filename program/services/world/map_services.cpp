// The map services: loading and releasing maps, and what the object kinds ask
// of a map by its handle in the current map table.
#include "program/core/program_state.h"
#include "program/services/table/program_services.h"
#include "program/world/maps/map.h"
#include "program/world/maps/map_table.h"
#include "program/world/play/play_mode.h"
#include "program/world/tables/world_tables.h"

namespace velquin {
namespace {

// The table is const but the map it gives is not, so the setters below use this lookup directly,
// while the questions go through AskMap.
Map* FindMap(uint32_t map) {
    const MapTable* maps = CurrentWorldTables().maps;
    return maps != nullptr ? maps->MapOf(map) : nullptr;
}

// Puts the missing-map case in one place: ask runs only with a map in hand, otherwise none is the
// answer. Result is deduced from none alone, so the type of that argument fixes what the service's
// lambda is converted to.
template <typename Result, typename Ask>
Result AskMap(uint32_t map, Result none, Ask&& ask) {
    const Map* found = FindMap(map);
    return found != nullptr ? ask(*found) : none;
}

}  // namespace

uint32_t services::GetCurrentMap() {
    return Program().shownMap;
}

// Only a map that this load made is spawned: a map released and loaded again
// before the purge still has its objects.
uint32_t services::LoadMap(const char* file) {
    MapTable* maps = CurrentWorldTables().maps;
    if (maps == nullptr) {
        return 0;
    }
    const MapTable::Loaded loaded = maps->Load(file);
    // The play mode is looked up after the load, and without one the map stays loaded but nothing
    // is spawned.
    PlayMode* play = CurrentPlayMode();
    if (loaded.created && play != nullptr) {
        play->SpawnMapPictures(loaded.handle);
        play->LoadMapPlugins(loaded.handle);
        play->SpawnMapObjects(loaded.handle);
    }
    // The handle is returned whether the map was made now or was there before, so loading the same
    // file twice does not by itself mean a failure.
    return loaded.handle;
}

// -1 marks the missing map here and in the other tile questions, so test for it before using the
// answer as an index.
int32_t services::GetTileShape(uint32_t map, int32_t x, int32_t y, int32_t layer) {
    return AskMap(map, -1, [&](const Map& m) { return m.GetCollisionShape(x, y, layer); });
}

int32_t services::GetTileAttribute(uint32_t map, int32_t x, int32_t y, int32_t layer) {
    return AskMap(map, -1, [&](const Map& m) { return m.GetTileAttribute(x, y, layer); });
}

int32_t services::GetMaterialAt(uint32_t map, int32_t x, int32_t y, int32_t layer) {
    return AskMap(map, -1, [&](const Map& m) { return m.GetMaterialAt(x, y, layer); });
}

// The map counts its height in tiles, and the product turns it into the unit of kTileSize. The
// missing map gives a plain -1, not multiplied, so it must not be used as a length.
int32_t services::GetMapHeight(uint32_t map) {
    return AskMap(map, -1, [](const Map& m) { return m.Height() * kTileSize; });
}

int32_t services::GetMapWidth(uint32_t map) {
    return AskMap(map, -1, [](const Map& m) { return m.Width() * kTileSize; });
}

bool services::IsRectWalkable(uint32_t map, int32_t left, int32_t top, int32_t right,
                              int32_t bottom, int32_t layer) {
    return AskMap(map, false,
                  [&](const Map& m) { return m.IsRectWalkable(left, top, right, bottom, layer); });
}

bool services::IsPointWalkable(uint32_t map, int32_t x, int32_t y, int32_t layer) {
    return AskMap(map, false, [&](const Map& m) { return m.IsPointWalkable(x, y, layer); });
}

void services::ReleaseMap(uint32_t map) {
    if (MapTable* maps = CurrentWorldTables().maps) {
        maps->Release(map);
    }
}

// The cast is needed: a bare nullptr would make Result std::nullptr_t, to which the lambda's text
// pointer cannot be converted.
const char* services::GetMapConversation(uint32_t map) {
    return AskMap(map, static_cast<const char*>(nullptr),
                  [](const Map& m) { return m.ConversationName().c_str(); });
}

const char* services::GetMapMusic(uint32_t map) {
    return AskMap(map, static_cast<const char*>(nullptr),
                  [](const Map& m) { return m.MusicName().c_str(); });
}

int32_t services::GetMapCDTrack(uint32_t map) {
    return AskMap(map, 0, [](const Map& m) { return m.CdTrack(); });
}

void services::SetMapMusic(uint32_t map, const char* music) {
    Map* found = FindMap(map);
    // Null and empty names are both ignored, so this service can replace a map's music but not
    // clear it.
    if (found != nullptr && music != nullptr && *music != '\0') {
        found->SetMusicName(music);
    }
}

void services::SetMapCDTrack(uint32_t map, int32_t track) {
    if (Map* found = FindMap(map)) {
        found->SetCdTrack(track);
    }
}

// The answer is one less than the map's own count: a map of 4 layers gives 3. A map of 1 layer
// gives 0, the same as a missing map.
int32_t services::GetLayerCount(uint32_t map) {
    return AskMap(map, 0, [](const Map& m) { return m.LayerCount() - 1; });
}

void services::CopyLayerParallax(uint32_t map, int32_t destinationLayer, int32_t sourceLayer) {
    if (Map* found = FindMap(map)) {
        found->CopyLayerParallax(destinationLayer, sourceLayer);
    }
}

}  // namespace velquin
