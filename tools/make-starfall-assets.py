#!/usr/bin/env python3
"""Draws the art and synthesises the sounds of examples/starfall.

Uses only Python's standard library. The files are committed with this generator; run it again
after changing it:

    tools/make-starfall-assets.py [GAME-FOLDER]

It writes art/ship.png (the player), art/meteor.png (four frames of a turning meteor, side by
side), art/spark.png (a soft dot for the particles), sounds/hit.wav (a short falling blip) and
sounds/music.wav (a four-bar loop), all 16-bit mono PCM at 22,050 samples a second.
"""

import math
import os
import struct
import sys
import wave
import zlib

RATE = 22050


def write_png(path, width, height, pixel):
    """pixel(x, y) gives (r, g, b, a) in 0..255; the file is 8-bit RGBA."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        out.write(chunk(b"IEND", b""))


def clamp(value):
    return max(0, min(255, int(round(value))))


def ship(x, y):
    """A cyan arrowhead pointing up, in a 32 x 32 square, with a warm engine glow at its base."""
    cx = x + 0.5 - 16
    top, bottom = 3, 28
    if top <= y <= bottom:
        half = (y - top) / (bottom - top) * 14
        if abs(cx) <= half and not (y > 22 and abs(cx) < 4):
            shade = 1 - 0.4 * abs(cx) / 14
            return (clamp(40 * shade), clamp(220 * shade), clamp(255 * shade), 255)
    if 23 <= y <= 30 and abs(cx) < 4:
        return (255, 170, 40, 255)
    return (0, 0, 0, 0)


def meteor_frames(frames, size):
    """A lumpy orange rock turning a quarter turn over the frames."""

    def pixel(x, y):
        frame = x // size
        px = x % size + 0.5 - size / 2
        py = y + 0.5 - size / 2
        turn = frame * math.pi / 2 / frames
        angle = math.atan2(py, px) - turn
        radius = size * 0.42 * (1 + 0.12 * math.sin(5 * angle) + 0.06 * math.cos(3 * angle))
        distance = math.hypot(px, py)
        if distance > radius:
            return (0, 0, 0, 0)
        crater = math.hypot(px - 5 * math.cos(turn + 1), py - 5 * math.sin(turn + 1)) < 3.5
        light = 0.55 + 0.45 * (1 - distance / radius)
        if crater:
            light *= 0.6
        return (clamp(240 * light), clamp(120 * light), clamp(40 * light), 255)

    return pixel


def spark(x, y):
    """A white dot fading out from its centre."""
    distance = math.hypot(x + 0.5 - 8, y + 0.5 - 8) / 8
    return (255, 255, 255, clamp(255 * max(0.0, 1 - distance) ** 1.5))


def write_wav(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32000)) for s in samples))


def hit():
    """A blip falling from 880 Hz to 220 Hz in a fifth of a second."""
    count = RATE // 5
    phase = 0.0
    samples = []
    for i in range(count):
        t = i / count
        phase += 2 * math.pi * (880 * (1 - t) + 220 * t) / RATE
        samples.append(0.6 * math.sin(phase) * (1 - t) ** 2)
    return samples


def music():
    """Four bars of a soft arpeggio, a quarter second a note, that loops without a click."""
    notes = [57, 60, 64, 69, 53, 57, 60, 65, 55, 59, 62, 67, 52, 56, 59, 64]
    length = RATE // 4
    samples = []
    for note in notes:
        frequency = 440 * 2 ** ((note - 69) / 12)
        for i in range(length):
            t = i / RATE
            envelope = min(1, i / 200) * math.exp(-4 * i / length)
            tone = math.sin(2 * math.pi * frequency * t) + 0.3 * math.sin(4 * math.pi * frequency * t)
            samples.append(0.25 * envelope * tone)
    return samples


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "examples", "starfall")
    art = os.path.join(game, "art")
    sounds = os.path.join(game, "sounds")
    os.makedirs(art, exist_ok=True)
    os.makedirs(sounds, exist_ok=True)
    write_png(os.path.join(art, "ship.png"), 32, 32, ship)
    write_png(os.path.join(art, "meteor.png"), 128, 32, meteor_frames(4, 32))
    write_png(os.path.join(art, "spark.png"), 16, 16, spark)
    write_wav(os.path.join(sounds, "hit.wav"), hit())
    write_wav(os.path.join(sounds, "music.wav"), music())


if __name__ == "__main__":
    main()
