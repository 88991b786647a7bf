// Joysticks as the game's input reads them: the attached devices, each with 32
// buttons and an X and a Y axis whose range and dead zone the reader sets, on
// SDL's joystick interface.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

struct _SDL_Joystick;

namespace os {

enum class JoystickAxis { X, Y };

struct JoystickState {
    int32_t x = 0;
    int32_t y = 0;
    std::array<uint8_t, 32> buttons{};  // 0x80 while pressed
};

// Dead zones count in ten-thousandths of the axis's half range.
inline constexpr int32_t kFullDeadZone = 10000;

class Joystick;

// SDL's joystick subsystem, held while joysticks are in use; outlives them.
class JoystickSystem {
  public:
    JoystickSystem();
    ~JoystickSystem();

    JoystickSystem(const JoystickSystem&) = delete;
    JoystickSystem& operator=(const JoystickSystem&) = delete;

    // The attached joysticks, in the system's order (0 without the subsystem).
    int CountAttached() const;
    // Opens the joystick at that position; null when it cannot be opened.
    std::unique_ptr<Joystick> Open(int index) const;

  private:
    bool started_;
};

class Joystick {
  public:
    ~Joystick();

    Joystick(const Joystick&) = delete;
    Joystick& operator=(const Joystick&) = delete;

    // The values the axis reports from one end to the other (-1000..1000 style).
    void SetAxisRange(JoystickAxis axis, int32_t minimum, int32_t maximum);
    // Positions this close to the centre read as the centre; the rest of the
    // travel is stretched over the whole range.
    void SetAxisDeadZone(JoystickAxis axis, int32_t deadZone);

    // Fresh buttons and axes; false (and `state` untouched) when the device is gone.
    bool Read(JoystickState& state);

  private:
    struct Axis {
        int32_t minimum = -32768;
        int32_t maximum = 32767;
        int32_t deadZone = 0;
    };

    friend class JoystickSystem;
    explicit Joystick(_SDL_Joystick* joystick) : joystick_(joystick) {}
    int32_t ReadAxis(JoystickAxis axis) const;

    _SDL_Joystick* joystick_;
    std::array<Axis, 2> axes_{};
};

// An axis position (-32768..32767) in the reader's range, after the dead zone.
int32_t ScaleAxisPosition(int32_t position, int32_t minimum, int32_t maximum, int32_t deadZone);

}  // namespace os
