// make_disc <disc folder> <song>...: renders the songs (MIDI files, or note
// lists as make_song reads them) through the game's MIDI player classes and
// its SoundFont into the disc's tracks, "track02.wav" first, and writes the
// disc's label. The disc is put together in a folder beside its place and
// takes that place only once every song has rendered, so a song refused
// leaves the disc that was there as it was.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "os/audio/mixer.h"
#include "program/media/cd/disc_lookup.h"
#include "program/media/cd/disc_track.h"
#include "program/media/music/midi_player.h"
#include "tools/command_line/command_line.h"
#include "tools/make_disc/song_render.h"

namespace {

namespace fs = std::filesystem;
using velquin::tools::CommandLine;

// Track 1 of the disc is its data track, which holds no audio.
constexpr int kFirstAudioTrack = 2;

bool Fail(const std::string& what, const std::string& reason) {
    std::fprintf(stderr, "make_disc: %s: %s\n", what.c_str(), reason.c_str());
    return false;
}

bool RenderTrack(const fs::path& song, const fs::path& track) {
    std::string error;
    const std::optional<velquin::StreamSong> stream = velquin::tools::LoadSong(song, error);
    if (!stream) {
        return Fail(song.string(), error);
    }
    // A synth of its own for each song, so that no ringing of the song before
    // reaches it.
    const std::string soundFont = velquin::MusicSoundFontPath();
    const std::unique_ptr<velquin::MidiSynth> synth =
        velquin::MidiSynth::Create(soundFont, os::kMixRate);
    if (synth == nullptr) {
        return Fail(soundFont, "the SoundFont does not load");
    }
    const auto tail = static_cast<size_t>(velquin::tools::kTrackTailSeconds * os::kMixRate);
    const std::optional<std::vector<float>> frames =
        velquin::tools::RenderSong(*synth, *stream, tail, error);
    if (!frames) {
        return Fail(song.string(), error);
    }
    if (!velquin::tools::WriteTrack(*frames, track)) {
        return Fail(track.string(), "cannot be written");
    }
    return true;
}

bool WriteLabel(const fs::path& folder) {
    const fs::path label = folder / velquin::kDiscLabelFile;
    std::ofstream out(label, std::ios::binary);
    out << velquin::kGameDiscLabel << '\n';
    out.close();
    return out ? true : Fail(label.string(), "cannot be written");
}

bool BuildDisc(const fs::path& folder, const std::vector<std::string>& songs) {
    std::error_code error;
    fs::remove_all(folder, error);
    if (!fs::create_directories(folder, error)) {
        return Fail(folder.string(), "cannot be made");
    }
    int track = kFirstAudioTrack;
    for (const std::string& song : songs) {
        if (!RenderTrack(song, velquin::TrackFilePath(folder, track++))) {
            return false;
        }
    }
    return WriteLabel(folder);
}

// Puts the finished disc in the place of the old one, if any.
bool MoveInto(const fs::path& finished, const fs::path& disc) {
    const fs::path old = disc.string() + ".old";
    std::error_code error;
    fs::remove_all(old, error);
    if (fs::exists(disc)) {
        fs::rename(disc, old, error);
    }
    if (!error) {
        fs::rename(finished, disc, error);
    }
    if (error) {
        return Fail(disc.string(), "cannot be replaced");
    }
    fs::remove_all(old, error);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line(
        argc, argv, "make_disc",
        "usage: make_disc <disc folder> <song>...\n"
        "Renders each song (a .mid file, or a .song note list as make_song reads it) through\n"
        "the game's MIDI player and SoundFont into a 44100 Hz 16-bit stereo track of the\n"
        "disc folder, the first as track02.wav, and writes the label QUESSA into\n"
        "volume.label. A song that loops is rendered once through to its last event; every\n"
        "track ends with a second more for the notes to ring out.\n");
    if (line.Arguments().size() < 2) {
        line.Refuse("a disc folder and at least one song are needed");
    }
    fs::path disc = fs::path(line.Operand(0)).lexically_normal();
    if (disc.filename().empty()) {
        disc = disc.parent_path();  // "disc/" names the folder "disc"
    }
    std::vector<std::string> songs;
    for (size_t index = 1; index < line.Arguments().size(); ++index) {
        songs.push_back(line.Operand(index));
    }
    const fs::path finished = disc.string() + ".partial";
    if (!BuildDisc(finished, songs) || !MoveInto(finished, disc)) {
        std::error_code error;
        fs::remove_all(finished, error);
        return 1;
    }
    return 0;
}
