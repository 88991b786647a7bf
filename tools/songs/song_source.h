// Songs as readable note lists, and the format-0 MIDI files they make.
//
// One event a line; '#' starts a comment. Ticks count from the song's start
// at 120 ticks per quarter note, channels are 0 to 15:
//   name TEXT                          the track's name (at tick 0)
//   tempo TICK MICROSECONDS            microseconds per quarter note
//   program TICK CHANNEL PROGRAM       a General MIDI instrument, 0 to 127
//   control TICK CHANNEL NUMBER VALUE  a controller change
//   note TICK CHANNEL KEY VELOCITY LENGTH
//                                      a note on, and its note off LENGTH later
//   on TICK CHANNEL KEY VELOCITY       a note on alone
//   off TICK CHANNEL KEY VELOCITY      a note off alone
//   loop TICK                          the song's last event: where it loops
// The file holds the events by tick; at one tick, the note offs of "note"
// lines come first, then the other lines in their order, the loop last.
// Every message has its status byte (no running status). The loop event is
// "all notes off" on channel 0, so a looping song starts again at that tick.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velquin::tools {

inline constexpr uint16_t kSongDivision = 120;

// The file's bytes, or nothing with the reason (and line) in `error`.
std::optional<std::vector<uint8_t>> CompileSong(const std::string& source, std::string& error);

// The note list of a format-0 file with a division of 120, one line per event
// (note ons and offs apart), from which CompileSong makes the same bytes when
// the file has a status byte on every message; nothing, with the reason in
// `error`, for a file the notation cannot hold.
std::optional<std::string> DumpSong(std::span<const uint8_t> bytes, std::string& error);

}  // namespace velquin::tools
