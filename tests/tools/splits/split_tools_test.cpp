// The split, trim, stitch and skinned solid tools in the running program,
// driven as a user drives them: the tool chosen on the Solids palettes, the
// inputs clicked in a fixed top view, Control tapped, questions answered,
// Undo and Save As; the saved document read back and its solids compared
// with closed forms.
//
// Plane surfaces and groups come from stand-in entities, since those entity
// kinds are not part of the program yet; the options dialogs are fakes that
// record what they were shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/features/shave.h"
#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_primitives.h"
#include "modeling/cad_entities/solids/solid_services.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/display/view/view.h"
#include "modeling/files/doc_factory.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/solids/solid_palette.h"
#include "modeling/tools/splits/cut_tools.h"
#include "modeling/tools/splits/skin_tool.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/query.h"
#include "tests/support/harness/answered_messages.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

// ---- stand-ins ----

// A kernel surface that only knows whether it is turned over.
class TestSheet : public EntData {
  public:
    TestSheet() {
        SetType(ENT_ASURF);
        Flags().shown = 1;
    }
    void Reverse() override { turned = !turned; }
    bool turned = false;
};

class FakeSkinDialog : public SkinOptionsDialog {
  public:
    bool Run(int16_t guideMode, SkinOptions* options) override {
        modes.push_back(guideMode);
        shown.push_back(*options);
        if (answer)
            *options = answer(*options);
        return confirm;
    }
    std::vector<int16_t> modes;
    std::vector<SkinOptions> shown;
    bool confirm = false;
    std::function<SkinOptions(SkinOptions)> answer;
};

class FakeStitchDialog : public StitchOptionsDialog {
  public:
    bool Run(StitchOptions* options) override {
        shown.push_back(*options);
        if (confirm)
            *options = answer;
        return confirm;
    }
    std::vector<StitchOptions> shown;
    bool confirm = false;
    StitchOptions answer;
};

// ---- the scene ----

LineClass* Line(const Pt3D& a, const Pt3D& b) {
    return Add(new LineClass(&a, &b));
}

CircleClass* Circle(const Pt3D& centre, double radius) {
    return Add(new CircleClass(centre, radius));
}

// A plane surface of the smallest size (a square of 20 pixels) at its centre,
// normal up: a click within one side of the centre picks it.
SurfClass* Plane(const Pt3D& centre) {
    SurfClass* plane = plane_New(centre, Pt3D(0, 0, 1), 0);
    return plane != nullptr ? Add(plane) : nullptr;
}

MeshClass* Quad(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& d) {
    const Pt3D nodes[4] = {a, b, c, d};
    return Add(new MeshClass(nodes, 4), false);
}

tvk::Box3 BoxOf(const SolidClass* solid) {
    return solid->Body() ? tvk::boundingBox(*solid->Body()) : tvk::Box3();
}

int LinkCount(const EntData* e) {
    int n = 0;
    for (const LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next)
        ++n;
    return n;
}

// ---- the saved document ----

// One entity of a document: its links to the other rows as "type role state
// other", and for a solid its fields, volume and validity.
struct Row {
    int32_t type = 0;
    int subType = 0;
    bool hidden = false;
    std::vector<std::string> links;
    double volume = -1;
    bool valid = false;
    int16_t s1 = 0, s2 = 0;
    double d[7] = {0, 0, 0, 0, 0, 0, 0};
};

std::vector<Row> ReadModel(const std::string& path) {
    std::vector<Row> rows;
    ForEachSavedEntity(
        path,
        [&](EntData* entity, const SavedIndex& index) {
            Row row;
            row.type = entity->Type();
            row.subType = entity->IsSubType();
            row.hidden = entity->Flags().hiddenState != 0;
            row.links = SavedLinks(*entity, index);
            if (SolidClass* solid = solid_Of(entity)) {
                if (!solid->Body())
                    solid->Update();
                row.volume = Volume(solid);
                row.valid = GEI_IsBodyValid(solid) == 1;
                row.s1 = solid->data.S1;
                row.s2 = solid->data.S2;
                const double d[7] = {solid->data.D1, solid->data.D2, solid->data.D3, solid->data.D4,
                                     solid->data.D5, solid->data.D6, solid->data.D7};
                std::copy(d, d + 7, row.d);
            }
            rows.push_back(std::move(row));
        },
        [](const EntData* entity) {
            const int32_t t = entity->Type();
            return t == ENT_SOLID || t == ENT_SURF || t == ENT_GROUP || t == ENT_MESH ||
                   entity->Category() == 1;
        });
    return rows;
}

std::vector<std::string> LinksOfType(const Row& row, uint8_t type) {
    std::vector<std::string> out;
    for (const std::string& link : row.links)
        if (link.rfind(std::to_string(type) + " ", 0) == 0)
            out.push_back(link);
    return out;
}

