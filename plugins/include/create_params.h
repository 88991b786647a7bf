// The parameters that a kind's Create export receives.
//
// CreateParams is an array of pointer-sized slots, one per declared property
// of the kind, in the order of its declaration (see plugin_info.h). An integer
// property is read from its slot as int32_t, a text property as the address of
// a zero-ended string. The spawner pads the array with zeros to the declared
// count, and makes no object from a map entry that stores a text where a number
// is declared or the reverse; a kind that declares nothing gets the values as
// the map stores them. The array and its texts belong to the creator: a kind
// reads them during Create and copies what it keeps.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velquin {

using CreateParam = uintptr_t;
using CreateParams = CreateParam[];

inline int32_t ParamInt(const CreateParam* params, size_t index) {
    return static_cast<int32_t>(static_cast<uint32_t>(params[index]));
}

inline const char* ParamText(const CreateParam* params, size_t index) {
    return reinterpret_cast<const char*>(params[index]);
}

constexpr CreateParam IntParam(int32_t value) {
    return static_cast<CreateParam>(static_cast<intptr_t>(value));
}

inline CreateParam TextParam(const char* text) {
    return reinterpret_cast<CreateParam>(text);
}

}  // namespace velquin
