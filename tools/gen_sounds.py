"""Generates the fifteen sound effects of sounds/ as 16-bit mono PCM WAV at
22050 Hz. Everything is synthesised, with fixed seeds, so the output is the
same on every run."""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def env_adsr(n, attack, decay_to, release, sustain=1.0):
    """Attack (s), then exponential decay toward decay_to over the length,
    then a linear release (s) at the end."""
    out = []
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    for i in range(n):
        e = min(1.0, i / a)
        t = i / n
        e *= sustain * (decay_to ** t)
        if i > n - r:
            e *= (n - i) / r
        out.append(e)
    return out


def tone(freq_fn, seconds, shape='sine', seed=0):
    """freq_fn(t) gives the frequency at time t; the phase is integrated."""
    n = int(RATE * seconds)
    out = []
    ph = 0.0
    for i in range(n):
        t = i / RATE
        ph += freq_fn(t) / RATE
        p = ph % 1.0
        if shape == 'sine':
            v = math.sin(2 * math.pi * p)
        elif shape == 'square':
            v = 1.0 if p < 0.5 else -1.0
        elif shape == 'saw':
            v = 2 * p - 1
        elif shape == 'tri':
            v = 4 * abs(p - 0.5) - 1
        else:
            v = 0.0
        out.append(v)
    return out


def noise(seconds, seed):
    rnd = random.Random(seed)
    return [rnd.uniform(-1, 1) for _ in range(int(RATE * seconds))]


def lowpass(sig, cutoff_fn):
    out = []
    y = 0.0
    for i, x in enumerate(sig):
        c = cutoff_fn(i / RATE) if callable(cutoff_fn) else cutoff_fn
        k = 1 - math.exp(-2 * math.pi * c / RATE)
        y += k * (x - y)
        out.append(y)
    return out


def bandpass(sig, centre_fn, width=0.5):
    lo = lowpass(sig, lambda t: centre_fn(t) * (1 + width))
    lo2 = lowpass(sig, lambda t: centre_fn(t) * (1 - width))
    return [a - b for a, b in zip(lo, lo2)]


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def add_at(dst, src, start, gain=1.0):
    s = int(start * RATE)
    need = s + len(src)
    if len(dst) < need:
        dst.extend([0.0] * (need - len(dst)))
    for i, v in enumerate(src):
        dst[s + i] += v * gain
    return dst


def bell(freq, seconds, decay=0.02, gain=1.0):
    n = int(RATE * seconds)
    base = tone(lambda t: freq, seconds)
    over = tone(lambda t: freq * 2.76, seconds)
    env = env_adsr(n, 0.003, decay, 0.02)
    env2 = env_adsr(n, 0.002, decay * decay, 0.02)
    return [gain * (b * e + 0.3 * o * e2) for b, o, e, e2 in zip(base, over, env, env2)]


def note(freq, seconds, shape='square', gain=0.5, decay=0.3):
    sig = tone(lambda t: freq, seconds, shape)
    sig = lowpass(sig, 4000)
    env = env_adsr(len(sig), 0.004, decay, 0.015)
    return [gain * s * e for s, e in zip(sig, env)]


def normalise(sig, peak=0.85):
    m = max(1e-9, max(abs(v) for v in sig))
    return [v / m * peak for v in sig]


def fade_edges(sig, ms=3):
    n = int(RATE * ms / 1000)
    out = list(sig)
    for i in range(min(n, len(out))):
        out[i] *= i / n
        out[-1 - i] *= i / n
    return out


# ------------------------------------------------------------------ the sounds

def snd_heal():
    out = silence(0.55)
    for k, f in enumerate((1046.5, 1318.5, 1568.0)):
        add_at(out, bell(f, 0.55 - k * 0.09, 0.03, 0.6), k * 0.09)
    return out


def snd_hurt():
    d = 0.35
    a = tone(lambda t: 110 - 30 * t, d, 'saw')
    b = tone(lambda t: 116 - 30 * t, d, 'square')
    sig = [math.tanh(3 * (x + 0.7 * y)) for x, y in zip(a, b)]
    sig = lowpass(sig, 3000)
    env = env_adsr(len(sig), 0.005, 0.3, 0.05)
    return mul(sig, env)


def snd_jump():
    d = 0.28
    sig = tone(lambda t: 280 * (3.2 ** (t / d)), d, 'tri')
    sig2 = tone(lambda t: 560 * (3.2 ** (t / d)), d, 'sine')
    env = env_adsr(int(RATE * d), 0.01, 0.25, 0.04)
    return [(x + 0.3 * y) * e for x, y, e in zip(sig, sig2, env)]


def snd_bump():
    d = 0.22
    sig = tone(lambda t: 95 * math.exp(-t * 6) + 38, d, 'sine')
    env = env_adsr(len(sig), 0.002, 0.01, 0.03)
    click = lowpass(noise(0.02, 3), 1200)
    out = mul(sig, env)
    add_at(out, [c * (1 - i / len(click)) for i, c in enumerate(click)], 0.0, 0.6)
    return out


