// The primitive solid tools in the running program, driven as a user drives
// them: the Solids palette's Primitives item and a "SolPrim:" button
// pressed, the method buttons of the data-entry bar clicked, clicks at world
// points of a fixed top view, typed values in the edit bar, Undo, Redo and
// Save As; the saved document read back and its solids compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_regen.h"
#include "modeling/dialogs/preferences/prefs_dialog.h"
#include "modeling/dialogs/preferences/prefs_unitspage.h"
#include "modeling/editbar/editbar.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/primitives/prim_box.h"
#include "modeling/tools/primitives/prim_frame.h"
#include "modeling/tools/primitives/prim_tools.h"
#include "modeling/tools/solids/solid_palette.h"
#include "modeling/tools/view/viewtools.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/wintable.h"
#include "platform/kernel/features/primitives.h"
#include "platform/win/winpaint.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

// One solid of a saved document.
struct SolidRow {
    int subType = 0;
    std::vector<Pt3D> points;
    double d[4] = {};
    double volume = -1;
    std::vector<int32_t> faceIds;
};

SolidRow RowOf(SolidClass* solid) {
    SolidRow row;
    row.subType = solid->IsSubType();
    for (int32_t i = 0; i < solid->AllocatedPts(); ++i)
        row.points.push_back(solid->RefPts(i));
    row.d[0] = solid->data.D1, row.d[1] = solid->data.D2, row.d[2] = solid->data.D3,
    row.d[3] = solid->data.D4;
    GEI_BodyVolume(solid->data.Body, &row.volume);
    Solid_CollectOwnFaceIds(solid, &row.faceIds);
    std::sort(row.faceIds.begin(), row.faceIds.end());
    return row;
}

std::vector<SolidClass*> LiveSolids() {
    std::vector<SolidClass*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && entity->Type() == ENT_SOLID && entity->Flags().DeleteState() == ENT_LIVE)
            out.push_back(static_cast<SolidClass*>(entity));
    }
    return out;
}

// The solids of a native document, as the program's reader gives them back.
std::vector<SolidRow> ReadSolids(const std::string& path) {
    std::vector<SolidRow> rows;
    DocModel* previous = DOC_CurrentDocument();
    DocModel document;
    DOC_BindDocument(&document);
    FileSpec spec;
    spec.SetPath(path);
    if (DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN) == 1)
        for (SolidClass* solid : LiveSolids()) {
            if (!solid->Body())
                solid->Update();
            rows.push_back(RowOf(solid));
        }
    DOC_BindDocument(previous);
    return rows;
}

std::vector<std::string> g_messages;
std::vector<std::string> g_titles;
bool KeepMessage(int, const std::string& text, const std::string& title) {
    g_messages.push_back(text);
    g_titles.push_back(title);
    return true;
}

class PrimTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        // The data-entry bar of the start-up's step 23, which holds the method buttons.
        shell_Services().DataEntryBarCreate();
        ASSERT_NE(gDataEntryBar, nullptr);
        ASSERT_NE(soltool_SolidsPalette(), nullptr);
        ASSERT_NE(soltool_PrimitivesPalette(), nullptr);
        g_messages.clear();
        g_titles.clear();
        globals->Quiet = 0;  // messages are shown, to the handler
        app_SetMessageBoxHandler(KeepMessage);
    }
    void TearDown() override {
        app_SetMessageBoxHandler(nullptr);
        DrawingSessionTest::TearDown();
        ui_DestroyDataEntryBar();
    }
    // Solids > Primitives, then (the pointer passing over the drawing on its
    // way) the tool's button of "SolPrim:".
    // The same with the tool's remembered method set first, as a method
    // button chosen in an earlier run leaves it.
    static DrawingSession& Tool(DrawingSession& s, int16_t item, uint8_t* method, uint8_t value) {
        s.Do([method, value] { *method = value; });
        return Tool(s, item);
    }
    static DrawingSession& Tool(DrawingSession& s, int16_t item) {
        return s.Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_PRIMITIVES)
            .Move({-40, -30, 0})
            .Palette(SOLPRIM_PALETTE_ID, item);
    }
    static int16_t RedoCount() { return undo_GetCurrent() != nullptr ? undo_GetCurrent()->CountRedo() : -1; }
};

std::vector<Pt3D> Points(std::initializer_list<Pt3D> points) {
    return points;
}

// The first session: a block by its box, a cylinder placed by its centre and
// resized by typed values (one command), a sphere by centre and radius
// point; shaded at once, saved and read back.
TEST_F(PrimTools, BlockCylinderAndSphereAreShadedSavedAndReadBack) {
    CurveSnap snap;
    LineClass heightGuide(Points({{4, 2, 3}, {8, 2, 3}}).data(), 2);
    std::vector<SolidRow> before;
    QImage picture;
    DrawingSession s = Session();
    // The View Tools palette's Shaded item: the window shows the model shaded from now on.
    s.Palette(VIEWTOOL_TOOL_ID, VIEWTOOL_SHADED);
    Tool(s, SOLPRIM_BLOCK);
    s.Click({0, 0, 0}).Move({2, 1, 0}).Click({4, 2, 0});
    // The height is taken from a point 3 above the base's far corner.
    // (A moment later, so that the second click on the corner is no double click.)
    s.Do([&] { snap.Add(&heightGuide); }).Move({4, 1, 0}).Wait(800).Click({4, 2, 0});
    Tool(s, SOLPRIM_CYLINDER, &LastCylinderSelect, 0).Click({10, 0, 0});
    s.TypeAll({{3, "2"}, {4, "5"}});
    Tool(s, SOLPRIM_SPHERE, &LastSphereSelect, 1).Click({20, 0, 0}).Click({21, 0, 0});
    s.Do([&] {
        for (SolidClass* solid : LiveSolids())
            before.push_back(RowOf(solid));
    });
    s.Escape().Wait(100).Do([&] {
        if (QImage* shown = qwin_WindowImage(win_TableWindow(globals->CurDrawWindow)))
            picture = shown->copy();
    });
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Block", "Cylinder", "Change Cylinder", "Sphere"}));

    const std::vector<SolidRow> rows = ReadSolids(savedPath_);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].subType, solidsub::blockBox);
    EXPECT_EQ(rows[0].points[0], Pt3D(0, 0, 0));
    EXPECT_EQ(rows[0].points[1], Pt3D(4, 2, 0));
    EXPECT_NEAR(rows[0].d[2], 3.0, 1e-9);
    EXPECT_NEAR(rows[0].volume, 24.0, 1e-9);
    EXPECT_EQ(rows[1].subType, solidsub::cylinder);
    EXPECT_EQ(rows[1].points[0], Pt3D(10, 0, 0));
    EXPECT_NEAR(rows[1].d[0], 1.0, 1e-9);
    EXPECT_NEAR(rows[1].d[3], 5.0, 1e-9);
    EXPECT_NEAR(rows[1].volume, 5 * kPi, 1e-9);
    EXPECT_EQ(rows[2].subType, solidsub::sphereAxis);
    EXPECT_EQ(rows[2].points[0], Pt3D(20, 0, 0));
    EXPECT_EQ(rows[2].points[1], Pt3D(21, 0, 0));
    EXPECT_NEAR(rows[2].volume, 4 * kPi / 3, 1e-9);
    ASSERT_EQ(before.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_FALSE(rows[i].faceIds.empty());
        EXPECT_EQ(rows[i].faceIds, before[i].faceIds) << "solid " << i;
    }

    // Shaded at once: inside each solid, away from its edges and from the
    // grid lines of the plane under it, the picture shows a lit face colour,
    // neither the background nor the grid nor the black of the edges.
    ASSERT_FALSE(picture.isNull());
    auto at = [&](const Pt3D& p) {
        int x = 0, y = 0;
        DrawingSession::Pixel(p, &x, &y);
        return QColor(picture.pixel(x, y)).name().toStdString();
    };
    const std::string background = at({-30.5, -20.5, 0}), grid = at({-5, -5, 0}), black = "#000000";
    for (const Pt3D& inside : {Pt3D(1.5, 0.5, 0), Pt3D(2.5, 1.5, 0), Pt3D(10.4, 0.4, 0), Pt3D(9.6, -0.4, 0),
                               Pt3D(20.4, 0.4, 0), Pt3D(19.6, -0.4, 0)}) {
        const std::string c = at(inside);
        EXPECT_NE(c, background) << inside.x << ", " << inside.y;
        EXPECT_NE(c, grid) << inside.x << ", " << inside.y;
        EXPECT_NE(c, black) << inside.x << ", " << inside.y;
    }
}

