/*
 * Turns a song's tick deltas into frame positions and interleaves sending events to the synth with
 * rendering the frames between them. Render has SendDueEvents send what is due, then renders no
 * further than the next event's frame. Time is summed in whole units and converted to frames only
 * for comparison, so rounding does not build up from event to event.
 */
#include "program/media/music/song_sequencer.h"

#include <algorithm>
#include <limits>

namespace velquin {
namespace {

constexpr uint64_t kTimeUnitsPerSecond = uint64_t{1000000} * kSongTicksPerQuarter;

uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
    return b > std::numeric_limits<uint64_t>::max() - a ? std::numeric_limits<uint64_t>::max()
                                                        : a + b;
}

}  // namespace

void SongSequencer::Start(const StreamSong& song, bool loop) {
    song_ = &song;
    loop_ = loop;
    tempo_ = kDefaultSongTempo;
    StartPass();
}

void SongSequencer::StartPass() {
    next_ = 0;
    passTime_ = 0;
    passFrame_ = 0;
}

// Rounds down to a whole frame: 2.5 seconds' worth of units at 44100 give 2 * 44100 + 22050 =
// 110250.
uint64_t SongSequencer::EventFrame(const StreamEvent& event) const {
    const uint64_t time = SaturatingAdd(passTime_, uint64_t{event.delta} * tempo_);
    // Split so that the product cannot overflow however long the song.
    const uint64_t rate = static_cast<uint64_t>(synth_.SampleRate());
    return time / kTimeUnitsPerSecond * rate +
           time % kTimeUnitsPerSecond * rate / kTimeUnitsPerSecond;
}

bool SongSequencer::SendDueEvents() {
    while (song_ != nullptr) {
        if (next_ == song_->events.size()) {
            // A pass without length would loop for ever at one frame.
            if (!loop_ || passFrame_ == 0) {
                song_ = nullptr;
                return false;
            }
            StartPass();
            continue;
        }
        const StreamEvent& event = song_->events[next_];
        if (EventFrame(event) > passFrame_) {
            return true;
        }
        // The delta before a tempo event still runs at the old tempo, so the time moves on before
        // tempo_ changes.
        passTime_ = SaturatingAdd(passTime_, uint64_t{event.delta} * tempo_);
        if (event.Kind() == StreamEventKind::Tempo) {
            tempo_ = event.Value();
        } else {
            synth_.Send(event.Value());
        }
        ++next_;
    }
    return false;
}

size_t SongSequencer::Render(float* out, size_t frames) {
    size_t rendered = 0;
    while (rendered < frames && SendDueEvents()) {
        // SendDueEvents answered true, so next_ is a valid index and its event lies past
        // passFrame_: the piece holds at least one frame and the loop moves on.
        const uint64_t untilEvent = EventFrame(song_->events[next_]) - passFrame_;
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(untilEvent, frames - rendered));
        synth_.Render(out + rendered * 2, piece);
        rendered += piece;
        passFrame_ += piece;
    }
    return rendered;
}

}  // namespace velquin
