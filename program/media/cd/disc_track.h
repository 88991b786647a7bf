// A disc track decoded into memory at the mixer's rate, ready for the audio
// thread to play without reading any file.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

namespace velquin {

// Interleaved stereo float frames (-1 to 1) at the mixer's rate.
struct DiscTrack {
    std::vector<float> frames;
    size_t FrameCount() const { return frames.size() / 2; }
};

// "track%02d.wav" in the disc folder.
std::filesystem::path TrackFilePath(const std::filesystem::path& disc, int track);

// Reads and decodes the track's WAV file (any format the sounds use, any
// rate); null, with one debug-log line naming the file, when it cannot.
std::shared_ptr<const DiscTrack> LoadDiscTrack(const std::filesystem::path& file);

}  // namespace velquin
