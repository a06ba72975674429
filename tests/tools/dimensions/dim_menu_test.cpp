// The Dimension menu in the running program, its commands chosen through
// the menu-command dispatcher: with dimensions selected each command is one
// undo step that writes nothing; with nothing selected it changes the
// defaults and writes their key at once; the check marks follow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_standards.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/shell/app_menu.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "modeling/tools/dimensions/dim_menu.h"
#include "modeling/tools/text/text_menus.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/undo/undolist.h"
#include "tests/tools/dimensions/dim_tools_support.h"

namespace torvex::test {
namespace {

// Dialogs that answer as the test says.
class ScriptedDialogs : public DimMenuDialogs {
  public:
    bool ChooseColor(Color8* color) override {
        ++opened;
        if (!ok)
            return false;
        *color = colour;
        return true;
    }
    bool AskWeight(float* weight, const char*, const char*) override {
        ++opened;
        presetWeight = *weight;
        if (!ok)
            return false;
        *weight = this->weight;
        return true;
    }
    bool ArrowSize(LineFont* pen, const char*) override {
        ++opened;
        presetLength = pen->GetArrowLength();
        if (!ok)
            return false;
        pen->SetArrowLength(arrowLength);
        pen->SetArrowWidth(arrowWidth);
        return true;
    }
    bool ChooseLayer(int16_t* layer, const char*) override {
        ++opened;
        if (!ok)
            return false;
        *layer = chosenLayer;
        return true;
    }
    bool ok = true;
    int opened = 0;
    int16_t chosenLayer = -1;
    Color8 colour{10, 20, 30};
    float weight = 0.02f;
    float presetWeight = 0;
    float arrowLength = 0.2f, arrowWidth = 0.1f;
    float presetLength = 0;
};

class ScriptedSize : public TextMenuDialogs {
  public:
    bool AskTextSize(double* value, const char*) override {
        *value = answer;
        return true;
    }
    double answer = 0;
};

class DimMenu : public DimToolsTest {
  protected:
    void SetUp() override {
        DimToolsTest::SetUp();
        if (HasFatalFailure())
            return;
        previous_ = &dimtool_MenuDialogs();
        dimtool_SetMenuDialogs(&dialogs_);
        previousText_ = &text_MenuDialogs();
        text_SetMenuDialogs(&size_);
        // The defaults as the program starts with an empty section.
        WritePreferences({});
        dimtool_LoadDefaults();
    }
    void TearDown() override {
        dimtool_SetMenuDialogs(previous_);
        text_SetMenuDialogs(previousText_);
        DimToolsTest::TearDown();
    }
    static void Choose(int16_t menu, int16_t item) { app_DoMenuCommand(menu, item); }

