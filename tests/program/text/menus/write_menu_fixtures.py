#!/usr/bin/env python3
"""Writes menu files from the file's layout, for the reader's and the tools' tests.

The bytes are put together here field by field, independently of the
program's writer: the version, red, green and blue as 32-bit numbers, from
version 2 the library and the Enter, Calc, Draw and Exit names, the pointer
image, the MIDI song, the CD track, then the counted fonts (name, option),
pictures (x, y, image, draw kind), texts (x, y, font, text, red, green,
blue) and buttons (picture, left, top, right, bottom, and from version 2 the
Enter, During and Exit names). Numbers are 32-bit little-endian; a string is
a 32-bit length and that many substituted bytes.

Usage: write_menu_fixtures.py OUTPUT_FOLDER
"""

import os
import struct
import sys

# The string substitution of data files: every byte but 0 and 0xA5 is
# exchanged with itself xor 0xA5.
SCRAMBLE_KEY = 0xA5


def scrambled(data):
    return bytes(b if b in (0, SCRAMBLE_KEY) else b ^ SCRAMBLE_KEY for b in data)


def number(value):
    return struct.pack("<I", value & 0xFFFFFFFF)


def string(data, length=None):
    if isinstance(data, str):
        data = data.encode()
    return number(len(data) if length is None else length) + scrambled(data)


def counted(records, count=None):
    return number(len(records) if count is None else count) + b"".join(records)


def menu(version, colour, pointer, song, track, fonts, pictures, texts, buttons,
         library=b"", functions=(b"", b"", b"", b""), counts=(None,) * 4):
    out = number(version) + b"".join(number(c) for c in colour)
    if version >= 2:
        out += string(library) + b"".join(string(f) for f in functions)
    out += string(pointer) + string(song) + number(track)
    for records, count in zip((fonts, pictures, texts, buttons), counts):
        out += counted(records, count)
    return out


def font(name, option):
    return string(name) + number(option)


def picture(x, y, image, kind):
    return number(x) + number(y) + string(image) + number(kind)


def text(x, y, font_index, words, colour):
    return (number(x) + number(y) + number(font_index) + string(words)
            + b"".join(number(c) for c in colour))


def button(version, picture_index, edges, callbacks=(b"", b"", b"")):
    out = number(picture_index) + b"".join(number(e) for e in edges)
    if version >= 2:
        out += b"".join(string(c) for c in callbacks)
    return out


def version1():
    # No library, no functions, buttons without callbacks; one picture
    # centred across, a button anchored to it and one that is not.
    v = 1
    return menu(v, (0, 0, 1), "", "title.mid", 0,
                fonts=[font("font.npx", 0)],
                pictures=[picture(-1, 10, "title.pcx", 1),
                          picture(4, 8, "back.pcx", 0)],
                texts=[text(20, 200, 0, "Press a key", (255, 255, 255))],
                buttons=[button(v, 0, (10, 20, 110, 40)),
                         button(v, -1, (0, 0, 320, 240))])


def version2(version=2):
    # Every field: the library and its functions, a pointer, a CD track, a
    # tinted font, each draw kind, an empty text, a text of 255 bytes, the
    # byte 0xA5, mark-up, a font index past the fonts, and buttons with and
    # without callbacks and with picture indexes inside and past the list.
    v = version
    return menu(v, (16, 32, 48), "pointer.pcx", "", 7,
                library="Inventory.DLL",
                functions=(b"InvEnter", b"InvCalc", b"InvDraw", b"InvExit"),
                fonts=[font("font.npx", 0), font("small.npx", 5)],
                pictures=[picture(0, 0, "menuback.pcx", 0),
                          picture(-1, -1, "panel.pcx", 1),
                          picture(30, 40, "glow.pcx", 5),
                          picture(50, 60, "shade.pcx", 3),
                          picture(70, 80, "half.pcx", 2),
                          picture(90, 100, "dark.pcx", 6),
                          picture(-5, 110, "odd.pcx", 9)],
                texts=[text(10, 12, 1, "#BOLD#Items#ENDBOLD#", (255, 200, 0)),
                       text(10, 30, 0, "", (0, 0, 0)),
                       text(-3, 50, 2, b"Caf\xa5 " + b"x" * 250, (1, 2, 3))],
                buttons=[button(v, 1, (8, 8, 72, 24),
                                (b"ItemEnter", b"ItemDuring", b"ItemExit")),
                         button(v, -1, (0, 220, 40, 240), (b"", b"BackDuring", b"")),
                         button(v, 7, (5, 5, 6, 6))])


def colour_high_bytes():
    # Version 7 reads as version 2; colours keep the low byte of each number.
    v = 7
    return menu(v, (0x12345600, 0xFFFFFF01, 0x100), "", "theme", 0,
                fonts=[], pictures=[],
                texts=[text(0, 0, 0, "Hi", (0xABCDEF10, 0x120, 0xFFFFFFFF))],
                buttons=[], library="Menus.dll")


def empty_version1():
    return menu(1, (0, 0, 0), "", "", 0, fonts=[], pictures=[], texts=[], buttons=[])


def long_string():
    # A picture name of 256 bytes: one more than a string may hold.
    whole = menu(1, (0, 0, 0), "", "", 0, fonts=[],
                 pictures=[picture(0, 0, "p" * 256, 0)], texts=[], buttons=[])
    return whole


def negative_count():
    return menu(2, (0, 0, 0), "", "", 0, fonts=[], pictures=[], texts=[],
                buttons=[], counts=(None, None, -1, None))


def huge_count():
    # Far more buttons than the bytes after the count could hold.
    return menu(2, (0, 0, 0), "", "", 0, fonts=[], pictures=[], texts=[],
                buttons=[button(2, -1, (0, 0, 1, 1))], counts=(None, None, None, 0x7FFFFFFF))


FIXTURES = {
    "version1.mnu": version1(),
    "version2.mnu": version2(),
    "version7.mnu": colour_high_bytes(),
    "empty.mnu": empty_version1(),
    "long_string.mnu": long_string(),
    "negative_count.mnu": negative_count(),
    "huge_count.mnu": huge_count(),
}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, data in FIXTURES.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
