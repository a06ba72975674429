// The layer commands and the refresh after a change of the table: unknown ids
// refused, the modes of ChangeCurrent, stepping past the last layer, hidden
// layers leaving the selection, the symbol-editing block, and what each refresh
// code tells the rest of the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/layers/layer_commands.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/ports/editobject_port.h"
#include "tests/cad_entities/entity/entity_fakes.h"

namespace {

using Plain = torvex::test::ShownEntity;

// The layer commands' calls, and what they ask of the selection through its port.
class RecordingCommands : public LayerCommandServices,
                          public SelectionPort,
                          public EditObjectPort,
                          public DesignExplorerPort {
  public:
    int16_t dialogAnswer = -1;  // -1: Cancel
    int clears = 0, explorer = 0, changed = 0;
    std::vector<int> viewCommands, maskCodes, editObject;
    std::string status;

    bool ChangeLayerDialog(const std::string&, int16_t, int16_t* chosen) override {
        *chosen = dialogAnswer;
        return dialogAnswer != -1;
    }
    void DeselectAll(bool) override { ++clears; }
    void ViewCommand(int c) override { viewCommands.push_back(c); }
    void ShowLayerStatus(const std::string& text) override { status = text; }
    void RefreshLayers(int) override { ++explorer; }
    void SelectMask_Show(int code) override { maskCodes.push_back(code); }
    void Refresh(int flag) override { editObject.push_back(flag); }
    void MarkDocumentChanged() override { ++changed; }
    void Reset() { *this = RecordingCommands(); }
};

class Beeps : public LayerServices, public BeepPort {
  public:
    int beeps = 0;
    void win_Beep() override { ++beeps; }
};

class SymbolEditing : public EntServices {
  public:
    bool EditingSymbol() const override { return true; }
};

class LayerCommandsTest : public ::testing::Test {
  protected:
    LayerCommandsTest() {
        savedModel_ = ModelList;
        ModelList = &model;
        layer_SetCommandServices(&ui);
        selection_SetPort(&ui);
        editobject_SetPort(&ui);
        designexplorer_SetPort(&ui);
        layer_SetServices(&beeps);
        beep_SetPort(&beeps);
        table = std::make_unique<LayerClass>(1, 0);  // Construction 1, Dimension 2, a layer 3 (current)
        CurrentLayerTable = table.get();
        ui.Reset();
    }
    ~LayerCommandsTest() override {
        model.Clear(1);
        ModelList = savedModel_;
        CurrentLayerTable = nullptr;
        table.reset();
        layer_SetCommandServices(nullptr);
        selection_SetPort(nullptr);
        editobject_SetPort(nullptr);
        designexplorer_SetPort(nullptr);
        layer_SetServices(nullptr);
        beep_SetPort(nullptr);
    }

    std::vector<int16_t> VisibleItems() const {
        std::vector<int16_t> out;
        for (int16_t id : table->CollectIds(LAYER_ALL_KINDS, 1, -1))
            if (table->TestFlags(id, LAYER_VISIBLE))
                out.push_back(id);
        return out;
    }

    AppSettingsScope app;
    EntListClass model{EntListOwnership::Owning};
    RecordingCommands ui;
    Beeps beeps;
    std::unique_ptr<LayerClass> table;

