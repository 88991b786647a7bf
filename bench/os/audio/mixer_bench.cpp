// Mixing one second of 32 voices offline (looping one-second sounds of every
// format the effects use: 16-bit stereo and mono, 8-bit, float; at 44100 and
// 22050 Hz, so half of them are resampled; each with its own gains), alone
// and with the town's song, against the second of real time that the sound
// lasts. `ratio` is mixing time / one second: the share of a processor the
// audio thread needs for such a scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "os/audio/mixer.h"
#include "os/files/game_files.h"
#include "program/media/music/midi_player.h"

namespace os {
namespace {

constexpr int kVoices = 32;

WaveFormat FormatFor(int voice) {
    WaveFormat format;
    format.formatTag = voice % 4 == 3 ? kWaveFormatIeeeFloat : kWaveFormatPcm;
    format.channels = voice % 2 == 0 ? 2 : 1;
    format.bitsPerSample = voice % 4 == 3 ? 32 : (voice % 4 == 1 ? 8 : 16);
    format.samplesPerSec = voice % 8 < 4 ? 44100 : 22050;
    format.blockAlign = static_cast<uint16_t>(format.channels * format.bitsPerSample / 8);
    format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
    return format;
}

// Looping one-second noises of every format, each voice with its own gains.
std::vector<std::unique_ptr<Voice>> PlayNoises(Mixer& mixer) {
    std::mt19937 random(1);
    std::vector<std::unique_ptr<Voice>> voices;
    for (int i = 0; i < kVoices; ++i) {
        const WaveFormat format = FormatFor(i);
        std::vector<uint8_t> noise(format.avgBytesPerSec);
        for (uint8_t& byte : noise) {
            byte = static_cast<uint8_t>(random());
        }
        if (format.formatTag == kWaveFormatIeeeFloat) {
            auto* samples = reinterpret_cast<float*>(noise.data());
            for (size_t s = 0; s < noise.size() / 4; ++s) {
                samples[s] = static_cast<float>(random() % 2001) / 1000.0f - 1.0f;
            }
        }
        voices.push_back(mixer.CreateVoice(format, noise.size()));
        voices.back()->Write(0, noise.data(), noise.size());
        voices.back()->SetGains(0.1f + 0.02f * static_cast<float>(i), 0.7f);
        voices.back()->Play(true);
    }
    return voices;
}

// Times each second that `mixer` mixes.
void TimeSeconds(benchmark::State& state, Mixer& mixer) {
    std::vector<int16_t> out(static_cast<size_t>(kMixRate) * 2);
    std::chrono::duration<double> mixing{0};
    while (state.KeepRunning()) {
        const auto start = std::chrono::steady_clock::now();
        mixer.Render(out.data(), kMixRate);
        benchmark::ClobberMemory();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        mixing += took;
        state.SetIterationTime(took.count());
    }
    const double seconds = static_cast<double>(state.iterations());
    state.counters["mix_ms_per_second"] = mixing.count() / seconds * 1e3;
    state.counters["ratio"] = mixing.count() / seconds;
}

void MixASecondOf32Voices(benchmark::State& state) {
    std::unique_ptr<Mixer> mixer = Mixer::Open(MixerBackend::Offline);
    const std::vector<std::unique_ptr<Voice>> voices = PlayNoises(*mixer);
    TimeSeconds(state, *mixer);
}

// The same voices with the town's song played by the MIDI player, which the
// synth renders on the audio thread as the mixer asks.
void MixASecondOf32VoicesAndTheTownSong(benchmark::State& state) {
    std::unique_ptr<Mixer> offline = Mixer::Open(MixerBackend::Offline);
    Mixer& mixer = *offline;
    InstallSharedMixer(std::move(offline));
    SetGameDirectory(VELQUIN_TEST_GAME_DIR);
    velquin::MidiPlayer* player = velquin::AcquireMidiPlayer();
    if (player == nullptr || !player->Load("town.mid") || !player->Play(true)) {
        state.SkipWithError("the town's song does not play (no SoundFont?)");
    } else {
        const std::vector<std::unique_ptr<Voice>> voices = PlayNoises(mixer);
        TimeSeconds(state, mixer);
    }
    if (player != nullptr) {
        velquin::ReleaseMidiPlayer();
    }
    InstallSharedMixer(nullptr);
}

BENCHMARK(MixASecondOf32Voices)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MixASecondOf32VoicesAndTheTownSong)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace os

BENCHMARK_MAIN();
