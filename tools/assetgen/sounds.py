"""The game's music and sound effects, synthesised from oscillators and noise and encoded as MP3.

Every random choice comes from a fixed seed and lame is given no tag with a date, so the same
generator writes the same files. The tunes are rendered into a ring buffer: a note that rings
past the end of the loop continues at its start, so the music loops without a click.
"""

import math
import random
import struct
import subprocess
import tempfile
import wave
from pathlib import Path

RATE = 44100
TAU = 2 * math.pi
NOTE_INDEX = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def freq(name):
    """Frequency of a note such as 'A4', 'F#5' or 'Bb3'."""
    letter, rest = name[0], name[1:]
    shift = 0
    if rest[0] in "#b":
        shift = 1 if rest[0] == "#" else -1
        rest = rest[1:]
    semitones = NOTE_INDEX[letter] + shift + (int(rest) - 4) * 12
    return 440.0 * 2 ** (semitones / 12)


class Track:
    """A mono mix buffer; with ring=True writes past the end wrap to the start."""

    def __init__(self, seconds, ring=False):
        self.n = int(seconds * RATE)
        self.buf = [0.0] * self.n
        self.ring = ring

    def add(self, start, samples):
        i0 = int(start * RATE)
        buf, n = self.buf, self.n
        for j, v in enumerate(samples):
            i = i0 + j
            if i >= n:
                if not self.ring:
                    break
                i %= n
            buf[i] += v

    def normalised(self, peak):
        top = max(1e-9, max(abs(v) for v in self.buf))
        return [v * peak / top for v in self.buf]


def envelope(i, total, attack, release, decay=None):
    """Amplitude at sample i of a note total samples long: linear attack, exponential decay,
    linear release at the end."""
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    if decay:
        a *= math.exp(-t / decay)
    left = (total - i) / RATE
    if left < release:
        a *= max(0.0, left / release)
    return a


def tone(f, seconds, wave_shape="sine", volume=0.3, attack=0.005, release=0.05, decay=None,
         vibrato=0.0, glide=0.0):
    """Samples of one note. glide: relative change of pitch over the note (0.1 = up 10 %)."""
    total = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(total):
        t = i / RATE
        fi = f * (1 + glide * t / seconds) * (1 + vibrato * math.sin(TAU * 5.5 * t))
        phase += fi / RATE
        p = phase % 1.0
        if wave_shape == "sine":
            v = math.sin(TAU * p)
        elif wave_shape == "square":
            v = 0.6 if p < 0.5 else -0.6
        elif wave_shape == "triangle":
            v = 4 * abs(p - 0.5) - 1
        elif wave_shape == "brass":
            v = sum(math.sin(TAU * p * k) / k for k in range(1, 7)) * 0.6
        elif wave_shape == "bell":
            v = math.sin(TAU * p) + 0.4 * math.sin(TAU * p * 2.76) * math.exp(-t * 6)
        else:
            raise ValueError(wave_shape)
        out.append(v * volume * envelope(i, total, attack, release, decay))
    return out


def noise(seconds, volume, seed, decay=None, attack=0.001, lowpass=1.0, highpass=0.0):
    """Filtered white noise; lowpass and highpass are one-pole coefficients in 0..1."""
    rnd = random.Random(seed)
    total = int(seconds * RATE)
    out, lp, hp_prev, hp = [], 0.0, 0.0, 0.0
    for i in range(total):
        x = rnd.uniform(-1, 1)
        lp += lowpass * (x - lp)
        hp = lp - hp_prev * highpass
        hp_prev = lp
        out.append(hp * volume * envelope(i, total, attack, 0.01, decay))
    return out


def kick(volume=0.7):
    out = []
    total = int(0.18 * RATE)
    phase = 0.0
    for i in range(total):
        t = i / RATE
        phase += (45 + 90 * math.exp(-t * 30)) / RATE
        out.append(math.sin(TAU * phase) * volume * math.exp(-t * 18))
    return out


def snare(seed, volume=0.3):
    body = tone(190, 0.12, "triangle", volume * 0.5, decay=0.04)
    hiss = noise(0.14, volume, seed, decay=0.05, lowpass=0.6)
    return [a + b for a, b in zip(body + [0.0] * len(hiss), hiss)]


def hat(seed, volume=0.12):
    return noise(0.045, volume, seed, decay=0.012, lowpass=1.0, highpass=0.95)


# --- music --------------------------------------------------------------------------------

