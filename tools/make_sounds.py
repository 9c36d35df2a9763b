#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/sound/ as small mono 16-bit WAV files.

Standard library only and seeded, so every run writes the same bytes.
Usage: python3 tools/make_sounds.py [output folder]
"""

import math
import os
import random
import struct
import wave

from tool_args import output_path

RATE = 22050
MUSIC_RATE = 11025  # the background loop is long, so it gets half the rate to stay small
TAU = 2.0 * math.pi


def silence(seconds, rate=RATE):
    return [0.0] * int(round(seconds * rate))


def add_tone(buf, start, seconds, freq, amp, decay=0.0, attack=0.003,
             sweep_to=None, rate=RATE, harmonics=((1, 1.0),), wrap=False):
    """Adds a sine voice; decay is in 1/s, sweep_to glides the pitch exponentially.

    With wrap the voice continues past the end at the start of buf, which keeps loops seamless.
    """
    n = int(seconds * rate)
    first = int(start * rate)
    phase = 0.0
    for i in range(n):
        t = i / rate
        f = freq if sweep_to is None else freq * (sweep_to / freq) ** (t / seconds)
        phase += TAU * f / rate
        env = math.exp(-decay * t) * min(1.0, t / attack if attack > 0 else 1.0)
        # a short release so voices never end on a step
        env *= min(1.0, (n - i) / (0.01 * rate))
        v = sum(a * math.sin(phase * k) for k, a in harmonics)
        j = first + i
        if wrap:
            buf[j % len(buf)] += amp * env * v
        elif 0 <= j < len(buf):
            buf[j] += amp * env * v


def noise(rng, n):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def lowpass(samples, cutoff, rate=RATE, circular=False):
    """One-pole low-pass; cutoff may be a number or a function of the sample index.

    Circular filtering runs the buffer twice so that the filter state at the start
    equals the state at the end, which makes a looped buffer join without a click.
    """
    out = [0.0] * len(samples)
    state = 0.0
    passes = 2 if circular else 1
    for p in range(passes):
        for i, x in enumerate(samples):
            c = cutoff(i) if callable(cutoff) else cutoff
            a = 1.0 - math.exp(-TAU * c / rate)
            state += a * (x - state)
            if p == passes - 1:
                out[i] = state
    return out


def envelope(samples, attack, release, rate=RATE):
    """Linear fade in over attack seconds and exponential fade out with time constant release."""
    n = len(samples)
    out = []
    for i, x in enumerate(samples):
        t = i / rate
        a = min(1.0, t / attack) if attack > 0 else 1.0
        r = math.exp(-t / release) if release > 0 else 1.0
        tail = min(1.0, (n - i) / (0.005 * rate))
        out.append(x * a * r * tail)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for t in tracks:
        for i, x in enumerate(t):
            out[i] += x
    return out


def normalise(samples, peak):
    top = max(abs(x) for x in samples) or 1.0
    return [x * peak / top for x in samples]


def bubble(buf, start, size, amp, rng, rate=RATE):
    """A rising chirp: a bubble's pitch climbs as it leaves the water."""
    f = 250.0 + 600.0 / size + rng.uniform(-30.0, 30.0)
    add_tone(buf, start, 0.05 + 0.04 * size, f, amp, decay=40.0 / size,
             sweep_to=f * 1.6, rate=rate)


def engine_hum(rng):
    # one second exactly: whole-hertz partials and modulation close the loop on their own
    n = RATE
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        chug = 0.75 + 0.25 * math.sin(TAU * 8 * t)
        v = (0.6 * math.sin(TAU * 55 * t) + 0.3 * math.sin(TAU * 110 * t + 0.5)
             + 0.12 * math.sin(TAU * 165 * t + 1.1) + 0.05 * math.sin(TAU * 330 * t))
        out[i] = v * chug
    wash = lowpass(noise(rng, n), 400.0, circular=True)
    wash = [w * (0.8 + 0.2 * math.sin(TAU * 4 * i / RATE)) for i, w in enumerate(wash)]
    wash = normalise(wash, 0.25)
    return normalise(mix(out, wash), 0.35)


