// The Hole tool in the running program. Sessions run the real tool from the
// Solids palette's Features group on a 40 x 40 x 4 plate seen from the top:
// a face clicked, the location clicked (snapped onto a guide line lying on
// the plate's top face, as the face snap puts a click there), point entities
// picked with Shift held, Control held while clicking, values typed into the
// edit bar, Undo, Save As and the saved document read back. Every hole is
// checked for its subtype, locations, anchors and links, a valid body whose
// volume is the closed form of the holes cut, and an undo history with
// exactly the commands the user made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/appstate/appstate.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_ops.h"
#include "modeling/editbar/editbar.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/blends/blend_state.h"
#include "modeling/tools/blends/blendtools.h"
#include "modeling/tools/holes/anchor_index.h"
#include "modeling/tools/holes/feature_locations.h"
#include "modeling/tools/holes/hole_state.h"
#include "modeling/tools/holes/holetools.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/soledit/solid_edit.h"
#include "modeling/tools/solids/feature_step.h"
#include "modeling/tools/solids/solid_input.h"
#include "modeling/tools/solids/solid_palette.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/geometry/fingerprint.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTop = 4.0;
constexpr double kPlate = 40.0 * 40.0 * kTop;

std::vector<std::string> g_messages;

bool Answer(int, const std::string& text, const std::string&) {
    g_messages.push_back(text);
    return true;
}

bool Told(uint32_t text) {
    return std::find(g_messages.begin(), g_messages.end(), app_Text(text)) != g_messages.end();
}

std::vector<SolidClass*> Holes() {
    std::vector<SolidClass*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (auto* solid = dynamic_cast<SolidClass*>(e->GetEntity());
            Live(solid) && soltool_HoleKindOf(solid->IsSubType()) >= 0)
            out.push_back(solid);
    return out;
}

SolidClass* OnlyHole() {
    const std::vector<SolidClass*> holes = Holes();
    EXPECT_EQ(holes.size(), 1u);
    return holes.size() == 1 ? holes[0] : nullptr;
}

std::vector<EntData*> Anchors(EntData* hole) {
    kelList list;
    link_CollectOfType(&list, hole, 2, SOLTOOL_LINK_ANCHOR);
    std::vector<EntData*> out;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        out.push_back(static_cast<EntData*>(list.GetAt(i)));
    return out;
}

int32_t LivePoints() {
    int32_t n = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (Live(e->GetEntity()) && e->GetEntity()->Type() == ENT_POINT)
            ++n;
    return n;
}

int32_t FaceAt(const SolidClass* solid, const Pt3D& p) {
    const tvk::Body& body = *solid->Body();
    for (int f = 0; f < body.faceCount(); ++f) {
        tvk::FaceFrame frame;
        if (tvk::faceFrame(body, f, frame) &&
            std::hypot(frame.point.x - p.x, frame.point.y - p.y, frame.point.z - p.z) < 1e-6)
            return body.faceId(f);
    }
    return -1;
}

// What one location of each kind removes from the plate (radius 0.5,
// through all; counterbore 0.75 deep 0.25; countersink 0.75 at 45 degrees).
double Removed(uint8_t subType) {
    const double r = gHoleRadius, through = kPi * r * r * kTop;
    if (subType == HOLE_SUB_COUNTERBORE)
        return through + kPi * (gCounterboreRadius * gCounterboreRadius - r * r) * gCounterboreDepth;
    if (subType == HOLE_SUB_COUNTERSINK) {
        const double R = gCountersinkRadius, d = std::tan(gCountersinkAngle * kPi / 180) * (R - r);
        return through + kPi * d / 3 * (R * R + R * r + r * r) - kPi * r * r * d;
    }
    return through;
}

// A tool that does nothing but fail: the rebuild of a hole refused.
int16_t FailingHoles(EntData*, EntData*, kelList*) {
    return 0;
}

class HoleTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(gSelect, nullptr);
        shell_Services().DataEntryBarCreate();
        ASSERT_NE(gDataEntryBar, nullptr);
        g_messages.clear();
        globals->Quiet = 0;
        app_SetMessageBoxHandler(Answer);
        soltool_SetHoleDefaults();
        LastHoleSelect = HOLE_KIND_PLAIN;
        gHoleThruType = 1;  // through all along the direction
        gHoleOptType = 0;   // nothing against it
        gHoleDirType = SOLDIR_CLOSEST;
        gHoleLocType = HOLE_AT_CLICK;
    }
    void TearDown() override {
        app_SetMessageBoxHandler(nullptr);
        DrawingSessionTest::TearDown();
        ui_DestroyDataEntryBar();
    }
    // The plate, and guide lines on its top face at the rows the tests click.
    void Plate(CurveSnap* snap) {
        InScene([&] { plate_ = Add(new BlockClass(Pt3D(0, 0, 0), 40, 40, kTop)); });
        for (double y : {-10.0, 5.0, 10.0}) {
            const Pt3D ends[2] = {{-18, y, kTop}, {18, y, kTop}};
            guides_.push_back(std::make_unique<LineClass>(ends, 2));
            if (snap != nullptr)
                snap->Add(guides_.back().get());
        }
        sides_.clear();
        for (const Pt3D& c : {Pt3D(20, 0, 2), Pt3D(-20, 0, 2), Pt3D(0, 20, 2), Pt3D(0, -20, 2)})
            sides_.push_back(FaceAt(plate_, c));
    }
    static DrawingSession& HoleTool(DrawingSession& s) {
        return s.Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_FEATURES)
            .Move({-40, -30, 0})
            .Palette(SOLFEAT_PALETTE_ID, SOLFEAT_HOLE)
            .Move({-40, -30, 0});
    }
    // The hole's body: valid, the plate less n locations' worth, the plate's
    // side faces (which no hole touches) with the ids they had.
    void ExpectBody(const SolidClass* hole, int locations) {
        ASSERT_NE(hole, nullptr);
        EXPECT_EQ(GEI_IsBodyValid(hole), 1);
        EXPECT_NEAR(Volume(hole), kPlate - locations * Removed(hole->IsSubType()), 1e-6);
        for (size_t i = 0; i < sides_.size(); ++i)
            EXPECT_EQ(FaceAt(hole, i < 2 ? Pt3D(i == 0 ? 20 : -20, 0, 2) : Pt3D(0, i == 2 ? 20 : -20, 2)),
                      sides_[i])
                << "side " << i;
    }

    SolidClass* plate_ = nullptr;
    std::vector<std::unique_ptr<LineClass>> guides_;
    std::vector<int32_t> sides_;
};

// ---- the three kinds placed by a click ----

class HoleKinds : public HoleTools, public ::testing::WithParamInterface<uint8_t> {};

// A face clicked, then the location: one hole of the kind through the plate
// (closed-form volume, axis2 zero for the closest-point direction), one
// "Hole" command, attached to the bar; the saved document holds it again.
TEST_P(HoleKinds, AClickDrillsOneHoleOfTheKind) {
    const uint8_t kind = GetParam();
    CurveSnap snap;
    DrawingSession s = Session();
    s.Do([&] {
        Plate(&snap);
        LastHoleSelect = kind;
    });
    HoleTool(s).Click({5, 5, 0}).Wait(500).Move({6, 5, 0}).Wait(300).Click({5, 5, 0}).Wait(300).Do([&] {
        SolidClass* hole = OnlyHole();
        ASSERT_NE(hole, nullptr);
        EXPECT_EQ(hole->IsSubType(), soltool_HoleSubType(kind));
        ExpectBody(hole, 1);
        EXPECT_EQ(hole->data.P1, Pt3D(0, 0, 0)) << "direction kind 0 keeps no direction";
        EXPECT_EQ(hole->data.S5, SOLDIR_CLOSEST);
        ASSERT_EQ(Anchors(hole).size(), 1u);
        EXPECT_NE(Anchors(hole)[0]->Flags().hiddenState, 0) << "the anchor the tool made is hidden";
        EXPECT_NE(plate_->Flags().hiddenState, 0);
        EXPECT_EQ(EditBar_GetEntity(true), hole);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(HOLE_TEXT_UNDO)}));
    });
    s.SaveAs();
    s.Undo().Do([&] {
        EXPECT_TRUE(Holes().empty());
        EXPECT_EQ(plate_->Flags().hiddenState, 0);
        EXPECT_EQ(LivePoints(), 0) << "the anchor the tool made goes with the hole";
    });
    s.Escape();
    ASSERT_TRUE(Run(s));

    DocModel* previous = DOC_CurrentDocument();
    DocModel document;
    DOC_BindDocument(&document);
    FileSpec spec;
    spec.SetPath(savedPath_);
    ASSERT_EQ(DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN), 1);
    SolidClass* read = OnlyHole();
    ASSERT_NE(read, nullptr);
    if (!read->Body())
        read->Update();
    EXPECT_EQ(GEI_IsBodyValid(read), 1);
    EXPECT_NEAR(Volume(read), kPlate - Removed(read->IsSubType()), 1e-6);
    EXPECT_EQ(Anchors(read).size(), 1u) << "the hidden anchor is kept with the document";
    DOC_BindDocument(previous);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HoleKinds, ::testing::Values(HOLE_KIND_PLAIN, HOLE_KIND_COUNTERBORE, HOLE_KIND_COUNTERSINK),
    [](const ::testing::TestParamInfo<uint8_t>& p) {
        return std::string(p.param == 0 ? "Plain" : p.param == 1 ? "Counterbore" : "Countersink");
    });

