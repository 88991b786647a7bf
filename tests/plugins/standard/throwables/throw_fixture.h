// The throwable rock and the carried object on a map of the test's own that
// names the standard plug-in and the PlayTester plug-in: rocks lying and
// rocks lifted, stand-ins that carry them or stand in their way and answer
// what the test says, and the sounds played written down.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "plugins/include/messages.h"
#include "program/world/animations/animation_table.h"
#include "tests/plugins/standard/standard_fixture.h"
#include "tests/program/world/play/test_player/play_tester_exports.h"

namespace velquin::testing {

// An object that answers the queries a rock asks from what it is told here,
// stands on the collision grid with its rectangle, and writes down the
// "DAMAGE", "PICK_ME_UP" and "ATTACKME" it gets.
struct StandIn {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 32;
    int32_t height = 64;
    int32_t layer = 1;
    int32_t dir = 0;
    int32_t str = 0;
    int32_t gameHeight = 1;
};

struct Received {
    std::string message;
    int32_t sender;
    int32_t value;

    bool operator==(const Received&) const = default;
};

inline void PrintTo(const Received& got, std::ostream* out) {
    *out << got.message << " from " << got.sender << " value " << got.value;
}

class ThrowTest : public StandardKindTest {
  protected:
    static constexpr int32_t kRockSize = 32;
    static constexpr int32_t kGround = 1;  // a ground material

    void TearDown() override {
        if (soundsRecorded_) {
            GetEngineServices().PlaySoundEffect = savedPlaySound_;
        }
        Sounds().clear();
        StandIns().clear();
        Got().clear();
        StandardKindTest::TearDown();
    }

    // A map of 30 by 20 tiles whose layer 1 is ground everywhere; the
    // heroine stands at (x, y) on it, out of the rocks' way.
    static MapFile GroundMap() {
        MapFile map = EmptyMap(30, 20, 3);
        map.images = {Image("ground", 0, kGround)};
        map.layers[kLayer] = FilledLayer("ground", 30, 20, 0, 0);
        return map;
    }

    uint32_t OpenThrowMap(const std::string& stem, MapFile map, float x = 40, float y = 250) {
        map.plugins = {"standard.dll", kPlayTesterLibrary};
        map_ = OpenOn(stem, map, x, y, kLayer);
        return map_;
    }

    uint32_t MakeRock(int32_t x, int32_t y, int32_t distance = 48, int32_t damage = 3) const {
        return Create("CreateThrow",
                      {TextParam("rock.npx"), TextParam("sounds\\objpick.wav"),
                       TextParam("sounds\\whoosh.wav"), IntParam(distance), IntParam(damage),
                       IntParam(x), IntParam(y), IntParam(kRockSize), IntParam(kRockSize),
                       IntParam(kLayer), TextParam("sounds\\click.wav"), TextParam("Pebble")});
    }

    // A rock lifted at (x, y) by the carrier, as a throwable makes it.
    uint32_t MakeCarried(uint32_t carrier, int32_t x, int32_t y, int32_t distance = 48,
                         int32_t damage = 3) const {
        return Create("CreateCarry",
                      {TextParam("rock.npx"), TextParam("sounds\\whoosh.wav"), IntParam(distance),
                       IntParam(damage), IntParam(x), IntParam(y), IntParam(kRockSize),
                       IntParam(kRockSize), IntParam(kLayer),
                       IntParam(static_cast<int32_t>(carrier)), TextParam("sounds\\click.wav")});
    }

    // A stand-in of the class on the map.
    uint32_t AddStandIn(const StandIn& standIn, const char* className = "Monster") const {
        const CreateParam params[] = {TextParam(className), IntParam(16), IntParam(standIn.str)};
        const uint32_t handle = services().CreateObject("CreateStatusProbe", params, map_);
        GameObject* object = services().GetGameObject(handle);
        EXPECT_NE(object, nullptr);
        if (object != nullptr) {
            object->message = AnswerAsTold;
            StandIns()[handle] = standIn;
        }
        return handle;
    }
    static StandIn& Told(uint32_t standIn) { return StandIns()[standIn]; }
    // What the stand-in got since the last call.
    static std::vector<Received> TakeReceived(uint32_t standIn) {
        std::vector<Received> got = Got()[standIn];
        Got()[standIn].clear();
        return got;
    }

    // A rock that the carrier has lifted and holds.
    uint32_t HeldRock(uint32_t carrier, int32_t distance = 48, int32_t damage = 3) {
        const uint32_t rock = MakeCarried(carrier, 140, 130, distance, damage);
        for (int step = 0; step < 40 && Ask(rock, msg::kGetHeight) == kRockSize; ++step) {
            WorldStep();
        }
        EXPECT_NE(Ask(rock, msg::kGetHeight), kRockSize) << "not held";
        // One step in her hands: it takes her place.
        WorldStep();
        return rock;
    }

    // From now on every sound played is written down.
    void RecordSounds() {
        EngineServices& table = GetEngineServices();
        if (!soundsRecorded_) {
            savedPlaySound_ = table.PlaySoundEffect;
            soundsRecorded_ = true;
        }
        table.PlaySoundEffect = [](const char* path, int32_t) {
            Sounds().emplace_back(path != nullptr ? path : "(null)");
        };
    }
    static std::vector<std::string> TakeSounds() {
        std::vector<std::string> sounds = Sounds();
        Sounds().clear();
        return sounds;
    }

    bool IsGone(uint32_t object) const { return services().GetGameObject(object) == nullptr; }

    // The live animations of the play mode.
    uint32_t LiveAnimations() const { return play_->Tables().animations->LiveCount(); }

  private:
    static std::map<uint32_t, StandIn>& StandIns() {
        static std::map<uint32_t, StandIn> standIns;
        return standIns;
    }
    static std::map<uint32_t, std::vector<Received>>& Got() {
        static std::map<uint32_t, std::vector<Received>> got;
        return got;
    }
    static std::vector<std::string>& Sounds() {
        static std::vector<std::string> sounds;
        return sounds;
    }

    static int32_t AnswerAsTold(GameObject* object, const char* message, int32_t sender,
                                MessageValue value) {
        const auto found = StandIns().find(object->handle);
        if (found == StandIns().end() || message == nullptr) {
            return msg::kNotHandled;
        }
        const StandIn& told = found->second;
        const std::string name(message);
        if (name == msg::kCollisionRect) {
            const Rect body{told.x, told.y, told.x + told.width, told.y + told.height};
            object->services->AddCollisionRect(object->handle, &body, told.layer, object->map);
        } else if (name == msg::kDamage || name == msg::kPickMeUp || name == msg::kAttackMe) {
            Got()[object->handle].push_back({name, sender, static_cast<int32_t>(value)});
        }
        const std::map<std::string, int32_t> answers = {
            {msg::kGetPosX, told.x},      {msg::kGetPosY, told.y},
            {msg::kGetWidth, told.width}, {msg::kGetHeight, told.height},
            {msg::kGetLayer, told.layer}, {msg::kGetDir, told.dir},
            {msg::kGetStr, told.str},     {msg::kGetGameHeight, told.gameHeight},
        };
        const auto answer = answers.find(name);
        return answer != answers.end() ? answer->second : msg::kNotHandled;
    }

    bool soundsRecorded_ = false;
    void (*savedPlaySound_)(const char*, int32_t) = nullptr;
};

}  // namespace velquin::testing
