// Text and number formatting: number, fixed and fraction tables, angles in
// degrees, minutes and seconds, line reading, tokens, comparisons, bounded
// copies and case changes, and independence from the process locale.
#include "modeling/base/txt.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/base/txt_cnum.h"
#include "modeling/base/txt_prefs.h"
#include "tests/support/comma_locale.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::CommaLocale;
using torvex::test::TempDir;

// Display preferences for one test; the defaults come back afterwards.
class ScopedPrefs {
  public:
    // Starts from the default preferences and overrides three of them. The provider captures its
    // own copy, because the local is gone by the time a formatting call asks for it.
    explicit ScopedPrefs(int16_t decimals, int16_t comma = 0, int16_t unit = 1) {
        TXT_DisplayPrefs prefs;
        prefs.DisplayDecimalDigits = decimals;
        prefs.CommaAsDecimal = comma;
        prefs.UnitType = unit;
        TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
    }
    // An empty provider stands for the defaults, not for the provider installed before. Nested
    // scopes would therefore lose the outer one's values when the inner one ends.
    ~ScopedPrefs() { TXT_SetDisplayPrefsProvider({}); }
};

// Formats into a buffer of exactly the given size, filled with question marks so that a missing
// terminator is not hidden by zeros. The text is copied into the result before the buffer goes
// away.
std::string Number(double x, std::size_t size, bool trim, int code) {
    std::vector<char> buffer(size, '?');
    const char* text = TXT_FormatNumber(x, buffer.data(), size, trim, code);
    return text != nullptr ? text : "(null)";
}

