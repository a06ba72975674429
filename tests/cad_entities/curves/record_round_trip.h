// The round trip the curve record tests share: records written to a file in one
// stream mode, a sentinel after them, read back; the sentinel must follow, so a
// reader that takes too much or too little shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "modeling/base/fio.h"

namespace torvex::test {

inline constexpr int32_t kRecordSentinel = 0x5EED;

// Writes the records `write` (FILE*) makes, then the sentinel; reads them back
// through `read` (FILE*) and checks that the sentinel follows in a stream that
// has not failed.
template <typename Write, typename Read>
void RecordRoundTrip(const std::string& path, signed char mode, Write write, Read read) {
    FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
    ASSERT_NE(out, nullptr);
    write(out);
    FIO_WriteLong(out, mode, kRecordSentinel);
    ASSERT_TRUE(FIO_Close(out, mode));
    FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
    ASSERT_NE(in, nullptr);
    read(in);
    EXPECT_EQ(FIO_ReadLong(in, mode), kRecordSentinel);
    EXPECT_FALSE(FIO_Failed(in));
    FIO_Close(in, mode);
}

}  // namespace torvex::test
