// The DXF reader over hostile bytes. As a libFuzzer target (configure with
// clang, -DTORVEX_FUZZ=ON and TORVEX_SANITIZE=address,fuzzer-no-link) any
// bytes are either read into a database or refused with a message and the
// database untouched. As a test, the same check runs over cut drawings, a
// group count of 10^9, a handle loop and a block that inserts itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dwg/dxf_database.h"

namespace {

// The reader's answer for the bytes; a refusal that changed the database or
// gave no message, or a success with a message, traps.
bool CheckOneInput(const uint8_t* data, size_t size) {
    dwg::Database database;
    database.acadVersion = "untouched";
    dwg::Diagnostics diagnostics;
    const bool read = dwg::ReadDxf(reinterpret_cast<const char*>(data), size, database, diagnostics);
    if (read == !diagnostics.error.empty())
        __builtin_trap();
    if (!read &&
        (database.acadVersion != "untouched" || !database.entities.empty() || !database.blocks.empty()))
        __builtin_trap();
    return read;
}

}  // namespace

#ifdef TORVEX_FUZZ
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckOneInput(data, size);
    return 0;
}
#else
#include <gtest/gtest.h>

#include "tests/platform/dwg/dxf_fixture.h"

namespace torvex::test {
namespace {

bool Check(const std::string& bytes) {
    return CheckOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

DxfGroups Hostile() {
    DxfGroups g = {{0, "SECTION"},    {2, "BLOCKS"}, {0, "BLOCK"},  {2, "Self"},        {0, "INSERT"},
                   {2, "Self"},       {0, "ENDBLK"}, {0, "ENDSEC"}, {0, "SECTION"},     {2, "ENTITIES"},
                   {0, "LWPOLYLINE"}, {5, "A"},      {330, "B"},    {90, "1000000000"}, {10, "0"},
                   {20, "0"},         {0, "LINE"},   {5, "B"},      {330, "A"},         {0, "INSERT"},
                   {2, "Self"},       {0, "ENDSEC"}, {0, "EOF"}};
    return g;
}

TEST(DxfFuzz, HostileDrawingsReadAndEveryCutOfThemIsReadOrRefusedCleanly) {
    for (const std::string& whole :
         {DxfAscii(Hostile()), DxfAscii(Hostile(), "\r\n"), DxfBinary(Hostile())}) {
        EXPECT_TRUE(Check(whole)) << "counts, loops and self-inserting blocks are data to the reader";
        for (size_t cut = 0; cut < whole.size(); ++cut)
            Check(whole.substr(0, cut));
        std::string flipped = whole;
        for (size_t i = 0; i < flipped.size(); i += 7) {
            flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
            Check(flipped);
        }
    }
}

}  // namespace
}  // namespace torvex::test
#endif
