// Helpers of the fixed-size binary records (pens, entity headers): big-endian
// words decoded from or encoded into one buffer, so that a record's fixed
// fields go through one block read or write instead of one call each.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "modeling/base/fio.h"

namespace record_words {

inline bool StreamOk(FILE* stream) {
    return !FIO_Failed(stream);
}

inline bool IsBinaryMode(signed char mode) {
    return mode == FIO_MODE_BINARY_DOC || mode == FIO_MODE_BINARY;
}

// Big-endian words from a buffer the binary stream filled in one read.
struct BigEndianCursor {
    const unsigned char* at;
    uint8_t Byte() { return *at++; }
    uint16_t Word16() {
        const uint16_t v = static_cast<uint16_t>(at[0] << 8 | at[1]);
        at += 2;
        return v;
    }
    uint32_t Word32() {
        const uint32_t v = static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 |
                           static_cast<uint32_t>(at[2]) << 8 | at[3];
        at += 4;
        return v;
    }
    float Float() { return std::bit_cast<float>(Word32()); }
};

// The writing side: big-endian words into a buffer that is written in one call.
struct BigEndianWriter {
    unsigned char* at;
    void Byte(uint8_t v) { *at++ = v; }
    void Word16(uint16_t v) {
        at[0] = static_cast<unsigned char>(v >> 8);
        at[1] = static_cast<unsigned char>(v);
        at += 2;
    }
    void Word32(uint32_t v) {
        at[0] = static_cast<unsigned char>(v >> 24);
        at[1] = static_cast<unsigned char>(v >> 16);
        at[2] = static_cast<unsigned char>(v >> 8);
        at[3] = static_cast<unsigned char>(v);
        at += 4;
    }
    void Float(float v) { Word32(std::bit_cast<uint32_t>(v)); }
};

// Reads exactly size bytes of a binary record into buffer; a short read leaves
// the stream's sticky truncation error, as a field-by-field read would. Callers
// check the sticky error themselves (a full read records no fault).
inline bool ReadFixed(FILE* stream, unsigned char* buffer, std::size_t size) {
    return FIO_BinRead(stream, buffer, size) == static_cast<long>(size);
}

}  // namespace record_words
