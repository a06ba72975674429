// A record written through a field stream of one mode and read back from the
// file, for the record tests of the display layer.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "modeling/base/fio.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {

// Writes with `write` into a temporary file of the mode, then reads it back with `read`.
inline void FioRoundTrip(signed char mode, const std::function<void(FILE*)>& write,
                         const std::function<void(FILE*)>& read) {
    TempDir dir;
    const std::string path = dir.file("record.dat");
    FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
    ASSERT_NE(out, nullptr);
    write(out);
    ASSERT_TRUE(FIO_Close(out, mode));
    FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
    ASSERT_NE(in, nullptr);
    read(in);
    FIO_Close(in, mode);
}

}  // namespace torvex::test
