// IniFile typed values: the written forms, round trips, expressions, integer
// literals, range checks that keep the default, colours and versions, and the
// same results under a comma-decimal process locale.
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "modeling/base/iniutils.h"
#include "tests/support/comma_locale.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::CommaLocale;
using torvex::test::LogCapture;
using torvex::test::ReadFileBytes;
using torvex::test::TempDir;
using torvex::test::WriteFileBytes;

// Each test gets a fresh temporary folder and one IniFile open on Prefs.ini in it. Set and Get
// share the single entry e of section S, so every Set replaces the value before it. The expected
// warnings spell out Prefs.ini, S and e, so renaming one of them changes those texts too.
class IniValuesTest : public ::testing::Test {
  protected:
    // Passes true because the tests write through this object; the tests that open a second
    // IniFile only to read pass false.
    void SetUp() override { m_ini = std::make_unique<IniFile>(m_path, true); }
    // Closes the file while its folder still exists. The round trip test has already reset the
    // pointer by then, which makes this a no-op.
    void TearDown() override { m_ini.reset(); }
    // Stores raw text instead of going through a typed writer, so a test can hand the typed
    // readers malformed or out of range values.
    void Set(const char* value) { m_ini->WriteString("S", "e", value); }
    std::string Get() { return m_ini->GetText("S", "e"); }

    // The order of these members matters: m_path is initialised from m_dir, so m_dir must come
    // first.
    TempDir m_dir;
    std::string m_path = m_dir.file("Prefs.ini");
    std::unique_ptr<IniFile> m_ini;
};

// Compares the text itself, so a change in the number of decimals shows even if the value would
// still read back. Doubles carry 16 decimals and floats 8, which is why 1e-20 leaves only zeros,
// with its sign kept.
TEST_F(IniValuesTest, WrittenForms) {
    const struct {
        // std::function lets calls to writers with different signatures stand in one table.
        std::function<void(IniFile&)> write;
        const char* text;
    } cases[] = {
        {[](IniFile& f) { f.WriteUShort("S", "e", 65535); }, "65535"},
        {[](IniFile& f) { f.WriteShort("S", "e", -32768); }, "-32768"},
        {[](IniFile& f) { f.WriteUINT32("S", "e", 4294967295u); }, "4294967295"},
        {[](IniFile& f) { f.WriteINT32("S", "e", -7); }, "-7"},
        {[](IniFile& f) { f.WriteDFLOAT("S", "e", 1.5); }, "1.5000000000000000"},
        {[](IniFile& f) { f.WriteDFLOAT("S", "e", 1e-20); }, "0.0000000000000000"},
        {[](IniFile& f) { f.WriteDFLOAT("S", "e", -1e-20); }, "-0.0000000000000000"},
        {[](IniFile& f) { f.WriteFloat("S", "e", 1.5f); }, "1.50000000"},
        {[](IniFile& f) { f.WritePoint("S", "e", 3, -4); }, "3,-4"},
        {[](IniFile& f) { f.WriteDFLOAT3("S", "e", 1, -2.25, 0); },
         "1.0000000000000000,-2.2500000000000000,0.0000000000000000"},
        {[](IniFile& f) { f.WriteRect("S", "e", 0, 0, 640, 480); }, "0,0,640,480"},
        {[](IniFile& f) { f.WriteRGB("S", "e", 255, 1, 0); }, "255,1,0"},
        {[](IniFile& f) { f.WriteVersion("S", "e", 2, 0, 11); }, "2.0.11"},
    };
    for (const auto& c : cases) {
        c.write(*m_ini);
        EXPECT_EQ(Get(), c.text);
    }
    // A non-finite double is refused; the entry keeps its value.
    m_ini->WriteDFLOAT("S", "e", 2.0);
    // Both refused writes follow a valid 2.0, so the one comparison at the end covers them
    // together. The 16 decimals show that the text still stems from WriteDFLOAT, as WriteFloat
    // would leave 8.
    m_ini->WriteDFLOAT("S", "e", NAN);
    m_ini->WriteFloat("S", "e", INFINITY);
    EXPECT_EQ(Get(), "2.0000000000000000");
}