const Row* FirstOf(const std::vector<Row>& rows, int32_t type, int subType) {
    for (const Row& row : rows)
        if (row.type == type && row.subType == subType)
            return &row;
    return nullptr;
}

// ---- the fixture ----

class SplitTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        // The data-entry bar of the start-up, which holds the tools' fields.
        shell_Services().DataEntryBarCreate();
        ASSERT_NE(gDataEntryBar, nullptr);
        ASSERT_NE(soltool_SolidsPalette(), nullptr);
        g_messages.clear();
        g_answerYes = true;
        globals->Quiet = 0;  // messages are shown, to the handler
        app_SetMessageBoxHandler(Answer);
        soltool_SetSkinOptionsDialog(&skinDialog_);
        soltool_SetStitchOptionsDialog(&stitchDialog_);
        soltool_ResetSkinOptions();
        gLastSkinSelect = SKIN_METHOD_SECTIONS;
        gTrimSweepOption = 1;
    }
    void TearDown() override {
        soltool_SetStitchOptionsDialog(nullptr);
        soltool_SetSkinOptionsDialog(nullptr);
        app_SetMessageBoxHandler(nullptr);
        soltool_ResetSkinOptions();
        DrawingSessionTest::TearDown();
        ui_DestroyDataEntryBar();
    }
    // Solids > Utils, then (the pointer passing over the drawing) the item of "SolMisc:".
    static DrawingSession& Utils(DrawingSession& s, int16_t item) {
        return s.Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_UTILS)
            .Move({-40, -30, 0})
            .Palette(SOLMISC_PALETTE_ID, item)
            .Move({-40, -30, 0});
    }
    // Solids > Profiles > Skinned Solid.
    static DrawingSession& Skinned(DrawingSession& s) {
        return s.Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_PROFILES)
            .Move({-40, -30, 0})
            .Palette(SOLPROF_PALETTE_ID, SOLPROF_SKINNED)
            .Move({-40, -30, 0});
    }
    // A click a moment after the last, so that two are never a double click.
    static DrawingSession& Pick(DrawingSession& s, const Pt3D& at) { return s.Wait(500).Click(at); }
    // Clicks with Shift held, so that the pick goes on past its minimum; a
    // click on nothing after Shift is up ends it.
    static DrawingSession& PickAll(DrawingSession& s, const std::vector<Pt3D>& at) {
        s.Wait(500).ShiftDown();
        for (const Pt3D& p : at)
            s.Wait(500).Click(p);
        return s.ShiftUp().Wait(500).Click({-30, -20, 0});
    }
    static DrawingSession& ControlTap(DrawingSession& s) {
        return s.Wait(200).ControlDown().Wait(200).ControlUp();
    }

    FakeSkinDialog skinDialog_;
    FakeStitchDialog stitchDialog_;
};

// ---- Split ----

// A block 4 x 4 x 2 on the XY plane and a plane surface across its middle
// whose centre lies beside it, so a click beside the block picks it.
struct SplitScene {
    SolidClass* block = nullptr;
    SurfClass* plane = nullptr;
};

SplitScene MakeSplitScene() {
    SplitScene s;
    InScene([&] {
        s.block = Block({0, 0, 0}, 4, 4, 2);
        s.plane = Plane({4.5, 4.5, 1});
    });
    return s;
}

const Pt3D kOnBlock{1, 1, 0}, kOnPlane{5, 5, 0};  // the plane reaches beside the block