    ScriptedDialogs dialogs_;
    ScriptedSize size_;
    DimMenuDialogs* previous_ = nullptr;
    TextMenuDialogs* previousText_ = nullptr;
};

// Each style command on a selected dimension is one undo step named after
// the command, writes no key and leaves the defaults alone; Undo gives the
// old style back and Redo the new one.
TEST_F(DimMenu, EachCommandOnASelectedDimensionIsOneUndoStep) {
    ProbeDim* d = AddDim(DIM_KIND_HORIZONTAL, true);
    struct Case {
        int16_t menu, item;
        std::function<double(const DimenClass&)> read;
        double after;
    };
    const Case cases[] = {
        {DIM_ARROW_MENU, 3, [](const DimenClass& x) { return x.GetArrowType(); }, 3},
        {DIM_PLACEMENT_MENU, 3, [](const DimenClass& x) { return x.GetTextPlacement(); }, 3},
        {DIM_PRECISION_MENU, 2, [](const DimenClass& x) { return x.GetPrecision(); }, 1},
        {DIM_TOLPRECISION_MENU, 5, [](const DimenClass& x) { return x.GetTolPrecision(); }, 4},
        {DIM_STYLE_MENU, 2, [](const DimenClass& x) { return x.GetFontStyle(); }, 1},
        {DIM_WITNESS_MENU, 1, [](const DimenClass& x) { return x.GetWitnessStart(); }, 0},
        {DIM_WEIGHT_MENU, 12, [](const DimenClass& x) { return x.Pen().GetWeight(); }, 3.0},
        {DIM_SIZE_MENU, 7, [](const DimenClass& x) { return x.GetFontHeight(); }, 24.0 / 72.0},
    };
    const DimStyleRecord defaults = DefaultDimStyle;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.menu) + " item " + std::to_string(c.item));
        // Undo of a pen change gives the header back without the selection.
        selection_Port().SetEntitySelected(*d, true);
        const double before = c.read(*d);
        ASSERT_NE(before, c.after);
        const int undo = UndoCount();
        Choose(c.menu, c.item);
        EXPECT_NEAR(c.read(*d), c.after, 1e-6);
        ASSERT_EQ(UndoCount(), undo + 1);
        const std::vector<std::string> names = UndoNames();
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.back(), c.menu == DIM_SIZE_MENU ? "Dimension Text Size" : "Dimension Style");
        undo_GetCurrent()->PerformUndo(0);
        EXPECT_NEAR(c.read(*d), before, 1e-6);
        undo_GetCurrent()->PerformRedo();
        EXPECT_NEAR(c.read(*d), c.after, 1e-6);
    }
    EXPECT_TRUE(DefaultDimSection().empty());
    EXPECT_EQ(DefaultDimStyle.ArrowType, defaults.ArrowType);
    EXPECT_EQ(DefaultDimStyle.Precision, defaults.Precision);
}

// A colour chosen for a selected dimension is what the saved document reads back.
TEST_F(DimMenu, TheSavedDocumentKeepsTheNewColour) {
    auto* d = new DimenClass(DefaultDimStyle, DIM_KIND_HORIZONTAL);
    d->LayoutPts[0] = Pt3D(0, 0, 0);
    d->LayoutPts[1] = Pt3D(10, 0, 0);
    AddEntity(d, true);
    const Color8 before = d->Pen().GetColor();
    Choose(DIM_COLOR_MENU, 3);
    const Color8 chosen = d->Pen().GetColor();
    ASSERT_NE(chosen, before);
    DrawingSession s = Session();
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].type, DIM_ENTITY_TYPE);
    EXPECT_EQ(rows[0].colour, chosen);
}

// With nothing selected each command changes the default and writes its key
// at once: the section holds exactly what was chosen.
TEST_F(DimMenu, WithNothingSelectedTheDefaultsChangeAndTheirKeysAreWritten) {
    Choose(DIM_ARROW_MENU, 5);
    Choose(DIM_PLACEMENT_MENU, 2);
    Choose(DIM_PRECISION_MENU, 3);
    Choose(DIM_TOLPRECISION_MENU, 2);
    Choose(DIM_WITNESS_MENU, 2);
    Choose(DIM_ANGULAR_MENU, 4);
    Choose(DIM_WEIGHT_MENU, 11);
    Choose(DIM_SIZE_MENU, 5);
    const std::map<std::string, std::string> expected = {
        {"DimArrowType", "5"},       {"DimTextPlacement", "2"},
        {"DimLinearNumDec", "2"},    {"DimLinearTol", "1"},
        {"DimWitnessEnd", "FALSE"},  {"DimAngularNumDec", "3"},
        {"DimWeight", "2.00000000"}, {"DimFontHeight", "0.1944444444444444"},
    };
    EXPECT_EQ(DefaultDimSection(), expected);
    EXPECT_EQ(DefaultDimStyle.ArrowType, 5);
    EXPECT_EQ(DefaultAngularPrecision, 3);
    EXPECT_FLOAT_EQ(globals->DimensionPen.GetWeight(), 2.0f);
    EXPECT_TRUE(Checked(DIM_PLACEMENT_MENU, 2));
    EXPECT_FALSE(Checked(DIM_PLACEMENT_MENU, 1));
    EXPECT_TRUE(Checked(DIM_WEIGHT_MENU, 11));
    // The loaded defaults read back what was written.
    dimtool_LoadDefaults();
    EXPECT_EQ(DefaultDimStyle.ArrowType, 5);
    EXPECT_EQ(DefaultDimStyle.Precision, 2);
    EXPECT_EQ(DefaultDimStyle.WitnessEnd, 0);
}

