/*
 * Plays disc tracks by decoding a whole file into memory and letting a mixer stream pull frames
 * from it. PlayTrack builds a Playback and a stream over it; the stream's callback advances the
 * position, which Resume and TogglePause check so as not to play a finished track. PlayTrack needs
 * a successful Open first, and Close or a failure while starting a track undoes it.
 */
#include "program/media/cd/cd_audio.h"

#include <algorithm>
#include <atomic>

#include "program/core/program_state.h"
#include "program/media/cd/disc_lookup.h"

namespace velquin {

namespace fs = std::filesystem;

// What the audio thread reads: the decoded track and the next frame to play.
struct CdAudio::Playback {
    std::shared_ptr<const DiscTrack> track;
    std::atomic<size_t> position{0};

    // Fewer frames than asked once the track is at its end.
    size_t Fill(float* out, size_t frames) {
        // Each frame is two floats. At frame 900 of 1,000, a request for 512 copies 100 frames,
        // 200 floats from index 1,800, and returns 100.
        const size_t at = position.load();
        const size_t made = std::min(frames, track->FrameCount() - at);
        std::copy_n(track->frames.begin() + static_cast<std::ptrdiff_t>(at * 2), made * 2, out);
        position.store(at + made);
        return made;
    }
};

CdAudio::CdAudio(os::Mixer& mixer, fs::path disc) : mixer_(mixer), disc_(std::move(disc)) {}

CdAudio::~CdAudio() = default;

int32_t CdAudio::Open() {
    open_ = mixer_.IsReady() && !disc_.empty();
    return open_ ? 0 : kCdNotOpen;
}

int32_t CdAudio::PlayTrack(int track, bool loop) {
    loop_ = loop;
    if (!open_) {
        return kCdNotOpen;
    }
    const int number = track & 0xFF;
    // Replaying the current track, as a loop does, reuses its decoded frames instead of reading
    // the file again.
    std::shared_ptr<const DiscTrack> decoded =
        playback_ != nullptr && number == track_ ? playback_->track : nullptr;
    if (decoded == nullptr) {
        decoded = LoadDiscTrack(TrackFilePath(disc_, number));
    }
    if (decoded == nullptr) {
        return Fail(kCdNoTrack);
    }
    stream_.reset();
    playback_ = std::make_shared<Playback>();
    playback_->track = std::move(decoded);
    // The callback owns a share of the Playback, so the frames outlive a change of playback_ while
    // the stream can still ask for them.
    stream_ = mixer_.CreateStream(
        [playback = playback_](float* out, size_t frames) { return playback->Fill(out, frames); });
    if (stream_ == nullptr) {
        return Fail(kCdNotOpen);
    }
    stream_->SetOnEnd([this] { OnTrackEnd(); });
    stream_->Play();
    stopped_ = false;
    paused_ = false;
    track_ = number;
    return kCdDone;
}

int32_t CdAudio::Resume() {
    if (!enabled_) {
        return 0;
    }
    if (!open_) {
        return kCdNotOpen;
    }
    if (stream_ != nullptr && !TrackPlayedOut()) {
        stream_->Play();
    }
    stopped_ = false;
    paused_ = false;
    return kCdDone;
}

int32_t CdAudio::Stop() {
    stopped_ = true;
    if (!open_) {
        return kCdNotOpen;
    }
    if (stream_ != nullptr) {
        stream_->Stop();
    }
    return kCdDone;
}

int32_t CdAudio::TogglePause() {
    if (!open_) {
        return kCdNotOpen;
    }
    paused_ = !paused_;
    if (stream_ != nullptr && paused_) {
        stream_->Stop();
    } else if (stream_ != nullptr && !TrackPlayedOut()) {
        stream_->Play();
    }
    return kCdDone;
}

int32_t CdAudio::Close() {
    const bool wasOpen = open_;
    stream_.reset();
    playback_.reset();
    open_ = false;
    return wasOpen ? kCdDone : kCdNotOpen;
}

void CdAudio::OnTrackEnd() {
    // The event arrives from the mixer's drain after the track ended, so a stop or pause made
    // meanwhile still prevents the replay.
    if (loop_ && !stopped_ && !paused_) {
        PlayTrack(track_, loop_);
    }
}

// A command that fails closes the device, as later commands then find it.
int32_t CdAudio::Fail(int32_t error) {
    Close();
    return error;
}

bool CdAudio::TrackPlayedOut() const {
    // Callers check stream_ first: a stream exists only together with a playback_, which is
    // dereferenced here without a check.
    return playback_->position.load() >= playback_->track->FrameCount();
}

CdAudio& ProgramCdAudio() {
    ProgramState& program = Program();
    if (program.cdAudio == nullptr) {
        program.cdAudio = new CdAudio(os::SharedMixer(), GameDiscLookup().Folder());
        program.cdAudio->Open();
    }
    return *program.cdAudio;
}

CdAudio* DiscMusic() {
    // Checked first, so that without a disc no device is made here.
    if (!FindGameCD(false)) {
        return nullptr;
    }
    CdAudio& cd = ProgramCdAudio();
    return cd.IsEnabled() ? &cd : nullptr;
}

}  // namespace velquin
