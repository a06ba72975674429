// The remembered tool options: the table of seventy options in their order,
// the defaults of a first start, values read as expressions and held to each
// option's width and range, the saved text (whole numbers, single-precision
// doubles, the packed blend code) the same under a comma-decimal locale, and
// a reset that touches no file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "modeling/base/iniutils.h"
#include "modeling/tools/options/toolopt.h"
#include "tests/support/comma_locale.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

class ToolOptions : public ::testing::Test {
  protected:
    void SetUp() override { toolopt_SetDefaults(); }
    void TearDown() override {
        IniFile_FlushAll();
        toolopt_SetDefaults();
    }
    // A settings file holding the lines of the section.
    std::string FileWith(const std::string& lines) {
        const std::string path = dir_.file("txDialogs-" + std::to_string(++files_) + ".ini");
        std::ofstream out(path);
        out << "[" << TOOLOPT_SECTION << "]\r\n" << lines;
        return path;
    }
    std::string SavedText(const std::string& path, const char* key) {
        IniFile_FlushAll();
        IniFile file(path, false);
        return file.GetText(TOOLOPT_SECTION, key, "");
    }
    double Value(const char* key) {
        double v = -999;
        EXPECT_TRUE(toolopt_Value(key, &v)) << key;
        return v;
    }

    TempDir dir_;
    int files_ = 0;
};

TEST_F(ToolOptions, TheTableHoldsSeventyOptionsInLoadOrderWithDefaultsInRange) {
    const auto& table = toolopt_Table();
    ASSERT_EQ(table.size(), 70u);
    EXPECT_STREQ(table.front().key, "gPolySmartType");
    EXPECT_STREQ(table[1].key, "SlopeMethod");
    EXPECT_STREQ(table[32].key, "LastPointSelect");
    EXPECT_STREQ(table.back().key, "gBossDirType");
    for (const ToolOptionInfo& row : table) {
        EXPECT_LE(row.lowest, row.defaultValue) << row.key;
        EXPECT_GE(row.highest, row.defaultValue) << row.key;
    }
}

TEST_F(ToolOptions, AFirstStartWithoutTheSectionGivesTheDefaults) {
    LastBlockSelect = 0;
    LastRibSelect = 1;
    projectOption = 2.0;
    toolopt_Load(dir_.file("none.ini"));
    for (const ToolOptionInfo& row : toolopt_Table())
        EXPECT_EQ(Value(row.key), row.defaultValue) << row.key;
    EXPECT_EQ(LastBlockSelect, 2);
    EXPECT_EQ(LastRibSelect, 3);
    EXPECT_EQ(projectOption, 4.0);
}

// What a stored text loads as: expressions evaluate, whole options truncate
// toward zero, every option is held to its range and width (the rectangle
// method falls back to its default), and text that is no number keeps the
// default.
TEST_F(ToolOptions, StoredValuesLoadTruncatedAndHeldToTheirRange) {
    struct Case {
        const char* key;
        const char* text;
        double loads;
    };
    const Case cases[] = {
        {"LastBlockSelect", "1.9", 1},    // truncation, not rounding
        {"LastBlockSelect", "1+1", 2},    // an expression
        {"LastBlockSelect", "7", 2},      // three buttons: 0..2
        {"LastBlockSelect", "-3", 0},     // no negative button
        {"LastBlockSelect", "300", 2},    // beyond the width as well
        {"LastRibSelect", "0", 1},        // a 1-based list starts at 1
        {"SlopeMethod", "2.5", 2.5},      // doubles keep their fraction
        {"SlopeMethod", "9", 5},          // five items
        {"gFilletType", "70000", 65535},  // a packed code spans its width
        {"gCopyType", "5", 1},            // a copy flag
        {"LastBalloonOption", "8", 8},    // nine buttons
        {"gHoleThruType", "3", 3},        // the larger of its two lists
        {"LastExtrudeSelect", "abc", 2},  // no number: the default
        {"gMirrorMode", "", 1},           // empty: the default
        {"LastPolygonSelect", "3", 3},    // the four rectangle methods
        {"LastPolygonSelect", "7", 1},    // a method no tool knows: the corner method
        {"LastPolygonSelect", "-2", 1},
    };
    for (const Case& c : cases) {
        toolopt_SetDefaults();
        toolopt_Load(FileWith(std::string(c.key) + "=" + c.text + "\r\n"));
        EXPECT_EQ(Value(c.key), c.loads) << c.key << "=" << c.text;
    }
}

TEST_F(ToolOptions, SavedOptionsReadBackAndTheBlendCodeIsWrittenWhole) {
    const std::string path = dir_.file("saved.ini");
    SlopeMethod = 3.0;
    gLastFilletSelect = 1;
    gVarFilletType = 2;
    gFilletType = static_cast<uint16_t>(gLastFilletSelect << 8 | gVarFilletType);
    LastBlockSelect = 0;
    toolopt_Save(path);
    EXPECT_EQ(std::stod(SavedText(path, "gFilletType")), 258.0);
    toolopt_SetDefaults();
    toolopt_Load(path);
    EXPECT_EQ(SlopeMethod, 3.0);
    EXPECT_EQ(gFilletType, 258);
    EXPECT_EQ(LastBlockSelect, 0);
    // Every key is written, in table order.
    std::ifstream in(path);
    std::string line, order;
    while (std::getline(in, line))
        if (line.find('=') != std::string::npos)
            order += line.substr(0, line.find('=')) + " ";
    std::string expected;
    for (const ToolOptionInfo& row : toolopt_Table())
        expected += std::string(row.key) + " ";
    EXPECT_EQ(order, expected);
}

TEST_F(ToolOptions, ACommaDecimalLocaleWritesTheSameText) {
    const std::string plain = dir_.file("plain.ini");
    SlopeMethod = 2.5;
    toolopt_Save(plain);
    const std::string expected = SavedText(plain, "SlopeMethod");
    CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no comma-decimal locale";
    const std::string localised = dir_.file("comma.ini");
    toolopt_Save(localised);
    EXPECT_EQ(SavedText(localised, "SlopeMethod"), expected);
    toolopt_SetDefaults();
    toolopt_Load(localised);
    EXPECT_EQ(SlopeMethod, 2.5);
}

TEST_F(ToolOptions, DefaultsTouchNoFile) {
    const std::string path = FileWith("LastBlockSelect=1\r\n");
    toolopt_Load(path);
    ASSERT_EQ(LastBlockSelect, 1);
    toolopt_SetDefaults();
    EXPECT_EQ(LastBlockSelect, 2);
    IniFile_FlushAll();
    EXPECT_EQ(SavedText(path, "LastBlockSelect"), "1");
}

}  // namespace
}  // namespace torvex::test
