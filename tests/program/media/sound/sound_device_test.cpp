// The sound device and its effects on an offline mixer: gains from volume and
// pan, one-shots summed in the mix, the limit of one-shots, and sounds that
// cannot be made or played.
#include "program/media/sound/sound_device.h"

#include <gtest/gtest.h>

#include <string>

#include "os/system/debug_log.h"
#include "program/media/sound/wave_sound.h"
#include "tests/program/media/sound/offline_sound.h"

namespace velquin::testing {
namespace {

// A gain is 10 to the power of hundredths / 2000, so -600 gives 10^-0.3 = 0.501187. Pan takes its
// amount off the side it points away from, and volume and pan add up before the power is taken:
// -600 with pan -7500 puts the right side at -8100, which is 0.0000891251. A side at -10000 or
// lower is exactly silent, so -4000 with pan 7000 expects 0 on the left, not a tiny remainder.
TEST(SoundGains, VolumeAndPanLowerEachSideInHundredthsOfADecibel) {
    struct Case {
        int32_t volume;
        int32_t pan;
        float left;
        float right;
    };
    for (const Case& c : {
             Case{0, 0, 1.0f, 1.0f},
             Case{-600, 0, 0.501187f, 0.501187f},
             Case{-10000, 0, 0.0f, 0.0f},
             Case{0, -7500, 1.0f, 0.000177828f},
             Case{0, 7500, 0.000177828f, 1.0f},
             Case{-600, -7500, 0.501187f, 0.0000891251f},
             Case{0, kPanLeft, 1.0f, 0.0f},
             Case{0, kPanRight, 0.0f, 1.0f},
             Case{-4000, 7000, 0.0f, 0.01f},
             // Beyond the ranges: clamped.
             Case{500, 20000, 0.0f, 1.0f},
             Case{-20000, 0, 0.0f, 0.0f},
         }) {
        const StereoGains gains = SoundGains(c.volume, c.pan);
        // The tolerance is a ten-thousandth of the expected gain, so the very small gains are held
        // as tightly as the large ones. The added 1e-9 leaves room where 0 is expected, yet is far
        // below 0.00001, the gain that -10000 would have without the cut to silence.
        EXPECT_NEAR(gains.left, c.left, c.left * 1e-4f + 1e-9f) << c.volume << " " << c.pan;
        EXPECT_NEAR(gains.right, c.right, c.right * 1e-4f + 1e-9f) << c.volume << " " << c.pan;
    }
}

TEST(OneShotPan, TheRightFlagWinsOverTheLeft) {
    EXPECT_EQ(OneShotPan(0), 0);
    EXPECT_EQ(OneShotPan(kOneShotLeft), -75);
    EXPECT_EQ(OneShotPan(kOneShotRight), 75);
    EXPECT_EQ(OneShotPan(kOneShotLeft | kOneShotRight), 75);
    // A bit that is neither of the two flags leaves the sound in the middle.
    EXPECT_EQ(OneShotPan(4), 0);
}

class SoundDeviceTest : public OfflineSoundTest {
  protected:
    // The device is acquired once the base fixture is up and released before that is taken down,
    // so it is in use only while the offline mixer's fixture stands.
    void SetUp() override {
        OfflineSoundTest::SetUp();
        device_ = SoundDevice::Acquire();
    }
    void TearDown() override {
        SoundDevice::Release();
        OfflineSoundTest::TearDown();
    }

