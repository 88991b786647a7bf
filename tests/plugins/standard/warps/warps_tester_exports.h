// The test plug-in "WarpsTester": objects that stand where the test says and
// write down the messages they get, and the create and destroy functions a
// map object may name. Everything is written to one log that the test reads.
//
// "CreateStandIn" declares Class (text), X, Y, Width, Height and Layer
// (integers): an object of that class whose rectangle is on the collision
// grid every step and that logs every message but the grid's own, one line
// each: "<handle> <message> <sender> <value>".
//
// "CreateProbeObject" logs "create <handle> <DLLName> <CreateFunc>
// <DestroyFunc>" (the map object's parameters it is given) and binds the Calc
// "CalcProbeObject", which logs "calc <handle>"; "DestroyProbeObject" logs
// "destroy <handle>".
#pragma once

inline constexpr const char* kWarpsTesterLibrary = "WarpsTester.dll";
inline constexpr const char* kCreateStandIn = "CreateStandIn";
inline constexpr const char* kWarpsTesterLog = "WarpsTesterLog";
inline constexpr const char* kWarpsTesterClearLog = "WarpsTesterClearLog";

using WarpsTesterLogFunction = const char* (*)();
using WarpsTesterClearLogFunction = void (*)();