// With only a line selected a command changes nothing at all: no default,
// no key, no undo step.
TEST_F(DimMenu, ASelectionWithoutDimensionsChangesNothing) {
    const Pt3D a(0, 0, 0), b(5, 0, 0);
    AddEntity(new LineClass(&a, &b), true);
    const DimStyleRecord defaults = DefaultDimStyle;
    const int undo = UndoCount();
    for (int16_t menu : {DIM_ARROW_MENU, DIM_PRECISION_MENU, DIM_SIZE_MENU, DIM_COLOR_MENU})
        Choose(menu, 3);
    Choose(DIM_MENU, DIM_ITEM_ARROW_SIZE);
    EXPECT_EQ(UndoCount(), undo);
    EXPECT_TRUE(DefaultDimSection().empty());
    EXPECT_EQ(DefaultDimStyle.ArrowType, defaults.ArrowType);
    EXPECT_EQ(DefaultDimStyle.FontHeight, defaults.FontHeight);
    EXPECT_EQ(dialogs_.opened, 0);
}

// The Layer Manager's page is told of a new dimension layer: made hidden
// when missing, then rebuilt; a cancelled chooser or a layer that is not in
// the table changes nothing and tells nothing.
TEST_F(DimMenu, ANewDimensionLayerReachesTheLayerManager) {
    struct Spy : DesignExplorerPort {
        bool ShowLayerManager(bool show) override {
            calls.push_back(show ? "shown" : "made");
            return true;
        }
        void RefreshLayers(int) override { calls.push_back("refreshed"); }
        std::vector<std::string> calls;
    } spy;
    DesignExplorerPort* program = &designexplorer_Port();
    designexplorer_SetPort(&spy);
    LayerClass& table = *CurrentLayerTable;
    const int16_t walls = table.AddLayer("Walls", 0, 0);
    const int16_t before = table.GetDimensionLayer();
    struct Case {
        bool ok;
        int16_t layer;
        int16_t dimensionLayer;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {false, walls, before, {}}, {true, 9999, before, {}}, {true, walls, walls, {"made", "refreshed"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        spy.calls.clear();
        dialogs_.ok = c.ok;
        dialogs_.chosenLayer = c.layer;
        dimtool_ChooseDimLayer();
        EXPECT_EQ(table.GetDimensionLayer(), c.dimensionLayer);
        EXPECT_EQ(spy.calls, c.calls);
    }
    designexplorer_SetPort(program);
}

// The tolerance modes re-sign the tolerances: mode 3 with U 0.1 and L -0.05
// to mode 4 keeps L positive, back to 3 negative again; a section marker
// keeps its mode but is re-signed all the same.
TEST_F(DimMenu, ToleranceModesCarryTheSignOfTheLowerTolerance) {
    ProbeDim* linear = AddDim(DIM_KIND_HORIZONTAL, true);
    ProbeDim* marker = AddDim(DIM_KIND_SECTION_FIRST, true);
    for (ProbeDim* d : {linear, marker}) {
        d->SetToleranceMode(3);
        d->SetUpperTolerance(0.1);
        d->SetLowerTolerance(-0.05);
    }
    Choose(DIM_PRECISION_MENU, 12);
    EXPECT_EQ(linear->GetToleranceMode(), 4);
    EXPECT_DOUBLE_EQ(linear->GetLowerTolerance(), 0.05);
    EXPECT_DOUBLE_EQ(linear->GetUpperTolerance(), 0.1);
    EXPECT_EQ(marker->GetToleranceMode(), 3);
    EXPECT_DOUBLE_EQ(marker->GetLowerTolerance(), 0.05);
    Choose(DIM_PRECISION_MENU, 11);
    EXPECT_EQ(linear->GetToleranceMode(), 3);
    EXPECT_DOUBLE_EQ(linear->GetLowerTolerance(), -0.05);
    EXPECT_DOUBLE_EQ(linear->GetUpperTolerance(), 0.1);

    struct Rule {
        int16_t from, to;
        double u, l, wantU, wantL;
    };
    const Rule rules[] = {
        {5, 4, 0.1, -0.2, 0.1, 0.2}, {6, 4, 0.1, 0.2, 0.1, 0.2},   {3, 4, -0.1, -0.2, 0.1, 0.2},
        {4, 3, 0.1, 0.2, 0.1, -0.2}, {4, 3, -0.1, 0.2, 0.1, -0.2}, {1, 4, 0.1, -0.2, 0.1, 0.2},
        {4, 1, 0.1, 0.2, 0.1, -0.2}, {4, 1, 0.1, -0.2, 0.1, -0.2}, {1, 2, 0.1, -0.2, 0.1, -0.2},
    };
    for (const Rule& r : rules) {
        SCOPED_TRACE(std::to_string(r.from) + " -> " + std::to_string(r.to));
        double u = r.u, l = r.l;
        dimtool_ResignTolerances(r.from, r.to, &u, &l);
        EXPECT_DOUBLE_EQ(u, r.wantU);
        EXPECT_DOUBLE_EQ(l, r.wantL);
    }
}

// Mode 4 chosen with nothing selected writes the mode and makes the default
// lower tolerance +0.001; any other mode -0.001.
TEST_F(DimMenu, ModeFourWithNothingSelectedMakesThePositiveLowerDefault) {
    Choose(DIM_PRECISION_MENU, 12);
    EXPECT_EQ(DefaultDimSection().at("DimLinearTextTol"), "4");
    EXPECT_DOUBLE_EQ(DefaultDimStyle.LowerTolerance, 0.001);
    Choose(DIM_PRECISION_MENU, 10);
    EXPECT_EQ(DefaultDimSection().at("DimLinearTextTol"), "2");
    EXPECT_DOUBLE_EQ(DefaultDimStyle.LowerTolerance, -0.001);
}

// A standard chosen with nothing selected replaces the whole section by its
// name; on a selected dimension it keeps the dimension's offset and mode.
TEST_F(DimMenu, AStandardReplacesTheSectionOrKeepsTheDimensionsOffset) {
    Choose(DIM_ARROW_MENU, 5);
    ASSERT_FALSE(DefaultDimSection().empty());
    Choose(DIM_STANDARD_MENU, DIM_STD_DIN);
    const std::map<std::string, std::string> only = {{"DimStandard", "DIN"}};
    EXPECT_EQ(DefaultDimSection(), only);
    EXPECT_TRUE(Checked(DIM_STANDARD_MENU, DIM_STD_DIN));

    ProbeDim* d = AddDim(DIM_KIND_HORIZONTAL, true);
    d->StoreFirstOffset(1.25, 1);
    d->SetToleranceMode(5);
    Choose(DIM_STANDARD_MENU, DIM_STD_JIS);
    EXPECT_DOUBLE_EQ(d->GetFirstOffset(1), 1.25);
    EXPECT_EQ(d->GetToleranceMode(), 5);
    EXPECT_EQ(DefaultDimSection(), only);
}

// The standards' rows carry their codes, and the mark goes to the row of the
// matching standard's code: user standards of codes 10 and 12 check 12 for a
// style that matches the second.
TEST_F(DimMenu, TheStandardsMenuIsCheckedByCode) {
    DimStdDefs* list = dim_Standards();
    ASSERT_NE(list, nullptr);
    DimStdEntry ten;
    dim_InitStyleRecord(&ten.Record, DIM_STD_ISO);
    ten.Record.StandardCode = 10;
    ten.Record.SetName("House Ten");
    ten.Record.ArrowLength = 0.3;
    DimStdEntry twelve = ten;
    twelve.Record.StandardCode = 12;
    twelve.Record.SetName("House Twelve");
    twelve.Record.ArrowLength = 0.4;
    twelve.Record.ExtensionGap = 0.3;
    ASSERT_TRUE(list->Add(ten));
    ASSERT_TRUE(list->Add(twelve));
    DefaultDimStyle = twelve.Record;
    dimtool_UpdateDimMenu();
    EXPECT_TRUE(Checked(DIM_STANDARD_MENU, 12));
    EXPECT_FALSE(Checked(DIM_STANDARD_MENU, 10));
    kelMenuItem* none = gMainMenuBar->GetMenu()->FindItem(kel_CommandId(DIM_STANDARD_MENU, 255));
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->IsChecked());
    EXPECT_FALSE(none->IsEnabled());
    list->RemoveByCode(12);
    list->RemoveByCode(10);
}

// The weight marks: 2.00005 is item 11, 2.5 the other-weight item 15; a
// linear and an angular dimension selected each give their own precision marks.
TEST_F(DimMenu, TheMarksFollowTheWeightAndEachKindsPrecision) {
    for (auto [weight, item] : {std::pair{2.00005f, 11}, std::pair{2.5f, 15}, std::pair{4.0f, 13}}) {
        globals->DimensionPen.SetWeight(weight);
        dimtool_UpdateDimMenu();
        for (int16_t i : {10, 11, 12, 13, 15})
            EXPECT_EQ(Checked(DIM_WEIGHT_MENU, i), i == item) << weight << " item " << i;
    }
    ProbeDim* angular = AddDim(DIM_KIND_ANGULAR, true);
    ProbeDim* linear = AddDim(DIM_KIND_HORIZONTAL, true);
    angular->SetPrecision(4);
    linear->SetPrecision(1);
    dimtool_UpdateDimMenu();
    EXPECT_EQ(dimtool_FirstSelectedDim(), linear);
    EXPECT_TRUE(Checked(DIM_PRECISION_MENU, 2));
    EXPECT_FALSE(Checked(DIM_PRECISION_MENU, 5));
    EXPECT_TRUE(Checked(DIM_ANGULAR_MENU, 5));
    EXPECT_FALSE(Checked(DIM_ANGULAR_MENU, 2));
    // Each precision command reaches only its own kind.
    Choose(DIM_ANGULAR_MENU, 2);
    EXPECT_EQ(angular->GetPrecision(), 1);
    EXPECT_EQ(linear->GetPrecision(), 1);
    Choose(DIM_PRECISION_MENU, 4);
    EXPECT_EQ(linear->GetPrecision(), 3);
    EXPECT_EQ(angular->GetPrecision(), 1);
}

// The dimension the marks come from: the selection set's records give it in
// the order of selection; a record whose entity a tool deselected by its byte
// is passed over; a dimension selected by its byte alone (no record) is found
// in the model.
TEST_F(DimMenu, TheMarksComeFromTheRecordsElseFromTheModel) {
    ProbeDim* a = AddDim(DIM_KIND_HORIZONTAL, false);
    ProbeDim* b = AddDim(DIM_KIND_VERTICAL, false);
    ProbeDim* angular = AddDim(DIM_KIND_ANGULAR, false);
    selection_Port().SetEntitySelected(*b, true);
    selection_Port().SetEntitySelected(*a, true);
    ASSERT_EQ(selection_Port().PickCount(), 2) << "the session keeps no selection records";
    DimenClass* firstAngular = a;
    EXPECT_EQ(dimtool_FirstSelectedDim(&firstAngular), b);
    EXPECT_EQ(firstAngular, nullptr);

    b->Flags().SetSelected(0);
    EXPECT_EQ(dimtool_FirstSelectedDim(), a);

    DeselectAll();
    EXPECT_EQ(dimtool_FirstSelectedDim(), nullptr);
    angular->Flags().SetSelected(1);
    ASSERT_EQ(selection_Port().PickCount(), 0);
    EXPECT_EQ(dimtool_FirstSelectedDim(&firstAngular), angular);
    EXPECT_EQ(firstAngular, angular);
    angular->SetPrecision(3);
    dimtool_UpdateDimMenu();
    EXPECT_TRUE(Checked(DIM_ANGULAR_MENU, 4));
    angular->Flags().SetSelected(0);
}

// The choosers: a cancelled colour, weight or arrow size changes nothing; an
// answered one changes the selection in one step (the arrow size from the
// last selected dimension) or the defaults with their keys.
TEST_F(DimMenu, TheChoosersChangeOnlyWhenAnswered) {
    dialogs_.ok = false;
    Choose(DIM_COLOR_MENU, DIM_ITEM_OTHER_COLOR);
    Choose(DIM_WEIGHT_MENU, DIM_ITEM_OTHER_WEIGHT);
    Choose(DIM_MENU, DIM_ITEM_ARROW_SIZE);
    EXPECT_EQ(dialogs_.opened, 3);
    EXPECT_TRUE(DefaultDimSection().empty());

    dialogs_.ok = true;
    Choose(DIM_COLOR_MENU, DIM_ITEM_OTHER_COLOR);
    EXPECT_EQ(globals->DimensionPen.GetColor(), Color8(10, 20, 30));
    EXPECT_EQ(DefaultDimSection().at("DimColor"), "10,20,30");
    Choose(DIM_MENU, DIM_ITEM_ARROW_SIZE);
    EXPECT_DOUBLE_EQ(DefaultDimStyle.ArrowLength, 0.2f);
    EXPECT_DOUBLE_EQ(DefaultDimStyle.ArrowHeight, 0.1f);
    EXPECT_EQ(DefaultDimSection().count("DimArrowLength"), 1u);

    ProbeDim* a = AddDim(DIM_KIND_HORIZONTAL, true);
    ProbeDim* b = AddDim(DIM_KIND_VERTICAL, true);
    b->Style.ArrowLength = 0.33;
    dialogs_.arrowLength = 0.5f;
    const int undo = UndoCount();
    Choose(DIM_MENU, DIM_ITEM_ARROW_SIZE);
    EXPECT_FLOAT_EQ(dialogs_.presetLength, 0.33f);
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_NEAR(a->Style.ArrowLength, 0.5, 1e-6);
    EXPECT_NEAR(b->Style.ArrowLength, 0.5, 1e-6);
    Choose(DIM_COLOR_MENU, 2);
    EXPECT_EQ(UndoCount(), undo + 2);
    const Color8 red = a->Pen().GetColor();
    undo_GetCurrent()->PerformUndo(0);
    EXPECT_NE(a->Pen().GetColor(), red) << "Undo gives the pen colour back";
    EXPECT_EQ(DefaultDimStyle.ArrowLength, 0.2f);
}

// Bad answers and rows: a size typed as words (no number) beeps and changes
// nothing; the layer rows with a selection record nothing; a menu the
// handler does not serve beeps four times.
TEST_F(DimMenu, BadAnswersAndRowsChangeNothing) {
    ProbeDim* d = AddDim(DIM_KIND_HORIZONTAL, true);
    const double height = d->GetFontHeight();
    BeepCount beeps;
    size_.answer = std::nan("");
    const int undo = UndoCount();
    Choose(DIM_SIZE_MENU, DIM_ITEM_OTHER_SIZE);
    EXPECT_EQ(beeps.beeps, 1);
    EXPECT_EQ(d->GetFontHeight(), height);
    Choose(DIM_LAYER_MENU, 1);
    Choose(DIM_LAYER_MENU, DIM_ITEM_CHOOSE_LAYER);
    EXPECT_EQ(UndoCount(), undo);
    beeps.beeps = 0;
    dimtool_DoMenuCommand(200, 1);
    EXPECT_EQ(beeps.beeps, 4);
    EXPECT_TRUE(DefaultDimSection().empty());
}

}  // namespace
}  // namespace torvex::test
