// The sound-effect services: each makes the sound device on first use and
// keeps its one hold on it until the services shut down.
#include "program/media/sound/sound_device.h"
#include "program/services/table/program_services.h"

namespace velquin {
namespace {

SoundDevice& ProgramSoundDevice() {
    SoundDevice* device = SoundDevice::Shared();
    return device != nullptr ? *device : *SoundDevice::Acquire();
}

}  // namespace

void services::PlaySoundEffect(const char* path, int32_t flags) {
    if (path != nullptr) {
        ProgramSoundDevice().PlayOneShot(path, flags);
    }
}

void services::SetSoundVolume(int32_t volume) {
    ProgramSoundDevice().SetVolume(volume);
}

void services::SetSoundEnabled(int32_t enabled) {
    ProgramSoundDevice().SetEnabled(enabled != 0);
}

bool services::IsSoundEnabled() {
    return ProgramSoundDevice().IsEnabled();
}

}  // namespace velquin
