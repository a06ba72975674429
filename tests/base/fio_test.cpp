// The typed field stream: round trips of every field kind in both encodings,
// golden bytes and text, exact text reals, blocks, the header, and damaged or
// refused input reported through the sticky error rather than read as zeros.
#include "modeling/base/fio.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "modeling/base/fio_packed.h"
#include "modeling/base/lasterror.h"
#include "tests/support/comma_locale.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::ReadFileBytes;
using torvex::test::TempDir;
using torvex::test::WriteFileBytes;

// Writes through fn into a fresh file of the given mode and gives its bytes.
std::string WriteWith(const TempDir& dir, signed char mode, const std::function<void(FILE*)>& fn) {
    std::string path = dir.file("out.fio");
    FILE* file = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
    EXPECT_NE(file, nullptr);
    if (!file)
        return {};
    fn(file);
    EXPECT_FALSE(FIO_Failed(file));
    EXPECT_TRUE(FIO_Close(file, mode));
    return ReadFileBytes(path);
}

// Opens bytes as a file of the given mode for reading.
FILE* OpenBytes(const TempDir& dir, signed char mode, const std::string& bytes) {
    std::string path = dir.file("in.fio");
    WriteFileBytes(path, bytes);
    FILE* file = FIO_Open(mode, FIO_OP_READ, path.c_str());
    EXPECT_NE(file, nullptr);
    return file;
}

uint64_t Bits(double value) {
    return std::bit_cast<uint64_t>(value);
}
uint32_t Bits(float value) {
    return std::bit_cast<uint32_t>(value);
}

struct Sample {
    bool flag = true;
    unsigned char ch = 200;
    int16_t shortValue = -32768;
    int32_t intValue = std::numeric_limits<int32_t>::min();
    int32_t longValue = 2147483647;
    uint32_t hex = 0xDEADBEEF;
    std::vector<float> floats = {1.5f,
                                 -0.0f,
                                 1e-10f,
                                 3.4028235e38f,
                                 0.1f,
                                 123456.7f,
                                 std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::denorm_min()};
    std::vector<double> doubles = {
        0.1,    1.0 / 3.0, -0.0,     1e200,  -1e-300, 1234567890.123456789,
        5e-324, 2.0 / 3.0, 1e16 + 2, -1e308, 123.456, std::numeric_limits<double>::infinity()};
    std::vector<std::string> strings = {"",
                                        "plain",
                                        "   leading blanks",
                                        "line\r\nends\nand\rcr",
                                        "\r\nstarts with a line end",
                                        std::string("zero\0inside", 11),
                                        std::string(32767, 'x'),
                                        "\xB0 degree"};
    std::string bytes = "byte run";
    std::vector<unsigned char> raw;
    IdSet ids = {1, 7, 65535};
    std::vector<PdfPageSetup> pages;

    Sample() {
        for (int i = 0; i < 81; ++i)
            raw.push_back(static_cast<unsigned char>(i * 37));
        PdfPageSetup page;
        page.values[0] = 8.5;
        page.values[5] = -0.25;
        page.flag1 = true;
        page.flag2 = false;
        page.number = -3;
        pages = {page, PdfPageSetup{}};
    }

    void Write(FILE* f, signed char mode) const {
        FIO_WriteBool(f, mode, flag);
        FIO_WriteChar(f, mode, ch);
        FIO_WriteShort(f, mode, shortValue);
        FIO_WriteInt(f, mode, intValue);
        FIO_WriteLong(f, mode, longValue);
        FIO_WriteHex(f, mode, hex);
        for (float v : floats)
            FIO_WriteFloat(f, mode, v);
        for (double v : doubles)
            FIO_WriteDouble(f, mode, v);
        for (const std::string& s : strings)
            FIO_WriteStdString(f, mode, s);
        FIO_WriteString(f, mode, "c string");
        FIO_WriteString(f, mode, nullptr);
        FIO_WriteBytes(f, mode, bytes.data(), bytes.size());
        for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{40}, std::size_t{81}}) {
            FIO_WriteRaw(f, mode, raw.data(), n);
        }
        FIO_WriteIdSet(f, mode, ids);
        FIO_WritePdfPages(f, mode, pages);
        FIO_WriteShort(f, mode, 4242);  // a sentinel: everything before was consumed exactly
    }

    void ReadAndCheck(FILE* f, signed char mode) const {
        EXPECT_EQ(FIO_ReadBool(f, mode), flag);
        EXPECT_EQ(FIO_ReadChar(f, mode), ch);
        EXPECT_EQ(FIO_ReadShort(f, mode), shortValue);
        EXPECT_EQ(FIO_ReadInt(f, mode), intValue);
        EXPECT_EQ(FIO_ReadLong(f, mode), longValue);
        EXPECT_EQ(FIO_ReadHex(f, mode), hex);
        for (float v : floats)
            EXPECT_EQ(Bits(FIO_ReadFloat(f, mode)), Bits(v)) << v;
        for (double v : doubles)
            EXPECT_EQ(Bits(FIO_ReadDouble(f, mode)), Bits(v)) << v;
        for (const std::string& s : strings)
            EXPECT_EQ(FIO_ReadStdString(f, mode), s);
        char small[4];
        FIO_ReadString(f, mode, small, sizeof small);  // cut to size - 1, rest still consumed
        EXPECT_STREQ(small, "c s");
        EXPECT_EQ(FIO_ReadStdString(f, mode), "");
        char run[32] = {};
        EXPECT_EQ(FIO_ReadBytes(f, mode, run, bytes.size()), static_cast<long>(bytes.size()));
        EXPECT_EQ(std::string(run, bytes.size()), bytes);
        for (std::size_t n : {std::size_t{1}, std::size_t{40}, std::size_t{81}}) {
            std::vector<unsigned char> back(n);
            EXPECT_EQ(FIO_ReadRaw(f, mode, back.data(), n), static_cast<long>(n));
            EXPECT_TRUE(std::equal(back.begin(), back.end(), raw.begin()));
        }
        IdSet idsBack;
        FIO_ReadIdSet(f, mode, idsBack);
        EXPECT_EQ(idsBack, ids);
        std::vector<PdfPageSetup> pagesBack;
        FIO_ReadPdfPages(f, mode, pagesBack);
        ASSERT_EQ(pagesBack.size(), pages.size());
        EXPECT_EQ(pagesBack[0].values[5], -0.25);
        EXPECT_TRUE(pagesBack[0].flag1);
        EXPECT_FALSE(pagesBack[0].flag2);
        EXPECT_EQ(pagesBack[0].number, -3);
        EXPECT_EQ(FIO_ReadShort(f, mode), 4242);
        EXPECT_FALSE(FIO_Failed(f));
    }
};

