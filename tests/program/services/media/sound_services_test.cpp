// The sound-effect services, called through the engine services table as a
// plug-in calls them, playing into an offline mix.
#include <gtest/gtest.h>

#include <string>

#include "program/media/sound/sound_device.h"
#include "program/services/table/program_services.h"
#include "tests/program/media/sound/offline_sound.h"

namespace velquin::testing {
namespace {

class SoundServicesTest : public OfflineSoundTest {
  protected:
    // The device is shared by the whole process, so one left behind would carry its switch and
    // volume into the next test. It is released before the base fixture takes down its own part.
    void TearDown() override {
        // What the services' shut-down does with the device they made.
        if (SoundDevice::Shared() != nullptr) {
            SoundDevice::Release();
        }
        OfflineSoundTest::TearDown();
    }

    const EngineServices& services_ = GetEngineServices();
};

TEST_F(SoundServicesTest, ANewDeviceIsEnabledAndTheSwitchIsKept) {
    EXPECT_TRUE(services_.IsSoundEnabled());
    services_.SetSoundEnabled(0);
    EXPECT_FALSE(services_.IsSoundEnabled());
    // Any value but 0 switches on, not just 1.
    services_.SetSoundEnabled(7);
    EXPECT_TRUE(services_.IsSoundEnabled());
}

TEST_F(SoundServicesTest, AnEffectPlaysIntoTheMixWithItsPanAndTheVolume) {
    const std::string coin = WriteConstant("coin", 100, 8000);
    services_.PlaySoundEffect(coin.c_str(), 3);
    // Pan 3 leaves one side at the full 8000 and takes the other down to 1. The mix is as long as
    // the effect, so nothing of it is left to add to the next one.
    ExpectFrames(Mix(100), 0, 100, 1, 8000);
    services_.SetSoundVolume(50);
    services_.PlaySoundEffect(coin.c_str(), 0);
    // The volume is not linear: 50 gives 25, not 4000. That is about 50 dB down, 8000 / 316.
    ExpectFrames(Mix(100), 0, 100, 25, 25);
}

TEST_F(SoundServicesTest, EffectsSwitchedOffAndMissingFilesPlayNothing) {
    const std::string coin = WriteConstant("coin", 100, 8000);
    services_.SetSoundEnabled(0);
    services_.PlaySoundEffect(coin.c_str(), 0);
    // Switched on again before anything is mixed, so the silence shows that the first effect was
    // dropped and not merely held back.
    services_.SetSoundEnabled(1);
    services_.PlaySoundEffect("sounds\\nothing.wav", 0);
    services_.PlaySoundEffect(nullptr, 0);
    ExpectFrames(Mix(100), 0, 100, 0, 0);
    // Silence alone could hide an effect that is waiting or playing at no volume; the count rules
    // that out.
    EXPECT_EQ(SoundDevice::Shared()->OneShotCount(), 0u);
}

}  // namespace
}  // namespace velquin::testing