def render_tune(bpm, bars, melody, chords, lead="square", bass_shape="triangle", drums=True,
                pad=False, seed=1):
    """A loop of `bars` 4/4 bars. melody: [(beat, length in beats, note)]; chords: one per bar,
    (root, [chord notes])."""
    beat = 60.0 / bpm
    track = Track(bars * 4 * beat, ring=True)
    for start, length, note in melody:
        track.add(start * beat, tone(freq(note), length * beat * 0.95, lead, 0.16, release=0.04,
                                     decay=0.6 if lead == "bell" else None))
    for bar, (root, notes) in enumerate(chords):
        b0 = bar * 4
        for k in range(4):
            if k % 2 == 0:
                track.add((b0 + k) * beat, tone(freq(root), beat * 0.8, bass_shape, 0.3, release=0.05))
            else:
                for n in notes:
                    track.add((b0 + k) * beat, tone(freq(n), beat * 0.45, "triangle", 0.07, release=0.04))
        if pad:
            for n in notes:
                track.add(b0 * beat, tone(freq(n) / 2, beat * 4, "sine", 0.06, attack=0.3, release=0.6))
    if drums:
        rnd = random.Random(seed)
        for b in range(bars * 4):
            t = b * beat
            if b % 2 == 0:
                track.add(t, kick())
            else:
                track.add(t, snare(rnd.randrange(1 << 30)))
            track.add(t + beat / 2, hat(rnd.randrange(1 << 30)))
            track.add(t, hat(rnd.randrange(1 << 30), 0.07))
    return track


def bgm_title():
    """Eight bars: the tune, then an answer that ends on the dominant and leads back."""
    melody = [(0, 1, "E5"), (1, 0.5, "G5"), (1.5, 0.5, "E5"), (2, 1, "C5"), (3, 1, "G4"),
              (4, 1, "A4"), (5, 0.5, "C5"), (5.5, 0.5, "F5"), (6, 1.5, "A5"), (7.5, 0.5, "G5"),
              (8, 1, "G5"), (9, 0.5, "F5"), (9.5, 0.5, "E5"), (10, 1, "D5"), (11, 1, "B4"),
              (12, 1, "C5"), (13, 1, "E5"), (14, 2, "C5"),
              (16, 1, "A5"), (17, 0.5, "G5"), (17.5, 0.5, "F5"), (18, 1, "C5"), (19, 1, "A4"),
              (20, 1, "G4"), (21, 0.5, "C5"), (21.5, 0.5, "E5"), (22, 1.5, "G5"), (23.5, 0.5, "E5"),
              (24, 1, "F5"), (25, 0.5, "E5"), (25.5, 0.5, "D5"), (26, 1, "A4"), (27, 1, "F5"),
              (28, 2, "D5"), (30, 1, "B4"), (31, 1, "G4")]
    chords = [("C3", ["E4", "G4", "C5"]), ("F3", ["F4", "A4", "C5"]), ("G3", ["D4", "G4", "B4"]),
              ("C3", ["E4", "G4", "C5"]), ("F3", ["F4", "A4", "C5"]), ("C3", ["E4", "G4", "C5"]),
              ("D3", ["D4", "F4", "A4"]), ("G3", ["D4", "G4", "B4"])]
    return render_tune(120, 8, melody, chords, lead="square", seed=2)


def bgm_ingame():
    """Eight quick bars of arpeggios under a square-wave hook."""
    melody = []
    arps = [["G4", "B4", "D5", "G5"], ["E4", "G4", "B4", "E5"], ["C4", "E4", "G4", "C5"],
            ["D4", "F#4", "A4", "D5"], ["C4", "E4", "G4", "C5"], ["D4", "F#4", "A4", "D5"],
            ["G4", "B4", "D5", "G5"], ["D4", "F#4", "A4", "D5"]]
    for bar, notes in enumerate(arps):
        for k in range(8):
            melody.append((bar * 4 + k * 0.5, 0.5, notes[[0, 1, 2, 3, 2, 1, 2, 3][k]]))
    hook = [(0, 1.5, "D6"), (2, 0.5, "B5"), (2.5, 1.5, "G5"), (4, 1.5, "B5"), (6, 1, "G5"),
            (8, 1.5, "C6"), (10, 0.5, "E6"), (10.5, 1.5, "C6"), (12, 1, "A5"), (13, 1, "F#5"),
            (14, 2, "D5"),
            (16, 1.5, "E6"), (18, 0.5, "D6"), (18.5, 1.5, "C6"), (20, 1.5, "A5"), (22, 1, "F#5"),
            (24, 1.5, "G5"), (26, 0.5, "A5"), (26.5, 1.5, "B5"), (28, 1, "A5"), (29, 1, "F#5"),
            (30, 2, "D5")]
    chords = [("G2", ["B3", "D4"]), ("E2", ["G3", "B3"]), ("C3", ["E3", "G3"]), ("D3", ["F#3", "A3"]),
              ("C3", ["E3", "G3"]), ("D3", ["F#3", "A3"]), ("G2", ["B3", "D4"]), ("D3", ["F#3", "A3"])]
    track = render_tune(150, 8, melody, chords, lead="triangle", seed=3)
    beat = 60.0 / 150
    for start, length, note in hook:
        track.add(start * beat, tone(freq(note), length * beat * 0.9, "square", 0.1, release=0.05,
                                     vibrato=0.004))
    return track