struct RoundTripCase {
    signed char mode;
    bool inRecord;
};

class FioRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Every field kind reads back exactly (reals bit for bit), at level 0 and
// nested inside records, and the next value starts right after each field.
TEST_P(FioRoundTrip, EveryFieldKind) {
    const signed char mode = GetParam().mode;
    const bool inRecord = GetParam().inRecord;
    TempDir dir;
    Sample sample;
    std::string bytes = WriteWith(dir, mode, [&](FILE* f) {
        if (inRecord) {
            FIO_WriteRecordStart(f, mode, "Outer");
            FIO_WriteRecordStart(f, mode, "Inner");
        }
        sample.Write(f, mode);
        if (inRecord) {
            FIO_WriteRecordEnd(f, mode);
            FIO_WriteRecordEnd(f, mode);
        }
        FIO_WriteDouble(f, mode, -2.5);
    });
    FILE* f = OpenBytes(dir, mode, bytes);
    ASSERT_NE(f, nullptr);
    if (inRecord) {
        FIO_ReadRecordStart(f, mode);
        FIO_ReadRecordStart(f, mode);
    }
    sample.ReadAndCheck(f, mode);
    if (inRecord) {
        FIO_ReadRecordEnd(f, mode);
        FIO_ReadRecordEnd(f, mode);
    }
    EXPECT_EQ(FIO_ReadDouble(f, mode), -2.5);
    EXPECT_FALSE(FIO_Failed(f));
    FIO_Close(f, mode);
}

INSTANTIATE_TEST_SUITE_P(Modes, FioRoundTrip,
                         ::testing::Values(RoundTripCase{FIO_MODE_TEXT, false},
                                           RoundTripCase{FIO_MODE_TEXT, true},
                                           RoundTripCase{FIO_MODE_BINARY, false},
                                           RoundTripCase{FIO_MODE_BINARY, true}));

// A run of binary fields laid out at once is byte for byte what the field
// calls write one by one, in both binary modes, past the run buffer's size
// too; it reads back field by field, and a run the file cannot give whole
// reads as zeros from where the file ends and fails the stream.
TEST(FioPackedRuns, SameBytesAsTheFieldCalls) {
    const auto fields = [](auto& out, int repeat) {
        for (int i = 0; i < repeat; ++i) {
            out.Char(static_cast<unsigned char>(200 + i));
            out.Short(static_cast<int16_t>(-12345 + i));
            out.Long(-123456789 - i);
            out.Hex(0xDEADBEEFu + static_cast<uint32_t>(i));
            out.Double(-1.0 / 3.0 + i);
        }
    };
    struct Calls {
        FILE* f;
        signed char mode;
        void Char(unsigned char v) { FIO_WriteChar(f, mode, v); }
        void Short(int16_t v) { FIO_WriteShort(f, mode, v); }
        void Long(int32_t v) { FIO_WriteLong(f, mode, v); }
        void Hex(uint32_t v) { FIO_WriteHex(f, mode, v); }
        void Double(double v) { FIO_WriteDouble(f, mode, v); }
    };
    // The document's header is dated: both files get the same date.
    FIO_SetHeaderClock([]() -> std::time_t { return 86400; });
    for (signed char mode : {FIO_MODE_BINARY, FIO_MODE_BINARY_DOC}) {
        for (int repeat : {1, 40}) {  // 19 bytes, and 760: more than the run buffer holds
            SCOPED_TRACE(std::to_string(mode) + " x" + std::to_string(repeat));
            TempDir dir;
            const std::string byCalls = WriteWith(dir, mode, [&](FILE* f) {
                Calls out{f, mode};
                fields(out, repeat);
            });
            const std::string packed = WriteWith(dir, mode, [&](FILE* f) {
                FIO_PackedWriter out(f);
                fields(out, repeat);
            });
            EXPECT_EQ(packed, byCalls);
            FIO_PackedSize size;
            fields(size, repeat);
            EXPECT_EQ(size.Size(), static_cast<std::size_t>(19 * repeat));
            if (repeat == 1) {
                FILE* f = OpenBytes(dir, mode, packed);
                ASSERT_NE(f, nullptr);
                FIO_PackedReader in(f, size.Size());
                EXPECT_EQ(in.Char(), 200);
                EXPECT_EQ(in.Short(), -12345);
                EXPECT_EQ(in.Long(), -123456789);
                EXPECT_EQ(in.Hex(), 0xDEADBEEFu);
                EXPECT_EQ(Bits(in.Double()), Bits(-1.0 / 3.0));
                EXPECT_FALSE(FIO_Failed(f));
                FIO_Close(f, mode);
            }
        }
    }
    FIO_SetHeaderClock(nullptr);
    // The file ends inside the Long.
    TempDir dir;
    FILE* f = OpenBytes(dir, FIO_MODE_BINARY, std::string("\x01\x02\x03\x04\x05", 5));
    ASSERT_NE(f, nullptr);
    FIO_PackedReader in(f, 19);
    EXPECT_EQ(in.Char(), 1);
    EXPECT_EQ(in.Short(), 0x0203);
    EXPECT_EQ(in.Long(), 0);
    EXPECT_EQ(in.Double(), 0.0);
    EXPECT_TRUE(FIO_Failed(f));
    FIO_Close(f, FIO_MODE_BINARY);
}

