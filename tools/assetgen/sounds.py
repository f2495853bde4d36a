"""The game's eight sound effects, synthesised from sine partials at 4000 samples a second.

Every partial stays below 1900 Hz (the highest a 4000 Hz file can carry), every note has a soft
attack and release, and every sound begins and ends at silence, so nothing clicks.
"""

import math
import random

from .wave_file import RATE

NYQUIST_LIMIT = 1900.0

# number: (bits per sample, whole file size in bytes)
SOUNDS = {
    135: (8, 2770),
    137: (8, 6668),
    138: (8, 2452),
    140: (8, 14052),
    141: (8, 2420),
    144: (8, 5726),
    145: (8, 3186),
    146: (16, 1756),
}

NOTE = {
    "G3": 196.00, "A3": 220.00, "B3": 246.94, "C4": 261.63, "D4": 293.66, "E4": 329.63, "F4": 349.23,
    "F#4": 369.99, "G4": 392.00, "A4": 440.00, "B4": 493.88, "C5": 523.25, "D5": 587.33, "E5": 659.25,
    "F5": 698.46, "G5": 783.99, "A5": 880.00, "B5": 987.77, "C6": 1046.50, "D6": 1174.66, "E6": 1318.51,
}

BELL = [(1, 1.0), (2, 0.35), (3, 0.12), (4, 0.06)]
BRASS = [(1, 1.0), (2, 0.55), (3, 0.38), (4, 0.22), (5, 0.12)]
HOLLOW = [(1, 1.0), (3, 0.33), (5, 0.16), (7, 0.08)]
PURE = [(1, 1.0), (2, 0.15)]


class Track:
    def __init__(self, count):
        self.buffer = [0.0] * count

    def note(self, start_ms, length_ms, freq, level=0.5, partials=BELL, attack_ms=6, release_ms=60,
             decay=0.0, vibrato=0.0, glide_to=None):
        """Adds a note: decay is the exponential fall per second after the attack."""
        start = int(start_ms * RATE / 1000)
        n = int(length_ms * RATE / 1000)
        attack = max(1, int(attack_ms * RATE / 1000))
        release = max(1, int(release_ms * RATE / 1000))
        phase = [0.0] * len(partials)
        for i in range(n):
            t = i / RATE
            j = start + i
            if j >= len(self.buffer):
                break
            f = freq if glide_to is None else freq * (glide_to / freq) ** (i / n)
            if vibrato:
                f *= 1.0 + vibrato * math.sin(2 * math.pi * 5.5 * t) * min(1.0, t / 0.15)
            env = min(1.0, i / attack) * min(1.0, (n - i) / release) * math.exp(-decay * t)
            v = 0.0
            for k, (mult, amp) in enumerate(partials):
                pf = f * mult
                phase[k] += 2 * math.pi * pf / RATE
                if pf < NYQUIST_LIMIT:
                    v += amp * math.sin(phase[k])
            self.buffer[j] += level * env * v

    def finish(self, peak=0.82):
        """Normalised, with a short fade at both ends so the first and last samples are silence."""
        top = max(1e-9, max(abs(v) for v in self.buffer))
        out = [v * peak / top for v in self.buffer]
        fade_in, fade_out = int(0.004 * RATE), int(0.02 * RATE)
        n = len(out)
        for i in range(min(fade_in, n)):
            out[i] *= i / fade_in
        for i in range(min(fade_out, n)):
            out[n - 1 - i] *= i / fade_out
        return out


def _count(number):
    bits, size = SOUNDS[number]
    return (size - 44) // (bits // 8)


def start_jingle():
    """A game begins: a quick rising arpeggio ending on a bright held note."""
    t = Track(_count(135))
    for i, name in enumerate(["C5", "E5", "G5"]):
        t.note(i * 95, 140, NOTE[name], 0.45, BELL, decay=3.0)
    t.note(285, 390, NOTE["C6"], 0.5, BELL, decay=4.0, release_ms=150)
    t.note(285, 390, NOTE["G5"], 0.22, PURE, decay=4.0, release_ms=150)
    return t.finish()