// ---- the location under the cursor ----

// The point of the plane z = height that the session's click at `at` names:
// on the line of sight through the click's pixel.
Pt3D UnderPixelOf(const Pt3D& at, double height) {
    int x = 0, y = 0;
    DrawingSession::Pixel(at, &x, &y);
    const Pt3D through = gCurView->ScreenToWorld(x, y);
    Pt3D look = gCurView->Data().reference - gCurView->Data().eye;
    look.Normalize();
    return through + look * ((height - through.z) / look.z);
}

// With no entity to snap to, the hole's location is the point of the picked
// face under the cursor, in the view the user looks through: from the top,
// and from the side at an angle, where the click's point on the work plane
// lies far from the face point shown under it. The grid's snap, which moves
// the cursor on the work plane, does not move it. An axis direction drills
// along that axis from there. A second click off the picked face drills
// nothing and says why; so does one off the plate in the top view.
struct UnderCursorCase {
    const char* name;
    Pt3D eye, up;
    int16_t direction;
    Pt3D face, location;  // the clicks on the top face (at z = 4)
    bool drilled;
};

void PrintTo(const UnderCursorCase& c, std::ostream* os) {
    *os << c.name;
}

class HoleUnderCursor : public HoleTools, public ::testing::WithParamInterface<UnderCursorCase> {};

