// The font table from injected family lists, the lookups between names, ids
// and positions, the rescue file, Windows names through the shipped stand-in
// table, and the selection cache of win2d_SetFont.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/txt.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "tests/support/temp_dir.h"
#include "tests/win2d/win2d_fixture.h"

namespace torvex::test {
namespace {

class FontsTest : public Win2dTest {
  protected:
    void TearDown() override {
        font_SetFamilySource(nullptr);
        std::remove(FILE_GetTempFilePath("fontlog.ini").c_str());
        std::remove(FILE_GetLogFilePath("fonttrace.log").c_str());
        std::remove(StandInPath().c_str());
        std::remove(RescuePath().c_str());
        Win2dTest::TearDown();
    }
    void Load(std::vector<FontFamilyInfo> families) {
        // The list is captured by value because the source stays installed after Load returns and
        // its parameter is gone.
        font_SetFamilySource([families] { return families; });
        font_LoadFonts();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int i = 0; i < font_Table().GetCount(); ++i)
            names.push_back(font_Table().GetItem(i).name);
        return names;
    }
    static std::string StandInPath() { return FILE_GetProgramDataFolder() + "Fonts/FontSubstitutes.txt"; }
    static std::string RescuePath() { return FILE_GetFolderPathEx(FOLDERID_ENVIRON, "fonts"); }
    static void Write(const std::string& path, const std::string& text) {
        // Cutting after the last slash leaves the folder part of the path, which may not exist yet
        // when the file is written.
        FILE_CreateFolder(path.substr(0, path.rfind('/') + 1));
        WriteFileBytes(path, text);
    }
};

TEST_F(FontsTest, TrueTypeFirstThenByNameWithPositionsAsIds) {
    Load({{"Wingdings", true}, {"Courier", false}});
    EXPECT_EQ(Names(), (std::vector<std::string>{"MS Sans Serif", "Plotter", "Wingdings", "Courier"}));
    // Ids equal positions except for Plotter, which sits at position 1 but carries the id 32000.
    const int16_t ids[] = {0, 32000, 2, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(font_Table().GetItem(i).id, ids[i]) << i;
    EXPECT_EQ(font_Table().GetItem(2).trueType, 4);
    EXPECT_EQ(font_Table().GetItem(3).trueType, 0);
    EXPECT_EQ(win2d_GetDefaultFontIndex(), 0);

    // A second load replaces the table. The TrueType pair Alpha, beta comes before the pair Mono,
    // Zed, with names sorted inside each group.
    Load({{"Zed", false}, {"beta", true}, {"Alpha", true}, {"Mono", false}});
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"MS Sans Serif", "Plotter", "Alpha", "beta", "Mono", "Zed"}));
}

TEST_F(FontsTest, SystemMsSansSerifGivesEntryZeroItsId) {
    // The system's own MS Sans Serif is not TrueType, so it sorts behind Arial and Tahoma to
    // position 4. Entry 0 keeps its place but takes that id, so a search by name and a search by
    // id meet at the same font.
    Load({{"Tahoma", true}, {"MS Sans Serif", false}, {"Arial", true}});
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"MS Sans Serif", "Plotter", "Arial", "Tahoma", "MS Sans Serif"}));
    EXPECT_EQ(font_Table().GetItem(0).id, 4);
    EXPECT_EQ(font_Find("MS Sans Serif"), 4);
    EXPECT_EQ(font_GetName(4), "MS Sans Serif");
}

TEST_F(FontsTest, DuplicateFamiliesAreAddedOnceAndTraced) {
    Write(FILE_GetTempFilePath("fontlog.ini"), "[Fonts]\r\nLogFontLoading=TRUE\r\n");
    Load({{"Wingdings", true}, {"Courier", false}, {"Wingdings", true}});
    EXPECT_EQ(font_Table().GetCount(), 4);
    const std::string trace = ReadFileBytes(FILE_GetLogFilePath("fonttrace.log"));
    // The skip is logged after Courier, so the trace follows the order of the source and not the
    // sorted table. The logged numbers are one above the final positions here: Wingdings is at 2
    // and is logged as 3.
    EXPECT_EQ(trace,
              "Font loaded: [  3] = 'Wingdings'\r\nFont loaded: [  4] = 'Courier'\r\n"
              "Duplicate Font skipped: 'Wingdings'\r\n");
}

