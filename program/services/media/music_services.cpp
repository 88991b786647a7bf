// The music services: the MIDI player, made on first use and kept in the
// program's state until the shut-down releases it. Without a player (no
// sound card, no SoundFont) each does nothing and answers 0 or false.
#include <cstdio>
#include <string>

#include "os/files/game_files.h"
#include "program/core/program_state.h"
#include "program/media/music/midi_player.h"
#include "program/services/table/program_services.h"

namespace velquin {
namespace {

MidiPlayer* Player() {
    ProgramState& program = Program();
    if (program.midiPlayer == nullptr) {
        program.midiPlayer = AcquireMidiPlayer();
    }
    return program.midiPlayer;
}

bool SongFileExists(const std::string& name) {
    for (const std::string& path : {name, "music\\" + name}) {
        if (FILE* file = os::OpenGameFile(path, "rb")) {
            std::fclose(file);
            return true;
        }
    }
    return false;
}

bool IsPlaying(const MidiPlayer& player) {
    return player.GetState() == MidiPlayer::State::Playing;
}

}  // namespace

int32_t services::PlayMusic(const char* file, int32_t loop) {
    // A song that is not there leaves the music playing as it is.
    if (file == nullptr || !SongFileExists(file)) {
        return 0;
    }
    MidiPlayer* player = Player();
    if (player == nullptr) {
        return 0;
    }
    if (IsPlaying(*player)) {
        player->Stop(true);
    }
    player->Load(file);
    return player->Play(loop != 0) ? 1 : 0;
}

void services::StopMusic(int32_t /*unused*/) {
    MidiPlayer* player = Player();
    if (player == nullptr) {
        return;
    }
    if (IsPlaying(*player)) {
        player->Stop(false);
    }
    player->Unload();
}

void services::PauseMusic(int32_t /*unused*/) {
    if (MidiPlayer* player = Player()) {
        player->Pause();
    }
}

void services::ResumeMusic(int32_t /*unused*/) {
    if (MidiPlayer* player = Player()) {
        player->Resume();
    }
}

void services::SetMusicVolume(int32_t volume) {
    SetMusicVolumeLR(volume, volume);
}

void services::SetMusicVolumeLR(int32_t left, int32_t right) {
    if (MidiPlayer* player = Player()) {
        player->SetVolume(left, right);
    }
}

void services::SetMusicEnabled(int32_t enabled) {
    if (MidiPlayer* player = Player()) {
        player->SetEnabled(enabled != 0);
    }
}

bool services::IsMusicEnabled() {
    const MidiPlayer* player = Player();
    return player != nullptr && player->IsEnabled();
}

}  // namespace velquin
