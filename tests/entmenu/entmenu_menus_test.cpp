// The shapes of the context menus and their submenus as tables of positions,
// ids and marks: the list menu, the menu of one line, arc, text and (fake)
// solid, the background menu with and without named views and planes, and
// the display, colour, layer, pen, weight and pattern submenus with the
// values they mark; the information lines of lines, circles, arcs and
// ellipses in the document's unit.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "modeling/base/iniutils.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_list.h"
#include "modeling/penui/penui_services.h"
#include "modeling/penui/penui_weights.h"
#include "tests/entmenu/entmenu_fixture.h"

namespace torvex::test {
namespace {

constexpr int32_t E = ENTMENU_BASE_ENTITY;

// Nine built-in pen styles and the user's styles after them; eleven line patterns.
class PenStyles : public PenUiServices {
  public:
    int PenStyleCount() const override { return builtIn; }
    int PenStyleCountAll() const override { return builtIn + static_cast<int>(user.size()); }
    bool PenStyle(int k, LineFont* out) const override {
        if (k < 1 || k > PenStyleCountAll())
            return false;
        *out = LineFont();
        out->SetWeight(static_cast<float>(k));
        return true;
    }
    std::string PenStyleName(int k) const override {
        return k > builtIn && k <= PenStyleCountAll() ? user[static_cast<size_t>(k - builtIn - 1)] : "";
    }
    bool PenStyleIsUser(int k) const override { return k > builtIn && k <= PenStyleCountAll(); }
    bool PatternName(int p, std::string* name, std::string* preview) const override {
        if (p < 0 || p >= patterns)
            return false;
        *name = "P" + std::to_string(p);
        *preview = "--";
        return true;
    }
    int builtIn = 9;
    std::vector<std::string> user;
    int patterns = 11;
};

class EntMenus : public EntMenuTest {
  protected:
    void SetUp() override {
        EntMenuTest::SetUp();
        saved_ = &penui_Services();
        penui_SetServices(&pens_);
        // The layer submenu lists what the Design Explorer's layer page shows.
        explorer_ = &designexplorer_Port();
        designexplorer_SetPort(&menus_);
    }
    void TearDown() override {
        designexplorer_SetPort(explorer_);
        penui_SetServices(saved_);
        TXT_SetDisplayPrefsProvider({});
        EntMenuTest::TearDown();
    }
    // The menu of a list opened and dismissed; what it showed.
    const RecordingMenuServices::Shown& Open(const EntRefList& list) {
        entmenu_RunForList(list, nullptr, 0, 10, 10);
        return menus_.Last();
    }
    // The rows of the main menu from a position on.
    static std::vector<std::string> From(const std::vector<std::string>& rows, size_t first) {
        return std::vector<std::string>(rows.begin() + static_cast<long>(first - 1), rows.end());
    }

