// A document for sketch mode's tests: the application state, an owning model
// list, a layer table, a work plane and a current history, the driver's axis
// step, and a sketch-mode port that answers from plain fields (window size,
// palettes, messages, menu items, drag points, ticks, the screen points of
// constraints, the tooltip and the highlighted entities).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_frame.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/constraints/dcm_driver.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/sketch/sketch_create.h"
#include "modeling/sketch/sketch_layers.h"
#include "modeling/sketch/sketch_mode.h"
#include "modeling/sketch/sketch_mode_port.h"
#include "modeling/sketch/sketch_state.h"
#include "modeling/sketch/sketch_support.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace torvex::test {

// One object answers for both ports, and SetUp registers it with each of them. A test sets the
// plain fields before a call and reads back what was recorded afterwards.
class FakeSketchPort : public SketchModePort, public DesignExplorerPort {
  public:
    // The option number is used directly as an index into a two-element array, so just 0 and 1 are
    // valid here and in the setter.
    int16_t AssistOption(int which) override { return assist[which]; }
    void SetAssistOption(int which, int16_t value) override { assist[which] = value; }
    int16_t AxisDisplay() override { return axisDisplay; }
    void SetAxisDisplay(int16_t on, bool) override { axisDisplay = on; }
    uint8_t RenderMode() override { return renderMode; }
    void SetRenderMode(uint8_t mode) override { renderMode = mode; }
    bool AutoRegen() override { return autoRegen; }
    void RedrawView() override { ++redraws; }
    void ShowPalette(int slot, bool show) override { paletteCalls.emplace_back(slot, show); }
    // Keeps the last state for each menu and item pair. A pair that was not set has no entry, so
    // count tells an untouched item from one switched off.
    void EnableMenuItem(int16_t menu, int16_t item, bool on) override { menuItems[{menu, item}] = on; }
    void FillConstraintPalette(bool active, bool) override { paletteItems = active ? 15 : 2; }
    bool ClientSize(int16_t, int16_t* w, int16_t* h) override {
        *w = width;
        *h = height;
        return true;
    }
    void DrawBadge(int16_t l, int16_t t, int16_t r, int16_t b) override { badges.push_back({l, t, r, b}); }
    void Message(uint32_t textId, uint32_t) override { messages.push_back(textId); }
    void Status(const std::string& text) override { statuses.push_back(text); }
    // Hands out the queued points in order and drops each one. Once the queue is empty it returns
    // false and leaves the point untouched, so with two points queued the third call returns
    // false.
    bool NextDragPoint(Pt3D* point) override {
        if (dragPoints.empty())
            return false;
        *point = dragPoints.front();
        dragPoints.pop_front();
        return true;
    }
    uint32_t Ticks() override { return ticks; }
    int16_t Aperture() override { return 4; }
    // The screen is the world's x and y times ten, cut toward zero, with z ignored: (2, 0.55, 7)
    // gives (20, 5). Coordinates must stay within about 3276 either way to fit int16_t.
    bool WorldToScreen(const Pt3D& p, int16_t* x, int16_t* y) override {
        *x = static_cast<int16_t>(p.x * 10);
        *y = static_cast<int16_t>(p.y * 10);
        return true;
    }
    // Only the last tip is kept, so an empty text here reads as the tip having been taken away.
    void Tooltip(const std::string& text, int16_t x, int16_t y) override {
        tip = text;
        tipAt = {x, y};
    }
    void Highlight(EntData* e, bool on) override { highlighted[e] = on; }
    // The Design Explorer is told of every change of the sketch layers.
    void RefreshLayers(int) override { ++layerRefreshes; }

    int16_t assist[2] = {0, 0};
    int16_t axisDisplay = 1;
    uint8_t renderMode = 4;
    bool autoRegen = false;
    int redraws = 0;
    int layerRefreshes = 0;
    std::vector<std::pair<int, bool>> paletteCalls;
    std::map<std::pair<int16_t, int16_t>, bool> menuItems;
    int paletteItems = 2;
    int16_t width = 800, height = 600;
    std::vector<std::vector<int16_t>> badges;
    std::vector<uint32_t> messages;
    std::vector<std::string> statuses;
    std::deque<Pt3D> dragPoints;
    // Time stands still until a test changes this, which makes waiting periods exact.
    uint32_t ticks = 0;
    std::string tip;
    std::pair<int16_t, int16_t> tipAt{0, 0};
    std::map<EntData*, bool> highlighted;
};

