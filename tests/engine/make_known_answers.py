#!/usr/bin/env python3
"""Known answers for the engine tests, from a straight-line model of the ways, the selector, the payload
transform and the scramblers that shares no code with the engine. Run it once when the fixed values were
chosen; its output is pasted into known_answers_test.cpp. Never regenerate it to make a failing test pass:
a changed answer means files written earlier can no longer be read back."""

THRESHOLDS = [40, 52, 60, 72, 84, 100, 108, 117]
M1, M2 = 0x5B, 0xC6
PA = [[3, 6, 0, 5, 7, 1, 4, 2], [5, 2, 7, 0, 3, 4, 1, 6], [1, 4, 6, 7, 2, 0, 5, 3], [6, 0, 3, 2, 5, 7, 1, 4]]
PB2 = [4, 7, 1, 6, 0, 3, 5, 2]
ROT1, ROT03 = 3, 5
MS = 0x35
XOR_LOW, XOR_HIGH, DRIFT_ADDEND = 0x21, 0x4F, 0x6B
SHIFTS = [5, 17, 11, 29, 3, 23, 41, 7, 19, 13, 37, 31]
ADDENDS = [7, 23, 61, 2, 45, 88, 14, 39, 70, 5, 52, 93]


def rotl(x, r):
    return ((x << r) | (x >> (8 - r))) & 0xFF


def permute(x, to):
    return sum(((x >> j) & 1) << to[j] for j in range(8))


def bit(b, i):
    return (b >> i) & 1


def signed(b):
    return b - 256 if b >= 128 else b


def way_c(f, x):
    c = signed(f)
    band = 1 + sum(1 for t in THRESHOLDS if c >= t)
    y = rotl(x, band) if band <= 7 else x ^ (M1 if band == 8 else M2)
    return y ^ f


def way_a_sel(b):
    f1, f2 = bit(b, 0) | bit(b, 4) << 1, bit(b, 1) | bit(b, 5) << 1
    f3, f4 = bit(b, 2) | bit(b, 6) << 1, bit(b, 3) | bit(b, 7) << 1
    return ((f4 + f2) ^ (f3 + f1)) % 4


def way_a(f, b, x):
    return permute(x, PA[way_a_sel(b)]) ^ f


def inverse_way_a(f, b, x):
    return next(v for v in range(256) if way_a(f, b, v) == x)


def way_b(f, b, x):
    g1, g2 = bit(b, 0) | bit(b, 7) << 1, bit(b, 2) | bit(b, 5) << 1
    g3, g4 = bit(b, 1) | bit(b, 4) << 1, bit(b, 3) | bit(b, 6) << 1
    s = (((g1 - g2) % 4) ^ g3 ^ g4) % 4
    r = rotl(x, ROT1) if s == 1 else permute(x, PB2) if s == 2 else rotl(x, ROT03)
    return ((((r >> 4) + (f >> 4)) % 16) << 4) | (((r & 15) - (f & 15)) % 16)


def selector(t, k):
    n = len(t)
    r = 1 if 2 * k > n else 0
    tr = t[r] if r < n else 0
    return (tr ^ t[n - 1] ^ (k % 256) ^ MS) & 3


def combined(t, k, x):
    f, b = t[k - 1], t[len(t) - k]
    return [way_a(f, b, x), way_b(f, b, x), way_c(f, x), inverse_way_a(f, b, x)][selector(t, k)]


def encrypt(t, w, level, data):
    k, p = 1, 1
    x = 0
    for c in w:
        x ^= c
    d = (x + DRIFT_ADDEND) % 256
    out = []
    for byte in data:
        c = w[p - 1] if w else 0
        m = byte ^ c if XOR_LOW <= c <= XOR_HIGH else (byte + c) % 256
        if k > len(t):
            k = 1
        if level == 'F':
            y = way_c(t[k - 1], m)
        elif level == '2':
            y = combined(t, k, m)
        else:
            d = (d - p) % 256 if signed(d) > p else (d + p) % 256
            y = combined(t, k, m ^ d)
        k += 1
        p = p + 1 if p + 1 <= len(w) else 1
        out.append(y)
    return bytes(out)


RING = [chr(c) for c in range(65, 91)] + [chr(c) for c in range(97, 123)] + [chr(c) for c in range(48, 58)]


def xfar2_name(text):
    out, step = [], 0
    for ch in text:
        if ch in RING:
            out.append(RING[(RING.index(ch) + SHIFTS[step]) % 62])
            step = (step + 1) % 12
        else:
            out.append(ch)
    return ''.join(out)


def xfar1(text):
    out = []
    for i, ch in enumerate(text):
        v = ord(ch) + ADDENDS[i % 12]
        out.append(chr(v - 95 if v >= 127 else v))
    return ''.join(out)


def c_bytes(data):
    return ''.join('\\x%02X' % b for b in data)


if __name__ == '__main__':
    print('// F, B, x -> CipherWay, KtfWayA, KtfWayB')
    fronts = [0x00, 0x27, 0x28, 0x34, 0x3C, 0x48, 0x54, 0x64, 0x6C, 0x74, 0x75, 0x7F, 0x80, 0xFF]
    backs = [0x00, 0x01, 0x02, 0x03, 0x10, 0x11, 0x81, 0xA5, 0x5A, 0xFF, 0x24, 0x42, 0x18, 0xC3]
    for i, f in enumerate(fronts):
        b = backs[i]
        x = (0x3B * (i + 1)) & 0xFF
        print('{0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X},' % (f, b, x, way_c(f, x), way_a(f, b, x), way_b(f, b, x)))
    print('// selector values at k = 1..n')
    for t in [b'A', b'ab', b'Th3ory\xB1Pass-16by', b'\xFF\x80\x01\x7F\x35\x36\x37']:
        print('{"%s", "%s"},' % (c_bytes(t), ''.join(str(selector(t, k)) for k in range(1, len(t) + 1))))
    print('// payload')
    plain = bytes(range(0, 256, 7))
    for t, w in [(b'Th3ory\xB1Pass-16by', b'The keyword, 22 bytes!'), (b'k', b''), (b'\xE3\x81\x82zz', b'\x80\xFF!O')]:
        for level in 'F23':
            print('{"%s", "%s", \'%s\', "%s"},' % (c_bytes(t), c_bytes(w), level, c_bytes(encrypt(t, w, level, plain))))
    print('// names and texts')
    for s in ['Report2004.txt', 'a.b', 'ZZZZzzzz99999999', 'x.KTF']:
        print('{"%s", "%s"},' % (s, xfar2_name(s)))
    for s in ['Hello, World!', '~~~~~~~~~~~~~~', ' ']:
        print(repr(s), repr(xfar1(s)))
