// The test plug-in "StarTarget": things for a throwing star to fly at.
// "CreateStarTarget" declares six integers: Left, Top, Right and Bottom (a
// rectangle in map pixels, every edge in it), Layer and GameHeight. A target,
// of class "TARGETCLASS", registers its rectangle on its map and layer at
// every "COLLISIONRECT", answers "GETGAMEHEIGHT" with GameHeight, and logs
// every other message but "COLLISION" as "<message> <target> <sender> <value>".
#pragma once

inline constexpr const char* kStarTargetLibrary = "StarTarget.dll";
inline constexpr const char* kCreateStarTarget = "CreateStarTarget";
inline constexpr const char* kStarTargetLog = "StarTargetLog";
inline constexpr const char* kStarTargetClearLog = "StarTargetClearLog";
