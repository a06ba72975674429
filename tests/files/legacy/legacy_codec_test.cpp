// The legacy encodings and the record stream: golden bytes of packed integers
// and reals, the old real, escaped characters in both string forms, a
// counted string cut at its capacity with the stream still aligned, a record
// split through the record-length table, nested records, and a field bound to
// a slot of another width refused.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <vector>

#include "modeling/files/legacy/legacy_codec.h"
#include "modeling/files/legacy/legacy_stream.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Tests the encoding from the bottom up: single numbers through a LegacyCursor, then lists of
// fields driven by a format string, then records and whole files. A writing stream gathers its
// bytes in out, so most tests compare or reread that buffer without a file on disk. Fields are
// read back with the same format they were written with, since the bytes carry no types. The
// cursor made here borrows the vector's memory, so the vector must outlive it and must not be
// resized meanwhile.
LegacyCursor Over(const Bytes& b) {
    return LegacyCursor{b.data(), b.size(), 0, false};
}

// One byte covers -64 to 63, two bytes reach 4095, and 4096 needs a third. A second-highest bit
// that differs from the sign bit marks the longer forms: 100 is 0x0064 and is stored as 40 64 with
// that bit set, while -100 is 0xFF9C and is stored as BF 9C with it cleared.
TEST(LegacyCodec, PackedIntegersHaveTheirGoldenBytesAndReadBack) {
    struct Case {
        int32_t value;
        Bytes bytes;  // empty: only the length is checked
        size_t length;
    } cases[] = {
        {-64, {0xC0}, 1},
        {63, {0x3F}, 1},
        {64, {0x40, 0x40}, 2},
        {-65, {}, 2},
        {4095, {}, 2},
        {4096, {}, 3},
        {INT_MAX, {}, 5},
        {INT_MIN, {}, 5},
        {100, {0x40, 0x64}, 2},
        {-100, {0xBF, 0x9C}, 2},
        {0x100001, {0x60, 0x10, 0x00, 0x01}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        uint8_t out[LEGACY_NUMBER_MAX_BYTES];
        const int n = Legacy_PutNumber(c.value, out);
        ASSERT_EQ(static_cast<size_t>(n), c.length);
        const Bytes written(out, out + n);
        if (!c.bytes.empty())
            EXPECT_EQ(written, c.bytes);
        LegacyCursor in = Over(written);
        EXPECT_EQ(Legacy_GetNumber(in), c.value);
        // The cursor must stop right behind the number, because nothing separates one value from
        // the next.
        EXPECT_EQ(in.pos, written.size());
        EXPECT_FALSE(in.overrun);
    }
    // Past the end a number reads as -1 and the cursor says so.
    Bytes none;
    LegacyCursor end = Over(none);
    EXPECT_EQ(Legacy_GetNumber(end), -1);
    // -1 is also an ordinary value, so only the overrun flag tells a missing number from a stored
    // one.
    EXPECT_TRUE(end.overrun);
}

// The length depends on the value: 1.0 and -2.0 fit one byte, 0.1 and 1/3 with their endless
// binary fractions take 8, and the extreme exponents of 1e300 and -1e-300 take 9, one more than a
// plain double.
TEST(LegacyCodec, PackedRealsTakeTheirFormsAndReadBackExactly) {
    struct Case {
        double value;
        size_t length;
    } cases[] = {{0.0, 1},       {1.0, 1},    {-0.75, 1},     {-0.0, 1},    {3.0, 2},
                 {-6.5, 2},      {0.1, 8},    {1e300, 9},     {-1e-300, 9}, {123.0, 2},
                 {1.0 / 3.0, 8}, {1.5e10, 5}, {12345.678, 8}, {-2.0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        uint8_t out[LEGACY_REAL_MAX_BYTES];
        const int n = Legacy_PutReal(c.value, out);
        EXPECT_EQ(static_cast<size_t>(n), c.length);
        const Bytes written(out, out + n);
        LegacyCursor in = Over(written);
        const double back = Legacy_GetReal(in);
        // Compared by bytes because -0.0 == 0.0 holds for doubles, so a lost sign would go
        // unnoticed.
        EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << back;
        EXPECT_EQ(in.pos, written.size());
    }
}

TEST(LegacyCodec, TheOldRealRebiasesItsExponent) {
    // 1.0 in the old layout: the high word ((T - 0x3C00) << 20) | (Q >> 12)
    // is 0x3FF00000 for T = 0x3FFF and Q = 0.
    const uint64_t oldBits = (uint64_t{0x3C00 + 0x3FF} << 48) | 0x00000000ull;
    double old;
    std::memcpy(&old, &oldBits, sizeof old);
    uint8_t out[LEGACY_REAL_MAX_BYTES];
    const int n = Legacy_PutReal(old, out);
    LegacyCursor in{out, static_cast<size_t>(n), 0, false};
    EXPECT_EQ(Legacy_OldReal(in), 1.0);
    // Small exponents read as zero.
    const int m = Legacy_PutReal(1e-30, out);
    LegacyCursor small{out, static_cast<size_t>(m), 0, false};
    EXPECT_EQ(Legacy_OldReal(small), 0.0);
}

std::unique_ptr<LegacyStream> Writer() {
    std::unique_ptr<LegacyStream> s;
    // Opening for writing does not need the folder to exist, as the path matters only at
    // LegacyStream_Close. Tests that stop at LegacyStream_Finish therefore leave no file behind.
    EXPECT_EQ(LegacyStream_Open(&s, "/nonexistent/unused.trk", LEGACY_MODE_WRITE), 1);
    return s;
}

TEST(LegacyStreamFields, StringsEscapeTheirCharactersAndACutStringKeepsTheStreamAligned) {
    auto s = Writer();
    // The stream already holds its header, so the fields' own bytes start here.
    const size_t start = s->out.size();
    std::string degrees = "90\xB0";
    std::string missing;
    std::string longText = "abcdefgh";
    int32_t after = 77;
    ASSERT_GT(LegacyStream_Fields(*s, "CSCi",
                                  {LegacyField(degrees, 16), missing, LegacyField(longText, 16), after}),
              0);
    // The degree sign 0xB0 is written as the pair FF 02, and the count in front includes both
    // bytes: 4 for a text of 3 characters. The empty string takes a single 0, and 77 is over 63
    // and needs two bytes.
    const Bytes expected = {0x04, '9', '0', 0xFF, 0x02, 0x00, 0x08, 'a', 'b',
                            'c',  'd', 'e', 'f',  'g',  'h',  0x40, 77};
    EXPECT_EQ(Bytes(s->out.begin() + static_cast<long>(start), s->out.end()), expected);

    const Bytes bytes(s->out.begin() + static_cast<long>(start), s->out.end());
    LegacyStream r;
    r.mode = 'r';
    r.in = Over(bytes);
    std::string a, b, c;
    int32_t tail = 0;
    // The third string has room for 3 characters while 8 are stored. The other five must still be
    // consumed, or the integer after them would be read from the letter d.
    LegacyStream_Fields(r, "CSCi", {LegacyField(a, 16), b, LegacyField(c, 3), tail});
    EXPECT_EQ(a, "90\xB0");
    EXPECT_EQ(b, "");
    EXPECT_EQ(c, "abc");
    EXPECT_EQ(tail, 77);
    EXPECT_FALSE(r.failed);
}

// The three mismatches are an int16_t under a 32-bit code, an array of 2 under a repeat of 3, and
// two codes with one argument. Each gets a fresh stream, so an earlier failure cannot cause the
// next.
TEST(LegacyStreamFields, ASlotOfAnotherWidthOrAMissingArgumentFailsTheStream) {
    auto s = Writer();
    int16_t small = 1;
    EXPECT_EQ(LegacyStream_Fields(*s, "i", {small}), -1);
    EXPECT_TRUE(s->failed);
    auto t = Writer();
    double point[2] = {};
    EXPECT_EQ(LegacyStream_Fields(*t, "3d", {point}), -1);
    auto u = Writer();
    int32_t one = 1;
    EXPECT_EQ(LegacyStream_Fields(*u, "ii", {one}), -1);
}

TEST(LegacyStreamRecords, ALongRecordGoesThroughTheLengthTableAndNestedRecordsCountInTheirParent) {
    auto s = Writer();
    std::vector<uint8_t> payload(70000);
    // The pattern runs through all 256 byte values before it repeats, so bytes lost or shifted
    // when the record is put together again would show.
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<uint8_t>(i * 7);
    LegacyStream_BeginRecord(*s, 27);
    // The star takes its repeat from the argument list, so the count comes as an argument of its
    // own ahead of the data.
    LegacyStream_Fields(*s, "*c", {LegacyField::Count(70000), LegacyField(payload.data(), 70000)});
    LegacyStream_EndRecord(*s, true);
    LegacyStream_BeginRecord(*s, 45);
    LegacyStream_BeginRecord(*s, 28);
    int32_t inner = 5;
    LegacyStream_Fields(*s, "i", {inner});
    LegacyStream_EndRecord(*s, true);
    LegacyStream_EndRecord(*s, true);
    // Entry 0 is a placeholder, and the long record has entry 1. The short records add nothing to
    // the table.
    EXPECT_EQ(s->lengths, (std::vector<int32_t>{0, 70000}));
    EXPECT_EQ(s->formatVersion, LEGACY_WRITE_VERSION);
    LegacyStream_Finish(*s);

    std::unique_ptr<LegacyStream> r;
    ASSERT_EQ(LegacyStream_OpenBuffer(&r, s->out.data(), s->out.size(), LEGACY_MODE_READ), 1);
    EXPECT_EQ(r->lengths, (std::vector<int32_t>{0, 70000}));
    std::vector<std::pair<int16_t, size_t>> seen;  // class and content bytes
    r->dispatch = [&](LegacyStream& st, int16_t cls) {
        // Taken before anything is read: the limit is narrowed to the current record, so the
        // difference is the size of its content.
        seen.emplace_back(cls, st.in.limit - st.in.pos);
        if (cls == 27) {
            std::vector<uint8_t> back(70000);
            LegacyStream_Fields(st, "*c", {LegacyField::Count(70000), LegacyField(back.data(), 70000)});
            EXPECT_EQ(back, payload);
        } else if (cls == 45) {
            int32_t status = 0;
            // Reading a record inside the handler calls the handler again for the inner one, which
            // is why class 28 is noted after 45.
            EXPECT_EQ(LegacyStream_ReadRecord(st, &status), 28);
        }
    };
    int32_t status = 0;
    EXPECT_EQ(LegacyStream_ReadRecord(*r, &status), 27);
    EXPECT_EQ(LegacyStream_ReadRecord(*r, &status), 45);
    EXPECT_EQ(LegacyStream_ReadRecord(*r, &status), 0);  // the end marker
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(r->failed);
    // The outer record holds the inner header (2 bytes) and content (1 byte).
    EXPECT_EQ(seen, (std::vector<std::pair<int16_t, size_t>>{{27, 70000}, {45, 3}, {28, 1}}));
}

TEST(LegacyStreamRecords, AnEmptyStreamClosesWithTheEndMarkerSixSectionsAndItsHeader) {
    auto s = Writer();
    LegacyStream_Finish(*s);
    const Bytes& out = s->out;
    ASSERT_GT(out.size(), 66u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), (Bytes{0x00, 0xAB, 0xCD, 0xE0, 0, 0, 0, 5}));
    // The end marker comes directly behind the 64 header bytes, as no record was written.
    EXPECT_EQ(Bytes(out.begin() + 64, out.begin() + 66), (Bytes{0xFF, 0xFF}));
    for (int code = 1; code <= 6; ++code) {
        // The section offsets are big-endian 32-bit numbers in the header, at byte 12 for code 1
        // up to byte 32 for code 6. Each must point behind the end marker, at 66 or later, and
        // inside the file.
        const size_t at = 8 + 4 * code;
        const uint32_t offset = (uint32_t{out[at]} << 24) | (uint32_t{out[at + 1]} << 16) |
                                (uint32_t{out[at + 2]} << 8) | out[at + 3];
        EXPECT_GE(offset, 66u) << code;
        EXPECT_LT(offset, out.size()) << code;
    }
}

// An extension code's handler takes its argument and reports its bytes; the
// standard codes count nothing while reading.
TEST(LegacyStreamFields, AnExtensionCodeReadsItsBlockThroughItsHandler) {
    auto s = Writer();
    int32_t value = 300;
    LegacyStream_Fields(*s, "ii", {value, value});
    const Bytes bytes(s->out.begin() + LEGACY_HEADER_SIZE, s->out.end());
    LegacyStream r;
    r.mode = 'r';
    r.in = Over(bytes);
    // The handler is called once with the whole repeat, here 2, and loops by itself, reading each
    // number through the ordinary field call on the same stream.
    Legacy_RegisterFieldCode(r, 'G', [](LegacyStream& st, int32_t repeat, const LegacyField& f) {
        auto* sum = static_cast<int32_t*>(f.target);
        for (int32_t i = 0; i < repeat; ++i) {
            int32_t n = 0;
            LegacyStream_Fields(st, "i", {n});
            *sum += n;
        }
        return 7;
    });
    int32_t sum = 0;
    // The 7 is the handler's own answer passed through, not a measured size; the sum is 300 + 300.
    EXPECT_EQ(LegacyStream_Fields(r, "2G", {LegacyField::Extension(&sum)}), 7);
    EXPECT_EQ(sum, 600);
}

// A dictionary of more than 2048 classes fails the open and leaves nothing.
TEST(LegacyStreamRecords, AClassDictionaryOverItsLimitRefusesTheFile) {
    auto s = Writer();
    for (int i = 0; i < LEGACY_MAX_CLASSES + 1; ++i)
        s->classes.push_back({27, 0, false});
    LegacyStream_Finish(*s);
    std::unique_ptr<LegacyStream> r;
    std::string reason;
    EXPECT_EQ(LegacyStream_OpenBuffer(&r, s->out.data(), s->out.size(), LEGACY_MODE_READ, &reason), 0);
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(reason, "damaged");
}

// Close writes the file beside its name and renames it over the target;
// a folder that does not exist leaves no file and answers 0.
TEST(LegacyStreamRecords, CloseWritesTheWholeFileOrNothing) {
    TempDir dir;
    const std::string path = dir.file("out.trk");
    std::unique_ptr<LegacyStream> s;
    ASSERT_EQ(LegacyStream_Open(&s, path, LEGACY_MODE_WRITE), 1);
    int32_t value = 5;
    LegacyStream_BeginRecord(*s, 27);
    LegacyStream_Fields(*s, "i", {value});
    LegacyStream_EndRecord(*s, true);
    EXPECT_EQ(LegacyStream_Close(s), 1);
    std::unique_ptr<LegacyStream> r;
    ASSERT_EQ(LegacyStream_Open(&r, path, LEGACY_MODE_READ), 1);
    ASSERT_FALSE(r->classes.empty());
    // The class was noted when its record was written and comes back from the file's dictionary;
    // it had no LegacyStream_ClassVersion call, and its version reads as 0.
    EXPECT_EQ(r->classes[0].classNumber, 27);
    EXPECT_EQ(r->classes[0].version, 0);
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    std::unique_ptr<LegacyStream> lost;
    // Opening succeeds although the folder is missing. The failure appears only when closing, so a
    // caller has to check the result of LegacyStream_Close.
    ASSERT_EQ(LegacyStream_Open(&lost, dir.file("missing/out.trk"), LEGACY_MODE_WRITE), 1);
    EXPECT_EQ(LegacyStream_Close(lost), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing/out.trk")));
}

}  // namespace
}  // namespace torvex::test
