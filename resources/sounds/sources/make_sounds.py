#!/usr/bin/env python3
"""Synthesises the table's sounds into resources/sounds/*.wav.

    python3 resources/sounds/sources/make_sounds.py

The WAV files are committed and the build only packs them; this script is here to change
them. 16-bit mono PCM at 22050 Hz, each at most a quarter of a second, so that a sound never
lags behind the action it belongs to. The noise generator always starts from the same value:
running the script again writes the same files.
"""

import math
import os
import random
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, ".."))


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix(target, source, at):
    """Adds source into target from the time at (seconds)."""
    start = int(round(at * RATE))
    for i, v in enumerate(source):
        if start + i < len(target):
            target[start + i] += v
    return target


def low_pass(samples, cutoff):
    """One-pole low pass; cutoff may be a number or a function of the sample index."""
    out, y = [], 0.0
    for i, x in enumerate(samples):
        c = cutoff(i) if callable(cutoff) else cutoff
        a = 1.0 - math.exp(-2.0 * math.pi * c / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def high_pass(samples, cutoff):
    smooth = low_pass(samples, cutoff)
    return [x - s for x, s in zip(samples, smooth)]


def noise(rng, seconds):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(round(seconds * RATE)))]


def decay(seconds, attack, half_life):
    """A quick rise over attack seconds, then an exponential fall halving every half_life."""
    out = []
    for i in range(int(round(seconds * RATE))):
        t = i / RATE
        rise = min(1.0, t / attack) if attack > 0 else 1.0
        out.append(rise * 0.5 ** (t / half_life))
    return out


def times(a, b):
    return [x * y for x, y in zip(a, b)]


def taper(samples, seconds):
    """Fades the last seconds out, so that a part mixed into a longer sound ends without a step."""
    n = int(seconds * RATE)
    out = list(samples)
    for i in range(min(n, len(out))):
        out[-1 - i] *= i / n
    return out


def finish(samples, peak, fade_in=0.002, fade_out=0.012):
    """Scales to the peak (of full scale) and fades both ends, so that nothing clicks."""
    top = max(abs(v) for v in samples) or 1.0
    out = [v * peak / top for v in samples]
    n_in = int(fade_in * RATE)
    for i in range(min(n_in, len(out))):
        out[i] *= i / n_in
    return taper(out, fade_out)


def write(name, samples):
    path = os.path.join(OUT, name)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    print(f"{name}: {len(samples) / RATE:.3f} s, {os.path.getsize(path)} bytes")


def deal_cards(rng):
    # A card flick: a short, bright burst of band-limited noise with a snap at its start.
    length = 0.11
    body = high_pass(low_pass(noise(rng, length), 5200), 900)
    env = decay(length, 0.0015, 0.012)
    snap = times(high_pass(noise(rng, length), 2500), decay(length, 0.0005, 0.003))
    return finish([b * e + 0.5 * s for b, e, s in zip(body, env, snap)], 0.6)


def fold(rng):
    # A soft, low swish: noise whose brightness rises and falls with its loudness.
    length = 0.22
    n = int(length * RATE)

    def shape(i):
        t = i / n
        return math.sin(math.pi * t ** 0.7) ** 2

    body = low_pass(noise(rng, length), lambda i: 250 + 1100 * shape(i))
    body = high_pass(body, 120)
    return finish([b * shape(i) for i, b in enumerate(body)], 0.42, fade_out=0.02)


def click(rng, pitch):
    # One chip on another: a few inharmonic, quickly damped partials and a touch of noise.
    length = 0.05
    partials = ((1.0, 1.0, 0.006), (1.59, 0.6, 0.004), (2.33, 0.35, 0.003))
    out = []
    for i in range(int(length * RATE)):
        t = i / RATE
        v = sum(a * math.sin(2 * math.pi * pitch * m * t) * 0.5 ** (t / h) for m, a, h in partials)
        out.append(v + 0.25 * rng.uniform(-1, 1) * 0.5 ** (t / 0.0015))
    return out


def call_bet_raise(rng):
    length = 0.2
    out = silence(length)
    mix(out, click(rng, 3400), 0.0)
    mix(out, [0.8 * v for v in click(rng, 3900)], 0.055)
    mix(out, [0.65 * v for v in click(rng, 3150)], 0.105)
    return finish(out, 0.55)


def thud(rng):
    # A knuckle on the felt: a low tone falling in pitch with a dull noise transient.
    length = 0.09
    out, phase = [], 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        freq = 95 + 90 * math.exp(-t / 0.012)
        phase += 2 * math.pi * freq / RATE
        out.append(math.sin(phase) * 0.5 ** (t / 0.018))
    knock = times(low_pass(noise(rng, length), 900), decay(length, 0.0005, 0.004))
    return taper([a + 0.6 * b for a, b in zip(out, knock)], 0.015)


def check(rng):
    length = 0.25
    out = silence(length)
    mix(out, thud(rng), 0.0)
    mix(out, [0.85 * v for v in thud(rng)], 0.12)
    return finish(out, 0.7, fade_out=0.015)


def chime_note(freq, length):
    # A soft bell: the fundamental, a quiet octave and a faint inharmonic partial.
    out = []
    for i in range(int(length * RATE)):
        t = i / RATE
        v = (math.sin(2 * math.pi * freq * t) * 0.5 ** (t / 0.09)
             + 0.3 * math.sin(2 * math.pi * 2 * freq * t) * 0.5 ** (t / 0.045)
             + 0.08 * math.sin(2 * math.pi * 2.76 * freq * t) * 0.5 ** (t / 0.02))
        out.append(v * min(1.0, t / 0.004))
    return out


def human_moves(rng):
    # Two rising notes a fifth apart: the user's turn.
    length = 0.25
    out = silence(length)
    mix(out, chime_note(880.0, 0.25), 0.0)
    mix(out, taper(chime_note(1318.5, 0.16), 0.02), 0.09)
    return finish(out, 0.6, fade_out=0.04)


def main():
    rng = random.Random(20240417)
    write("dealCards.wav", deal_cards(rng))
    write("fold.wav", fold(rng))
    write("callBetRaise.wav", call_bet_raise(rng))
    write("check.wav", check(rng))
    write("humanMoves.wav", human_moves(rng))


if __name__ == "__main__":
    main()
