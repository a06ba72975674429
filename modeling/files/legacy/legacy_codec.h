// The scalar encodings of the family's legacy drawing and model files: packed
// integers, packed reals in their four forms, the old real of the earliest
// files, and the escape table of the characters above 126. The stream
// (legacy_stream.h) builds the field codes and records on these.
#pragma once

#include <cstddef>
#include <cstdint>

// Longest encodings, in bytes.
inline constexpr int LEGACY_NUMBER_MAX_BYTES = 5;
inline constexpr int LEGACY_REAL_MAX_BYTES = 9;

// A read cursor over bytes in memory. Reading at or past the limit yields the
// byte 0xFF (a packed -1) and marks the cursor as overrun, so a damaged count
// or length can never read outside the buffer.
struct LegacyCursor {
    const uint8_t* data = nullptr;
    size_t limit = 0;
    size_t pos = 0;
    bool overrun = false;

    uint8_t Get() {
        if (pos >= limit) {
            overrun = true;
            return 0xFF;
        }
        return data[pos++];
    }
    size_t Remaining() const { return pos < limit ? limit - pos : 0; }
};

// Writes v into out (at least LEGACY_NUMBER_MAX_BYTES) and answers the count.
int Legacy_PutNumber(int32_t v, uint8_t* out);
int32_t Legacy_GetNumber(LegacyCursor& in);

// Writes v into out (at least LEGACY_REAL_MAX_BYTES) and answers the count.
int Legacy_PutReal(double v, uint8_t* out);
double Legacy_GetReal(LegacyCursor& in);
// The old real of the earliest files (read only): one packed real whose bits
// hold a differently biased double.
double Legacy_OldReal(LegacyCursor& in);

// The position (1 to 5) of a character in the escape table, 0 when it is
// stored as it is.
int Legacy_EscapeIndex(uint8_t c);
// The character an escape pair 0xFF k stands for.
uint8_t Legacy_UnescapeChar(int k);

uint32_t Legacy_SwapBytes(uint32_t v);
