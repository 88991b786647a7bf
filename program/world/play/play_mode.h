// The game screen: the mode that owns the world (its tables, its plug-in
// references and the draw layers), advances it in fixed 33 ms steps and
// switches the shown map. At most one exists; the program keeps it as the
// current play mode.
#pragma once

#include <cstdint>
#include <memory>

#include "program/platform/modes/game_mode.h"
#include "program/world/layers/draw_layers.h"
#include "program/world/objects/plugin_ref_list.h"
#include "program/world/play/step_clock.h"
#include "program/world/tables/world_tables.h"

namespace velquin {

class AnimationTable;
class GameObjectTable;
class ImageTable;
class InventoryTable;
class Map;
class MapPictureList;
class MapTable;
class MessageQueueTable;
class MessageTable;
class MidiPlayer;
class ModeManager;
class NameTable;
class ScreenEffects;
class SpriteCache;
class SpriteCacheArt;
class StatusBar;
class VariableTable;

// The saved game that the AUTOLOAD action loads ("save\AutoSave.sav").
inline constexpr const char* kAutoSaveName = "AutoSave";
// Releasing the key "v" (its key-table row) shows the version as a timed
// notice, in place of the notices shown before.
inline constexpr int kVersionKeyRow = 53;
inline constexpr const char* kVersionNotice = "Version 2.5";

class PlayMode : public GameMode {
  public:
    // The first party member: the heroine, made by the player library.
    static constexpr const char* kPlayerLibrary = "Player.DLL";
    static constexpr const char* kCreatePlayer = "CreatePlayer";
    static constexpr int32_t kHeroine = 2;
    static constexpr int kFirstLayerCount = 5;

    explicit PlayMode(Display* display);
    ~PlayMode() override;

    void Calc() override;
    void Enter() override;
    void Exit() override { SetClosed(); }
    // One frame of the shown map into the back buffer.
    void Draw() override;
    // One easing move of the camera towards its target.
    void MoveCamera();

    // Makes the play mode's tables the current world tables.
    void MakeCurrent();
    // One world step, with the play mode's tables current.
    void Step();

    // Each does nothing for a handle without map.
    void LoadMapPlugins(uint32_t map);
    void SpawnMapObjects(uint32_t map);
    void RemoveMapObjects(uint32_t map);
    void ReleaseMapPlugins(uint32_t map);
    // Spawning replaces the pictures of every map with those of this one.
    void SpawnMapPictures(uint32_t map);
    // Adds this map's pictures to those there are (a loaded game's maps all
    // get theirs back).
    void AddMapPictures(uint32_t map);
    void RemoveMapPictures(uint32_t map);

    const WorldTables& Tables() const { return tables_; }
    PluginRefList& Plugins() { return plugins_; }
    SpriteCache* Sprites() const { return spriteCache_; }
    const StepClock& Clock() const { return clock_; }
    // Steps count from now again, as for a new play mode: after the game
    // clock was set.
    void RestartClock() { clock_ = StepClock(); }
    MapPictureList& Pictures() { return *pictures_; }
    ScreenEffects& Effects() { return *effects_; }
    // The area of the map drawn last, as the sprite queue culls against it.
    const ViewRect& View() const { return view_; }
    void SetView(const ViewRect& view) { view_ = view; }
    int32_t CameraTargetX() const { return cameraTargetX_; }
    int32_t CameraTargetY() const { return cameraTargetY_; }
    void SetCameraTarget(int32_t x, int32_t y) {
        cameraTargetX_ = x;
        cameraTargetY_ = y;
    }

  private:
    // The play mode's tables made current for the life of the scope; the name,
    // image and animation tables that were current come back at its end.
    class Context {
      public:
        explicit Context(PlayMode& mode);
        ~Context();
        Context(const Context&) = delete;
        Context& operator=(const Context&) = delete;
    };

    bool IsActive() const;
    // The shown map's entry in the map table, or null.
    Map* ShownMap() const;
    void SwitchMap();
    // With the game's disc found: MIDI stops and the map's CD track plays.
    // False without the disc.
    bool PlayDiscMusic(const Map& map);
    void PlaySwitchedMapMusic(const Map& map);
    void ResumeMapMusic(const Map& map);
    void CreatePlayer();
    void DeleteTables();
    void PurgeMaps();
    // The view, the effects (fading in from black) and the map pictures of a
    // new play mode.
    void CreateScreen();
    Surface* BackBuffer() const;
    void DrawMapLayers(Map& map, int x, int y);

    ModeManager* manager_;
    SpriteCache* spriteCache_;
    MidiPlayer* midi_;
    std::unique_ptr<SpriteCacheArt> art_;
    StepClock clock_;
    PluginRefList plugins_;
    std::unique_ptr<NameTable> names_;
    std::unique_ptr<ImageTable> images_;
    std::unique_ptr<AnimationTable> animations_;
    std::unique_ptr<MessageTable> messages_;
    std::unique_ptr<MessageQueueTable> queues_;
    std::unique_ptr<MapTable> maps_;
    std::unique_ptr<VariableTable> variables_;
    std::unique_ptr<GameObjectTable> objects_;
    std::unique_ptr<InventoryTable> inventories_;
    std::unique_ptr<MapPictureList> pictures_;
    std::unique_ptr<ScreenEffects> effects_;
    std::unique_ptr<StatusBar> statusBar_;
    ViewRect view_;
    int32_t cameraTargetX_ = 0;
    int32_t cameraTargetY_ = 0;
    // The tables above as the world sees them; a table's reference is cleared
    // as it goes.
    WorldTables tables_;
};

// The current play mode, or null.
PlayMode* CurrentPlayMode();

}  // namespace velquin
