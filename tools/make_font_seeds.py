#!/usr/bin/env python3
"""Writes the font fuzz target's seeds: small TrueType fonts made from scratch, with the tables
the rasteriser reads (a box, a triangle, a square with a curve, a glyph made of two others, a
kerning pair), in the variants the checks tell apart (short and long glyph locations, a
collection). Each seed starts with the byte the target takes for the pixel size.

    tools/make_font_seeds.py fuzz/font/seeds
"""
import struct
import sys
from pathlib import Path


def simple_glyph(contours):
    """contours: lists of (x, y, on_curve) points."""
    points = [p for c in contours for p in c]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    out = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in contours:
        end += len(c)
        out += struct.pack(">H", end)
    out += struct.pack(">H", 0)  # no instructions
    out += bytes(1 if p[2] else 0 for p in points)
    last = 0
    for x in xs:
        out += struct.pack(">h", x - last)
        last = x
    last = 0
    for y in ys:
        out += struct.pack(">h", y - last)
        last = y
    return out


def composite_glyph(parts, box):
    out = struct.pack(">hhhhh", -1, *box)
    for i, (index, dx, dy) in enumerate(parts):
        flags = 1 | 2 | (32 if i + 1 < len(parts) else 0)
        out += struct.pack(">HHhh", flags, index, dx, dy)
    return out


def font(long_loca):
    glyphs = [
        simple_glyph([[(50, 0, 1), (50, 700, 1), (450, 700, 1), (450, 0, 1)],
                      [(100, 50, 1), (400, 50, 1), (400, 650, 1), (100, 650, 1)]]),  # the missing glyph
        simple_glyph([[(0, 0, 1), (300, 700, 1), (600, 0, 1)]]),                        # A
        simple_glyph([[(80, 0, 1), (80, 700, 1), (500, 700, 0), (500, 0, 1)]]),         # B
        composite_glyph([(1, 0, 0), (2, 650, 0)], (0, 0, 1150, 700)),                   # C
        b"",                                                                              # space
    ]
    advances = [500, 600, 550, 1200, 250]
    glyf, loca = b"", []
    for g in glyphs:
        if len(g) % 4:
            g += b"\0" * (4 - len(g) % 4)
        loca.append(len(glyf))
        glyf += g
    loca.append(len(glyf))
    loca_bytes = b"".join(struct.pack(">I" if long_loca else ">H", o if long_loca else o // 2) for o in loca)
    count = len(glyphs)
    head = struct.pack(">IIIIHHQQhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0, 1000, 0, 0,
                       0, 0, 1150, 700, 0, 8, 2, 1 if long_loca else 0, 0)
    hhea = struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, 800, -200, 90, 1200, 0, 0, 1150, 1, 0, 0,
                       0, 0, 0, 0, 0, count)
    maxp = struct.pack(">IH", 0x00005000, count)
    hmtx = b"".join(struct.pack(">Hh", a, 0) for a in advances)
    # Format 4: space (U+0020) and A to C (U+0041 to U+0043), then the closing segment.
    segments = [(0x20, 0x20, 4 - 0x20), (0x41, 0x43, 1 - 0x41), (0xFFFF, 0xFFFF, 1)]
    n = len(segments)
    search = 2 ** (n.bit_length() - 1)
    sub = struct.pack(">HHHHHHH", 4, 16 + 8 * n, 0, 2 * n, 2 * search, search.bit_length() - 1, 2 * n - 2 * search)
    sub += b"".join(struct.pack(">H", s[1]) for s in segments) + b"\0\0"
    sub += b"".join(struct.pack(">H", s[0]) for s in segments)
    sub += b"".join(struct.pack(">h", s[2] if s[2] < 0x8000 else s[2] - 0x10000) for s in segments)
    sub += b"\0\0" * n
    cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub
    pairs = [(1, 1, -80), (1, 2, -120)]
    kern = struct.pack(">HHHHHHHHH", 0, 1, 0, 14 + 6 * len(pairs), 1, len(pairs), 6, 0, 6)
    kern += b"".join(struct.pack(">HHh", *p) for p in pairs)
    tables = {b"cmap": cmap, b"glyf": glyf, b"head": head, b"hhea": hhea, b"hmtx": hmtx,
              b"kern": kern, b"loca": loca_bytes, b"maxp": maxp}
    return tables


def sfnt(tables, base=0):
    tags = sorted(tables)
    out = struct.pack(">IHHHH", 0x00010000, len(tags), 128, 3, len(tags) * 16 - 128)
    offset = base + 12 + 16 * len(tags)
    body = b""
    for tag in tags:
        data = tables[tag]
        out += tag + struct.pack(">III", 0, offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return out + body


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "tiny.ttf").write_bytes(bytes([24]) + sfnt(font(False)))
    (folder / "tiny_long_locations.ttf").write_bytes(bytes([9]) + sfnt(font(True)))
    (folder / "tiny_collection.ttc").write_bytes(bytes([40]) + b"ttcf" + struct.pack(">III", 0x00010000, 1, 16) +
                                                 sfnt(font(False), 16))


if __name__ == "__main__":
    main()