// Writes the limits of the integer types, closes the file and reads everything through a second
// IniFile, so the values must survive on disk and not only in memory.
TEST_F(IniValuesTest, ValuesRoundTripThroughTheFile) {
    m_ini->WriteUShort("T", "us", 65535);
    m_ini->WriteShort("T", "s", -32768);
    m_ini->WriteUINT32("T", "u", 4294967295u);
    m_ini->WriteINT32("T", "i", INT32_MIN);
    m_ini->WriteDFLOAT("T", "d", 1234.5678901234567);
    // Eight decimals are enough here: 0.1f is written as 0.10000000, and the float nearest to that
    // text is 0.1f again, so the check below can ask for exact equality.
    m_ini->WriteFloat("T", "f", 0.1f);
    m_ini->WritePoint("T", "p", -32768, 32767);
    m_ini->WriteDFLOAT3("T", "t", 0.1, -1e10, 3.25);
    m_ini->WriteRect("T", "r", -1, 2, -3, 4);
    m_ini->WriteVersion("T", "v", 4294967295u, 0, 11);
    // Green runs against red and blue, so a reader that mixes up green with a neighbour fails at
    // every level. Each level has its own entry, named by its number.
    for (int level = 0; level < 256; ++level) {
        const auto l = static_cast<uint8_t>(level);
        m_ini->WriteRGB("C", std::to_string(level).c_str(), l, static_cast<uint8_t>(255 - level), l);
    }
    // The writer must be gone before the file is opened again, so that the second object sees the
    // finished contents.
    m_ini.reset();
    IniFile ini(m_path, false);
    EXPECT_EQ(ini.GetUShort("T", "us", 0), 65535);
    EXPECT_EQ(ini.GetShort("T", "s", 0), -32768);
    EXPECT_EQ(ini.GetUINT32("T", "u", 0), 4294967295u);
    EXPECT_EQ(ini.GetINT32("T", "i", 0), INT32_MIN);
    EXPECT_DOUBLE_EQ(ini.GetDFLOAT("T", "d", 0), 1234.5678901234567);
    EXPECT_EQ(ini.GetFloat("T", "f", 0), 0.1f);
    int16_t x = 0, y = 0, l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(ini.GetPoint("T", "p", &x, &y));
    EXPECT_EQ(x, -32768);
    EXPECT_EQ(y, 32767);
    double dx = 0, dy = 0, dz = 0;
    ASSERT_TRUE(ini.GetDFLOAT3("T", "t", &dx, &dy, &dz));
    EXPECT_EQ(dx, 0.1);
    EXPECT_EQ(dy, -1e10);
    EXPECT_EQ(dz, 3.25);
    // The rectangle comes back as written and is not put in order: r is -3 although l is -1.
    ASSERT_TRUE(ini.GetRect("T", "r", &l, &t, &r, &b));
    EXPECT_EQ(l, -1);
    EXPECT_EQ(t, 2);
    EXPECT_EQ(r, -3);
    EXPECT_EQ(b, 4);
    // minor starts at 1 because 0 is the expected result; starting at 0 would hide a reader that
    // never stores it.
    uint32_t major = 0, minor = 1, incr = 0;
    ASSERT_TRUE(ini.GetVersion("T", "v", &major, &minor, &incr));
    EXPECT_EQ(major, 4294967295u);
    EXPECT_EQ(minor, 0u);
    EXPECT_EQ(incr, 11u);
    // Every level reads back as written, 1 included.
    for (int level = 0; level < 256; ++level) {
        uint8_t red = 0, green = 0, blue = 0;
        ASSERT_TRUE(ini.GetRGB8("C", std::to_string(level).c_str(), &red, &green, &blue));
        EXPECT_EQ(red, level);
        EXPECT_EQ(green, 255 - level);
        EXPECT_EQ(blue, level);
    }
}

