// The CD audio services: each forwards to the program's CD audio, made and
// opened on first use, and answers what it answers.
#include "program/core/program_state.h"
#include "program/media/cd/cd_audio.h"
#include "program/media/cd/disc_lookup.h"
#include "program/services/table/program_services.h"

namespace velquin {

void services::PlayCDTrack(int32_t track, int32_t loop) {
    ProgramCdAudio().PlayTrack(track, loop != 0);
}

int32_t services::StopCDAudio(int32_t /*unused*/) {
    return ProgramCdAudio().Stop();
}

int32_t services::ToggleCDPause(int32_t /*unused*/) {
    return ProgramCdAudio().TogglePause();
}

int32_t services::ResumeCDAudio(int32_t /*unused*/) {
    return ProgramCdAudio().Resume();
}

void services::SetCDMusicEnabled(int32_t enabled) {
    ProgramCdAudio().SetEnabled(enabled != 0);
}

bool services::IsCDMusicEnabled() {
    return ProgramCdAudio().IsEnabled();
}

bool services::FindGameCD(int32_t search) {
    return velquin::FindGameCD(search != 0);
}

void services::OpenCDAudio(int32_t /*unused*/) {
    ProgramCdAudio();
}

int32_t services::GetCDTrack() {
    return ProgramCdAudio().GetTrack() & 0xFFFF;
}

}  // namespace velquin