// Runs of zeros and of given bytes laid out with the fields are the bytes of
// as many Char calls, wherever they fall against the run buffer's end (short
// runs, runs longer than the buffer, runs that start just before it fills).
TEST(FioPackedRuns, ZerosAndBytesAsCharCalls) {
    struct Case {
        std::size_t before;  // Double fields laid out first
        std::size_t zeros;
        std::size_t bytes;
    };
    const Case cases[] = {{0, 0, 0}, {0, 3, 5}, {1, 220, 17}, {63, 9, 1}, {0, 1500, 0}, {60, 40, 1300}};
    std::string text;
    for (int i = 0; i < 1400; ++i)
        text.push_back(static_cast<char>('a' + i % 26));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " " + std::to_string(c.zeros) + " " +
                     std::to_string(c.bytes));
        TempDir dir;
        const signed char mode = FIO_MODE_BINARY;
        const std::string byCalls = WriteWith(dir, mode, [&](FILE* f) {
            for (std::size_t i = 0; i < c.before; ++i)
                FIO_WriteDouble(f, mode, 0.5 + static_cast<double>(i));
            for (std::size_t i = 0; i < c.zeros; ++i)
                FIO_WriteChar(f, mode, 0);
            for (std::size_t i = 0; i < c.bytes; ++i)
                FIO_WriteChar(f, mode, static_cast<unsigned char>(text[i]));
            FIO_WriteShort(f, mode, 7);
        });
        const std::string packed = WriteWith(dir, mode, [&](FILE* f) {
            FIO_PackedWriter out(f);
            for (std::size_t i = 0; i < c.before; ++i)
                out.Double(0.5 + static_cast<double>(i));
            out.Zeros(c.zeros);
            out.Bytes(text.data(), c.bytes);
            out.Short(7);
        });
        EXPECT_EQ(packed, byCalls);
    }
}

// Runs of zero marks are stepped over up to the count asked for and never
// past a mark that is not zero; what follows reads as written, in both
// encodings.
TEST(FioZeroMarks, SkippedUpToTheCountAndTheFirstOtherMark) {
    struct Case {
        int zeros;
        int most;
    };
    const Case cases[] = {{0, 5}, {1, 1}, {7, 3}, {7, 7}, {7, 20}, {600, 1000}};
    for (signed char mode : {FIO_MODE_BINARY, FIO_MODE_TEXT}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(mode) + ": " + std::to_string(c.zeros) + " of " +
                         std::to_string(c.most));
            TempDir dir;
            const std::string path = dir.file("marks.bin");
            FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str(), nullptr, false);
            ASSERT_NE(out, nullptr);
            for (int i = 0; i < c.zeros; ++i)
                FIO_WriteHex(out, mode, 0u);
            FIO_WriteHex(out, mode, 0x5u);
            FIO_WriteHex(out, mode, 0u);
            FIO_Close(out, mode);
            FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str(), nullptr, false);
            ASSERT_NE(in, nullptr);
            int skipped = 0;
            // The buffer may end inside the run: then what is left reads mark by mark.
            while (skipped < std::min(c.zeros, c.most)) {
                const int now = FIO_SkipZeroHexes(in, mode, c.most - skipped);
                if (now == 0) {
                    EXPECT_EQ(FIO_ReadHex(in, mode), 0u);
                    ++skipped;
                } else {
                    skipped += now;
                }
            }
            EXPECT_EQ(skipped, std::min(c.zeros, c.most));
            if (c.zeros <= c.most)
                EXPECT_EQ(FIO_SkipZeroHexes(in, mode, 1), 0);
            for (int i = c.most; i < c.zeros; ++i)
                EXPECT_EQ(FIO_ReadHex(in, mode), 0u);
            EXPECT_EQ(FIO_ReadHex(in, mode), 0x5u);
            EXPECT_EQ(FIO_SkipZeroHexes(in, mode, 3), 1);
            EXPECT_FALSE(FIO_Failed(in));
            FIO_Close(in, mode);
        }
    }
}

// The binary form is big-endian with fixed widths on every host.
TEST(FioGolden, BinaryBytes) {
    TempDir dir;
    std::string bytes = WriteWith(dir, FIO_MODE_BINARY, [](FILE* f) {
        const signed char m = FIO_MODE_BINARY;
        FIO_WriteRecordStart(f, m, "Ignored");  // no record marks in binary
        FIO_WriteBool(f, m, 5);
        FIO_WriteChar(f, m, 200);
        FIO_WriteShort(f, m, -2);
        FIO_WriteInt(f, m, 0x01020304);
        FIO_WriteLong(f, m, -1);
        FIO_WriteHex(f, m, 0xA1B2C3D4);
        FIO_WriteFloat(f, m, 1.5f);
        FIO_WriteDouble(f, m, -2.0);
        FIO_WriteString(f, m, "ab");
        FIO_WriteString(f, m, "");
        FIO_WriteRecordEnd(f, m);
    });
    const std::string expected(
        "T"
        "\xC8"
        "\xFF\xFE"
        "\x01\x02\x03\x04"
        "\xFF\xFF\xFF\xFF"
        "\xA1\xB2\xC3\xD4"
        "\x3F\xC0\x00\x00"
        "\xC0\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x02"
        "ab\x00"
        "\x00\x00",
        35);
    EXPECT_EQ(bytes, expected);
}

// A value at level 0, then a record holding two values and a nested record.
TEST(FioGolden, TextRecord) {
    TempDir dir;
    std::string text = WriteWith(dir, FIO_MODE_TEXT, [](FILE* f) {
        const signed char m = FIO_MODE_TEXT;
        FIO_WriteShort(f, m, 7);
        FIO_WriteRecordStart(f, m, "Line");
        FIO_WriteShort(f, m, 3);
        FIO_WriteFloat(f, m, 1.0f);
        FIO_WriteRecordStart(f, m, "Pt");
        FIO_WriteShort(f, m, 0);
        FIO_WriteRecordEnd(f, m);
        FIO_WriteRecordEnd(f, m);
        FIO_WriteRecordStart(f, m, nullptr);
        FIO_WriteChar(f, m, 200);
        FIO_WriteDouble(f, m, 1.5);
        FIO_WriteHex(f, m, 0xBEEF);
        FIO_WriteRecordEnd(f, m);
    });
    EXPECT_EQ(text,
              "7\r\n"
              "\r\n"
              "# Line\r\n"
              "3         1.00000000 \r\n"
              "  # Pt\r\n"
              "  0 \r\n"
              "  #\r\n"
              "\r\n"
              "#\r\n"
              "\r\n"
              "# #\r\n"
              "-56         1.5000000000000000 0000BEEF \r\n"
              "#\r\n");
}