// An integer entry is evaluated as an expression first, and text the evaluator refuses gets a
// second chance as a literal. converted tells whether the entry gave a number, isDefault whether
// the caller's default was returned.
TEST_F(IniValuesTest, IntegersFromExpressionsAndLiterals) {
    bool converted = false;
    bool isDefault = false;
    Set("2*8");
    EXPECT_EQ(m_ini->GetUINT32("S", "e", 5, &converted, &isDefault), 16u);
    EXPECT_TRUE(converted);
    EXPECT_FALSE(isDefault);
    // Fractions are cut toward zero, not rounded or floored: 2.9 gives 2 and -2.9 gives -2.
    Set("2.9");
    EXPECT_EQ(m_ini->GetINT32("S", "e", 0), 2);
    Set("-2.9");
    EXPECT_EQ(m_ini->GetINT32("S", "e", 0), -2);
    {
        // Empty values and missing entries give the default silently.
        const LogCapture log;
        Set("");
        EXPECT_EQ(m_ini->GetUINT32("S", "e", 5, &converted, &isDefault), 5u);
        EXPECT_FALSE(converted);
        EXPECT_TRUE(isDefault);
        EXPECT_EQ(m_ini->GetUINT32("S", "missing", 6, &converted, &isDefault), 6u);
        EXPECT_TRUE(isDefault);
        EXPECT_EQ(log.Text(), "");
    }
    {
        // What the evaluator refuses may still be a whole integer literal.
        const LogCapture log;
        // The warning is logged although the read succeeds: the evaluator fails on 0x1F, then the
        // literal gives 31. A logged warning therefore doesn't mean that the default was used.
        Set("0x1F");
        EXPECT_EQ(m_ini->GetUINT32("S", "e", 5, &converted, &isDefault), 31u);
        EXPECT_TRUE(converted);
        EXPECT_FALSE(isDefault);
        EXPECT_EQ(log.Text(), "Warning:IniFile:GetUINT32:Prefs.ini:S:e\\:\tExpression evaluation failed.\n");
    }
    {
        const LogCapture log;
        // The literal must span the whole text. The leading 12 is not taken, so the default -5
        // comes back.
        Set("12abc");
        EXPECT_EQ(m_ini->GetINT32("S", "e", -5, &converted, &isDefault), -5);
        EXPECT_FALSE(converted);
        EXPECT_TRUE(isDefault);
        EXPECT_EQ(log.Text(), "Warning:IniFile:GetINT32:Prefs.ini:S:e\\:\tExpression evaluation failed.\n");
    }
}

TEST_F(IniValuesTest, OutOfRangeKeepsTheDefaultWithAWarning) {
    const struct {
        const char* value;
        // Returns true if the reader left the default in place. The default is 9 throughout, a
        // value that is in range for each type and that no row contains.
        std::function<bool(IniFile&)> readsDefault;
    } cases[] = {
        {"70000", [](IniFile& f) { return f.GetUShort("S", "e", 9) == 9; }},
        {"-1", [](IniFile& f) { return f.GetUShort("S", "e", 9) == 9; }},
        {"-2", [](IniFile& f) { return f.GetUINT32("S", "e", 9) == 9; }},
        {"4294967296", [](IniFile& f) { return f.GetUINT32("S", "e", 9) == 9; }},
        {"0x100000000", [](IniFile& f) { return f.GetUINT32("S", "e", 9) == 9; }},
        {"2147483648", [](IniFile& f) { return f.GetINT32("S", "e", 9) == 9; }},
        {"40000", [](IniFile& f) { return f.GetShort("S", "e", 9) == 9; }},
        {"-32769", [](IniFile& f) { return f.GetShort("S", "e", 9) == 9; }},
        {"1e300", [](IniFile& f) { return f.GetFloat("S", "e", 9.0f) == 9.0f; }},
        {"40000,0",
         [](IniFile& f) {
             // The second part, 0, would be valid, yet y keeps its 9 as well: a point is stored
             // whole or not at all.
             int16_t x = 9, y = 9;
             return !f.GetPoint("S", "e", &x, &y) && x == 9 && y == 9;
         }},
        {"0,0,0,-40000",
         [](IniFile& f) {
             // The bad part is the last one, so a still being 9 shows that the parts are checked
             // before the first is stored.
             int16_t a = 9, b = 9, c = 9, d = 9;
             return !f.GetRect("S", "e", &a, &b, &c, &d) && a == 9 && d == 9;
         }},
        {"1.-1.0",
         [](IniFile& f) {
             // A version part has no special case for -1, unlike GetUINT32 below.
             uint32_t a = 9, b = 9, c = 9;
             return !f.GetVersion("S", "e", &a, &b, &c) && a == 9;
         }},
        {"4294967296.0.0",
         [](IniFile& f) {
             // 4294967296 is 2^32, one more than a 32-bit part can hold.
             uint32_t a = 9, b = 9, c = 9;
             return !f.GetVersion("S", "e", &a, &b, &c) && a == 9;
         }},
    };
    for (const auto& c : cases) {
        const LogCapture log;
        Set(c.value);
        EXPECT_TRUE(c.readsDefault(*m_ini)) << c.value;
        // Searches instead of comparing the whole log, because a hexadecimal row can log a failed
        // evaluation as well, as 0x1F does in the test above.
        EXPECT_NE(log.Text().find("Value out of range."), std::string::npos) << c.value << ": " << log.Text();
    }
    // -1 is every bit of an unsigned 32-bit setting.
    for (const char* minusOne : {"-1", "0-1", "-0x1"}) {
        const LogCapture log;
        Set(minusOne);
        bool converted = false;
        EXPECT_EQ(m_ini->GetUINT32("S", "e", 9, &converted), 4294967295u) << minusOne;
        EXPECT_TRUE(converted) << minusOne;
        EXPECT_EQ(log.Text().find("out of range"), std::string::npos) << log.Text();
    }
    bool isDefault = false;
    // The largest unsigned 16-bit value is still in range. The call also shows that converted may
    // be null while isDefault is wanted.
    Set("65535");
    EXPECT_EQ(m_ini->GetUShort("S", "e", 9, nullptr, &isDefault), 65535);
    EXPECT_FALSE(isDefault);
}

