/*
 * Builds the world, steps it and takes it down. The constructor creates the tables, publishes them
 * through the program state and creates the player; the destructor undoes this in an order that
 * keeps whatever is still in use alive. Calc makes the tables current and lets the clock run the
 * steps, and each step clears the draw queues, switches to a requested map, handles input, updates
 * the objects, queues the pictures and then frees unused maps and plug-ins. Map music comes from
 * the CD when the disc is found, otherwise from MIDI.
 */
#include "program/world/play/play_mode.h"

#include "os/system/clock.h"
#include "program/core/program_state.h"
#include "program/media/cd/cd_audio.h"
#include "program/media/cd/disc_lookup.h"
#include "program/media/music/midi_player.h"
#include "program/platform/input/input_actions.h"
#include "program/platform/input/input_manager.h"
#include "program/platform/modes/mode_manager.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/services/table/program_services.h"
#include "program/text/conversations/conversation_manager.h"
#include "program/world/animations/animation_table.h"
#include "program/world/animations/image_table.h"
#include "program/world/inventory/inventory_table.h"
#include "program/world/layers/draw_layers.h"
#include "program/world/maps/map.h"
#include "program/world/maps/map_spawner.h"
#include "program/world/maps/map_table.h"
#include "program/world/maps/sprite_cache_art.h"
#include "program/world/objects/game_object_table.h"
#include "program/world/objects/message_queue.h"
#include "program/world/objects/plugin_registry.h"
#include "program/world/play/map_picture_list.h"
#include "program/world/play/screen_effects.h"
#include "program/world/play/status_bar.h"
#include "program/world/tables/name_table.h"
#include "program/world/variables/variable_table.h"