TEST(TxtFormatNumber, Table) {
    // The size includes the terminator. Trimming leaves one zero after the last digit that counts:
    // 1.2500 becomes 1.250 and 2.0000 becomes 2.0. In a buffer of 10, 12345678.00 needs eleven
    // characters and one decimal still needs ten, so no decimals are shown. When even the whole
    // number does not fit, as 12 in a buffer of 2, a "#" appears instead of a shortened and
    // therefore wrong number.
    const struct {
        double x;
        std::size_t size;
        bool trim;
        int code;
        const char* text;
    } cases[] = {
        {1.5, 12, false, 2, "1.50"},
        {2.0, 12, true, 4, "2.0"},
        {1.25, 12, true, 4, "1.250"},
        {100.0, 12, true, 2, "100.0"},
        {-0.5, 12, false, 1, "-0.5"},
        // Code 0 is the preference (3 by default); -k is k but at least the preference.
        {3.14159, 12, false, 0, "3.142"},
        {3.14159, 12, false, -1, "3.142"},
        {3.14159, 12, false, -5, "3.14159"},
        // Decimals never exceed the buffer.
        {1.0, 4, false, 9, "1.0"},
        // Too long for the buffer: fewer decimals, then the exponent form; never another number.
        {12345678, 10, false, 2, "12345678"},
        {-12345678, 10, false, 2, "-12345678"},
        {1e30, 10, false, 2, "1.000e+30"},
        {5, 2, false, 0, "5"},
        {12, 2, false, 0, "#"},
        // The exponent form when allowed (code 200 + k).
        {1.5e-9, 12, false, 202, "1.5e-09"},
        {123.0, 12, false, 202, "123.00"},
        {1.5e12, 32, false, 202, "1.50e+12"},
        {0.25, 12, false, 202, "0.25"},
        // A zero shows without a sign, a negative one rounded to zero too;
        // a negative value that shows a digit keeps it.
        {-0.0, 12, true, 1, "0.0"},
        {-0.0, 12, false, 3, "0.000"},
        {-0.0001, 12, false, 2, "0.00"},
        {-0.004, 12, false, 2, "0.00"},
        {-0.006, 12, false, 2, "-0.01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Number(c.x, c.size, c.trim, c.code), c.text)
            << c.x << " size " << c.size << " code " << c.code;
    }
}

TEST(TxtFormatNumber, PreferencesAndSharedBuffer) {
    {
        // One decimal and a decimal comma. An explicit code 2 still gives two decimals, code 0
        // takes the one from the preference, and code -2 gives the larger of 2 and 1.
        const ScopedPrefs prefs(1, 1);
        EXPECT_EQ(Number(0.5, 12, false, 2), "0,50");
        EXPECT_EQ(Number(3.14159, 12, false, 0), "3,1");
        EXPECT_EQ(Number(3.14159, 12, false, -2), "3,14");
    }
    // Without a buffer the text goes into one shared buffer. The next such call answers the same
    // pointer and overwrites the text, so a caller must use or copy it before formatting again.
    const char* shared = TXT_FormatNumber(2.5, nullptr, 0, false, 1);
    ASSERT_NE(shared, nullptr);
    EXPECT_STREQ(shared, "2.5");
    EXPECT_EQ(TXT_FormatNumber(1e300, nullptr, 0, false, 3), shared);
    // Strictly less, which leaves room for the terminator. Written out in full, 1e300 would have
    // 301 digits before the point.
    EXPECT_LT(std::string(shared).size(), TXT_SHARED_BUFFER_SIZE);
}

TEST(TxtFormatFixed, TrailingZerosOfTheFractionOnly) {
    // The width is applied before the zeros are removed, and the text is not padded again. 1.25
    // with width 8 and four decimals is first two spaces and 1.2500, then two spaces and 1.25.
    // With width 6 there is no padding to keep. Zeros of the whole part stay, as in 1000, and a
    // number wider than its width is written in full.
    const struct {
        double x;
        int width, decimals;
        const char* text;
    } cases[] = {
        {1.25, 6, 4, "1.25"},
        {2.0, 5, 3, "2.0"},
        {1.25, 8, 4, "  1.25"},
        {1000, 4, 0, "1000"},
        {-0.5, 5, 2, "-0.5"},
        {10.0, 2, 1, "10.0"},
        // A zero without a sign, in the width it asked for.
        {-0.0, 5, 1, "  0.0"},
        {-0.0001, 4, 2, "0.0"},
    };
    char buffer[32];
    for (const auto& c : cases) {
        ASSERT_TRUE(TXT_FormatFixed(c.x, c.width, c.decimals, buffer, sizeof buffer)) << c.x;
        EXPECT_STREQ(buffer, c.text) << c.x;
    }
    // Refused requests: more decimals than the width, no buffer, a text too long for the buffer,
    // and a width far beyond it. Failure is answered instead of a cut number.
    EXPECT_FALSE(TXT_FormatFixed(1.0, 2, 3, buffer, sizeof buffer));
    EXPECT_FALSE(TXT_FormatFixed(1.0, 4, 2, nullptr, 8));
    EXPECT_FALSE(TXT_FormatFixed(123456.0, 4, 2, buffer, 6));
    EXPECT_FALSE(TXT_FormatFixed(1.0, 2000000000, 2, buffer, sizeof buffer));
    // The smallest int has no positive counterpart, so this code cannot simply be negated. The
    // buffer sets the limit instead: "1." and nine decimals are eleven characters, and the
    // terminator fills the twelfth place.
    EXPECT_EQ(Number(1.0, 12, false, INT32_MIN), "1.000000000");
    const ScopedPrefs prefs(3, 1);
    ASSERT_TRUE(TXT_FormatFixed(0.5, 4, 2, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "0,5");
}

TEST(TxtFormatFraction, Table) {
    // The code is a power of two: code 2 counts quarters, so the .75 of 2.75 is 3/4. With code 4,
    // 0.5 is 8/16 and reduces to 1/2, while the markup keeps the two underscores of sixteenths. A
    // numerator shorter than its denominator is padded on the left, as " 1" over 16. With code 2,
    // 2.999 rounds to 4/4 and becomes the whole 3, and 3.01 rounds to 0/4 and gives nothing.
    const struct {
        double x;
        int code;
        const char* numerator;
        const char* denominator;
        const char* fraction;
    } cases[] = {
        {2.75, 2, "3", "4", "3^_ ^4"},
        {0.375, 3, "3", "8", "3^__ ^8"},
        // The markup follows the code, not the reduced denominator.
        {0.5, 4, "1", "2", "1^__ ^2"},
        {0.0625, 4, " 1", "16", " 1^__ ^16"},
        {0.3, 7, "19", "64", "19^___ ^64"},
        // Rounding up to a whole unit gives the whole value alone.
        {2.999, 2, "", "", "3"},
        {-0.5, 1, "", "", ""},
        {3.01, 2, "", "", ""},
        {0.5, 0, "", "", ""},
    };
    for (const auto& c : cases) {
        // Filled beforehand so that the rows expecting empty texts prove the outputs are cleared,
        // not merely left alone.
        std::string n = "x", d = "x", f = "x";
        TXT_FormatFraction(c.x, c.code, &n, &d, &f);
        EXPECT_EQ(n, c.numerator) << c.x << "/" << c.code;
        EXPECT_EQ(d, c.denominator) << c.x << "/" << c.code;
        EXPECT_EQ(f, c.fraction) << c.x << "/" << c.code;
    }
    int n = 12, d = 64;
    // The greatest common divisor of 12 and 64 is 4, which gives 3/16.
    TXT_ReduceFraction(&n, &d);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(d, 16);
}

// The fractional standards' split: plain digits, reduced by the greatest
// common divisor, and the stacked markup as the whole text.
TEST(TxtFraction, SplitGivesPlainDigits) {
    // Unlike the table above, the numerator is not padded: 1 over 16 stays "1". Whole units are
    // left out, so 2.5 gives only its half. Negative values and codes outside the range, here 0
    // and 8, clear all three outputs.
    const struct {
        double x;
        int code;
        const char* numerator;
        const char* denominator;
        const char* whole;
    } cases[] = {
        {2.5, 4, "1", "2", "1^__ ^2"},
        {0.0625, 4, "1", "16", "1^__ ^16"},
        {0.3, 7, "19", "64", "19^___ ^64"},
        {2.999, 4, "", "", "3"},
        {-2.5, 4, "", "", ""},
        {2.01, 2, "", "", ""},
        {0.5, 0, "", "", ""},
        {0.5, 8, "", "", ""},
    };
    for (const auto& c : cases) {
        char n[16] = "x", d[16] = "x", w[16] = "x";
        TXT_SplitFraction(c.x, c.code, n, d, w, sizeof n);
        EXPECT_STREQ(n, c.numerator) << c.x << "/" << c.code;
        EXPECT_STREQ(d, c.denominator) << c.x << "/" << c.code;
        EXPECT_STREQ(w, c.whole) << c.x << "/" << c.code;
    }
    char w[3] = "x";
    TXT_SplitFraction(0.3, 7, nullptr, nullptr, w, sizeof w);  // null outputs skipped, the rest cut to size
    EXPECT_STREQ(w, "19");
}

// Every started second counts as a whole one (to the hundredth of a second),
// carried into minutes and degrees so 60 never shows.
TEST(TxtDms, SplitCountsEveryStartedSecond) {
    // 0.0001 degrees is 0.36 seconds and counts as 1. 29.99999 lies 0.036 seconds below 30, so its
    // last second fills up and carries through minutes to 30 degrees. 0.004 seconds is zero to the
    // hundredth and counts as nothing, a margin that also keeps rounding noise in values such as
    // 10.1 from adding a second. The sign is dropped: -10.25 gives 10 and 15.
    const struct {
        double angle;
        double d, m, s;
    } cases[] = {
        {0.5, 0, 30, 0},         {1.0 / 3600, 0, 0, 1},
        {0.0001, 0, 0, 1},       {29.99999, 30, 0, 0},
        {-10.25, 10, 15, 0},     {359.9999, 360, 0, 0},
        {45.5125, 45, 30, 45},   {10.1, 10, 6, 0},
        {1.2 / 3600, 0, 0, 2},   {10 + 59 / 60.0 + 59.2 / 3600, 11, 0, 0},
        {0.004 / 3600, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Zero is a valid result for each part, so -1 reveals an output that was not written.
        double d = -1, m = -1, s = -1;
        EXPECT_EQ(TXT_SplitDMS(c.angle, &d, &m, &s), c.d) << c.angle;
        EXPECT_EQ(m, c.m) << c.angle;
        EXPECT_EQ(s, c.s) << c.angle;
    }
    EXPECT_EQ(TXT_SplitDMS(12.5, nullptr, nullptr, nullptr), 12);
}

TEST(TxtDms, FormatCarriesRoundedParts) {
    // The low flag values choose the last part shown: 0 degrees, 1 minutes, 2 seconds. Adding 4
    // drops zero parts at the end, and 0x8000 takes the angle in radians. Started seconds round
    // up, but coarser parts round to the nearest: 10 degrees 29.5 minutes shows as 10, while 30.5
    // shows as 31. The minus sign stays as long as some part is not zero, hence -0 degrees 0' 1".
    const struct {
        double angle;
        int flags;
        const char* text;
    } cases[] = {
        {30.5, 2, "30\xB0 30' 0\""},
        {30.5, 6, "30\xB0 30'"},
        {30.0, 6, "30\xB0"},
        {30.5, 0, "31\xB0"},
        {-10.25, 1, "-10\xB0 15'"},
        // 59' 30" shown to the minute is the next degree, never 60'.
        {10 + 59.5 / 60, 1, "11\xB0 0'"},
        {10 + 59.5 / 60, 5, "11\xB0"},
        {10 + 29.5 / 60, 0, "10\xB0"},
        {M_PI, 0x8000, "180\xB0"},
        {-0.00001, 2, "-0\xB0 0' 1\""},
        {-0.000001, 2, "0\xB0 0' 0\""},
        // A started second carried through to the degrees.
        {10 + 59 / 60.0 + 59.5 / 3600, 2, "11\xB0 0' 0\""},
    };
    char buffer[32];
    for (const auto& c : cases) {
        ASSERT_NE(TXT_FormatAngleDMS(c.angle, c.flags, buffer, sizeof buffer), nullptr);
        EXPECT_STREQ(buffer, c.text) << c.angle << " flags " << c.flags;
    }
    // A text that does not fit fills the buffer with "#" up to the terminator, so no cut angle can
    // be mistaken for a real one.
    EXPECT_STREQ(TXT_FormatAngleDMS(1e20, 2, buffer, 8), "#######");
}

TEST(TxtDms, Parse) {
    // Parts may be marked by letters, signs, spaces or slashes, and a lone 30' counts as minutes.
    // The minus applies to the whole angle, so -10d30' is -10.5 and not -9.5. The degree sign is
    // accepted both as the single byte B0 and as its two-byte UTF-8 form.
    const struct {
        const char* text;
        bool read;
        double angle;
    } cases[] = {
        {"10d 30m 15s", true, 10 + 30 / 60.0 + 15 / 3600.0},
        {"10 30", true, 10.5},
        {"-10d30'", true, -10.5},
        {"- 10 30", true, -10.5},
        {"30'", true, 0.5},
        {"10.5", true, 10.5},
        {"10\xB0 30'", true, 10.5},
        {"10\xC2\xB0 30'", true, 10.5},
        {"12o", true, 12},
        {"1/30/0", true, 1.5},
        // Not degrees, minutes and seconds: the evaluator reads it.
        {"2*15", true, 30},
        {"10,5", true, 10.5},
        {"abc(", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        double angle = -99;
        EXPECT_EQ(TXT_ParseDMS(c.text, &angle, nullptr, nullptr, nullptr), c.read) << c.text;
        // On failure only the answer is checked; these rows promise nothing about the angle.
        if (c.read) {
            EXPECT_NEAR(angle, c.angle, 1e-12) << c.text;
        }
    }
    double angle = 0, d = 0, m = 0, s = 0;
    ASSERT_TRUE(TXT_ParseDMS("-10d 30m 15s", &angle, &d, &m, &s));
    // The separate parts are magnitudes. The minus sign of the text does not show in the degrees.
    EXPECT_EQ(d, 10);
    EXPECT_EQ(m, 30);
    EXPECT_EQ(s, 15);
    EXPECT_FALSE(TXT_ParseDMS(nullptr, &angle, nullptr, nullptr, nullptr));
}

TEST(TxtDms, AngleLists) {
    const double angles[] = {30.5, 10, 0.25};
    // The old content shows that the list replaces the text and is not appended to it.
    std::string text = "old";
    ASSERT_TRUE(TXT_FormatAngleList(angles, 3, &text));
    EXPECT_EQ(text, "30\xB0 30';10\xB0;0\xB0 15'");
    EXPECT_FALSE(TXT_FormatAngleList(angles, 3, nullptr));
    std::vector<double> read;
    int count = 0;
    EXPECT_TRUE(TXT_ParseAngleList(text.c_str(), &read, &count));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(read, (std::vector<double>{30.5, 10, 0.25}));
    read.clear();
    // An unreadable entry makes the answer false but keeps its place as 0, so the later angles
    // stay at their own index and the count still covers all three.
    EXPECT_FALSE(TXT_ParseAngleList("10d;abc(;20", &read, &count));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(read, (std::vector<double>{10, 0, 20}));
}

// Writes bytes to a temporary file and opens it for reading.
class TxtReadLine : public ::testing::Test {
  protected:
    // Opened in binary mode so that carriage returns reach the reader unchanged. The handle is
    // remembered for the clean-up, so a test that opens several files must close each one before
    // opening the next.
    std::FILE* Open(const std::string& bytes) {
        torvex::test::WriteFileBytes(m_dir.file("lines.txt"), bytes);
        m_file = std::fopen(m_dir.file("lines.txt").c_str(), "rb");
        return m_file;
    }
    // Also runs after a failed ASSERT has left the test early, so the file is closed on that path
    // too.
    void TearDown() override {
        if (m_file != nullptr) {
            std::fclose(m_file);
        }
    }
    TempDir m_dir;
    std::FILE* m_file = nullptr;
};

TEST_F(TxtReadLine, LongLinesAreSplitNotCut) {
    // The size includes the terminator, so size 4 gives pieces of three characters: "abcdefg"
    // comes back as abc, def and g. CR LF, a lone CR and a lone LF each end a line. An empty line
    // in the middle is kept, but a line end at the very end of the file adds none.
    const struct {
        const char* bytes;
        std::size_t size;
        std::vector<std::string> lines;
    } cases[] = {
        {"ab\r\ncd", 16, {"ab", "cd"}},
        {"a\rb\n\nc\n", 16, {"a", "b", "", "c"}},
        {"abcdef", 4, {"abc", "def"}},
        // A line exactly filling the buffer brings no extra empty line.
        {"abc\ndef\r\n", 4, {"abc", "def"}},
        {"abcdefg\r\nh", 4, {"abc", "def", "g", "h"}},
    };
    for (const auto& c : cases) {
        std::FILE* f = Open(c.bytes);
        std::vector<std::string> lines;
        std::vector<char> buffer(c.size);
        while (TXT_ReadLine(f, buffer.data(), buffer.size())) {
            lines.push_back(buffer.data());
        }
        EXPECT_EQ(lines, c.lines) << c.bytes;
        std::fclose(f);
        // This handle is already closed; without the reset the clean-up would close it a second
        // time if no further file were opened.
        m_file = nullptr;
    }
    char buffer[4] = "xyz";
    EXPECT_FALSE(TXT_ReadLine(nullptr, buffer, sizeof buffer));
    // A buffer of one byte holds only the terminator, so no reading could ever advance. The call
    // is refused and, like the one without a file, leaves the buffer untouched.
    EXPECT_FALSE(TXT_ReadLine(Open("a"), buffer, 1));
    EXPECT_STREQ(buffer, "xyz");
}

TEST_F(TxtReadLine, WholeLinesIntoAString) {
    const std::string longLine(100000, 'x');
    // The string form has no buffer to fill, so the long line arrives in one piece. The last line
    // counts even without a line end, and only the call after it answers false.
    std::FILE* f = Open(longLine + "\r\nend");
    std::string line;
    ASSERT_TRUE(TXT_ReadLine(f, &line));
    EXPECT_EQ(line, longLine);
    ASSERT_TRUE(TXT_ReadLine(f, &line));
    EXPECT_EQ(line, "end");
    EXPECT_FALSE(TXT_ReadLine(f, &line));
}

TEST(TxtTokens, SplitAndFind) {
    // Empty tokens are dropped, and a newline separates although it is not among the given
    // separators. Without separators, spaces do not split either.
    EXPECT_EQ(TXT_SplitTokens("a,,b;c\nd,", ",;"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(TXT_SplitTokens("one line", nullptr), (std::vector<std::string>{"one line"}));
    EXPECT_TRUE(TXT_SplitTokens(nullptr, ",").empty());

    // Slots never overrun: long tokens are cut, extra tokens dropped.
    char slots[3][TXT_TOKEN_SLOT];
    int16_t count = -1;
    const std::string longToken(200, 'L');
    // The limit is 2 although three slots exist. The first token is cut to 79 characters plus the
    // terminator, and the count tells how many tokens were stored, not how many the text holds.
    TXT_SplitTokens((longToken + ",b,c,d").c_str(), slots, 2, &count, ",");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::string(slots[0]), std::string(79, 'L'));
    EXPECT_STREQ(slots[1], "b");

    EXPECT_EQ(TXT_FindPos("hello", "ll"), 2);
    EXPECT_EQ(TXT_FindPos("hello", "z"), -1);
    EXPECT_EQ(TXT_FindPos("", "a"), -1);
    EXPECT_EQ(TXT_FindPos(nullptr, "a"), -1);
}

TEST(TxtStrings, Comparisons) {
    // A length of -1 compares whole strings. A larger length than the strings have stops at their
    // end, so AB equals AB at 5. A length of 0 and a null on either side are never equal. Case is
    // folded for ASCII letters only, so the bytes E9 and C9 stay different.
    const struct {
        const char* a;
        const char* b;
        int n;
        bool equal, equalNoCase;
    } cases[] = {
        {"Layer", "LAYER", -1, false, true}, {"ab", "abc", 2, true, true},
        {"ab", "abc", 3, false, false},      {"AB", "AB", 5, true, true},
        {"ab", "abc", -1, false, false},     {"ab", "ab", 0, false, false},
        {nullptr, "a", 1, false, false},     {"a", nullptr, -1, false, false},
        {"\xE9", "\xC9", -1, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(STR_Equal(c.a, c.b, c.n), c.equal) << (c.a ? c.a : "null") << " " << c.n;
        EXPECT_EQ(STR_EqualNoCase(c.a, c.b, c.n), c.equalNoCase) << (c.a ? c.a : "null") << " " << c.n;
    }
}

TEST(TxtStrings, BoundedCopiesAndReplacement) {
    char buffer[8] = "abc";
    // The number is the capacity of the whole buffer with its terminator, not the count of
    // characters to add. Capacity 4 is already used up by "abc", so nothing changes; capacity 6
    // has room for two more characters, and a shortened addition still counts as success.
    EXPECT_FALSE(STR_AppendN(buffer, "def", 4));
    EXPECT_STREQ(buffer, "abc");
    EXPECT_TRUE(STR_AppendN(buffer, "def", 6));
    EXPECT_STREQ(buffer, "abcde");
    EXPECT_FALSE(STR_AppendN(nullptr, "x", 6));

    char padded[6];
    // Filled so that the zero padding shows: after "ab" is copied, all four bytes behind it must
    // be zero, which is why the full six bytes are compared.
    std::memset(padded, 'x', sizeof padded);
    EXPECT_TRUE(STR_CopyN(padded, "abcdefgh", sizeof padded));
    EXPECT_STREQ(padded, "abcde");
    EXPECT_TRUE(STR_CopyN(padded, "ab", sizeof padded));
    EXPECT_EQ(std::string(padded, sizeof padded), std::string("ab\0\0\0\0", 6));
    EXPECT_FALSE(STR_CopyN(padded, "ab", 0));

    std::string out;
    EXPECT_TRUE(STR_ReplaceFirst("a-b-c", &out, "-", "+"));
    EXPECT_EQ(out, "a+b-c");
    // When nothing matches, the output still receives the unchanged source; only the answer tells
    // the difference.
    EXPECT_FALSE(STR_ReplaceFirst("abc", &out, "z", "+"));
    EXPECT_EQ(out, "abc");
    // Source and output are the same string here, so the replacement must not destroy its input
    // before it has been read.
    EXPECT_TRUE(STR_ReplaceFirst(out, &out, "b", "BB"));
    EXPECT_EQ(out, "aBBc");
}

TEST(TxtStrings, CaseAndTrim) {
    EXPECT_EQ(TXT_ChangeCase(std::string("hello big world"), TXT_CAPITALIZE), "Hello Big World");
    // Only a blank starts a new word, so the letter after the hyphen stays small, and the rest of
    // each word is lowered.
    EXPECT_EQ(TXT_ChangeCase(std::string("a-b HELLO"), TXT_CAPITALIZE), "A-b Hello");
    EXPECT_EQ(TXT_ChangeCase(std::string("MiXed \xE9"), TXT_LOWER), "mixed \xE9");
    // A mode that is not known gives upper case.
    EXPECT_EQ(TXT_ChangeCase(std::string("MiXed"), 42), "MIXED");
    char source[] = "abc";
    // Exactly room for three letters and the terminator.
    char destination[4];
    EXPECT_EQ(TXT_ChangeCase(source, destination, TXT_UPPER), destination);
    EXPECT_STREQ(destination, "ABC");
    EXPECT_STREQ(source, "abc");
    TXT_ChangeCaseInPlace(source, TXT_UPPER);
    EXPECT_STREQ(source, "ABC");
    EXPECT_EQ(TXT_ChangeCase(nullptr, destination, TXT_UPPER), nullptr);
    char padded[] = " \t text ";
    // Only the blanks and tabs in front go; the trailing blank stays.
    EXPECT_STREQ(TXT_TrimLeft(padded), "text ");
}

TEST(TxtLocale, FormattingIgnoresTheProcessLocale) {
    const CommaLocale locale;
    // Without such a locale the checks below would pass without proving anything, so the test is
    // skipped rather than counted as a success.
    if (!locale.Active()) {
        GTEST_SKIP() << "no comma-decimal locale available";
    }
    EXPECT_EQ(Number(1.5, 12, false, 2), "1.50");
    EXPECT_EQ(Number(1.5e-9, 12, false, 202), "1.5e-09");
    char buffer[32];
    ASSERT_TRUE(TXT_FormatFixed(1.25, 6, 4, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "1.25");
    double angle = 0;
    // A reader that follows the locale would stop at the point in 10.5. Read correctly, 10.5
    // degrees and 30 minutes make 11.
    ASSERT_TRUE(TXT_ParseDMS("10.5d 30'", &angle, nullptr, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(angle, 11.0);
    EXPECT_EQ(TXT_ChangeCase(std::string("\xE9t\xE9"), TXT_UPPER), "\xE9T\xE9");
    const ScopedPrefs prefs(3, 1);
    // The comma here comes from the display preference, not from the locale.
    EXPECT_EQ(Number(0.5, 12, false, 2), "0,50");
}

}  // namespace

// Typed numbers read as "%lf" reads them, in the C locale whatever the process locale.
TEST(TxtScanDouble, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        bool read;
        double value;
    };
    // Leading blanks and a plus sign are accepted and anything after the number is ignored, so
    // +1e2mm gives 100. A comma ends the number even under a comma locale: 3,5 gives 3. The words
    // nan and inf are refused, though strtod would take them.
    const Case cases[] = {
        {"2.5", true, 2.5},    {"  -90", true, -90.0}, {"+1e2mm", true, 100.0}, {"3,5", true, 3.0},
        {"abc", false, 0.0},   {"", false, 0.0},       {"--1", false, 0.0},     {"-", false, 0.0},
        {"\t.5 x", true, 0.5}, {"nan", false, 0.0},    {"inf", false, 0.0},
    };
    const CommaLocale locale;
    for (const Case& c : cases) {
        // A value that no row expects, so that a failed reading is seen to leave the output as it
        // was.
        double v = 42.0;
        EXPECT_EQ(txt::ScanDouble(c.text, &v), c.read) << c.text;
        EXPECT_DOUBLE_EQ(v, c.read ? c.value : 42.0) << c.text;
    }
    double v = 0;
    EXPECT_FALSE(txt::ScanDouble(nullptr, &v));
}