def shot(rng):
    n = int(0.16 * RATE)
    crack = lowpass(noise(rng, n), lambda i: 3000.0 * math.exp(-i / (0.03 * RATE)) + 300.0)
    crack = envelope(crack, 0.001, 0.03)
    thump = silence(0.16)
    add_tone(thump, 0.0, 0.15, 170.0, 0.8, decay=30.0, sweep_to=60.0)
    return normalise(mix(normalise(crack, 0.7), thump), 0.5)


def torpedo_launch(rng):
    seconds = 0.8
    n = int(seconds * RATE)
    whoosh = lowpass(noise(rng, n), lambda i: 200.0 + 1200.0 * math.sin(math.pi * i / n))
    whoosh = lowpass(whoosh, 1500.0)
    whoosh = [w * math.sin(math.pi * i / n) ** 1.5 for i, w in enumerate(whoosh)]
    thunk = silence(seconds)
    add_tone(thunk, 0.0, 0.25, 110.0, 0.7, decay=14.0, sweep_to=45.0)
    bubbles = silence(seconds)
    for k in range(9):
        bubble(bubbles, 0.05 + 0.07 * k + rng.uniform(0.0, 0.04), rng.uniform(0.6, 1.4), 0.25, rng)
    return normalise(mix(normalise(whoosh, 0.6), thunk, bubbles), 0.5)


def splash(rng):
    seconds = 0.6
    n = int(seconds * RATE)
    wash = lowpass(noise(rng, n), lambda i: 2500.0 * math.exp(-i / (0.12 * RATE)) + 250.0)
    wash = lowpass(wash, 3000.0)
    wash = envelope(wash, 0.01, 0.16)
    bubbles = silence(seconds)
    for k in range(6):
        bubble(bubbles, 0.08 + 0.06 * k + rng.uniform(0.0, 0.03), rng.uniform(0.5, 1.2), 0.2, rng)
    return normalise(mix(normalise(wash, 0.7), bubbles), 0.45)


def bite(rng):
    seconds = 0.22
    out = silence(seconds)
    for start in (0.0, 0.09):
        n = int(0.07 * RATE)
        crunch = envelope(lowpass(noise(rng, n), 1800.0), 0.002, 0.018)
        first = int(start * RATE)
        for i, x in enumerate(crunch):
            out[first + i] += x
        add_tone(out, start, 0.07, 140.0, 0.5, decay=45.0, sweep_to=90.0)
    return normalise(out, 0.45)


def coin(rng):
    out = silence(0.4)
    bell = ((1, 1.0), (2, 0.25), (3, 0.08))
    add_tone(out, 0.0, 0.12, 987.8, 0.5, decay=18.0, harmonics=bell)
    add_tone(out, 0.07, 0.33, 1318.5, 0.5, decay=9.0, harmonics=bell)
    return normalise(out, 0.4)


def explosion(rng):
    seconds = 1.4
    n = int(seconds * RATE)
    roar = lowpass(noise(rng, n), lambda i: 2200.0 * math.exp(-i / (0.18 * RATE)) + 120.0)
    roar = lowpass(roar, 2500.0)
    roar = envelope(roar, 0.005, 0.35)
    rumble = silence(seconds)
    add_tone(rumble, 0.0, seconds, 70.0, 0.8, decay=2.8, sweep_to=32.0,
             harmonics=((1, 1.0), (2, 0.3)))
    bubbles = silence(seconds)
    for k in range(10):
        bubble(bubbles, 0.35 + 0.08 * k + rng.uniform(0.0, 0.05), rng.uniform(0.8, 2.0), 0.12, rng)
    return normalise(mix(normalise(roar, 0.8), rumble, bubbles), 0.55)


