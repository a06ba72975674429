// The selection mask window over a model of its own: the kind table covers
// every type once, the lists write the mask's bytes and the layers' pickable
// switches that the selection's own filter then applies, ShowUsedOnly lists
// only what visible entities use without growing the colour table, the
// settings section is read defensively, and the idle pass of the main loop
// makes everything pickable once the window is closed.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/dialogs/SelectMask.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/listctl.h"
#include "tests/selection/selection_fakes.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

// The selection's colour lookup as the program answers it: a table colour
// its entry, any other colour the last colour byte.
struct MaskHooks : RecordingHooks {
    int NamedColorIndex(const Color8& color) const override {
        const int found = gColorTable->FindRGB(color, -1, 0);
        return found >= 0 && found < SELMASK_OTHER_COLOR_ROW ? found : SELMASK_OTHER_COLOR_ROW;
    }
};

class SelectMask : public ControlsFixture {
  protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        colors_ = std::make_unique<ColorTable>();
        gColorTable = colors_.get();
        layers_ = std::make_unique<LayerClass>(1, 0);
        CurrentLayerTable = layers_.get();
        selection_Create();
    }
    void TearDown() override {
        SelectMask_Toggle(nullptr);
        selection_Delete();
        CurrentLayerTable = nullptr;
        layers_.reset();
        gColorTable = nullptr;
        colors_.reset();
        ControlsFixture::TearDown();
    }
    kelSelectMaskDlgC* Open() {
        SelectMask_Toggle(gSelect);
        Drain();
        return SelectMask_Window();
    }
    static kelListControl* List(kelSelectMaskDlgC* w, int32_t id) {
        return static_cast<kelListControl*>(w->FindControl(id));
    }
    static int32_t Count(kelSelectMaskDlgC* w, int32_t id) {
        int32_t n = 0;
        List(w, id)->GetCount(&n);
        return n;
    }
    static void Send(kelSelectMaskDlgC* w, int32_t id, int16_t code, int16_t group, uint32_t flags = 0) {
        kelEvent event(code, group);
        event.flags = flags;
        w->HandleEvent(id, &event);
    }
    // The user sets one row of a list and the list reports the change.
    static void SetRow(kelSelectMaskDlgC* w, int32_t id, int32_t row, bool on) {
        List(w, id)->SetSel(row, on);
        Send(w, id, KEL_LIST_SELCHANGE, KEL_GROUP_LIST);
    }
    bool Passes(const EntData& e) const { return gSelect->PassesFilter(&e, PickRequest(), false); }
    std::string Ini() const { return FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS); }

    MaskHooks hooks_;
    FakeModel model_;
    std::unique_ptr<ColorTable> colors_;
    std::unique_ptr<LayerClass> layers_;
};

TEST(SelectMaskTable, EveryTypeHasOneRowAndTheUnlistedTypesAreOther) {
    const struct {
        int type;
        int row;
    } cases[] = {{8, 0},   {9, 1},   {10, 2},  {13, 3},  {11, 4},  {12, 5},  {16, 5},  {17, 5},
                 {7, 6},   {3, 7},   {2, 8},   {15, 8},  {4, 9},   {5, 10},  {6, 11},  {33, 11},
                 {26, 12}, {21, 13}, {22, 14}, {25, 15}, {36, 16}, {31, 17}, {37, 18}, {0, 19},
                 {1, 19},  {14, 19}, {38, 19}, {39, 19}, {40, 19}};
    for (const auto& c : cases)
        EXPECT_EQ(selmask_KindRow(c.type), c.row) << "type " << c.type;
    std::array<int, SELMASK_KIND_ROWS> perRow{};
    for (int type = 0; type < PICK_TYPE_ENTRIES; ++type) {
        const int row = selmask_KindRow(type);
        ASSERT_GE(row, 0);
        ASSERT_LT(row, SELMASK_KIND_ROWS);
        ++perRow[static_cast<size_t>(row)];
    }
    for (int row = 0; row < SELMASK_KIND_ROWS; ++row)
        EXPECT_GT(perRow[static_cast<size_t>(row)], 0) << "row " << row << " covers no type";
}