TEST_F(FontsTest, NoTraceUnlessAsked) {
    Load({{"Wingdings", true}});
    EXPECT_FALSE(FILE_Exists(FILE_GetLogFilePath("fonttrace.log")));
}

TEST_F(FontsTest, LookupsByNameIdAndPosition) {
    // The character '<' sorts before the letters, which puts the marked family ahead of Arial
    // among the TrueType fonts.
    Load({{"Arial", true}, {"Courier", false}, {"<OOutline", true}});
    // Positions: 0 MS Sans Serif, 1 Plotter, 2 <OOutline, 3 Arial, 4 Courier.
    EXPECT_EQ(font_IndexByName("Arial"), 3);
    // A null name gives Arial's position, whereas an unknown name gives 0.
    EXPECT_EQ(font_IndexByName(nullptr), 3);
    EXPECT_EQ(font_IndexByName("arial"), 0);  // case matters
    EXPECT_EQ(font_DefaultIndex(), 3);
    // font_Find answers with an id, not a position: Plotter is at 1 but gives 32000.
    EXPECT_EQ(font_Find("Plotter"), 32000);
    EXPECT_EQ(font_Find("Courier"), 4);
    EXPECT_EQ(font_Find("Outline"), 2);  // found without its marker
    EXPECT_EQ(font_GetName(2), "Outline");
    EXPECT_EQ(font_GetName(0), "UNDEFINED");  // entry 0 is never matched
    EXPECT_EQ(font_GetName(99), "UNDEFINED");
    EXPECT_EQ(font_IdOfIndex(1), 32000);
    EXPECT_EQ(font_IdOfIndex(3), 3);
    // A position outside the table gives id 0, while an unknown id gives position 1, the place of
    // Plotter.
    EXPECT_EQ(font_IdOfIndex(50), 0);
    EXPECT_EQ(font_IndexOfId(32000), 1);
    EXPECT_EQ(font_IndexOfId(4), 4);
    EXPECT_EQ(font_IndexOfId(77), 1);
    // Positions just below and just above the table give an empty entry instead of reading out of
    // bounds.
    EXPECT_EQ(font_Table().GetItem(-1).name[0], '\0');
    EXPECT_EQ(font_Table().GetItem(5).id, 0);
}

TEST_F(FontsTest, RescueFileForMissingDocumentFonts) {
    Load({{"Arial", true}, {"Courier", false}});
    // Here Arial is 2 and Courier is 3. The line without a comma is passed over and does not stop
    // the reading.
    Write(RescuePath(), "no comma here\r\nOld Font,Courier\r\nGone,Missing\r\nGone,Courier\r\n");
    EXPECT_EQ(font_Find("Old Font"), 3);
    // The first matching line's substitute is missing (its lookup gives 0):
    // the remaining lines are read and the next match is taken.
    EXPECT_EQ(font_Find("Gone"), 3);
    EXPECT_EQ(font_Find("Unknown"), 2);  // Arial
    // The files are read once per loading of the table.
    Write(RescuePath(), "Gone,Missing\r\n");
    // The rewritten file is not seen until the table is loaded again. After that, Gone leads to
    // Missing alone and falls back to Arial at 2.
    EXPECT_EQ(font_Find("Gone"), 3);
    Load({{"Arial", true}, {"Courier", false}});
    EXPECT_EQ(font_Find("Gone"), 2);
    std::remove(RescuePath().c_str());
    Load({{"Courier", false}});
    EXPECT_EQ(font_Find("Unknown"), 0);  // no Arial either
}