namespace velquin {
namespace {

// A new play mode starts from no map, camera or speaker, and an ended one
// leaves none behind.
void ForgetWorldPlace() {
    ProgramState& program = Program();
    program.shownMap = 0;
    program.requestedMap = 0;
    program.cameraX = 0.0;
    program.cameraY = 0.0;
    program.speaker = 0;
}

void ClearLastKeysOfEveryPlayer() {
    if (InputManager* input = Program().inputManager) {
        for (int player = 0; player < InputManager::kMaxPlayers; ++player) {
            input->ClearLastKey(player);
        }
    }
}

}  // namespace

PlayMode::Context::Context(PlayMode& mode) {
    // The push comes first, so that it saves the tables current until now and not the ones set
    // next. Scopes nest: ReleaseMapPlugins opens one inside that of Calc.
    PushTableContext();
    mode.MakeCurrent();
}

PlayMode::Context::~Context() {
    PopTableContext();
}

PlayMode* CurrentPlayMode() {
    return static_cast<PlayMode*>(Program().playMode);
}

PlayMode::PlayMode(Display* display)
    : GameMode(display),
      manager_(AcquireModeManager(display, nullptr)),
      spriteCache_(AcquireSpriteCache(display)),
      midi_(AcquireMidiPlayer()),
      art_(std::make_unique<SpriteCacheArt>(spriteCache_)),
      plugins_(LoadedPlugins()) {
    spriteCache_->AddSearchDirectory("art\\inventory");
    CreateScreen();
    statusBar_ = std::make_unique<StatusBar>(spriteCache_);
    kind = kPlayMode;
    names_ = std::make_unique<NameTable>();
    images_ = std::make_unique<ImageTable>();
    animations_ = std::make_unique<AnimationTable>();
    messages_ = std::make_unique<MessageTable>();
    queues_ = std::make_unique<MessageQueueTable>();
    maps_ = std::make_unique<MapTable>(art_.get());
    variables_ = std::make_unique<VariableTable>();
    objects_ = std::make_unique<GameObjectTable>();
    inventories_ = std::make_unique<InventoryTable>();
    objects_->SetCollisions(maps_.get());
    // These are plain pointers beside the owning ones, so DeleteTables has to clear each of them
    // along with its table.
    tables_.names = names_.get();
    tables_.images = images_.get();
    tables_.animations = animations_.get();
    tables_.variables = variables_.get();
    tables_.objects = objects_.get();
    tables_.messages = messages_.get();
    tables_.queues = queues_.get();
    tables_.maps = maps_.get();
    tables_.inventories = inventories_.get();

    ProgramState& program = Program();
    program.playMode = this;
    program.playTables = &tables_;
    program.playPlugins = &plugins_;
    ForgetWorldPlace();
    // No map is shown yet, so the layers start at a fixed count; SwitchMap replaces them with as
    // many as its map has.
    AcquireDrawLayers(kFirstLayerCount);
    // Comes last because its Context copies tables_, which must be filled by then.
    CreatePlayer();
}

void PlayMode::CreatePlayer() {
    Context context(*this);
    // The registry keeps this use for the rest of the run.
    LoadedPlugins().AddPlugin(kPlayerLibrary);
    const CreateParam params[] = {IntParam(kHeroine)};
    objects_->Create(kCreatePlayer, params, 0);
}

PlayMode::~PlayMode() {
    // Kept because DeleteTables empties the owning pointers. When they are handed on below, the
    // tables are gone, so they serve as addresses only and must not be read through.
    const NameTable* names = names_.get();
    const ImageTable* images = images_.get();
    const AnimationTable* animations = animations_.get();
    {
        Context context(*this);
        DeleteAllConversations();
        pictures_->Clear();
        DeleteTables();
        // The libraries go after the objects, whose code may lie in them: deleting an object of an
        // unloaded library would jump into memory no longer there.
        plugins_.Clear();
    }
    // Must follow the end of the scope above, which brings back the earlier name, image and
    // animation tables; those can be the very ones just deleted.
    ForgetCurrentTables(names, images, animations);
    // The status bar and art_ were both built on the sprite cache, and the map table on art_, so
    // the cache is released after all of them.
    statusBar_.reset();
    art_.reset();
    ReleaseSpriteCache();
    if (midi_ != nullptr) {
        ReleaseMidiPlayer();
    }
    ReleaseDrawLayers(false);
    ProgramState& program = Program();
    // Cleared this late so that code running while the tables are emptied can still find the play
    // mode.
    program.playMode = nullptr;
    program.playTables = nullptr;
    program.playPlugins = nullptr;
    ForgetWorldPlace();
    ReleaseModeManager();
}

// Every table is emptied before any is deleted, those whose entries use
// others first: an object's Destroy still finds every table, and no entry
// outlives a table it refers to.
void PlayMode::DeleteTables() {
    objects_->Clear();
    inventories_->Clear();
    animations_->Clear();
    images_->Clear();
    names_->Clear();
    messages_->Clear();
    queues_->Clear();
    maps_->Clear();
    variables_->Clear();

    WorldTables& current = CurrentWorldTables();
    auto drop = [&current, this]<typename Table>(std::unique_ptr<Table>& table,
                                                 Table* WorldTables::*reference) {
        // Another set of tables may be current, so the shared reference is cleared only if it is
        // to this table. Both references go before the table itself, so nothing can look it up
        // while it is being deleted.
        if (current.*reference == table.get()) {
            current.*reference = nullptr;
        }
        tables_.*reference = nullptr;
        table.reset();
    };
    drop(objects_, &WorldTables::objects);
    drop(inventories_, &WorldTables::inventories);
    drop(animations_, &WorldTables::animations);
    drop(images_, &WorldTables::images);
    drop(names_, &WorldTables::names);
    drop(messages_, &WorldTables::messages);
    drop(queues_, &WorldTables::queues);
    drop(maps_, &WorldTables::maps);
    drop(variables_, &WorldTables::variables);
}

void PlayMode::MakeCurrent() {
    // This copies the pointers, so a later change in tables_ shows only after another call.
    CurrentWorldTables() = tables_;
}

bool PlayMode::IsActive() const {
    return manager_ != nullptr && manager_->ActiveMode() == this;
}

Map* PlayMode::ShownMap() const {
    return maps_ != nullptr ? maps_->MapOf(Program().shownMap) : nullptr;
}

void PlayMode::Calc() {
    Context context(*this);
    const InputManager* input = Program().inputManager;
    if (IsActive() && input != nullptr && input->IsKeyReleased(kVersionKeyRow, 0)) {
        services::ShowNotice(kVersionNotice, 1);
    }
    // Step opens no Context of its own; the one above covers each step run here.
    clock_.RunDueSteps([this] { Step(); });
}

void PlayMode::Step() {
    // The batches are queued anew in every step, whatever map is requested.
    if (DrawLayers* layers = CurrentDrawLayers()) {
        layers->Clear();
    }
    const ProgramState& program = Program();
    // A request for a map not in the table is left standing, so the switch happens in the first
    // step that finds it. Asking for the map already shown does nothing, and its music plays on.
    if (maps_->MapOf(program.requestedMap) != nullptr && program.shownMap != program.requestedMap) {
        SwitchMap();
    }
    if (IsActive() && program.inputManager != nullptr) {
        program.inputManager->Poll();
        // Read once per poll: a press loads the game once, and the objects
        // then step in the loaded world.
        if (program.inputManager->IsActionTriggered(action::kAutoLoad, 0)) {
            services::LoadGame(kAutoSaveName);
        }
    }
    objects_->Update();
    pictures_->DrawAll();
    // Maps go before plug-ins: PurgeMaps lowers the use counts of a freed map's plug-ins, so the
    // Purge after it can free them in the same step.
    PurgeMaps();
    plugins_.Purge();
}

void PlayMode::PurgeMaps() {
    // The map must still be in the table when this is called, because ReleaseMapPlugins reads the
    // plug-in names from it.
    maps_->Purge([this](uint32_t map) {
        RemoveMapPictures(map);
        RemoveMapObjects(map);
        ReleaseMapPlugins(map);
    });
}

void PlayMode::SwitchMap() {
    ProgramState& program = Program();
    // Step has checked that the requested map exists; any other caller must do so too, as this
    // dereference does not.
    const Map& map = *maps_->MapOf(program.requestedMap);
    ReleaseDrawLayers(false);
    AcquireDrawLayers(map.LayerCount());
    // Makes the two handles equal, so that Step switches once per request.
    program.shownMap = program.requestedMap;
    clock_.StartOver();
    PlaySwitchedMapMusic(map);
}

bool PlayMode::PlayDiscMusic(const Map& map) {
    if (!FindGameCD(false)) {
        return false;
    }
    if (midi_ != nullptr) {
        midi_->Stop(true);
    }
    CdAudio& cd = ProgramCdAudio();
    // A map with track 0, or with the track the CD is already on, does not restart the music: on
    // track 4, maps with 0 or 4 resume it, and a map with 7 starts track 7.
    if (map.CdTrack() == 0 || map.CdTrack() == cd.GetTrack()) {
        cd.Resume();
    } else {
        cd.PlayTrack(map.CdTrack(), true);
    }
    // True even for a map with track 0, so with the disc found the callers never go on to MIDI.
    return true;
}

void PlayMode::PlaySwitchedMapMusic(const Map& map) {
    // The disc is tried first. A map without a song name returns before CD or MIDI is touched
    // here, so it does not silence what is playing.
    if (PlayDiscMusic(map) || map.MusicName().empty() || midi_ == nullptr) {
        return;
    }
    if (CdAudio* cd = Program().cdAudio) {
        cd->Stop();
    }
    midi_->Load(map.MusicName().c_str());
    if (map.MusicName() != midi_->GetSongName()) {
        midi_->Stop(true);
    }
    if (midi_->IsLoaded()) {
        midi_->Play(true);
    }
}

void PlayMode::Enter() {
    SetRunning();
    ClearLastKeysOfEveryPlayer();
    if (const Map* map = ShownMap()) {
        ResumeMapMusic(*map);
    }
}

void PlayMode::ResumeMapMusic(const Map& map) {
    if (PlayDiscMusic(map) || map.MusicName().empty() || midi_ == nullptr) {
        return;
    }
    // Unlike a map switch, which always loads, this keeps a song that is still the right one and
    // only plays it again; a different one is loaded first.
    if (map.MusicName() != midi_->GetSongName()) {
        midi_->Load(map.MusicName().c_str());
        midi_->Stop(true);
    }
    if (midi_->IsLoaded()) {
        midi_->Play(true);
    }
}

void PlayMode::LoadMapPlugins(uint32_t map) {
    Context context(*this);
    if (const Map* found = maps_->MapOf(map)) {
        for (const std::string& name : found->PluginNames()) {
            // The result can be ignored: a plug-in that does not load gets no entry, and the later
            // Release of its name then finds nothing. A name listed twice adds two uses, and
            // ReleaseMapPlugins takes off two.
            plugins_.AddRef(name.c_str());
        }
    }
}

void PlayMode::ReleaseMapPlugins(uint32_t map) {
    Context context(*this);
    if (const Map* found = maps_->MapOf(map)) {
        for (const std::string& name : found->PluginNames()) {
            plugins_.Release(name.c_str());
        }
    }
}

void PlayMode::SpawnMapObjects(uint32_t map) {
    Context context(*this);
    if (const MapHolder* found = maps_->Get(map)) {
        // The namespace is needed, because inside the class the plain name means this method and
        // hides the free function. LoadMapPlugins should have run before, so that the registry
        // passed here holds the map's libraries.
        velquin::SpawnMapObjects(*objects_, LoadedPlugins(), found->map, found->fileName, map);
    }
}

void PlayMode::RemoveMapObjects(uint32_t map) {
    Context context(*this);
    objects_->RemoveObjectsOfMap(map);
}

// The manager's open operation for the play mode lives beside the play mode.
PlayMode* ModeManager::OpenPlayMode() {
    // The constructor sets this pointer and the destructor clears it, so a second call returns
    // null and leaves the open play mode as it is.
    if (Program().playMode != nullptr) {
        return nullptr;
    }
    auto* play = new PlayMode(ModeDisplay());
    AppendMode(play, true);
    return play;
}

}  // namespace velquin
