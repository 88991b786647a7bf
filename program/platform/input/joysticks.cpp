/*
 * Opens up to five joysticks at construction and turns each one's buttons and stick position into
 * bytes whose bit 7 means active. Poll refreshes these records and reports a key-table row, while
 * IsActive answers from the records alone, so its answers are as old as the last successful read.
 */
#include "program/platform/input/joysticks.h"

namespace velquin {
namespace {

constexpr int32_t kAxisRange = 1000;
constexpr int32_t kXDeadZone = 5000;
constexpr int32_t kDirectionThreshold = 750;
constexpr uint8_t kActive = 0x80;

// Key-table rows of the joystick's keys.
constexpr int kFirstButtonRow = 97;
constexpr int kUpRow = 129;
constexpr int kDownRow = 130;
constexpr int kLeftRow = 131;
constexpr int kRightRow = 132;

}  // namespace

Joysticks::Joysticks() {
    int attached = system_.CountAttached();
    // A device that fails to open leaves no gap: if index 0 fails and index 1 opens, the latter
    // gets record 0.
    for (int index = 0; index < attached && DeviceCount() < kMaxDevices; ++index) {
        std::unique_ptr<os::Joystick> device = system_.Open(index);
        if (device != nullptr) {
            Configure(*device);
            devices_.push_back(std::move(device));
        }
    }
}

// Both axes span -1000..1000; only X has a dead zone.
void Joysticks::Configure(os::Joystick& device) {
    device.SetAxisRange(os::JoystickAxis::X, -kAxisRange, kAxisRange);
    device.SetAxisRange(os::JoystickAxis::Y, -kAxisRange, kAxisRange);
    device.SetAxisDeadZone(os::JoystickAxis::X, kXDeadZone);
}

int Joysticks::Poll() {
    int report = 0;
    os::JoystickState state;
    for (size_t i = 0; i < devices_.size(); ++i) {
        if (!devices_[i]->Read(state)) {
            continue;  // the record keeps what it had
        }
        int found = UpdateRecord(state, records_[i]);
        if (found != 0) {
            // A later device overrides an earlier one, and a device with nothing active leaves the
            // report alone.
            report = found;
        }
    }
    return report;
}

int Joysticks::UpdateRecord(const os::JoystickState& state, Record& record) {
    int found = 0;
    for (size_t b = 0; b < state.buttons.size(); ++b) {
        record[b] = state.buttons[b];
        if ((state.buttons[b] & kActive) != 0) {
            // With buttons 0 and 5 held the result is 97 + 5 = 102; a direction found below
            // replaces it.
            found = kFirstButtonRow + static_cast<int>(b);
        }
    }
    record[kUp] = record[kDown] = record[kLeft] = record[kRight] = 0;
    // The threshold itself is still neutral: 750 sets nothing, 751 sets right. Y is tested after
    // X, so a diagonal reports the vertical row.
    if (state.x < -kDirectionThreshold) {
        record[kLeft] = kActive;
        found = kLeftRow;
    } else if (state.x > kDirectionThreshold) {
        record[kRight] = kActive;
        found = kRightRow;
    }
    if (state.y < -kDirectionThreshold) {
        record[kUp] = kActive;
        found = kUpRow;
    } else if (state.y > kDirectionThreshold) {
        record[kDown] = kActive;
        found = kDownRow;
    }
    return found;
}

bool Joysticks::IsActive(int joystick, int number) const {
    if (joystick < 0 || joystick >= kMaxDevices || number < 0 || number >= kRecordSize) {
        return false;
    }
    return (records_[static_cast<size_t>(joystick)][static_cast<size_t>(number)] & kActive) != 0;
}

}  // namespace velquin
