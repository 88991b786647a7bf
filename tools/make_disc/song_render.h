// The songs of a disc rendered offline by the game's own MIDI reader,
// sequencer and General MIDI synth, and written as the disc's WAV tracks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "program/media/music/midi_file.h"
#include "program/media/music/midi_synth.h"

namespace velquin::tools {

// What follows a song's last event on its track, so that its notes and
// reverb ring out rather than stop dead.
inline constexpr double kTrackTailSeconds = 1.0;

// The converted song of a MIDI file, or of a note list (a ".song" file)
// compiled as make_song does; nothing, with the reason in `error`.
std::optional<StreamSong> LoadSong(const std::filesystem::path& path, std::string& error);

// The song played once through up to its last event, whether it loops or
// not, then `tailFrames` more: interleaved stereo float frames at the synth's
// rate. Nothing, with the reason in `error`, for a song longer than a track.
std::optional<std::vector<float>> RenderSong(MidiSynth& synth, const StreamSong& song,
                                             size_t tailFrames, std::string& error);

// Writes the frames as a 44100 Hz 16-bit stereo WAV file, converted and
// clipped as the game's mixer converts its output.
bool WriteTrack(const std::vector<float>& frames, const std::filesystem::path& path);

}  // namespace velquin::tools
