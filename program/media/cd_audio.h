// CD audio and the look-up of the game's disc. Until the disc back end is
// built no disc is ever found, so the game plays MIDI music.
#pragma once

namespace velquin {

class CdAudio {
  public:
    void Stop() {}
    void Close() {}
};

// Whether the game's disc is present (searching its places when asked to).
bool FindGameCD(bool search);

}  // namespace velquin