struct RealCase {
    double value;
    const char* text;  // the Double field as written at level 0, without its line end
};

// Reals keep the format's fixed width and form when that reads back exactly;
// otherwise the shortest exact form takes the same width.
TEST(FioTextReals, ExactInFixedWidth) {
    const RealCase cases[] = {
        {1.5, "        1.5000000000000000"},
        {-0.0, "       -0.0000000000000000"},
        {0.1, "        0.1000000000000000"},
        {1e200, "                    1e+200"},
        {1.234567890123e-5, "        1.234567890123e-05"},
        {1.0 / 3.0, "        0.3333333333333333"},
        {1234567890.5, "              1234567890.5"},
    };
    for (const RealCase& c : cases) {
        TempDir dir;
        std::string text =
            WriteWith(dir, FIO_MODE_TEXT, [&](FILE* f) { FIO_WriteDouble(f, FIO_MODE_TEXT, c.value); });
        EXPECT_EQ(text, std::string(c.text) + "\r\n");
        FILE* f = OpenBytes(dir, FIO_MODE_TEXT, text);
        EXPECT_EQ(Bits(FIO_ReadDouble(f, FIO_MODE_TEXT)), Bits(c.value)) << c.text;
        EXPECT_FALSE(FIO_Failed(f));
        FIO_Close(f, FIO_MODE_TEXT);
    }
    TempDir dir;
    EXPECT_EQ(WriteWith(dir, FIO_MODE_TEXT, [](FILE* f) { FIO_WriteFloat(f, FIO_MODE_TEXT, 1e-10f); }),
              "             1e-10\r\n");
}

// The text of a real is remembered for the values written last: values that
// share a remembered entry (thousands of distinct ones through a few hundred
// entries), written again and again, each time give the same text, and
// every text reads back to the value it came from.
TEST(FioTextReals, RepeatedValuesKeepTheirOwnText) {
    std::vector<double> doubles;
    std::vector<float> floats;
    for (int i = 0; i < 4000; ++i) {
        doubles.push_back(i * 0.001 - 1.0);
        doubles.push_back(std::ldexp(1.0 + i, -(i % 60)));
        floats.push_back(static_cast<float>(i) / 7.0f);
    }
    doubles.push_back(std::numeric_limits<double>::quiet_NaN());
    doubles.push_back(-0.0);
    doubles.push_back(0.0);
    const auto writeAll = [&](FILE* f) {
        for (double v : doubles)
            FIO_WriteDouble(f, FIO_MODE_TEXT, v);
        for (float v : floats)
            FIO_WriteFloat(f, FIO_MODE_TEXT, v);
    };
    TempDir dir;
    const std::string first = WriteWith(dir, FIO_MODE_TEXT, writeAll);
    const std::string again = WriteWith(dir, FIO_MODE_TEXT, [&](FILE* f) {
        writeAll(f);
        // Once more out of order, so that every entry has been taken over.
        for (std::size_t i = doubles.size(); i-- > 0;)
            FIO_WriteDouble(f, FIO_MODE_TEXT, doubles[i]);
    });
    ASSERT_EQ(again.substr(0, first.size()), first);
    FILE* f = OpenBytes(dir, FIO_MODE_TEXT, again);
    ASSERT_NE(f, nullptr);
    for (double v : doubles) {
        const double back = FIO_ReadDouble(f, FIO_MODE_TEXT);
        EXPECT_TRUE(Bits(back) == Bits(v) || (std::isnan(v) && std::isnan(back))) << v;
    }
    for (float v : floats)
        EXPECT_EQ(Bits(FIO_ReadFloat(f, FIO_MODE_TEXT)), Bits(v)) << v;
    for (std::size_t i = doubles.size(); i-- > 0;) {
        const double back = FIO_ReadDouble(f, FIO_MODE_TEXT);
        EXPECT_TRUE(Bits(back) == Bits(doubles[i]) || (std::isnan(doubles[i]) && std::isnan(back)));
    }
    EXPECT_FALSE(FIO_Failed(f));
    FIO_Close(f, FIO_MODE_TEXT);
}

// Numbers are written and read in the C locale even when the process locale
// uses a decimal comma.
TEST(FioTextReals, IndependentOfProcessLocale) {
    char probe[16];
    std::string text;
    double back = 0;
    {
        const torvex::test::CommaLocale locale;
        if (!locale.Active())
            GTEST_SKIP() << "no comma-decimal locale available";
        std::snprintf(probe, sizeof probe, "%.2f", 2.25);
        TempDir dir;
        text = WriteWith(dir, FIO_MODE_TEXT, [](FILE* f) { FIO_WriteDouble(f, FIO_MODE_TEXT, 2.25); });
        FILE* f = OpenBytes(dir, FIO_MODE_TEXT, "        2.2500000000000000\r\n");
        back = FIO_ReadDouble(f, FIO_MODE_TEXT);
        FIO_Close(f, FIO_MODE_TEXT);
    }
    EXPECT_STREQ(probe, "2,25");  // the locale really uses a comma
    EXPECT_EQ(text, "        2.2500000000000000\r\n");
    EXPECT_EQ(back, 2.25);
}

// Text written elsewhere may end its lines with CR LF, LF, CR or LF CR.
TEST(FioTextLines, AnyLineEnd) {
    TempDir dir;
    FILE* f = OpenBytes(dir, FIO_MODE_TEXT, "1\r\n2\n3\r4\n\r5");
    for (int16_t expected = 1; expected <= 5; ++expected)
        EXPECT_EQ(FIO_TextReadShort(f), expected);
    EXPECT_FALSE(FIO_Failed(f));
    FIO_Close(f, FIO_MODE_TEXT);
}

