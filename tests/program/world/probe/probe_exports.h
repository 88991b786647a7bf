// The probe kind "Probe" of the test plug-ins ProbeFirst and ProbeSecond, built
// from one source: each carries its own copy of the same internal code.
//
// CreateParams: 0 the behaviour (a text of words), 1 the instance name.
// Behaviour words:
//   post-self    Create posts "PING" (value 1) to the object itself;
//   repost       a "PING" below value 3 posts "PING" with the value + 1;
//   die-on-ping  a "PING" makes the object destroy itself;
//   die-in-create Create destroys the object at once;
//   child        the first Calc creates a child probe with the instance "child";
//   rect         "COLLISIONRECT" registers a 16 by 16 rectangle on layer 0;
//   hero         the class name is "Hero" instead of "Probe";
//   tester       each Calc tests that rectangle and logs "hits" with the list;
//   die-on-collision  a "COLLISION" makes the object destroy itself;
//   x=N y=N      "GETPOSX" and "GETPOSY" answer N;
//   rename       the first Calc, and a "RENAME", give the object the class
//                "Renamed" and log "sees <handles>": what a search for that
//                class answers from inside the call.
// Every call is logged, one line each, as "<library> <what> <handle> ...".
#pragma once

#include <cstdint>

// The library's log, lines ended by '\n'; clearing it empties it.
using ProbeLogFunction = const char* (*)();
using ProbeClearLogFunction = void (*)();
// Counts calls through the library's own internal counter.
using ProbeCountFunction = int32_t (*)();

inline constexpr const char* kProbeLog = "ProbeLog";
inline constexpr const char* kProbeClearLog = "ProbeClearLog";
inline constexpr const char* kProbeCount = "ProbeCount";
