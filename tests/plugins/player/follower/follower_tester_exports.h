// The test plug-in "FollowerTester": monsters for the follower to hunt.
//
// "CreateTestMonster" declares five integers, X, Y, Width, Height and Layer:
// an object of class "Monster" that answers "GETPOSX", "GETPOSY",
// "GETWIDTH" and "GETHEIGHT", takes "SETPOSX" and "SETPOSY", registers its
// rectangle on its layer at every "COLLISIONRECT", and logs every "DAMAGE"
// as "<monster> DAMAGE <sender> <value>".
#pragma once

inline constexpr const char* kFollowerTesterLibrary = "FollowerTester.dll";
inline constexpr const char* kCreateTestMonster = "CreateTestMonster";
inline constexpr const char* kFollowerTesterLog = "FollowerTesterLog";
inline constexpr const char* kFollowerTesterClearLog = "FollowerTesterClearLog";

using FollowerTesterLogFunction = const char* (*)();
using FollowerTesterClearLogFunction = void (*)();