// Per tool and method: a solid from picks is one undo step that Undo takes
// and Redo gives back.
struct PickCase {
    const char* name;
    int16_t item;
    uint8_t method;
    std::vector<Pt3D> clicks;
    int subType;
    double volume;
};

uint8_t* MethodOf(int16_t item) {
    switch (item) {
        case SOLPRIM_BLOCK:
            return &LastBlockSelect;
        case SOLPRIM_CYLINDER:
            return &LastCylinderSelect;
        case SOLPRIM_SPHERE:
            return &LastSphereSelect;
        case SOLPRIM_CONE:
            return &LastConeSelect;
        case SOLPRIM_ELLIPSOID:
            return &LastEllipsoidSelect;
        case SOLPRIM_PRISM:
            return &LastPrismSelect;
        case SOLPRIM_PYRAMID:
            return &LastPyramidSelect;
        default:
            return &LastTorusSelect;
    }
}

class PrimPicks : public PrimTools, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PrimPicks, ASolidFromPicksIsOneUndoStep) {
    const PickCase& c = GetParam();
    DrawingSession s = Session();
    Tool(s, c.item, MethodOf(c.item), c.method);
    for (const Pt3D& p : c.clicks)
        s.Click(p);
    s.Do([&] {
        const std::vector<SolidClass*> solids = LiveSolids();
        ASSERT_EQ(solids.size(), 1u);
        EXPECT_EQ(solids[0]->IsSubType(), c.subType);
        EXPECT_EQ(UndoNames().size(), 1u);
    });
    s.Undo().Do([] { EXPECT_TRUE(LiveSolids().empty()); });
    s.Redo().SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<SolidRow> rows = ReadSolids(savedPath_);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].subType, c.subType);
    if (c.volume > 0) {
        EXPECT_NEAR(rows[0].volume, c.volume, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Methods, PrimPicks,
    ::testing::Values(
        PickCase{"BlockCentre", SOLPRIM_BLOCK, 0, {{0, 0, 0}}, solidsub::block, 1.0},
        PickCase{"BlockAxis", SOLPRIM_BLOCK, 1, {{0, 0, 0}, {0, 4, 0}}, solidsub::blockAxis, 4.0},
        PickCase{"CylinderCentre", SOLPRIM_CYLINDER, 0, {{0, 0, 0}}, solidsub::cylinder, kPi},
        PickCase{
            "CylinderAxis", SOLPRIM_CYLINDER, 1, {{0, 0, 0}, {3, 0, 0}}, solidsub::cylinderAxis, 3 * kPi},
        PickCase{"SphereCentre", SOLPRIM_SPHERE, 0, {{0, 0, 0}}, solidsub::sphere, kPi / 6},
        PickCase{"SphereBox", SOLPRIM_SPHERE, 2, {{0, 0, 0}, {2, 2, 0}}, solidsub::sphereBox, 4 * kPi / 3},
        PickCase{"ConeCentre", SOLPRIM_CONE, 0, {{0, 0, 0}}, solidsub::cone, kPi / 3},
        PickCase{"ConeAxis", SOLPRIM_CONE, 1, {{0, 0, 0}, {3, 0, 0}}, solidsub::coneAxis, kPi},
        PickCase{"EllipsoidCentre", SOLPRIM_ELLIPSOID, 0, {{0, 0, 0}}, solidsub::ellipsoid, kPi / 6},
        PickCase{"EllipsoidAxis", SOLPRIM_ELLIPSOID, 1, {{0, 0, 0}, {2, 0, 0}}, solidsub::ellipsoidAxis, -1},
        PickCase{"PrismCentre", SOLPRIM_PRISM, 0, {{0, 0, 0}}, solidsub::prism, -1},
        PickCase{"PrismAxis", SOLPRIM_PRISM, 1, {{0, 0, 0}, {0, 2, 0}}, solidsub::prismAxis, -1},
        PickCase{"PyramidCentre", SOLPRIM_PYRAMID, 0, {{0, 0, 0}}, solidsub::pyramid, -1},
        PickCase{"PyramidAxis", SOLPRIM_PYRAMID, 1, {{0, 0, 0}, {0, 2, 0}}, solidsub::pyramidAxis, -1},
        PickCase{
            "CylinderBox", SOLPRIM_CYLINDER, 2, {{0, 0, 0}, {4, 2, 0}, {1, 0, 0}}, solidsub::cylinderBox, -1},
        PickCase{"ConeBox", SOLPRIM_CONE, 2, {{0, 0, 0}, {4, 2, 0}, {1, 0, 0}}, solidsub::coneBox, -1},
        PickCase{"EllipsoidBox",
                 SOLPRIM_ELLIPSOID,
                 2,
                 {{0, 0, 0}, {4, 2, 0}, {1, 0, 0}},
                 solidsub::ellipsoidBox,
                 -1},
        PickCase{"PrismBox", SOLPRIM_PRISM, 2, {{0, 0, 0}, {4, 2, 0}, {1, 0, 0}}, solidsub::prismBox, -1},
        PickCase{
            "PyramidBox", SOLPRIM_PYRAMID, 2, {{0, 0, 0}, {4, 2, 0}, {1, 0, 0}}, solidsub::pyramidBox, -1},
        PickCase{"TorusBox", SOLPRIM_TORUS, 2, {{0, 0, 0}, {4, 4, 0}, {1, 0, 0}}, solidsub::torusBox, -1},
        PickCase{"TorusCentre",
                 SOLPRIM_TORUS,
                 0,
                 {{0, 0, 0}},
                 solidsub::torus,
                 2 * kPi* kPi * 0.5 * 0.125 * 0.125},
        PickCase{"TorusRadius",
                 SOLPRIM_TORUS,
                 1,
                 {{0, 0, 0}, {2, 0, 0}},
                 solidsub::torusAxis,
                 2 * kPi* kPi * 2 * 0.125 * 0.125}),
    [](const ::testing::TestParamInfo<PickCase>& param) { return std::string(param.param.name); });

// A picked sphere changed by a typed diameter, in a shaded window: the
// window shows the new sphere and nothing of the old one around it.
TEST_F(PrimTools, ASphereChangedByTypedValuesLeavesNoGhostInTheWindow) {
    QImage picture;
    DrawingSession s = Session();
    s.Palette(VIEWTOOL_TOOL_ID, VIEWTOOL_SHADED).Do([] { primtool_Sizes().sphereDiameter = 8; });
    Tool(s, SOLPRIM_SPHERE, &LastSphereSelect, 0).Click({30, 0, 0}).Type(3, "2");
    s.Escape().Wait(100).Do([&] {
        if (QImage* shown = qwin_WindowImage(win_TableWindow(globals->CurDrawWindow)))
            picture = shown->copy();
    });
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Sphere", "Change Sphere"}));
    ASSERT_FALSE(picture.isNull());
    auto at = [&](double x, double y) {
        int px = 0, py = 0;
        DrawingSession::Pixel({x, y, 0}, &px, &py);
        return QColor(picture.pixel(px, py)).name().toStdString();
    };
    const std::string background = at(30, 10);
    for (const auto& [x, y] : {std::pair{29.5, 0.0}, std::pair{30.0, -0.5}})
        EXPECT_NE(at(x, y), background) << "the new sphere at " << x << ", " << y;
    for (const auto& [x, y] : {std::pair{32.5, 0.0}, std::pair{30.0, -2.5}, std::pair{27.8, 1.8}})
        EXPECT_EQ(at(x, y), background) << "the old sphere at " << x << ", " << y;
}

// Typed values with no attached solid create one; with a picked solid
// attached they change it; each is one command that Undo and Redo take and
// give back.
TEST_F(PrimTools, TypedValuesCreateASolidOrChangeTheAttachedOne) {
    DrawingSession s = Session();
    Tool(s, SOLPRIM_SPHERE, &LastSphereSelect, 0);
    s.TypeAll({{0, "5"}, {1, "0"}, {2, "0"}, {3, "4"}}).Do([] {
        const std::vector<SolidClass*> solids = LiveSolids();
        ASSERT_EQ(solids.size(), 1u);
        EXPECT_NEAR(solids[0]->data.D1, 2.0, 1e-12);
    });
    s.Click({20, 0, 0}).Type(3, "-3").Do([] {
        const std::vector<SolidClass*> solids = LiveSolids();
        ASSERT_EQ(solids.size(), 2u);
        EXPECT_NEAR(solids[1]->data.D1, 1.5, 1e-12) << "the typed diameter's size is used";
    });
    s.Undo().Do([] {
        ASSERT_EQ(LiveSolids().size(), 2u);
        EXPECT_NEAR(LiveSolids()[1]->data.D1, 2.0, 1e-12);
    });
    s.Undo().Undo().Do([] { EXPECT_TRUE(LiveSolids().empty()); });
    s.Redo().Redo().Redo().SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Typed Sphere", "Sphere", "Change Sphere"}));
    const std::vector<SolidRow> rows = ReadSolids(savedPath_);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].points[0], Pt3D(5, 0, 0));
    EXPECT_NEAR(rows[0].d[0], 2.0, 1e-9);
    EXPECT_EQ(rows[1].points[0], Pt3D(20, 0, 0));
    EXPECT_NEAR(rows[1].d[0], 1.5, 1e-9);
}

