/*
 * Turns a track's WAV file into interleaved stereo floats at the mixer's rate. LoadDiscTrack reads
 * the whole file, parses it, decodes it and resamples the result, and a step that fails ends the
 * load with null.
 */
#include "program/media/cd/disc_track.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

#include "os/audio/mixer.h"
#include "os/system/debug_log.h"
#include "program/media/sound/wave_file.h"
#include "program/media/sound/wave_samples.h"

namespace velquin {

namespace fs = std::filesystem;

namespace {

// An hour of CD audio and then some: a larger file is not a track.
constexpr uintmax_t kMostTrackBytes = 1024ull * 1024 * 1024;

bool ReadWhole(const fs::path& file, std::vector<uint8_t>& bytes, const char*& reason) {
    std::error_code error;
    const uintmax_t size = fs::file_size(file, error);
    if (error) {
        reason = "cannot be opened";
        return false;
    }
    // Checked before the buffer is sized, so an oversized file never costs its memory.
    if (size > kMostTrackBytes) {
        reason = "too large for a track";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    bytes.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank after its size was taken gives a short read and is refused.
    if (!in || static_cast<size_t>(in.gcount()) != bytes.size()) {
        reason = "cannot be read";
        return false;
    }
    return true;
}

float ChannelSample(const WaveSamples& samples, uint32_t frame, uint16_t channel) {
    // A mono sound feeds its one channel to both sides.
    return samples.Sample(frame, samples.format.channels == 1 ? 0 : channel);
}

// Linear interpolation from the sound's rate to the mixer's.
std::shared_ptr<DiscTrack> Resampled(const WaveSamples& samples) {
    auto track = std::make_shared<DiscTrack>();
    if (samples.frames == 0) {
        // A sound without frames gives an empty track, not null.
        return track;
    }
    // Source frames per output frame: a 22050 Hz sound on a 44100 Hz mixer would give 0.5, and so
    // twice as many frames.
    const double step = static_cast<double>(samples.format.samplesPerSec) / os::kMixRate;
    const auto outFrames = static_cast<size_t>(samples.frames / step);
    track->frames.reserve(outFrames * 2);
    for (size_t i = 0; i < outFrames; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto first = static_cast<uint32_t>(at);
        // The last source frame has no successor and is blended with itself, which keeps the read
        // inside the sound.
        const uint32_t second = first + 1 < samples.frames ? first + 1 : first;
        // At position 2.25 the result is frame 2 plus a quarter of the way to frame 3.
        const auto part = static_cast<float>(at - first);
        for (uint16_t channel = 0; channel < 2; ++channel) {
            const float a = ChannelSample(samples, first, channel);
            const float b = ChannelSample(samples, second, channel);
            track->frames.push_back(a + (b - a) * part);
        }
    }
    return track;
}

}  // namespace

fs::path TrackFilePath(const fs::path& disc, int track) {
    char name[32];
    std::snprintf(name, sizeof name, "track%02d.wav", track);
    return disc / name;
}

std::shared_ptr<const DiscTrack> LoadDiscTrack(const fs::path& file) {
    std::vector<uint8_t> bytes;
    const char* reason = "";
    WaveFile wave;
    WaveSamples samples;
    if (!ReadWhole(file, bytes, reason) || ReadWave(bytes, wave, reason) != kWaveOk) {
        os::DebugLog("%s: no disc track (%s)", file.c_str(), reason);
        return nullptr;
    }
    if (DecodeWave(wave, samples) != kWaveOk) {
        os::DebugLog("%s: no disc track (a format the mixer cannot play)", file.c_str());
        return nullptr;
    }
    return Resampled(samples);
}

}  // namespace velquin