TEST_F(FontsTest, WindowsNamesStandForTheirInstalledFamilies) {
    // The list must exist before Load, because its Windows names become entries of the table.
    // Times New Roman gets no entry, since its substitute is not among the installed families.
    Write(StandInPath(),
          "Arial,Liberation Sans\r\nCourier New,Liberation Mono\r\nTimes New Roman,Not There\r\n");
    Load({{"Liberation Sans", true}, {"Liberation Mono", true}, {"DejaVu Sans", true}});
    EXPECT_EQ(Names(), (std::vector<std::string>{"MS Sans Serif", "Plotter", "Arial", "Courier New",
                                                 "DejaVu Sans", "Liberation Mono", "Liberation Sans"}));
    EXPECT_EQ(font_DefaultIndex(), 2);
    // The table shows the Windows name, but the font that is made uses the installed family behind
    // it.
    EXPECT_EQ(font_FamilyOf("Arial"), "Liberation Sans");
    EXPECT_EQ(font_FamilyOf("DejaVu Sans"), "DejaVu Sans");
    EXPECT_EQ(win2d_MakeFont(2, 12, 0).family().toStdString(), "Liberation Sans");
}

TEST_F(FontsTest, SetFontCachesTheLastSelection) {
    Load({{"Arial", true}});
    win2d_SetFont(2, 20, 1);
    ASSERT_TRUE(dc_->hasFont);
    EXPECT_EQ(win2d_DCFont(*dc_).pixelSize(), 20);
    EXPECT_TRUE(win2d_DCFont(*dc_).bold());
    // Changing the size behind the cache's back shows whether the next call reaches the port: 5
    // survives a cached call and a real selection brings back 20.
    win2d_DCFont(*dc_).setPixelSize(5);  // a second identical selection does not touch the port
    win2d_SetFont(2, 20, 1);
    EXPECT_EQ(win2d_DCFont(*dc_).pixelSize(), 5);
    win2d_SetFont(2, 20, 0x81);  // 0x80 forces it
    EXPECT_EQ(win2d_DCFont(*dc_).pixelSize(), 20);
    // Style 6 is 2 for italic plus 4 for underline; bold is 1.
    win2d_SetFont(2, 14, 6);
    EXPECT_EQ(win2d_DCFont(*dc_).pixelSize(), 14);
    EXPECT_TRUE(win2d_DCFont(*dc_).italic());
    EXPECT_TRUE(win2d_DCFont(*dc_).underline());
    // The table holds positions 0 to 2, so 3 is the first one outside it. The earlier selection
    // stays in force.
    win2d_SetFont(3, 30, 0);  // outside the table: nothing
    win2d_SetFont(-1, 30, 0);
    EXPECT_EQ(win2d_DCFont(*dc_).pixelSize(), 14);
}

TEST_F(FontsTest, PrintingScalesTheSize) {
    Load({{"Arial", true}});
    globals->Printing = 1;
    globals->PrintScale = 2.5f;
    win2d_SetFont(2, 10, 0);
    // 10 times the print scale of 2.5 gives 25 pixels.
    EXPECT_EQ(win2d_DCFont(*dc_).pixelSize(), 25);
}

TEST_F(FontsTest, MetricsOfThePortsFont) {
    Load({{"Liberation Sans", true}});
    win2d_SetFont(2, 40, 0);
    int16_t ascent = 0, descent = 0;
    win2d_GetFontMetrics(&ascent, &descent);
    // The limits are loose because exact metrics depend on the font engine; they only tie the
    // results to a 40-pixel font.
    EXPECT_GT(ascent, 25);
    EXPECT_LT(ascent, 45);
    EXPECT_GT(descent, 3);
    // Either result may be left out by passing null.
    win2d_GetFontMetrics(nullptr, nullptr);
}

}  // namespace
}  // namespace torvex::test