// A solid made by typed values is built once, from those values: the body
// its constructor would build from the default sizes is never made (it would
// only be thrown away), and the body it has is the typed one.
int g_primitiveBuilds = 0;
SolidStage g_primitiveStage = nullptr;
int16_t CountedPrimitive(SolidClass& solid) {
    ++g_primitiveBuilds;
    return g_primitiveStage(solid);
}

TEST_F(PrimTools, ASolidMadeByTypedValuesIsBuiltOnceFromThem) {
    g_primitiveStage = solid_Stages().primitive;
    solid_Stages().primitive = CountedPrimitive;
    struct Restore {
        ~Restore() { solid_Stages().primitive = g_primitiveStage; }
    } restore;
    DrawingSession s = Session();
    int before = -1;
    Tool(s, SOLPRIM_BLOCK, &LastBlockSelect, 0).Do([&before] { before = g_primitiveBuilds; });
    s.TypeAll({{0, "5"}, {1, "0"}, {2, "0"}, {3, "2"}, {4, "3"}, {5, "4"}}).Do([&before] {
        EXPECT_EQ(g_primitiveBuilds - before, 1) << "one build for one typed block";
        const std::vector<SolidClass*> solids = LiveSolids();
        ASSERT_EQ(solids.size(), 1u);
        double volume = 0;
        GEI_BodyVolume(solids[0]->data.Body, &volume);
        EXPECT_NEAR(volume, 2.0 * 3.0 * 4.0, 1e-9);
        before = g_primitiveBuilds;
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Typed Block"}));
}

// Every typed set after a pass made a block changes that block, one command
// each, not a new typed block at the bar's point; sizes in force typed again
// record nothing. A typed point moves a box-method block, and Undo brings it
// back with its points.
TEST_F(PrimTools, EveryTypedSetAfterABlockChangesThatBlock) {
    DrawingSession s = Session();
    Tool(s, SOLPRIM_BLOCK, &LastBlockSelect, 0).Click({0, 0, 0});
    s.Type(5, "2").Type(5, "3").Type(5, "3").Do([] {
        const std::vector<SolidClass*> solids = LiveSolids();
        ASSERT_EQ(solids.size(), 1u);
        EXPECT_NEAR(solids[0]->data.D3, 3.0, 1e-12);
        EXPECT_EQ(solids[0]->RefPts(0), Pt3D(0, 0, 0));
    });
    s.EntryButton(2).Move({-40, -30, 0});
    s.Click({10, 0, 0}).Click({14, 2, 0}).Wait(800).Click({14, 2, 0});
    s.Type(0, "20").Do([] {
        const std::vector<SolidClass*> solids = LiveSolids();
        ASSERT_EQ(solids.size(), 2u);
        EXPECT_EQ(solids[1]->RefPts(0), Pt3D(20, 0, 0));
    });
    s.Undo().Do([] {
        const std::vector<SolidClass*> solids = LiveSolids();
        ASSERT_EQ(solids.size(), 2u);
        EXPECT_EQ(solids[1]->RefPts(0), Pt3D(10, 0, 0)) << "Undo brings the block's points back";
        double volume = 0;
        GEI_BodyVolume(solids[1]->data.Body, &volume);
        // A height point in the base plane gives the base's X extent as height.
        EXPECT_NEAR(volume, 4 * 2 * 4, 1e-9);
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Block", "Change Block", "Change Block", "Block"}));
}

// A typed set the kernel refuses (a cylinder of negative radius) leaves no
// solid, no undo command, and the redo list as it was.
TEST_F(PrimTools, ARefusedTypedSetLeavesNoSolidAndBothListsAsTheyWere) {
    DrawingSession s = Session();
    Tool(s, SOLPRIM_CYLINDER, &LastCylinderSelect, 0).Click({0, 0, 0});
    s.Undo();
    int16_t redo = -1;
    std::vector<std::string> names;
    s.Do([&] {
        redo = RedoCount();
        names = UndoNames();
    });
    s.TypeAll({{3, "-2"}, {4, "5"}}).Do([&] {
        EXPECT_TRUE(LiveSolids().empty());
        EXPECT_EQ(RedoCount(), redo);
        EXPECT_EQ(UndoNames(), names);
    });
    s.Redo().SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(redo, 1);
    const std::vector<SolidRow> rows = ReadSolids(savedPath_);
    ASSERT_EQ(rows.size(), 1u) << "the redo list kept the picked cylinder";
    EXPECT_NEAR(rows[0].volume, kPi, 1e-9);
}

// The same for a refused change of the attached solid: it keeps its body
// and sizes, and nothing enters either list.
TEST_F(PrimTools, ARefusedChangeKeepsTheSolidAsItWas) {
    DrawingSession s = Session();
    Tool(s, SOLPRIM_CYLINDER, &LastCylinderSelect, 0).Click({0, 0, 0});
    s.TypeAll({{3, "-2"}, {4, "5"}}).Do([&] {
        const std::vector<SolidClass*> solids = LiveSolids();
        ASSERT_EQ(solids.size(), 1u);
        EXPECT_NEAR(solids[0]->data.D1, 1.0, 1e-12);
        EXPECT_NEAR(solids[0]->data.D4, 1.0, 1e-12);
        EXPECT_TRUE(solids[0]->Body());
        EXPECT_EQ(UndoNames(), std::vector<std::string>{"Cylinder"});
        EXPECT_EQ(RedoCount(), 0);
    });
    ASSERT_TRUE(Run(s));
}

// A block drawn from its upper right corner to its lower left one runs from
// the lower left corner; a height point in the base plane gives the base's
// X extent as height.
TEST_F(PrimTools, ABoxRunsFromItsLowestCornerAndAFlatBoxTakesItsWidthAsHeight) {
    DrawingSession s = Session();
    Tool(s, SOLPRIM_BLOCK, &LastBlockSelect, 2);
    s.Click({4, 2, 0}).Click({1, 0, 0}).Wait(800).Click({1, 0, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<SolidRow> rows = ReadSolids(savedPath_);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].points[0], Pt3D(1, 0, 0));
    EXPECT_EQ(rows[0].points[1], Pt3D(4, 2, 0));
    EXPECT_NEAR(rows[0].d[2], 3.0, 1e-9);
    EXPECT_NEAR(rows[0].volume, 18.0, 1e-9);
}

// Typed value checks of the handlers, in the edit bar of a running method.
TEST_F(PrimTools, TypedValueChecksReportTheirMessages) {
    auto text = [](uint32_t id) { return app_Text(id); };
    DrawingSession s = Session();
    // Block, centre method: a zero height shows 4652 once and uses the remembered height.
    Tool(s, SOLPRIM_BLOCK, &LastBlockSelect, 0);
    s.TypeAll({{3, "2"}, {4, "0"}, {5, "0"}}).Do([&] {
        EXPECT_EQ(g_messages, std::vector<std::string>{text(BLOCK_TEXT_MESSAGE)});
        ASSERT_EQ(LiveSolids().size(), 1u);
        EXPECT_NEAR(LiveSolids()[0]->data.D1, 2.0, 1e-12);
        EXPECT_NEAR(LiveSolids()[0]->data.D2, 1.0, 1e-12);
        EXPECT_NEAR(LiveSolids()[0]->data.D3, 1.0, 1e-12);
        g_messages.clear();
    });
    // Block, axis method: a zero axis shows the message and stores nothing.
    Tool(s, SOLPRIM_BLOCK, &LastBlockSelect, 1).TypeAll({{3, "0"}, {4, "0"}, {5, "0"}, {6, "7"}}).Do([&] {
        EXPECT_EQ(g_messages, std::vector<std::string>{text(BLOCK_TEXT_MESSAGE)});
        EXPECT_NEAR(primtool_Sizes().blockX, 2.0, 1e-12);
        g_messages.clear();
    });
    // Cylinder, box method: the first size too small is reported, with its field.
    Tool(s, SOLPRIM_CYLINDER, &LastCylinderSelect, 2);
    s.TypeAll({{3, "0"}, {4, "0"}, {5, "0"}}).Do([&] {
        EXPECT_EQ(g_messages, std::vector<std::string>{text(PRIM_TEXT_ZERO_X)});
        g_messages.clear();
    });
    s.TypeAll({{3, "2"}, {4, "0"}, {5, "1"}}).Do([&] {
        EXPECT_EQ(g_messages, std::vector<std::string>{text(PRIM_TEXT_ZERO_Y)});
        g_messages.clear();
    });
    s.TypeAll({{3, "2"}, {4, "2"}, {5, "0"}}).Do([&] {
        EXPECT_EQ(g_messages, std::vector<std::string>{text(PRIM_TEXT_ZERO_HEIGHT)});
        g_messages.clear();
    });
    s.TypeAll({{3, "2"}, {4, "4"}, {5, "3"}}).Do([&] {
        EXPECT_TRUE(g_messages.empty());
        ASSERT_FALSE(LiveSolids().empty());
        double volume = 0;
        GEI_BodyVolume(LiveSolids().back()->data.Body, &volume);
        // An elliptic base: the kernel's volume of its swept ellipse.
        EXPECT_NEAR(volume, kPi * 1 * 2 * 3, 1e-3);
    });
    // Sphere, centre method: a zero diameter shows 1.0 and 5299, also with flag 1.
    Tool(s, SOLPRIM_SPHERE, &LastSphereSelect, 0).Do([&] {
        g_messages.clear();
        const size_t before = LiveSolids().size();
        EditBarTexts texts;
        texts.fill("0");
        const uint8_t kinds[4] = {5, 6, 7, 11};
        spheretool_OnCenterValues(texts, kinds, 3, 1);
        EXPECT_EQ(g_messages, std::vector<std::string>{text(SPHERE_TEXT_MESSAGE)});
        EXPECT_DOUBLE_EQ(editbar_Get()->StoredValue(3), 1.0);
        EXPECT_DOUBLE_EQ(primtool_Sizes().sphereDiameter, 1.0);
        EXPECT_EQ(LiveSolids().size(), before);
    });
    ASSERT_TRUE(Run(s));
}

// A zero diameter, height, vector or size typed into any method's bar is
// reported, never dropped in silence: the message says which value to change,
// its field becomes the active one, the box is titled with the tool (not with
// another tool's name), and nothing is made.
TEST_F(PrimTools, ZeroSizesTypedIntoTheBarAreReportedUnderTheToolsName) {
    struct Case {
        const char* name;
        int16_t item;
        uint8_t* method;
        uint8_t value;
        const char* typed;  // "field:text" pairs
        uint32_t message;
        int16_t field;  // the active field after the message; -1 not checked
        uint32_t title;
    };
    // No two cases in a row use one tool: a tool pressed again keeps its method.
    const Case cases[] = {
        {"cylinder centre, no diameter", SOLPRIM_CYLINDER, &LastCylinderSelect, 0, "3:0 4:2",
         PRIM_TEXT_ZERO_DIAMETER, 3, 1282},
        {"cone centre, no diameter", SOLPRIM_CONE, &LastConeSelect, 0, "3:0 4:2", PRIM_TEXT_ZERO_DIAMETER, 3,
         1284},
        {"cylinder centre, no height", SOLPRIM_CYLINDER, &LastCylinderSelect, 0, "3:2 4:0",
         PRIM_TEXT_ZERO_LENGTH, 4, 1282},
        {"sphere centre", SOLPRIM_SPHERE, &LastSphereSelect, 0, "3:0", SPHERE_TEXT_MESSAGE, 3, 1276},
        {"cylinder axis, no axis", SOLPRIM_CYLINDER, &LastCylinderSelect, 1, "3:0 4:0 5:0 6:2",
         PRIM_TEXT_ZERO_VECTOR, 3, 1282},
        {"sphere radius", SOLPRIM_SPHERE, &LastSphereSelect, 1, "3:0 4:0 5:0", PRIM_TEXT_ZERO_VECTOR, 3,
         1276},
        {"cylinder axis, no diameter", SOLPRIM_CYLINDER, &LastCylinderSelect, 1, "3:0 4:0 5:3 6:0",
         PRIM_TEXT_ZERO_DIAMETER, 6, 1282},
        {"cone axis, no axis", SOLPRIM_CONE, &LastConeSelect, 1, "3:0 4:0 5:0 6:2", PRIM_TEXT_ZERO_VECTOR, 3,
         1284},
        {"cylinder box", SOLPRIM_CYLINDER, &LastCylinderSelect, 2, "3:0 4:2 5:1", PRIM_TEXT_ZERO_X, 3, 1282},
        {"torus centre, no ring", SOLPRIM_TORUS, &LastTorusSelect, 0, "3:0 4:1", PRIM_TEXT_ZERO_DIAMETER, 3,
         1286},
        {"block centre", SOLPRIM_BLOCK, &LastBlockSelect, 0, "3:2 4:0 5:1", BLOCK_TEXT_MESSAGE, -1, 1280},
        {"torus centre, tube wider than the ring", SOLPRIM_TORUS, &LastTorusSelect, 0, "3:2 4:3",
         PRIM_TEXT_TUBE, 4, 1286},
        {"ellipsoid centre", SOLPRIM_ELLIPSOID, &LastEllipsoidSelect, 0, "3:2 4:0 5:1", PRIM_TEXT_ZERO_SIZE,
         4, 2089},
        {"prism centre", SOLPRIM_PRISM, &LastPrismSelect, 0, "3:0 4:1 5:4", PRIM_TEXT_ZERO_DIAMETER, 3, 1288},
        {"pyramid axis", SOLPRIM_PYRAMID, &LastPyramidSelect, 1, "3:0 4:0 5:0 6:2 7:4", PRIM_TEXT_ZERO_VECTOR,
         3, 1290},
    };
    auto fields = [](const char* typed) {
        std::vector<std::pair<int16_t, std::string>> out;
        std::istringstream in(typed);
        std::string pair;
        while (in >> pair) {
            const size_t colon = pair.find(':');
            out.emplace_back(static_cast<int16_t>(std::stoi(pair.substr(0, colon))), pair.substr(colon + 1));
        }
        return out;
    };
    DrawingSession s = Session();
    size_t before = 0;
    for (const Case& c : cases) {
        Tool(s, c.item, c.method, c.value).Do([&before] {
            g_messages.clear();
            g_titles.clear();
            before = LiveSolids().size();
        });
        s.TypeAll(fields(c.typed)).Do([&c, &before] {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(g_messages, std::vector<std::string>{app_Text(c.message)});
            EXPECT_EQ(g_titles, std::vector<std::string>{app_Text(c.title)});
            if (c.field >= 0)
                EXPECT_EQ(editbar_Get()->ActiveField(), c.field);
            // The block takes its remembered size in place of a zero one.
            if (c.message != BLOCK_TEXT_MESSAGE)
                EXPECT_EQ(LiveSolids().size(), before) << "nothing is made of the refused values";
        });
    }
    ASSERT_TRUE(Run(s));
}

// A cylinder picked with both ends of its axis on one point: the kernel cannot
// build it, and the user reads why in the program's words under the cylinder's
// name, never the kernel's own text; nothing is made and nothing recorded.
TEST_F(PrimTools, ASolidTheKernelRefusesIsReportedInTheProgramsWords) {
    DrawingSession s = Session();
    Tool(s, SOLPRIM_CYLINDER, &LastCylinderSelect, 1).Do([] { g_messages.clear(); });
    s.Click({2, 1, 0}).Wait(600).Click({2, 1, 0});
    s.Do([this] {
        ASSERT_EQ(g_messages.size(), 1u);
        const std::string& shown = g_messages[0];
        EXPECT_EQ(shown.rfind(app_Text(GEI_FaultTextId(tvk::Fault::heightNotPositive)), 0), 0u) << shown;
        EXPECT_EQ(shown.find("cylinder-cone"), std::string::npos) << shown;
        EXPECT_NE(shown.find("\nCylinder"), std::string::npos)
            << "the solid's name on its own line: " << shown;
        EXPECT_TRUE(LiveSolids().empty());
        EXPECT_TRUE(UndoNames().empty());
    });
    ASSERT_TRUE(Run(s));
}

// A block chosen for editing: typed sizes change it as one command.
TEST_F(PrimTools, ABlockChosenForEditingTakesTypedSizesAsOneCommand) {
    DrawingSession s = Session();
    Tool(s, SOLPRIM_BLOCK, &LastBlockSelect, 0).Click({0, 0, 0}).Escape();
    s.Do([] {
        ASSERT_EQ(LiveSolids().size(), 1u);
        blocktool_EditSelected(LiveSolids()[0]);
        EXPECT_EQ(blocktool_SelectedBlock(), LiveSolids()[0]);
    });
    s.TypeAll({{0, "2"}, {1, "3"}, {2, "4"}}).Do([] {
        ASSERT_EQ(LiveSolids().size(), 1u);
        double volume = 0;
        GEI_BodyVolume(LiveSolids()[0]->data.Body, &volume);
        EXPECT_NEAR(volume, 24.0, 1e-9);
    });
    s.Undo().Do([] {
        double volume = 0;
        GEI_BodyVolume(LiveSolids()[0]->data.Body, &volume);
        EXPECT_NEAR(volume, 1.0, 1e-9);
    });
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Block"});
    blocktool_EditSelected(nullptr);
    EXPECT_EQ(blocktool_SelectedBlock(), nullptr);
}

// The methods of a fresh installation, and a remembered method outside 0..2
// (an edited settings file) taken as the key's default when the tool starts.
TEST_F(PrimTools, FreshMethodsAndAnOutOfRangeMethodFallsBackToTheDefault) {
    EXPECT_EQ(LastSphereSelect, 0);
    EXPECT_EQ(LastBlockSelect, 2);
    EXPECT_EQ(LastCylinderSelect, 1);
    LastBlockSelect = 7;
    DrawingSession s = Session();
    Tool(s, SOLPRIM_BLOCK).Do([] { EXPECT_EQ(LastBlockSelect, 2); });
    ASSERT_TRUE(Run(s));
}

// The slab's outline: off-plane points moved onto the plane of the first
// three, repeated points dropped, room kept for the closing copy, also at
// the most points an outline takes.
TEST(SlabOutline, IsPlanarWithoutRepeatsAndHasRoomToClose) {
    const Pt3D picks[6] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {4, 4, 0}, {0, 4, 3}, {0, 4, 3}};
    const std::vector<Pt3D> outline = slabtool_Outline(picks, 6);
    ASSERT_EQ(outline.size(), 4u);
    EXPECT_EQ(outline[3], Pt3D(0, 4, 0));
    EXPECT_GE(outline.capacity(), 5u);

    std::vector<Pt3D> many;
    for (int i = 0; i < SLAB_MAX_POINTS; ++i) {
        const double a = 2 * kPi * i / SLAB_MAX_POINTS;
        many.emplace_back(10 * std::cos(a), 10 * std::sin(a), 0);
    }
    const std::vector<Pt3D> round = slabtool_Outline(many.data(), static_cast<int>(many.size()));
    EXPECT_EQ(round.size(), static_cast<size_t>(SLAB_MAX_POINTS));
    EXPECT_GE(round.capacity(), static_cast<size_t>(SLAB_MAX_POINTS) + 1);
    SlabClass slab(round, 1.0, 0.0);
    EXPECT_EQ(slab.NumDefPts(), SLAB_MAX_POINTS + 1) << "closed by a copy of the first point";
}

// Typed sides: 3.7 makes a three-sided prism, 2.9 is refused (in the box
// method with message 3361), and so are more sides than the kernel builds (in
// the box method with message 3368); a ring not above the tube is refused.
TEST_F(PrimTools, TypedSidesAndTorusRadiiAreChecked) {
    DrawingSession s = Session();
    Tool(s, SOLPRIM_PRISM, &LastPrismSelect, 0);
    s.TypeAll({{3, "2"}, {4, "1"}, {5, "3.7"}}).Do([] {
        ASSERT_EQ(LiveSolids().size(), 1u);
        EXPECT_EQ(LiveSolids()[0]->data.S1, 3);
    });
    s.TypeAll({{3, "2"}, {4, "1"}, {5, "2.9"}}).Do([] {
        ASSERT_EQ(LiveSolids().size(), 1u);
        EXPECT_EQ(LiveSolids()[0]->data.S1, 3);
        EXPECT_EQ(g_messages, std::vector<std::string>{app_Text(3361)}) << "too few sides are reported";
        g_messages.clear();
    });
    // More sides than a prism or pyramid may have (and more than its 16-bit count
    // holds) are refused as well; the whole part of the most is taken.
    for (const char* tooMany : {"1001", "40000", "1e300"}) {
        s.TypeAll({{3, "2"}, {4, "1"}, {5, tooMany}}).Do([] {
            ASSERT_EQ(LiveSolids().size(), 1u);
            EXPECT_EQ(LiveSolids()[0]->data.S1, 3);
        });
    }
    s.TypeAll({{3, "2"}, {4, "1"}, {5, "1000.5"}}).Do([] {
        ASSERT_EQ(LiveSolids().size(), 2u);
        EXPECT_EQ(LiveSolids()[1]->data.S1, tvk::kMaxPolygonSides);
        EXPECT_TRUE(LiveSolids()[1]->Body());
    });
    Tool(s, SOLPRIM_TORUS, &LastTorusSelect, 0);
    s.TypeAll({{3, "2"}, {4, "2"}}).Do([] { EXPECT_EQ(LiveSolids().size(), 2u); });
    s.TypeAll({{3, "-3"}, {4, "1"}}).Do([] {
        ASSERT_EQ(LiveSolids().size(), 3u);
        EXPECT_NEAR(LiveSolids()[2]->data.D1, 1.5, 1e-12);
        EXPECT_NEAR(LiveSolids()[2]->data.D2, 0.5, 1e-12);
    });
    ASSERT_TRUE(Run(s));
}

// ---- the box input: the preview that follows the cursor ----

// What the drawing window shows now.
QImage Shown() {
    QImage* shown = qwin_WindowImage(win_TableWindow(globals->CurDrawWindow));
    return shown != nullptr ? shown->copy() : QImage();
}

// Whether the picture differs from the earlier one about a world point
// (within a pixel, as the view's rounding may name a neighbour).
bool ChangedAt(const QImage& now, const QImage& before, const Pt3D& at) {
    int x = 0, y = 0;
    DrawingSession::Pixel(at, &x, &y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (now.valid(x + dx, y + dy) && now.pixel(x + dx, y + dy) != before.pixel(x + dx, y + dy))
                return true;
    return false;
}

// The corners of the preview on screen, or none.
std::vector<Pt3D> PreviewCorners() {
    const Pt3D* corners = soltool_PreviewOnScreen();
    return corners != nullptr ? std::vector<Pt3D>(corners, corners + 8) : std::vector<Pt3D>();
}

// While Shift is held the base follows the cursor as a square (4 x 2 becomes
// 2 x 2), let go it follows the cursor again; a click with Shift held gives
// the square block.
TEST_F(PrimTools, ShiftSquaresTheBoxBaseWhileItIsHeld) {
    QImage before;
    DrawingSession s = Session();
    Tool(s, SOLPRIM_BLOCK, &LastBlockSelect, 2);
    s.Click({0, 0, 0}).Do([&] { before = Shown(); });
    s.Move({4, 2, 0}).Do([&] {
        const std::vector<Pt3D> c = PreviewCorners();
        ASSERT_EQ(c.size(), 8u);
        EXPECT_EQ(c[2], Pt3D(4, 2, 0)) << "the preview follows the cursor before the second click";
        const QImage now = Shown();
        EXPECT_TRUE(ChangedAt(now, before, {4, 1, 0}));
        EXPECT_TRUE(ChangedAt(now, before, {2, 2, 0}));
    });
    s.ShiftDown().Move({4, 2.5, 0}).Move({4, 2, 0}).Do([&] {
        const std::vector<Pt3D> c = PreviewCorners();
        ASSERT_EQ(c.size(), 8u);
        EXPECT_EQ(c[1], Pt3D(2, 0, 0));
        EXPECT_EQ(c[2], Pt3D(2, 2, 0));
        EXPECT_EQ(c[3], Pt3D(0, 2, 0));
        const QImage now = Shown();
        EXPECT_TRUE(ChangedAt(now, before, {2, 1, 0})) << "the square's side is shown";
        EXPECT_FALSE(ChangedAt(now, before, {4, 1, 0})) << "the rectangle's side is taken away";
    });
    s.ShiftUp().Move({4, 1.5, 0}).Do([&] {
        const std::vector<Pt3D> c = PreviewCorners();
        ASSERT_EQ(c.size(), 8u);
        EXPECT_EQ(c[2], Pt3D(4, 1.5, 0));
    });
    s.ShiftDown().Click({4, 2, 0}).ShiftUp();
    // A height point in the base plane: the block takes its width as height.
    s.Wait(800).Click({1, 0, 0}).Do([&] {
        EXPECT_TRUE(PreviewCorners().empty());
        EXPECT_FALSE(ChangedAt(Shown(), before, {4, 1, 0})) << "no preview is left behind";
    });
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<SolidRow> rows = ReadSolids(savedPath_);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].points[0], Pt3D(0, 0, 0));
    EXPECT_EQ(rows[0].points[1], Pt3D(2, 2, 0));
    EXPECT_NEAR(rows[0].volume, 8.0, 1e-9);
}

// A height point below the base plane gives a positive height and a frame
// turned over (X and the normal reversed): the block lies under the plane.
TEST_F(PrimTools, AHeightBelowTheBasePlaneTurnsTheFrameOver) {
    CurveSnap snap;
    LineClass below(Points({{4, 2, -3}, {8, 2, -3}}).data(), 2);
    DrawingSession s = Session();
    Tool(s, SOLPRIM_BLOCK, &LastBlockSelect, 2);
    s.Click({0, 0, 0}).Click({4, 2, 0});
    s.Do([&] { snap.Add(&below); }).Move({4, 1, 0}).Wait(800).Move({4, 2, 0}).Do([&] {
        const std::vector<Pt3D> c = PreviewCorners();
        ASSERT_EQ(c.size(), 8u);
        EXPECT_EQ(c[6], Pt3D(4, 2, -3)) << "the preview's top follows the cursor below the plane";
    });
    s.Click({4, 2, 0}).Do([&] {
        const std::vector<SolidClass*> solids = LiveSolids();
        ASSERT_EQ(solids.size(), 1u);
        EXPECT_EQ(solids[0]->data.XAxis, Pt3D(-1, 0, 0));
        EXPECT_EQ(solids[0]->data.YAxis, Pt3D(0, 1, 0));
    });
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<SolidRow> rows = ReadSolids(savedPath_);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].points[2], Pt3D(4, 2, -3));
    EXPECT_NEAR(rows[0].d[2], 3.0, 1e-9);
    EXPECT_NEAR(rows[0].volume, 24.0, 1e-9);
}

