// A General MIDI synthesiser (FluidSynth with a SoundFont) that renders
// stereo frames on request. It keeps no clock of its own: whoever feeds it
// messages decides when, by rendering up to that frame first. FluidSynth
// renders in blocks of 64 frames, so a message takes effect at the next
// block's start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace velquin {

// Debian's General MIDI SoundFont (package timgm6mb-soundfont).
inline constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

class MidiSynth {
  public:
    // A synth at `sampleRate` frames per second with the SoundFont loaded;
    // null (with one debug-log line naming the file) when it does not load.
    static std::unique_ptr<MidiSynth> Create(const std::string& soundFont, int sampleRate);
    ~MidiSynth();
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    int SampleRate() const { return sampleRate_; }
    // A channel message packed as status | first data byte << 8 | second << 16.
    void Send(uint32_t message);
    // Every sounding note stops at once and every channel is reset; the next
    // frame rendered is made after the reset.
    void Reset();
    // `frames` stereo frames, left and right interleaved, written to `out`.
    void Render(float* out, size_t frames);

  private:
    struct Fluid;
    MidiSynth(std::unique_ptr<Fluid> fluid, int sampleRate);

    std::unique_ptr<Fluid> fluid_;
    int sampleRate_;
    // Frames rendered since the synth was made: where FluidSynth stands in
    // its block.
    size_t framesIntoBlock_ = 0;
};

}  // namespace velquin