def bgm_result():
    """Eight calm bars of bells over a soft pad."""
    melody = [(0, 1.5, "C5"), (1.5, 0.5, "D5"), (2, 2, "E5"), (4, 1.5, "F5"), (5.5, 0.5, "E5"),
              (6, 2, "D5"), (8, 1.5, "E5"), (9.5, 0.5, "F5"), (10, 2, "G5"), (12, 1, "A5"),
              (13, 1, "G5"), (14, 2, "C5"),
              (16, 1.5, "A5"), (17.5, 0.5, "G5"), (18, 2, "F5"), (20, 1.5, "E5"), (21.5, 0.5, "D5"),
              (22, 2, "C5"), (24, 1.5, "D5"), (25.5, 0.5, "E5"), (26, 2, "F5"), (28, 1, "E5"),
              (29, 1, "D5"), (30, 2, "B4")]
    chords = [("C3", ["E4", "G4"]), ("F3", ["A4", "C5"]), ("C3", ["E4", "G4"]), ("G2", ["B3", "D4"]),
              ("F3", ["A4", "C5"]), ("C3", ["E4", "G4"]), ("D3", ["F4", "A4"]), ("G2", ["B3", "D4"])]
    return render_tune(120, 8, melody, chords, lead="bell", drums=False, pad=True, seed=4)


# --- effects ------------------------------------------------------------------------------

def se_enter():
    track = Track(0.22)
    track.add(0.0, tone(freq("E6"), 0.07, "square", 0.25, release=0.02))
    track.add(0.06, tone(freq("A6"), 0.14, "square", 0.25, release=0.08, decay=0.08))
    return track


def se_pistol():
    track = Track(0.3)
    track.add(0.0, noise(0.25, 0.9, seed=41, decay=0.035, lowpass=0.55))
    track.add(0.0, tone(140, 0.2, "sine", 0.8, attack=0.001, decay=0.05, glide=-0.5))
    return track


def se_crash():
    track = Track(0.9)
    track.add(0.0, noise(0.8, 0.7, seed=7, decay=0.18, lowpass=0.35))
    track.add(0.0, tone(70, 0.35, "sine", 0.9, attack=0.001, decay=0.09, glide=-0.4))
    rnd = random.Random(8)
    for k in range(6):
        t = k * 0.06 + rnd.uniform(0, 0.03)
        for f in (523, 787, 1131):
            track.add(t, tone(f * rnd.uniform(0.95, 1.05), 0.3, "sine", 0.12 / (k + 1), decay=0.08))
    return track


def jingle_gameover():
    track = Track(2.0)
    notes = [("G4", 0.0, 0.3), ("F#4", 0.34, 0.3), ("F4", 0.68, 0.3), ("E4", 1.02, 0.9)]
    for name, start, length in notes:
        last = name == "E4"
        track.add(start, tone(freq(name), length, "brass", 0.28, attack=0.03, release=0.2 if last else 0.06,
                              vibrato=0.02 if last else 0.0, glide=-0.02 if last else 0.0))
    return track


def se_cheer():
    track = Track(2.0)
    crowd = noise(2.0, 0.5, seed=99, attack=0.25, decay=1.1, lowpass=0.12)
    track.add(0.0, crowd)
    rnd = random.Random(100)
    for _ in range(26):
        t = rnd.uniform(0.0, 0.9)
        f = rnd.uniform(380, 900)
        track.add(t, tone(f, rnd.uniform(0.35, 0.7), "brass", 0.04, attack=0.05, release=0.2,
                          vibrato=0.02, glide=rnd.uniform(0.15, 0.4)))
    for _ in range(40):
        track.add(rnd.uniform(0.05, 1.5), noise(0.03, 0.35, seed=rnd.randrange(1 << 30), decay=0.008,
                                               lowpass=0.8, highpass=0.6))
    return track


# File: (synthesiser, bit rate in kbit/s, peak level). Music sits below the effects.
SOUNDS = {
    "BGM_Title.mp3": (bgm_title, 128, 0.7),
    "BGM_InGame.mp3": (bgm_ingame, 128, 0.7),
    "BGM_Result.mp3": (bgm_result, 128, 0.7),
    "SE_Enter.mp3": (se_enter, 96, 0.55),
    "SE_Pistol.mp3": (se_pistol, 96, 0.85),
    "SE_Crash.mp3": (se_crash, 96, 0.9),
    "SE_Cheer.mp3": (se_cheer, 96, 0.9),
    "Jingel_Gameover.mp3": (jingle_gameover, 96, 0.7),
}


def write_wav(path, samples):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(v * 32767)))) for v in samples))


def write_sounds(sounds_dir):
    """Synthesises every sound and encodes it with lame; raises CalledProcessError if lame fails."""
    sounds_dir.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, (make, kbps, peak) in SOUNDS.items():
            wav = Path(tmp) / (Path(name).stem + ".wav")
            write_wav(wav, make().normalised(peak))
            subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "--cbr", "-b", str(kbps),
                            str(wav), str(sounds_dir / name)], check=True)