// The block split by the plane: two new solids of 16 each under a hidden
// holder linked to the block (suspended) and to the plane; the block hidden;
// one command. Picking the block as its own cutter first does nothing. The
// saved pieces read back valid; one Undo restores the block and removes all
// three.
TEST_F(SplitTools, APlaneSurfaceSplitsABlockIntoTwoSolidsUnderAHiddenHolder) {
    SplitScene scene;
    DrawingSession s = Session();
    s.Do([&] { scene = MakeSplitScene(); });
    Utils(s, SOLMISC_SPLIT);
    Pick(s, kOnBlock);
    Pick(s, kOnBlock);
    s.Wait(200).Do([&] {
        EXPECT_TRUE(LiveSolids(SPLIT_SUBTYPE_PIECE).empty()) << "the block is no cutter of its own";
        EXPECT_TRUE(Shown(scene.block));
        EXPECT_EQ(UndoNames(), std::vector<std::string>{kSceneUndo});
    });
    Pick(s, kOnBlock);
    Pick(s, kOnPlane);
    s.Wait(200).Do([&] {
        const std::vector<SolidClass*> pieces = LiveSolids(SPLIT_SUBTYPE_PIECE);
        ASSERT_EQ(pieces.size(), 2u);
        for (SolidClass* piece : pieces) {
            EXPECT_NEAR(Volume(piece), 16.0, 1e-6);
            EXPECT_TRUE(Shown(piece));
        }
        const std::vector<SolidClass*> holders = LiveSolids(SPLIT_SUBTYPE_HOLDER);
        ASSERT_EQ(holders.size(), 1u);
        EXPECT_NE(holders[0]->Flags().hiddenState, 0);
        EXPECT_EQ(holders[0]->data.S1, 1);
        EXPECT_FALSE(Shown(scene.block));
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, "Split"}));
    });
    s.SaveAs();
    s.Undo().Do([&] {
        EXPECT_TRUE(LiveSolids(SPLIT_SUBTYPE_PIECE).empty());
        EXPECT_TRUE(LiveSolids(SPLIT_SUBTYPE_HOLDER).empty());
        EXPECT_TRUE(Shown(scene.block));
    });
    ASSERT_TRUE(Run(s));

    const std::vector<Row> rows = ReadModel(savedPath_);
    // The block, the plane, the holder and the two pieces, in model order.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].type, ENT_SOLID);
    EXPECT_TRUE(rows[0].hidden);
    EXPECT_EQ(rows[1].type, ENT_SURF);
    const Row& holder = rows[2];
    EXPECT_EQ(holder.subType, SPLIT_SUBTYPE_HOLDER);
    EXPECT_TRUE(holder.hidden);
    EXPECT_EQ(LinksOfType(holder, LINK_SOLID_SPLIT),
              (std::vector<std::string>{LinkText(LINK_SOLID_SPLIT, LINK_ROLE_CHILD, 4, 0),
                                        LinkText(LINK_SOLID_SPLIT, LINK_ROLE_CHILD, LINK_STATE_NORMAL, 1),
                                        LinkText(LINK_SOLID_SPLIT, LINK_ROLE_PARENT, LINK_STATE_NORMAL, 3),
                                        LinkText(LINK_SOLID_SPLIT, LINK_ROLE_PARENT, LINK_STATE_NORMAL, 4)}));
    for (size_t i = 3; i < 5; ++i) {
        EXPECT_EQ(rows[i].subType, SPLIT_SUBTYPE_PIECE);
        EXPECT_FALSE(rows[i].hidden);
        EXPECT_NEAR(rows[i].volume, 16.0, 1e-6);
        EXPECT_TRUE(rows[i].valid);
    }
}

// A solid cutter: a block across another splits it into its cells; the pieces
// inside the first solid are kept (the part outside and the shared part).
TEST_F(SplitTools, ASolidCutterSplitsIntoTheCellsOfTheFirstSolid) {
    SolidClass *a = nullptr, *b = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            a = Block({0, 0, 0}, 4, 4, 2);
            b = Block({3, 0, 0}, 4, 4, 2);
        });
    });
    Utils(s, SOLMISC_SPLIT);
    Pick(s, {-1, 0, 0});
    Pick(s, {4, 0, 0});
    s.Wait(200).Do([&] {
        std::vector<double> volumes;
        for (SolidClass* piece : LiveSolids(SPLIT_SUBTYPE_PIECE))
            volumes.push_back(Volume(piece));
        std::sort(volumes.begin(), volumes.end());
        ASSERT_EQ(volumes.size(), 2u);
        EXPECT_NEAR(volumes[0], 8.0, 1e-6);
        EXPECT_NEAR(volumes[1], 24.0, 1e-6);
        EXPECT_FALSE(Shown(a));
        EXPECT_TRUE(Shown(b)) << "the cutter stays";
    });
    ASSERT_TRUE(Run(s));
}

// ---- Trim Solid ----

// A line above the block along X: its cutting sheet runs down the view
// direction through y = 0, and the trim keeps one half.
struct TrimScene {
    SolidClass* block = nullptr;
    LineClass* line = nullptr;
};

TrimScene MakeTrimScene() {
    TrimScene s;
    InScene([&] {
        s.block = Block({0, 0, 0}, 4, 4, 2);
        s.line = Line({-3, 0, 3}, {3, 0, 3});
    });
    return s;
}

const Pt3D kOnLine{2.8, 0, 0};

// The side of y = 0 a trim kept: +1 above, -1 below, 0 neither.
int KeptSide(const SolidClass* trim) {
    const tvk::Box3 box = BoxOf(trim);
    if (box.empty)
        return 0;
    if (box.min.y > -1e-6 && box.max.y > 1.0)
        return 1;
    if (box.max.y < 1e-6 && box.min.y < -1.0)
        return -1;
    return 0;
}

// Without Control, with one Control tap between the two picks (which shows
// the arrows turned and flips the side the trim keeps); after the trim, a
// Control tap flips that trim as its own command, which Undo takes back.
class TrimControl : public SplitTools, public ::testing::WithParamInterface<bool> {};

