// Monsters of the standard plug-in on a map of the test's own, with the real
// heroine, in a game folder whose config folder the test writes: the game's
// other folders and files are linked into it.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <strings.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "os/files/game_files.h"
#include "os/system/library.h"
#include "plugins/include/monster_data.h"
#include "program/core/program_state.h"
#include "program/world/objects/plugin_ref_list.h"
#include "tests/plugins/standard/monster/making/monster_bytes.h"
#include "tests/plugins/standard/plugin_draws.h"
#include "tests/plugins/standard/standard_fixture.h"

namespace velquin::testing {

// The map parameters of one monster.
struct MonsterParams {
    int32_t type = 1;
    int32_t x = 100;
    int32_t y = 60;
    int32_t layer = 1;
    int32_t speedx10 = 15;
    int32_t range = 80;
    int32_t ai = 1;
    const char* instance = "blob-1";
    int32_t attackDelay = 300;
};

class MonsterKindTest : public StandardKindTest {
  protected:
    static constexpr const char* kStand = "crier.npx";
    static constexpr const char* kWalk = "quessawalk.npx";
    static constexpr const char* kAttackSound = "sounds\\bite.wav";
    static constexpr const char* kHitSound = "sounds\\ouch.wav";

    void SetUp() override {
        StandardKindTest::SetUp();
        MirrorGameDirectory();
    }
    void TearDown() override {
        StandardKindTest::TearDown();
        os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
        std::filesystem::remove_all(game_);
    }

    // The file in the test's config folder.
    void WriteConfig(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const std::filesystem::path path = game_ / "config" / name;
        std::filesystem::remove(path);  // a link into the shared game folder stays untouched
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // A type table of one type whose stats file is written from `stats`.
    void WriteMonsterType(uint8_t type, const std::string& name, const StatsBytes& stats) const {
        WriteConfig("monsters.cfg", TypeTableBytes({{type, name}}));
        WriteConfig(name + ".cfg", stats.Bytes());
    }

    uint32_t MakeMonster(const MonsterParams& p, const char* create = "CreateMonster") {
        const uint32_t monster =
            Create(create, {IntParam(p.type), TextParam(kStand), TextParam(kWalk),
                            TextParam(kStand), IntParam(p.x), IntParam(p.y), IntParam(p.layer),
                            IntParam(p.speedx10), IntParam(p.range), IntParam(p.ai),
                            TextParam(p.instance), TextParam(kAttackSound), TextParam(kHitSound),
                            IntParam(p.attackDelay), TextParam(kStand), TextParam(kWalk)});
        EXPECT_NE(monster, 0u);
        return monster;
    }

    static GameObject& Record(uint32_t object) { return *services().GetGameObject(object); }
    static MonsterData& Data(uint32_t monster) {
        return *static_cast<MonsterData*>(Record(monster).privateData);
    }
    static std::string NameText(uint32_t name) {
        const char* text = services().GetName(name);
        return text != nullptr ? text : "(none)";
    }

    // The export of the loaded library itself, as the dynamic linker finds it.
    static void* LoadedExport(const char* library, const char* exportName) {
        const std::optional<std::filesystem::path> path = os::FindLibraryFile(library);
        void* loaded = path ? dlopen(path->c_str(), RTLD_NOW | RTLD_NOLOAD) : nullptr;
        if (loaded == nullptr) {
            ADD_FAILURE() << library << " is not loaded";
            return nullptr;
        }
        void* address = dlsym(loaded, exportName);
        dlclose(loaded);
        return address;
    }

    // The uses the play mode's list counts of the plug-in.
    static int32_t PlayUses(const char* library) {
        for (const PluginRefList::Ref& ref : Program().playPlugins->Refs()) {
            if (strcasecmp(ref.fileName.c_str(), library) == 0) {
                return ref.useCount;
            }
        }
        return 0;
    }

  private:
    void MirrorGameDirectory() {
        namespace fs = std::filesystem;
        char pattern[] = "/tmp/velquin-monsters-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        game_ = pattern;
        const fs::path shared = VELQUIN_TEST_GAME_DIR;
        for (const fs::directory_entry& entry : fs::directory_iterator(shared)) {
            if (entry.path().filename() != "config") {
                fs::create_symlink(entry.path(), game_ / entry.path().filename());
            }
        }
        fs::create_directory(game_ / "config");
        for (const fs::directory_entry& entry : fs::directory_iterator(shared / "config")) {
            if (entry.path().filename() != "monsters.cfg") {
                fs::create_symlink(entry.path(), game_ / "config" / entry.path().filename());
            }
        }
        os::SetGameDirectory(game_);
    }

    std::filesystem::path game_;
};

}  // namespace velquin::testing