    PenStyles pens_;
    PenUiServices* saved_ = nullptr;
    DesignExplorerPort* explorer_ = nullptr;
};

TEST_F(EntMenus, TheListMenuOfThreeLinesHasItsItemsSubmenusAndSummary) {
    menus_.symbols = true;
    EntRefList lines{AddLine({0, 0, 0}, {1, 0, 0}), AddLine({0, 1, 0}, {1, 1, 0}),
                     AddLine({0, 2, 0}, {1, 2, 0})};
    const auto& shown = Open(lines);
    EXPECT_EQ(shown.base, E);
    const std::vector<std::string> expected = {
        Row(1, E, 1, 522),
        Row(2, E, 2, 526),
        "3 -",
        "4 > 37 " + Text(2111),
        "5 > 43 " + Text(5202),
        "6 > 40 " + Text(1968),
        "7 > 46 " + Text(1896),
        "8 > 47 " + Text(1882),
        "9 > 38 " + Text(2112),
        Row(10, E, 4, 1731),
        Row(11, E, 5, 5770),
        "12 -",
        "13 34:7 3 Line " + Text(2334),
    };
    EXPECT_EQ(shown.main, expected);

    // Without a layer page and without symbols: no layer submenu, no symbol item.
    menus_.layerPage = false;
    menus_.symbols = false;
    const auto& bare = Open(lines);
    EXPECT_EQ(bare.main.size(), expected.size() - 2);
    EXPECT_EQ(bare.main[8], Row(9, E, 4, 1731));
    EXPECT_EQ(bare.subs.count(ENTMENU_BASE_LAYER), 0u);
}

TEST_F(EntMenus, TheMenuOfOneEntityByKind) {
    LineClass* line = AddLine({0, 0, 0}, {3, 4, 0});
    const auto& forLine = Open({line});
    const std::vector<std::string> head = {
        Row(1, E, 1, 522),      Row(2, E, 2, 526),      "3 -",
        "4 > 37 " + Text(2111), "5 > 43 " + Text(5202), "6 > 40 " + Text(1968),
        "7 > 46 " + Text(1896), "8 > 47 " + Text(1882), "9 > 38 " + Text(2112),
        Row(10, E, 4, 1731),    Row(11, E, 5, 4613),    "12 -",
    };
    ASSERT_GE(forLine.main.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(forLine.main.begin(), forLine.main.begin() + 12), head);
    char name[64];
    line->GetName(name, sizeof(name));
    EXPECT_EQ(From(forLine.main, 13),
              (std::vector<std::string>{"13 34:8 " + std::string(name),
                                        "14 34:9 " + Text(618) + ": " + "  5.000\""}));
    EXPECT_EQ(gSelect->Count(), 1) << "the entity is selected alone while its menu is open";

    // An arc: its radius, both angles and its length after the name.
    CircleArcRecord arc;
    arc.radius = 2.0;
    arc.endAngle = 90.0;
    auto* quarter = new CircleClass(arc);
    ASSERT_TRUE(ModelList->Append(quarter));
    const auto& forArc = Open({quarter});
    const auto tail = From(forArc.main, 14);
    ASSERT_EQ(tail.size(), 4u);
    EXPECT_EQ(tail[0], "14 34:9 " + Text(2119) + ":   2.000\"");
    EXPECT_EQ(tail[3].substr(0, 9), "17 34:12 ");

    // A text: a separator and three items after its name line.
    EntData* text = AddOfType(ENT_TEXT);
    const auto& forText = Open({text});
    EXPECT_EQ(From(forText.main, 14), (std::vector<std::string>{"14 -", Row(15, E, 10, 3546),
                                                                Row(16, E, 11, 3547), Row(17, E, 12, 1922)}));

    // Solids: an instance offers copy, select source and detach; another solid
    // copy, instance and copy with history; both the transparency switch.
    EntData* solid = AddOfType(ENT_SOLID, SOLID_PLAIN);
    EntData* instance = AddOfType(ENT_SOLID, SOLID_INSTANCE);
    menus_.sources[instance] = solid;
    solid->SetTransparent(1);
    EXPECT_EQ(From(Open({solid}).main, 14),
              (std::vector<std::string>{"14 -", Row(15, E, 10, 5273), Row(16, E, 11, 4615),
                                        Row(17, E, 12, 4616), "18 -", Row(19, E, 14, 4726, " *")}));
    EXPECT_EQ(From(Open({instance}).main, 14),
              (std::vector<std::string>{"14 -", Row(15, E, 10, 5273), Row(16, E, 11, 4614),
                                        Row(17, E, 12, 2945), "18 -", Row(19, E, 14, 4726)}));
}

TEST_F(EntMenus, TheBackgroundMenuListsViewsAndPlanesAndGreysPlanesTheViewCannotTake) {
    entmenu_RunBackground(10, 10);
    const auto& plain = menus_.Last();
    EXPECT_EQ(plain.base, ENTMENU_BASE_BACKGROUND);
    const std::vector<std::string> main = {
        Row(1, 35, 1, 1586),
        "2 -",
        Row(3, 35, 2, 4452),
        Row(4, 35, 3, 1765),
        Row(5, 35, 4, 1766),
        Row(6, 35, 5, 1762),
        Row(7, 35, 6, 1763),
        Row(8, 35, 7, 1764),
        "9 -",
        Row(10, 35, 8, 2122),
        Row(11, 35, 9, 2123),
        Row(12, 35, 10, 2124),
        "13 -",
        "14 > 41 " + Text(1610),
        "15 > 42 " + Text(1771),
        "16 -",
        "17 > 62 " + Text(4198),
        Row(18, 35, 11, 4929),
        "19 -",
        "20 > 58 " + Text(4729),
        "21 > 59 " + Text(4736),
    };
    EXPECT_EQ(plain.main, main);
    EXPECT_EQ(plain.subs.at(ENTMENU_BASE_VIEWS).size(), 9u);
    EXPECT_EQ(plain.subs.at(ENTMENU_BASE_PLANES).size(), 9u);
    for (int32_t base : {ENTMENU_BASE_SELECT, ENTMENU_BASE_SHOW, ENTMENU_BASE_HIDE})
        EXPECT_EQ(plain.subs.at(base).size(), 6u) << base;

    // Two named views and a named plane: items 10, 11 and, after a separator, 18.
    for (const char* name : {"Bench", "Door"}) {
        auto* view = new ViewClass();
        view->SetSubType(VIEW_SUBTYPE_NAMED);
        view->SetViewName(name);
        ASSERT_TRUE(ViewList->Append(view));
    }
    CPClass* plane = cp_FindNamedPlane("Bench Plane", true);
    ASSERT_NE(plane, nullptr);
    cp_SetActive(plane, false);
    // A view of subtype 2 greys work-plane items 3 and 4.
    gCurView->SetSubType(2);
    entmenu_RunBackground(10, 10);
    const auto& named = menus_.Last();
    const auto& views = named.subs.at(ENTMENU_BASE_VIEWS);
    ASSERT_EQ(views.size(), 11u);
    EXPECT_EQ(views[9], "10 41:10 Bench");
    EXPECT_EQ(views[10], "11 41:11 Door");
    const auto& planes = named.subs.at(ENTMENU_BASE_PLANES);
    ASSERT_EQ(planes.size(), 11u);
    EXPECT_EQ(planes[2], Row(3, 42, 3, 1773, " ~"));
    EXPECT_EQ(planes[3], Row(4, 42, 4, 1774, " ~"));
    EXPECT_EQ(planes[1], Row(2, 42, 2, 1772));
    EXPECT_EQ(planes[9], "10 -");
    EXPECT_EQ(planes[10], "11 42:18 Bench Plane *");
}

TEST_F(EntMenus, DisplayModesAreMarkedOnlyWhenShared) {
    LineClass* a = AddLine({0, 0, 0}, {1, 0, 0});
    LineClass* b = AddLine({0, 1, 0}, {1, 1, 0});
    struct Case {
        int modeA, modeB;
        int marked;  // position, 0: none
    } cases[] = {{4, 4, 1}, {5, 5, 2}, {3, 3, 3}, {2, 2, 4}, {1, 1, 5}, {0, 0, 0}, {4, 5, 0}};
    for (const Case& c : cases) {
        a->Flags().displayMode = static_cast<uint8_t>(c.modeA);
        b->Flags().displayMode = static_cast<uint8_t>(c.modeB);
        const auto& rows = Open({a, b}).subs.at(ENTMENU_BASE_DISPLAY);
        for (int p = 1; p <= 5; ++p)
            EXPECT_EQ(rows[static_cast<size_t>(p - 1)].find(" *") != std::string::npos, p == c.marked)
                << c.modeA << "/" << c.modeB << " position " << p;
    }
    // Item 4 gives both the default mode in one command.
    const int16_t before = UndoCount();
    entmenu_SetDisplayMode({a, b}, 4);
    EXPECT_EQ(a->Flags().displayMode, 2);
    EXPECT_EQ(b->Flags().displayMode, 2);
    EXPECT_EQ(UndoCount(), before + 1);
}

TEST_F(EntMenus, TheColourMarkIsTheSharedFixedColour) {
    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    CircleClass* circle = AddCircle({0, 0, 0}, 1.0);
    line->Pen().SetColor(Color8(255, 0, 0));
    circle->Pen().SetColor(Color8(255, 0, 0));
    auto marked = [&](const EntRefList& list) {
        std::vector<int> out;
        const auto& rows = Open(list).subs.at(ENTMENU_BASE_COLOR);
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].find(" *") != std::string::npos)
                out.push_back(static_cast<int>(i + 1));
        return out;
    };
    EXPECT_EQ(marked({line, circle}), std::vector<int>{3});
    line->Pen().SetColor(Color8(128, 128, 128));
    EXPECT_TRUE(marked({line}).empty()) << "grey is none of the fixed colours";
    EXPECT_TRUE(marked({line, circle}).empty());
    EXPECT_EQ(Open({line}).subs.at(ENTMENU_BASE_COLOR).size(), 9u);
    // Every fixed colour finds its own item.
    for (int32_t item = 1; item <= 8; ++item) {
        uint8_t r = 0, g = 0, b = 0;
        entmenu_FixedColor(item, &r, &g, &b);
        EXPECT_EQ(entmenu_ColorItemOf(r, g, b), item);
    }
    EXPECT_EQ(entmenu_ColorItemOf(128, 128, 128), 10);
}