TEST_P(TrimControl, ControlFlipsTheSideBetweenThePicksAndAfterTheTrim) {
    const bool tapBetween = GetParam();
    TrimScene scene;
    int firstSide = 0;
    DrawingSession s = Session();
    s.Do([&] { scene = MakeTrimScene(); });
    Utils(s, SOLMISC_TRIM);
    Pick(s, kOnLine).Wait(200).Do([&] {
        EXPECT_NE(scene.line->TrimArrows(), 0) << "the cutting line shows its arrows";
        EXPECT_EQ(solid_TrimSide(), 0);
    });
    if (tapBetween) {
        ControlTap(s).Wait(200).Do([&] { EXPECT_EQ(solid_TrimSide(), 1) << "the arrows turned"; });
    }
    Pick(s, kOnBlock).Wait(300).Do([&] {
        const std::vector<SolidClass*> trims = LiveSolids(SOLTRIM_SUBTYPE);
        ASSERT_EQ(trims.size(), 1u);
        SolidClass* trim = trims[0];
        EXPECT_EQ(trim->data.S1, tapBetween ? 1 : 0);
        EXPECT_NEAR(Volume(trim), 16.0, 1e-6);
        EXPECT_TRUE(GEI_IsBodyValid(trim) == 1);
        firstSide = KeptSide(trim);
        EXPECT_NE(firstSide, 0);
        // The direction is the view's: the fixed top view looks down Z.
        EXPECT_NEAR(trim->data.YAxis.z, -1.0, 1e-9);
        // The click on the block is kept.
        EXPECT_NEAR(trim->data.D3, kOnBlock.x, 0.2);
        EXPECT_NEAR(trim->data.D4, kOnBlock.y, 0.2);
        EXPECT_FALSE(Shown(scene.block));
        EXPECT_EQ(scene.line->TrimArrows(), 0) << "the arrows are taken down";
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, "Trim Solid"}));
    });
    ControlTap(s).Wait(300).Do([&] {
        const std::vector<SolidClass*> trims = LiveSolids(SOLTRIM_SUBTYPE);
        ASSERT_EQ(trims.size(), 1u);
        EXPECT_EQ(trims[0]->data.S1, tapBetween ? 0 : 1);
        EXPECT_EQ(KeptSide(trims[0]), -firstSide);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, "Trim Solid", "Change Side"}));
    });
    s.Undo().Wait(200).Do([&] {
        const std::vector<SolidClass*> trims = LiveSolids(SOLTRIM_SUBTYPE);
        ASSERT_EQ(trims.size(), 1u);
        EXPECT_EQ(trims[0]->data.S1, tapBetween ? 1 : 0);
        EXPECT_EQ(KeptSide(trims[0]), firstSide);
    });
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<Row> rows = ReadModel(savedPath_);
    const Row* trim = FirstOf(rows, ENT_SOLID, SOLTRIM_SUBTYPE);
    ASSERT_NE(trim, nullptr);
    EXPECT_EQ(trim->s1, tapBetween ? 1 : 0);
    EXPECT_NEAR(trim->volume, 16.0, 1e-6);
    EXPECT_TRUE(trim->valid);
    EXPECT_EQ(LinksOfType(*trim, LINK_SOLID_SHAVE),
              (std::vector<std::string>{LinkText(LINK_SOLID_SHAVE, LINK_ROLE_CHILD, 4, 0),
                                        LinkText(LINK_SOLID_SHAVE, LINK_ROLE_CHILD, LINK_STATE_NORMAL, 1)}));
}

INSTANTIATE_TEST_SUITE_P(Tap, TrimControl, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& p) {
    return p.param ? "Between" : "None";
});

// Choice 0 is the Z axis; choice 1 the current view's viewing direction, read
// anew each time, so turning the view changes the next trim only.
TEST_F(SplitTools, TrimDirectionFollowsTheCurrentView) {
    DrawingSession s = Session();
    s.Do([&] {
        EXPECT_EQ(soltool_TrimDirection(0), Pt3D(0, 0, 1));
        ASSERT_NE(gCurView, nullptr);
        Pt3D top = soltool_TrimDirection(1);
        ASSERT_TRUE(top.Normalize());
        EXPECT_NEAR(top.z, -1.0, 1e-9);
        Pt3D eye, target;
        double n = 0, f = 0;
        gCurView->GetEyeAndTarget(&eye, &target, &n, &f, 0);
        const Pt3D saved = eye;
        gCurView->SetEyeAndTarget(target + Pt3D(0, -10, 0), target, Pt3D(0, 0, 1));
        Pt3D front = soltool_TrimDirection(1);
        ASSERT_TRUE(front.Normalize());
        EXPECT_NEAR(front.y, 1.0, 1e-9);
        gCurView->SetEyeAndTarget(saved, target, Pt3D(0, 1, 0));
    });
    ASSERT_TRUE(Run(s));
}

