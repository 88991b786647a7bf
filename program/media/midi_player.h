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
    State GetState() const { return State::Stopped; }
};

MidiPlayer* AcquireMidiPlayer();
void ReleaseMidiPlayer();

}  // namespace velquin
