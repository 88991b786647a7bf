// The MIDI song player. Until the music back end is built it is a player with
// no device: nothing loads, so nothing plays and nobody waits for it.
#pragma once

namespace velquin {

class MidiPlayer {
  public:
    enum class State { Stopped, Playing };

    // False: there is no MIDI device yet.
    bool Load(const char* /*name*/) { return false; }
    void Play(bool /*loop*/) {}
    // False: nothing plays.
    bool Stop(bool /*closeStream*/) { return false; }
    State GetState() const { return State::Stopped; }
    bool IsLoaded() const { return false; }
    // The song started last; "None" before any.
    const char* GetSongName() const { return "None"; }
};

MidiPlayer* AcquireMidiPlayer();
void ReleaseMidiPlayer();

}  // namespace velquin
