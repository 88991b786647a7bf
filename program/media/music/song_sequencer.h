// Plays a converted song into a synth: each event is sent when the frames
// rendered reach its time, so the song and the synth advance together and
// the timing depends on the frames asked for, never on the clock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "program/media/music/midi_file.h"
#include "program/media/music/midi_synth.h"

namespace velquin {

class SongSequencer {
  public:
    explicit SongSequencer(MidiSynth& synth) : synth_(synth) {}

    // Plays `song` (kept by the caller while it plays) from its first event.
    // A looping song starts again at the moment of its last event.
    void Start(const StreamSong& song, bool loop);
    void SetLooping(bool loop) { loop_ = loop; }
    // Lets go of the song: nothing more is sent.
    void Halt() { song_ = nullptr; }
    // Renders up to `frames` stereo frames into `out` and answers how many:
    // fewer once the song has played out (its last event sent, no loop).
    size_t Render(float* out, size_t frames);
    bool PlayedOut() const { return song_ == nullptr; }

  private:
    void StartPass();
    // Sends every event that is due at the current frame; false once the
    // song has played out.
    bool SendDueEvents();
    uint64_t EventFrame(const StreamEvent& event) const;

    MidiSynth& synth_;
    const StreamSong* song_ = nullptr;
    bool loop_ = false;
    size_t next_ = 0;
    uint32_t tempo_ = kDefaultSongTempo;
    // The time of the event last sent, in microseconds times ticks per quarter.
    uint64_t passTime_ = 0;
    // Frames rendered since the pass began.
    uint64_t passFrame_ = 0;
};

}  // namespace velquin
