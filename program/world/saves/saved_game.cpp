#include "program/world/saves/saved_game.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "os/debug_log.h"
#include "os/game_files.h"
#include "program/core/program_state.h"
#include "program/core/saved_file.h"
#include "program/world/animations/animation_table.h"
#include "program/world/animations/image_table.h"
#include "program/world/inventory/inventory_table.h"
#include "program/world/maps/map_table.h"
#include "program/world/objects/game_object_table.h"
#include "program/world/objects/message_queue.h"
#include "program/world/objects/plugin_ref_list.h"
#include "program/world/objects/plugin_registry.h"
#include "program/world/play/map_picture_list.h"
#include "program/world/play/play_mode.h"
#include "program/world/play/screen_effects.h"
#include "program/world/saves/load_screen.h"
#include "program/world/tables/name_table.h"
#include "program/world/tables/world_tables.h"
#include "program/world/variables/variable_table.h"

namespace velquin {
namespace {

// The play mode's fields that end a saved game.
struct SavedTail {
    uint8_t tintOn = 0;
    uint8_t tintBlue = 0;
    uint8_t tintGreen = 0;
    uint8_t tintRed = 0;
    int32_t cameraTargetX = 0;
    int32_t cameraTargetY = 0;
    int32_t fadeMode = kFadeNone;
    uint32_t fadeStart = 0;
};

SavedTail TailOf(PlayMode& play) {
    const ScreenEffects& effects = play.Effects();
    return {effects.TintOn() ? uint8_t{1} : uint8_t{0},
            effects.TintBlue(),
            effects.TintGreen(),
            effects.TintRed(),
            play.CameraTargetX(),
            play.CameraTargetY(),
            effects.FadeMode(),
            effects.FadeStart()};
}

// Effect values outside their ranges come back as the nearest ones in range.
void RestoreTail(PlayMode& play, const SavedTail& tail) {
    ScreenEffects& effects = play.Effects();
    effects.SetTint(tail.tintOn != 0, tail.tintRed, tail.tintGreen, tail.tintBlue);
    effects.SetFade(tail.fadeMode, tail.fadeStart);
    play.SetCameraTarget(tail.cameraTargetX, tail.cameraTargetY);
}

// A saved game larger than this is not read.
constexpr size_t kMaxSaveBytes = size_t{1} << 30;

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<FILE, FileCloser>;

FilePointer OpenMemory(std::span<const uint8_t> bytes) {
    if (bytes.empty()) {
        return nullptr;
    }
    return FilePointer(fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb"));
}

// The given tables are the current world tables for the life of the scope;
// all nine that were current come back at its end.
class CurrentTablesScope {
  public:
    explicit CurrentTablesScope(const WorldTables& tables) : saved_(CurrentWorldTables()) {
        CurrentWorldTables() = tables;
    }
    ~CurrentTablesScope() { CurrentWorldTables() = saved_; }
    CurrentTablesScope(const CurrentTablesScope&) = delete;
    CurrentTablesScope& operator=(const CurrentTablesScope&) = delete;

  private:
    WorldTables saved_;
};

// Tables whose entries never join a world: each goes as a failed load's entry
// does, without its kind's Destroy and without touching objects by handle.
class SpareObjectTable : public GameObjectTable {
  public:
    ~SpareObjectTable() override { Clear(); }

  protected:
    void DestroyEntry(GameObject* entry) override { GameObjectTable::DiscardLoadedEntry(entry); }
};

class SpareInventoryTable : public InventoryTable {
  public:
    ~SpareInventoryTable() override { Clear(); }

  protected:
    void DestroyEntry(InventoryManager* entry) override {
        entry->Disown();
        delete entry;
    }
};

// Every section of a saved game in file order, as one world holds them.
struct WorldSections {
    PluginRefList& plugins;
    MapTable& maps;
    VariableTable& gameVariables;
    VariableTable& settingsVariables;
    NameTable& names;
    AnimationTable& animations;
    ImageTable& images;
    GameObjectTable& objects;
    MessageTable& messages;
    MessageQueueTable& queues;
    InventoryTable& inventories;
};

// Runs `step` on each section in file order while it succeeds.
template <typename Step>
bool ForEachSection(const WorldSections& world, Step&& step) {
    return step(world.plugins) && step(world.maps) && step(world.gameVariables) &&
           step(world.settingsVariables) && step(world.names) && step(world.animations) &&
           step(world.images) && step(world.objects) && step(world.messages) &&
           step(world.queues) && step(world.inventories);
}

// (A map table's own Load takes a map name: the saved tables load as
// handle tables.)
bool SaveSection(const HandleTable& table, FILE* file) {
    return table.Save(file);
}
bool SaveSection(const VariableTable& table, FILE* file) {
    return table.Save(file);
}
bool SaveSection(const PluginRefList& list, FILE* file) {
    return list.Save(file);
}
bool LoadSection(HandleTable& table, FILE* file) {
    return table.Load(file);
}
bool LoadSection(VariableTable& table, FILE* file) {
    return table.Load(file);
}
bool LoadSection(PluginRefList& list, FILE* file) {
    return list.Load(file);
}

bool WriteSections(const WorldSections& world, FILE* file) {
    return ForEachSection(world,
                          [file](const auto& section) { return SaveSection(section, file); });
}

bool WriteTail(FILE* file, const SavedTail& tail) {
    // The byte after the colour is reserved and written as 0.
    const uint8_t tint[] = {tail.tintOn, tail.tintBlue, tail.tintGreen, tail.tintRed, 0};
    return WriteBytes(file, tint, sizeof tint) &&
           WriteU32(file, static_cast<uint32_t>(tail.cameraTargetX)) &&
           WriteU32(file, static_cast<uint32_t>(tail.cameraTargetY)) &&
           WriteU32(file, static_cast<uint32_t>(tail.fadeMode)) && WriteU32(file, tail.fadeStart);
}

bool ReadI32(FILE* file, int32_t& value) {
    uint32_t bits = 0;
    if (!ReadU32(file, bits)) {
        return false;
    }
    value = static_cast<int32_t>(bits);
    return true;
}

bool ReadTail(FILE* file, SavedTail& tail) {
    uint8_t tint[5] = {};
    if (!ReadBytes(file, tint, sizeof tint) || !ReadI32(file, tail.cameraTargetX) ||
        !ReadI32(file, tail.cameraTargetY) || !ReadI32(file, tail.fadeMode) ||
        !ReadU32(file, tail.fadeStart)) {
        return false;
    }
    tail.tintOn = tint[0];
    tail.tintBlue = tint[1];
    tail.tintGreen = tint[2];
    tail.tintRed = tint[3];
    return true;
}

// The parts of a saved game in file order, as the log line of a refused file
// names them.
constexpr const char* kSectionNames[] = {
    "plug-in references", "maps",   "game variables", "settings variables", "names",
    "animations",         "images", "objects",        "messages",           "message queues",
    "inventories"};

// A complete world of spare tables that a saved game is read into first. It
// keeps the save's plug-ins loaded while it lives, so that the rebuild of the
// real world finds them loaded still.
class SpareWorld {
  public:
    SpareWorld() : plugins_(LoadedPlugins()), maps_(nullptr) {}
    ~SpareWorld() {
        // Queues take their messages from the current table when they go.
        CurrentTablesScope current(Tables());
        objects_.Clear();
        inventories_.Clear();
        queues_.Clear();
        messages_.Clear();
        animations_.Clear();
        images_.Clear();
        names_.Clear();
        maps_.Clear();
    }
    SpareWorld(const SpareWorld&) = delete;
    SpareWorld& operator=(const SpareWorld&) = delete;

    // Null when the bytes begin with a whole saved game (what follows its
    // tail is ignored); otherwise the part that does not read. Plug-ins that
    // no longer load are left out of the list, and the objects of their kinds
    // load without handlers.
    const char* Read(std::span<const uint8_t> bytes) {
        CurrentTablesScope current(Tables());
        FilePointer file = OpenMemory(bytes);
        if (file == nullptr) {
            return kSectionNames[0];
        }
        size_t read = 0;
        const bool sections = ForEachSection(Sections(), [&file, &read](auto& section) {
            const bool loaded = LoadSection(section, file.get());
            read += loaded ? 1 : 0;
            return loaded;
        });
        SavedTail tail;
        if (!sections) {
            return kSectionNames[read];
        }
        return ReadTail(file.get(), tail) ? nullptr : "tail";
    }

    WorldSections Sections() {
        return {plugins_,  maps_,       gameVariables_, settingsVariables_,
                names_,    animations_, images_,        objects_,
                messages_, queues_,     inventories_};
    }
    // The inventories and settings to use where a world has none of its own.
    InventoryTable& Inventories() { return inventories_; }
    VariableTable& SettingsVariables() { return settingsVariables_; }

  private:
    WorldTables Tables() {
        return {&names_,    &images_, &animations_, &gameVariables_, &objects_,
                &messages_, &queues_, &maps_,       &inventories_};
    }

    PluginRefList plugins_;
    MapTable maps_;
    VariableTable gameVariables_;
    VariableTable settingsVariables_;
    NameTable names_;
    AnimationTable animations_;
    ImageTable images_;
    SpareObjectTable objects_;
    MessageTable messages_;
    MessageQueueTable queues_;
    SpareInventoryTable inventories_;
};

// The play mode's sections; where it has no inventories or the program no
// settings, the spare world's stand in.
WorldSections PlaySections(PlayMode& play, SpareWorld& spare) {
    const WorldTables& tables = play.Tables();
    VariableTable* settings = velquin::SettingsVariables();
    return {play.Plugins(),
            *tables.maps,
            *tables.variables,
            settings != nullptr ? *settings : spare.SettingsVariables(),
            *tables.names,
            *tables.animations,
            *tables.images,
            *tables.objects,
            *tables.messages,
            *tables.queues,
            tables.inventories != nullptr ? *tables.inventories : spare.Inventories()};
}

// The loading screen's bar, a little further after each step of a rebuild;
// nothing is shown without a screen.
class LoadSteps {
  public:
    explicit LoadSteps(LoadScreen* screen) : screen_(screen) {}
    void Done() {
        percent_ += kStepPercent;
        if (screen_ != nullptr) {
            screen_->DrawLoadProgress(percent_);
        }
    }

  private:
    static constexpr int kStepPercent = 4;
    LoadScreen* screen_;
    int percent_ = 0;
};

// Empties the running world, objects first (their kinds' Destroy still finds
// every other table).
void ClearWorld(PlayMode& play, const WorldSections& world, LoadSteps& steps) {
    play.Pictures().Clear();
    steps.Done();
    world.objects.Clear();
    steps.Done();
    for (HandleTable* table : std::initializer_list<HandleTable*>{
             &world.inventories, &world.animations, &world.images, &world.names, &world.queues,
             &world.messages, &world.maps}) {
        table->Clear();
        steps.Done();
    }
    // The variable tables are replaced whole when they are read.
    world.plugins.Clear();
    steps.Done();
}

// Reads the checked save into the emptied world. Map pictures are not saved:
// each loaded map's come back from its file once the maps are read.
bool ReadWorld(PlayMode& play, const WorldSections& world, FILE* file, LoadSteps& steps) {
    return ForEachSection(world, [&](auto& section) {
        if (!LoadSection(section, file)) {
            return false;
        }
        if (static_cast<const void*>(&section) == &world.maps) {
            world.maps.RespawnAll([&play](uint32_t map) { play.AddMapPictures(map); });
            steps.Done();
        }
        steps.Done();
        return true;
    });
}

// Replaces the running world with the checked save, showing each step.
bool RebuildWorld(PlayMode& play, SpareWorld& spare, std::span<const uint8_t> bytes,
                  LoadScreen* screen) {
    ProgramState& program = Program();
    // The saved world's handles name other maps: the next step shows
    // whatever map is asked for afresh.
    program.shownMap = 0;
    program.requestedMap = 0;
    const WorldSections world = PlaySections(play, spare);
    CurrentTablesScope current(play.Tables());
    LoadSteps steps(screen);
    ClearWorld(play, world, steps);
    // The bytes have read back sound into the spare world already.
    FilePointer file = OpenMemory(bytes);
    SavedTail tail;
    if (file == nullptr || !ReadWorld(play, world, file.get(), steps)) {
        return false;
    }
    world.inventories.NotifyEquippedItems();
    world.objects.Broadcast("LOAD");
    steps.Done();
    if (!ReadTail(file.get(), tail)) {
        return false;
    }
    RestoreTail(play, tail);
    steps.Done();
    return true;
}

// `source` names the bytes in the line that a refused file leaves in the
// debug log.
bool LoadCheckedGame(PlayMode& play, std::span<const uint8_t> bytes, LoadScreen* screen,
                     const char* source) {
    SpareWorld spare;
    if (const char* damaged = spare.Read(bytes)) {
        os::DebugLog("%s: not a whole saved game, it stops in the %s", source, damaged);
        return false;
    }
    return RebuildWorld(play, spare, bytes, screen);
}

std::vector<uint8_t> ReadWholeFile(FILE* file) {
    std::vector<uint8_t> bytes;
    uint8_t piece[4096];
    for (size_t read = 0; (read = std::fread(piece, 1, sizeof piece, file)) > 0;) {
        if (bytes.size() + read > kMaxSaveBytes) {
            return {};
        }
        bytes.insert(bytes.end(), piece, piece + read);
    }
    return std::ferror(file) ? std::vector<uint8_t>{} : bytes;
}

// The folder's entry for a renamed file reaches the disk too.
void SyncFolder(const std::filesystem::path& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

// A save's temporary file is its file name followed by this, the X's made
// into letters and digits.
constexpr std::string_view kTemporarySuffix = ".XXXXXX";

bool IsLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsTemporaryOf(std::string_view fileName, std::string_view candidate) {
    if (candidate.size() != fileName.size() + kTemporarySuffix.size() ||
        !candidate.starts_with(fileName) || candidate[fileName.size()] != '.') {
        return false;
    }
    return std::ranges::all_of(candidate.substr(fileName.size() + 1), IsLetterOrDigit);
}

// A save holds a lock on its temporary until the temporary is in place, so a
// temporary that can be locked was left by a save that never ended (the game
// was killed). Only plain files are taken.
void RemoveIfStale(const std::filesystem::path& temporary) {
    const int descriptor = open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return;
    }
    struct stat status = {};
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        unlink(temporary.c_str());
    }
    close(descriptor);
}

// Removes the temporaries of earlier saves of the target that were killed
// before they finished; no other file.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
    const std::string fileName = target.filename().string();
    std::error_code error;
    for (std::filesystem::directory_iterator entry(target.parent_path(), error), end;
         !error && entry != end; entry.increment(error)) {
        if (IsTemporaryOf(fileName, entry->path().filename().string())) {
            RemoveIfStale(entry->path());
        }
    }
}

// Writes the save into a new file beside the target and renames it over the
// target once it is complete on disk; the temporary file goes on failure.
bool WriteReplacing(PlayMode& play, const std::filesystem::path& target) {
    std::string temporary = target.string() + std::string(kTemporarySuffix);
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return false;
    }
    // Held until the renamed file is closed; see RemoveIfStale.
    flock(descriptor, LOCK_EX);
    // Readable like any other file of the game, not only by its owner.
    FILE* file = fchmod(descriptor, 0644) == 0 ? fdopen(descriptor, "wb") : nullptr;
    if (file == nullptr) {
        close(descriptor);
        unlink(temporary.c_str());
        return false;
    }
    bool written = WriteSavedGame(play, file) && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    // Renamed while still open and locked. Everything is on disk by now, so
    // closing it can lose nothing.
    written = written && std::rename(temporary.c_str(), target.c_str()) == 0;
    std::fclose(file);
    if (!written) {
        unlink(temporary.c_str());
        return false;
    }
    SyncFolder(target.parent_path());
    return true;
}

}  // namespace