// A kernel surface shows the side by being turned over while it is the
// cutting object; taking the arrows down turns it back, so no surface is left
// turned over by the tool.
TEST_F(SplitTools, AKernelSurfaceIsTurnedBackWhenTheArrowsGo) {
    TestSheet sheet;
    solid_SetTrimSide(1);
    soltool_ShowTrimArrows(&sheet, {0, 0, 1});
    EXPECT_TRUE(sheet.turned);
    EXPECT_EQ(solid_TrimSide(), 0);
    soltool_RemoveTrimArrows(&sheet, false);
    EXPECT_FALSE(sheet.turned);
    // Shown twice (a Control tap) it is turned back over, and stays so.
    soltool_ShowTrimArrows(&sheet, {0, 0, 1});
    soltool_ShowTrimArrows(&sheet, {0, 0, 1});
    soltool_RemoveTrimArrows(&sheet, false);
    EXPECT_FALSE(sheet.turned);
}

// While a kernel surface is the cutting object its side-display bit is set, so
// that it draws its normals; taking the arrows down gives the bit back as it
// was saved, and leaves its other display aids alone.
TEST_F(SplitTools, TheSideDisplayBitOfACuttingSurfaceIsGivenBackAsSaved) {
    const struct {
        const char* name;
        uint8_t before;
        bool saved;
        uint8_t after;
    } cases[] = {
        {"off, saved off", 0, false, 0},
        {"on, saved on", ASURF_SHOW_NORMALS, true, ASURF_SHOW_NORMALS},
        {"control points kept", ASURF_SHOW_CONTROL, false, ASURF_SHOW_CONTROL},
        {"on with combs, saved on", ASURF_SHOW_NORMALS | ASURF_SHOW_COMBS, true,
         ASURF_SHOW_NORMALS | ASURF_SHOW_COMBS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSheet sheet;
        sheet.Flags().displayOptions = c.before;
        soltool_ShowTrimArrows(&sheet, {0, 0, 1});
        EXPECT_NE(sheet.Flags().displayOptions & ASURF_SHOW_NORMALS, 0);
        EXPECT_EQ(sheet.Flags().displayOptions & ~ASURF_SHOW_NORMALS, c.before & ~ASURF_SHOW_NORMALS);
        soltool_RemoveTrimArrows(&sheet, c.saved);
        EXPECT_EQ(sheet.Flags().displayOptions, c.after);
        EXPECT_FALSE(sheet.turned);
    }
}

// ---- Stitch ----

// Four side faces of a unit box as four meshes: they do not close.
std::vector<MeshClass*> OpenBox() {
    std::vector<MeshClass*> faces;
    InScene([&] {
        const Pt3D p[8] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0},
                           {0, 0, 4}, {4, 0, 4}, {4, 4, 4}, {0, 4, 4}};
        faces.push_back(Quad(p[0], p[1], p[5], p[4]));
        faces.push_back(Quad(p[1], p[2], p[6], p[5]));
        faces.push_back(Quad(p[2], p[3], p[7], p[6]));
        faces.push_back(Quad(p[3], p[0], p[4], p[7]));
    });
    return faces;
}

// A box around the four faces, which stand edge-on in the top view.
DrawingSession& PickBoxSides(DrawingSession& s) {
    return s.Wait(500).Drag({-1, -1, 0}, {5, 5, 0}).Wait(300);
}

struct OpenStitchCase {
    const char* name;
    bool yes;
};

class OpenStitch : public SplitTools, public ::testing::WithParamInterface<OpenStitchCase> {};

// Four faces of a box stitched: question 4952. Yes leaves the open edges as
// red selected curves in one command and no solid; no leaves nothing.
TEST_P(OpenStitch, AnOpenStitchOffersItsOpenEdges) {
    const OpenStitchCase& c = GetParam();
    g_answerYes = c.yes;
    std::vector<MeshClass*> faces;
    DrawingSession s = Session();
    s.Do([&] { faces = OpenBox(); });
    Utils(s, SOLMISC_STITCH);
    PickBoxSides(s);
    s.Wait(300).Do([&] {
        EXPECT_TRUE(Said(2, STITCH_TEXT_SHOW_EDGES));
        EXPECT_TRUE(LiveSolids(STITCH_SUBTYPE).empty());
        for (MeshClass* face : faces) {
            EXPECT_TRUE(Shown(face));
            EXPECT_EQ(LinkCount(face), 0) << "no link to a discarded stitch";
        }
        std::vector<EntData*> curves;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (EntData* entity = e->GetEntity(); Live(entity) && entity->Category() == 1)
                curves.push_back(entity);
        if (!c.yes) {
            EXPECT_TRUE(curves.empty());
            EXPECT_EQ(UndoNames(), std::vector<std::string>{kSceneUndo});
            return;
        }
        EXPECT_TRUE(Said(1, STITCH_TEXT_EDGES_SHOWN));
        // The top and the bottom rim: eight edges.
        EXPECT_EQ(curves.size(), 8u);
        for (EntData* curve : curves) {
            EXPECT_EQ(curve->Flags().pen.GetColor(), Color8(255, 0, 0));
            EXPECT_NE(curve->Flags().IsSelected(), 0);
        }
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, "Open Ends"}));
    });
    ASSERT_TRUE(Run(s));
}

