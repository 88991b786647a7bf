// Marks the functions that a plug-in exports by name. Plug-ins are built with
// hidden visibility, so only these names are seen by the program and by other
// plug-ins.
#pragma once

#define VELQUIN_EXPORT extern "C" __attribute__((visibility("default")))
