#include "program/media/music/midi_player.h"

#include "program/core/shared_instance.h"

namespace velquin {
namespace {

SharedInstance<MidiPlayer>& Instance() {
    static SharedInstance<MidiPlayer> instance;
    return instance;
}

}  // namespace

MidiPlayer* AcquireMidiPlayer() {
    return Instance().Acquire();
}

void ReleaseMidiPlayer() {
    if (Instance().Release()) {
        Instance().Destroy();
    }
}

}  // namespace velquin