    // Shared, not owned: the pointer is good until the Release that pairs with the last Acquire. A
    // test that releases the device itself must acquire it again, because TearDown releases it
    // once more.
    SoundDevice* device_ = nullptr;
};

TEST_F(SoundDeviceTest, AOneShotSoundsOnceWithItsFlagsPan) {
    const std::string coin = WriteConstant("coin", 100, 8000);
    struct Case {
        int32_t flags;
        int left;
        int right;
    };
    // Pan 75 lowers the other side by 75 dB: 8000 becomes 1.4.
    for (const Case& c :
         {Case{0, 8000, 8000}, Case{kOneShotLeft, 8000, 1}, Case{kOneShotRight, 1, 8000},
          Case{kOneShotLeft | kOneShotRight, 1, 8000}}) {
        SCOPED_TRACE(c.flags);
        device_->PlayOneShot(coin, c.flags);
        // The sound is 100 frames long, so the last 50 of the 150 show that it does not start
        // over.
        const std::vector<int16_t> mix = Mix(150);
        ExpectFrames(mix, 0, 100, c.left, c.right);
        ExpectFrames(mix, 100, 150, 0, 0);
        // Draining frees the finished one-shot, so the next case starts without it.
        os::SharedMixer().DrainEvents();
    }
}

// While both run the mix holds 8000 - 3000 = 5000. From frame 100 the longer sound goes on alone
// at 8000, and from frame 200 nothing is left.
TEST_F(SoundDeviceTest, OneShotsAtOnceAreSummed) {
    device_->PlayOneShot(WriteConstant("long", 200, 8000), 0);
    device_->PlayOneShot(WriteConstant("short", 100, -3000), 0);
    const std::vector<int16_t> mix = Mix(250);
    ExpectFrames(mix, 0, 100, 5000, 5000);
    ExpectFrames(mix, 100, 200, 8000, 8000);
    ExpectFrames(mix, 200, 250, 0, 0);
}

// At 50 percent the gain is 10^(-50/20) = 0.00316, which makes 8000 into 25. At 0 the sound is
// gone, and -5 and 150 behave as 0 and 100.
TEST_F(SoundDeviceTest, TheDeviceVolumeLowersTheSoundsLoadedAfterIt) {
    const std::string coin = WriteConstant("coin", 100, 8000);
    struct Case {
        int32_t volume;
        int expected;
    };
    // Percent below 100 lowers the sound by as many decibels: 50 is -50 dB.
    for (const Case& c :
         {Case{100, 8000}, Case{50, 25}, Case{0, 0}, Case{-5, 0}, Case{150, 8000}}) {
        SCOPED_TRACE(c.volume);
        // The volume is set before each sound is made, since it is the volume at that moment that
        // the sound takes on.
        device_->SetVolume(c.volume);
        device_->PlayOneShot(coin, 0);
        ExpectFrames(Mix(100), 0, 100, c.expected, c.expected);
        os::SharedMixer().DrainEvents();
    }
}

TEST_F(SoundDeviceTest, TheThirtyThirdOneShotEndsTheOldest) {
    // The oldest sound is a hundred times louder than the others, so the sum tells which one was
    // ended and not merely that one was.
    device_->PlayOneShot(WriteConstant("oldest", 1000, 1000), 0);
    const std::string others = WriteConstant("other", 1000, 10);
    // Counting starts at 1 because the oldest sound already fills the first place.
    for (size_t sound = 1; sound < kMostOneShots; ++sound) {
        device_->PlayOneShot(others, 0);
    }
    EXPECT_EQ(device_->OneShotCount(), kMostOneShots);
    ExpectFrames(Mix(10), 0, 10, 1000 + 31 * 10, 1000 + 31 * 10);
    device_->PlayOneShot(others, 0);
    EXPECT_EQ(device_->OneShotCount(), kMostOneShots);
    // The sum falls from 1310 to 320: the loud sound is gone and the new quiet one has taken its
    // place. Had a quiet one been ended instead, the sum would still be 1310.
    ExpectFrames(Mix(10), 0, 10, 32 * 10, 32 * 10);
}

TEST_F(SoundDeviceTest, AFinishedOneShotIsFreedWhenTheEventsAreDrained) {
    device_->PlayOneShot(WriteConstant("coin", 100, 8000), 0);
    EXPECT_EQ(device_->OneShotCount(), 1u);
    // Half of the 100 frames are mixed, so there is no end to report yet and the drain handles no
    // event.
    Mix(50);
    EXPECT_EQ(os::SharedMixer().DrainEvents(), 0u);
    EXPECT_EQ(device_->OneShotCount(), 1u);
    // The sound ends 50 frames into this mix, but mixing does not free it. The count drops when
    // DrainEvents handles the end, so a caller that never drains keeps finished sounds in the
    // count.
    Mix(100);
    EXPECT_EQ(device_->OneShotCount(), 1u);
    EXPECT_EQ(os::SharedMixer().DrainEvents(), 1u);
    EXPECT_EQ(device_->OneShotCount(), 0u);
}

TEST_F(SoundDeviceTest, AOneShotThatCannotBeMadeIsFreedAtOnceAndNamesItsFile) {
    struct Case {
        const char* name;
        std::string bytes;  // empty: no file
        int32_t code;
    };
    const std::string sound(64, '\x10');
    // The cases fail at different steps: opening the file, reading its RIFF header, and accepting
    // its format. Whatever the step, the one-shot must leave the count at 0 and one line in the
    // log.
    for (const Case& c : {
             Case{"missing", "", kWaveCannotOpen},
             Case{"notriff", "this is not a sound file at all", kWaveDamaged},
             Case{"adpcm",
                  Riff("WAVE", ExtendedFormat({.tag = 2, .bits = 4, .blockAlign = 256},
                                              std::string(2, '\0')) +
                                   Chunk("data", sound)),
                  kWaveBadFormat},
             Case{"pcm24", WaveBytes({.bits = 24}, sound), kWaveBadFormat},
             Case{"zerorate", WaveBytes({.rate = 0, .averageBytesPerSecond = 0}, sound),
                  kWaveBadFormat},
         }) {
        SCOPED_TRACE(c.name);
        // A case without bytes writes no file, so its name is put together here in the form the
        // game uses.
        const std::string name = c.bytes.empty() ? std::string("sounds\\") + c.name + ".wav"
                                                 : WriteFile(c.name, c.bytes);
        os::DebugLogCapture log;
        device_->PlayOneShot(name, 0);
        EXPECT_EQ(device_->OneShotCount(), 0u);
        // The lines are counted before the wave below loads the same file, so they are the
        // one-shot's alone.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(name), std::string::npos) << log.Lines()[0];
        // The one-shot shows its failure just through the log, so the code is read from a
        // WaveSound that loads the same name.
        WaveSound wave;
        EXPECT_FALSE(wave.Load(name, device_));
        EXPECT_EQ(wave.LastError(), c.code);
        EXPECT_FALSE(wave.IsLoaded());
    }
    ExpectFrames(Mix(64), 0, 64, 0, 0);
}

TEST_F(SoundDeviceTest, EffectsSwitchedOffPlayNothingAndKeepNothing) {
    const std::string coin = WriteConstant("coin", 100, 8000);
    device_->SetEnabled(false);
    os::DebugLogCapture log;
    device_->PlayOneShot(coin, 0);
    EXPECT_EQ(device_->OneShotCount(), 0u);
    // Being switched off is not a failure, so unlike a file that cannot be read it writes no line.
    EXPECT_TRUE(log.Lines().empty());
    ExpectFrames(Mix(100), 0, 100, 0, 0);
    device_->SetEnabled(true);
    device_->PlayOneShot(coin, 0);
    // The sound is heard once at 8000: the one asked for while effects were off was not kept for
    // later.
    ExpectFrames(Mix(100), 0, 100, 8000, 8000);
}

TEST_F(SoundDeviceTest, AWaveSoundLoopsStopsAndPlaysOnFromWhereItStopped) {
    // Each frame holds ten times its own number, so a sample in the mix tells the place in the
    // sound it came from.
    std::string ramp;
    for (int frame = 0; frame < 100; ++frame) {
        ramp += Le16(static_cast<uint16_t>(frame * 10));
    }
    WaveSound wave;
    ASSERT_TRUE(
        wave.Load(WriteFile("ramp", WaveBytes({.channels = 1, .rate = 44100}, ramp)), device_));
    // 200 bytes at 88200 bytes per second are 2.27 ms, cut to 2.
    EXPECT_EQ(wave.LengthMs(), 200u * 1000 / (44100 * 2));
    ASSERT_TRUE(wave.Play(true));
    EXPECT_TRUE(wave.IsLooping());
    // 250 frames are two and a half rounds of the 100, so the sound is stopped at its frame 50.
    std::vector<int16_t> mix = Mix(250);
    for (size_t frame : {0u, 99u, 100u, 199u, 249u}) {
        EXPECT_NEAR(mix[frame * 2], static_cast<int>(frame % 100 * 10), 1) << frame;
    }
    ASSERT_TRUE(wave.Stop());
    EXPECT_FALSE(wave.IsLooping());
    ExpectFrames(Mix(20), 0, 20, 0, 0);
    ASSERT_TRUE(wave.Play(false));
    mix = Mix(60);
    // Frame 50 holds 500, which shows that Stop kept the place. Without looping just 50 frames
    // remain, and silence follows.
    EXPECT_NEAR(mix[0], 500, 1);
    ExpectFrames(mix, 50, 60, 0, 0);
    // Played out: from the start again, at -6 dB on the left alone.
    ASSERT_TRUE(wave.SetPan(-100));
    // 94 is 6 below 100, hence -6 dB and a gain of 0.501187.
    ASSERT_TRUE(wave.SetVolume(94));
    ASSERT_TRUE(wave.Play(false));
    mix = Mix(11);
    // Left and right alternate in the mix, so index 20 is frame 10 on the left, where the ramp
    // holds 100, and index 21 is the same frame on the right.
    EXPECT_NEAR(mix[20], 100 * 0.501187, 1);
    EXPECT_EQ(mix[21], 0);
}

TEST_F(SoundDeviceTest, AnUnloadedWaveSoundAnswersFalse) {
    WaveSound wave;
    EXPECT_FALSE(wave.Play(false));
    EXPECT_FALSE(wave.Stop());
    EXPECT_FALSE(wave.SetVolume(50));
    EXPECT_FALSE(wave.SetPan(10));
    EXPECT_FALSE(wave.SetFrequency(22050));
    EXPECT_FALSE(wave.SetOnEnd([] {}));
    EXPECT_FALSE(wave.IsPlaying());
    // The file itself is good; the load is refused because no device is given.
    EXPECT_FALSE(wave.Load(WriteConstant("coin", 10, 1), nullptr));
}

TEST_F(SoundDeviceTest, TheDeviceIsSharedWhileItHasUsers) {
    device_->SetVolume(30);
    device_->SetEnabled(false);
    SoundDevice* again = SoundDevice::Acquire();
    EXPECT_EQ(again, device_);
    EXPECT_EQ(again->Volume(), 30);
    // The two releases pair with the Acquire in SetUp and the one above. After the second nobody
    // uses the device, so the next Acquire starts from volume 100 with effects on. The state is
    // compared and not the address, since a new device may lie where the old one did. That last
    // Acquire is the one TearDown releases.
    SoundDevice::Release();
    SoundDevice::Release();
    device_ = SoundDevice::Acquire();
    EXPECT_EQ(device_->Volume(), 100);
    EXPECT_TRUE(device_->IsEnabled());
}

TEST(SoundDeviceWithoutCard, PlaysNothingAndSaysSoOnce) {
    // The mixer without a backend has to be in place before the device is acquired. At the end the
    // device is released first and the mixer removed after it.
    os::InstallSharedMixer(os::Mixer::Open(os::MixerBackend::None));
    SoundDevice* device = SoundDevice::Acquire();
    EXPECT_FALSE(device->IsReady());
    // Capturing starts after Acquire, so the single line counted is the one for the sound that
    // could not be played.
    os::DebugLogCapture log;
    device->PlayOneShot("sounds\\money.wav", kOneShotRight);
    EXPECT_EQ(device->OneShotCount(), 0u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("sounds\\money.wav"), std::string::npos);
    WaveSound wave;
    EXPECT_FALSE(wave.Load("sounds\\money.wav", device));
    EXPECT_FALSE(wave.Play(false));
    SoundDevice::Release();
    os::InstallSharedMixer(nullptr);
}

}  // namespace
}  // namespace velquin::testing
