// CD audio and the look-up of the game's disc. Until the disc back end is
// built no disc is ever found, so the game plays MIDI music.
#pragma once

namespace velquin {

class CdAudio {
  public:
    void Stop() {}
    // Plays the track, replaying it at its end when asked to loop.
    void PlayTrack(int /*track*/, bool /*loop*/) {}
    void Resume() {}
    // The track played last; 1 before any.
    int GetTrack() const { return 1; }
    void Close() {}
};

// Whether the game's disc is present (searching its places when asked to).
bool FindGameCD(bool search);

}  // namespace velquin