class SketchModeFixture : public ::testing::Test {
  protected:
    // The old globals are saved before they are replaced, so that TearDown can put them back. The
    // state is reset last because the reset takes the sketch number from the current layer table,
    // which has to be the fixture's by then.
    void SetUp() override {
        ASSERT_TRUE(app_.Ok());
        savedModel_ = ModelList;
        savedTable_ = CurrentLayerTable;
        savedPlane_ = ActivePlane;
        ModelList = &model_;
        table_ = std::make_unique<LayerClass>(1, 0);
        CurrentLayerTable = table_.get();
        plane_ = std::make_unique<CPClass>(CP_SUBTYPE_WORLD);
        ActivePlane = plane_.get();
        undo_SetCurrent(&history_);
        sketch_SetPort(&port_);
        designexplorer_SetPort(&port_);
        DcmBuildHooks hooks;
        hooks.addSketchAxes = &dcm_AddSketchAxes;
        // The call returns the hooks it replaces, and these are kept for TearDown.
        hooksBefore_ = dcm_SetBuildHooks(hooks);
        globals->CurDrawWindow = 1;
        sketch_State().Reset();
    }
    void TearDown() override {
        // A test may end, or stop at a failed ASSERT, with the mode still on. Leaving restores
        // layers and palettes and may write a command to the history, so it has to come before the
        // ports, history and table are taken away.
        if (sketch_ModeOn() != 0)
            sketch_Leave();
        sketch_State().Reset();
        dcm_SetBuildHooks(hooksBefore_);
        sketch_ReleaseAxisStandIns();
        designexplorer_SetPort(nullptr);
        sketch_SetPort(nullptr);
        undo_SetCurrent(nullptr);
        history_.Clear();
        // Lines, sketches and constraints refer to one another through links. All links go before
        // the list is emptied, so that no entity is deleted while another is still linked to it.
        for (EntListElement* e = model_.GetHead(); e != nullptr; e = e->Next())
            if (e->GetEntity() != nullptr)
                link_RemoveAll(e->GetEntity(), 0, 0);
        model_.Clear(1);
        // The table, plane and model list go back after the model is emptied, so the clearing
        // still runs with the fixture's own globals in place.
        CurrentLayerTable = savedTable_;
        ActivePlane = savedPlane_;
        ModelList = savedModel_;
    }

    // A line in the model, a member of the sketch when one is given.
    LineClass* AddLine(const Pt3D& a, const Pt3D& b, EntData* sketch = nullptr) {
        // The owning model list takes the line, and the returned pointer stays good until TearDown
        // clears the list. Nothing is recorded for undo here.
        auto* line = new LineClass(&a, &b);
        line->Update();
        model_.Append(line);
        if (sketch != nullptr)
            link_Add(line, sketch, LINK_SKETCH, 0, 2);
        return line;
    }

    // A line drawn inside sketch mode: one command of the current history.
    LineClass* DrawLine(const Pt3D& a, const Pt3D& b) {
        // The current list is asked for instead of using history_, because inside sketch mode the
        // current list is the session's own.
        UndoList* h = undo_GetCurrent();
        h->InitList("Line", 1);
        LineClass* line = AddLine(a, b, sketch_GetActive());
        // Recorded once the line is in the model, so that undoing the command takes the line away
        // again.
        undo_SaveRemove(line, 0);
        h->CloseList();
        return line;
    }

    // Undo changes the delete state and keeps the object, which is why tests can still ask this of
    // an entity that was taken back.
    bool Live(const EntData* e) const { return e->Flags().DeleteState() == ENT_LIVE; }
    bool Visible(int16_t id) const { return table_->IsVisible(id) != 0; }
    // A name that is not in the table gives a negative id.
    int16_t Layer(const std::string& name) const { return table_->FindByName(name.c_str(), 1, -1); }
    std::vector<int16_t> VisibleLayers() const {
        std::vector<int16_t> out;
        for (int16_t id : table_->CollectIds(LAYER_ALL_KINDS, 1, -1))
            if (table_->IsVisible(id) != 0)
                out.push_back(id);
        return out;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    AppSettingsScope app_;
    EntListClass model_{EntListOwnership::Owning};
    std::unique_ptr<LayerClass> table_;
    std::unique_ptr<CPClass> plane_;
    UndoList history_;
    FakeSketchPort port_;
    DcmBuildHooks hooksBefore_;
    EntListClass* savedModel_ = nullptr;
    LayerClass* savedTable_ = nullptr;
    CPClass* savedPlane_ = nullptr;
};

}  // namespace torvex::test
