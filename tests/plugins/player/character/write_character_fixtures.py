#!/usr/bin/env python3
"""Writes character files from the file's layout, for the reader's and the tools' tests.

The bytes are put together here, independently of the tools' writer: each
section is a length byte, that many bytes of name through the string
substitution, then its data: 8 bytes (i32 x, i32 y) for an animation, 16
bytes (i32 XP needed, eight u8 values, i32 XP of the level after) for a name
containing "LVL", none for any other name. "END" or an empty name ends the
file. Integers are little-endian.

Usage: write_character_fixtures.py OUTPUT_FOLDER (the files go to its config/)
"""

import os
import struct
import sys

# The string substitution of data files: every byte but 0 and 0xA5 is
# exchanged with itself xor 0xA5.
SCRAMBLE_KEY = 0xA5


def scrambled(data):
    return bytes(b if b in (0, SCRAMBLE_KEY) else b ^ SCRAMBLE_KEY for b in data)


def name(text):
    data = text.encode()
    return bytes([len(data)]) + scrambled(data)


def animation(text, x, y):
    return name(text) + struct.pack("<ii", x, y)


def level(text, xp, values, next_xp):
    return name(text) + struct.pack("<i8Bi", xp, *values, next_xp)


# In the order of the format's section table, not the block's.
ANIMATIONS = [
    animation("STAND", 1, -2),
    animation("SLEEP", 2, -4),
    animation("WALK", 3, -6),
    animation("RUN", 4, -8),
    animation("PICK_UP", 5, -10),
    animation("HOLDING_THROW", 6, -12),
    animation("THROWING", 7, -14),
    animation("MAGIC", 8, -16),
    animation("BEING_HIT", 9, -18),
    animation("RECOVERING", 10, -20),
    animation("DYING", 11, -22),
    animation("DEAD", 12, -24),
    animation("CLIMBING", 0x12345678, -0x1234567),
    animation("PUSHING", 14, -28),
    animation("FALLING", 15, -30),
]

# Values: HP, MP, STR, DEFENSE, DEX, EVADE, MAGIC_DEF, MAGIC_STR. "LVL10B"
# holds "LVL" but is no level that the reader asks for.
LEVELS = [
    level("LVL1", 0, (30, 10, 6, 4, 8, 6, 3, 4), 100),
    level("LVL2", 100, (44, 17, 9, 6, 12, 9, 5, 7), 250),
    name("NOTE"),
    level("LVL10B", 1, (255,) * 8, 1),
    level("LVL10", 3400, (156, 73, 33, 22, 44, 33, 21, 31), 4500),
    level("LVL11", 4500, (200, 4, 2, 1, 3, 5, 6, 7), 4500),
]


def main():
    folder = os.path.join(sys.argv[1], "config")
    os.makedirs(folder, exist_ok=True)
    whole = b"".join(ANIMATIONS + LEVELS) + name("END")
    # The levels first, the animations in reverse, an empty name as the end
    # and bytes after it that are never read.
    reordered = b"".join(LEVELS + ANIMATIONS[::-1]) + name("") + b"\x40junk"
    files = {
        "fixture.cfg": whole,
        "levels_first.cfg": reordered,
        # Cut inside the data of "LVL10".
        "short.cfg": whole[:len(b"".join(ANIMATIONS + LEVELS[:4])) + 9],
        "long_name.cfg": b"".join(ANIMATIONS[:2]) + name("A" * 16) + name("END"),
        "longest_name.cfg": b"".join(ANIMATIONS[:2]) + name("B" * 15) + name("END"),
    }
    for file_name, data in files.items():
        with open(os.path.join(folder, file_name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
