// The test plug-in RecordingPlayer: a kind whose objects stand where an
// item's user or owner stands, and log every message that reaches them.
//
//   CreateRecordingPlayer (Class, BlockSize): an object of that class
//     ("PLAYERCLASS" when empty) with a zero-filled block of that many bytes
//     (a whole PlayerData when 0). It answers "INC_MAX_MP" with the block's
//     maxMp and "INC_MP" with its mp, whatever the value (so a test sets the
//     numbers in the block, and the block never changes by a message), and
//     -1 to everything else.
// Every message is logged, one line each: "<receiver> <message> <sender> <value>".
#pragma once

inline constexpr const char* kRecordingPlayerLibrary = "RecordingPlayer.dll";
inline constexpr const char* kCreateRecordingPlayer = "CreateRecordingPlayer";
inline constexpr const char* kRecordingPlayerLog = "RecordingPlayerLog";
inline constexpr const char* kRecordingPlayerClearLog = "RecordingPlayerClearLog";