// A menu command while the box follows the cursor takes the preview away
// once: a second command leaves it away, and the next move shows the new box
// without bringing the old one back. Leaving the tool at the height takes the
// last preview off the overlay and leaves the model line under it as it was.
TEST_F(PrimTools, AMenuCommandTakesThePreviewAwayOnce) {
    constexpr int16_t kMenuEdit = 130, kCopy = 5;
    LineClass* modelLine = nullptr;
    QImage before;
    DrawingSession s = Session();
    s.Do([&] {
        modelLine = new LineClass(Points({{3, -5, 0}, {3, 5, 0}}).data(), 2);
        ASSERT_TRUE(ModelList->Append(modelLine));
        modelLine->DrawAs(1);
    });
    Tool(s, SOLPRIM_BLOCK, &LastBlockSelect, 2);
    s.Click({0, 0, 0}).Do([&] { before = Shown(); });
    s.Move({4, 2, 0}).Do([&] {
        EXPECT_TRUE(ChangedAt(Shown(), before, {4, 1, 0}));
        EXPECT_TRUE(ChangedAt(Shown(), before, {2, 2, 0}));
    });
    s.Menu(kMenuEdit, kCopy).Do([&] {
        EXPECT_TRUE(soltool_PreviewErased());
        EXPECT_FALSE(ChangedAt(Shown(), before, {2, 2, 0})) << "the menu command took the preview away";
        EXPECT_FALSE(ChangedAt(Shown(), before, {4, 1, 0}));
    });
    s.Menu(kMenuEdit, kCopy).Do([&] {
        EXPECT_FALSE(ChangedAt(Shown(), before, {2, 2, 0})) << "a second command leaves it away";
    });
    s.Move({3, 1, 0}).Do([&] {
        EXPECT_FALSE(soltool_PreviewErased());
        EXPECT_TRUE(ChangedAt(Shown(), before, {3, 0.5, 0})) << "the new box is shown";
        EXPECT_FALSE(ChangedAt(Shown(), before, {2, 2, 0})) << "the old one is not brought back";
        EXPECT_FALSE(ChangedAt(Shown(), before, {4, 1, 0}));
    });
    s.Click({3, 1, 0}).Move({1, 1, 0}).Do([&] { EXPECT_TRUE(ChangedAt(Shown(), before, {1.5, 1, 0})); });
    s.Escape().Do([&] {
        EXPECT_TRUE(PreviewCorners().empty());
        const QImage now = Shown();
        EXPECT_FALSE(ChangedAt(now, before, {1.5, 1, 0})) << "the last preview is taken off";
        EXPECT_FALSE(ChangedAt(now, before, {3, 0.5, 0})) << "the model line under it is as it was";
    });
    ASSERT_TRUE(Run(s));
    EXPECT_TRUE(LiveSolids().empty());
}

