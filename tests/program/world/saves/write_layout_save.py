#!/usr/bin/env python3
"""Writes a saved game with every section filled, from the file's layout.

The bytes are put together here field by field, independently of the
program's writer, so that a test can load them, check every value and save
them back byte for byte. Each table uses handles of its own and each value is
told apart from the others, so that a section read in the wrong place or the
wrong order shows. The values are those that saved_game_test.cpp expects.

Usage: write_layout_save.py OUTPUT
"""

import struct
import sys

# The string substitution of saved games: every byte but 0 and 0xA5 is
# exchanged with itself xor 0xA5.
SCRAMBLE_KEY = 0xA5


def scrambled(text):
    return bytes(b if b in (0, SCRAMBLE_KEY) else b ^ SCRAMBLE_KEY for b in text.encode())


# The game clock when the game was saved: a load sets the clock to it.
GAME_CLOCK = 4000123


def u8(value):
    return struct.pack("<B", value)


def u32(value):
    return struct.pack("<I", value & 0xFFFFFFFF)


def f32(value):
    return struct.pack("<f", value)


def text(value):
    """A u32 length and the substituted bytes."""
    return u32(len(value.encode())) + scrambled(value)


def plain_text(value):
    return u32(len(value.encode())) + value.encode()


def table(entries, capacity=32):
    """The handle-table framing: capacity, live count, then each entry under
    its handle in ascending order."""
    out = u32(capacity) + u32(len(entries))
    for handle in sorted(entries):
        out += u32(handle) + entries[handle]
    return out


def variables(entries):
    """A variable table: the count, then the variables bucket by bucket (the
    name's length), each a name, a type and its value. One variable a bucket,
    listed in bucket order."""
    out = u32(len(entries))
    for name, kind, value in sorted(entries, key=lambda entry: len(entry[0])):
        out += text(name) + u32(kind) + value
    return out


TEXT, INT, BOOL, FLOAT = 0, 1, 2, 3

# Handles: the names of the PlayTester kind (and one more name), the item
# object's class and instance, the maps, the objects, the messages and the
# message queues.
CLASS, INSTANCE, CALC, DESTROY, MESSAGE, KEPT = 31, 30, 29, 28, 27, 26
ITEM_CLASS, ITEM_INSTANCE = 25, 24
TOWN, NOWHERE = 3, 4
PROBE, ITEM = 30, 29
PING, UNNAMED = 9, 8
PROBE_QUEUE, EMPTY_QUEUE = 22, 21


def game_object(names, handle, queue, block, fresh, map_handle):
    """The 68-byte record, pointers written as 0, then the private block."""
    class_name, instance_name = names
    record = (u32(class_name) + u32(instance_name) + u32(handle) +
              u32(0) +                      # 12: the services table
              u32(queue) +
              u32(0) * 4 +                  # 20: the four handlers
              u32(0) +                      # 36: the Create export's name
              u32(CALC) + u32(DESTROY) + u32(MESSAGE) +
              u32(len(block)) +
              u32(0) +                      # 56: the private block
              u8(fresh) + bytes(3) + u32(map_handle))
    assert len(record) == 68
    return record + block


def saved_game():
    out = b""
    # 1. Plug-in references, names stored plain.
    out += u32(1) + plain_text("PlayTester.dll") + u32(3)
    # 2. Maps: the file name and the use count.
    out += table({TOWN: text("town.map") + u32(2), NOWHERE: text("nowhere.map") + u32(1)})
    # 3. Game variables.
    out += variables([
        ("Gold", INT, u32(120)),
        ("Speed", FLOAT, f32(1.5)),
        ("MetKing", BOOL, u8(1)),
        ("HeroName", TEXT, text("Thael")),
        ("NoText", TEXT, text("")),
    ])
    # 4. Settings variables.
    out += variables([
        ("TextRed", INT, u32(200)),
        ("DefaultFont", TEXT, text("font.npx")),
    ])
    # 5. Names: capacity, then the text.
    names = {
        CLASS: "PROBECLASS",
        INSTANCE: "probe",
        CALC: "CalcTester",
        DESTROY: "DestroyTester",
        MESSAGE: "MessageTester",
        ITEM_CLASS: "Inventory Item",
        ITEM_INSTANCE: "Wooden Dagger",
    }
    entries = {handle: u32(len(name)) + text(name) for handle, name in names.items()}
    entries[KEPT] = u32(20) + text("a kept name")
    out += table(entries)
    # 6. Animations: the sprite set's name.
    out += table({17: text("art\\sparkle\\sparkle.npx")})
    # 7. Images: one from a file, one blank of its size.
    out += table({12: text("art\\intro.pcx"), 13: u32(0) + u32(40) + u32(24)})
    # 8. Objects: a probe on the town map with a queue, and the dagger's item
    # object, of no map, with a larger block.
    probe_block = struct.pack("<iii", 240, -8, 0)
    item_block = struct.pack("<iii", 7, 11, 0) + b"\xde\xad\xbe\xef"
    out += table({
        PROBE: game_object((CLASS, INSTANCE), PROBE, PROBE_QUEUE, probe_block, 1, TOWN),
        ITEM: game_object((ITEM_CLASS, ITEM_INSTANCE), ITEM, 0, item_block, 0, 0),
    }, capacity=64)
    # 9. Messages: the name, then both values.
    out += table({PING: text("PING") + u32(1) + u32(2), UNNAMED: u32(0) + u32(-5) + u32(7)})
    # 10. Message queues: the count, then the message handles head first.
    out += table({PROBE_QUEUE: u32(2) + u32(PING) + u32(UNNAMED), EMPTY_QUEUE: u32(0)})
    # 11. Inventories: the owner, then per item the name, count, equipped
    # byte and object handle.
    items = (text("Herb") + u32(3) + u8(0) + u32(0) +
             text("Wooden Dagger") + u32(1) + u8(1) + u32(ITEM))
    out += table({25: u32(PROBE) + u32(2) + items})
    # 12, 13. Tint on; blue, green, red and the reserved byte.
    out += u8(1) + u8(30) + u8(20) + u8(10) + u8(0)
    # 14. Camera target.
    out += u32(144) + u32(-16)
    # 15, 16. Fade mode (to black) and its start tick.
    out += u32(3) + u32(199950)
    # The game clock at the save, under its tag "CLCK".
    out += b"CLCK" + u32(GAME_CLOCK)
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "wb") as output:
        output.write(saved_game())


if __name__ == "__main__":
    main()
