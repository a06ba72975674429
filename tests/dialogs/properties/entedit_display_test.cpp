// The Display page of the Edit Object window in the program's wiring (Qt
// offscreen), over kernel-built solids and surfaces, meshes and groups,
// driven as the user drives it: boxes clicked, counts typed, sliders moved,
// Apply pushed. What a user relies on:
//   - the page takes meshes, solids, surfaces and groups holding them,
//     leaves the rest of the selection out, and shows each value from the
//     first object that has it, blank or in the third state where they
//     differ; a group's analysis boxes are always in the third state;
//   - Apply writes only what was touched, so a rounded percentage left
//     alone keeps its stored digits and an untouched page records nothing;
//   - typed isolines rebuild the isolines of solids and surfaces; counts
//     out of range are refused with a message and written nowhere;
//   - analysis values reach the selected solids and surfaces, never group
//     members, and a plot turned on is switched on once per Apply;
//   - the settings buttons reach their dialogs; the environment map's OK
//     replaces the window's settings, and without a window only the log
//     says so.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/dialogs/properties/enteditdisplay.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/render_modes/envmap.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/geometry/geom_fit.h"
#include "tests/dialogs/properties/entedit_user.h"
#include "tests/dialogs/properties/solid_page_harness.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

constexpr int32_t kDisplayPage = 24;

// The settings dialogs as the test answers them.
class FakeDialogs : public EntEditDisplayDialogs {
  public:
    bool EditEnvMap(EnvMapSettings* settings) override {
        ++envMaps;
        settings->color = 7;
        return answer;
    }
    void EditCurvatureSettings(const std::vector<EntData*>& objects) override { curvature = objects.size(); }
    void EditDraftAngleSettings(const std::vector<EntData*>& objects) override { draft = objects.size(); }
    void RefreshPlotRange(DisplayAnalysis plot, const std::vector<EntData*>& objects) override {
        ranges.emplace_back(plot, objects.size());
    }
    bool answer = true;
    int envMaps = 0;
    std::size_t curvature = 0, draft = 0;
    std::vector<std::pair<DisplayAnalysis, std::size_t>> ranges;
};

// The redraw services count the plot tools the analysis menu starts.
class CountingRedraw : public RedrawServices {
  public:
    void RunPlotTool(EntListClass&, AnalysisKind kind) override {
        ++(kind == AnalysisKind::curvature ? curvature : draft);
    }
    int curvature = 0, draft = 0;
};

class WindowEnvMap : public RenderServices {
  public:
    EnvMapSettings* CurrentWindowEnvMap() override { return window; }
    EnvMapSettings* window = nullptr;
};

