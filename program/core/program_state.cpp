/*
 * Holds the program's one shared state, constructed on the first call.
 */
#include "program/core/program_state.h"

namespace velquin {

ProgramState& Program() {
    static ProgramState state;
    return state;
}

}  // namespace velquin
