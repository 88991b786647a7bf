// The heroine's keys: running and walking, the dazed reversal, the drop off a
// ledge, her buttons and their items, the menus, the sound and music keys,
// the position notice and the struggle while frozen.
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "program/text/modes/menu_mode.h"
#include "tests/plugins/player/player_input_fixture.h"

namespace velquin::testing {
namespace {

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Holding RUN slows her to a walk; carrying, the walk is a little faster.
TEST_F(PlayerInputTest, RunningAndWalkingMoveByTheirSpeeds) {
    struct Case {
        bool runHeld;
        bool carrying;
        float perStep;
        int32_t state;
    } const cases[] = {
        {true, false, 3.0f, player_state::kRun},
        {false, false, 5.0f, player_state::kRun},
        {true, true, 4.0f, player_state::kHoldingRun},
        {false, true, 5.0f, player_state::kHoldingRun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "RUN held " << c.runHeld << ", carrying " << c.carrying);
        PutHeroineOnGround(kGrass);
        Data().carrying = c.carrying ? 1 : 0;
        Data().state = c.carrying ? player_state::kHolding : player_state::kStand;
        if (c.runHeld) {
            Hold(key::kShift);
        }
        Hold(key::kRight);
        Steps(3);
        const float before = Data().x;
        Step();
        EXPECT_EQ(Data().x - before, c.perStep);
        EXPECT_EQ(Data().y, kStartY);
        EXPECT_EQ(Data().facing, 1);
        EXPECT_EQ(Data().state, c.state);
        Release(key::kRight);
        Release(key::kShift);
        Step();
        EXPECT_EQ(Data().state, c.carrying ? player_state::kHolding : player_state::kStand)
            << "no key held: she stands again";
    }
}

// Dazed, every direction key acts as its opposite, in movement and facing.
TEST_F(PlayerInputTest, DazedDirectionsActAsTheirOpposites) {
    struct Case {
        uint32_t key;
        bool dazed;
        float dx;
        float dy;
        int32_t facing;
    } const cases[] = {
        {key::kLeft, false, -5, 0, 3}, {key::kLeft, true, 5, 0, 1}, {key::kRight, true, -5, 0, 3},
        {key::kUp, false, 0, -5, 2},   {key::kUp, true, 0, 5, 0},   {key::kDown, true, 0, -5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key << ", dazed " << c.dazed);
        PutHeroineOnGround(kGrass);
        SpecialStateSlot& dazed = Data().specialStates[special_state::kDazed];
        dazed.active = c.dazed ? 1 : 0;
        dazed.timed = 0;
        Hold(c.key);
        Steps(2);
        const float x = Data().x;
        const float y = Data().y;
        Step();
        Release(c.key);
        EXPECT_EQ(Data().x - x, c.dx);
        EXPECT_EQ(Data().y - y, c.dy);
        EXPECT_EQ(Data().facing, c.facing);
        Step();
    }
}

// Down held on a ledge drops her off it once more than 500 ms have passed
// since she began to hold it; letting go starts the wait over, and other
// ground never drops her.
TEST_F(PlayerInputTest, HoldingDownOnALedgeDropsHerOffAfterHalfASecond) {
    struct Case {
        int32_t ground;
        std::vector<uint32_t> holds;  // milliseconds, let go in between
        bool falls;
    } const cases[] = {
        {kLedge, {400, 400}, false},
        {kLedge, {501}, true},
        {kGrass, {700}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "ground " << c.ground << ", first hold " << c.holds.front() << " ms");
        PutHeroineOnGround(c.ground);
        bool fell = false;
        for (uint32_t hold : c.holds) {
            Hold(key::kDown);
            const uint32_t start = os::GetTickCount() + StepClock::kStepMs;
            do {
                Step();
                fell = fell || Data().state == player_state::kFallStart;
            } while (os::GetTickCount() - start < hold);
            Release(key::kDown);
            Step();
            fell = fell || Data().state == player_state::kFallStart;
        }
        EXPECT_EQ(fell, c.falls);
    }
}

// The drop needs the down key itself: dazed, down moves her up and never
// drops her.
TEST_F(PlayerInputTest, ADazedHeroineDoesNotDropOffALedge) {
    PutHeroineOnGround(kLedge);
    Data().specialStates[special_state::kDazed].active = 1;
    Hold(key::kDown);
    Steps(20);
    EXPECT_NE(Data().state, player_state::kFallStart);
    EXPECT_LT(Data().y, kStartY);
}

// The first button talks or uses when she has nothing in her hands (with
// nobody in front and nothing on the button she attacks, in the same step);
// with something in them, either button throws it the way she faces.
TEST_F(PlayerInputTest, AButtonThrowsWhatSheCarriesElseTheFirstOneUses) {
    struct Case {
        uint32_t key;
        bool carrying;
        int32_t state;
        uint8_t firstButton;
    } const cases[] = {
        {key::kSpace, false, player_state::kAttack, 1},
        {key::kSpace, true, player_state::kThrowing, 1},
        {key::kControl, true, player_state::kThrowing, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key << ", carrying " << c.carrying);
        PutHeroineOnGround(kGrass);
        const uint32_t carried = Probe("CARRIED");
        PlayerData& data = Data();
        data.state = c.carrying ? player_state::kHolding : player_state::kStand;
        data.carrying = c.carrying ? 1 : 0;
        data.carriedObject = c.carrying ? carried : 0;
        data.facing = 3;
        data.firstButtonInUse = 0xFF;
        Press(c.key);
        EXPECT_EQ(Data().state, c.state);
        EXPECT_EQ(Data().firstButtonInUse, c.firstButton);
        EXPECT_EQ(Data().carrying, 0);
        EXPECT_EQ(Contains(TakeLog(), "message " + std::to_string(carried) + " LAUNCH 3"),
                  c.carrying);
        services().DestroyObject(carried);
        Data().state = player_state::kStand;
    }
}

TEST_F(PlayerInputTest, TheFirstButtonDoesNothingWhenSheMayNotTalk) {
    Data().mayTalk = 0;
    Press(key::kSpace);
    EXPECT_EQ(Data().state, player_state::kStand);
    EXPECT_EQ(Data().firstButtonInUse, 1);
}

// The second button's item acts by its type: used at once (by her, and gone
// from the button when none is left), a weapon strikes, armour does nothing;
// an empty button strikes bare-handed.
TEST_F(PlayerInputTest, TheSecondButtonsItemActsByItsType) {
    struct Case {
        const char* item;  // null: nothing on the button
        int32_t count;
        int32_t state;
        bool used;
        bool keptOnButton;
    } const cases[] = {
        {"Herb", 2, player_state::kStand, true, true},
        {"Herb", 1, player_state::kStand, true, false},
        {"Wooden Dagger", 1, player_state::kAttack, false, true},
        {"Cloth Shirt", 1, player_state::kStand, false, true},
        {nullptr, 0, player_state::kAttack, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item != nullptr ? c.item : "no item");
        PutHeroineOnGround(kGrass);
        const uint32_t item = c.item != nullptr ? GiveItem(c.item, c.count) : 0;
        ASSERT_TRUE(c.item == nullptr || item != 0);
        Data().secondButtonItem = item;
        Data().firstButtonInUse = 1;
        Press(key::kControl);
        EXPECT_EQ(Data().state, c.state);
        EXPECT_EQ(Data().firstButtonInUse, 0);
        EXPECT_EQ(Contains(TakeItemLog(), UseLine(item)), c.used);
        EXPECT_EQ(Data().secondButtonItem, c.keptOnButton ? item : 0u);
        Data().state = player_state::kStand;
        Data().secondButtonItem = 0;
        if (c.item != nullptr) {
            services().RemoveInventoryItem(Data().inventory, c.item, 100);
        }
    }
}

// The power-move item is used by her on SPECIALATTACK.
TEST_F(PlayerInputTest, TheSpecialAttackUsesThePowerMoveItem) {
    const uint32_t item = GiveItem("Peach", 3);
    ASSERT_NE(item, 0u);
    Data().powerMoveItem = item;
    Press(key::kX);
    EXPECT_TRUE(Contains(TakeItemLog(), UseLine(item)));
    EXPECT_EQ(Data().powerMoveItem, item);
}

// A button whose item the inventory has since destroyed is emptied, not read.
TEST_F(PlayerInputTest, AButtonWhoseItemIsGoneIsEmptied) {
    struct Case {
        uint32_t key;
        uint32_t PlayerData::*slot;
        int32_t state;
    } const cases[] = {
        {key::kControl, &PlayerData::secondButtonItem, player_state::kAttack},
        {key::kX, &PlayerData::powerMoveItem, player_state::kStand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key);
        PutHeroineOnGround(kGrass);
        const uint32_t item = GiveItem("Wooden Dagger", 1);
        ASSERT_NE(item, 0u);
        services().RemoveInventoryItem(Data().inventory, "Wooden Dagger", 1);
        ASSERT_EQ(services().GetInventoryItemName(Data().inventory, item), nullptr);
        Data().*c.slot = item;
        Press(c.key);
        EXPECT_EQ(Data().*c.slot, 0u);
        EXPECT_EQ(Data().state, c.state);
        Data().state = player_state::kStand;
    }
}

// ESCAPE and HELP open their menus through her, over the active play mode
// only: under another mode she reads no keys.
TEST_F(PlayerInputTest, MenuKeysOpenTheirMenusOverTheActivePlayModeOnly) {
    struct Case {
        uint32_t key;
        const char* menu;
    } const cases[] = {
        {key::kEscape, "replay_menu"},
        {key::kF1, "help"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        auto* other = new StubMenu(manager_->ModeDisplay());
        manager_->AppendMode(other, true);
        const size_t modes = manager_->Modes().size();
        Press(c.key);
        EXPECT_EQ(manager_->Modes().size(), modes) << "another mode has the attention";
        manager_->CloseMode(other);
        ASSERT_EQ(manager_->ActiveMode(), play_);
        Steps(2);

        Hold(c.key);
        Step();
        Release(c.key);
        MenuMode* opened = manager_->FindMenu(c.menu);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(manager_->ActiveMode(), opened);
        manager_->CloseMode(opened);
        manager_->SetActiveMode(play_);
        Steps(2);
    }
}

// INVENTORY makes her the speaker of the inventory screen it opens.
TEST_F(PlayerInputTest, TheInventoryKeyMakesHerTheSpeaker) {
    ASSERT_NE(services().GetSpeaker(), Heroine());
    Hold(key::kI);
    Step();
    EXPECT_EQ(services().GetSpeaker(), Heroine());
    EXPECT_NE(manager_->FindMenu("invmenu"), nullptr);
}

// One press of SOUND, however long held, switches the sound once and says so
// once.
TEST_F(PlayerInputTest, OnePressOfSoundSwitchesItOnceWithOneNotice) {
    struct Case {
        bool on;
        const char* call;
        const char* notice;
    } const cases[] = {{true, "sound 0", "Sound Off"}, {false, "sound 1", "Sound On"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        services().CloseNotices();
        RecordAudio(c.on, false, false);
        Press(key::kF2, 5);
        Steps(2);
        EXPECT_EQ(AudioRecord::calls, std::vector<std::string>{c.call});
        EXPECT_EQ(AudioRecord::sound, !c.on);
        EXPECT_EQ(Notices(), std::vector<std::string>{c.notice});
    }
}

// MUSIC switches MIDI and CD music on together, starting the map's song and
// track, only when both are off; otherwise both go off and stop.
TEST_F(PlayerInputTest, MusicSwitchesBothKindsOfMusicTogether) {
    const std::vector<std::string> on = {"cd 1", "music 1", "play meadow.mid 0", "track 4 0"};
    const std::vector<std::string> off = {"cd 0", "music 0", "stop cd", "stop music"};
    struct Case {
        bool music;
        bool cdMusic;
        const std::vector<std::string>* calls;
        const char* notice;
    } const cases[] = {
        {false, false, &on, "Music On"},
        {true, false, &off, "Music Off"},
        {false, true, &off, "Music Off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "music " << c.music << ", CD " << c.cdMusic);
        services().CloseNotices();
        RecordAudio(true, c.music, c.cdMusic);
        Press(key::kF3);
        EXPECT_EQ(AudioRecord::calls, *c.calls);
        EXPECT_EQ(Notices(), std::vector<std::string>{c.notice});
    }
}

// AUTOSAVE says so and writes "save\AutoSave.sav" into the game folder. The
// folder is one of this test's own, so that no other test's autosave is
// touched.
TEST_F(PlayerInputTest, AutoSaveWritesTheAutoSaveIntoTheGameFolder) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velquin-autosave-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path gameFolder = os::GameDirectory();
    os::SetGameDirectory(folder);
    Hold(key::kF6);
    Step();
    os::SetGameDirectory(gameFolder);
    Release(key::kF6);
    const bool written = std::filesystem::is_regular_file(folder / "save" / "AutoSave.sav");
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(written);
    EXPECT_EQ(Notices(), std::vector<std::string>{"Saving game: AutoSave"});
}

// The digit of her party number, pressed last, shows where she stands, in
// place of the other notices, step after step until another key is pressed.
TEST_F(PlayerInputTest, HerDigitShowsHerPosition) {
    struct Case {
        uint32_t key;
        std::vector<std::string> notices;
    } const cases[] = {
        {key::kDigit0 + 2, {"QUESSA: 100, 50, Layer: 1"}},
        {key::kDigit0 + 3, {"Other."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key);
        Press(c.key);
        Step();
        services().CloseNotices();
        services().ShowNotice("Other.", 0);
        Steps(3);
        EXPECT_EQ(Notices(), c.notices);
    }
}

// Frozen, either button strikes at the nearest spell of class "Magic", with a
// click; not frozen, the buttons leave spells alone.
TEST_F(PlayerInputTest, FrozenSheStrugglesAgainstTheSpell) {
    struct Case {
        uint32_t key;
        bool frozen;
    } const cases[] = {
        {key::kSpace, true},
        {key::kControl, true},
        {key::kControl, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key << ", frozen " << c.frozen);
        PutHeroineOnGround(kGrass);
        const uint32_t spell = Probe("Magic");
        Data().specialStates[special_state::kFrozen].active = c.frozen ? 1 : 0;
        RecordAudio(true, false, false);
        Press(c.key);
        EXPECT_EQ(Contains(TakeLog(), "message " + std::to_string(spell) + " DAMAGE 2"), c.frozen);
        EXPECT_EQ(Contains(AudioRecord::calls, "effect sounds\\click.wav"), c.frozen);
        services().DestroyObject(spell);
        Data().state = player_state::kStand;
    }
}

}  // namespace
}  // namespace velquin::testing

namespace velquin::testing {
namespace {

// The first button's item chooses her blow: fists (one of three blows) with
// nothing or a weapon of no set of its own, the throw with shuriken.
TEST_F(PlayerInputTest, HerAttackShowsTheBlowOfTheItemInHand) {
    struct Case {
        const char* item;
        int32_t animation;  // of her weapon animations
    } const cases[] = {{nullptr, 3}, {"Wooden Dagger", 3}, {"Bronze Shuriken", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item != nullptr ? c.item : "no item");
        PutHeroineOnGround(kGrass);
        Data().facing = 1;
        Data().firstButtonItem = c.item != nullptr ? GiveItem(c.item, 3) : 0;
        Press(key::kSpace);
        ASSERT_EQ(Data().state, player_state::kAttack);
        const int32_t sequence = Data().facing + (c.animation == 3 ? 4 * Data().gloveAttack : 0);
        EXPECT_TRUE(IsFrameOf(Data().lastImage, Data().weaponAnimations[c.animation], sequence));
        EXPECT_EQ(Data().pictureOffsetX, -16);
        Data().state = player_state::kStand;
    }
}

}  // namespace
}  // namespace velquin::testing