TEST_F(EntMenus, TheLayerSubmenuListsTheTreeInPreOrderUpToTwoHundredFifty) {
    LayerClass& table = *CurrentLayerTable;
    const int16_t group = table.AddLayer("Walls", 0, 0);
    const int16_t inner = table.AddLayer("Inner", group, 0);
    const int16_t deep = table.AddLayer("Deep", inner, 0);
    table.AddLayer("Outer", group, 0);
    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    line->SetLayer(deep, nullptr);
    const auto& rows = Open({line}).subs.at(ENTMENU_BASE_LAYER);
    std::vector<std::string> names;
    for (const std::string& row : rows)
        names.push_back(row.substr(row.find(' ') + 1));
    // Every top layer, then each child below its parent indented by three spaces a level.
    std::vector<std::string> expected;
    int32_t n = 0;
    for (int16_t id = table.GetFirst(LAYER_KIND_LAYER, 0, 0); id != -1;
         id = table.GetNext(id, LAYER_KIND_LAYER, 0, 0)) {
        expected.push_back("38:" + std::to_string(++n) + " " + table.GetName(id));
        if (id == group) {
            expected.push_back("38:" + std::to_string(++n) + "    Inner");
            expected.push_back("38:" + std::to_string(++n) + "       Deep *");
            expected.push_back("38:" + std::to_string(++n) + "    Outer");
        }
    }
    expected.push_back("-");
    expected.push_back("38:254 " + Text(3466));
    EXPECT_EQ(names, expected);

    // Choosing "Inner" moves the line there in one command; a layer gone since is ignored.
    const int16_t before = UndoCount();
    PopupMenu popup(E);
    kelMenu* layers = entmenu_AddLayerMenu({line}, popup.GetMenu());
    ASSERT_NE(layers, nullptr);
    int32_t innerItem = 0;
    for (int32_t p = 1; p <= layers->GetEntryCount(); ++p)
        if (layers->ItemAt(p) != nullptr && std::string(layers->ItemAt(p)->GetText()) == "   Inner")
            innerItem = p;
    entmenu_MoveToLayer({line}, innerItem, layers);
    EXPECT_EQ(line->GetLayer(), inner);
    EXPECT_EQ(UndoCount(), before + 1);
    table.DeleteLayer(inner, 0, 0);
    entmenu_MoveToLayer({line}, innerItem, layers);
    EXPECT_EQ(UndoCount(), before + 1);

    // 260 layers: the first 250 listed, numbered up to 250.
    for (int i = 0; i < 260; ++i)
        table.AddLayer(("L" + std::to_string(i)).c_str(), 0, 0);
    const auto& capped = Open({line}).subs.at(ENTMENU_BASE_LAYER);
    ASSERT_EQ(capped.size(), 252u);
    EXPECT_EQ(capped[249].substr(0, 11), "250 38:250 ");
    EXPECT_EQ(capped[251], "252 38:254 " + Text(3466));
}

