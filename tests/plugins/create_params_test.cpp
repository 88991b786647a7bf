/*
 * Checks that integers and texts put into a CreateParams array read back unchanged by index, at
 * both ends of the int32_t range too.
 */
#include "create_params.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace velquin {
namespace {

constexpr int32_t kIntegers[] = {
    0, 1, -1, 640, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};

TEST(CreateParams, IntegersReadBackWhetherWidenedSignedOrNot) {
    for (int32_t value : kIntegers) {
        // Entry 1 goes in without its sign: -1 becomes 4294967295, and ParamInt must still answer
        // -1.
        CreateParams params = {IntParam(value), static_cast<uint32_t>(value)};
        EXPECT_EQ(ParamInt(params, 0), value);
        EXPECT_EQ(ParamInt(params, 1), value);
    }
}

TEST(CreateParams, TextsAndIntegersShareOneArray) {
    const char* name = "Chest01";
    CreateParams params = {IntParam(-16), TextParam(name), IntParam(2)};
    EXPECT_EQ(ParamInt(params, 0), -16);
    EXPECT_EQ(ParamText(params, 1), name);
    EXPECT_EQ(ParamInt(params, 2), 2);
}

}  // namespace
}  // namespace velquin
