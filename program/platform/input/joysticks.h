// The joysticks as key state: up to five devices, each read once per poll into
// a record of 36 bytes that key codes of the joystick source address.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "os/input/joystick.h"

namespace velquin {

class Joysticks {
  public:
    static constexpr int kMaxDevices = 5;
    // Record bytes: 0-31 the buttons, then up, down, left, right.
    static constexpr int kRecordSize = 36;
    static constexpr int kUp = 32;
    static constexpr int kDown = 33;
    static constexpr int kLeft = 34;
    static constexpr int kRight = 35;

    // Opens the attached joysticks (none when there is no joystick support).
    Joysticks();

    // Reads every device into its record; the key-table row of the last
    // button or direction found active, 0 when none is.
    int Poll();

    // Bit 7 of byte `number` of the joystick's record; false outside the records.
    bool IsActive(int joystick, int number) const;

    int DeviceCount() const { return static_cast<int>(devices_.size()); }

  private:
    using Record = std::array<uint8_t, kRecordSize>;

    static void Configure(os::Joystick& device);
    static int UpdateRecord(const os::JoystickState& state, Record& record);

    os::JoystickSystem system_;
    std::vector<std::unique_ptr<os::Joystick>> devices_;
    std::array<Record, kMaxDevices> records_{};
};

}  // namespace velquin
