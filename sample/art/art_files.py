"""What the sample's art generators share: the PNG writer, the files of
their frames and their command line, "[OUTPUT_DIR] [--preview SHEET.png]"."""

import os
import struct
import subprocess
import zlib


def png(rows):
    """A PNG file of 8-bit RGBA rows, each the bytes of one row of pixels."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    width, height = len(rows[0]) // 4, len(rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_png(path, rows):
    with open(path, "wb") as f:
        f.write(png(rows))


def write_frames(out, frames):
    """Writes each (file stem, sequence name, frame canvases) set as
    "STEM_NAMEINDEX.png" in out; the paths written, in order."""
    written = []
    for stem, name, pictures in frames:
        for index, canvas in enumerate(pictures):
            path = os.path.join(out, "%s_%s%d.png" % (stem, name, index))
            write_png(path, canvas.rows())
            written.append(path)
    return written


def command_line(argv, script):
    """The output folder (by default the script's own) and the preview sheet
    asked for, or None."""
    out = os.path.dirname(os.path.abspath(script))
    preview = None
    args = list(argv)
    if "--preview" in args:
        at = args.index("--preview")
        preview = args[at + 1]
        del args[at:at + 2]
    if args:
        out = args[0]
    return out, preview


def write_preview(written, preview, tile, scale):
    """A sheet of the pictures written, on grass, for a look by eye."""
    if preview:
        subprocess.run(["montage", "-background", "#408838", "-geometry", "+4+4", "-tile", tile]
                       + written + ["-scale", scale, preview], check=True)
