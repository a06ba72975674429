// The named colour table: construction, the rules for reading "RGB.txt", add
// requests, searches with tolerance, names, and the written file re-read.
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "modeling/base/filemgr.h"
#include "modeling/base/istring.h"
#include "modeling/display/colortable/colortable.h"
#include "tests/support/folder_roots.h"
#include "tests/support/program_texts.h"
#include "tests/support/temp_dir.h"

using torvex::test::FolderRoots;
using torvex::test::ReadFileBytes;
using torvex::test::TempDir;
using torvex::test::WriteFileBytes;

namespace {

// Checks the colour table inside a temporary folder, so each test decides whether a colour file
// exists and what it holds. ColorTable reads that file when constructed, which is why a test
// writes the text first and makes the table afterwards. With a file present the built-in colours
// take entries 0..8, the file's lines follow from 9, a grey ramp fills the rest up to 255, and
// colours added on request go in from 256. The later tests write a table out, build another from
// the result and compare the two entry by entry.
class ColorTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The roots come first, so that the folder lookups after them resolve inside the temporary
        // folder.
        roots_ = std::make_unique<FolderRoots>(dir_.path().string());
        torvex::test::WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DATA_DIR);
        ASSERT_EQ(IString_Init(), 1);
    }
    void TearDown() override {
        IString_Term();
        roots_.reset();
    }
    std::string RgbPath() const { return FILE_GetFilePath(FOLDERID_ENVIRON, 3); }
    void WriteRgb(const std::string& text) {
        const std::string path = RgbPath();
        // A fresh temporary folder lacks this directory. The call does no harm when it exists
        // already, so a test may write the file several times.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, text);
    }
    static std::string Name(const ColorTable& t, int i) { return t.EntryName(i); }
    static Color8 Rgb(const ColorTable& t, int i) {
        Color8 c;
        t.GetRGB(&c, i, nullptr);
        return c;
    }

    // Declared before roots_ and therefore destroyed after it, so the folder outlasts the roots
    // that point into it.
    TempDir dir_;
    std::unique_ptr<FolderRoots> roots_;
};

TEST_F(ColorTableTest, WithoutFileHoldsBuiltInsOverTheGreyRamp) {
    ColorTable t;
    // 0 when no file was read; with a file it is 9, the entry after the built-ins.
    EXPECT_EQ(t.FirstFileIndex(), 0);
    EXPECT_EQ(t.count, 256);
    EXPECT_EQ(t.last, -1);
    EXPECT_EQ(Name(t, 0), "Black");
    EXPECT_EQ(Name(t, 2), "Red");
    EXPECT_EQ(Rgb(t, 3), Color8(0, 0, 255));
    EXPECT_EQ(Name(t, 3), "Blue");
    EXPECT_EQ(Rgb(t, 4), Color8(0, 255, 0));
    EXPECT_EQ(Name(t, 8), "Yellow");
    EXPECT_EQ(Rgb(t, 128), Color8(128, 128, 128));
    EXPECT_EQ(Name(t, 128), "128,128,128");
    // The ramp's last entry departs from the pattern of entry i holding grey i: it is 254, not
    // 255.
    EXPECT_EQ(Rgb(t, 255), Color8(254, 254, 254));
    // An empty name marks a free entry, and 256 is the first one.
    EXPECT_EQ(Name(t, 256), "");
    // The flag and the colour start with other values, so the checks prove that a bad index
    // overwrites both: the flag with 0, the colour with the default.
    int16_t valid = 5;
    Color8 c(1, 2, 3);
    t.GetRGB(&c, 512, &valid);
    EXPECT_EQ(valid, 0);
    EXPECT_EQ(c, Color8());
    t.GetRGB(&c, -1, &valid);
    EXPECT_EQ(valid, 0);
}