TEST(SelectMaskTable, DividersOutOfOrderFallBackToTheDefaults) {
    const struct {
        int16_t div1, div2, want1, want2;
    } cases[] = {{110, 308, 110, 308}, {20, 41, 20, 41},     {19, 200, 110, 308}, {200, 150, 110, 308},
                 {100, 120, 110, 308}, {100, 420, 110, 308}, {100, 419, 100, 419}};
    for (const auto& c : cases) {
        int16_t d1 = c.div1;
        int16_t d2 = c.div2;
        selmask_ValidDividers(440, &d1, &d2);
        EXPECT_EQ(d1, c.want1) << c.div1 << "," << c.div2;
        EXPECT_EQ(d2, c.want2) << c.div1 << "," << c.div2;
    }
}

TEST_F(SelectMask, TheKindListMasksTypesForThePickFilter) {
    FakeEntity* line = model_.Add(ENT_LINE);
    FakeEntity* circle = model_.Add(ENT_CIRCLE);
    kelSelectMaskDlgC* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsOpen());
    EXPECT_EQ(Count(w, SELMASK_KINDS), SELMASK_KIND_ROWS);
    EXPECT_TRUE(w->AllOn());

    // Unselecting the lines row refuses lines and keeps circles.
    SetRow(w, SELMASK_KINDS, 1, false);
    EXPECT_EQ(gSelect->SelectionMask.typeFilter[ENT_LINE], 0);
    EXPECT_EQ(gSelect->SelectionMask.typeFilter[ENT_CIRCLE], 1);
    EXPECT_FALSE(Passes(*line));
    EXPECT_TRUE(Passes(*circle));

    // After All the first left press makes only the pressed kind pickable.
    Send(w, SELMASK_ALL, KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
    EXPECT_TRUE(Passes(*line));
    Send(w, SELMASK_KINDS, KEL_RAW_MOUSEBTN, KEL_GROUP_RAW, KEL_FLAG_PRIMARY_DOWN);
    SetRow(w, SELMASK_KINDS, 2, true);
    EXPECT_TRUE(Passes(*circle));
    EXPECT_FALSE(Passes(*line));
    for (int type = 0; type < PICK_TYPE_ENTRIES; ++type)
        EXPECT_EQ(gSelect->SelectionMask.typeFilter[static_cast<size_t>(type)], type == ENT_CIRCLE ? 1 : 0);

    // A double click selects the whole list and writes it back.
    Send(w, SELMASK_KINDS, KEL_LIST_DBLCLK, KEL_GROUP_LIST);
    EXPECT_TRUE(gSelect->SelectionMask.AllTypesAllowed());
}

