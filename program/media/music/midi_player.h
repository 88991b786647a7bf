// The MIDI song player: one shared instance that loads a Standard MIDI File,
// converts it once into a stream of events, and plays that stream through
// the General MIDI synth.
//
// The game's thread loads, starts, stops, pauses and asks; the audio thread
// pulls the music with Render (through the player's stream on the mixer),
// which advances the song and the synth together. What both threads touch is
// guarded; the game thread never calls the mixer while it holds the guard,
// since the mixer holds its own lock while it asks for the music. A looping song starts again at
// its last event without a gap; a song that plays out stops there, on the audio thread.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "os/audio/mixer.h"
#include "program/media/music/midi_file.h"
#include "program/media/music/midi_synth.h"
#include "program/media/music/song_sequencer.h"

namespace velquin {

// The frame rate the music is rendered at.
inline constexpr int kMusicSampleRate = 44100;

class MidiPlayer {
  public:
    enum class State { Playing, Stopped, Paused };

    explicit MidiPlayer(std::unique_ptr<MidiSynth> synth);
    ~MidiPlayer();
    MidiPlayer(const MidiPlayer&) = delete;
    MidiPlayer& operator=(const MidiPlayer&) = delete;

    // Loads the song file, found under `name` or as "music\<name>", and
    // converts it. The song already loaded under that name (in any capitals)
    // is kept as it is, playing or not; any other is stopped and unloaded.
    bool Load(const char* name);
    // Plays the loaded song from its start, or lets the song already playing
    // play on; false when music is switched off or nothing is loaded.
    bool Play(bool loop);
    // Silences the song and resets the synth; false when it was stopped
    // already or nothing is loaded. The synth has no stream to close, so
    // `closeStream` changes nothing.
    bool Stop(bool closeStream);
    bool Pause();
    bool Resume();
    // Left and right volumes 0 to 255 (larger values count as 255).
    bool SetVolume(int left, int right);
    bool Unload();

    State GetState() const;
    bool IsLoaded() const { return loaded_; }
    // The song started last; "None" before any.
    const char* GetSongName() const { return playingName_.c_str(); }
    // The music switch, on when the player is made.
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    int SampleRate() const { return synth_->SampleRate(); }
    // The audio thread: the next `frames` stereo frames of music, left and
    // right interleaved; silence unless a song is playing.
    void Render(float* out, size_t frames);

    // Plays into `mixer` from now on: one stream that always asks Render for
    // its frames. False when the mixer gives no stream.
    bool AttachTo(os::Mixer& mixer);
    // The mixer asks for no more music once this returns.
    void Detach() { stream_.reset(); }

  private:
    void StopLocked();

    mutable std::mutex mutex_;
    std::unique_ptr<MidiSynth> synth_;
    SongSequencer sequencer_;
    StreamSong song_;
    State state_ = State::Paused;
    float leftGain_ = 1.0f;
    float rightGain_ = 1.0f;
    bool loaded_ = false;
    bool enabled_ = true;
    std::string songName_;
    std::string playingName_ = "None";
    // Last, so that it goes first: the audio thread then no longer renders
    // into what the player is taking apart.
    std::unique_ptr<os::Stream> stream_;
};

// The shared player, made on first use and heard through the shared mixer:
// null when the mixer has no sound card or the synth cannot be made (no
// SoundFont), and then nobody is counted. The last release detaches it from
// the mixer before deleting it.
MidiPlayer* AcquireMidiPlayer();
void ReleaseMidiPlayer();

// Where the SoundFont is looked for: the "SoundFont" registry value, else
// Debian's General MIDI SoundFont.
std::string MusicSoundFontPath();

}  // namespace velquin