TEST_F(EntMenus, WeightMarks) {
    const std::string prefs = dir_.file("pens.ini");
    std::ofstream(prefs)
        << "[ImperialPens]\none=1\ntwo=2\nthree=3\nfour=4\nfive=5\nsix=6\nseven=7\neight=8\n";
    {
        IniFile ini(prefs, false);
        penui_LoadWeightTable(ini);
    }
    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    struct Case {
        float weight;
        int marked;
    } cases[] = {{-3.0f, 3}, {2.00005f, 11}, {2.5f, 15}, {1.0f, 10}, {-0.7f, 15}, {-8.0f, 8}};
    for (const Case& c : cases) {
        line->Pen().SetWeight(c.weight);
        const auto& rows = Open({line}).subs.at(ENTMENU_BASE_WEIGHT);
        ASSERT_EQ(rows.size(), 15u);
        std::vector<int> marks;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].find(" *") != std::string::npos)
                marks.push_back(static_cast<int>(i + 1));
        EXPECT_EQ(marks, std::vector<int>{c.marked}) << c.weight;
    }
    // Different weights: nothing marked.
    LineClass* other = AddLine({0, 1, 0}, {1, 1, 0});
    other->Pen().SetWeight(4.0f);
    for (const std::string& row : Open({line, other}).subs.at(ENTMENU_BASE_WEIGHT))
        EXPECT_EQ(row.find(" *"), std::string::npos) << row;
}