// A method button of the data-entry bar clicked while the tool waits for a
// point, after the first of two: nothing is made, the tool goes on with the
// chosen method, and the choice is remembered.
TEST_F(PrimTools, AMethodChosenMidPickMakesNothingAndIsRemembered) {
    DrawingSession s = Session();
    Tool(s, SOLPRIM_BLOCK, &LastBlockSelect, 1);
    s.Click({0, 0, 0}).EntryButton(0).Do([this] {
        EXPECT_TRUE(LiveSolids().empty());
        EXPECT_EQ(LastBlockSelect, 0);
        EXPECT_TRUE(UndoNames().empty());
    });
    s.Click({10, 0, 0}).Do([] {
        const std::vector<SolidClass*> solids = LiveSolids();
        ASSERT_EQ(solids.size(), 1u);
        EXPECT_EQ(solids[0]->IsSubType(), solidsub::block);
        EXPECT_EQ(solids[0]->RefPts(0), Pt3D(10, 0, 0));
    });
    s.EntryButton(2).Click({20, 0, 0}).Click({24, 2, 0}).Wait(800).Click({21, 0, 0}).Do([] {
        const std::vector<SolidClass*> solids = LiveSolids();
        ASSERT_EQ(solids.size(), 2u);
        EXPECT_EQ(solids[1]->IsSubType(), solidsub::blockBox);
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(LastBlockSelect, 2);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Block", "Block"}));
}

// The ellipsoid's typed sets carry undo names of its own, not the sphere's.
TEST_F(PrimTools, TheEllipsoidsTypedSetsAreNamedForTheEllipsoid) {
    DrawingSession s = Session();
    Tool(s, SOLPRIM_ELLIPSOID, &LastEllipsoidSelect, 0);
    s.TypeAll({{0, "5"}, {3, "2"}, {4, "3"}, {5, "4"}});
    s.Click({20, 0, 0}).Type(3, "6");
    Tool(s, SOLPRIM_SPHERE, &LastSphereSelect, 0).TypeAll({{0, "-20"}, {3, "2"}});
    s.Escape();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(UndoNames(),
              (std::vector<std::string>{"Typed Ellipsoid", "Ellipsoid", "Change Ellipsoid", "Typed Sphere"}));
}

// A slab through the palette: four outline clicks ended by a secondary click
// make one slab of the remembered thickness, and a typed thickness changes it
// as one command; saved and read back.
TEST_F(PrimTools, ASlabFromItsOutlineTakesATypedThickness) {
    DrawingSession s = Session();
    Tool(s, SOLPRIM_SLAB);
    s.Click({0, 0, 0}).Click({4, 0, 0}).Click({4, 3, 0}).Click({0, 3, 0}).SecondaryClick({8, 8, 0}).Do([] {
        const std::vector<SolidClass*> solids = LiveSolids();
        ASSERT_EQ(solids.size(), 1u);
        EXPECT_EQ(solids[0]->IsSubType(), solidsub::slab);
    });
    s.TypeAll({{0, "2"}, {1, "0"}}).Escape().SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<std::string> names = UndoNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1], app_Text(1137));
    const std::vector<SolidRow> rows = ReadSolids(savedPath_);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].subType, solidsub::slab);
    EXPECT_NEAR(rows[0].d[0], 2.0, 1e-9);
    EXPECT_NEAR(rows[0].volume, 24.0, 1e-9);
}

