#!/usr/bin/env python3
"""Writes the small damaged TIFF and WAV files of the fuzz targets' regression folders.

Each file shows one way a file can lie about itself. Files named refused_* must be refused as
corrupted, unknown_mode_* with the unknown-mode line; the others load or are refused as their
reader's rules say. Run from anywhere: tools/make_hostile_fixtures.py
"""
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
TIFF = os.path.join(ROOT, "fuzz", "tiff", "regressions")
WAV = os.path.join(ROOT, "fuzz", "wav", "regressions")

SHORT, LONG = 3, 4


def entry(tag, typ, count, value):
    if typ == SHORT and count == 1:
        return struct.pack("<HHIHH", tag, typ, count, value, 0)
    return struct.pack("<HHII", tag, typ, count, value)


def tiff(entries, data=b"", directory=None, count=None, version=42):
    """A least-significant-byte-first file: header, data at 8, then the directory."""
    at = 8 + len(data) if directory is None else directory
    body = struct.pack("<H", len(entries) if count is None else count) + b"".join(entries) + b"\0\0\0\0"
    return b"II" + struct.pack("<HI", version, at) + data + body


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def grey(width, height, strip=8, rows_per_strip=None, bits=8):
    return [entry(256, LONG, 1, width), entry(257, LONG, 1, height), entry(258, SHORT, 1, bits),
            entry(262, SHORT, 1, 1), entry(273, LONG, 1, strip),
            entry(278, LONG, 1, height if rows_per_strip is None else rows_per_strip)]


def tiffs():
    write(TIFF, "refused_header_cut.tif", b"II*\0\x08\0")
    write(TIFF, "refused_version_43.tif", tiff(grey(1, 1), b"\x80", version=43))
    write(TIFF, "refused_directory_offset_zero.tif", tiff(grey(1, 1), b"\x80", directory=0))
    write(TIFF, "refused_directory_offset_past_end.tif", tiff(grey(1, 1), b"\x80", directory=4000))
    one = tiff(grey(1, 1), b"\x80")
    write(TIFF, "refused_entry_count_past_end.tif", one[:4] + struct.pack("<I", len(one) - 1) + one[8:])
    write(TIFF, "refused_entries_past_end.tif", tiff(grey(1, 1), b"\x80", count=40))
    colour = [entry(256, SHORT, 1, 1), entry(257, SHORT, 1, 1), entry(258, SHORT, 3, 5000),
              entry(262, SHORT, 1, 2), entry(273, LONG, 1, 8)]
    write(TIFF, "refused_bits_array_past_end.tif", tiff(colour, b"\1\2\3"))
    strips = [entry(256, SHORT, 1, 1), entry(257, SHORT, 1, 4), entry(258, SHORT, 1, 8),
              entry(262, SHORT, 1, 1), entry(273, LONG, 4, 80), entry(278, SHORT, 1, 1)]
    write(TIFF, "refused_strip_offsets_past_end.tif", tiff(strips, b"\1\2\3\4"))
    short_strips = strips[:4] + [entry(273, SHORT, 3, 9000), entry(278, SHORT, 1, 1)]
    write(TIFF, "refused_short_strip_offsets_past_end.tif", tiff(short_strips, b"\1\2\3\4"))
    write(TIFF, "unknown_mode_bits_count_zero.tif",
          tiff([entry(256, SHORT, 1, 1), entry(257, SHORT, 1, 1), entry(258, SHORT, 0, 8)]))
    write(TIFF, "unknown_mode_bits_count_five.tif",
          tiff([entry(256, SHORT, 1, 1), entry(257, SHORT, 1, 1), entry(258, SHORT, 5, 8)]))
    # One pixel wide and 2^28 rows of one row per strip: once a loop of 2^28 seeks.
    write(TIFF, "refused_rows_invent_a_long_loop.tif", tiff(grey(1, 1 << 28, rows_per_strip=1)))
    # Near 2^31 each way: width × height × 3 does not fit in 64 bits.
    write(TIFF, "refused_size_near_2_31.tif", tiff(grey(0x7FFFFFF0, 0x7FFFFFF0)))
    # 9 MB of rows from a file of a hundred bytes, within the largest image.
    write(TIFF, "refused_rows_need_more_than_the_file.tif", tiff(grey(3000, 3000)))
    # Zero bits per sample claim no row bytes; each pixel still needs a bit.
    write(TIFF, "refused_zero_depth_huge.tif", tiff(grey(20000, 20000, bits=0)))
    # Small files that load: two SHORT strip offsets in the entry itself, rows past the end.
    two = [entry(256, SHORT, 1, 1), entry(257, SHORT, 1, 2), entry(258, SHORT, 1, 8), entry(262, SHORT, 1, 1),
           struct.pack("<HHIHH", 273, SHORT, 2, 9, 8), entry(278, SHORT, 1, 1)]
    write(TIFF, "short_strip_offsets_inline.tif", tiff(two, b"\x10\x20"))


def riff(chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def fmt(channels=1, rate=8000, bits=8, align=None, size=16):
    align = channels * bits // 8 if align is None else align
    return b"fmt " + struct.pack("<IHHIIHH", size, 1, channels, rate, rate * align & 0xFFFFFFFF, align, bits)


def wavs():
    write(WAV, "block_align_zero.wav", riff([fmt(align=0), b"data" + struct.pack("<I", 4) + b"\x80\x90\xa0\xb0"]))
    write(WAV, "rate_all_ones.wav", riff([fmt(rate=0xFFFFFFFF), b"data" + struct.pack("<I", 2) + b"\x80\x90"]))
    write(WAV, "data_then_chunk_past_end.wav",
          riff([fmt(), b"data" + struct.pack("<I", 2) + b"\x80\x90", b"LIST" + struct.pack("<I", 0x7FFFFFF0)]))
    write(WAV, "odd_chunk_before_data.wav",
          riff([fmt(bits=16, channels=2), b"junk" + struct.pack("<I", 3) + b"abc\0",
                b"data" + struct.pack("<I", 0xFFFFFFF0) + b"\1\2\3\4\5\6"]))


if __name__ == "__main__":
    tiffs()
    wavs()