TEST_F(IniValuesTest, DoublesAndCompoundValues) {
    bool isDefault = false;
    // The evaluator knows pi by name, so a setting can hold a formula instead of a rounded number.
    Set("2*pi");
    EXPECT_DOUBLE_EQ(m_ini->GetDFLOAT("S", "e", 0, &isDefault), 2 * M_PI);
    EXPECT_FALSE(isDefault);
    Set("1,5");  // a decimal comma where a number is read
    EXPECT_DOUBLE_EQ(m_ini->GetDFLOAT("S", "e", 0), 1.5);
    Set("oops(");
    EXPECT_EQ(m_ini->GetDFLOAT("S", "e", 7.5, &isDefault), 7.5);
    EXPECT_TRUE(isDefault);

    int16_t x = 1, y = 1;
    Set("10,20");
    ASSERT_TRUE(m_ini->GetPoint("S", "e", &x, &y));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    // A missing or empty part makes the read fail without a warning. A part that is present but
    // can't be evaluated is logged, as the x+ case further down shows.
    for (const char* bad : {"10", ",20", "10,"}) {
        const LogCapture log;
        x = y = 1;
        Set(bad);
        EXPECT_FALSE(m_ini->GetPoint("S", "e", &x, &y)) << bad;
        EXPECT_EQ(x, 1);
        EXPECT_EQ(log.Text(), "") << bad;
    }
    int16_t l = 1, t = 1, r = 1, b = 1;
    Set("0,0,640");
    EXPECT_FALSE(m_ini->GetRect("S", "e", &l, &t, &r, &b));
    EXPECT_EQ(l, 1);
    double dx = 1, dy = 1, dz = 1;
    {
        const LogCapture log;
        // The middle part fails to evaluate and takes the whole triple with it. One warning is
        // logged, under the name of the method the caller used.
        Set("1,x+,3");
        EXPECT_FALSE(m_ini->GetDFLOAT3("S", "e", &dx, &dy, &dz));
        EXPECT_EQ(dx, 1);
        EXPECT_EQ(log.Text(), "Warning:IniFile:GetDFLOAT3:Prefs.ini:S:e\\:\tExpression evaluation failed.\n");
    }
}

