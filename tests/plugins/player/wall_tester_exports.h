// The test plug-in "WallTester": walls of any size for the player's movement
// tests. "CreateWall" declares five integers, Left, Top, Right and Bottom (a
// rectangle in map pixels, all four edges inside it) and Layer; the wall, of
// class "WALLCLASS", registers that rectangle on its map and layer at every
// "COLLISIONRECT" and does nothing else.
#pragma once

inline constexpr const char* kWallTesterLibrary = "WallTester.dll";
inline constexpr const char* kCreateWall = "CreateWall";