TEST_F(SelectMask, LayerAndColourRowsAreReadByTheFilter) {
    const int16_t layer = layers_->AddLayer("Parts", 0, 0);
    ASSERT_GE(layer, 0);
    FakeEntity* onLayer = model_.Add(ENT_LINE);
    onLayer->Flags().layer = layer;
    FakeEntity* unnamed = model_.Add(ENT_CIRCLE, Color8(10, 200, 30));
    ASSERT_LT(gColorTable->FindRGB(Color8(10, 200, 30), -1, 0), 0);
    kelSelectMaskDlgC* w = Open();
    ASSERT_NE(w, nullptr);

    // The layer list round trip: its row off clears the layer's pickable switch.
    kelListControl* layersList = List(w, SELMASK_LAYERS);
    int32_t row = -1;
    ASSERT_TRUE(layersList->FindItemByData(layer, &row, -1));
    EXPECT_TRUE(Passes(*onLayer));
    SetRow(w, SELMASK_LAYERS, row, false);
    EXPECT_EQ(layers_->IsSelectable(layer), 0);
    EXPECT_FALSE(Passes(*onLayer));
    SetRow(w, SELMASK_LAYERS, row, true);
    EXPECT_NE(layers_->IsSelectable(layer), 0);

    // The last colour row stands for every colour outside the table.
    const int32_t colours = Count(w, SELMASK_COLORS);
    EXPECT_TRUE(Passes(*unnamed));
    SetRow(w, SELMASK_COLORS, colours - 1, false);
    EXPECT_EQ(gSelect->SelectionMask.colorFilter[SELMASK_OTHER_COLOR_ROW], 0);
    EXPECT_FALSE(Passes(*unnamed));
    EXPECT_TRUE(Passes(*onLayer)) << "a named colour keeps its own byte";

    // None refuses everything; the idle pass after a close allows everything again.
    Send(w, SELMASK_NONE, KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
    EXPECT_FALSE(Passes(*onLayer));
    SelectMask_Idle(0);
    EXPECT_FALSE(Passes(*onLayer)) << "the mask holds while the window is shown";
    SelectMask_Toggle(gSelect);
    EXPECT_FALSE(w->IsOpen());
    SelectMask_Idle(0);
    EXPECT_TRUE(Passes(*onLayer));
    EXPECT_TRUE(Passes(*unnamed));
    EXPECT_NE(layers_->IsSelectable(layer), 0);
}

TEST_F(SelectMask, ShowUsedOnlyListsWhatVisibleEntitiesUseAndKeepsHiddenRowsBytes) {
    model_.Add(ENT_LINE, Color8(10, 200, 30));
    FakeEntity* hidden = model_.Add(ENT_CIRCLE, Color8(0, 0, 0));
    hidden->Flags().shown = 0;
    kelSelectMaskDlgC* w = Open();
    ASSERT_NE(w, nullptr);
    const int32_t allColours = Count(w, SELMASK_COLORS);
    gSelect->SelectionMask.typeFilter[ENT_CIRCLE] = 0;

    // Toggling the box writes the setting at once.
    static_cast<kelCheckBtnControl*>(w->FindControl(SELMASK_USED_ONLY))->SetCheck(1);
    Send(w, SELMASK_USED_ONLY, KEL_CHECK_CLICKED, KEL_GROUP_CHECKBTN);
    EXPECT_TRUE(SelectMask_ShowUsedOnly());
    {
        IniFile ini(Ini(), false);
        EXPECT_TRUE(ini.GetBool(SELMASK_SECTION, "ShowUsedOnly", false));
    }
    // Only the lines row, and only the row of colours outside the table: the
    // circle is not visible, and the scan adds nothing to the colour table.
    ASSERT_EQ(Count(w, SELMASK_KINDS), 1);
    EXPECT_EQ(Count(w, SELMASK_COLORS), 1);
    EXPECT_LT(gColorTable->FindRGB(Color8(10, 200, 30), -1, 0), 0);
    EXPECT_LT(Count(w, SELMASK_COLORS), allColours);

    // Reading the list back leaves the hidden circles row's byte alone.
    SetRow(w, SELMASK_KINDS, 0, false);
    EXPECT_EQ(gSelect->SelectionMask.typeFilter[ENT_LINE], 0);
    EXPECT_EQ(gSelect->SelectionMask.typeFilter[ENT_CIRCLE], 0);
    gSelect->SelectionMask.typeFilter[ENT_POINT] = 1;
    SetRow(w, SELMASK_KINDS, 0, true);
    EXPECT_EQ(gSelect->SelectionMask.typeFilter[ENT_POINT], 1) << "a hidden row keeps its type bytes";

    // A refresh without the colours bit leaves the colour rows as they were.
    model_.Add(ENT_LINE, Color8(255, 0, 0));
    w->Refresh(SELMASK_KINDS_BIT | SELMASK_LAYERS_BIT);
    EXPECT_EQ(Count(w, SELMASK_COLORS), 1);
    w->Refresh(SELMASK_COLORS_BIT);
    EXPECT_EQ(Count(w, SELMASK_COLORS), 2);
}

TEST_F(SelectMask, TheMenuToggleFollowsTheWindowAndADamagedSectionOpensWithDefaults) {
    {
        std::ofstream ini(Ini(), std::ios::app);
        ini << "[SelectMaskDlg]\nDiv1=300\nDiv2=100\nBogus=zz\nShowUsedOnly=maybe\n";
    }
    kelSelectMaskDlgC* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Div1(), SELMASK_DIV1);
    EXPECT_EQ(w->Div2(), SELMASK_DIV2);
    EXPECT_FALSE(SelectMask_ShowUsedOnly());
    EXPECT_TRUE(SelectMask_Shown());

    // The palettes' reset hides it; the next toggle shows it again.
    SelectMask_ResetWindow(0);
    EXPECT_FALSE(SelectMask_Shown());
    SelectMask_Toggle(gSelect);
    EXPECT_TRUE(SelectMask_Shown());

    // The layout's store and start-up codes.
    SelectMask_Show(SELMASK_SHOW_STORE);
    SelectMask_Toggle(gSelect);
    EXPECT_FALSE(SelectMask_Shown());
    SelectMask_Toggle(nullptr);
    EXPECT_EQ(SelectMask_Window(), nullptr);
    SelectMask_Show(SELMASK_SHOW_STARTUP);
    EXPECT_TRUE(SelectMask_Shown()) << "stored as shown, opened at start-up";
    EXPECT_EQ(hooks_.leaveTool, 1);
}

}  // namespace
}  // namespace torvex::test