// Outside a record a value is read from a line of its own: the first value on the
// line is taken and the whole line consumed, whatever follows it after a blank, so
// the next value comes from the next line and the stream stays sound.
TEST(FioTextLines, AValueAtLevelZeroTakesTheFirstValueOfItsLine) {
    const struct {
        const char* name;
        std::string bytes;
        std::function<void(FILE*)> read;
    } cases[] = {
        {"Int", "12 34\r\n56\r\n",
         [](FILE* f) {
             EXPECT_EQ(FIO_ReadInt(f, FIO_MODE_TEXT), 12);
             EXPECT_EQ(FIO_ReadInt(f, FIO_MODE_TEXT), 56);
         }},
        {"Short after blanks, with a tab", "  -7\t8 9\r\n3\r\n",
         [](FILE* f) {
             EXPECT_EQ(FIO_ReadShort(f, FIO_MODE_TEXT), -7);
             EXPECT_EQ(FIO_ReadShort(f, FIO_MODE_TEXT), 3);
         }},
        {"Double", "        1.5000000000000000 2.5\r\n-4\r\n",
         [](FILE* f) {
             EXPECT_EQ(FIO_ReadDouble(f, FIO_MODE_TEXT), 1.5);
             EXPECT_EQ(FIO_ReadDouble(f, FIO_MODE_TEXT), -4.0);
         }},
        {"Hex word", "0000000A FF\r\n00000001\r\n",
         [](FILE* f) {
             EXPECT_EQ(FIO_ReadHex(f, FIO_MODE_TEXT), 10u);
             EXPECT_EQ(FIO_ReadHex(f, FIO_MODE_TEXT), 1u);
         }},
        {"Long followed by words", "12 and more\r\n13\r\n",
         [](FILE* f) {
             EXPECT_EQ(FIO_ReadLong(f, FIO_MODE_TEXT), 12);
             EXPECT_EQ(FIO_ReadLong(f, FIO_MODE_TEXT), 13);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        FILE* f = OpenBytes(dir, FIO_MODE_TEXT, c.bytes);
        ASSERT_NE(f, nullptr);
        c.read(f);
        EXPECT_FALSE(FIO_Failed(f));
        FIO_Close(f, FIO_MODE_TEXT);
    }
}

// 80 bytes of raw text data: two full lines and an empty one, all consumed.
TEST(FioTextRaw, WholeLinesEndWithAnEmptyLine) {
    TempDir dir;
    std::vector<unsigned char> raw(80, 0xAB);
    std::string text = WriteWith(dir, FIO_MODE_TEXT, [&](FILE* f) {
        FIO_WriteRaw(f, FIO_MODE_TEXT, raw.data(), raw.size());
        FIO_WriteShort(f, FIO_MODE_TEXT, 9);
    });
    std::string line(80, 'A');
    for (std::size_t i = 1; i < line.size(); i += 2)
        line[i] = 'B';
    EXPECT_EQ(text, line + "\r\n" + line + "\r\n\r\n9\r\n");
}

// A byte run stays one line in the text encoding whatever bytes it holds; runs
// without line breaks are written as they stand, so older files read as before.
TEST(FioTextRuns, LineBreaksAndTheEscapeByteSurvive) {
    struct RunCase {
        std::string run;
        std::string written;  // the text line, without its line end
    };
    const std::string esc(1, '\x1B');
    const RunCase cases[] = {
        {"Brass", "Brass"},
        {"Red\r\nGlass", esc + "Red" + esc + "r" + esc + "nGlass"},
        {"a\nb\rc", esc + "a" + esc + "nb" + esc + "rc"},
        {esc + "start", esc + esc + "estart"},
        {"\r", esc + esc + "r"},
    };
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_TEXT, FIO_MODE_BINARY_DOC}) {
        for (const RunCase& c : cases) {
            SCOPED_TRACE(c.written + " mode " + std::to_string(mode));
            TempDir dir;
            const std::string text = WriteWith(dir, mode, [&](FILE* f) {
                FIO_WriteBytes(f, mode, c.run.c_str(), c.run.size() + 1);
                FIO_WriteShort(f, mode, 7);
            });
            if (mode != FIO_MODE_BINARY_DOC)
                EXPECT_EQ(text, c.written + "\r\n7\r\n");
            FILE* f = OpenBytes(dir, mode, text);
            std::vector<char> back(c.run.size() + 1, 'x');
            EXPECT_GE(FIO_ReadBytes(f, mode, back.data(), back.size()), static_cast<long>(c.run.size()));
            EXPECT_STREQ(back.data(), c.run.c_str());
            EXPECT_EQ(FIO_ReadShort(f, mode), 7);
            EXPECT_FALSE(FIO_Failed(f));
            FIO_Close(f, mode);
        }
    }
    // A broken escape is damage.
    TempDir dir;
    FILE* f = OpenBytes(dir, FIO_MODE_TEXT_DOC, esc + "Red" + esc + "x\r\n");
    char buffer[16];
    EXPECT_EQ(FIO_ReadBytes(f, FIO_MODE_TEXT_DOC, buffer, sizeof buffer), -1);
    EXPECT_TRUE(FIO_Failed(f));
    FIO_Close(f, FIO_MODE_TEXT_DOC);
}

// A block of kept bytes (hexadecimal pairs) gives version 0 without a fault,
// whatever version the bytes start with (one of digits only, one of letters, a
// negative one); a block of text fields gives its version, the largest and a
// negative one too.
TEST(FioBlocks, KeptBytesGiveNoVersion) {
    std::vector<unsigned char> longRun(45, 0x56);  // a full line of pairs and a short one
    longRun[0] = 0x12, longRun[1] = 0x34;
    const std::vector<std::vector<unsigned char>> keptRuns = {
        {0x00, 0x09, 0xAB, 0xCD}, longRun, {0x12, 0x34, 0x56}, {0xFF, 0xFD, 0x01, 0x02}, {0x17, 0x3A},
    };
    for (const std::vector<unsigned char>& kept : keptRuns) {
        for (int16_t version : {int16_t{10}, int16_t{32767}, int16_t{-3}, int16_t{1234}}) {
            SCOPED_TRACE(testing::Message() << "kept bytes from " << std::hex << int(kept[0]) << ' '
                                            << int(kept[1]) << ", then version " << std::dec << version);
            TempDir dir;
            const signed char mode = FIO_MODE_TEXT_DOC;
            const std::string text = WriteWith(dir, mode, [&](FILE* f) {
                long start = FIO_BeginBlock(f, mode);
                FIO_WriteRaw(f, mode, kept.data(), kept.size());
                FIO_EndBlock(f, mode, start);
                start = FIO_BeginBlock(f, mode);
                FIO_WriteShort(f, mode, version);
                FIO_EndBlock(f, mode, start);
            });
            FILE* f = OpenBytes(dir, mode, text);
            FIO_BlockHead head;
            ASSERT_TRUE(FIO_ReadBlockHead(f, mode, &head));
            EXPECT_EQ(head.version, 0);
            EXPECT_TRUE(FIO_SkipBlockFrom(f, mode, head.start, head.level));
            ASSERT_TRUE(FIO_ReadBlockHead(f, mode, &head));
            EXPECT_EQ(head.version, version);
            EXPECT_FALSE(FIO_Failed(f));
            FIO_Close(f, mode);
        }
    }
}