TEST_P(HoleUnderCursor, TheLocationIsThePointOfTheFaceUnderTheClick) {
    const UnderCursorCase& c = GetParam();
    session_LookFrom(c.eye, c.up);
    const Pt3D underPixel = UnderPixelOf(c.location, kTop);
    DrawingSession s = Session();
    s.Do([&] {
        Plate(nullptr);
        gHoleDirType = c.direction;
    });
    HoleTool(s).Click(c.face).Wait(500).Move(c.location).Wait(300).Click(c.location).Wait(300).Do([&] {
        if (!c.drilled) {
            EXPECT_TRUE(Holes().empty());
            EXPECT_EQ(g_messages, std::vector<std::string>{app_Text(SOLTOOL_TEXT_NOT_ON_FACE)});
            EXPECT_EQ(UndoNames(), std::vector<std::string>{kSceneUndo});
            return;
        }
        EXPECT_TRUE(g_messages.empty());
        SolidClass* hole = OnlyHole();
        ASSERT_NE(hole, nullptr);
        ASSERT_EQ(hole->NumDefPts(), 1);
        const Pt3D at = hole->RefPts(0);
        EXPECT_NEAR(Pt3D_Distance(at, underPixel), 0, 1e-6) << at.x << " " << at.y << " " << at.z;
        ExpectBody(hole, 1);
        EXPECT_EQ(hole->data.P1, c.direction == SOLDIR_Z ? Pt3D(0, 0, 1) : Pt3D(0, 0, 0));
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
}

INSTANTIATE_TEST_SUITE_P(
    Views, HoleUnderCursor,
    ::testing::Values(
        UnderCursorCase{"Top", {0, 0, 100}, {0, 1, 0}, SOLDIR_CLOSEST, {5, 5, kTop}, {5, 5, kTop}, true},
        UnderCursorCase{"TopSecondClickElsewhere",
                        {0, 0, 100},
                        {0, 1, 0},
                        SOLDIR_CLOSEST,
                        {5, 5, kTop},
                        {-12, 9, kTop},
                        true},
        UnderCursorCase{
            "TopOffThePlate", {0, 0, 100}, {0, 1, 0}, SOLDIR_CLOSEST, {5, 5, kTop}, {30, 5, kTop}, false},
        UnderCursorCase{
            "Isometric", {100, -100, 100}, {0, 0, 1}, SOLDIR_CLOSEST, {6, -4, kTop}, {6, -4, kTop}, true},
        UnderCursorCase{
            "IsometricAlongZ", {100, -100, 100}, {0, 0, 1}, SOLDIR_Z, {6, -4, kTop}, {-10, 12, kTop}, true},
        // Seen from the front and above: the front face shows below the top.
        UnderCursorCase{"IsometricOnTheFrontFace",
                        {100, -100, 100},
                        {0, 0, 1},
                        SOLDIR_CLOSEST,
                        {6, -4, kTop},
                        {0, -20, 2},
                        false}),
    [](const ::testing::TestParamInfo<UnderCursorCase>& p) { return std::string(p.param.name); });

// Control-clicks seen from the side at an angle: each location is the top
// face's point under the cursor, not the click's point on the work plane
// carried straight up onto the face.
TEST_F(HoleTools, ControlClicksInAnAngledViewLandUnderTheCursor) {
    session_LookFrom({100, -100, 100}, {0, 0, 1});
    DrawingSession s = Session();
    s.Do([&] {
        Plate(nullptr);
        gHoleDirType = SOLDIR_Z;
    });
    HoleTool(s).Click({6, -4, kTop}).Wait(500).Move({6, -4, kTop}).Wait(300).Click({6, -4, kTop}).Wait(300);
    const Pt3D clicks[] = {{-8, -3, kTop}, {12, 14, kTop}};
    for (const Pt3D& at : clicks)
        s.ControlDown().Wait(100).Click(at).Wait(200).ControlUp().Wait(200);
    s.Do([&] {
        SolidClass* hole = OnlyHole();
        ASSERT_NE(hole, nullptr);
        ASSERT_EQ(hole->NumDefPts(), 3);
        for (int i = 0; i < 2; ++i)
            EXPECT_NEAR(Pt3D_Distance(hole->RefPts(i + 1), UnderPixelOf(clicks[i], kTop)), 0, 1e-6) << i;
        ExpectBody(hole, 3);
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
}

// ---- point entities ----

// Three picked points make one hole of three locations anchored at those
// points, one "Hole" command; the points leave the views inside it (Undo
// shows them again) and stay in the saved document with the hole.
TEST_F(HoleTools, ThreePickedPointsMakeOneHoleOfThreeLocations) {
    CurveSnap snap;
    std::vector<EntData*> points;
    DrawingSession s = Session();
    s.Do([&] {
        Plate(nullptr);
        InScene([&] {
            for (const Pt3D& p : {Pt3D(-10, -10, kTop), Pt3D(0, 10, kTop), Pt3D(10, -5, kTop)})
                points.push_back(Add(new PointClass(p)));
        });
        gHoleLocType = HOLE_AT_POINTS;
        gHoleOffset = 0.0;
        // The back end reaches over the wedge the oblique hole's start leaves under the top face.
        gHoleDepth2 = 2.0;
        // The two direction points: above the plate, then 15 further along y at its bottom's height.
        static const Pt3D above[2] = {{-5, 15, 10}, {5, 15, 10}};
        static const Pt3D below[2] = {{-5, 30, 0}, {5, 30, 0}};
        guides_.push_back(std::make_unique<LineClass>(above, 2));
        snap.Add(guides_.back().get());
        guides_.push_back(std::make_unique<LineClass>(below, 2));
        snap.Add(guides_.back().get());
    });
    HoleTool(s).Do([] {
        EXPECT_EQ(gHoleDirType, SOLDIR_TWO_POINTS) << "the point-entity mode drills along two points";
    });
    s.Click({15, -15, 0}).Wait(300);
    s.ShiftDown().Click({-10, -10, 0}).Click({0, 10, 0}).Click({10, -5, 0}).ShiftUp().Wait(500);
    // The pick ends at the first press after Shift is let go, which picks nothing off the plate.
    s.Click({30, 30, 0})
        .Wait(500)
        .Move({0, 15, 0})
        .Wait(300)
        .Click({0, 15, 0})
        .Wait(300)
        .Move({0, 30, 0})
        .Wait(300)
        .Click({0, 30, 0})
        .Wait(500)
        .Do([&] {
            SolidClass* hole = OnlyHole();
            ASSERT_NE(hole, nullptr);
            EXPECT_EQ(hole->NumDefPts(), 3);
            EXPECT_EQ(Anchors(hole), points);
            for (EntData* p : points)
                EXPECT_NE(p->Flags().hiddenState, 0);
            EXPECT_EQ(GEI_IsBodyValid(hole), 1);
            // An oblique hole through the plate: pi r^2 h over the cosine.
            const double secant = std::hypot(15.0, 10.0) / 10.0;
            EXPECT_NEAR(Volume(hole), kPlate - 3 * kPi * 0.25 * kTop * secant, 1e-6);
            EXPECT_EQ(UndoNames(),
                      (std::vector<std::string>{kSceneUndo, kSceneUndo, app_Text(HOLE_TEXT_UNDO)}));
        });
    // With Control held a click adds a location where it is, not projected.
    s.ControlDown().Click({-10, 5, 0}).ControlUp().Wait(300).Do([&] {
        SolidClass* hole = OnlyHole();
        ASSERT_NE(hole, nullptr);
        ASSERT_EQ(Anchors(hole).size(), 4u);
        Pt3D at;
        ASSERT_TRUE(soltool_AnchorPosition(Anchors(hole)[3], &at));
        EXPECT_NEAR(at.z, 0.0, 1e-9) << "the click itself, unprojected";
    });
    s.SaveAs();
    s.Undo().Undo().Do([&] {
        EXPECT_TRUE(Holes().empty());
        for (EntData* p : points)
            EXPECT_EQ(p->Flags().hiddenState, 0) << "Undo shows the user's points again";
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
    int anchored = 0;
    for (const EntityRow& row : Saved())
        if (row.type == ENT_SOLID && soltool_HoleKindOf(static_cast<uint8_t>(row.subType)) >= 0)
            for (const std::string& link : row.links)
                anchored += link.rfind(std::to_string(SOLTOOL_LINK_ANCHOR) + " ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(anchored, 4) << "the saved hole keeps its four anchors";
}

// ---- Control-clicks ----

// Direction kind 3: a first hole, then two clicks with Control held beside
// the guides, each placed where a vertical ray from it meets the top face:
// two more locations, two commands; the cursor comes back after the
// release. Undo takes the second location away first, with its anchor. A
// rebuild that fails takes back its own command and nothing else.
TEST_F(HoleTools, ControlClicksAddOneLocationAndOneCommandEach) {
    CurveSnap snap;
    int16_t cursor = 0;
    DrawingSession s = Session();
    s.Do([&] {
        Plate(&snap);
        gHoleDirType = SOLDIR_Z;
    });
    HoleTool(s).Click({5, 5, 0}).Wait(500).Move({6, 5, 0}).Wait(300).Click({5, 5, 0}).Wait(300).Do([&] {
        ExpectBody(OnlyHole(), 1);
        EXPECT_EQ(OnlyHole()->data.P1, Pt3D(0, 0, 1));
        cursor = globals->CursorId;
    });
    for (int cycle = 0; cycle < 2; ++cycle) {
        s.ControlDown()
            .Wait(100)
            .Click(cycle == 0 ? Pt3D(-8, -3, 0) : Pt3D(12, -14, 0))
            .Wait(200)
            .ControlUp();
        s.Wait(200).Do([&, cycle] {
            EXPECT_EQ(globals->CursorId, cursor) << "the cursor of before the press, cycle " << cycle;
        });
    }
    s.Do([&] {
        SolidClass* hole = OnlyHole();
        ASSERT_NE(hole, nullptr);
        ExpectBody(hole, 3);
        ASSERT_EQ(hole->NumDefPts(), 3);
        EXPECT_NEAR(Pt3D_Distance(hole->RefPts(1), Pt3D(-8, -3, kTop)), 0, 1e-6);
        EXPECT_NEAR(Pt3D_Distance(hole->RefPts(2), Pt3D(12, -14, kTop)), 0, 1e-6);
        const std::string add = app_Text(HOLE_TEXT_ADD_LOCATION);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(HOLE_TEXT_UNDO), add, add}));

        // A location the kernel refuses: its command goes, and only it.
        SolidOps& ops = solid_Ops();
        const SolidOpPlacements cut = ops.GEI_MakeHoles;
        const int32_t points = LivePoints();
        ops.GEI_MakeHoles = FailingHoles;
        EXPECT_FALSE(soltool_AddFeatureLocation(Pt3D(-12, 12, kTop)));
        ops.GEI_MakeHoles = cut;
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(HOLE_TEXT_UNDO), add, add}));
        EXPECT_EQ(LivePoints(), points) << "the refused location's anchor went with its command";
        EXPECT_EQ(Anchors(hole).size(), 3u);
        EXPECT_EQ(hole->NumDefPts(), 3);
        ExpectBody(hole, 3);
    });
    s.Undo().Do([&] {
        SolidClass* hole = OnlyHole();
        ASSERT_NE(hole, nullptr);
        ASSERT_EQ(Anchors(hole).size(), 2u) << "the second addition goes first, with its anchor";
        Pt3D at;
        ASSERT_TRUE(soltool_AnchorPosition(Anchors(hole)[1], &at));
        EXPECT_NEAR(Pt3D_Distance(at, Pt3D(-8, -3, kTop)), 0, 1e-6);
        if (!hole->Body() || hole->Flags().NeedsRegen())
            hole->Update();
        ExpectBody(hole, 2);
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
}

// ---- the edit bar ----

// Typed values: a diameter of 3 is a radius of 1.5 shown as 3 again; a
// location on the bottom face is refused with 1216 and changes nothing; a
// new x moves a hole of three locations to one, and the anchors it drops
// are let go in the same command (a later Control-click adds to one
// location, not to three).
TEST_F(HoleTools, TypedValuesChangeTheHoleAsOneCommand) {
    CurveSnap snap;
    DrawingSession s = Session();
    s.Do([&] { Plate(&snap); });
    HoleTool(s).Click({5, 5, 0}).Wait(500).Move({6, 5, 0}).Wait(300).Click({5, 5, 0}).Wait(300);
    s.ControlDown().Wait(100).Click({-8, -3, 0}).Click({12, -14, 0}).Wait(200).ControlUp().Wait(200);
    s.Type(5, "3").Wait(300).Do([&] {
        SolidClass* hole = OnlyHole();
        ASSERT_NE(hole, nullptr);
        EXPECT_DOUBLE_EQ(hole->data.D1, 1.5);
        EXPECT_DOUBLE_EQ(gHoleRadius, 1.5);
        EXPECT_DOUBLE_EQ(editbar_Get()->GetFieldValue(5), 3.0);
        EXPECT_EQ(UndoNames().back(), app_Text(HOLE_TEXT_CHANGE_PLAIN));
        ExpectBody(hole, 3);
    });
    s.Type(2, "0").Wait(300).Do([&] {
        EXPECT_TRUE(Told(HOLE_TEXT_OFF_FACE));
        EXPECT_EQ(OnlyHole()->NumDefPts(), 3);
        EXPECT_EQ(UndoNames().back(), app_Text(HOLE_TEXT_CHANGE_PLAIN));
    });
    s.Type(0, "-6").Wait(300).Do([&] {
        SolidClass* hole = OnlyHole();
        ASSERT_NE(hole, nullptr);
        ASSERT_EQ(hole->NumDefPts(), 1);
        EXPECT_NEAR(hole->RefPts(0).x, -6, 1e-6);
        EXPECT_EQ(Anchors(hole).size(), 1u) << "the dropped anchors are let go";
        ExpectBody(hole, 1);
    });
    s.ControlDown().Wait(100).Click({12, 12, 0}).Wait(200).ControlUp().Wait(200).Do([&] {
        SolidClass* hole = OnlyHole();
        ASSERT_NE(hole, nullptr);
        EXPECT_EQ(hole->NumDefPts(), 2) << "dropped anchors never come back";
        ExpectBody(hole, 2);
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
}

// Typed values in force record nothing (the diameter typed again, the
// hole's own location typed into X); a diameter whose hole the kernel
// refuses changes nothing either, and the hole's values, the bar and the
// diameter of the next hole stay at the ones in force.
TEST_F(HoleTools, TypedValuesInForceOrRefusedLeaveTheHoleAndTheHistory) {
    CurveSnap snap;
    std::vector<std::string> names;
    DrawingSession s = Session();
    s.Do([&] { Plate(&snap); });
    HoleTool(s).Click({5, 5, 0}).Wait(500).Move({6, 5, 0}).Wait(300).Click({5, 5, 0}).Wait(300);
    s.Type(5, "3").Wait(300).Do([&] { names = UndoNames(); });
    s.Type(5, "3").Wait(300).Do([&] { EXPECT_EQ(UndoNames(), names) << "the diameter in force"; });
    s.Do([&] {
        SolidClass* hole = OnlyHole();
        ASSERT_NE(hole, nullptr);
        char x[32];
        std::snprintf(x, sizeof x, "%.9f", hole->RefPts(0).x);
        editbar_Get()->SetFieldText(0, x);
        editbar_Get()->Commit(0);
        EXPECT_EQ(UndoNames(), names) << "the hole's own location";
    });
    s.Do([&] {
        SolidOps& ops = solid_Ops();
        const SolidOpPlacements cut = ops.GEI_MakeHoles;
        ops.GEI_MakeHoles = FailingHoles;
        editbar_Get()->SetFieldText(5, "5");
        editbar_Get()->Commit(0);
        ops.GEI_MakeHoles = cut;
        SolidClass* hole = OnlyHole();
        ASSERT_NE(hole, nullptr);
        EXPECT_DOUBLE_EQ(hole->data.D1, 1.5);
        EXPECT_DOUBLE_EQ(gHoleRadius, 1.5) << "the next hole's radius is the one in force";
        EXPECT_DOUBLE_EQ(editbar_Get()->GetFieldValue(5), 3.0) << "the bar shows the diameter in force";
        EXPECT_EQ(UndoNames(), names);
        ExpectBody(hole, 1);
    });
    s.Escape();
    ASSERT_TRUE(Run(s));
}

// Handlers without a hole only remember; signs follow each field's rule.
TEST_F(HoleTools, HandlersStoreTheValuesWithNothingAttached) {
    editedFeature = nullptr;
    EditBar_Setup(nullptr, true);
    const size_t commands = UndoNames().size();
    EditBarTexts texts = {"1", "2", "3", "-4", "5", "-30", "7"};
    soltool_CountersinkBarHandler(texts, nullptr, 5, 0);
    EXPECT_DOUBLE_EQ(gHoleRadius, 1.5);
    EXPECT_DOUBLE_EQ(gHoleAngle, -4) << "the hole's angle keeps its sign";
    EXPECT_DOUBLE_EQ(gCountersinkAngle, 30) << "a negative countersink angle turns positive";
    EXPECT_DOUBLE_EQ(gCountersinkRadius, 2.5);
    texts = {"0", "0", "0", "-1", "-2", "nonsense", "-6", "-7"};
    soltool_PlainHoleBarHandler(texts, nullptr, 3, 0);
    EXPECT_DOUBLE_EQ(gHoleDepth, 1);
    EXPECT_DOUBLE_EQ(gHoleDepth2, 2);
    EXPECT_DOUBLE_EQ(gHoleRadius, 0) << "text that is no number counts as 0";
    EXPECT_DOUBLE_EQ(gHoleAngle, -6);
    EXPECT_DOUBLE_EQ(gHoleOffset, -7);
    EXPECT_EQ(UndoNames().size(), commands);
}

// The option bar: the point-entity mode forces the two-point direction and
// shows the up-to-face end as entry 3 of its shorter list; back in the
// click mode the direction stays two points and the end is entry 4 again.
TEST_F(HoleTools, TheLocationModeSwitchesTheDirectionAndEndLists) {
    DataEntryBar* bar = gDataEntryBar;
    gHoleDirType = SOLDIR_X;
    gHoleThruType = HOLE_END_UP_TO_FACE;
    gHoleLocType = HOLE_AT_POINTS;
    soltool_ShowHoleOptionBar();
    EXPECT_EQ(gHoleDirType, SOLDIR_TWO_POINTS);
    EXPECT_EQ(bar->fieldMenu[3], 76);
    EXPECT_DOUBLE_EQ(bar->fieldValue[3], 3);
    EXPECT_EQ(bar->fieldMenu[5], 75);
    bar->clickedField = 6;
    bar->fieldValue[6] = 1;
    soltool_ReadHoleOptionBar();
    EXPECT_EQ(gHoleLocType, HOLE_AT_CLICK);
    EXPECT_EQ(gHoleThruType, HOLE_END_UP_TO_FACE);
    EXPECT_EQ(bar->fieldMenu[3], 20);
    EXPECT_DOUBLE_EQ(bar->fieldValue[3], 4);
    EXPECT_EQ(gHoleDirType, SOLDIR_TWO_POINTS);
    bar->clickedField = 1;
    soltool_ReadHoleOptionBar();
    EXPECT_EQ(LastHoleSelect, HOLE_KIND_COUNTERBORE);
}

// ---- the selected solid ----

// One block selected alone shows its sizes in the bar; a sphere leaves the
// bar empty; a hole shows its kind's bar with the focus on field 4.
TEST_F(HoleTools, TheSelectedSolidPutsItsEditorOnTheBar) {
    SolidClass *block = nullptr, *sphere = nullptr;
    InScene([&] {
        block = Add(new BlockClass(Pt3D(0, 0, 0), 3, 5, 7));
        sphere = Add(new SphereClass(Pt3D(20, 0, 0), 2));
    });
    EditBar* bar = editbar_Get();
    ASSERT_NE(bar, nullptr);
    EditBar_Setup(nullptr, true);
    soltool_EditSelectedSolid(block);
    ASSERT_TRUE(bar->IsActive());
    ASSERT_EQ(bar->Count(), 3);
    EXPECT_DOUBLE_EQ(bar->GetFieldValue(0), 3);
    EXPECT_DOUBLE_EQ(bar->GetFieldValue(2), 7);
    EditBar_Setup(nullptr, true);
    soltool_EditSelectedSolid(sphere);
    EXPECT_FALSE(bar->IsActive()) << "a sphere has no bar editor";

    auto* hole = new HoleClass(HOLE_SUB_COUNTERBORE, 1, 0);
    hole->data.D1 = 0.4;
    soltool_EditSelectedSolid(hole);
    EXPECT_EQ(editedFeature, hole);
    EXPECT_TRUE(bar->IsActive());
    EXPECT_DOUBLE_EQ(bar->GetFieldValue(2), 0.8) << "the diameter";
    EXPECT_EQ(bar->ActiveField(), 4);
    EditBar_Setup(nullptr, true);
    editedFeature = nullptr;
    delete hole;
}

// The Select tool hands a block the user clicks alone to the block's editor.
TEST_F(HoleTools, ABlockClickedWithTheSelectToolShowsItsSizes) {
    DrawingSession s = Session();
    s.Do([&] { InScene([&] { Add(new BlockClass(Pt3D(0, 0, 0), 6, 8, 2)); }); });
    s.Click({1, 1, 0}).Wait(300).Do([&] {
        EditBar* bar = editbar_Get();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->IsActive());
        ASSERT_EQ(bar->Count(), 3);
        EXPECT_DOUBLE_EQ(bar->GetFieldValue(0), 6);
        EXPECT_DOUBLE_EQ(bar->GetFieldValue(1), 8);
    });
    ASSERT_TRUE(Run(s));
}

// Any chamfer is edited with the equal-distance editor and its two fields;
// a hole selected by a face its blend parent made gives the blend's values.
TEST_F(HoleTools, FeaturesAreEditedWithTheirToolsEditors) {
    EditBar* bar = editbar_Get();
    ASSERT_NE(bar, nullptr);
    SolidClass chamfer;
    chamfer.SetSubType(CHAMFER_SUB_KINDS);
    chamfer.data.S4 = 3;
    chamfer.data.D1 = 0.3;
    soltool_EditSelectedSolid(&chamfer);
    EXPECT_EQ(editedFeature, &chamfer);
    EXPECT_EQ(bar->Count(), 2);
    EXPECT_DOUBLE_EQ(bar->GetFieldValue(0), 0.3);
    EditBar_Setup(nullptr, true);
    editedFeature = nullptr;

    SolidClass *block = nullptr, *blend = nullptr;
    InScene([&] { block = Add(new BlockClass(Pt3D(0, 0, 0), 10, 10, 2)); });
    const tvk::Body& body = *block->Body();
    int32_t edge = -1;
    for (int e = 0; e < body.edgeCount() && edge < 0; ++e) {
        tvk::EdgeEnds ends;
        if (tvk::edgeEnds(body, e, ends) && std::fabs(ends.start.z - 2) < 1e-9 &&
            std::fabs(ends.end.z - 2) < 1e-9)
            edge = body.edgeId(e);
    }
    ASSERT_GT(edge, 0);
    gSelect->DeselectAll(true);
    PickResult r;
    r.entity = block;
    r.kind = PICK_KIND_EDGE;
    r.AddId(edge);
    ASSERT_TRUE(gSelect->AddRecord(r, 1, true));
    gBlendRadius = 0.4;
    ASSERT_EQ(soltool_MakeEdgeBlend(0), 1);
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (auto* solid = dynamic_cast<SolidClass*>(e->GetEntity());
            Live(solid) && solid->IsSubType() == BLEND_SUB_EDGE)
            blend = solid;
    ASSERT_NE(blend, nullptr);
    auto* hole = Add(new HoleClass(HOLE_SUB_PLAIN, 1, 0));
    link_Add(blend, hole, LINK_SOLID_HOLE, 0, SOLTOOL_LINK_HISTORY_PARENT);
    link_Add(Add(new PointClass(Pt3D(0, 0, 2))), hole, SOLTOOL_LINK_ANCHOR, 0, 2);
    hole->data.D1 = 0.5;
    ASSERT_EQ(hole->Update(), 1);
    // The round face: the one face of the hole the blend made.
    int32_t round = -1;
    const std::vector<tvk::Id> blockFaces = block->Body()->faceIds();
    for (tvk::Id id : blend->Body()->faceIds())
        if (std::find(blockFaces.begin(), blockFaces.end(), id) == blockFaces.end())
            round = id;
    ASSERT_GT(round, 0);
    gSelect->DeselectAll(true);
    PickResult f;
    f.entity = hole;
    f.kind = PICK_KIND_FACE;
    f.AddId(round);
    ASSERT_TRUE(gSelect->AddRecord(f, 1, true));
    soltool_EditSelectedSolid(hole);
    EXPECT_EQ(editedFeature, blend) << "the blend that made the face, not the hole";
    EXPECT_DOUBLE_EQ(bar->GetFieldValue(0), 0.4);
    EditBar_Setup(nullptr, true);
    editedFeature = nullptr;
    gSelect->DeselectAll(true);
}

}  // namespace
}  // namespace torvex::test
