// The test plug-in "TargetDummy": a rectangle that stands on a map, or lies
// on it, for the inventory's weapons and moves to strike, and that writes
// down what reaches it.
//
// "CreateTargetDummy" declares six integers: Left, Top, Right and Bottom (a
// rectangle in map pixels, every edge in it), Layer and GameHeight. A dummy,
// of class "DUMMYCLASS", registers its rectangle on its map and layer at
// every "COLLISIONRECT", answers "GETPOSX" and "GETPOSY" with the rectangle's
// left and top and "GETGAMEHEIGHT" with GameHeight, and logs every other
// message but "COLLISION" as "<message> <dummy> <sender> <value>", one line
// each.
#pragma once

inline constexpr const char* kTargetDummyLibrary = "TargetDummy.dll";
inline constexpr const char* kCreateTargetDummy = "CreateTargetDummy";
inline constexpr const char* kTargetDummyLog = "TargetDummyLog";
inline constexpr const char* kTargetDummyClearLog = "TargetDummyClearLog";