TEST_F(IniValuesTest, ColoursAndVersions) {
    const struct {
        const char* value;
        // Expected intensities from 0 to 1. The same 1 can mean two things: in 0.5,1,0 it is full
        // intensity, in 255,1,0 it is one level of 255, about 0.0039.
        float red, green, blue;
        const char* logged;
    } colours[] = {
        {"255,128,0", 1.0f, 128 / 255.0f, 0.0f, ""},
        {"0.5,1,0", 0.5f, 1.0f, 0.0f, ""},
        // Whole numbers are levels: 1 is one level, not full intensity.
        {"255,1,0", 1.0f, 1 / 255.0f, 0.0f, ""},
        {" 1 , 1 , 1 ", 1 / 255.0f, 1 / 255.0f, 1 / 255.0f, ""},
        // Range errors are logged under the reader's source: file, section, entry.
        {"300,-5,1", 1.0f, 0.0f, 1.0f, "Error:IniFile:GetRGB:Prefs.ini:S:e\\:\tColor component < 0."},
        {"256,0,0", 1.0f, 0.0f, 0.0f, "Error:IniFile:GetRGB:Prefs.ini:S:e\\:\tColor component too big."},
    };
    for (const auto& c : colours) {
        const LogCapture log;
        Set(c.value);
        // -1 is no valid intensity, so a component that is never stored can't pass for a result.
        float red = -1, green = -1, blue = -1;
        ASSERT_TRUE(m_ini->GetRGB("S", "e", &red, &green, &blue)) << c.value;
        EXPECT_FLOAT_EQ(red, c.red) << c.value;
        EXPECT_FLOAT_EQ(green, c.green) << c.value;
        EXPECT_FLOAT_EQ(blue, c.blue) << c.value;
        // A row names at most one message, and others may stand beside it in the log. An empty
        // string is found in any log, so those rows check the colours only.
        EXPECT_NE(log.Text().find(c.logged), std::string::npos) << log.Text();
    }
    uint8_t red8 = 0, green8 = 0, blue8 = 0;
    Set("0.5,1,0");
    ASSERT_TRUE(m_ini->GetRGB8("S", "e", &red8, &green8, &blue8));
    // 0.5 * 255 is 127.5, and the conversion to 8 bits cuts it to 127 instead of rounding up to
    // 128.
    EXPECT_EQ(red8, 127);
    EXPECT_EQ(green8, 255);

    const struct {
        const char* value;
        bool read;
        uint32_t major, minor, incr;
    } versions[] = {
        {"2.0.11", true, 2, 0, 11}, {"2..11", true, 2, 0, 11},      {"2.0", false, 0, 0, 0},
        {"2.0.x", false, 0, 0, 0},  {"0x10.010.9", true, 16, 8, 9},
    };
    // An empty part counts as 0, so 2..11 reads as 2.0.11, but a missing third part fails. Parts
    // follow the C prefixes: in 0x10.010.9 they are 16, octal 8 and 9.
    for (const auto& v : versions) {
        Set(v.value);
        uint32_t major = 99, minor = 99, incr = 99;
        EXPECT_EQ(m_ini->GetVersion("S", "e", &major, &minor, &incr), v.read) << v.value;
        if (v.read) {
            EXPECT_EQ(major, v.major);
            EXPECT_EQ(minor, v.minor);
            EXPECT_EQ(incr, v.incr);
        } else {
            // In 2.0.x the major part is valid on its own, yet it isn't stored once a later part
            // fails.
            EXPECT_EQ(major, 99u);
        }
    }
}

TEST_F(IniValuesTest, UnaffectedByACommaDecimalLocale) {
    // Must stand before the first write, so that both formatting and parsing below run under the
    // comma locale.
    const CommaLocale locale;
    if (!locale.Active()) {
        GTEST_SKIP() << "no comma-decimal locale available";
    }
    m_ini->WriteDFLOAT("S", "d", 1.5);
    m_ini->WriteFloat("S", "f", 0.25f);
    // The comma also separates the parts of a triple, so a decimal comma here would turn three
    // numbers into six.
    m_ini->WriteDFLOAT3("S", "t", 1.5, 2.5, 3.5);
    EXPECT_EQ(m_ini->GetText("S", "d"), "1.5000000000000000");
    EXPECT_EQ(m_ini->GetText("S", "f"), "0.25000000");
    EXPECT_EQ(m_ini->GetText("S", "t"), "1.5000000000000000,2.5000000000000000,3.5000000000000000");
    EXPECT_EQ(m_ini->GetDFLOAT("S", "d", 0), 1.5);
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(m_ini->GetDFLOAT3("S", "t", &x, &y, &z));
    // The middle part is the telling one: if the text were split at decimal commas, y would no
    // longer be 2.5.
    EXPECT_EQ(y, 2.5);
    Set("0.5,1,0");
    float r = 0, g = 0, b = 0;
    ASSERT_TRUE(m_ini->GetRGB("S", "e", &r, &g, &b));
    EXPECT_EQ(r, 0.5f);
    // White space classification is the C locale's: 0xA0 is not a blank.
    WriteFileBytes(m_dir.file("nbsp.ini"), "[S]\n\xA0key=1\n");
    // Opened while the comma locale is still set, since a locale may class 0xA0 as a blank.
    // Trimming it would store the entry as plain key.
    IniFile nbsp(m_dir.file("nbsp.ini"), false);
    EXPECT_EQ(nbsp.GetText("S", "\xA0key"), "1");
}

}  // namespace
