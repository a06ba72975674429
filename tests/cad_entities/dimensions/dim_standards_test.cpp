// The list of dimension standards built from "SysDimen.ini" and
// "StdDimen.ini" in temporary folders: the built-ins with their overrides,
// system and user standards, codes, saving and removing with the exact text
// written, and values without a name that read back as they were.
#include "modeling/cad_entities/dimensions/dim_standards.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modeling/appstate/appstate.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "tests/base/language_file.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/program_texts.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::FolderRoots;
using torvex::test::NumberedLanguageFile;
using torvex::test::ReadFileBytes;
using torvex::test::TempDir;
using torvex::test::WriteEnglishTexts;
using torvex::test::WriteFileBytes;

// A font table of two fonts besides the stroke font.
class Fonts : public AppSettingsServices {
  public:
    // Ids other than the stroke font and 3 fall through to "Arial", so the fake never reports a
    // missing font.
    std::string font_GetName(int16_t id) const override {
        return id == DIM_STROKE_FONT ? "Plotter" : (id == 3 ? "Courier New" : "Arial");
    }
    // Inverse of font_GetName for the three names. An unknown name gives 2 instead of failing, so
    // a test that wants to prove a name was looked up has to use "Courier New" (3) or "Plotter".
    int16_t font_Find(const std::string& name) const override {
        return name == "Plotter" ? DIM_STROKE_FONT : (name == "Courier New" ? 3 : 2);
    }
};

// Gives each test its own settings folders and font table. The destructor clears the services
// pointer while fonts_ is still alive, and puts back the tolerance mode, because building a list
// can change the global DefaultDimStyle. dir_ must stay declared before roots_, which is
// initialised from its path.
class DimStandards : public ::testing::Test {
  protected:
    DimStandards() { app_SetServices(&fonts_); }
    ~DimStandards() override {
        app_SetServices(nullptr);
        DefaultDimStyle.ToleranceMode = savedMode_;
    }

    static std::string PathOf(short fileId) { return FILE_GetFilePath(FOLDERID_ENVIRON, fileId); }
    // The parent folder is created first because the temporary folder starts out without it. Call
    // this before building the list, which reads the files in its constructor.
    static void Write(short fileId, const std::string& text) {
        const std::string path = PathOf(fileId);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, text);
    }
    // Id 22 is "SysDimen.ini" and id 21 is "StdDimen.ini", the file that saving writes to.
    static std::string System() { return PathOf(22); }
    static std::string User() { return PathOf(21); }

    TempDir dir_;
    FolderRoots roots_{dir_.path().string()};
    Fonts fonts_;
    // Read when the fixture is constructed, before a test body can build a list that changes the
    // mode.
    int16_t savedMode_ = DefaultDimStyle.ToleranceMode;
};