INSTANTIATE_TEST_SUITE_P(Answer, OpenStitch,
                         ::testing::Values(OpenStitchCase{"Yes", true}, OpenStitchCase{"No", false}),
                         [](const ::testing::TestParamInfo<OpenStitchCase>& p) {
                             return std::string(p.param.name);
                         });

// Every start of Stitch resets the options: the dialog (opened by a Control
// tap during the pick) shows the first tolerance 0.1 however an earlier run
// left it, and what it hands back goes into the next stitch.
TEST_F(SplitTools, StitchStartsAtToleranceOneTenthAndTakesTheDialogsValues) {
    soltool_StitchOptions().tolerance = 2.5;
    stitchDialog_.confirm = true;
    stitchDialog_.answer.tolerance = 9.0;  // held to 5
    stitchDialog_.answer.secondTolerance = 0.3;
    std::vector<MeshClass*> faces;
    DrawingSession s = Session();
    s.Do([&] { faces = OpenBox(); });
    Utils(s, SOLMISC_STITCH);
    ControlTap(s).Wait(300).Do([&] {
        ASSERT_EQ(stitchDialog_.shown.size(), 1u);
        EXPECT_DOUBLE_EQ(stitchDialog_.shown[0].tolerance, 0.1);
        EXPECT_DOUBLE_EQ(stitchDialog_.shown[0].secondTolerance, 0.1);
        EXPECT_EQ(stitchDialog_.shown[0].optionA, 0);
        EXPECT_EQ(stitchDialog_.shown[0].optionB, 1);
        EXPECT_EQ(stitchDialog_.shown[0].optionC, 1);
        EXPECT_DOUBLE_EQ(soltool_StitchOptions().tolerance, 5.0);
        EXPECT_DOUBLE_EQ(soltool_StitchOptions().secondTolerance, 0.3);
    });
    ASSERT_TRUE(Run(s));
}

// ---- Skinned Solid ----

const Pt3D kOnCircleA{-2, 0, 0}, kOnCircleB{4.5, 0, 0};

// Two circles picked with the options as they start: a capped skin with
// value1 to value3 1, value4 0, option 0 and mode 0, linked to the circles in
// pick order; one command; saved and read back with the same volume.
TEST_F(SplitTools, ASkinThroughTwoCirclesIsLinkedInPickOrder) {
    CircleClass *a = nullptr, *b = nullptr;
    double volume = -1;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            a = Circle({0, 0, 0}, 2);
            b = Circle({6, 0, 4}, 1.5);
        });
    });
    Skinned(s);
    // Picked the far circle first: the skin takes them in that order.
    Pick(s, kOnCircleB);
    Pick(s, kOnCircleA);
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> skins = LiveSolids(SKIN_SUBTYPE);
        ASSERT_EQ(skins.size(), 1u);
        SolidClass* skin = skins[0];
        EXPECT_EQ(skin->data.D1, 1.0);
        EXPECT_EQ(skin->data.D2, 1.0);
        EXPECT_EQ(skin->data.D3, 1.0);
        EXPECT_EQ(skin->data.D4, 0.0);
        EXPECT_EQ(skin->data.S2, 0);
        EXPECT_EQ(skin->data.S1, 0);
        volume = Volume(skin);
        EXPECT_GT(volume, 4 * kPi * 1.5 * 1.5);
        EXPECT_TRUE(GEI_IsBodyValid(skin) == 1);
        EXPECT_TRUE(Shown(a));
        EXPECT_TRUE(Shown(b));
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, "Skinned Solid"}));
    });
    s.SaveAs();
    s.Undo().Do([&] { EXPECT_TRUE(LiveSolids(SKIN_SUBTYPE).empty()); });
    ASSERT_TRUE(Run(s));
    const std::vector<Row> rows = ReadModel(savedPath_);
    const Row* skin = FirstOf(rows, ENT_SOLID, SKIN_SUBTYPE);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(
        LinksOfType(*skin, LINK_SOLID_SECTION),
        (std::vector<std::string>{LinkText(LINK_SOLID_SECTION, LINK_ROLE_CHILD, LINK_STATE_NORMAL, 1),
                                  LinkText(LINK_SOLID_SECTION, LINK_ROLE_CHILD, LINK_STATE_NORMAL, 0)}));
    EXPECT_NEAR(skin->volume, volume, 1e-6);
    EXPECT_TRUE(skin->valid);
}

