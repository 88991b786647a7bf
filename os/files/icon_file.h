// Reads the program's icon (a Windows .ico file of 32-bit pictures).
#pragma once

struct SDL_Surface;

namespace os {

// The largest 32-bit picture of the icon file named by a game name, or null
// when the file is missing or not such an icon. The caller frees it.
SDL_Surface* LoadIconFile(const char* gameName);

}  // namespace os