  private:
    EntListClass* savedModel_;
};

// An id that names no layer is refused and hides nothing.
TEST_F(LayerCommandsTest, ChangeCurrentRefusesIdsThatNameNoLayer) {
    const int16_t doomed = table->AddLayer("Doomed", 0, 0);
    table->DeleteLayer(doomed, 0, 0);
    const std::vector<int16_t> visible = VisibleItems();
    for (int16_t id : {int16_t(-1), int16_t(99), doomed}) {
        EXPECT_EQ(table->ChangeCurrent(id, LAYER_MODE_REDRAW), 0) << id;
        EXPECT_EQ(table->GetCurrentIndex(), 3);
        EXPECT_EQ(VisibleItems(), visible);
    }
    // Id 0 asks the user; Cancel changes nothing, an answer naming no layer neither.
    EXPECT_EQ(table->ChangeCurrent(0, LAYER_MODE_REDRAW), 0);
    ui.dialogAnswer = 0;
    EXPECT_EQ(table->ChangeCurrent(0, LAYER_MODE_REDRAW), 0);
    EXPECT_EQ(VisibleItems(), visible);
    ui.dialogAnswer = 2;
    EXPECT_EQ(table->ChangeCurrent(0, LAYER_MODE_REDRAW), 1);
    EXPECT_EQ(table->GetCurrentIndex(), 2);
}

// The current layer becomes the only visible one; the mode decides what
// happens to the selection and the view.
TEST_F(LayerCommandsTest, ChangeCurrentModes) {
    struct Case {
        int16_t mode;
        int clears;
        std::vector<int> view;
    };
    for (const Case& c :
         {Case{LAYER_MODE_REDRAW, 1, {LAYER_VIEW_REDRAW}}, Case{LAYER_MODE_FIT, 1, {LAYER_VIEW_FIT}},
          Case{LAYER_MODE_CURRENT_ONLY, 1, {LAYER_VIEW_REDRAW}}, Case{7, 1, {}},
          Case{LAYER_MODE_QUIET, 0, {}}}) {
        SCOPED_TRACE(c.mode);
        table->ShowAll(1, LAYER_ALL_KINDS, 1, 0);
        ui.Reset();
        ASSERT_EQ(table->ChangeCurrent(1, c.mode), 1);
        EXPECT_EQ(table->GetCurrentIndex(), 1);
        EXPECT_EQ(VisibleItems(), std::vector<int16_t>{1});
        EXPECT_EQ(ui.clears, c.clears);
        EXPECT_EQ(ui.viewCommands, c.view);
        EXPECT_EQ(ui.explorer, 1);
        table->SetCurrent(3);
    }
}

// Past the last layer: a beep, the current layer stays, and mode 1 still hides
// every other layer; stepping back from the first layer likewise.
TEST_F(LayerCommandsTest, SteppingPastTheEnds) {
    EXPECT_EQ(layer_SelectNext(*table, LAYER_MODE_FIT), -1);
    EXPECT_EQ(beeps.beeps, 1);
    EXPECT_EQ(table->GetCurrentIndex(), 3);
    EXPECT_EQ(VisibleItems(), std::vector<int16_t>{3});
    EXPECT_EQ(ui.clears, 1);

    table->SetCurrent(1);
    EXPECT_EQ(layer_SelectNext(*table, LAYER_MODE_CURRENT_ONLY), 2);
    EXPECT_EQ(table->GetCurrentIndex(), 2);
    EXPECT_EQ(layer_SelectPrevious(*table, LAYER_MODE_CURRENT_ONLY), 1);
    EXPECT_EQ(layer_SelectPrevious(*table, LAYER_MODE_CURRENT_ONLY), -1);
    EXPECT_EQ(beeps.beeps, 2);
    EXPECT_EQ(table->GetCurrentIndex(), 1);
}

// Hiding the layer of a selected entity takes it out of the selection.
TEST_F(LayerCommandsTest, HidingALayerDeselectsItsEntities) {
    auto* onOne = new Plain();
    auto* onThree = new Plain();
    onOne->Flags().layer = 1;
    onThree->Flags().layer = 3;
    model.Append(onOne);
    model.Append(onThree);
    onOne->Flags().SetSelected(1);
    onThree->Flags().SetSelected(1);
    table->SetVisible(1, 0);
    EXPECT_EQ(onOne->Flags().IsSelected(), 0);
    EXPECT_EQ(onThree->Flags().IsSelected(), 1);
}

// While a symbol is being edited the commands change nothing.
TEST_F(LayerCommandsTest, BlockedWhileASymbolIsEdited) {
    SymbolEditing editing;
    EntServicesScope scope(&editing);
    EXPECT_EQ(layer_SelectNext(*table, LAYER_MODE_FIT), -1);
    EXPECT_EQ(layer_SelectPrevious(*table, LAYER_MODE_FIT), -1);
    EXPECT_EQ(table->ChangeCurrent(1, LAYER_MODE_REDRAW), 0);
    EXPECT_EQ(table->GetCurrentIndex(), 3);
    EXPECT_EQ(VisibleItems().size(), 3u);
    EXPECT_EQ(beeps.beeps, 0);
}

// What each refresh code tells the selection-mask and Edit Object windows and
// whether it marks the document changed; every code invalidates the model box
// and shows the current layer's name, cut to 22 characters.
TEST_F(LayerCommandsTest, RefreshCodes) {
    table->Rename(3, "A layer name longer than twenty-two characters");
    struct Case {
        int16_t code;
        int16_t forced;
        int mask;
        std::vector<int> editObject;
        int changed;
    };
    const std::vector<Case> cases{
        {1, 0, 2, {1}, 1},  {1, 1, 10, {1}, 1}, {2, 0, 7, {0}, 1},  {4, 0, 2, {1}, 1},
        {8, 1, 15, {0}, 1}, {16, 0, 7, {}, 1},  {64, 1, 15, {}, 1}, {512, 0, 7, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ui.Reset();
        globals->ModelBoxValid = 1;
        table->Refresh(c.code, c.forced);
        EXPECT_EQ(ui.maskCodes, std::vector<int>{c.mask});
        EXPECT_EQ(ui.editObject, c.editObject);
        EXPECT_EQ(ui.changed, c.changed);
        EXPECT_EQ(globals->ModelBoxValid, 0);
        EXPECT_EQ(ui.status, "A layer name longer th");
    }
}

}  // namespace