struct DamageCase {
    const char* name;
    signed char mode;
    std::string bytes;
    std::function<void(FILE*)> read;
    FioError error;
};

// Damaged input reads as 0 but leaves a sticky error that the caller sees.
TEST(FioDamagedInput, ReportedThroughStickyError) {
    const signed char T = FIO_MODE_TEXT, B = FIO_MODE_BINARY;
    const DamageCase cases[] = {
        {"binary double cut short", B, std::string("\x3F\xF0\x00", 3),
         [](FILE* f) { EXPECT_EQ(FIO_ReadDouble(f, FIO_MODE_BINARY), 0.0); }, FIO_ERR_TRUNCATED},
        {"binary read past the end", B, "", [](FILE* f) { EXPECT_EQ(FIO_ReadShort(f, FIO_MODE_BINARY), 0); },
         FIO_ERR_TRUNCATED},
        {"binary string shorter than its count", B,
         std::string("\x00\x05"
                     "ab",
                     4),
         [](FILE* f) { EXPECT_EQ(FIO_ReadStdString(f, FIO_MODE_BINARY), ""); }, FIO_ERR_TRUNCATED},
        {"binary string without its zero byte", B,
         std::string("\x00\x02"
                     "abc",
                     5),
         [](FILE* f) { EXPECT_EQ(FIO_ReadStdString(f, FIO_MODE_BINARY), ""); }, FIO_ERR_MALFORMED},
        {"binary negative string count", B, std::string("\xFF\xFF", 2),
         [](FILE* f) { EXPECT_EQ(FIO_ReadStdString(f, FIO_MODE_BINARY), ""); }, FIO_ERR_MALFORMED},
        {"binary id set cut short", B, std::string("\x00\x00\x00\x03\x00\x00\x00\x01", 8),
         [](FILE* f) {
             IdSet ids;
             FIO_ReadIdSet(f, FIO_MODE_BINARY, ids);
             EXPECT_EQ(ids.size(), 1u);
         },
         FIO_ERR_TRUNCATED},
        // A page record of another version has no length to step over it by:
        // the list stops with the pages before it, never reading on out of step.
        {"binary page record of another version", B,
         std::string("\x00\x00\x00\x02\x00\x01", 6) + std::string(8 * 6, '\0') + "TF" + std::string(4, '\0') +
             std::string("\x00\x02", 2) + std::string(64, '\x01'),
         [](FILE* f) {
             std::vector<PdfPageSetup> pages;
             FIO_ReadPdfPages(f, FIO_MODE_BINARY, pages);
             ASSERT_EQ(pages.size(), 1u);
             EXPECT_TRUE(pages[0].flag1);
         },
         FIO_ERR_MALFORMED},
        {"text read past the end", T, "12\r\n",
         [](FILE* f) {
             EXPECT_EQ(FIO_ReadInt(f, FIO_MODE_TEXT), 12);
             EXPECT_EQ(FIO_ReadInt(f, FIO_MODE_TEXT), 0);
         },
         FIO_ERR_TRUNCATED},
        {"text word where a number belongs", T, "abc\r\n",
         [](FILE* f) { EXPECT_EQ(FIO_ReadShort(f, FIO_MODE_TEXT), 0); }, FIO_ERR_MALFORMED},
        {"text number with trailing junk", T, "12x\r\n",
         [](FILE* f) { EXPECT_EQ(FIO_ReadLong(f, FIO_MODE_TEXT), 0); }, FIO_ERR_MALFORMED},
        {"text Short out of range", T, "40000\r\n",
         [](FILE* f) { EXPECT_EQ(FIO_ReadShort(f, FIO_MODE_TEXT), 0); }, FIO_ERR_MALFORMED},
        {"text empty line where a double belongs", T, "\r\n",
         [](FILE* f) { EXPECT_EQ(FIO_ReadDouble(f, FIO_MODE_TEXT), 0.0); }, FIO_ERR_MALFORMED},
        {"text double overflow", T, "1e999\r\n",
         [](FILE* f) { EXPECT_EQ(FIO_ReadDouble(f, FIO_MODE_TEXT), 0.0); }, FIO_ERR_MALFORMED},
        {"text string longer than its count", T, "3\r\nabcd\r\n",
         [](FILE* f) { EXPECT_EQ(FIO_ReadStdString(f, FIO_MODE_TEXT), ""); }, FIO_ERR_MALFORMED},
        {"text string cut short", T, "30\r\nabcd",
         [](FILE* f) { EXPECT_EQ(FIO_ReadStdString(f, FIO_MODE_TEXT), ""); }, FIO_ERR_TRUNCATED},
        {"text hex pair that is not hexadecimal", T, "0G\r\n",
         [](FILE* f) {
             unsigned char b[1];
             EXPECT_EQ(FIO_ReadRaw(f, FIO_MODE_TEXT, b, 1), 0);
         },
         FIO_ERR_MALFORMED},
        {"text value where a record start belongs", T, "5\r\n6\r\n",
         [](FILE* f) { FIO_ReadRecordStart(f, FIO_MODE_TEXT); }, FIO_ERR_MALFORMED},
        {"text record end missing", T, "\r\n# R\r\n1 \r\n",
         [](FILE* f) {
             FIO_ReadRecordStart(f, FIO_MODE_TEXT);
             EXPECT_EQ(FIO_ReadShort(f, FIO_MODE_TEXT), 1);
             FIO_ReadRecordEnd(f, FIO_MODE_TEXT);
         },
         FIO_ERR_TRUNCATED},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        FILE* f = OpenBytes(dir, c.mode, c.bytes);
        ASSERT_NE(f, nullptr);
        c.read(f);
        EXPECT_TRUE(FIO_Failed(f));
        EXPECT_EQ(FIO_GetError(f), c.error);
        // Sticky: a later fault does not replace the first, and the state
        // stays until the stream is closed.
        FIO_ReadLong(f, c.mode);
        EXPECT_EQ(FIO_GetError(f), c.error);
        EXPECT_FALSE(FIO_Close(f, c.mode));
    }
}