// The second method (its bar button): after the sections, a guide curve is
// picked; the skin runs along it, linked to it as its guide, with mode 1.
TEST_F(SplitTools, TheSecondMethodSkinsAlongAGuideCurve) {
    LineClass* guide = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            Circle({0, 0, 0}, 2);
            Circle({6, 0, 4}, 1.5);
            guide = Line({0, 0, 0}, {6, 0, 4});
        });
    });
    Skinned(s);
    s.Wait(300).EntryButton(SKIN_METHOD_GUIDES).Move({-40, -30, 0});
    Pick(s, kOnCircleA);
    Pick(s, kOnCircleB);
    Pick(s, {3, 0, 0});
    s.Wait(300).Do([&] {
        EXPECT_EQ(gLastSkinSelect, SKIN_METHOD_GUIDES);
        const std::vector<SolidClass*> skins = LiveSolids(SKIN_SUBTYPE);
        ASSERT_EQ(skins.size(), 1u);
        EXPECT_EQ(skins[0]->data.S1, 1);
        EntData* linked = nullptr;
        ASSERT_TRUE(link_FindParent(skins[0]->LinkHead(), LINK_SOLID_GUIDECURVE, 1, &linked));
        EXPECT_EQ(linked, guide);
        EXPECT_TRUE(GEI_IsBodyValid(skins[0]) == 1);
    });
    ASSERT_TRUE(Run(s));
}

// Four lines forming a rectangle, picked one after the other, and a circle:
// the lines become one group section (each linked to it by LINK_GROUP and
// marked as its member), which joins the model with the skin in its one
// command; Undo gives the lines back as they were.
TEST_F(SplitTools, FourLinesBecomeOneGroupSection) {
    std::vector<LineClass*> lines;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            lines.push_back(Line({-14, 0, 0}, {-10, 0, 0}));
            lines.push_back(Line({-10, 0, 0}, {-10, 4, 0}));
            lines.push_back(Line({-10, 4, 0}, {-14, 4, 0}));
            lines.push_back(Line({-14, 4, 0}, {-14, 0, 0}));
            Circle({-4, 2, 5}, 1);
        });
    });
    Skinned(s);
    PickAll(s, {{-12, 0, 0}, {-10, 2, 0}, {-12, 4, 0}, {-14, 2, 0}, {-5, 2, 0}});
    s.Wait(300).Do([&] {
        const std::vector<SolidClass*> skins = LiveSolids(SKIN_SUBTYPE);
        ASSERT_EQ(skins.size(), 1u);
        const std::vector<EntData*> groups = LiveOfType(ENT_GROUP);
        ASSERT_EQ(groups.size(), 1u);
        EntData* section = nullptr;
        ASSERT_TRUE(link_FindParent(skins[0]->LinkHead(), LINK_SOLID_SECTION, 1, &section));
        EXPECT_EQ(section, groups[0]);
        for (int n = 1; n <= 4; ++n) {
            EntData* member = nullptr;
            ASSERT_TRUE(link_FindParent(groups[0]->LinkHead(), LINK_GROUP, n, &member));
            EXPECT_NE(std::find(lines.begin(), lines.end(), member), lines.end());
        }
        // The lines are drawn and picked through the group.
        for (LineClass* line : lines) {
            EXPECT_EQ(line->Flags().ownerSubType, GROUP_SUBTYPE_LIVE);
            EXPECT_EQ(line->Flags().hiddenState, GROUP_HIDE_MEMBER);
        }
        EXPECT_TRUE(GEI_IsBodyValid(skins[0]) == 1);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, "Skinned Solid"}));
    });
    s.Undo().Do([&] {
        EXPECT_TRUE(LiveSolids(SKIN_SUBTYPE).empty());
        EXPECT_TRUE(LiveOfType(ENT_GROUP).empty()) << "the group goes with the skin's command";
        for (LineClass* line : lines) {
            EXPECT_EQ(line->Flags().ownerSubType, 0);
            EXPECT_EQ(line->Flags().hiddenState, 0);
        }
    });
    ASSERT_TRUE(Run(s));
}

// A skin that cannot be built (an open chain as an end section): no solid,
// no command, no group left behind, and no link left on any section.
TEST_F(SplitTools, AFailedSkinLeavesNoSolidGroupOrLink) {
    std::vector<EntData*> inputs;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            inputs.push_back(Line({-14, 0, 0}, {-10, 0, 0}));
            inputs.push_back(Line({-10, 0, 0}, {-10, 4, 0}));
            inputs.push_back(Circle({-4, 2, 5}, 1));
        });
    });
    Skinned(s);
    PickAll(s, {{-12, 0, 0}, {-10, 2, 0}, {-5, 2, 0}});
    s.Wait(300).Do([&] {
        EXPECT_TRUE(LiveSolids(SKIN_SUBTYPE).empty());
        EXPECT_TRUE(LiveOfType(ENT_GROUP).empty());
        for (EntData* input : inputs)
            EXPECT_EQ(LinkCount(input), 0);
        EXPECT_EQ(UndoNames(), std::vector<std::string>{kSceneUndo});
    });
    ASSERT_TRUE(Run(s));
}

