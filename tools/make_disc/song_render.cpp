/*
 * Loads a song, plays it into memory and writes the result as a WAV track. LoadSong brings both
 * kinds of source to MIDI bytes, so that one reader and converter serve them. RenderSong drives a
 * sequencer over the caller's synth, then the synth alone for the tail. WriteTrack feeds the
 * finished frames to an offline mixer. Frames are interleaved stereo throughout, two floats each,
 * hence the factors of 2.
 */
#include "tools/make_disc/song_render.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "os/audio/mixer.h"
#include "program/media/music/song_sequencer.h"
#include "tools/songs/song_source.h"

namespace velquin::tools {
namespace {

constexpr size_t kRenderBlockFrames = 4096;
// Ten minutes: a song that would play longer is damaged, not music.
constexpr double kMostSongSeconds = 10 * 60;

// The match is exact: "a.SONG" is taken for a MIDI file.
bool IsNoteList(const std::filesystem::path& path) {
    return path.extension() == ".song";
}

std::optional<std::vector<uint8_t>> SongFileBytes(const std::filesystem::path& path,
                                                  std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (IsNoteList(path)) {
        return CompileSong(text, error);
    }
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Each delta counts at the tempo that holds before its event.
double SecondsToLastEvent(const StreamSong& song) {
    // Tempo is in microseconds per quarter note: at 500000, a delta of two quarters adds 1 second.
    // A tempo event changes the rate only for the deltas after its own.
    double seconds = 0;
    uint32_t tempo = kDefaultSongTempo;
    for (const StreamEvent& event : song.events) {
        seconds += static_cast<double>(event.delta) * tempo / 1e6 / kSongTicksPerQuarter;
        if (event.Kind() == StreamEventKind::Tempo) {
            tempo = event.Value();
        }
    }
    return seconds;
}

}  // namespace

std::optional<StreamSong> LoadSong(const std::filesystem::path& path, std::string& error) {
    const std::optional<std::vector<uint8_t>> bytes = SongFileBytes(path, error);
    // `error` already tells whether the file could not be read or its note list did not compile.
    if (!bytes) {
        return std::nullopt;
    }
    const std::optional<MidiFile> file = ReadMidiFile(*bytes, path.string());
    std::optional<StreamSong> song = file ? ConvertMidiFile(*file, path.string()) : std::nullopt;
    if (!song) {
        error = "not a one-track MIDI song the game plays";
    }
    return song;
}

std::optional<std::vector<float>> RenderSong(MidiSynth& synth, const StreamSong& song,
                                             size_t tailFrames, std::string& error) {
    // Checked before any rendering, since the loop below grows its buffer for as long as the song
    // plays.
    if (SecondsToLastEvent(song) > kMostSongSeconds) {
        error = "plays longer than a track may last";
        return std::nullopt;
    }
    SongSequencer sequencer(synth);
    sequencer.Start(song, false);
    std::vector<float> frames;
    while (!sequencer.PlayedOut()) {
        const size_t done = frames.size() / 2;
        // Makes room for a full block, then cuts back to what was made. If 4096 frames are there
        // and the next call makes 1000, the buffer ends at 5096 frames, with no gap before the
        // next block or the tail.
        frames.resize((done + kRenderBlockFrames) * 2);
        const size_t made = sequencer.Render(frames.data() + done * 2, kRenderBlockFrames);
        frames.resize((done + made) * 2);
    }
    const size_t end = frames.size() / 2;
    frames.resize((end + tailFrames) * 2);
    // Rendered from the synth directly, as the sequencer has no more events to send; the same
    // synth still holds the sounding notes.
    synth.Render(frames.data() + end * 2, tailFrames);
    return frames;
}

bool WriteTrack(const std::vector<float>& frames, const std::filesystem::path& path) {
    // The offline mixer plays the frames as a stream and writes what it mixed.
    const std::unique_ptr<os::Mixer> mixer = os::Mixer::Open(os::MixerBackend::Offline);
    // Captured by reference below, so it must be declared before the stream and outlive it.
    size_t next = 0;
    const std::unique_ptr<os::Stream> stream =
        mixer->CreateStream([&frames, &next](float* out, size_t count) {
            // Never more than what is left: 10000 frames asked for in blocks of 4096 give 4096,
            // 4096, 1808 and then 0.
            const size_t made = std::min(count, frames.size() / 2 - next);
            std::copy_n(frames.begin() + static_cast<std::ptrdiff_t>(next * 2), made * 2, out);
            next += made;
            return made;
        });
    if (stream == nullptr) {
        return false;
    }
    stream->Play();
    return mixer->RenderToWav(path.string(), frames.size() / 2);
}

}  // namespace velquin::tools