TEST_F(ColorTableTest, FileLinesFollowTheReadingRules) {
    WriteRgb(
        "000 000 000 Black\r\n"       // that colour with that name: nothing added
        "200 000 000 Red\r\n"         // the name taken by another colour
        "255 000 000 3D Red\n"        // a name starting with digits keeps them
        "! a comment 1 2 3\n"         // comments
        "010 020 030 has ! inside\n"  // "!" anywhere
        "255 000\n"                   // fewer than three values
        "\n"
        "300 -5 128 Hot\n"  // levels outside 0..255: refused
        "1x 2 3 Junk\n"     // a level that is not a number: refused
        "001 002 003 Dup\n"
        "004 005 006 dup\n"  // a duplicate name, case ignored
        "  7   8   9   Spaced  name  \n"
        "011 012 013\n");  // no name: the colour text
    ColorTable t;
    EXPECT_EQ(t.FirstFileIndex(), 9);
    struct Expect {
        int index;
        Color8 color;
        const char* name;
    };
    // Skipped lines leave no gap, so the six accepted ones sit at 9..14. A name already taken gets
    // its colour text in brackets, blanks are trimmed outside a name but kept inside it, and 011
    // is decimal 11, not octal.
    const Expect cases[] = {
        {9, {200, 0, 0}, "Red (200,0,0)"}, {10, {255, 0, 0}, "3D Red"},     {11, {1, 2, 3}, "Dup"},
        {12, {4, 5, 6}, "dup (4,5,6)"},    {13, {7, 8, 9}, "Spaced  name"}, {14, {11, 12, 13}, "11,12,13"},
    };
    for (const Expect& e : cases) {
        EXPECT_EQ(Rgb(t, e.index), e.color) << e.index;
        EXPECT_EQ(Name(t, e.index), e.name) << e.index;
    }
    // The grey ramp goes on behind the file's lines.
    EXPECT_EQ(Name(t, 16), "16,16,16");
    EXPECT_EQ(Name(t, 0), "Black");
}

TEST_F(ColorTableTest, LinesBeyondEntry255AreIgnored) {
    std::string text;
    // Line k has its own colour and name. The lines start at entry 9, so the last to fit is 255 -
    // 9 = 246, with colour (246, 0, 7); Colour247 is dropped.
    for (int k = 0; k < 300; ++k)
        text +=
            std::to_string(k % 256) + " " + std::to_string(k / 256) + " 7 Colour" + std::to_string(k) + "\n";
    WriteRgb(text);
    ColorTable t;
    EXPECT_EQ(Name(t, 9), "Colour0");
    EXPECT_EQ(Name(t, 255), "Colour246");
    EXPECT_EQ(Rgb(t, 255), Color8(246, 0, 7));
    EXPECT_EQ(Name(t, 256), "");
    EXPECT_EQ(t.FindName("Colour247", -1), -1);
}

TEST_F(ColorTableTest, AddRequestsFillTheFirstFreeEntries) {
    ColorTable t;
    // The fourth argument is the answer when nothing matches: -1 and 77 come back unchanged and
    // add nothing, while COLORTABLE_ADD stores the colour in the first free entry.
    EXPECT_EQ(t.Find(1, 2, 250, -1, 0), -1);
    EXPECT_EQ(t.Find(1, 2, 250, 77, 0), 77);
    EXPECT_EQ(t.Find(1, 2, 250, COLORTABLE_ADD, 0), 256);
    EXPECT_EQ(Name(t, 256), "1,2,250");
    // A second add request finds the colour stored before and returns 256 again instead of using
    // up another entry.
    EXPECT_EQ(t.Find(1, 2, 250, COLORTABLE_ADD, 0), 256);
    EXPECT_EQ(t.Find(3, 2, 250, COLORTABLE_ADD, 0), 257);
    t.ClearFree();
    EXPECT_EQ(t.Find(1, 2, 250, -1, 0), -1);
    EXPECT_EQ(t.Find(9, 9, 250, COLORTABLE_ADD, 0), 256);
    // A full table answers -1 to an add request.
    for (int i = 257; i < COLORTABLE_ENTRIES; ++i)
        ASSERT_EQ(t.Find(static_cast<uint8_t>(i & 255), 1, 251, COLORTABLE_ADD, 0), i);
    // The loop asked for a different red level, i & 255, each time. No request could match an
    // earlier one, so each took entry i and none is free now.
    EXPECT_EQ(t.Find(5, 5, 200, COLORTABLE_ADD, 0), -1);
}

