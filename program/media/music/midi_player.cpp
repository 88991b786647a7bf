/*
 * Loads one MIDI song at a time, plays it through a sequencer and a synth, and shares the player
 * among its users. Load fills the song, Play starts the sequencer on it, and the mixer's stream
 * pulls the sound through Render. The state, sequencer and gains are changed under the mutex,
 * because Render uses them from the stream's callback. Acquiring the first player builds it and
 * attaches it to the mixer; the last release stops and detaches it before it is destroyed.
 */
#include "program/media/music/midi_player.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "os/files/registry.h"
#include "program/core/file_bytes.h"
#include "program/core/shared_instance.h"

namespace velquin {
namespace {

constexpr const char* kRegistryKey = "Software\\Gildmoor\\Velquin";
constexpr int kFullVolume = 255;

SharedInstance<MidiPlayer>& Instance() {
    static SharedInstance<MidiPlayer> instance;
    return instance;
}

bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::optional<std::vector<uint8_t>> ReadSongFile(const std::string& name) {
    // The name is tried as given and then in the music folder: "a.mid", then "music\a.mid".
    std::optional<std::vector<uint8_t>> bytes = ReadGameFileBytes(name);
    return bytes ? bytes : ReadGameFileBytes("music\\" + name);
}

bool StartsWith(const std::vector<uint8_t>& bytes, std::string_view id) {
    return bytes.size() >= id.size() && std::equal(id.begin(), id.end(), bytes.begin());
}

std::optional<StreamSong> ConvertSongFile(const std::vector<uint8_t>& bytes,
                                          const std::string& name) {
    const std::optional<MidiFile> file = ReadMidiFile(bytes, name);
    return file ? ConvertMidiFile(*file, name) : std::nullopt;
}

float GainOf(int volume) {
    // Volume 128 gives about 0.5; values below 0 count as 0.
    return static_cast<float>(std::clamp(volume, 0, kFullVolume)) / kFullVolume;
}

}  // namespace

// The synth must not be null, and its member must stay declared before the sequencer, whose
// initializer dereferences it.
MidiPlayer::MidiPlayer(std::unique_ptr<MidiSynth> synth)
    : synth_(std::move(synth)), sequencer_(*synth_) {}

MidiPlayer::~MidiPlayer() {
    Detach();
}

bool MidiPlayer::Load(const char* name) {
    if (name == nullptr || *name == '\0') {
        return false;
    }
    const std::string songName(name);
    // Read before the current song is touched: a file that cannot be read leaves that song loaded
    // and playing.
    const std::optional<std::vector<uint8_t>> bytes = ReadSongFile(songName);
    if (!bytes) {
        return false;
    }
    if (loaded_ && SameName(songName, songName_)) {
        return true;
    }
    if (loaded_) {
        // Both calls lock the mutex themselves, and it is not recursive, so it must not be held
        // here.
        Stop(true);
        Unload();
    }
    songName_ = songName;
    // A song in the other (RIFF) form has nothing that can be played.
    if (StartsWith(*bytes, "ALhd")) {
        // The song is still the empty one left by construction or Unload, so it counts as loaded
        // but has no events.
        loaded_ = true;
        return true;
    }
    std::optional<StreamSong> song = ConvertSongFile(*bytes, songName);
    if (!song) {
        // The former song is already gone by now, so a failed conversion leaves nothing loaded.
        return false;
    }
    // Reading and converting are done before the lock is taken, so Render waits only for the move.
    std::lock_guard lock(mutex_);
    song_ = std::move(*song);
    loaded_ = true;
    return true;
}

bool MidiPlayer::Play(bool loop) {
    if (!enabled_ || !loaded_) {
        return false;
    }
    std::lock_guard lock(mutex_);
    // A song still playing only takes the new loop setting. A paused one falls through and starts
    // from its beginning; Resume is the call that continues it.
    if (state_ == State::Playing && !sequencer_.PlayedOut()) {
        sequencer_.SetLooping(loop);
        return true;
    }
    sequencer_.Start(song_, loop);
    state_ = State::Playing;
    playingName_ = songName_;
    return true;
}

bool MidiPlayer::Stop(bool /*closeStream*/) {
    std::lock_guard lock(mutex_);
    if (state_ == State::Stopped) {
        return false;
    }
    // The state changes even when nothing is loaded, although the call then returns false.
    state_ = State::Stopped;
    if (!loaded_) {
        return false;
    }
    StopLocked();
    return true;
}

// The caller must hold the mutex; Stop, Unload and Render share this step.
void MidiPlayer::StopLocked() {
    state_ = State::Stopped;
    sequencer_.Halt();
    synth_->Reset();
}

bool MidiPlayer::Pause() {
    std::lock_guard lock(mutex_);
    if (state_ != State::Playing) {
        return false;
    }
    // Render gives silence in this state without advancing the sequencer, so Resume goes on from
    // the same place.
    state_ = State::Paused;
    return true;
}

bool MidiPlayer::Resume() {
    std::lock_guard lock(mutex_);
    if (state_ != State::Paused || sequencer_.PlayedOut()) {
        return false;
    }
    state_ = State::Playing;
    return true;
}

bool MidiPlayer::SetVolume(int left, int right) {
    std::lock_guard lock(mutex_);
    leftGain_ = GainOf(left);
    rightGain_ = GainOf(right);
    return true;
}

bool MidiPlayer::Unload() {
    if (!loaded_) {
        return false;
    }
    std::lock_guard lock(mutex_);
    // The sequencer must not go on reading the song that goes.
    if (!sequencer_.PlayedOut()) {
        StopLocked();
    }
    song_ = StreamSong{};
    loaded_ = false;
    return true;
}

MidiPlayer::State MidiPlayer::GetState() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void MidiPlayer::Render(float* out, size_t frames) {
    std::lock_guard lock(mutex_);
    size_t rendered = 0;
    if (state_ == State::Playing) {
        rendered = sequencer_.Render(out, frames);
        // The lock is already held, hence StopLocked and not Stop. The frames rendered before the
        // end are still heard.
        if (sequencer_.PlayedOut()) {
            StopLocked();
        }
    }
    // A frame is two floats: with 64 of 256 frames rendered, floats 128 to 511 are set to zero.
    std::fill(out + rendered * 2, out + frames * 2, 0.0f);
    for (size_t frame = 0; frame < rendered; ++frame) {
        out[frame * 2] *= leftGain_;
        out[frame * 2 + 1] *= rightGain_;
    }
}

bool MidiPlayer::AttachTo(os::Mixer& mixer) {
    // The callback keeps a bare pointer to this player, so the stream must be gone before the
    // player is. It reports every frame as filled because Render pads with silence.
    stream_ = mixer.CreateStream([this](float* out, size_t frames) {
        Render(out, frames);
        return frames;
    });
    if (stream_ == nullptr) {
        return false;
    }
    stream_->Play();
    return true;
}

std::string MusicSoundFontPath() {
    return os::ReadRegistryString(kRegistryKey, "SoundFont").value_or(kDefaultSoundFont);
}

MidiPlayer* AcquireMidiPlayer() {
    // An existing player only gains a user; no second synth is made.
    if (Instance().Get() != nullptr) {
        return Instance().Acquire(nullptr);
    }
    os::Mixer& mixer = os::SharedMixer();
    if (!mixer.IsReady()) {
        return nullptr;
    }
    std::unique_ptr<MidiSynth> synth = MidiSynth::Create(MusicSoundFontPath(), kMusicSampleRate);
    if (synth == nullptr) {
        return nullptr;
    }
    MidiPlayer* player = Instance().Acquire(std::move(synth));
    if (!player->AttachTo(mixer)) {
        // Takes back the count just added before destroying the player, so a failed attach leaves
        // no instance and the next call starts afresh.
        Instance().Release();
        Instance().Destroy();
        return nullptr;
    }
    return player;
}

void ReleaseMidiPlayer() {
    if (Instance().Release()) {
        MidiPlayer* player = Instance().Get();
        player->Stop(true);
        player->Detach();
        Instance().Destroy();
    }
}

}  // namespace velquin
