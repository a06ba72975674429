// The dash-pattern table: what a line-pattern file puts in it (comments, short
// lines, long definitions, duplicate names, the 75 cap, lines that do not
// parse), the look-up by name and the scaled values the drawing layer takes.
#include <gtest/gtest.h>

#include <string>

#include "modeling/drafting/patterns/pattern_table.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Loads small pattern texts into the global table and checks what can be read back by index, by
// name and as scaled values. Load writes the text to a temporary file and builds the table from
// it, and TearDown frees the table so that no test sees another's patterns. Index 0 is the solid
// line, which does not come from the file, so the first pattern read is at 1 and the count is one
// above the patterns accepted.
class PatternTable : public ::testing::Test {
  protected:
    void TearDown() override { pattern_FreeTable(); }
    void Load(const std::string& text) {
        WriteFileBytes(dir_.file("voda.lin"), text);
        pattern_InitTableFrom(dir_.file("voda.lin"));
    }
    TempDir dir_;
};

TEST_F(PatternTable, AFileEntryIsAHeaderAndADefinitionAfterCommentsAndShortLines) {
    Load(
        ";; the program's patterns\r\n"
        " ; second column comment\r\n"
        "ab\r\n"
        "DASHED6, __ __ __\r\n"
        "A,0.5,-0.25,0.5,-0.25 0.125;-0.125\r\n");
    ASSERT_EQ(pattern_GetCount(), 2);
    const PatternEntry* entry = pattern_Entry(1);
    ASSERT_NE(entry, nullptr);
    // Commas, a blank and a semicolon all separate values here, which gives six; the leading A is
    // not one of them.
    EXPECT_EQ(entry->count, 6);
    EXPECT_STREQ(entry->name, "DASHED6");
    EXPECT_STREQ(entry->preview, "__ __ __");
    const double expected[] = {0.5, -0.25, 0.5, -0.25, 0.125, -0.125};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(entry->values[i], expected[i]) << i;
}

// Twelve values are cut to nine, so the last one kept is 9 at index 8. The second LONG changes
// nothing and the preview stays "twelve". The 24-character name is cut to 19.
TEST_F(PatternTable, LongDefinitionsKeepNineValuesAndDuplicateNamesAreIgnored) {
    Load(
        "LONG,twelve\nA,1,2,3,4,5,6,7,8,9,10,11,12\nLONG,again\nA,7,-7\nA-VERY-LONG-PATTERN-NAME,x\nA,1,-"
        "1\n");
    ASSERT_EQ(pattern_GetCount(), 3);
    EXPECT_EQ(pattern_Entry(1)->count, 9);
    EXPECT_EQ(pattern_Entry(1)->values[8], 9);
    EXPECT_STREQ(pattern_Entry(1)->preview, "twelve");
    EXPECT_EQ(std::string(pattern_Entry(2)->name).size(), 19u);
}

// P0 to P73 fill indices 1 to 74, so P74 is the first one dropped. A full table also refuses
// pattern_Add.
TEST_F(PatternTable, TheTableHoldsSeventyFiveEntries) {
    std::string text;
    for (int i = 0; i < 80; ++i)
        text += "P" + std::to_string(i) + ",p\nA,1,-1\n";
    Load(text);
    EXPECT_EQ(pattern_GetCount(), PATTERN_TABLE_SIZE);
    const double values[] = {1, -1};
    EXPECT_FALSE(pattern_Add("ONE-MORE", "", 2, values));
    EXPECT_EQ(pattern_FindByName("P74"), -1);
}

TEST_F(PatternTable, ALineThatDoesNotParseIsSkippedAndLoggedOnceAndTheRestLoads) {
    LogCapture log;
    Load("GOOD,g\nA,1,-1\nBAD,b\nA,1,oops,-1\nWORSE,w\nA,x\nLAST,l\nA,0.5,-0.5\n");
    ASSERT_EQ(pattern_GetCount(), 3);
    EXPECT_STREQ(pattern_Entry(1)->name, "GOOD");
    EXPECT_STREQ(pattern_Entry(2)->name, "LAST");
    EXPECT_EQ(log.ErrorLines().size(), 1u);
    EXPECT_TRUE(log.Contains("line 3")) << log.Text();
    EXPECT_TRUE(log.Contains("2 patterns were skipped")) << log.Text();
}

TEST_F(PatternTable, AMissingFileLeavesTheSolidLine) {
    pattern_InitTableFrom(dir_.file("absent.lin"));
    EXPECT_EQ(pattern_GetCount(), 1);
    std::string preview;
    ASSERT_TRUE(pattern_GetName(0, nullptr, &preview));
    EXPECT_EQ(preview.size(), 19u);
    EXPECT_FALSE(pattern_GetName(1, nullptr, nullptr));
}

// "DASH" gives 1 because DASHDOT comes earlier and begins with it; only the exact search reaches
// 2. Case matters, and an empty text matches nothing, although every name begins with it.
TEST_F(PatternTable, FindByNameTakesTheFirstEntryBeginningWithTheText) {
    Load("DASHDOT,a\nA,1,-1\nDASH,b\nA,2,-2\n");
    struct Case {
        const char* text;
        int16_t index;
    } cases[] = {{"DASH", 1}, {"DASHD", 1}, {"DASHDOT", 1}, {"D", 1}, {"dash", -1}, {"", -1}, {"X", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(pattern_FindByName(c.text), c.index) << c.text;
    EXPECT_EQ(pattern_FindExact("DASH"), 2);
}

TEST_F(PatternTable, ScaleMultipliesTheValuesAndAnIndexBeyondTheTableScalesTheSolidLine) {
    Load("CENTER,c\nA,1.25,-0.25,0.25,-0.25\n");
    // out[0] receives the number of values and the scaled values follow, hence the extra element.
    // At scale 2, 1.25 becomes 2.5 in out[1] and the fourth value, -0.25, becomes -0.5 in out[4].
    double out[PATTERN_MAX_VALUES + 1];
    pattern_Scale(1, 2.0, out);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 2.5);
    EXPECT_EQ(out[4], -0.5);
    pattern_Scale(40, 2.0, out);
    EXPECT_EQ(out[0], 0);
    // With no table at all, scaling still writes a count of 0, and the searches and the count work
    // without a table too.
    pattern_FreeTable();
    pattern_Scale(1, 2.0, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(pattern_FindByName("CENTER"), -1);
    EXPECT_EQ(pattern_GetCount(), 0);
}

}  // namespace
}  // namespace torvex::test