// A mode without field encoding reads 0 without a fault; raw data is plain bytes.
TEST(FioModes, PlainModeHasNoFields) {
    TempDir dir;
    std::string bytes = WriteWith(dir, FIO_MODE_PLAIN, [](FILE* f) {
        FIO_WriteShort(f, FIO_MODE_PLAIN, 5);
        FIO_WriteRaw(f, FIO_MODE_PLAIN, "xyz", 3);
    });
    EXPECT_EQ(bytes, "xyz");
    FILE* f = OpenBytes(dir, FIO_MODE_PLAIN, bytes);
    EXPECT_EQ(FIO_ReadShort(f, FIO_MODE_PLAIN), 0);
    char buffer[3];
    EXPECT_EQ(FIO_ReadBytes(f, FIO_MODE_PLAIN, buffer, 3), -1);
    EXPECT_FALSE(FIO_Failed(f));
    FIO_Close(f, FIO_MODE_PLAIN);
    EXPECT_EQ(FIO_Open(3, FIO_OP_READ, dir.file("in.fio").c_str()), nullptr);
    EXPECT_EQ(FIO_Open(FIO_MODE_BINARY, 22, dir.file("in.fio").c_str()), nullptr);
}

// Blocks carry their length (slot included); a reader steps over a block it
// does not want by that length and goes on with the next value.
TEST(FioBlocks, LengthsAndSkipping) {
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        SCOPED_TRACE(static_cast<int>(mode));
        TempDir dir;
        std::string path = dir.file("blocks.fio");
        FILE* f = FIO_Open(mode, FIO_OP_WRITE, path.c_str(), nullptr, true);
        ASSERT_NE(f, nullptr);
        long empty = FIO_BeginBlock(f, mode);
        FIO_EndBlock(f, mode, empty);
        FIO_WriteRecordStart(f, mode, "Skipped");
        long start = FIO_BeginBlock(f, mode);
        FIO_WriteDouble(f, mode, 3.25);
        FIO_WriteStdString(f, mode, "inside");
        FIO_EndBlock(f, mode, start);
        FIO_WriteShort(f, mode, 77);
        FIO_WriteRecordEnd(f, mode);
        FIO_WriteShort(f, mode, 88);
        ASSERT_TRUE(FIO_Close(f, mode));

        f = FIO_Open(mode, FIO_OP_READ, path.c_str(), nullptr, true);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(FIO_ReadBlockLength(f, mode), mode == FIO_MODE_TEXT_DOC ? 13 : 4);
        FIO_ReadRecordStart(f, mode);
        EXPECT_TRUE(FIO_SkipBlock(f, mode));
        EXPECT_EQ(FIO_ReadShort(f, mode), 77);
        FIO_ReadRecordEnd(f, mode);
        EXPECT_EQ(FIO_ReadShort(f, mode), 88);
        EXPECT_FALSE(FIO_Failed(f));
        FIO_Close(f, mode);
    }
}

// Blocks of a document larger than the stream's write buffer: a length slot
// still in the buffer is patched there, one already written out is patched in
// the file, and a block larger than the whole buffer encloses smaller ones.
// Every length and value reads back, in both encodings, in streams opened one
// after the other on the same path.
TEST(FioBlocks, LengthsOfBlocksAcrossTheWriteBuffer) {
    struct Case {
        int outerValues;  // doubles in the enclosing block
        int innerBlocks;  // blocks inside it, of 1 to 300 doubles each
    };
    const Case cases[] = {{5, 3}, {35000, 0}, {100, 200}};
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        TempDir dir;
        const std::string path = dir.file("large.fio");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(c.outerValues) + " " +
                         std::to_string(c.innerBlocks));
            FILE* f = FIO_Open(mode, FIO_OP_WRITE, path.c_str(), nullptr, true);
            ASSERT_NE(f, nullptr);
            for (int round = 0; round < 2; ++round) {
                const long outer = FIO_BeginBlock(f, mode);
                for (int i = 0; i < c.outerValues; ++i)
                    FIO_WriteDouble(f, mode, i * 0.5 + round);
                for (int b = 0; b < c.innerBlocks; ++b) {
                    const long inner = FIO_BeginBlock(f, mode);
                    const int count = 1 + (b * 97) % 300;
                    FIO_WriteLong(f, mode, count);
                    for (int i = 0; i < count; ++i)
                        FIO_WriteDouble(f, mode, b + i * 0.25);
                    FIO_EndBlock(f, mode, inner);
                }
                FIO_EndBlock(f, mode, outer);
            }
            FIO_WriteShort(f, mode, 99);
            ASSERT_TRUE(FIO_Close(f, mode));

            f = FIO_Open(mode, FIO_OP_READ, path.c_str(), nullptr, true);
            ASSERT_NE(f, nullptr);
            for (int round = 0; round < 2; ++round) {
                const long outerStart = std::ftell(f);
                const int32_t outerLength = FIO_ReadBlockLength(f, mode);
                for (int i = 0; i < c.outerValues; ++i)
                    ASSERT_EQ(FIO_ReadDouble(f, mode), i * 0.5 + round);
                for (int b = 0; b < c.innerBlocks; ++b) {
                    const long at = std::ftell(f);
                    const int32_t length = FIO_ReadBlockLength(f, mode);
                    const int count = 1 + (b * 97) % 300;
                    ASSERT_EQ(FIO_ReadLong(f, mode), count);
                    for (int i = 0; i < count; ++i)
                        ASSERT_EQ(FIO_ReadDouble(f, mode), b + i * 0.25);
                    EXPECT_EQ(std::ftell(f), at + length) << "block " << b;
                }
                EXPECT_EQ(std::ftell(f), outerStart + outerLength);
            }
            EXPECT_EQ(FIO_ReadShort(f, mode), 99);
            EXPECT_FALSE(FIO_Failed(f));
            FIO_Close(f, mode);
        }
    }
}

