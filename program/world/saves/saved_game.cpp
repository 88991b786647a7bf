#include "program/world/saves/saved_game.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "os/files/game_files.h"
#include "os/system/clock.h"
#include "os/system/debug_log.h"
#include "program/core/program_state.h"
#include "program/core/saved_file.h"
#include "program/text/conversations/conversation_manager.h"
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
    // The game clock at the save. Every tick that the world keeps (in the
    // objects' blocks, the animations, the fade) is a reading of that clock,
    // so a load sets the clock back to it: timers keep what they had left in
    // any later run. Files without it leave the clock alone.
    std::optional<uint32_t> clock;
};

// The clock follows the tail under a tag of its own; other bytes there are
// not read.
constexpr uint32_t kClockTag = 0x4B434C43;  // "CLCK"

SavedTail TailOf(PlayMode& play) {
    const ScreenEffects& effects = play.Effects();
    return {effects.TintOn() ? uint8_t{1} : uint8_t{0},
            effects.TintBlue(),
            effects.TintGreen(),
            effects.TintRed(),
            play.CameraTargetX(),
            play.CameraTargetY(),
            effects.FadeMode(),
            effects.FadeStart(),
            os::GetTickCount()};
}

// Effect values outside their ranges come back as the nearest ones in range.
void RestoreTail(PlayMode& play, const SavedTail& tail) {
    ScreenEffects& effects = play.Effects();
    effects.SetTint(tail.tintOn != 0, tail.tintRed, tail.tintGreen, tail.tintBlue);
    effects.SetFade(tail.fadeMode, tail.fadeStart);
    play.SetCameraTarget(tail.cameraTargetX, tail.cameraTargetY);
    if (tail.clock) {
        os::SetTickCount(*tail.clock);
        play.RestartClock();
    }
}

// A saved game larger than this is not read.
constexpr size_t kMaxSaveBytes = size_t{1} << 30;

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<FILE, FileCloser>;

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

// Runs `step` on the sections of two worlds side by side, in file order,
// while it succeeds.
template <typename Step>
bool ForEachSectionPair(const WorldSections& a, const WorldSections& b, Step&& step) {
    return step(a.plugins, b.plugins) && step(a.maps, b.maps) &&
           step(a.gameVariables, b.gameVariables) &&
           step(a.settingsVariables, b.settingsVariables) && step(a.names, b.names) &&
           step(a.animations, b.animations) && step(a.images, b.images) &&
           step(a.objects, b.objects) && step(a.messages, b.messages) && step(a.queues, b.queues) &&
           step(a.inventories, b.inventories);
}

// Runs `step` on each section in file order while it succeeds.
template <typename Step>
bool ForEachSection(const WorldSections& world, Step&& step) {
    return ForEachSectionPair(world, world,
                              [&step](auto& section, auto& /*same*/) { return step(section); });
}

// (A map table's own Load takes a map name: the saved tables load as
// handle tables.)
bool LoadSection(HandleTable& table, ByteReader& in) {
    return table.Load(in);
}
bool LoadSection(VariableTable& table, ByteReader& in) {
    return table.Load(in);
}
bool LoadSection(PluginRefList& list, ByteReader& in) {
    return list.Load(in);
}

template <typename Table>
bool Take(Table& into, Table& from) {
    return into.TakeLoaded(from);
}
bool Take(VariableTable& into, VariableTable& from) {
    into.Swap(from);
    return true;
}
bool Take(PluginRefList& into, PluginRefList& from) {
    into.TakeFrom(from);
    return true;
}

// Moves a section read into a spare table into the world's own; a spare
// table that stands in for the world's holds it already.
template <typename Section>
bool TakeSection(Section& into, Section& from) {
    return &into == &from || Take(into, from);
}

void WriteSections(const WorldSections& world, SaveBuffer& out) {
    ForEachSection(world, [&out](const auto& section) {
        section.Save(out);
        return true;
    });
}

void WriteTail(SaveBuffer& out, const SavedTail& tail) {
    // The byte after the colour is reserved and written as 0.
    const uint8_t tint[] = {tail.tintOn, tail.tintBlue, tail.tintGreen, tail.tintRed, 0};
    out.Bytes(tint, sizeof tint);
    out.U32(static_cast<uint32_t>(tail.cameraTargetX));
    out.U32(static_cast<uint32_t>(tail.cameraTargetY));
    out.U32(static_cast<uint32_t>(tail.fadeMode));
    out.U32(tail.fadeStart);
    if (tail.clock) {
        out.U32(kClockTag);
        out.U32(*tail.clock);
    }
}

bool ReadI32(ByteReader& in, int32_t& value) {
    uint32_t bits = 0;
    if (!ReadU32(in, bits)) {
        return false;
    }
    value = static_cast<int32_t>(bits);
    return true;
}

// The clock after the tail, when its tag begins the bytes there. A file that
// stops inside the tag or before the clock was cut short; other bytes after
// the tail are not read.
bool ReadClock(ByteReader& in, SavedTail& tail) {
    const size_t rest = std::min<size_t>(in.Remaining(), sizeof kClockTag);
    uint8_t tag[sizeof kClockTag] = {};
    for (size_t i = 0; i < sizeof kClockTag; ++i) {
        tag[i] = static_cast<uint8_t>(kClockTag >> (8 * i));
    }
    const std::span<const uint8_t> start = in.Bytes(rest);
    if (start.empty() || !std::equal(start.begin(), start.end(), tag)) {
        return true;
    }
    uint32_t clock = 0;
    if (rest < sizeof kClockTag || !ReadU32(in, clock)) {
        return false;
    }
    tail.clock = clock;
    return true;
}

