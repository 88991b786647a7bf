// The text-box table is all in its header; this unit checks that the header
// stands on its own.
#include "program/world/text_box_table.h"