class DisplayPage : public SolidPageHarness {
  protected:
    void SetUp() override {
        SolidPageHarness::SetUp();
        entedit_SetDisplayDialogs(&dialogs_);
        redraw_SetServices(&redraw_);
    }
    void TearDown() override {
        redraw_SetServices(nullptr);
        entedit_SetDisplayDialogs(nullptr);
        SolidPageHarness::TearDown();
    }
    static kelDisplayEditPage* Display() { return dynamic_cast<kelDisplayEditPage*>(Page(kDisplayPage)); }
    // A flat kernel surface of one face, 4 by 4.
    static ASurfClass* AddSurface() {
        auto* surface = new ASurfClass();
        surface->SetSubType(ASURF_FREE);
        const tvk::OpResult sheet = tvk::geom::fitSurfaceFunction(
            [](double u, double v, tvk::Point3* p) {
                *p = tvk::Point3{u, v, 0};
                return true;
            },
            0, 4, 0, 4, 1e-4);
        EXPECT_TRUE(sheet.ok());
        EXPECT_EQ(GEI_ReplaceBody(surface, KernelObject::OfBody(sheet.body), true), 1);
        surface->Flags().shown = 1;
        EXPECT_TRUE(ModelList->Append(surface));
        return surface;
    }
    static MeshClass* AddMesh() {
        const Pt3D nodes[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        auto* mesh = new MeshClass(nodes, 3);
        mesh->Flags().shown = 1;
        EXPECT_TRUE(ModelList->Append(mesh));
        return mesh;
    }
    static GroupClass* AddGroup(const std::vector<EntData*>& members) {
        auto* group = new GroupClass();
        group->SetSubType(GROUP_SUBTYPE_LIVE);
        for (EntData* m : members)
            group->AddMember(m);
        group->Flags().shown = 1;
        EXPECT_TRUE(ModelList->Append(group));
        group->Update();
        return group;
    }
    static LineClass* AddLine() {
        const Pt3D a(0, 0, 0), b(1, 0, 0);
        auto* line = new LineClass(&a, &b);
        line->Flags().shown = 1;
        EXPECT_TRUE(ModelList->Append(line));
        return line;
    }
    static int16_t BoxState(int32_t id) {
        auto* box = dynamic_cast<kelCheckBtnControl*>(WindowControl(id));
        return box == nullptr ? -9 : (box->IsIndeterminate() ? -1 : (box->IsChecked() ? 1 : 0));
    }
    // The user drags a slider to the value.
    static void Slide(int32_t id, double value) {
        auto* slider = dynamic_cast<kelSliderControl*>(WindowControl(id));
        ASSERT_NE(slider, nullptr);
        slider->SetValue(value);
        kelEventSlider moved(KEL_SLIDER_VALDRAG);
        moved.value = value;
        Display()->HandleEvent(id, &moved);
    }
    static void Click(int32_t id, int16_t to) { ClickBox(Display(), id, to); }
    // The user presses a button of the page.
    static void Press(int32_t id) {
        kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
        Display()->HandleEvent(id, &pushed);
    }
    static int UndoCount() { return undo_GetCurrent()->CountUndo(); }

    FakeDialogs dialogs_;
    CountingRedraw redraw_;
};

TEST_F(DisplayPage, ValuesMergeFromTheFirstObjectThatHasThemAndGroupsAnswerThroughTheirMembers) {
    SolidClass* a = AddBlock(1, 1, 1);
    SolidClass* b = AddBlock(2, 2, 2);
    ASurfClass* surface = AddSurface();
    MeshClass* mesh = AddMesh();
    a->data.IsoU = 3;
    b->data.IsoU = 3;
    surface->fields.IsoU = 4;
    a->data.RenderMix.on[0] = true;
    mesh->SetTransparent(1);
    GroupClass* inner = AddGroup({b});
    GroupClass* outer = AddGroup({inner, a});
    LineClass* line = AddLine();
    const struct {
        const char* what;
        std::vector<EntData*> selection;
        std::size_t held;
        std::string isoU;
        int16_t transparent, curvature;
        int32_t solids, surfaces, meshes;
    } cases[] = {
        {"two solids", {a, b}, 2, "3", 0, -1, 2, 0, 0},
        {"a solid and a surface", {a, surface}, 2, "", 0, -1, 1, 1, 0},
        {"a mesh first: the solid's count still shows", {mesh, a}, 2, "3", -1, 1, 1, 0, 1},
        {"a mesh alone", {mesh}, 1, "", 1, 0, 0, 0, 1},
        {"a group of solids, one nested", {outer}, 1, "3", 0, -1, 2, 0, 0},
        {"a line beside a solid is left out", {line, a}, 1, "3", 0, 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        Select(c.selection);
        kelDisplayEditPage* page = Display();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->HasObjects()) << c.what;
        EXPECT_EQ(page->Objects().size(), c.held) << c.what;
        EXPECT_EQ(Shown(DISPLAYPAGE_ISO_U), c.isoU) << c.what;
        EXPECT_EQ(BoxState(DISPLAYPAGE_TRANSPARENT), c.transparent) << c.what;
        if (c.solids + c.surfaces > 0)
            EXPECT_EQ(BoxState(DISPLAYPAGE_CURVATURE_ON), c.curvature) << c.what;
        EXPECT_EQ(page->solids, c.solids) << c.what;
        EXPECT_EQ(page->surfaces, c.surfaces) << c.what;
        EXPECT_EQ(page->meshes, c.meshes) << c.what;
    }
    Select({line});
    EXPECT_FALSE(Display()->HasObjects()) << "curves alone leave the page out";
}

TEST_F(DisplayPage, ApplyWritesOnlyWhatWasTouched) {
    SolidClass* a = AddBlock(1, 1, 1);
    SolidClass* b = AddBlock(2, 2, 2);
    a->data.RenderMix.weight[0] = 33.3;
    b->data.RenderMix.weight[0] = 80.0;
    a->data.IsoU = 2;
    b->data.IsoU = 4;
    Select({a, b});
    EXPECT_EQ(Shown(DISPLAYPAGE_CURVATURE_PERCENT), "33");
    const int undo = UndoCount();
    Apply();
    EXPECT_EQ(a->data.RenderMix.weight[0], 33.3) << "shown rounded, left alone";
    EXPECT_EQ(b->data.RenderMix.weight[0], 80.0);
    EXPECT_EQ(a->data.IsoU, 2);
    EXPECT_EQ(UndoCount(), undo) << "an untouched page records nothing";

    Slide(DISPLAYPAGE_CURVATURE_SLIDER, 55);
    EXPECT_EQ(Shown(DISPLAYPAGE_CURVATURE_PERCENT), "55");
    Slide(DISPLAYPAGE_CURVATURE_SLIDER + 1, -1);
    EXPECT_EQ(Shown(DISPLAYPAGE_CURVATURE_PERCENT + 1), "Off");
    Type(DISPLAYPAGE_ISO_U, "4");
    Click(DISPLAYPAGE_TRANSPARENT, 1);
    Apply();
    EXPECT_EQ(UndoCount(), undo + 1);
    for (SolidClass* s : {a, b}) {
        EXPECT_EQ(s->data.RenderMix.weight[0], 55.0);
        EXPECT_EQ(s->data.RenderMix.weight[1], 100.0) << "a negative percentage is no percentage";
        EXPECT_EQ(s->data.IsoU, 4);
        EXPECT_EQ(s->Transparent(), 1);
        EXPECT_FALSE(s->data.RenderMix.on[0]) << "the box was not touched";
    }
    undo_GetCurrent()->PerformUndo(0);
    EXPECT_EQ(a->data.IsoU, 2);
    EXPECT_EQ(a->Transparent(), 0);
}

TEST_F(DisplayPage, TypedIsolinesRebuildTheWireAndCountsOutOfRangeAreRefused) {
    SolidClass* solid = AddBlock(1, 2, 3);
    ASurfClass* surface = AddSurface();
    solid->data.IsoU = solid->data.IsoV = 0;
    surface->fields.IsoU = surface->fields.IsoV = 0;
    solid->Tessellate(1, 0, 0);
    surface->Tessellate(1, 0, 0);
    const std::size_t solidBefore = solid->IsoCurves().size();
    const std::size_t surfaceBefore = surface->IsoCurves().size();
    Select({solid, surface});
    Type(DISPLAYPAGE_ISO_U, "3");
    Apply();
    EXPECT_EQ(solid->data.IsoU, 3);
    EXPECT_EQ(surface->fields.IsoU, 3);
    EXPECT_GT(solid->IsoCurves().size(), solidBefore);
    EXPECT_GT(surface->IsoCurves().size(), surfaceBefore);

    for (const char* bad : {"101", "-1"}) {
        ShownBoxes().clear();
        const int undo = UndoCount();
        Type(DISPLAYPAGE_ISO_V, bad);
        Apply();
        EXPECT_EQ(BoxesSaid(DISPLAYPAGE_TEXT_ISOLINES, 3499), 0) << "the text carries the limit";
        ASSERT_EQ(ShownBoxes().size(), 1u) << bad;
        EXPECT_NE(ShownBoxes()[0].text.find("100"), std::string::npos);
        EXPECT_EQ(solid->data.IsoV, 0) << bad;
        EXPECT_EQ(surface->fields.IsoV, 0) << bad;
        EXPECT_EQ(UndoCount(), undo) << bad;
    }
    // Counts that differ show a blank field: a count typed there out of range
    // is refused as well.
    solid->data.IsoV = 1;
    surface->fields.IsoV = 2;
    Select({solid, surface});
    ASSERT_EQ(Shown(DISPLAYPAGE_ISO_V), "");
    for (const char* bad : {"-1", "101"}) {
        ShownBoxes().clear();
        const int undo = UndoCount();
        Type(DISPLAYPAGE_ISO_V, bad);
        Apply();
        ASSERT_EQ(ShownBoxes().size(), 1u) << bad;
        EXPECT_EQ(solid->data.IsoV, 1) << bad;
        EXPECT_EQ(surface->fields.IsoV, 2) << bad;
        EXPECT_EQ(UndoCount(), undo) << bad;
    }
}

TEST_F(DisplayPage, AnalysisReachesTheSelectedSolidsOnceAndNeverGroupMembers) {
    SolidClass* a = AddBlock(1, 1, 1);
    SolidClass* b = AddBlock(2, 2, 2);
    Select({a, b});
    Click(DISPLAYPAGE_CURVATURE_ON, 1);
    Apply();
    EXPECT_TRUE(a->data.RenderMix.on[0]);
    EXPECT_TRUE(b->data.RenderMix.on[0]);
    EXPECT_TRUE(a->facetDisplay.analysis.showCurvature);
    EXPECT_EQ(redraw_.curvature, 1) << "switched on once for the whole Apply";
    ASSERT_EQ(dialogs_.ranges.size(), 1u);
    EXPECT_EQ(dialogs_.ranges[0].first, DisplayAnalysis::kCurvature);
    EXPECT_EQ(dialogs_.ranges[0].second, 2u);

    SolidClass* c = AddBlock(1, 1, 1);
    SolidClass* d = AddBlock(1, 1, 1);
    GroupClass* group = AddGroup({c, d});
    Select({group});
    EXPECT_EQ(BoxState(DISPLAYPAGE_DRAFT_ON), -1);
    Click(DISPLAYPAGE_DRAFT_ON, 1);
    Slide(DISPLAYPAGE_CURVATURE_SLIDER + 1, 40);
    Apply();
    for (SolidClass* s : {c, d}) {
        EXPECT_FALSE(s->data.RenderMix.on[1]);
        EXPECT_EQ(s->data.RenderMix.weight[1], 100.0);
    }
    EXPECT_EQ(redraw_.draft, 0);
}

TEST_F(DisplayPage, TheSettingsButtonsReachTheirDialogs) {
    SolidClass* a = AddBlock(1, 1, 1);
    Select({a});
    Press(DISPLAYPAGE_CURVATURE_EDIT);
    EXPECT_EQ(dialogs_.curvature, 1u);
    Press(DISPLAYPAGE_DRAFT_EDIT);
    EXPECT_EQ(dialogs_.draft, 1u);

    // Without a drawing window only the log hears of it.
    WindowEnvMap render;
    render_SetServices(&render);
    {
        LogCapture log;
        Press(DISPLAYPAGE_ENVMAP_EDIT);
        EXPECT_TRUE(log.Contains("Cannot get current window"));
    }
    EXPECT_EQ(dialogs_.envMaps, 0);
    EXPECT_TRUE(ShownBoxes().empty());

    // With one, OK replaces its settings and Cancel keeps them.
    EnvMapSettings window;
    window.color = 1;
    render.window = &window;
    dialogs_.answer = false;
    Press(DISPLAYPAGE_ENVMAP_EDIT);
    EXPECT_EQ(window.color, 1);
    dialogs_.answer = true;
    Press(DISPLAYPAGE_ENVMAP_EDIT);
    EXPECT_EQ(dialogs_.envMaps, 2);
    EXPECT_EQ(window.color, 7);
    render_SetServices(nullptr);
}

}  // namespace
}  // namespace torvex::test