TEST_F(EntMenus, PatternAndPenStyleMarks) {
    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    line->Pen().SetPattern(12);
    const auto& patterns = Open({line}).subs.at(ENTMENU_BASE_PATTERN);
    ASSERT_EQ(patterns.size(), 13u);
    for (size_t i = 0; i < patterns.size(); ++i)
        EXPECT_EQ(patterns[i].find(" *") != std::string::npos, i == 12) << patterns[i];
    EXPECT_EQ(patterns[12], "13 47:13 " + Text(1894) + " *");
    line->Pen().SetPattern(3);
    EXPECT_NE(Open({line}).subs.at(ENTMENU_BASE_PATTERN)[3].find(" *"), std::string::npos);

    // No user styles: the delete and edit submenus are greyed and nothing is marked.
    line->Pen().SetPenStyleIndex(0);
    const auto& plain = Open({line}).subs.at(ENTMENU_BASE_PEN);
    ASSERT_EQ(plain.size(), 14u);
    EXPECT_EQ(plain[1], "2 > 44 " + Text(5200) + " ~");
    EXPECT_EQ(plain[2], "3 > 45 " + Text(5201) + " ~");
    for (const std::string& row : plain)
        EXPECT_EQ(row.find(" *"), std::string::npos) << row;

    // User style 2 (index B + 2): position 16, the item numbered 17.
    pens_.user = {"Mine", "Yours", "Theirs"};
    line->Pen().SetPenStyleIndex(11);
    const auto& styles = Open({line}).subs.at(ENTMENU_BASE_PEN);
    ASSERT_EQ(styles.size(), 17u);
    EXPECT_EQ(styles[15], "16 43:17 Yours *");
    EXPECT_EQ(styles[1], "2 > 44 " + Text(5200));
    // A built-in style marks its item.
    line->Pen().SetPenStyleIndex(3);
    EXPECT_EQ(Open({line}).subs.at(ENTMENU_BASE_PEN)[6], Row(7, 43, 7, 4783, " *"));
}

