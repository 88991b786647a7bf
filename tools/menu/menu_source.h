// The readable source of a menu file: "key = value" lines, first the menu's
// own, then a section for each font, picture, text and button, in the order
// the menu lists them.
//
//   # comment
//   version = 2              (1 or 2; 2 when left out; 1 takes no names of
//                             the library, functions or callbacks)
//   background = 0 0 64      (red green blue; 0 0 0 leaves the screen as it is)
//   library = Inventory.dll
//   enter = InvEnter
//   calc = InvCalc
//   draw = InvDraw
//   exit = InvExit
//   pointer = pointer.pcx
//   music = theme.mid
//   cd-track = 3
//
//   [font big]               (the label after the kind is optional: it names
//   name = font.npx           the font or picture for the keys below)
//   tinted = yes
//
//   [picture panel]
//   x = -1                   (negative: centred on the screen)
//   y = 10
//   image = panel.pcx
//   draw = transparent       (opaque, transparent, half, shadow, additive,
//                             subtractive, or the kind's number)
//
//   [text]
//   x = 10
//   y = 20
//   font = big               (a font's label or its index from 0)
//   text = #BOLD#Items#ENDBOLD#
//   colour = 255 255 0
//
//   [button]
//   picture = panel          (a picture's label or its index; left out: none)
//   left = 8
//   top = 8
//   right = 72
//   bottom = 24
//   on-enter = ItemEnter
//   during = ItemDuring
//   on-exit = ItemExit
//
// Keys left out keep their empty or zero value. Values are taken without the
// blanks around them; a line whose first character is '#' is a comment.
#pragma once

#include <string>
#include <string_view>

#include "program/text/menus/menu_file.h"

namespace velquin::tools {

// Fills `menu` (its version included) from the source; false, with "line N: "
// and the reason in `error`, for the first line it cannot take.
bool ParseMenuSource(std::string_view source, MenuFile& menu, std::string& error);

}  // namespace velquin::tools
