// The test plug-in "StrikeDummy": a target for the power moves that stands
// where the test puts it and writes down what reaches it.
//
// "CreateStrikeDummy" declares five integers, Left, Top, Right and Bottom (a
// rectangle in map pixels, all four edges inside it) and Layer. The dummy, of
// class "DUMMYCLASS", registers that rectangle on its map at every
// "COLLISIONRECT", answers "GETPOSX" and "GETPOSY" with the rectangle's left
// and top, and logs every "DAMAGE", "PARALYZE", "PUSHX", "PUSHY" and
// "INC_MP" as "<message> <handle> <sender> <value>", one line each.
#pragma once

inline constexpr const char* kStrikeDummyLibrary = "StrikeDummy.dll";
inline constexpr const char* kCreateStrikeDummy = "CreateStrikeDummy";
inline constexpr const char* kStrikeDummyLog = "StrikeDummyLog";
inline constexpr const char* kStrikeDummyClearLog = "StrikeDummyClearLog";