// Puts a CR before each LF, so "a\nb" becomes "a\r\nb". The input must hold bare LFs only; one
// that already follows a CR would get a second CR.
std::string Crlf(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

// In code order: the name of code c is at index c - 1, so "Dual Side" at index 5 has code 6.
const char* const kBuiltinNames[] = {
    "ANSI", "DIN", "ISO", "JIS", "Architecture", "Dual Side", "Dual Stacked", "Stacked Fraction", "Fraction"};

TEST_F(DimStandards, WithoutFilesTheNineBuiltinsWithTheirDefaults) {
    const DimStdDefs list;
    ASSERT_EQ(list.GetCount(), 9);
    for (uint16_t code = 1; code <= 9; ++code) {
        // GetAt takes a position counted from 0, while codes start at 1. The two run in step here
        // only because the list holds nothing but the built-ins.
        const DimStdEntry* e = list.GetAt(code - 1);
        EXPECT_EQ(e->Record.StandardCode, code);
        EXPECT_STREQ(e->Record.Name, kBuiltinNames[code - 1]);
        EXPECT_STREQ(dim_BuiltinStandardSection(code), kBuiltinNames[code - 1]);
        EXPECT_EQ(e->Editable, 0);
        DimStyleRecord builtin;
        dim_InitStyleRecord(&builtin, code);
        EXPECT_DOUBLE_EQ(e->Record.ArrowLength, builtin.ArrowLength) << code;
        EXPECT_EQ(e->Record.TextPlacement, builtin.TextPlacement) << code;
    }
    // Positions just past either end give null, so 9 is already outside a list of nine.
    EXPECT_EQ(list.GetAt(9), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    int index = -1;
    // Names are found whatever their case, and the position comes back through the second
    // argument, which may be null when it isn't wanted.
    EXPECT_EQ(list.FindByName("dual side", &index), list.GetAt(5));
    EXPECT_EQ(index, 5);
    EXPECT_EQ(list.FindByCode(9, nullptr), list.GetAt(8));
    EXPECT_EQ(list.FindByName("Metric", nullptr), nullptr);
    EXPECT_EQ(list.NextFreeCode(), 10);
}

TEST_F(DimStandards, SystemAndUserStandards) {
    // A standard of one's own needs both a line under "Index" and a section of its name. The
    // override of the built-in ISO works from its section alone, without an "Index" line.
    Write(22,
          "[Index]\nShop=dbg\nGone=dbg\n"
          "[ISO]\nArrowLength=0.5\nEditable=TRUE\nArrowType=Frame Circle\n"
          "[Shop]\nTextOffset=0.2\nTextPlacement=under\nFontName=Courier New\n");
    Write(21,
          "[Index]\nMine=dbg\niso=dbg\nLost=dbg\n"
          "[Mine]\nNextOffset=2*0.25\n"
          "[iso]\nArrowLength=9\n");
    {
        // The capture has to exist before the list, since the skipped standards are reported while
        // the list is being built.
        torvex::test::LogCapture log;
        const DimStdDefs list;
        // One line for each damaged file: "Gone" and "Lost" have no section,
        // and "iso" is ISO's name again.
        EXPECT_TRUE(log.Contains("SysDimen.ini: 1 dimension standards skipped")) << log.Text();
        EXPECT_TRUE(log.Contains("StdDimen.ini: 2 dimension standards skipped")) << log.Text();
        // Counts every "skipped" in the log, so a message per lost name (three here) would fail
        // where one per file (two) passes.
        size_t lines = 0;
        for (size_t at = log.Text().find("skipped"); at != std::string::npos;
             at = log.Text().find("skipped", at + 1))
            ++lines;
        EXPECT_EQ(lines, 2u) << log.Text();
        // Nine built-ins plus "Shop" and "Mine"; the three skipped names add nothing.
        ASSERT_EQ(list.GetCount(), 11);
        const DimStdEntry* iso = list.FindByCode(DIM_STD_ISO, nullptr);
        EXPECT_DOUBLE_EQ(iso->Record.ArrowLength, 0.5);  // the override, not the user's "iso"
        EXPECT_EQ(iso->Record.ArrowType, 8);
        EXPECT_EQ(iso->Editable, 0);  // whatever the file says

        const DimStdEntry* shop = list.FindByName("SHOP", nullptr);
        ASSERT_NE(shop, nullptr);
        // The first code after the built-ins. System standards are numbered before the user's,
        // which is why "Mine" gets 11.
        EXPECT_EQ(shop->Record.StandardCode, 10);
        EXPECT_EQ(shop->Editable, 0);  // a system standard
        EXPECT_DOUBLE_EQ(shop->Record.TextOffset, 0.2);
        EXPECT_EQ(shop->Record.TextPlacement, DIM_PLACE_UNDER);
        // The file holds the font's name, not its index; font_Find turns "Courier New" into 3.
        EXPECT_EQ(shop->Record.FontIndex, 3);

        const DimStdEntry* mine = list.FindByName("Mine", nullptr);
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(mine->Record.StandardCode, 11);
        // The section has no "Editable" key, yet a standard from the user's file comes out
        // editable.
        EXPECT_EQ(mine->Editable, 1);
        EXPECT_EQ(mine->Record.LeaderPresent, 0);
        // A number may be written as an expression: 2*0.25 reads as 0.5.
        EXPECT_DOUBLE_EQ(mine->Record.NextOffset, 0.5);
        // The fallback is the built-in ISO value, not the 0.5 that the system file sets for ISO in
        // this same list.
        EXPECT_DOUBLE_EQ(mine->Record.ArrowLength, 0.38);  // ISO's for what the section lacks
        EXPECT_EQ(mine->Record.TextPlacement, DIM_PLACE_OVER);
        EXPECT_EQ(list.FindByName("Lost", nullptr), nullptr);
    }
    // The user's file loses the "Index" line without its section; the
    // system file is never written.
    EXPECT_EQ(ReadFileBytes(User()).find("Lost"), std::string::npos);
    EXPECT_NE(ReadFileBytes(System()).find("Gone=dbg"), std::string::npos);
}

// A built-in standard shows the name the language gives it, but its
// overrides stay in its fixed section whatever the language.
TEST_F(DimStandards, BuiltinOverridesComeFromTheFixedSection) {
    // Text number n is stored at index n - 1, so 4119 entries are just enough to hold text 4119.
    std::vector<std::string> texts(4119);
    texts[4119 - 1] = "ISO Metric";
    WriteEnglishTexts((dir_.path() / "share").string(), NumberedLanguageFile(texts));
    // The texts must be loaded after the language file is written and before the list is built,
    // because the list takes its display names while it is constructed.
    ASSERT_NE(IString_Init(), 0);
    // The section under the display name is a decoy: an ArrowLength of 9 would show that overrides
    // were looked up by the translated name.
    Write(22, "[ISO]\nArrowLength=0.5\n[ISO Metric]\nArrowLength=9\n");
    {
        const DimStdDefs list;
        const DimStdEntry* iso = list.FindByCode(DIM_STD_ISO, nullptr);
        EXPECT_STREQ(iso->Record.Name, "ISO Metric");
        EXPECT_DOUBLE_EQ(iso->Record.ArrowLength, 0.5);
        // A text the language lacks leaves the fixed name.
        EXPECT_STREQ(list.FindByCode(DIM_STD_DIN, nullptr)->Record.Name, "DIN");
    }
    IString_Term();
}

// A value that does not read keeps the built-in value of the code; the rest
// of the section still counts.
TEST_F(DimStandards, UnreadableValuesKeepTheBuiltinValues) {
    // Each bad line fails in its own way: a broken expression, a word that is neither TRUE nor
    // FALSE, an empty value, a number too large for a double, and a line without "=". The good
    // TextOffset stands among them to show that reading goes on.
    Write(22,
          "[ANSI]\nArrowLength=oops(\nTextOffset=0.3\nDimLeadingZeros=perhaps\nArrowLeader=\n"
          "FontHeight=1e999\nthis line is no entry\n");
    const DimStdDefs list;
    const DimStdEntry* ansi = list.FindByCode(DIM_STD_ANSI, nullptr);
    EXPECT_DOUBLE_EQ(ansi->Record.ArrowLength, 0.125);
    EXPECT_DOUBLE_EQ(ansi->Record.TextOffset, 0.3);
    EXPECT_EQ(ansi->Record.DimLeadingZeros, 0);
    EXPECT_DOUBLE_EQ(ansi->Record.ArrowLeader, 0.375);
    EXPECT_DOUBLE_EQ(ansi->Record.FontHeight, 0.25);
}

TEST_F(DimStandards, ToolsToleranceModeSetsTheBuiltinLowerTolerance) {
    // File id 0 holds the general settings. Building the list copies this mode into the global
    // DefaultDimStyle, which the fixture restores afterwards.
    Write(0, "[DefaultDim]\nDimLinearTextTol=4\n");
    const DimStdDefs list;
    EXPECT_EQ(DefaultDimStyle.ToleranceMode, 4);
    EXPECT_DOUBLE_EQ(list.FindByCode(DIM_STD_JIS, nullptr)->Record.LowerTolerance, 0.001);
}

TEST_F(DimStandards, SavingWritesEveryKeyAndRemovingDeletesThem) {
    DimStdDefs list;
    DimStdEntry e;
    dim_InitStyleRecord(&e.Record, DIM_STD_ISO);
    e.Editable = 1;
    e.Record.SetName("Shop");
    e.Record.ArrowType = 10;                    // a style without a name
    e.Record.TextPlacement = DIM_PLACE_SCREEN;  // a placement without a name
    e.Record.FontIndex = 3;
    // Written in decimal: 0x48 is 64 + 8, the "DimFlags=72" below.
    e.Record.DimFlags = 0x48;
    ASSERT_TRUE(list.AddNew(e));
    // AddNew replaces the ISO code that dim_InitStyleRecord put in the record with the next free
    // one, 10 after the nine built-ins.
    EXPECT_EQ(list.FindByName("Shop", nullptr)->Record.StandardCode, 10);
    ASSERT_TRUE(list.Save(*list.FindByName("Shop", nullptr)));
    // The test reads the file's raw bytes, so pending changes must reach the disk first.
    IniFile_FlushAll();
    // The settings writer ends lines with CR LF and sets sections apart by an empty line.
    EXPECT_EQ(ReadFileBytes(User()), Crlf("\n"
                                          "[Shop]\n"
                                          "Editable=TRUE\n"
                                          "TextOffset=0.0880000000000000\n"
                                          "ExtensionOver=0.0500000000000000\n"
                                          "NextOffset=0.3750000000000000\n"
                                          "FirstOffset=0.3750000000000000\n"
                                          "ArrowLeader=0.3750000000000000\n"
                                          "ExtensionGap=0.0000000000000000\n"
                                          "DimLeadingZeros=TRUE\n"
                                          "DimTrailingZeros=FALSE\n"
                                          "TolLeadingZeros=TRUE\n"
                                          "TolTrailingZeros=FALSE\n"
                                          "DimLineInside=FALSE\n"
                                          "TolTextSizePct=1.0000000000000000\n"
                                          "ArrowType=10\n"
                                          "ArrowHeight=0.1250000000000000\n"
                                          "ArrowLength=0.3800000000000000\n"
                                          "UpperTolerance=0.0010000000000000\n"
                                          "LowerTolerance=-0.0010000000000000\n"
                                          "TextPlacement=5\n"
                                          "WitnessStart=TRUE\n"
                                          "WitnessEnd=TRUE\n"
                                          "FontName=Courier New\n"
                                          "FontStyle=0\n"
                                          "FontHeight=0.2500000000000000\n"
                                          "DimFlags=72\n"
                                          "LeaderPresent=FALSE\n"
                                          "\n"
                                          "[Index]\n"
                                          "Shop=dbg\n"));
    {
        // Read back: the nameless values come back as they were.
        const DimStdDefs again;
        // The code isn't among the saved keys; it is given out again when the file is loaded.
        const DimStdEntry* shop = again.FindByName("Shop", nullptr);
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->Record.ArrowType, 10);
        EXPECT_EQ(shop->Record.TextPlacement, DIM_PLACE_SCREEN);
        EXPECT_EQ(shop->Record.FontIndex, 3);
        EXPECT_EQ(shop->Record.DimFlags, 0x48);
        EXPECT_EQ(shop->Editable, 1);
    }
    ASSERT_TRUE(list.RemoveByCode(10));
    EXPECT_EQ(list.FindByName("Shop", nullptr), nullptr);
    EXPECT_FALSE(list.RemoveByCode(10));
    IniFile_FlushAll();
    // Searching for the bare name covers both places it was written, the section heading and the
    // "Index" line.
    const std::string after = ReadFileBytes(User());
    EXPECT_EQ(after.find("Shop"), std::string::npos) << after;
}

TEST_F(DimStandards, NamesASettingsFileCannotHoldAreNotSaved) {
    // Starts without the built-ins, so nothing but the names below can decide the result.
    DimStdDefs list(DimStdDefs::Empty{});
    // Each name would break the file's syntax as a section heading or as a key under "Index": "]"
    // closes a heading early, "=" splits the key, a line break cuts the entry in two, and a
    // leading "[" makes the key look like a heading.
    for (const char* name : {"", "a]b", "x=y", "two\nlines", "[s"}) {
        DimStdEntry e;
        e.Record.SetName(name);
        EXPECT_FALSE(list.Save(e)) << name;
    }
    // The refusal comes before anything is written, so not even an empty file appears.
    EXPECT_FALSE(std::filesystem::exists(User()));
}

TEST_F(DimStandards, FreeCodesStartAboveTheCount) {
    DimStdDefs list(DimStdDefs::Empty{});
    // Add keeps the code it is given, unlike AddNew, which lets the test leave gaps in the
    // numbering.
    auto add = [&](const char* name, uint16_t code) {
        DimStdEntry e;
        e.Record.SetName(name);
        e.Record.StandardCode = code;
        return list.Add(e);
    };
    for (uint16_t code = 1; code <= 9; ++code) {
        ASSERT_TRUE(add(kBuiltinNames[code - 1], code));
    }
    // Refused for its name alone, as code 20 is free.
    EXPECT_FALSE(add("iso", 20));  // names compare without case
    ASSERT_TRUE(add("First", 10));
    EXPECT_EQ(list.NextFreeCode(), 11);
    ASSERT_TRUE(list.RemoveByCode(10));
    ASSERT_TRUE(add("Second", 11));
    EXPECT_EQ(list.NextFreeCode(), 12);  // 10 is below the count + 1
    ASSERT_TRUE(add("Third", 12));
    // Eleven entries now, so the search starts at 12, finds it taken by "Third" and moves on to
    // 13.
    EXPECT_EQ(list.NextFreeCode(), 13);
    DimStdEntry e;
    e.Record.SetName("Fourth");
    ASSERT_TRUE(list.AddNew(e));
    EXPECT_EQ(list.FindByName("Fourth", nullptr)->Record.StandardCode, 13);
    // The name is already in the list, so a new code doesn't help. Position 99 fails because the
    // list has only twelve entries.
    EXPECT_FALSE(list.AddNew(e));
    EXPECT_FALSE(list.ReplaceAt(99, e));
}

TEST(DimTextPlacement, NamesAndCodes) {
    const char* const names[] = {"<unknown>", "Horizontal", "Break In", "Over", "Under"};
    for (int code = 0; code <= 4; ++code) {
        EXPECT_STREQ(dim_GetTextPlacementName(code, nullptr, 0), names[code]);
        EXPECT_EQ(dim_TextPlacementFromName(names[code]), code);
    }
    // Room for five characters and the terminator: the name is cut to fit and still ends properly,
    // and the caller's buffer is what comes back.
    char out[6] = "xxxxx";
    EXPECT_EQ(dim_GetTextPlacementName(1, out, sizeof out), out);
    EXPECT_STREQ(out, "Horiz");
    // Code 5 has no name and gives an empty text, not "<unknown>", which belongs to code 0. That
    // is why a standard with this placement is saved with the number.
    EXPECT_STREQ(dim_GetTextPlacementName(5, nullptr, 0), "");
    EXPECT_EQ(dim_TextPlacementFromName("OVER"), 3);
    // An unknown name and null both read as 0, the code of "<unknown>", so the result can't tell
    // them apart.
    EXPECT_EQ(dim_TextPlacementFromName("Sideways"), 0);
    EXPECT_EQ(dim_TextPlacementFromName(nullptr), 0);
}

TEST(DimProgramList, HeldUntilReplaced) {
    EXPECT_EQ(dim_Standards(), nullptr);
    auto list = std::make_unique<DimStdDefs>(DimStdDefs::Empty{});
    // Kept only to compare addresses. The program list owns the object after the move, so raw must
    // not be followed once the list is replaced.
    DimStdDefs* raw = list.get();
    dim_SetStandards(std::move(list));
    EXPECT_EQ(dim_Standards(), raw);
    // Passing null empties the program-wide pointer again, the state this test itself expects at
    // its start.
    dim_SetStandards(nullptr);
    EXPECT_EQ(dim_Standards(), nullptr);
}

}  // namespace