// Enter ends the slab's outline as the secondary click does: the four
// clicked corners make one slab.
TEST_F(PrimTools, EnterEndsTheSlabOutline) {
    DrawingSession s = Session();
    Tool(s, SOLPRIM_SLAB);
    s.Click({0, 0, 0}).Click({4, 0, 0}).Click({4, 3, 0}).Click({0, 3, 0}).Wait(100).Do(
        [] { EXPECT_TRUE(LiveSolids().empty()) << "the outline is still open"; });
    s.Key('\r').Wait(100).Do([this] {
        const std::vector<SolidClass*> solids = LiveSolids();
        ASSERT_EQ(solids.size(), 1u);
        EXPECT_EQ(solids[0]->IsSubType(), solidsub::slab);
        EXPECT_EQ(UndoNames().size(), 1u);
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
}

// The box handlers of the prism, pyramid, ellipsoid and torus: a flat box or
// too few or too many sides show the handler's message once and make nothing.
struct BoxMessageCase {
    const char* name;
    int16_t item;
    std::vector<std::pair<int16_t, std::string>> fields;
    uint32_t message;
};

class PrimBoxMessages : public PrimTools, public ::testing::WithParamInterface<BoxMessageCase> {};

TEST_P(PrimBoxMessages, ABadBoxIsReportedAndMakesNothing) {
    const BoxMessageCase& c = GetParam();
    DrawingSession s = Session();
    Tool(s, c.item, MethodOf(c.item), 2);
    s.TypeAll(c.fields).Do([&] {
        EXPECT_EQ(g_messages, std::vector<std::string>{app_Text(c.message)});
        EXPECT_TRUE(LiveSolids().empty());
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
    EXPECT_TRUE(UndoNames().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, PrimBoxMessages,
    ::testing::Values(
        BoxMessageCase{"PrismFlatX", SOLPRIM_PRISM, {{3, "0"}, {4, "2"}, {5, "1"}, {6, "5"}}, 3356},
        BoxMessageCase{"PrismFlatZ", SOLPRIM_PRISM, {{3, "2"}, {4, "2"}, {5, "0"}, {6, "5"}}, 3358},
        BoxMessageCase{"PrismTwoSides", SOLPRIM_PRISM, {{3, "2"}, {4, "2"}, {5, "1"}, {6, "2"}}, 3361},
        BoxMessageCase{"PyramidFlatY", SOLPRIM_PYRAMID, {{3, "2"}, {4, "0"}, {5, "1"}, {6, "4"}}, 3357},
        BoxMessageCase{
            "PyramidTooManySides", SOLPRIM_PYRAMID, {{3, "2"}, {4, "2"}, {5, "1"}, {6, "30000"}}, 3368},
        BoxMessageCase{"EllipsoidFlatZ", SOLPRIM_ELLIPSOID, {{3, "2"}, {4, "2"}, {5, "0"}}, 3360},
        BoxMessageCase{"TorusFlatZ", SOLPRIM_TORUS, {{3, "4"}, {4, "4"}, {5, "0"}}, 3370}),
    [](const ::testing::TestParamInfo<BoxMessageCase>& param) { return std::string(param.param.name); });

// The torus radius handler's focus rule: with the focus in the vector
// fields (3..5) the vector gives the ring and a zero vector is refused;
// with the focus elsewhere the typed diameters count, and a zero one or a
// ring not above the tube is refused.
struct TorusFocusCase {
    const char* name;
    int16_t focus;
    double dx, ring, tube;
    bool made;
    double ringRadius;
};

class PrimTorusFocus : public PrimTools, public ::testing::WithParamInterface<TorusFocusCase> {};

TEST_P(PrimTorusFocus, TheFocusFieldChoosesWhatCounts) {
    const TorusFocusCase& c = GetParam();
    DrawingSession s = Session();
    Tool(s, SOLPRIM_TORUS, &LastTorusSelect, 1).Do([&] {
        EditBarTexts texts;
        texts.fill("0");
        texts[3] = std::to_string(c.dx);
        texts[6] = std::to_string(c.ring);
        texts[7] = std::to_string(c.tube);
        const uint8_t kinds[8] = {5, 6, 7, 8, 9, 10, 11, 11};
        torustool_OnRadiusValues(texts, kinds, c.focus, 0);
        const std::vector<SolidClass*> solids = LiveSolids();
        ASSERT_EQ(solids.size(), c.made ? 1u : 0u);
        if (c.made) {
            EXPECT_NEAR(solids[0]->data.D1, c.ringRadius, 1e-12);
        }
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
}

INSTANTIATE_TEST_SUITE_P(Handlers, PrimTorusFocus,
                         ::testing::Values(TorusFocusCase{"ZeroVectorEdited", 3, 0, 4, 1, false, 0},
                                           TorusFocusCase{"ZeroVectorNotEdited", 6, 0, 4, 1, true, 2},
                                           TorusFocusCase{"VectorEdited", 4, 3, 4, 1, true, 3},
                                           TorusFocusCase{"ZeroRingNotEdited", 7, 3, 0, 1, false, 0},
                                           TorusFocusCase{"RingNotAboveTube", 6, 3, 1, 2, false, 0}),
                         [](const ::testing::TestParamInfo<TorusFocusCase>& param) {
                             return std::string(param.param.name);
                         });

// F1: the first run of each tool in a millimetre or centimetre document sets
// the lengths it remembers to 10 mm (the torus tube to a quarter of its
// ring), once a run: a later change of the document unit keeps them; an inch
// document keeps the inch start values.
TEST_F(PrimTools, TheFirstRunInAMetricDocumentStartsTheLengthsAtTenMillimetres) {
    struct Case {
        int16_t unit;
        bool metric;
    };
    using Run = void (*)();
    const Run tools[] = {blocktool_Run, cylindertool_Run, spheretool_Run, conetool_Run, ellipsoidtool_Run,
                         prismtool_Run, pyramidtool_Run,  torustool_Run,  slabtool_Run};
    auto lengths = [](PrimToolSizes& s) {
        std::vector<double*> out = {
            &s.blockX,         &s.blockY,         &s.blockHeight,  &s.cylinderRadius, &s.cylinderRadius2,
            &s.cylinderHeight, &s.sphereDiameter, &s.coneRadius,   &s.coneRadius2,    &s.coneHeight,
            &s.prism.radius,   &s.prism.radius2,  &s.prism.height, &s.pyramid.radius, &s.pyramid.radius2,
            &s.pyramid.height, &s.torusRing,      &s.slabThickness};
        for (double& d : s.ellipsoid)
            out.push_back(&d);
        return out;
    };
    auto runAll = [&](int16_t unit) {
        TXT_DisplayPrefs prefs;
        prefs.UnitType = unit;
        TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
        for (Run run : tools) {
            gLeaveTool = 1;  // each run ends at once, as when another tool is chosen
            run();
        }
        gLeaveTool = 0;
    };
    constexpr double kTenMm = 10.0 / 25.4;
    for (const Case& c : {Case{UNIT_MM, true}, Case{UNIT_CM, true}, Case{UNIT_INCH, false}}) {
        SCOPED_TRACE(c.unit);
        primtool_ResetSizes();
        PrimToolSizes start = primtool_Sizes();
        const std::vector<double*> initial = lengths(start);
        runAll(c.unit);
        // Once a run: the unit changed afterwards changes nothing.
        runAll(c.metric ? UNIT_INCH : UNIT_MM);
        const std::vector<double*> now = lengths(primtool_Sizes());
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_NEAR(*now[i], c.metric ? kTenMm : *initial[i], 1e-12) << "length " << i;
        EXPECT_NEAR(primtool_Sizes().torusTube, c.metric ? kTenMm / 4 : start.torusTube, 1e-12);
    }
    TXT_SetDisplayPrefsProvider(nullptr);
    primtool_ResetSizes();
}

// File > Preferences, millimetres chosen on the Units page and OK: a block
// typed afterwards as 25.4 on each side is a block of 1 inch in the saved
// document, which stores lengths in inches whatever unit they were typed in.
TEST_F(PrimTools, AfterChoosingMillimetresInThePreferencesATypedBlockOf25Point4IsOneInch) {
    DrawingSession s = Session();
    bool chosen = false;
    s.Menu(129, 14).Wait(200).Do([&chosen] {
        kelPrefsDlgC* dialog = nullptr;
        for (int32_t i = gDialogList.GetCount() - 1; i >= 0 && dialog == nullptr; --i)
            if (auto* d = dynamic_cast<kelPrefsDlgC*>(gDialogList.GetAt(i)); d != nullptr && d->IsOpen())
                dialog = d;
        ASSERT_NE(dialog, nullptr) << "File > Preferences opened no dialog";
        ASSERT_TRUE(dialog->PageList()->SelectPageByTitle("Units"));
        auto* units = dynamic_cast<kelDropDownControl*>(dialog->FindControl(UNITPAGE_UNIT));
        ASSERT_NE(units, nullptr);
        ASSERT_TRUE(units->SelectString(UNIT_GetName(UNIT_MM, 1).c_str()));
        chosen = true;
    });
    // OK is the dialog's default button.
    s.Enter().Wait(200).Do(
        [] { EXPECT_EQ(UNIT_GetDocumentUnit(), UNIT_MM) << "OK did not store millimetres"; });
    Tool(s, SOLPRIM_BLOCK, &LastBlockSelect, 0);
    s.TypeAll({{0, "0"}, {1, "0"}, {2, "0"}, {3, "25.4"}, {4, "25.4"}, {5, "25.4"}}).Escape();
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_TRUE(chosen);
    const std::vector<SolidRow> rows = ReadSolids(savedPath_);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0].d[0], 1.0, 1e-9);
    EXPECT_NEAR(rows[0].d[1], 1.0, 1e-9);
    EXPECT_NEAR(rows[0].d[2], 1.0, 1e-9);
    EXPECT_NEAR(rows[0].volume, 1.0, 1e-9);
}

}  // namespace
}  // namespace torvex::test
