#!/usr/bin/env python3
"""Synthesises the game's sound clips into resources/Sounds (16-bit mono WAV).

click: a short, soft wooden tick for every control.
clear: a rising three-note chime for a solved puzzle.
Deterministic: the same script always writes the same bytes. The browser build makes
the same clips on the page (web/sounds.js, the same formulas): change both together;
tests/web/site.test.mjs compares them sample for sample.
"""
import math
import os
import struct
import wave

RATE = 44100
OUT = os.path.join(os.path.dirname(__file__), "..", "resources", "Sounds")


def write(name, samples):
    path = os.path.join(OUT, name)
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.85 / peak
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(s * scale * 32767)) for s in samples))
    print("wrote", os.path.normpath(path))


def click():
    n = int(RATE * 0.045)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-t * 140.0)
        # Two inharmonic partials read as a tap rather than a beep.
        s = math.sin(2 * math.pi * 1850 * t) * 0.7 + math.sin(2 * math.pi * 3270 * t) * 0.3
        attack = min(1.0, i / (RATE * 0.0015))
        out.append(s * env * attack)
    return out


def chime():
    notes = [(0.00, 523.25), (0.11, 659.25), (0.22, 783.99), (0.33, 1046.50)]
    length = 1.3
    n = int(RATE * length)
    out = [0.0] * n
    for start, f in notes:
        s0 = int(start * RATE)
        for i in range(s0, n):
            t = (i - s0) / RATE
            env = math.exp(-t * 3.2) * min(1.0, t / 0.004)
            v = math.sin(2 * math.pi * f * t) + 0.35 * math.sin(2 * math.pi * 2 * f * t) * math.exp(-t * 6)
            out[i] += v * env
    fade = int(RATE * 0.08)
    for k in range(fade):
        out[n - 1 - k] *= k / fade
    return out


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write("click.wav", click())
    write("clear.wav", chime())
