/*
 * Builds the one shared state on the first call and returns that same object ever after.
 */
#include "program/core/platform_state.h"

namespace velquin {

PlatformState& Platform() {
    static PlatformState state;
    return state;
}

}  // namespace velquin