TEST_F(ColorTableTest, NamesAndSearchesWithTolerance) {
    WriteRgb("012 018 033 Near\n");
    ColorTable t;
    char buffer[COLORTABLE_NAME_SIZE];
    // (12, 18, 33) differs from (10, 20, 30) by 2, 2 and 3. Tolerance 1 therefore misses it and
    // the colour text is given, while 5 finds it, and so does exactly 3, the limit being
    // inclusive.
    EXPECT_STREQ(t.GetName(Color8(10, 20, 30), buffer, sizeof buffer, 1), "10,20,30");
    EXPECT_STREQ(t.GetName(Color8(10, 20, 30), buffer, sizeof buffer, 5), "Near");
    EXPECT_STREQ(t.GetName(Color8(10, 20, 30), nullptr, 0, 3), "Near");
    // A length of 3 leaves room for two characters and the terminator.
    EXPECT_STREQ(t.GetName(Color8(255, 0, 0), buffer, 3, 0), "Re");
    EXPECT_EQ(t.FindName("red", -1), 2);
    EXPECT_EQ(t.FindName("NEAR", -1), 9);
    // A null or empty name is never looked up with success; the caller's fallback comes back.
    EXPECT_EQ(t.FindName(nullptr, -3), -3);
    EXPECT_EQ(t.FindName("", -3), -3);
    Color8 c;
    int16_t valid = 0;
    t.GetRGBByName(&c, "near", &valid);
    EXPECT_EQ(valid, 1);
    EXPECT_EQ(c, Color8(12, 18, 33));
    t.GetRGBByName(&c, "nothing", &valid);
    EXPECT_EQ(valid, 0);
    EXPECT_EQ(c, Color8());
    EXPECT_EQ(t.SetEntry(512, 1, 2, 3, "x"), 0);
    EXPECT_EQ(t.SetEntry(-1, 1, 2, 3, "x"), 0);
    EXPECT_EQ(t.SetEntry(300, 1, 2, 3, std::string(100, 'a').c_str()), 1);
    // Longer names are cut to 79 characters plus the terminator.
    EXPECT_EQ(Name(t, 300), std::string(79, 'a'));
    EXPECT_EQ(t.SetEntryRGB(20, Color8(9, 8, 7), nullptr), 1);
    EXPECT_EQ(Name(t, 20), "9,8,7");
}

TEST_F(ColorTableTest, FormatNameKeepsWithinItsLength) {
    char buffer[16];
    EXPECT_STREQ(colour_FormatName(255, 128, 0, buffer, sizeof buffer, nullptr, nullptr), "255,128,0");
    EXPECT_STREQ(colour_FormatName(1, 2, 3, buffer, sizeof buffer, "Red (", ")"), "Red (1,2,3)");
    // Length 8 holds seven characters and the terminator, which is just "100,200".
    EXPECT_STREQ(colour_FormatName(100, 200, 255, buffer, 8, nullptr, nullptr), "100,200");
    EXPECT_STREQ(colour_FormatNameOf(Color8(4, 5, 6), buffer, sizeof buffer, "", "!"), "4,5,6!");
}

// The search compares sixteen entries at a time; its answer must be the first
// entry within the tolerance, before the first free one, as a plain walk finds it.
TEST_F(ColorTableTest, SearchAgreesWithAPlainWalk) {
    ColorTable t;
    // A fixed seed keeps the colours the same from run to run, so a failing k can be repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 9; i < 300; ++i)
        t.SetEntry(i, byte(random), byte(random), byte(random), "c");
    // Empties the entries from 256 on, which the next loop fills again up to 299. The first free
    // entry is then 300, or 18 * 16 + 12, so used and free entries meet inside a group of sixteen.
    t.ClearFree();
    for (int i = 256; i < 300; ++i)
        t.SetEntry(i, byte(random), byte(random), byte(random), "d");
    for (int k = 0; k < 20000; ++k) {
        const Color8 q(byte(random), byte(random), byte(random));
        const auto tol = static_cast<uint8_t>(byte(random) % 40);
        int expected = -1;
        // The walk ends at the first empty name, since entries beyond the first free one must not
        // count as matches.
        for (int i = 0; i < COLORTABLE_ENTRIES && Name(t, i)[0] != '\0'; ++i) {
            const Color8 e = Rgb(t, i);
            if (std::abs(e.red - q.red) <= tol && std::abs(e.green - q.green) <= tol &&
                std::abs(e.blue - q.blue) <= tol) {
                expected = i;
                break;
            }
        }
        ASSERT_EQ(t.FindRGB(q, -1, tol), expected) << k;
    }
}

