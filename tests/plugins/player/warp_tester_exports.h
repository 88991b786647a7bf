// The test plug-in "WarpTester": map warps of any class, instance and block
// size, and objects that log the messages they receive.
//
// "CreateTestWarp" declares Class, Instance (texts), Size (integer), X, Y,
// Width, Height, Layer (integers), DestMap (text) and DestX, DestY, DestLayer
// (integers). Its block is Size zero bytes; when that holds the whole map
// warp's block it is filled from the values (DestMap as a name handle), and
// in each step the warp sends "HITWARP" to every object on its rectangle, as
// a map warp does. "CreateMessageLog" declares Class (text): an object of that
// class with a 4-byte block that logs every message but the collision grid's,
// one line each: "<handle> <message> <sender> <value>".
#pragma once

inline constexpr const char* kWarpTesterLibrary = "WarpTester.dll";
inline constexpr const char* kCreateTestWarp = "CreateTestWarp";
inline constexpr const char* kCreateMessageLog = "CreateMessageLog";
inline constexpr const char* kWarpTesterLog = "WarpTesterLog";
inline constexpr const char* kWarpTesterClearLog = "WarpTesterClearLog";

using WarpTesterLogFunction = const char* (*)();
using WarpTesterClearLogFunction = void (*)();
