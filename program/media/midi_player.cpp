/*
 * Shares one MidiPlayer among its users by counting them, from the first acquire to the last
 * release.
 */
#include "program/media/midi_player.h"

#include <memory>

namespace velquin {
namespace {

struct PlayerHold {
    std::unique_ptr<MidiPlayer> player;
    int users = 0;
};

PlayerHold& Hold() {
    static PlayerHold hold;
    return hold;
}

}  // namespace

MidiPlayer* AcquireMidiPlayer() {
    PlayerHold& hold = Hold();
    if (!hold.player) {
        hold.player = std::make_unique<MidiPlayer>();
    }
    ++hold.users;
    return hold.player.get();
}

void ReleaseMidiPlayer() {
    PlayerHold& hold = Hold();
    // A release without a matching acquire is ignored, so the count never goes negative.
    if (hold.users > 0 && --hold.users == 0) {
        hold.player.reset();
    }
}

}  // namespace velquin