def new_code():
    """Timed mode: the code is shuffled, a rattle of notes that slows down and lands on a chime."""
    t = Track(_count(137))
    rng = random.Random(137)
    scale = [NOTE[n] for n in ["C5", "D5", "E5", "G5", "A5", "C6"]]
    at, gap = 0.0, 45.0
    while at < 1060:
        t.note(at, gap + 25, rng.choice(scale), 0.32, PURE, attack_ms=3, release_ms=20, decay=6.0)
        at += gap
        gap *= 1.07
    t.note(1100, 556, NOTE["G5"], 0.45, BELL, decay=2.6, release_ms=250)
    t.note(1100, 556, NOTE["C6"], 0.35, BELL, decay=2.6, release_ms=250)
    t.note(1100, 556, NOTE["E5"], 0.25, PURE, decay=2.6, release_ms=250)
    return t.finish()


def warning():
    """Timed mode, a few ticks before the change: two short insistent beeps."""
    t = Track(_count(138))
    for start in (0, 290):
        t.note(start, 200, 932.3, 0.5, HOLLOW, attack_ms=4, release_ms=30)
    return t.finish(peak=0.7)


def found():
    """The code is found: a fanfare, a climbing run and a long major chord that fades away."""
    t = Track(_count(140))
    seq = [("G4", 0), ("C5", 130), ("E5", 260), ("G5", 390)]
    for name, at in seq:
        t.note(at, 150, NOTE[name], 0.4, BRASS, attack_ms=8, release_ms=40)
    t.note(520, 700, NOTE["C6"], 0.45, BRASS, attack_ms=10, release_ms=120, vibrato=0.006)
    t.note(520, 700, NOTE["E5"], 0.28, BRASS, attack_ms=10, release_ms=120)
    t.note(520, 700, NOTE["G5"], 0.25, BRASS, attack_ms=10, release_ms=120)
    run = ["G5", "A5", "B5", "C6", "D6", "E6"]
    for i, name in enumerate(run):
        t.note(1260 + i * 85, 120, NOTE[name], 0.3, BELL, attack_ms=4, release_ms=40, decay=3.0)
    for name, level in [("C5", 0.3), ("E5", 0.28), ("G5", 0.26), ("C6", 0.34)]:
        t.note(1800, 1700, NOTE[name], level, BRASS, attack_ms=25, release_ms=900, decay=0.7, vibrato=0.005)
    t.note(1800, 1700, NOTE["C4"], 0.25, PURE, attack_ms=25, release_ms=900, decay=0.7)
    return t.finish()


def no_peg():
    """Not one colour right: two dull low knocks, the second lower."""
    t = Track(_count(141))
    t.note(0, 230, NOTE["G3"] * 1.5, 0.6, HOLLOW, attack_ms=3, release_ms=60, decay=9.0)
    t.note(260, 330, NOTE["D4"] / 1.5, 0.7, HOLLOW, attack_ms=3, release_ms=120, decay=7.0)
    return t.finish()


def lost():
    """The game is lost: a slow falling phrase ending on a wavering low note."""
    t = Track(_count(144))
    names = ["G4", "F#4", "F4"]
    for i, name in enumerate(names):
        t.note(i * 290, 280, NOTE[name], 0.45, BRASS, attack_ms=15, release_ms=60)
    t.note(870, 550, NOTE["E4"], 0.5, BRASS, attack_ms=15, release_ms=260, vibrato=0.018, glide_to=NOTE["E4"] * 0.94)
    return t.finish()


def misplaced():
    """Every colour right, none in place: a teasing wobble and a rising question."""
    t = Track(_count(145))
    for i in range(4):
        t.note(i * 85, 95, NOTE["E5"] if i % 2 == 0 else NOTE["C5"], 0.4, BELL, attack_ms=3, release_ms=25)
    t.note(360, 425, NOTE["D5"], 0.45, BELL, attack_ms=6, release_ms=180, glide_to=NOTE["A5"], decay=1.5)
    return t.finish()


def refused():
    """Refused: a short dull buzz."""
    t = Track(_count(146))
    buzz = [(k, 1.0 / k) for k in range(1, 16, 2)]
    t.note(0, 214, 118.0, 0.6, buzz, attack_ms=8, release_ms=50)
    rng = random.Random(146)
    for i in range(len(t.buffer)):
        t.buffer[i] += 0.03 * (rng.random() - 0.5) * min(1.0, i / 40) * min(1.0, (len(t.buffer) - i) / 200)
    return t.finish(peak=0.75)


MAKERS = {135: start_jingle, 137: new_code, 138: warning, 140: found, 141: no_peg, 144: lost,
          145: misplaced, 146: refused}
