#!/usr/bin/env python3
"""Writes two small seeds of our own for the fuzzers: a 16-bit mono WAV tone
and a 4 x 4 RGBA PNG (our OGG clips and atlas pages are the other seeds).

    tools/fuzz/make_seeds.py DIR
"""
import os
import struct
import sys
import wave
import zlib

out = sys.argv[1]
with wave.open(os.path.join(out, "tone.wav"), "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(22050)
    w.writeframes(b"".join(struct.pack("<h", (i * 97) % 20000 - 10000) for i in range(400)))


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


rows = b"".join(b"\0" + b"".join(bytes((x * 60, y * 60, 128, 255)) for x in range(4)) for y in range(4))
with open(os.path.join(out, "small.png"), "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