std::string SaveFileName(std::string_view saveName) {
    if (!os::IsPlainName(saveName)) {
        return {};
    }
    std::string name = "save\\" + std::string(saveName) + ".sav";
    return name.size() <= kMaxSavePath ? name : std::string{};
}

bool WriteSavedGame(PlayMode& play, FILE* file) {
    SpareWorld spare;
    const WorldSections world = PlaySections(play, spare);
    CurrentTablesScope current(play.Tables());
    // The kinds bring their private blocks up to date first.
    world.objects.Broadcast("SAVE");
    return WriteSections(world, file) && WriteTail(file, TailOf(play));
}

bool LoadSavedGame(PlayMode& play, std::span<const uint8_t> bytes) {
    return LoadCheckedGame(play, bytes, nullptr, "saved game");
}

bool SaveGame(PlayMode& play, std::string_view saveName) {
    const std::string name = SaveFileName(saveName);
    const std::filesystem::path target =
        name.empty() ? std::filesystem::path{} : os::GameFilePath(name);
    if (target.empty()) {
        return false;
    }
    std::error_code ignored;
    std::filesystem::create_directories(target.parent_path(), ignored);
    RemoveStaleTemporaries(target);
    return WriteReplacing(play, target);
}

bool LoadGame(PlayMode& play, std::string_view saveName) {
    const std::string name = SaveFileName(saveName);
    FilePointer file(name.empty() ? nullptr : os::OpenGameFile(name, "rb"));
    if (file == nullptr) {
        return false;
    }
    LoadScreen screen(play, saveName);
    screen.DrawLoadProgress(0);
    const std::vector<uint8_t> bytes = ReadWholeFile(file.get());
    file.reset();
    return LoadCheckedGame(play, bytes, &screen, name.c_str());
}

}  // namespace velquin
