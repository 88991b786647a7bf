#!/usr/bin/env python3
"""Writes binary conversation files of every version, from the file's layout.

The bytes are put together here field by field, independently of the
program's writer: "conv", the version byte, the plug-in and start function
(version 5 on), the speakers (version 2 on; face and show-name from 4), the
entry count N and N - 1 entry records (on-show and on-leave from version 3,
the enabled byte from 5, substituted entry strings from 6). The tests load
them and hold their dumps against the graphs expected in
tests/tools/conversation/expected.

Usage: write_conversation_fixtures.py OUTPUT_FOLDER
"""

import os
import struct
import sys

# The string substitution of data files: every byte but 0 and 0xA5 is
# exchanged with itself xor 0xA5.
SCRAMBLE_KEY = 0xA5

LINE = 0
CHOICE = 1


def scrambled(data):
    return bytes(b if b in (0, SCRAMBLE_KEY) else b ^ SCRAMBLE_KEY for b in data)


def u8(value):
    return struct.pack("<B", value)


def u32(value):
    return struct.pack("<I", value & 0xFFFFFFFF)


def string(data):
    if isinstance(data, str):
        data = data.encode()
    assert len(data) <= 255
    return u8(len(data)) + data


def speaker(version, ident, name, face=b"", show=0):
    out = u32(ident) + string(name)
    if version >= 4:
        out += string(face) + u8(show)
    return out


def entry(version, kind, ident, speaker_at, text, next_id, show=b"", leave=b"",
          enabled=1, answers=()):
    def entry_string(data):
        if isinstance(data, str):
            data = data.encode()
        return string(scrambled(data) if version >= 6 else data)

    out = u32(kind) + u32(ident)
    if version >= 5:
        out += u8(enabled)
    out += u32(speaker_at) + entry_string(text)
    if version >= 3:
        out += entry_string(show) + entry_string(leave)
    out += u32(next_id)
    if kind == CHOICE:
        out += u8(len(answers)) + b"".join(u32(a) for a in answers)
    return out


def conversation(version, entries, speakers=(), plugin=b"", start=b"",
                 count=None):
    """The whole file; `count` is the entry count byte, one more than the
    records by default."""
    out = b"conv" + u8(version)
    if version >= 5:
        out += string(plugin) + string(start)
    if version >= 2:
        out += u8(len(speakers)) + b"".join(speakers)
    out += u8(len(entries) + 1 if count is None else count)
    return out + b"".join(entries)


def version1():
    # Count byte 3: two records. No speakers, no functions, all enabled.
    return conversation(1, [
        entry(1, LINE, 1, 0, "First words.", 2),
        entry(1, CHOICE, 2, 0, "Which way?", 0, answers=(1, 7)),
    ])


def version2():
    # Speakers listed out of order; a repeated id keeps the first. Speaker
    # position 2 equals the count: no speaker. A record of another type is
    # its type word alone.
    v = 2
    return conversation(v, [
        entry(v, LINE, 5, 1, "Hello there.", 6),
        u32(7),
        entry(v, LINE, 6, 2, "Nobody speaks.", 0),
    ], speakers=[
        speaker(v, 9, "Smith"),
        speaker(v, 3, "Thael"),
        speaker(v, 3, "Impostor"),
    ])


def version3():
    # On-show and on-leave functions; a later entry with a taken id is dropped.
    v = 3
    return conversation(v, [
        entry(v, LINE, 1, 0, "Look!", 2, show="WaveHand", leave="StopWaving"),
        entry(v, LINE, 1, 0, "Dropped.", 9),
        entry(v, LINE, 2, 0, "Gone.", 0, leave="Vanish"),
    ], speakers=[speaker(v, 1, "Thael")])


def version4():
    # Faces and show-name flags; a face name that is not a plain file name
    # is dropped. Entries have no enabled byte and plain strings.
    v = 4
    return conversation(v, [
        entry(v, LINE, 10, 0, "Halt!", 11, show="GuardHalts"),
        entry(v, LINE, 11, 2, "Boo.", 0),
    ], speakers=[
        speaker(v, 1, "Guard", b"guard.pcx", 1),
        speaker(v, 2, "Thael", b"", 0),
        speaker(v, 3, "Ghost", b"art\\faces\\ghost.pcx", 2),
    ])


def version5():
    # The plug-in and start function; the enabled byte (non-zero: enabled).
    v = 5
    return conversation(v, [
        entry(v, LINE, 1, 0, "Welcome.", 2, enabled=5),
        entry(v, LINE, 2, 0, "Not now.", 0, enabled=0),
    ], speakers=[speaker(v, 4, "Innkeeper", b"inn.pcx", 0)],
        plugin="Town.so", start="StartInn")


def version6(version=6):
    # Substituted entry strings: the byte 0xA5, markup and a string of 255
    # bytes; the plug-in and speaker strings stay plain.
    v = version
    return conversation(v, [
        entry(v, CHOICE, 20, 0, "", 0, show="AskShow", leave="AskLeave",
              answers=(21, 22, 99)),
        entry(v, LINE, 21, 0, b"Yes \xa5 #BOLD#please#ENDBOLD#", 30),
        entry(v, LINE, 22, 1, "N" * 255, 0, enabled=0),
    ], speakers=[
        speaker(v, 7, "Quessa", b"quessa.pcx", 1),
        speaker(v, 8, "Koplio", b"", 1),
    ], plugin="Quest.so", start="StartQuest")


def cut():
    # A version-6 file that ends within its second record, after the speaker
    # position: the text is empty and the next id keeps its value.
    whole = conversation(6, [
        entry(6, LINE, 1, 0, "Kept.", 2),
        entry(6, LINE, 2, 0, "Lost.", 3),
    ], speakers=[speaker(6, 1, "Thael")])
    record = entry(6, LINE, 2, 0, "Lost.", 3)
    return whole[:len(whole) - len(record) + 4 + 4 + 1 + 4]


def counted(count):
    # Records follow the count byte but the count says there are none.
    return conversation(1, [entry(1, LINE, 1, 0, "Unread.", 0)], count=count)


FIXTURES = {
    "version1.cnv": version1(),
    "version2.cnv": version2(),
    "version3.cnv": version3(),
    "version4.cnv": version4(),
    "version5.cnv": version5(),
    "version6.cnv": version6(),
    "version9.cnv": version6(9),
    "cut.cnv": cut(),
    "count0.cnv": counted(0),
    "count1.cnv": counted(1),
}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, data in FIXTURES.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