// Releasing Control while the tool waits opens the dialog on the options, the
// draft angles as they are (12.7 is not cut to 12, so OK keeps it); the
// second method's dialog has no closed choice. Cancel leaves every option as
// it was; confirming takes the dialog's values.
TEST_F(SplitTools, ControlOpensTheSkinOptionsDialog) {
    soltool_SkinOptions().startAngle = 12.7;
    soltool_SkinOptions().closed = 1;
    DrawingSession s = Session();
    Skinned(s);
    ControlTap(s).Wait(200).Do([&] {
        ASSERT_EQ(skinDialog_.modes.size(), 1u);
        EXPECT_EQ(skinDialog_.modes[0], 0);
        EXPECT_EQ(skinDialog_.shown[0].startAngle, 12.7);
        EXPECT_EQ(soltool_SkinOptions().startAngle, 12.7) << "Cancel changes nothing";
        skinDialog_.confirm = true;
        skinDialog_.answer = [](SkinOptions o) {
            o.closed = 0;
            o.noTwist = 0;
            return o;
        };
    });
    s.Wait(300).EntryButton(SKIN_METHOD_GUIDES).Move({-40, -30, 0});
    ControlTap(s).Wait(200).Do([&] {
        ASSERT_EQ(skinDialog_.modes.size(), 2u);
        EXPECT_EQ(skinDialog_.modes[1], 1);
        EXPECT_EQ(soltool_SkinOptions().startAngle, 12.7) << "OK keeps the draft angle it was shown";
        EXPECT_EQ(soltool_SkinOptions().noTwist, 0);
        EXPECT_EQ(soltool_SkinOptions().closed, 1) << "the guided dialog leaves closed alone";
        EXPECT_EQ(gLastSkinSelect, SKIN_METHOD_GUIDES);
    });
    ASSERT_TRUE(Run(s));
}

// Sections are taken as selected: fewer than two silently refused, 2 to 50
// in pick order, 51 refused with message 3366.
TEST_F(SplitTools, SectionsAreTwoToFiftyInPickOrder) {
    std::vector<EntData*> circles;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            for (int i = 0; i < 51; ++i)
                circles.push_back(Circle({0, 0, static_cast<double>(i)}, 1));
        });
        std::vector<EntData*> sections;
        gSelect->Select(circles[0], true, 1, true);
        EXPECT_EQ(soltool_CollectSections(&sections), 0);
        EXPECT_TRUE(g_messages.empty());
        for (int i = 50; i >= 1; --i)
            gSelect->Select(circles[static_cast<size_t>(i)], false, 1, true);
        EXPECT_EQ(soltool_CollectSections(&sections), 0);
        EXPECT_TRUE(Said(1, SKIN_TEXT_TOO_MANY));
        EXPECT_TRUE(sections.empty());
        gSelect->DeselectAll(true);
        for (size_t i : {3u, 1u, 2u})
            gSelect->Select(circles[i], false, 1, true);
        ASSERT_EQ(soltool_CollectSections(&sections), 1);
        EXPECT_EQ(sections, (std::vector<EntData*>{circles[3], circles[1], circles[2]}));
        gSelect->DeselectAll(true);
    });
    ASSERT_TRUE(Run(s));
}

// How the options reach the feature: closed only from three sections, the
// take-off angles plus 360 only when they are on.
struct OptionsCase {
    const char* name;
    int16_t closed;
    size_t sections;
    uint8_t method;
    int16_t takeOff;
    int16_t option;
    double d5, d6;
};

class SkinOptionFields : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(SkinOptionFields, OptionsAreWrittenIntoTheFeature) {
    const OptionsCase& c = GetParam();
    SkinOptions options;
    options.closed = c.closed;
    options.takeOffAngles = c.takeOff;
    options.startAngle = 10;
    options.endAngle = -10;
    SolidClass solid;
    solid.data.D5 = solid.data.D6 = 0.0;
    soltool_WriteSkinOptions(&solid, options, c.method, c.sections);
    EXPECT_EQ(solid.data.S2, c.option);
    EXPECT_EQ(solid.data.D5, c.d5);
    EXPECT_EQ(solid.data.D6, c.d6);
    EXPECT_EQ(solid.RefFace1(), 1);
    EXPECT_EQ(solid.data.D1, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkinOptionFields,
    ::testing::Values(OptionsCase{"ClosedTwoSections", 1, 2, 0, 0, 0, 0, 0},
                      OptionsCase{"ClosedThreeSections", 1, 3, 0, 0, SKIN_OPTION_CLOSED, 0, 0},
                      OptionsCase{"ClosedWithGuides", 1, 3, 1, 0, 0, 0, 0},
                      OptionsCase{"TakeOffOn", 0, 2, 0, 1, 0, 370, 350},
                      OptionsCase{"TakeOffOff", 0, 2, 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<OptionsCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace torvex::test