bool ReadTail(ByteReader& in, SavedTail& tail) {
    uint8_t tint[5] = {};
    if (!ReadBytes(in, tint, sizeof tint) || !ReadI32(in, tail.cameraTargetX) ||
        !ReadI32(in, tail.cameraTargetY) || !ReadI32(in, tail.fadeMode) ||
        !ReadU32(in, tail.fadeStart)) {
        return false;
    }
    tail.tintOn = tint[0];
    tail.tintBlue = tint[1];
    tail.tintGreen = tint[2];
    tail.tintRed = tint[3];
    return ReadClock(in, tail);
}

// The parts of a saved game in file order, as the log line of a refused file
// names them.
constexpr const char* kSectionNames[] = {
    "plug-in references", "maps",   "game variables", "settings variables", "names",
    "animations",         "images", "objects",        "messages",           "message queues",
    "inventories"};

// A complete world of spare tables that a saved game is read into first and
// then taken from into the running world. Until then it keeps the save's
// plug-ins loaded.
class SpareWorld {
  public:
    // The maps are read from their files once, as the running world takes them.
    SpareWorld() : plugins_(LoadedPlugins()), maps_(nullptr, MapTable::SavedMaps::kNamesOnly) {}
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
        ByteReader in(bytes);
        size_t read = 0;
        const bool sections = ForEachSection(Sections(), [&in, &read](auto& section) {
            const bool loaded = LoadSection(section, in);
            read += loaded ? 1 : 0;
            return loaded;
        });
        if (!sections) {
            return kSectionNames[read];
        }
        return ReadTail(in, tail_) ? nullptr : "tail";
    }

    WorldSections Sections() {
        return {plugins_,  maps_,       gameVariables_, settingsVariables_,
                names_,    animations_, images_,        objects_,
                messages_, queues_,     inventories_};
    }
    // The inventories and settings to use where a world has none of its own.
    InventoryTable& Inventories() { return inventories_; }
    VariableTable& SettingsVariables() { return settingsVariables_; }
    const SavedTail& Tail() const { return tail_; }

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
    SavedTail tail_;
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
// every other table). A spare table standing in for one of the world's holds
// the save and stays as it is.
void ClearWorld(PlayMode& play, const WorldSections& world, const HandleTable& standIn,
                LoadSteps& steps) {
    play.Pictures().Clear();
    steps.Done();
    world.objects.Clear();
    steps.Done();
    for (HandleTable* table : std::initializer_list<HandleTable*>{
             &world.inventories, &world.animations, &world.images, &world.names, &world.queues,
             &world.messages, &world.maps}) {
        if (table != &standIn) {
            table->Clear();
        }
        steps.Done();
    }
    // The variable tables are replaced whole when they are taken.
    world.plugins.Clear();
    steps.Done();
}

// Moves the checked save from the spare world into the emptied one. Map
// pictures are not saved: each loaded map's come back from its file once the
// maps are in place.
bool TakeWorld(PlayMode& play, const WorldSections& world, const WorldSections& spare,
               LoadSteps& steps) {
    return ForEachSectionPair(world, spare, [&](auto& section, auto& loaded) {
        if (!TakeSection(section, loaded)) {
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
bool RebuildWorld(PlayMode& play, SpareWorld& spare, LoadScreen* screen) {
    ProgramState& program = Program();
    DeleteAllConversations();
    // The saved world's handles name other maps: the next step shows
    // whatever map is asked for afresh.
    program.shownMap = 0;
    program.requestedMap = 0;
    const WorldSections world = PlaySections(play, spare);
    CurrentTablesScope current(play.Tables());
    LoadSteps steps(screen);
    ClearWorld(play, world, spare.Inventories(), steps);
    if (!TakeWorld(play, world, spare.Sections(), steps)) {
        return false;
    }
    world.inventories.NotifyEquippedItems();
    world.objects.Broadcast("LOAD");
    steps.Done();
    RestoreTail(play, spare.Tail());
    steps.Done();
    return true;
}

// `source` names the bytes in the line that a refused file leaves in the
// debug log.
bool LoadCheckedGame(PlayMode& play, std::span<const uint8_t> bytes, LoadScreen* screen,
                     const char* source) {
    // The maps and pictures that the rebuild loads again search the same
    // folders for the same names, in vain as often as not.
    os::FolderListingScope listings;
    SpareWorld spare;
    if (const char* damaged = spare.Read(bytes)) {
        os::DebugLog("%s: not a whole saved game, it stops in the %s", source, damaged);
        return false;
    }
    return RebuildWorld(play, spare, screen);
}

// The whole file with one read; empty when it cannot be read or is larger
// than kMaxSaveBytes.
std::vector<uint8_t> ReadWholeFile(FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return {};
    }
    const long length = std::ftell(file);
    if (length < 0 || static_cast<unsigned long>(length) > kMaxSaveBytes ||
        std::fseek(file, 0, SEEK_SET) != 0) {
        return {};
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    return std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size() ? bytes
                                                                           : std::vector<uint8_t>{};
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
    SaveBuffer out;
    {
        SpareWorld spare;
        const WorldSections world = PlaySections(play, spare);
        CurrentTablesScope current(play.Tables());
        // The kinds bring their private blocks up to date first.
        world.objects.Broadcast("SAVE");
        WriteSections(world, out);
        WriteTail(out, TailOf(play));
    }
    const std::span<const uint8_t> bytes = out.Contents();
    return file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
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
