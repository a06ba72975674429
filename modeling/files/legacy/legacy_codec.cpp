// The packed integer and real encodings and the escape table of legacy files.
#include "modeling/files/legacy/legacy_codec.h"

#include <cstring>

namespace {

// The one-byte constants of the packed real, by their high word (the low word
// and the low 20 bits are zero). Positions 3, 4, 11 and 12 repeat 0.0 and are
// never chosen when writing, since the first match wins.
constexpr double kConstants[16] = {0.0,  1.0,  2.0,  0.0, 0.0, 0.25,  0.5,  0.75,
                                   -0.0, -1.0, -2.0, 0.0, 0.0, -0.25, -0.5, -0.75};

constexpr uint8_t kEscapes[6] = {0, 0xFF, 0xB0, 0xB1, 0xD8, 0xAD};

uint64_t Bits(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

double FromBits(uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The tail length a head byte announces: its high nibble 4/B, 5/A, 6/9, 7/8
// stand for 1 to 4 bytes; any other nibble is a value on its own.
int TailLength(uint8_t head) {
    switch (head >> 4) {
        case 0x4:
        case 0xB:
            return 1;
        case 0x5:
        case 0xA:
            return 2;
        case 0x6:
        case 0x9:
            return 3;
        case 0x7:
        case 0x8:
            return 4;
        default:
            return 0;
    }
}

}  // namespace

int Legacy_PutNumber(int32_t v, uint8_t* out) {
    if (v >= -64 && v <= 63) {
        out[0] = static_cast<uint8_t>(v & 0xFF);
        return 1;
    }
    uint8_t tail[4];
    int n = 0;
    int32_t h = v;
    do {
        tail[n++] = static_cast<uint8_t>(h & 0xFF);
        h >>= 8;  // arithmetic: the sign is kept in the head
    } while (h < -16 || h > 15);
    const int32_t m = 0x30 + 0x10 * n;
    out[0] = static_cast<uint8_t>((h ^ m) & 0xFF);
    for (int i = 0; i < n; ++i)
        out[1 + i] = tail[n - 1 - i];
    return n + 1;
}

int32_t Legacy_GetNumber(LegacyCursor& in) {
    const uint8_t head = in.Get();
    const int n = TailLength(head);
    int64_t value = static_cast<int8_t>(head);
    if (n == 0)
        return static_cast<int32_t>(value);
    value ^= 0x30 + 0x10 * n;
    for (int i = 0; i < n; ++i)
        value = value * 256 + in.Get();
    return static_cast<int32_t>(value);
}

int Legacy_PutReal(double v, uint8_t* out) {
    const uint64_t bits = Bits(v);
    const uint32_t H = static_cast<uint32_t>(bits >> 32);
    const uint32_t L = static_cast<uint32_t>(bits);
    const int e = static_cast<int>((H >> 20) & 0x7FF) - 1023;
    const uint8_t S = (H & 0x80000000u) != 0 ? 0x80 : 0;
    // The constants by their whole value (0.75 has mantissa bits in the high
    // word, so only an exact match of both words can stand for it).
    if (L == 0) {
        for (int k = 0; k < 16; ++k) {
            if (static_cast<uint32_t>(Bits(kConstants[k]) >> 32) == H) {
                out[0] = static_cast<uint8_t>(k);
                return 1;
            }
        }
    }
    if (e <= -127 || e >= 127) {
        out[0] = 0x80;
        for (int i = 0; i < 8; ++i)
            out[1 + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
        return 9;
    }
    if (L == 0 && (H & 0xFFFu) == 0 && e >= -7 && e <= 8) {
        out[0] = static_cast<uint8_t>(S | 0x10 | (e + 7));
        out[1] = static_cast<uint8_t>((H >> 12) & 0xFF);
        return 2;
    }
    const int E = e + 127;
    int t;  // further mantissa bytes after the exponent byte
    uint8_t code;
    if (L != 0) {
        int z = 0;
        while (z < 24 && ((L >> z) & 0xFF) == 0)
            z += 8;
        t = 6 - z / 8;
    } else {
        t = (H & 0xFF) != 0 ? 2 : 1;
    }
    code = static_cast<uint8_t>((t + 1) << 4);
    out[0] = static_cast<uint8_t>(S | code | (E >> 4));
    out[1] = static_cast<uint8_t>(((E & 0xF) << 4) | ((H >> 16) & 0xF));
    for (int i = 0; i < t; ++i)
        out[2 + i] = static_cast<uint8_t>(bits >> (40 - 8 * i));
    return t + 2;
}

double Legacy_GetReal(LegacyCursor& in) {
    const uint8_t c = in.Get();
    const uint8_t high = c >> 4;
    if (high == 0x0)
        return kConstants[c & 0xF];
    if (high == 0x1 || high == 0x9) {
        const uint64_t sign = (c & 0x80) != 0 ? 1 : 0;
        const uint64_t exponent = (c & 0xF) + 1016;
        const uint64_t mantissa = in.Get();
        return FromBits((sign << 63) | (exponent << 52) | (mantissa << 44));
    }
    if (c == 0x80) {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = (bits << 8) | in.Get();
        return FromBits(bits);
    }
    uint64_t bits = static_cast<uint64_t>(c & 0x8F) << 56;
    const int count = (c >> 4) & 7;
    for (int i = 0; i < count; ++i)
        bits |= static_cast<uint64_t>(in.Get()) << (48 - 8 * i);
    // The stored 8-bit exponent (bias 127) becomes the 11-bit one (bias 1023).
    const uint64_t top = ((bits >> 48) + 0x3800) & 0xFFFF;
    bits = (bits & 0x0000FFFFFFFFFFFFull) | (top << 48);
    return FromBits(bits);
}

double Legacy_OldReal(LegacyCursor& in) {
    const uint64_t bits = Bits(Legacy_GetReal(in));
    const uint32_t T = static_cast<uint32_t>(bits >> 48);
    const uint32_t Q = static_cast<uint32_t>(bits);
    if ((T & 0x3FFF) <= 0x3C00)
        return 0.0;
    const uint32_t high = ((T - 0x3C00) << 20) | (Q >> 12);
    const uint32_t low = Q << 20;
    return FromBits((static_cast<uint64_t>(high) << 32) | low);
}

int Legacy_EscapeIndex(uint8_t c) {
    for (int k = 1; k <= 5; ++k)
        if (kEscapes[k] == c)
            return k;
    return 0;
}

uint8_t Legacy_UnescapeChar(int k) {
    if (k >= 1 && k <= 5)
        return kEscapes[k];
    if (k >= 6 && k <= 25)
        return static_cast<uint8_t>(k + 0x41);
    return 0xA5;
}

uint32_t Legacy_SwapBytes(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}
