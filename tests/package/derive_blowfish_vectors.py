#!/usr/bin/env python3
"""Derives the cipher vectors of CBlowfishTest independently of the C++ code.

Pi's hexadecimal digits are computed here with integer arithmetic (Machin's formula), the cipher is
written out from its rules, checked against the published vector of plain Blowfish, and then run with
the two changes the package index depends on: initial words with their bytes reversed and blocks read
as little-endian halves. With --table it prints the initial words as C++ initialisers instead.
"""
import sys

WORDS = 18 + 4 * 256


def pi_fraction_words(count):
    bits = count * 32 + 64
    one = 1 << bits

    def arctan_inv(x):
        total, term, n, sign = 0, one // x, 1, 1
        while term:
            total += sign * (term // n)
            term //= x * x
            n += 2
            sign = -sign
        return total

    pi = 4 * (4 * arctan_inv(5) - arctan_inv(239))
    frac = pi - (3 << bits)
    frac >>= 64
    return [(frac >> (32 * (count - 1 - i))) & 0xFFFFFFFF for i in range(count)]


def reverse_bytes(w):
    return int.from_bytes(w.to_bytes(4, "big"), "little")


class Blowfish:
    def __init__(self, key, reverse_words, little_endian):
        words = pi_fraction_words(WORDS)
        if reverse_words:
            words = [reverse_bytes(w) for w in words]
        self.little = little_endian
        self.p = words[:18]
        self.s = [words[18 + 256 * i: 18 + 256 * (i + 1)] for i in range(4)]
        if key is None:
            return
        k = 0
        for i in range(18):
            d = 0
            for _ in range(4):
                d = (d << 8) | key[k % len(key)]
                k += 1
            self.p[i] ^= d
        l = r = 0
        for i in range(0, 18, 2):
            l, r = self.encipher_halves(l, r)
            self.p[i], self.p[i + 1] = l, r
        for box in self.s:
            for i in range(0, 256, 2):
                l, r = self.encipher_halves(l, r)
                box[i], box[i + 1] = l, r

    def f(self, x):
        a, b, c, d = (x >> 24) & 255, (x >> 16) & 255, (x >> 8) & 255, x & 255
        return ((((self.s[0][a] + self.s[1][b]) & 0xFFFFFFFF) ^ self.s[2][c]) + self.s[3][d]) & 0xFFFFFFFF

    def encipher_halves(self, l, r):
        for i in range(16):
            l ^= self.p[i]
            r ^= self.f(l)
            l, r = r, l
        l, r = r, l
        r ^= self.p[16]
        l ^= self.p[17]
        return l, r

    def encipher(self, block):
        order = "little" if self.little else "big"
        l = int.from_bytes(block[:4], order)
        r = int.from_bytes(block[4:], order)
        l, r = self.encipher_halves(l, r)
        return l.to_bytes(4, order) + r.to_bytes(4, order)


KEYS = {
    1: bytes([0x4B, 0x70, 0x37, 0x26, 0x76, 0x51, 0x32, 0x23]),
    2: bytes([0x65, 0x58, 0x21, 0x39, 0x68, 0x42, 0x34, 0x7A]),
    3: bytes([0x54, 0x72, 0x40, 0x35, 0x6E, 0x53, 0x38, 0x63]),
}


def encode_string(text, key_number):
    n = max(len(text), 16)
    n = (n + 7) // 8 * 8
    buf = text + b" " * (n - len(text))
    cipher = Blowfish(KEYS.get(key_number), True, True)
    out = b"".join(cipher.encipher(buf[i:i + 8]) for i in range(0, n, 8))
    import base64
    return base64.b64encode(out).decode()


def main():
    plain = Blowfish(bytes(8), False, False)
    assert plain.encipher(bytes(8)).hex().upper() == "4EF997456198DD78", "plain Blowfish vector"
    plain = Blowfish(bytes.fromhex("FEDCBA9876543210"), False, False)
    assert plain.encipher(bytes.fromhex("0123456789ABCDEF")).hex().upper() == "0ACEAB0FC6A0A28D"
    if "--table" in sys.argv:
        words = [reverse_bytes(w) for w in pi_fraction_words(WORDS)]
        for i in range(0, WORDS, 6):
            print("    " + ", ".join("0x%08X" % w for w in words[i:i + 6]) + ",")
        return
    unkeyed = Blowfish(None, True, True)
    print("unkeyed block 0..7:", unkeyed.encipher(bytes(range(8))).hex())
    for number in (1, 2, 3):
        cipher = Blowfish(KEYS[number], True, True)
        print("key %d block 'abcdefgh':" % number, cipher.encipher(b"abcdefgh").hex())
    for text in (b"abc", b"0123456789abcdefg", b"\\f=ABCD\r\n\\v=1.0\r\n"):
        print("EncodeString(%r, key 2):" % text, encode_string(text, 2))


if __name__ == "__main__":
    main()