def snd_menu():
    out = silence(0.1)
    tick = tone(lambda t: 1800, 0.03, 'sine')
    env = env_adsr(len(tick), 0.001, 0.002, 0.005)
    add_at(out, mul(tick, env), 0.0, 0.5)
    return out


def snd_select():
    out = silence(0.16)
    add_at(out, note(880, 0.06, 'square', 0.5, 0.5), 0.0)
    add_at(out, note(1760, 0.09, 'square', 0.5, 0.2), 0.055)
    return out


def snd_place():
    out = silence(0.1)
    click = bandpass(noise(0.015, 6), lambda t: 3000, 0.6)
    add_at(out, [c * (1 - i / len(click)) for i, c in enumerate(click)], 0.0, 1.5)
    knock = tone(lambda t: 900, 0.06, 'sine')
    add_at(out, mul(knock, env_adsr(len(knock), 0.001, 0.005, 0.01)), 0.002, 0.6)
    return out


def snd_checkpoint():
    out = silence(0.65)
    add_at(out, bell(784.0, 0.3, 0.05, 0.7), 0.0)
    add_at(out, bell(1174.7, 0.5, 0.03, 0.7), 0.16)
    return out


def snd_slowdown():
    d = 0.5
    sig = tone(lambda t: 760 * (0.25 ** (t / d)), d, 'saw')
    sig = lowpass(sig, lambda t: 2500 - 3000 * t)
    env = env_adsr(len(sig), 0.01, 0.4, 0.08)
    return mul(sig, env)


def snd_speedup():
    d = 0.5
    n = noise(d, 9)
    whoosh = bandpass(n, lambda t: 400 * (8 ** (t / d)), 0.35)
    tonal = tone(lambda t: 180 * (4.5 ** (t / d)), d, 'saw')
    tonal = lowpass(tonal, 2500)
    env = [math.sin(math.pi * min(1.0, i / (RATE * d))) ** 0.7 for i in range(int(RATE * d))]
    return [(2.5 * w + 0.4 * x) * e for w, x, e in zip(whoosh, tonal, env)]


def snd_explode():
    d = 0.9
    n = noise(d, 10)
    rumble = lowpass(n, lambda t: 3000 * math.exp(-t * 4) + 150)
    rumble = lowpass(rumble, lambda t: 2000 * math.exp(-t * 3) + 200)
    env = env_adsr(len(rumble), 0.003, 0.01, 0.05)
    crack = lowpass(noise(0.05, 11), 5000)
    out = [r * e * 3 for r, e in zip(rumble, env)]
    add_at(out, [c * (1 - i / len(crack)) for i, c in enumerate(crack)], 0.0, 0.8)
    return [math.tanh(1.5 * v) for v in out]


def snd_powerup():
    out = silence(0.48)
    for k, f in enumerate((523.3, 659.3, 784.0, 1046.5, 1318.5)):
        add_at(out, note(f, 0.12 if k < 4 else 0.2, 'square', 0.45, 0.4), k * 0.06)
    return out


def snd_pong1():
    out = silence(0.12)
    add_at(out, note(490, 0.08, 'square', 0.6, 0.6), 0.0)
    return out


def snd_life():
    out = silence(0.85)
    seq = ((784.0, 0.0, 0.12), (1046.5, 0.12, 0.12), (1318.5, 0.24, 0.12), (1568.0, 0.36, 0.12),
           (1318.5, 0.48, 0.1), (1568.0, 0.58, 0.26))
    for f, start, dur in seq:
        add_at(out, note(f, dur, 'square', 0.4, 0.5), start)
        add_at(out, note(f / 2, dur, 'tri', 0.3, 0.5), start)
    return out


def snd_push():
    d = 0.4
    n = noise(d, 14)
    sig = bandpass(n, lambda t: 1500 * (0.3 ** (t / d)) + 200, 0.5)
    env = [math.sin(math.pi * min(1.0, i / (RATE * d))) ** 1.5 for i in range(int(RATE * d))]
    return [3.0 * s * e for s, e in zip(sig, env)]


SOUNDS = [
    ('heal', snd_heal), ('hurt', snd_hurt), ('jump', snd_jump), ('bump', snd_bump),
    ('menu', snd_menu), ('select', snd_select), ('place', snd_place), ('checkpoint', snd_checkpoint),
    ('slowdown', snd_slowdown), ('speedup', snd_speedup), ('explode', snd_explode),
    ('powerup', snd_powerup), ('pong1', snd_pong1), ('life', snd_life), ('push', snd_push),
]


def write_wav(path, sig):
    frames = b''.join(struct.pack('<h', int(max(-1.0, min(1.0, v)) * 32767)) for v in sig)
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main(sound_dir):
    os.makedirs(sound_dir, exist_ok=True)
    for name, fn in SOUNDS:
        sig = fade_edges(normalise(fn(), 0.8 if name != 'menu' else 0.5))
        write_wav(os.path.join(sound_dir, name + '.wav'), sig)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'data/sounds')