TEST_F(EntMenus, TheKthUserStyleItemAppliesTheKthUserStyleWhateverTheBuiltInCount) {
    pens_.user = {"Mine", "Yours"};
    for (int builtIn : {9, 3, 12}) {
        SCOPED_TRACE(builtIn);
        pens_.builtIn = builtIn;
        LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
        gSelect->Select(line, true, 1, true);
        // Item 17 is the second user style, index B + 2 of the list.
        entmenu_PenCommand(17);
        EXPECT_EQ(line->Pen().GetPenStyle(), builtIn + 2);
        entmenu_PenCommand(16);
        EXPECT_EQ(line->Pen().GetPenStyle(), builtIn + 1);
        EXPECT_EQ(entmenu_PenItemOf(builtIn + 2), 16);
    }
}

TEST_F(EntMenus, InformationLines) {
    auto lines = [&](EntData* e) {
        const auto& main = Open({e}).main;
        std::vector<std::string> out;
        for (size_t i = 13; i < main.size(); ++i) {
            if (main[i].find(" -") == main[i].find(' ') && main[i].size() <= 4)
                break;
            out.push_back(main[i].substr(main[i].find(' ', main[i].find(' ') + 1) + 1));
        }
        return out;
    };
    // A full circle of radius 5 mm in a millimetre document with 2 decimals.
    TXT_SetDisplayPrefsProvider([] {
        TXT_DisplayPrefs p;
        p.UnitType = UNIT_MM;
        p.DisplayDecimalDigits = 2;
        return p;
    });
    CircleClass* circle = AddCircle({0, 0, 0}, 5.0 / 25.4);
    const auto full = lines(circle);
    ASSERT_EQ(full.size(), 2u);
    EXPECT_EQ(full[0], Text(378) + ":   10.00mm");
    EXPECT_EQ(full[1], Text(2114) + ":   31.42mm");
    TXT_SetDisplayPrefsProvider({});

    // An arc of 0 to 90 degrees shows both angles in whole degrees.
    CircleArcRecord record;
    record.radius = 1.0;
    record.startAngle = 0.0;
    record.endAngle = 90.0;
    auto* arc = new CircleClass(record);
    ASSERT_TRUE(ModelList->Append(arc));
    const auto quarter = lines(arc);
    ASSERT_EQ(quarter.size(), 4u);
    EXPECT_EQ(quarter[0], Text(2119) + ":   1.000\"");
    EXPECT_EQ(quarter[1], Text(2117) + ": 0" + std::string(1, static_cast<char>(0xB0)));
    EXPECT_EQ(quarter[2], Text(2118) + ": 90" + std::string(1, static_cast<char>(0xB0)));

    // An ellipse: three lines when full, five when partial.
    auto* whole = new EllipseClass({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 2.0, 0.5, 0.0, 360.0, 2);
    auto* part = new EllipseClass({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 2.0, 0.5, 0.0, 180.0, 2);
    ASSERT_TRUE(ModelList->Append(whole));
    ASSERT_TRUE(ModelList->Append(part));
    EXPECT_EQ(lines(whole).size(), 3u);
    EXPECT_EQ(lines(part).size(), 5u);

    // Summaries: three lines share their name; a line and a circle share nothing.
    EntRefList three{AddLine({0, 0, 0}, {1, 0, 0}), AddLine({0, 0, 0}, {2, 0, 0}),
                     AddLine({0, 0, 0}, {3, 0, 0})};
    EXPECT_EQ(Open(three).main.back(), "12 34:7 3 Line " + Text(2334));
    EXPECT_EQ(Open({three[0], circle}).main.back(), "12 34:7 2 " + Text(2334));
}

}  // namespace
}  // namespace torvex::test
