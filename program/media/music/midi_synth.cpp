#include "program/media/music/midi_synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "os/system/debug_log.h"

namespace velquin {

// The FluidSynth objects, deleted synth first.
struct MidiSynth::Fluid {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;

    ~Fluid() {
        if (synth != nullptr) {
            delete_fluid_synth(synth);
        }
        if (settings != nullptr) {
            delete_fluid_settings(settings);
        }
    }
};

namespace {

// FluidSynth writes its own messages to standard error; the game's log
// carries ours instead.
void SilenceFluidLog() {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        fluid_set_log_function(level, nullptr, nullptr);
    }
}

}  // namespace

std::unique_ptr<MidiSynth> MidiSynth::Create(const std::string& soundFont, int sampleRate) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(soundFont, error)) {
        os::DebugLog("%s: no SoundFont there, so no MIDI music", soundFont.c_str());
        return nullptr;
    }
    SilenceFluidLog();
    auto fluid = std::make_unique<Fluid>();
    fluid->settings = new_fluid_settings();
    if (fluid->settings == nullptr) {
        return nullptr;
    }
    fluid_settings_setnum(fluid->settings, "synth.sample-rate", sampleRate);
    // No effects: a song then sounds the same every time it is played, and a
    // stop or a pause leaves no tail behind.
    fluid_settings_setint(fluid->settings, "synth.reverb.active", 0);
    fluid_settings_setint(fluid->settings, "synth.chorus.active", 0);
    fluid->synth = new_fluid_synth(fluid->settings);
    if (fluid->synth == nullptr) {
        os::DebugLog("%s: the synthesiser could not be made", soundFont.c_str());
        return nullptr;
    }
    if (fluid_synth_sfload(fluid->synth, soundFont.c_str(), 1) == FLUID_FAILED) {
        os::DebugLog("%s: not a SoundFont that loads, so no MIDI music", soundFont.c_str());
        return nullptr;
    }
    return std::unique_ptr<MidiSynth>(new MidiSynth(std::move(fluid), sampleRate));
}

MidiSynth::MidiSynth(std::unique_ptr<Fluid> fluid, int sampleRate)
    : fluid_(std::move(fluid)), sampleRate_(sampleRate) {}

MidiSynth::~MidiSynth() = default;

void MidiSynth::Send(uint32_t message) {
    fluid_synth_t* synth = fluid_->synth;
    const int channel = static_cast<int>(message & 0x0F);
    const int first = static_cast<int>(message >> 8 & 0x7F);
    const int second = static_cast<int>(message >> 16 & 0x7F);
    switch (message & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(synth, channel, first);
            break;
        case 0x90:
            fluid_synth_noteon(synth, channel, first, second);
            break;
        case 0xA0:
            fluid_synth_key_pressure(synth, channel, first, second);
            break;
        case 0xB0:
            fluid_synth_cc(synth, channel, first, second);
            break;
        case 0xC0:
            fluid_synth_program_change(synth, channel, first);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth, channel, first);
            break;
        case 0xE0:
            fluid_synth_pitch_bend(synth, channel, first | second << 7);
            break;
        default:
            break;
    }
}

void MidiSynth::Reset() {
    // The reset lets sounding notes ring out in their release; silencing
    // them after it ends them for good.
    fluid_synth_system_reset(fluid_->synth);
    fluid_synth_all_sounds_off(fluid_->synth, -1);
    // FluidSynth hands out the rest of a block made before the reset, and
    // carries the reset out at the start of the next block; both are
    // rendered here and dropped, so that the next frame asked for begins a
    // block made after the reset, as in a new synth.
    const size_t block = static_cast<size_t>(fluid_synth_get_internal_bufsize(fluid_->synth));
    if (block > 0) {
        std::vector<float> dropped(((block - framesIntoBlock_ % block) % block + block) * 2);
        Render(dropped.data(), dropped.size() / 2);
    }
}

void MidiSynth::Render(float* out, size_t frames) {
    // FluidSynth takes an int count: long requests go in pieces.
    constexpr size_t kLargestPiece = size_t{1} << 20;
    framesIntoBlock_ += frames;
    while (frames > 0) {
        const size_t piece = std::min(frames, kLargestPiece);
        fluid_synth_write_float(fluid_->synth, static_cast<int>(piece), out, 0, 2, out, 1, 2);
        out += piece * 2;
        frames -= piece;
    }
}

}  // namespace velquin
