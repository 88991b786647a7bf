/*
 * Checks how a raw 16-bit stick position becomes a value in the caller's range, and that a stick
 * which is not attached cannot be opened. The scaling cases need no device, and the opening ones
 * hold on a machine with none.
 */
#include "os/input/joystick.h"

#include <gtest/gtest.h>

namespace os {
namespace {

struct AxisCase {
    int32_t position;
    int32_t deadZone;
    int32_t scaled;
};

class AxisScaling : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisScaling, StretchesTheTravelOutsideTheDeadZone) {
    const AxisCase& c = GetParam();
    EXPECT_EQ(ScaleAxisPosition(c.position, -1000, 1000, c.deadZone), c.scaled);
}

// Dead zones count in ten-thousandths of the travel. With 5000, position 24575 is 8192 steps past
// the edge at 16383, half of the 16384 that remain, so 500 of 1000 comes out.
INSTANTIATE_TEST_SUITE_P(
    Range, AxisScaling,
    ::testing::Values(AxisCase{0, 0, 0}, AxisCase{32767, 0, 1000}, AxisCase{-32768, 0, -1000},
                      AxisCase{16384, 0, 500}, AxisCase{-24576, 0, -750},
                      // Half the travel is dead: the rest spans the whole range.
                      AxisCase{16383, 5000, 0}, AxisCase{-16383, 5000, 0},
                      AxisCase{24575, 5000, 500}, AxisCase{32767, 5000, 1000},
                      AxisCase{-32768, 5000, -1000}, AxisCase{28687, 5000, 750},
                      AxisCase{-28688, 5000, -751},
                      // Out-of-range dead zones are held to none and all.
                      AxisCase{100, -5, 3}, AxisCase{32767, 20000, 0}));

TEST(AxisScaling, OtherRangesKeepTheirCentre) {
    EXPECT_EQ(ScaleAxisPosition(0, 0, 100, 0), 50);
    EXPECT_EQ(ScaleAxisPosition(32767, 0, 100, 0), 100);
    EXPECT_EQ(ScaleAxisPosition(-32768, 0, 100, 0), 0);
}

TEST(JoystickSystem, OpeningWhatIsNotThereGivesNothing) {
    JoystickSystem system;
    // The count serves as an index past the end however many sticks are attached.
    EXPECT_EQ(system.Open(system.CountAttached()), nullptr);
    EXPECT_EQ(system.Open(-1), nullptr);
}

}  // namespace
}  // namespace os
