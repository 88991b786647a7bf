/*
 * Wraps SDL's joysticks and scales their axes to ranges set by the reader. JoystickSystem starts
 * the subsystem and opens devices; a Joystick then refreshes SDL's state on each read and passes
 * both axes through ScaleAxisPosition. Joysticks must be destroyed before the system that opened
 * them.
 */
#include "os/input/joystick.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace os {
namespace {

constexpr int64_t kHalfTravel = 32767;

}  // namespace

int32_t ScaleAxisPosition(int32_t position, int32_t minimum, int32_t maximum, int32_t deadZone) {
    // Clamping makes both directions equally long: -32768 counts as -32767.
    int64_t p = std::clamp<int64_t>(position, -kHalfTravel, kHalfTravel);
    int64_t dead = kHalfTravel * std::clamp<int64_t>(deadZone, 0, kFullDeadZone) / kFullDeadZone;
    // 64 bits hold the span of any two 32-bit limits. Halving rounds down, so the default range
    // -32768..32767 has its centre at -1.
    int64_t halfRange = (static_cast<int64_t>(maximum) - minimum) / 2;
    int64_t centre = minimum + halfRange;
    int64_t distance = std::llabs(p);
    // A full dead zone always returns here, which keeps the division below from dividing by zero.
    if (distance <= dead) {
        return static_cast<int32_t>(centre);
    }
    // For range -1000..1000, dead zone 1000 and position 16384: dead is 3276, and (16384 - 3276) *
    // 1000 / 29491 gives 444.
    int64_t offset = (distance - dead) * halfRange / (kHalfTravel - dead);
    return static_cast<int32_t>(p < 0 ? centre - offset : centre + offset);
}

JoystickSystem::JoystickSystem() : started_(SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {}

JoystickSystem::~JoystickSystem() {
    // SDL counts subsystem starts, so only a successful one is paired with a quit.
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
}

int JoystickSystem::CountAttached() const {
    return started_ ? std::max(SDL_NumJoysticks(), 0) : 0;
}

std::unique_ptr<Joystick> JoystickSystem::Open(int index) const {
    if (!started_) {
        return nullptr;
    }
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (joystick == nullptr) {
        return nullptr;
    }
    // The constructor is private, so make_unique could not reach it.
    return std::unique_ptr<Joystick>(new Joystick(joystick));
}

Joystick::~Joystick() {
    SDL_JoystickClose(joystick_);
}

void Joystick::SetAxisRange(JoystickAxis axis, int32_t minimum, int32_t maximum) {
    Axis& a = axes_[static_cast<size_t>(axis)];
    a.minimum = minimum;
    a.maximum = maximum;
}

void Joystick::SetAxisDeadZone(JoystickAxis axis, int32_t deadZone) {
    axes_[static_cast<size_t>(axis)].deadZone = deadZone;
}

int32_t Joystick::ReadAxis(JoystickAxis axis) const {
    int index = static_cast<int>(axis);
    // An axis the device lacks reads as 0, which scales to the centre.
    int32_t position =
        index < SDL_JoystickNumAxes(joystick_) ? SDL_JoystickGetAxis(joystick_, index) : 0;
    const Axis& a = axes_[static_cast<size_t>(index)];
    return ScaleAxisPosition(position, a.minimum, a.maximum, a.deadZone);
}

bool Joystick::Read(JoystickState& state) {
    // SDL's getters return the state of the last update, so this must come first.
    SDL_JoystickUpdate();
    if (SDL_JoystickGetAttached(joystick_) == SDL_FALSE) {
        return false;
    }
    int buttons =
        std::min<int>(SDL_JoystickNumButtons(joystick_), static_cast<int>(state.buttons.size()));
    // Buttons the device lacks read as released; those beyond the array's 32 are ignored.
    state.buttons.fill(0);
    for (int b = 0; b < buttons; ++b) {
        state.buttons[static_cast<size_t>(b)] = SDL_JoystickGetButton(joystick_, b) != 0 ? 0x80 : 0;
    }
    state.x = ReadAxis(JoystickAxis::X);
    state.y = ReadAxis(JoystickAxis::Y);
    return true;
}

}  // namespace os