TEST_F(ColorTableTest, WrittenFileReadsBackIdentical) {
    WriteRgb("255 128 000 Orange\n200 000 000 Red\n128 128 128 Mid grey\n");
    ColorTable first;
    first.SetEntry(12, 1, 2, 3, "Twelve");     // a colour renamed after the file's
    first.Find(7, 7, 250, COLORTABLE_ADD, 0);  // run-time colours are never written
    ASSERT_EQ(first.WriteFile(), 1);
    const std::string bytes = ReadFileBytes(RgbPath());
    // rfind with position 0 matches only at the start, so this compares the beginning of the file.
    // It opens with entry 9, writes Red under the longer name the table gave it, and goes on into
    // the ramp at 13.
    EXPECT_EQ(bytes.rfind("255 128 000 Orange\n200 000 000 Red (200,0,0)\n128 128 128 Mid grey\n001 002 003 "
                          "Twelve\n013 013 013 13,13,13\n",
                          0),
              0u);
    EXPECT_EQ(bytes.find("7,7,250"), std::string::npos);
    ColorTable second;
    for (int i = 0; i < COLORTABLE_FILE_END; ++i) {
        EXPECT_EQ(Rgb(second, i), Rgb(first, i)) << i;
        EXPECT_EQ(Name(second, i), Name(first, i)) << i;
    }
    // Without a file at start-up every entry of 0..255 is written, and read back alike.
    std::filesystem::remove(RgbPath());
    ColorTable bare;
    ASSERT_EQ(bare.WriteFile(), 1);
    // The nine built-in lines repeat a colour and name already held and add nothing, so the line
    // for entry 9 lands in entry 9 again.
    ColorTable again;
    for (int i = 0; i < COLORTABLE_FILE_END; ++i) {
        EXPECT_EQ(Rgb(again, i), Rgb(bare, i)) << i;
        EXPECT_EQ(Name(again, i), Name(bare, i)) << i;
    }
}

// Written back and read again, a table is the same table: unnamed colours
// (written under their colour text, which a grey of the ramp may also carry)
// and colours that come more than once keep their entries and their places.
TEST_F(ColorTableTest, WriteBackThenReadGivesTheSameTable) {
    struct Case {
        const char* name;
        const char* file;
    } cases[] = {
        {"an unnamed grey", "100 100 100\n255 128 000 Orange\n"},
        {"a repeated unnamed colour", "005 005 005\n005 005 005\n255 128 000 Orange\n010 020 030 Dusk\n"},
        {"a repeated named colour", "255 128 000 Orange\n255 128 000 Orange\n001 001 001\n"},
        {"a ramp grey's text as a name", "007 007 007 9,9,9\n009 009 009\n"},
        {"a taken name", "200 000 000 Red\n200 000 000 Red\n201 000 000 Red\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRgb(c.file);
        ColorTable first;
        ASSERT_EQ(first.WriteFile(), 1);
        // Taken before the second WriteFile replaces the file; equal bytes at the end show that
        // another round changes nothing.
        const std::string written = ReadFileBytes(RgbPath());
        ColorTable second;
        for (int i = 0; i < COLORTABLE_FILE_END; ++i) {
            ASSERT_EQ(Rgb(second, i), Rgb(first, i)) << i;
            ASSERT_EQ(Name(second, i), Name(first, i)) << i;
        }
        ASSERT_EQ(second.WriteFile(), 1);
        EXPECT_EQ(ReadFileBytes(RgbPath()), written);
    }
    // What the first case reads: the grey in the file's first entry, not the ramp's.
    WriteRgb("100 100 100\n005 005 005\n005 005 005\n255 128 000 Orange\n");
    ColorTable t;
    ASSERT_EQ(t.WriteFile(), 1);
    ColorTable back;
    // Each line keeps an entry of its own, even the repeated one. Were the second (5, 5, 5)
    // dropped, Orange would move from 12 to 11.
    EXPECT_EQ(Rgb(back, 9), Color8(100, 100, 100));
    EXPECT_EQ(Rgb(back, 10), Color8(5, 5, 5));
    EXPECT_EQ(Rgb(back, 11), Color8(5, 5, 5));
    EXPECT_EQ(Name(back, 12), "Orange");
}

TEST_F(ColorTableTest, ProgramTableIsMadeOnce) {
    // Constructing a ColorTable directly, as the other tests do, leaves the global pointer alone.
    EXPECT_EQ(gColorTable, nullptr);
    colortable_Create();
    ColorTable* made = gColorTable;
    ASSERT_NE(made, nullptr);
    // A second call keeps the existing table, so pointers taken earlier stay valid until
    // colortable_Delete.
    colortable_Create();
    EXPECT_EQ(gColorTable, made);
    colortable_Delete();
    EXPECT_EQ(gColorTable, nullptr);
}

}  // namespace