def buy(rng):
    out = silence(0.7)
    bell = ((1, 1.0), (2, 0.3), (4, 0.06))
    for k, f in enumerate((523.3, 659.3, 784.0, 1046.5)):
        add_tone(out, 0.08 * k, 0.7 - 0.08 * k, f, 0.35, decay=6.0, harmonics=bell)
    return normalise(out, 0.4)


def click(rng):
    out = silence(0.05)
    add_tone(out, 0.0, 0.04, 1800.0, 0.6, decay=120.0, attack=0.0005)
    tick = envelope(lowpass(noise(rng, int(0.01 * RATE)), 5000.0), 0.0005, 0.003)
    for i, x in enumerate(tick):
        out[i] += 0.5 * x
    return normalise(out, 0.35)


def background(rng):
    """A slow pad over four chords with sea wash and a few soft bell notes; loops seamlessly."""
    rate = MUSIC_RATE
    seconds = 10.0
    n = int(seconds * rate)
    out = [0.0] * n
    chords = (
        (110.0, 130.8, 164.8, 220.0),  # A minor
        (87.3, 110.0, 130.8, 174.6),   # F major
        (130.8, 164.8, 196.0, 261.6),  # C major
        (98.0, 123.5, 146.8, 196.0),   # G major
    )
    slot = seconds / len(chords)
    span = int(2.0 * slot * rate)
    for k, chord in enumerate(chords):
        # each chord swells over two slots centred on its own, overlapping its neighbours;
        # starting half a slot early wraps the first chord round the loop's seam
        first = int((k * slot - slot * 0.5) * rate)
        for f in chord:
            detune = rng.uniform(-0.3, 0.3)
            phase = rng.uniform(0.0, TAU)
            for i in range(span):
                w = math.sin(math.pi * i / span) ** 2
                t = i / rate
                v = math.sin(TAU * (f + detune) * t + phase) + 0.2 * math.sin(TAU * 2 * f * t + phase)
                out[(first + i) % n] += 0.08 * w * v
    wash = lowpass(noise(rng, n), 250.0, rate=rate, circular=True)
    wash = lowpass(wash, 500.0, rate=rate, circular=True)
    top = max(abs(x) for x in wash)
    for i in range(n):
        swell = 0.6 + 0.4 * math.sin(TAU * 3 * i / n)  # three waves per loop
        out[i] += 0.12 * swell * wash[i] / top
    pentatonic = (440.0, 523.3, 587.3, 659.3, 784.0)
    bell = ((1, 1.0), (2, 0.2), (3, 0.05))
    for start in (0.6, 2.3, 3.4, 5.1, 6.9, 8.2, 9.4):
        add_tone(out, start, 1.8, rng.choice(pentatonic), 0.05, decay=2.5,
                 attack=0.01, rate=rate, harmonics=bell, wrap=True)
    return normalise(out, 0.3), rate


def write_wav(path, samples, rate=RATE):
    frames = b"".join(
        struct.pack("<h", int(round(max(-1.0, min(1.0, x)) * 32767))) for x in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)


SOUNDS = (
    ("engine_hum.wav", engine_hum),
    ("shot.wav", shot),
    ("torpedo_launch.wav", torpedo_launch),
    ("splash.wav", splash),
    ("bite.wav", bite),
    ("coin.wav", coin),
    ("explosion.wav", explosion),
    ("buy.wav", buy),
    ("click.wav", click),
)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = output_path(os.path.join(here, "..", "assets", "sound"), "the sounds (a folder)")
    os.makedirs(folder, exist_ok=True)
    for seed, (name, make) in enumerate(SOUNDS, start=1):
        path = os.path.join(folder, name)
        write_wav(path, make(random.Random(seed)))
        print(f"{name}: {os.path.getsize(path)} bytes")
    samples, rate = background(random.Random(100))
    path = os.path.join(folder, "background.wav")
    write_wav(path, samples, rate)
    print(f"background.wav: {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
