// The disc's audio tracks, played one at a time through a stream of the
// mixer. A track is decoded into memory on the game thread when it starts, so
// the audio thread reads no file; it plays to the end of its file, and a track
// that plays out reports it on the game thread, where a looping track starts
// again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "os/audio/mixer.h"
#include "program/media/cd/disc_track.h"

namespace velquin {

// Answers of the commands: kCdDone, or an error.
inline constexpr int32_t kCdDone = 1;
// Not open: no mixer that plays, no disc folder, or closed after a failure.
inline constexpr int32_t kCdNotOpen = -1;
// The track's file is missing or no sound the mixer plays; closes the device.
inline constexpr int32_t kCdNoTrack = -2;

class CdAudio {
  public:
    CdAudio(os::Mixer& mixer, std::filesystem::path disc);
    ~CdAudio();
    CdAudio(const CdAudio&) = delete;
    CdAudio& operator=(const CdAudio&) = delete;

    // 0 when the device opened; kCdNotOpen otherwise.
    int32_t Open();
    // Plays the track (taken modulo 256) from its start to its end; `loop`
    // replays it each time it plays out.
    int32_t PlayTrack(int track, bool loop);
    // Goes on where the track stopped or paused, up to its end; 0 while CD
    // music is switched off; nothing before any track and after the track
    // played out.
    int32_t Resume();
    int32_t Stop();
    int32_t TogglePause();
    int32_t Close();

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }
    bool IsPaused() const { return paused_; }
    bool IsStopped() const { return stopped_; }
    // The track played last; 1 before any.
    int GetTrack() const { return track_; }

  private:
    struct Playback;

    // The receiver of the stream's played-out event.
    void OnTrackEnd();
    int32_t Fail(int32_t error);
    bool TrackPlayedOut() const;

    os::Mixer& mixer_;
    std::filesystem::path disc_;
    std::shared_ptr<Playback> playback_;
    std::unique_ptr<os::Stream> stream_;
    bool open_ = false;
    bool paused_ = false;
    bool stopped_ = true;
    int track_ = 1;
    bool enabled_ = true;
    bool loop_ = false;
};

// The program's CD audio, made on the shared mixer over the disc found and
// opened at first use.
CdAudio& ProgramCdAudio();
// The program's CD audio when the disc was found and CD music is switched on;
// null otherwise, when the music comes from MIDI songs.
CdAudio* DiscMusic();

}  // namespace velquin
