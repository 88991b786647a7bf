// The sample's sound effects that the build writes into the game folder, read
// by the game's own reader under the names the game plays them by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "os/files/game_files.h"
#include "program/media/sound/wave_samples.h"

namespace velquin::testing {
namespace {

// Loads each listed effect from the built game folder and checks its format, its length and, from
// its samples, its loudness.
TEST(SampleSounds, EveryEffectIsAShortSoundThatIsHeard) {
    // The game directory is process-wide state, so the old one is kept and put back at the end.
    const std::filesystem::path previous = os::GameDirectory();
    os::SetGameDirectory(VELQUIN_GAME_DIR);
    // "bandit-hurt" and "Bandit-hurt" differ only in case, and both spellings have to load.
    for (const char* effect :
         {"use_item", "objpick",     "money",          "levelup",          "walkwater",
          "splash",   "whoosh",      "click",          "quessahit",        "flute",
          "tweet",    "power blow",  "special attack", "special attack 2", "amouse",
          "pig",      "bandit-hurt", "Bandit-hurt",    "Snake-hurt",       "Hornet-hurt",
          "Ooze-hurt"}) {
        const std::string name = std::string("sounds\\") + effect + ".wav";
        SCOPED_TRACE(name);
        WaveSamples samples;
        ASSERT_EQ(LoadWaveSamples(name, samples), kWaveOk);
        EXPECT_EQ(samples.encoding, SampleEncoding::Signed16);
        EXPECT_TRUE(samples.format.samplesPerSec == 22050 || samples.format.samplesPerSec == 44100);
        EXPECT_GT(samples.frames, 0u);
        // Under two seconds: at 22050 samples a second, fewer than 44100 frames.
        EXPECT_LT(samples.frames, 2 * samples.format.samplesPerSec);
        double peak = 0;
        double squares = 0;
        for (uint32_t frame = 0; frame < samples.frames; ++frame) {
            for (uint16_t channel = 0; channel < samples.format.channels; ++channel) {
                const double sample = samples.Sample(frame, channel);
                peak = std::max(peak, std::fabs(sample));
                squares += sample * sample;
            }
        }
        EXPECT_GT(peak, 0.5);
        // Root mean square over all channels' samples. A lone click could pass the peak check, but
        // not this one. With no frames the quotient is not a number, and the comparison fails too.
        EXPECT_GT(std::sqrt(squares / (samples.frames * samples.format.channels)), 0.05);
    }
    os::SetGameDirectory(previous);
}

}  // namespace
}  // namespace velquin::testing
