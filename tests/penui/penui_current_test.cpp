// The current pen and fill: start-up from the preferences file, the weight
// tables and the selection queries with their mixed-value bits.
#include <cmath>

#include "tests/penui/penui_fixture.h"

namespace torvex::test {
namespace {

using PenCurrent = PenTest;

TEST_F(PenCurrent, StartUpReadsTheDefaultsAndFallsBackForAMissingFillColour) {
    // The settings cover three situations: values to take over, a zero length that must be
    // refused, and a fill section without a colour.
    WritePrefs(
        "[DefaultPen]\nPenColor=0,0,255\nPenWeight=2.5\nPenPattern=3\nPenArrowStartStyle=4\n"
        "PenArrowStartShow=TRUE\nPenArrowLength=0\nPenArrowWidth=0.3\n[DefaultFill]\nFillPattern=8\n");
    penui_LoadDefaults();
    const LineFont& pen = globals->DefaultPen;
    EXPECT_EQ(pen.GetColor(), Color8(0, 0, 255));
    EXPECT_FLOAT_EQ(pen.GetWeight(), 2.5f);
    EXPECT_EQ(pen.GetPattern(), 3);
    // Style 0 means that the pen refers to no style.
    EXPECT_EQ(pen.GetPenStyle(), 0);
    EXPECT_EQ(pen.GetArrowStartStyle(), 4);
    EXPECT_TRUE(pen.GetArrowStartShow());
    EXPECT_FLOAT_EQ(pen.GetArrowLength(), 0.25f) << "a length of 0 is not taken";
    EXPECT_FLOAT_EQ(pen.GetArrowWidth(), 0.3f);
    // No "FillColor": the fill takes the pen colour read before it.
    EXPECT_EQ(globals->FillColor, Color8(0, 0, 255));
    EXPECT_EQ(fake_.DefaultFillPattern(), 8);
    // The numbers are positions in the menus, not the stored values: blue is item 7 in both colour
    // menus, while fill pattern 8 and pen pattern 3 each happen to be item 4.
    EXPECT_EQ(CheckedItems(PENUI_MENU_COLOR), std::vector<int>{7});
    EXPECT_EQ(CheckedItems(PENUI_MENU_FILL_COLOR), std::vector<int>{7});
    EXPECT_EQ(CheckedItems(PENUI_MENU_FILL_PATTERN), std::vector<int>{4});
    EXPECT_EQ(CheckedItems(PENUI_MENU_PATTERN), std::vector<int>{4});
}

TEST_F(PenCurrent, AStoredPenEqualToAStyleRefersToIt) {
    fake_.MakeStyles({"Red thick"});
    LineFont style;
    style.SetColor(Color8(200, 0, 0));
    style.SetWeight(3.0f);
    // Styles are numbered from 1, so the element at index 9 is style 10. The number 0 stays free
    // for a pen without a style.
    fake_.styles[9].pen = style;
    WritePrefs("[DefaultPen]\nPenColor=200,0,0\nPenWeight=3\n");
    penui_LoadDefaults();
    // The file names no style. Loading finds it by comparing the pen just read, here red with
    // weight 3, with the stored styles.
    EXPECT_EQ(globals->DefaultPen.GetPenStyle(), 10);
    // Style 10 is checked at item 24, since the style entries do not start at the top of this
    // menu.
    EXPECT_EQ(CheckedItems(PENUI_MENU_STYLE), std::vector<int>{24});
    // A missing colour falls back to the foreground colour (black here): no style matches.
    WritePrefs("[DefaultPen]\nPenWeight=3.5\n");
    // This second load also shows that the reference to style 10 from the first one does not
    // linger.
    penui_LoadDefaults();
    EXPECT_EQ(globals->DefaultPen.GetPenStyle(), 0);
    EXPECT_EQ(globals->DefaultPen.GetColor(), Color8(0, 0, 0));
}

TEST_F(PenCurrent, WeightTables) {
    // A case with one pen is checked strictly, including that no second pen exists. A case with
    // more lists only samples, which are searched for by label in a full table of eight.
    struct Case {
        const char* what;
        int16_t unit;
        const char* section;
        std::vector<std::pair<const char*, double>> pens;  // label, inches (pens 1..)
    };
    // Weights are kept in inches whatever the drawing unit. Metric entries are divided by 25.4, so
    // 0.5 becomes about 0.0197. File entries in a feet drawing are multiplied by 12, so 0.5
    // becomes 6.0, but the built-in imperial pens are inches already and stay as they are. The
    // entry 1e999 exceeds a double and is read as infinity.
    const std::vector<Case> cases = {
        {"ten metric entries: the first eight",
         UNIT_MM,
         "[MetricPens]\na=0.1\nb=0.2\nc=0.3\nd=0.4\ne=0.5\nf=0.6\ng=0.7\nh=0.8\ni=0.9\nj=1.0\n",
         {{"a", 0.1 / 25.4}, {"h", 0.8 / 25.4}}},
        {"a first entry of 0 is skipped",
         UNIT_MM,
         "[MetricPens]\nzero=0\nthin=0.5\n",
         {{"thin", 0.5 / 25.4}}},
        {"junk, negative and non-finite entries are skipped",
         UNIT_INCH,
         "[ImperialPens]\nword=abc\nneg=-0.01\nhuge=1e999\nok=0.02\n",
         {{"ok", 0.02}}},
        {"metric built-ins",
         UNIT_MM,
         "",
         {{"0.18mm", 0.18 / 25.4}, {"0.35", 0.35 / 25.4}, {"2.00", 2.0 / 25.4}}},
        {"imperial built-ins in a feet drawing",
         UNIT_FOOT,
         "",
         {{"0.002\"", 0.002}, {"0.010", 0.010}, {"0.050", 0.050}}},
        {"imperial values in the drawing unit", UNIT_FOOT, "[ImperialPens]\nwide=0.5\n", {{"wide", 6.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The unit has to be set before loading, because it decides which section is read and how
        // its values are converted.
        SetUnit(c.unit);
        WritePrefs(c.section);
        IniFile ini(Prefs(), true);
        penui_LoadWeightTable(ini);
        if (c.pens.size() == 1) {
            // Skipped entries leave no gap: the first valid one becomes pen 1, even after three
            // bad ones.
            ASSERT_NE(penui_FindWeightEntry(1), nullptr);
            EXPECT_STREQ(penui_GetWeightLabel(1, nullptr, 0), c.pens[0].first);
            EXPECT_NEAR(penui_GetTableWeight(1), c.pens[0].second, 1e-6);
            // The case before may have filled all eight pens, so this also proves that loading
            // clears the old table.
            EXPECT_EQ(penui_FindWeightEntry(2), nullptr);
            continue;
        }
        for (const auto& [label, inches] : c.pens) {
            bool found = false;
            for (int16_t n = 1; n <= PEN_MAX_WTS; ++n) {
                // A null label marks a pen that does not exist, so it must be tested before it is
                // made into a string.
                const char* l = penui_GetWeightLabel(n, nullptr, 0);
                if (l != nullptr && std::string(l) == label) {
                    found = true;
                    EXPECT_NEAR(penui_GetTableWeight(n), inches, 1e-6) << label;
                }
            }
            EXPECT_TRUE(found) << label;
        }
        // Eight is the limit: even with ten entries in the file there is no pen 9, and asking for
        // its weight gives 0 rather than an error.
        EXPECT_NE(penui_FindWeightEntry(8), nullptr);
        EXPECT_EQ(penui_GetTableWeight(9), 0.0f);
        EXPECT_EQ(penui_FindWeightEntry(9), nullptr);
    }
    SetUnit(UNIT_INCH);
    WritePrefs("");
    IniFile ini(Prefs(), true);
    penui_LoadWeightTable(ini);
    EXPECT_TRUE(penui_IsTableWeight(2, 0.005f));
    // The sign counts: a negative weight does not match the pen of the same size.
    EXPECT_FALSE(penui_IsTableWeight(2, -0.005f));
    // The buffer holds three characters and the terminator, so the label 0.002" is cut to "0.0"
    // and still ends properly.
    char small[4];
    EXPECT_STREQ(penui_GetWeightLabel(1, small, sizeof small), "0.0");
}

TEST_F(PenCurrent, AUnitChangeReloadsTheTableAndTheWeightMenuTexts) {
    WritePrefs("[ImperialPens]\nfine=0.004\n");
    penui_RegisterMenus();
    penui_LoadDefaults();
    char text[64];
    gMainMenuBar->GetItemText(PENUI_MENU_WEIGHT, 1, text, sizeof text);
    EXPECT_STREQ(text, "fine");
    // Changing the unit alone is not enough for the menu; the call after it reloads the table and
    // rewrites the texts.
    SetUnit(UNIT_MM);
    UNIT_AfterUnitChange();
    gMainMenuBar->GetItemText(PENUI_MENU_WEIGHT, 1, text, sizeof text);
    // The file has only an imperial section, so the metric drawing gets the built-in pens, from
    // 0.18mm in item 1 to 2.00 in item 8.
    EXPECT_STREQ(text, "0.18mm");
    gMainMenuBar->GetItemText(PENUI_MENU_WEIGHT, 8, text, sizeof text);
    EXPECT_STREQ(text, "2.00");
    penui_UnregisterMenus();
}

TEST_F(PenCurrent, TheWeightMenuTextsStopAtThePenWithoutALabel) {
    WritePrefs("[ImperialPens]\nfine=0.004\n");
    IniFile ini(Prefs(), true);
    penui_LoadWeightTable(ini);
    EXPECT_EQ(penui_GetWeightLabel(2, nullptr, 0), nullptr);
    // A marker put in before the call. The table has one pen, so writing stops at pen 2 and the
    // marker in item 3 has to survive; clearing the rest of the menu would erase it.
    gMainMenuBar->SetItemText(PENUI_MENU_WEIGHT, 3, "kept");
    penui_SetWeightMenuTexts(PENUI_MENU_WEIGHT, 1);
    char text[64];
    gMainMenuBar->GetItemText(PENUI_MENU_WEIGHT, 1, text, sizeof text);
    EXPECT_STREQ(text, "fine");
    gMainMenuBar->GetItemText(PENUI_MENU_WEIGHT, 3, text, sizeof text);
    EXPECT_STREQ(text, "kept");
}

TEST_F(PenCurrent, SelectionQueriesAndMixedBits) {
    // Nothing selected: the defaults.
    globals->DefaultPen.SetWeight(4.0f);
    int16_t isDefault = 0;
    EXPECT_EQ(penui_GetCurrentPen(&isDefault), &globals->DefaultPen);
    EXPECT_EQ(isDefault, 1);
    // The order of these additions matters, because the queries return the first match in the
    // list. This unselected line comes first to show that it is passed over.
    Add(ENT_LINE, false);
    EntData* text = Add(ENT_TEXT, true);
    EntData* line = Add(ENT_LINE, true);
    EntData* polygon = Add(ENT_POLY, true);
    EntData* hidden = Add(ENT_LINE, true);
    hidden->Flags().shown = 0;
    hidden->Pen().SetColor(Color8(1, 2, 3));
    EXPECT_EQ(penui_FirstSelectedEntity(), text);
    // With true the query skips the text, which accepts no weight, and arrives at the line behind
    // it.
    EXPECT_EQ(penui_FirstSelected(true), line);
    EXPECT_EQ(penui_FirstSelectedForWeight(), line);
    EXPECT_EQ(penui_FirstSelectedPolygon(), polygon);
    EXPECT_FALSE(penui_AcceptsWeight(text));
    EXPECT_TRUE(penui_AcceptsWeight(polygon));
    EXPECT_FALSE(penui_AcceptsWeight(nullptr));
    // The line's pen is shown; the polygon's other colour sets bit 0x2 (the hidden line counts for nothing).
    polygon->Pen().SetColor(Color8(255, 0, 0));
    uint32_t mixed = 0;
    // The result is the address of the line's own pen, not of a copy, so the pointers themselves
    // are compared.
    EXPECT_EQ(penui_GetCurrentCurvePen(&isDefault, &mixed), &line->Pen());
    EXPECT_EQ(isDefault, 0);
    // Equality, not a bit test: the colour is the only attribute in which line and polygon differ.
    EXPECT_EQ(mixed, PEN_ATTR_COLOR);
    // Fills: the first polygon's, bits when another polygon differs.
    fake_.fills[polygon] = {Color8(0, 255, 0), 4};
    EntData* second = Add(ENT_POLY, true);
    // Same colour but pattern 8 instead of 4, so that only the pattern bit may be set.
    fake_.fills[second] = {Color8(0, 255, 0), 8};
    Color8 fill;
    uint8_t pattern = 0;
    // Cleared so that the colour bit left by the pen query cannot affect the check on the fills.
    mixed = 0;
    penui_GetCurrentFill(&fill, &pattern, &isDefault, &mixed);
    EXPECT_EQ(fill, Color8(0, 255, 0));
    EXPECT_EQ(pattern, 4);
    EXPECT_EQ(isDefault, 0);
    EXPECT_EQ(mixed, PEN_ATTR_FILL_PATTERN);
    // Mixed colours uncheck every colour item.
    penui_Refresh(true);
    EXPECT_TRUE(CheckedItems(PENUI_MENU_COLOR).empty());
    EXPECT_TRUE(CheckedItems(PENUI_MENU_FILL_PATTERN).empty());
    // The two polygons agree on green, so the fill colour keeps its check mark while the mixed
    // fill pattern loses its own.
    EXPECT_EQ(CheckedItems(PENUI_MENU_FILL_COLOR), std::vector<int>{5});
    // Without a model list every query answers with the defaults.
    ModelList = nullptr;
    EXPECT_EQ(penui_GetCurrentPen(&isDefault), &globals->DefaultPen);
    EXPECT_EQ(isDefault, 1);
    // Puts the fixture's own list back, so that whatever runs after the test body finds the model
    // again.
    ModelList = model_.get();
}

}  // namespace
}  // namespace torvex::test