// A block length that runs past the end of the file is damage, not a skip.
TEST(FioBlocks, LengthOutsideTheFileIsRefused) {
    TempDir dir;
    std::string path = dir.file("bad.fio");
    FILE* f = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_WRITE, path.c_str());
    ASSERT_NE(f, nullptr);
    FIO_WriteLong(f, FIO_MODE_BINARY_DOC, 1000);
    FIO_WriteShort(f, FIO_MODE_BINARY_DOC, 1);
    FIO_Close(f, FIO_MODE_BINARY_DOC);
    f = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_READ, path.c_str());
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(FIO_SkipBlock(f, FIO_MODE_BINARY_DOC));
    EXPECT_EQ(FIO_GetError(f), FIO_ERR_MALFORMED);
    FIO_Close(f, FIO_MODE_BINARY_DOC);
}

std::time_t FixedClock() {
    return 1700000000;
}  // Tue Nov 14 22:13:20 2023 UTC

// The header: 96 bytes after the tag in binary, six lines in text, with the
// count patched in afterwards and read back with the version and platform.
TEST(FioHeader, WrittenPatchedAndRead) {
    setenv("TZ", "UTC", 1);
    tzset();
    FIO_SetHeaderClock(&FixedClock);
    FIO_SetHeaderUser("a user name longer than twenty-four");
    FIO_SetHeaderVersion(84.1);
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        SCOPED_TRACE(static_cast<int>(mode));
        TempDir dir;
        std::string path = dir.file("doc");
        FILE* f = FIO_Open(mode, FIO_OP_WRITE, path.c_str(), nullptr, true);
        ASSERT_NE(f, nullptr);
        FIO_WriteShort(f, mode, 5);
        EXPECT_TRUE(FIO_PatchHeaderCount(f, mode, 12345));
        FIO_WriteShort(f, mode, 6);  // the patch returned to where writing was
        ASSERT_TRUE(FIO_Close(f, mode));

        std::string bytes = ReadFileBytes(path);
        if (mode == FIO_MODE_TEXT_DOC) {
            EXPECT_EQ(bytes,
                      "8.41\r\nSolids\r\na user name longer than \r\nTue Nov 14 22:13:20 2023\r\nWin32\r\n"
                      "      12345\r\n5\r\n6\r\n");
        } else {
            const std::size_t tag = FIO_TAG_LENGTH + FIO_TYPESIZE_LENGTH;
            ASSERT_EQ(bytes.size(), tag + 96 + 4);
            std::string header = bytes.substr(tag, 96);
            EXPECT_EQ(header.substr(0, 5), std::string("8.41\0", 5));
            EXPECT_EQ(header.substr(8, 7), std::string("Solids\0", 7));
            EXPECT_EQ(header.substr(18, 24), "a user name longer than ");
            EXPECT_EQ(header.substr(42, 25), std::string("Tue Nov 14 22:13:20 2023\0", 25));
            EXPECT_EQ(header.substr(74, 6), std::string("Win32\0", 6));
            EXPECT_EQ(header.substr(84, 12), std::string("      12345\0", 12));
        }
        double version = 0;
        f = FIO_Open(mode, FIO_OP_READ, path.c_str(), &version, true);
        ASSERT_NE(f, nullptr);
        EXPECT_DOUBLE_EQ(version, 8.41);
        EXPECT_EQ(FIO_GetHeaderCount(), 12345);
        EXPECT_EQ(FIO_GetHeaderPlatform(), "Win32");
        EXPECT_EQ(FIO_ReadShort(f, mode), 5);
        EXPECT_EQ(FIO_ReadShort(f, mode), 6);
        FIO_Close(f, mode);

        // A header cut short refuses the file instead of giving a stream.
        WriteFileBytes(path, bytes.substr(0, bytes.size() / 4));
        EXPECT_EQ(FIO_Open(mode, FIO_OP_READ, path.c_str(), &version, true), nullptr);
    }
    FIO_SetHeaderClock(nullptr);
    FIO_SetHeaderUser(nullptr);
}

// Failed writes and values that do not fit the format are reported: sticky
// error, last-error code -34, and a failing close.
TEST(FioWriteFaults, ReportedAndSticky) {
    SYS_SetLastError(SYS_ERR_NONE);
    FILE* full = FIO_Open(FIO_MODE_BINARY, FIO_OP_WRITE, "/dev/full");
    if (!full)
        GTEST_SKIP() << "/dev/full is not available";
    for (int i = 0; i < 10000; ++i)
        FIO_WriteDouble(full, FIO_MODE_BINARY, i);
    EXPECT_NE(FIO_Flush(full), 0);
    EXPECT_EQ(FIO_GetError(full), FIO_ERR_WRITE);
    EXPECT_EQ(SYS_GetLastError(), SYS_ERR_WRITE);
    EXPECT_FALSE(FIO_Close(full, FIO_MODE_BINARY));

    SYS_SetLastError(SYS_ERR_NONE);
    TempDir dir;
    std::string path = dir.file("long.fio");
    FILE* f = FIO_Open(FIO_MODE_TEXT, FIO_OP_WRITE, path.c_str());
    ASSERT_NE(f, nullptr);
    FIO_WriteStdString(f, FIO_MODE_TEXT, std::string(FIO_MAX_STRING + 1, 'y'));
    EXPECT_EQ(FIO_GetError(f), FIO_ERR_LIMIT);
    EXPECT_EQ(SYS_GetLastError(), SYS_ERR_WRITE);
    EXPECT_FALSE(FIO_Close(f, FIO_MODE_TEXT));
    EXPECT_EQ(ReadFileBytes(path), "");  // nothing of the refused string was written
}

}  // namespace
