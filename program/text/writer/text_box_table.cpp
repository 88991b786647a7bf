// The text-box table is all in its header; this unit checks that the header
// stands on its own.
#include "program/text/writer/text_box_table.h"
