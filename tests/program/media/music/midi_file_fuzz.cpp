// The MIDI reader and converter on any bytes: whatever they take, every event
// of a converted song is a channel message or a tempo.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "program/media/music/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<velquin::MidiFile> file =
        velquin::ReadMidiFile(std::span<const uint8_t>(data, size), "fuzz.mid");
    if (!file) {
        return 0;
    }
    const std::optional<velquin::StreamSong> song = velquin::ConvertMidiFile(*file, "fuzz.mid");
    if (!song) {
        return 0;
    }
    for (const velquin::StreamEvent& event : song->events) {
        const bool tempo = event.Kind() == velquin::StreamEventKind::Tempo;
        const bool message = event.Kind() == velquin::StreamEventKind::ShortMessage &&
                             (event.word & 0x80) != 0 && (event.word & 0xF0) != 0xF0;
        if (!tempo && !message) {
            std::abort();
        }
    }
    return 0;
}
