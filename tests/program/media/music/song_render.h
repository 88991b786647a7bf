// What a song sounds like played by the synth alone, as the mixer would write
// it, and how alike two recordings are: what the program plays is held
// against these renders.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "program/media/music/midi_file.h"
#include "program/media/music/midi_player.h"
#include "program/media/music/midi_synth.h"
#include "program/media/music/song_sequencer.h"

namespace velquin::testing {

using Samples = std::vector<int16_t>;

// A mixed sample as the mixer writes it.
inline int16_t AsMixed(float sample) {
    return static_cast<int16_t>(std::lrint(std::clamp(sample * 32768.0f, -32768.0f, 32767.0f)));
}

// The first `frames` stereo frames of the song file at `path`, looping; empty
// when the file or the SoundFont does not load.
inline Samples RenderSongAlone(const std::string& path, size_t frames) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    const std::optional<MidiFile> file = ReadMidiFile(bytes, path);
    const std::optional<StreamSong> song = file ? ConvertMidiFile(*file, path) : std::nullopt;
    std::unique_ptr<MidiSynth> synth = MidiSynth::Create(kDefaultSoundFont, kMusicSampleRate);
    if (!song || synth == nullptr) {
        return {};
    }
    SongSequencer sequencer(*synth);
    sequencer.Start(*song, true);
    std::vector<float> out(frames * 2, 0.0f);
    sequencer.Render(out.data(), frames);
    Samples mixed(out.size());
    std::ranges::transform(out, mixed.begin(), AsMixed);
    return mixed;
}

inline bool Silent(const Samples& samples) {
    return std::ranges::all_of(samples, [](int16_t sample) { return sample == 0; });
}

// The correlation coefficient of `a` from sample `offset` on with the whole of
// `b` (0 when either is flat or `a` is too short).
inline double Correlation(const Samples& a, size_t offset, const Samples& b) {
    if (offset + b.size() > a.size() || b.empty()) {
        return 0.0;
    }
    const double n = static_cast<double>(b.size());
    double sumA = 0, sumB = 0, sumAA = 0, sumBB = 0, sumAB = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double x = a[offset + i];
        const double y = b[i];
        sumA += x;
        sumB += y;
        sumAA += x * x;
        sumBB += y * y;
        sumAB += x * y;
    }
    const double spreadA = sumAA - sumA * sumA / n;
    const double spreadB = sumBB - sumB * sumB / n;
    if (spreadA <= 0 || spreadB <= 0) {
        return 0.0;
    }
    return (sumAB - sumA * sumB / n) / std::sqrt(spreadA * spreadB);
}

}  // namespace velquin::testing
