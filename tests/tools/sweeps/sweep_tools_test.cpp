// The sweep, two-rail sweep and pipe tools in the running program, driven as
// a user drives them: a "SolProf:" button pressed, profiles, paths, rails and
// targets picked by clicks and boxes in a fixed top view, points clicked,
// values typed in the edit bar, Control held, Undo and Save As; the saved
// document read back and its solids, curves and links compared with closed
// forms. The kernel operations of later work (the option sweeps and the
// two-rail body) are filled with fakes that hand over prepared bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/curves/kernel_curves.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/sweeps/extrude.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/kellist.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_ops.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/two_rail_sweep.h"
#include "modeling/editbar/editbar.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/profiles/prof_tools.h"
#include "modeling/tools/profiles/profile_frame.h"
#include "modeling/tools/solids/solid_palette.h"
#include "modeling/tools/sweeps/sweep_tools.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/sweeps/sweeps.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"
#include "tests/tools/solids/prompt_recorder.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTight = 1e-6;

// ---- the program's answers ----

std::vector<std::string> g_messages;

bool Answer(int, const std::string& text, const std::string&) {
    g_messages.push_back(text);
    return true;  // questions are answered yes
}

int Shown(uint32_t id) {
    return static_cast<int>(std::count(g_messages.begin(), g_messages.end(), app_Text(id)));
}

// ---- the kernel operations still to come, as fakes ----

// The two-rail body: a copy of a prepared solid's body.
struct RailCall {
    EntData *rail1, *rail2;
    int profiles;
    int option;
};
std::vector<RailCall> g_railCalls;
EntData* g_preparedBody = nullptr;

int16_t FakeTwoRail(EntData* solid, EntData* rail1, EntData* rail2, kelList* profiles, int16_t option) {
    g_railCalls.push_back({rail1, rail2, profiles != nullptr ? profiles->GetCount() : 0, option});
    tvk::BodyPtr body;
    if (g_preparedBody == nullptr || GEI_CopyBody(g_preparedBody, &body) == 0)
        return 0;
    return GEI_HandOver(solid, body);
}

// ---- the scene ----

LineClass* Line(const Pt3D& a, const Pt3D& b) {
    return Add(new LineClass(&a, &b));
}

CircleClass* Circle(const Pt3D& centre, double radius, const Pt3D& normal = {0, 0, 1}) {
    return Add(new CircleClass(centre, radius, normal));
}

std::vector<EntData*> LiveOf(int32_t type, int subType = -1) {
    std::vector<EntData*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity();
            Live(entity) && entity->Type() == type && (subType < 0 || entity->IsSubType() == subType))
            out.push_back(entity);
    return out;
}

SolidClass* LastOf(uint8_t subType) {
    const std::vector<SolidClass*> solids = LiveSolids(subType);
    return solids.empty() ? nullptr : solids.back();
}

// The live dependents by the link type (an undone one stays linked for Redo).
size_t Children(EntData* e, uint8_t type) {
    size_t count = 0;
    EntData* c = nullptr;
    for (int n = 1; e != nullptr && link_FindChild(e->LinkHead(), type, n, &c); ++n)
        count += Live(c) ? 1 : 0;
    return count;
}

// ---- the saved document ----

constexpr int kLinkTypes[] = {LINK_PROFILE,    LINK_SOLID_SWEEP_PATH,  LINK_ORIGIN_MARKER,
                              LINK_SOLID_PIPE, LINK_SOLID_2RAIL_SWEEP, LINK_EDGE_SURF};

struct Row {
    int32_t type = 0;
    int subType = 0;
    bool hidden = false;
    double volume = -1;
    double d1 = 0, d2 = 0, d6 = 0, d7 = 0;
    int s1 = 0, s2 = 0;
    int arrow = 0;
    // Parents by link type, as row indexes.
    std::map<int, std::vector<size_t>> parents;
};

// The live entities of a native document, as the reader gives them back;
// solids saved without a body are rebuilt first.
std::vector<Row> ReadBack(const std::string& path) {
    std::vector<Row> rows;
    ForEachSavedEntity(path, [&](EntData* entity, const SavedIndex& index) {
        Row row;
        row.type = entity->Type();
        row.subType = entity->IsSubType();
        row.hidden = entity->Flags().hiddenState != 0;
        row.arrow = entity->Pen().GetArrowStartStyle();
        if (SolidClass* solid = solid_Of(entity)) {
            if (!solid->Body())
                solid->Update();
            row.volume = Volume(solid);
            row.d1 = solid->data.D1;
            row.d2 = solid->data.D2;
            row.d6 = solid->data.D6;
            row.d7 = solid->data.D7;
            row.s1 = solid->data.S1;
            row.s2 = solid->data.S2;
        }
        for (int type : kLinkTypes)
            for (EntData* p : Parents(entity, static_cast<uint8_t>(type)))
                row.parents[type].push_back(SavedRowOf(index, p));
        rows.push_back(std::move(row));
    });
    return rows;
}

std::vector<const Row*> RowsOf(const std::vector<Row>& rows, int32_t type, int subType = -1) {
    std::vector<const Row*> out;
    for (const Row& r : rows)
        if (r.type == type && (subType < 0 || r.subType == subType))
            out.push_back(&r);
    return out;
}

std::vector<int32_t> TypesOf(const std::vector<Row>& rows, const std::vector<size_t>& indexes) {
    std::vector<int32_t> out;
    for (size_t i : indexes)
        out.push_back(i < rows.size() ? rows[i].type : -1);
    return out;
}

class SweepTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        shell_Services().DataEntryBarCreate();
        ASSERT_NE(gDataEntryBar, nullptr);
        ASSERT_NE(soltool_GroupPalette(SOLIDS_ITEM_PROFILES), nullptr);
        g_messages.clear();
        g_railCalls.clear();
        g_preparedBody = nullptr;
        globals->Quiet = 0;
        app_SetMessageBoxHandler(Answer);
        proftool_ResetValues();
        sweeptool_ResetValues();
        LastStyleSelect = 1;
        LastTermSelect = 1;
    }
    void TearDown() override {
        acis_SetOptionSweeps(nullptr);
        solid_Ops() = solid_DefaultOps();
        app_SetMessageBoxHandler(nullptr);
        TXT_SetDisplayPrefsProvider({});
        DrawingSessionTest::TearDown();
        ui_DestroyDataEntryBar();
    }
    // The tool's button of "SolProf:" (the pointer then passing over the drawing).
    static DrawingSession& Tool(DrawingSession& s, int16_t item) {
        return s.Palette(SOLPROF_PALETTE_ID, item).Move({-40, -30, 0});
    }
    static DrawingSession& Sweep(DrawingSession& s, uint8_t style, uint8_t end) {
        s.Do([style, end] {
            LastStyleSelect = style;
            LastTermSelect = end;
        });
        return Tool(s, SOLPROF_SWEEP);
    }
    // A box drawn from a to b (a box pick of what lies wholly inside).
    static DrawingSession& Box(DrawingSession& s, const Pt3D& a, const Pt3D& b) {
        return s.Drag(a, b, 60, 6);
    }
};

// The sweep's scene: a unit circle standing in the YZ plane at the origin
// (seen edge on from above) and a line of 10 along X from its centre.
struct SweepScene {
    CircleClass* circle = nullptr;
    LineClass* path = nullptr;
    SolidClass* block = nullptr;
};

SweepScene MakeSweepScene() {
    SweepScene scene;
    InScene([&] {
        scene.circle = Circle({0, 0, 0}, 1, {1, 0, 0});
        scene.path = Line({0, 0, 0}, {10, 0, 0});
        scene.block = Add(new BlockClass(Pt3D(20, -20, 0), 6, 6, 2));
    });
    return scene;
}

DrawingSession& PickProfile(DrawingSession& s) {
    return s.Drag({-0.5, -1.6, 0}, {0.5, 1.6, 0}, 60, 6);
}

// A circle swept along a line has the cylinder's volume; a click on the
// profile's own circle while the path is asked picks nothing; the saved sweep
// keeps style 1, end condition 1 and its links to the region and the line.
TEST_F(SweepTools, ACircleAlongALineIsACylinderAndTheProfileIsNoPath) {
    SweepScene scene;
    int selectedAfterProfileClick = -1;
    double volume = 0;
    DrawingSession s = Session();
    s.Do([&] { scene = MakeSweepScene(); });
    Sweep(s, 1, 1);
    PickProfile(s).Wait(100).Click({0, 0.7, 0}).Wait(100).Do([&] {
        selectedAfterProfileClick = gSelect->Count();
    });
    s.Click({6, 0, 0}).Wait(100).Do([&] {
        if (SolidClass* sweep = LastOf(SWEEPTOOL_SWEEP_SUBTYPE))
            volume = Volume(sweep);
    });
    s.Escape().SaveAs();
    ASSERT_TRUE(Run(s));

    EXPECT_EQ(selectedAfterProfileClick, 0) << "the profile's curve cannot be the path";
    EXPECT_NEAR(volume, 10 * kPi, 1e-6);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(SWEEP_TEXT_UNDO)}));
    const std::vector<Row> rows = ReadBack(savedPath_);
    const auto sweeps = RowsOf(rows, ENT_SOLID, SWEEPTOOL_SWEEP_SUBTYPE);
    ASSERT_EQ(sweeps.size(), 1u);
    EXPECT_EQ(sweeps[0]->s1, 1);
    EXPECT_EQ(sweeps[0]->s2, 1);
    EXPECT_NEAR(sweeps[0]->volume, 10 * kPi, 1e-6);
    EXPECT_EQ(TypesOf(rows, sweeps[0]->parents.at(LINK_SOLID_SWEEP_PATH)),
              (std::vector<int32_t>{ENT_ASURF, ENT_LINE}));
    const auto regions = RowsOf(rows, ENT_ASURF, ASURF_PLANAR_REGION);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_TRUE(regions[0]->hidden);
    EXPECT_EQ(TypesOf(rows, regions[0]->parents.at(LINK_PROFILE)), (std::vector<int32_t>{ENT_CIRCLE}));
}

// Style 2: a start point before the path; the sweep holds it as a hidden
// point with arrow start style 12 linked by LINK_ORIGIN_MARKER, which Undo
// takes away with the sweep. A second sweep so made is saved with its marker.
TEST_F(SweepTools, StyleTwoKeepsAHiddenOriginMarkerThatGoesWithUndo) {
    SweepScene scene;
    EntData* marker = nullptr;
    std::vector<EntData*> markerParents;
    SolidClass* first = nullptr;
    double volume = 0;
    bool goneAfterUndo = false;
    DrawingSession s = Session();
    s.Do([&] { scene = MakeSweepScene(); });
    Sweep(s, 2, 1);
    PickProfile(s).Wait(100).Click({0, 0, 0}).Wait(100).Click({6, 0, 0}).Wait(100).Do([&] {
        first = LastOf(SWEEPTOOL_SWEEP_SUBTYPE);
        const std::vector<EntData*> points = LiveOf(ENT_POINT);
        if (points.size() == 1)
            marker = points[0];
        if (first != nullptr) {
            markerParents = Parents(first, LINK_ORIGIN_MARKER);
            volume = Volume(first);
        }
    });
    s.Undo().Wait(100).Do([&] { goneAfterUndo = !Live(first) && !Live(marker); });
    PickProfile(s).Wait(100).Click({0, 0, 0}).Wait(100).Click({6, 0, 0}).Wait(100).Escape().SaveAs();
    ASSERT_TRUE(Run(s));

    ASSERT_NE(first, nullptr);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(first->data.S1, 0);
    EXPECT_EQ(markerParents, std::vector<EntData*>{marker});
    EXPECT_NEAR(volume, 10 * kPi, 1e-6) << "the start point at the path start moves nothing";
    EXPECT_TRUE(goneAfterUndo);
    const std::vector<Row> rows = ReadBack(savedPath_);
    const auto sweeps = RowsOf(rows, ENT_SOLID, SWEEPTOOL_SWEEP_SUBTYPE);
    const auto points = RowsOf(rows, ENT_POINT);
    ASSERT_EQ(sweeps.size(), 1u);
    ASSERT_EQ(points.size(), 1u) << "the undone marker is not saved";
    EXPECT_TRUE(points[0]->hidden);
    EXPECT_EQ(points[0]->arrow, 12);
    EXPECT_EQ(sweeps[0]->s1, 0);
    ASSERT_EQ(sweeps[0]->parents.count(LINK_ORIGIN_MARKER), 1u);
    EXPECT_EQ(TypesOf(rows, sweeps[0]->parents.at(LINK_ORIGIN_MARKER)), (std::vector<int32_t>{ENT_POINT}));
}

// The end conditions and the typed angles, with the option sweeps filled:
// a target pick ended on nothing gives no target link, a picked block one;
// points on the path store their parameters, a point off it 0; style 3 with
// end condition 3 falls back to end condition 1; a remembered style out of
// range is the default; a negative first angle is stored positive, the
// second keeps its sign, one command each.
TEST_F(SweepTools, EndConditionsTargetsPathParametersAndTypedAngles) {
    SweepScene scene;
    std::vector<SolidClass*> made;
    uint8_t styleAtStart = 0, endAfterFallBack = 0;
    auto keep = [&] { made.push_back(LastOf(SWEEPTOOL_SWEEP_SUBTYPE)); };
    DrawingSession s = Session();
    s.Do([&] { scene = MakeSweepScene(); });
    Sweep(s, 9, 2).Wait(100).Do([&] { styleAtStart = LastStyleSelect; });
    PickProfile(s).Wait(100).Click({6, 0, 0}).Wait(100).Click({-45, 45, 0}).Wait(100).Do(keep);
    PickProfile(s).Wait(100).Click({6, 0, 0}).Wait(100).Click({20, -20, 0}).Wait(100).Do(keep);
    Sweep(s, 1, 3);
    PickProfile(s).Wait(100).Click({6, 0, 0}).Wait(100).Click({2, 0, 0}).Wait(300).Click({7, 5, 0});
    s.Wait(100).Do(keep);
    PickProfile(s).Wait(100).Click({6, 0, 0}).Wait(100).Click({2, 0, 0}).Wait(300).Click({8, 0, 0});
    s.Wait(100).Do(keep);
    Sweep(s, 3, 3).Wait(100).Do([&] { endAfterFallBack = LastTermSelect; });
    PickProfile(s).Wait(100).Click({6, 0, 0}).Wait(100).Do(keep);
    s.Type(0, "-30").Wait(100).Type(1, "-5").Wait(100).Escape().SaveAs();
    ASSERT_TRUE(Run(s));

    EXPECT_EQ(styleAtStart, 1);
    EXPECT_EQ(endAfterFallBack, 1);
    ASSERT_EQ(made.size(), 5u);
    for (SolidClass* m : made)
        ASSERT_NE(m, nullptr);
    EXPECT_EQ(Parents(made[0], LINK_SOLID_SWEEP_PATH).size(), 2u) << "no target link";
    EXPECT_EQ(Parents(made[1], LINK_SOLID_SWEEP_PATH).back(), scene.block);
    EXPECT_NEAR(made[2]->data.D6, 0.2, kTight);
    EXPECT_EQ(made[2]->data.D7, 0.0) << "the second point lies off the path";
    EXPECT_NEAR(made[3]->data.D6, 0.2, kTight);
    EXPECT_NEAR(made[3]->data.D7, 0.8, kTight);
    EXPECT_EQ(made[4]->data.S1, 2);
    EXPECT_EQ(made[4]->data.S2, 1);
    EXPECT_DOUBLE_EQ(made[4]->data.D1, 30.0);
    EXPECT_DOUBLE_EQ(made[4]->data.D2, -5.0);
    // The kernel builds every end condition: a target out of the path's way stops
    // nothing, a portion runs between its points on the line from 0 to 10.
    EXPECT_NEAR(Volume(made[0]), 10 * kPi, 1e-6);
    EXPECT_NEAR(Volume(made[1]), 10 * kPi, 1e-6);
    EXPECT_NEAR(Volume(made[3]), 6 * kPi, 1e-6);
    // The typed twist of 30 and draft of -5 degrees: the circle narrows along the line.
    const double end = 1 - 10 * std::tan(5 * kPi / 180);
    EXPECT_NEAR(Volume(made[4]), kPi * 10 / 3 * (1 + end + end * end), 1e-3);
    EXPECT_EQ(UndoNames(),
              (std::vector<std::string>{kSceneUndo, app_Text(SWEEP_TEXT_UNDO), app_Text(SWEEP_TEXT_UNDO),
                                        app_Text(SWEEP_TEXT_UNDO), app_Text(SWEEP_TEXT_UNDO),
                                        app_Text(SWEEP_TEXT_UNDO), app_Text(SWEEP_TEXT_CHANGE),
                                        app_Text(SWEEP_TEXT_CHANGE)}));

    const std::vector<Row> rows = ReadBack(savedPath_);
    const auto sweeps = RowsOf(rows, ENT_SOLID, SWEEPTOOL_SWEEP_SUBTYPE);
    ASSERT_EQ(sweeps.size(), 5u);
    const int ends[5] = {2, 2, 3, 3, 1};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(sweeps[i]->s2, ends[i]) << i;
    EXPECT_EQ(TypesOf(rows, sweeps[1]->parents.at(LINK_SOLID_SWEEP_PATH)),
              (std::vector<int32_t>{ENT_ASURF, ENT_LINE, ENT_SOLID}));
    EXPECT_NEAR(sweeps[3]->d7, 0.8, kTight);
    EXPECT_DOUBLE_EQ(sweeps[4]->d1, 30.0);
    EXPECT_DOUBLE_EQ(sweeps[4]->d2, -5.0);
}

// A sweep up to a target that lies out of the path's way is built along the
// whole path: one solid, one command.
TEST_F(SweepTools, ASweepUpToATargetOutOfTheWayRunsTheWholePath) {
    SweepScene scene;
    DrawingSession s = Session();
    s.Do([&] { scene = MakeSweepScene(); });
    Sweep(s, 1, 2);
    PickProfile(s).Wait(100).Click({6, 0, 0}).Wait(100).Click({20, -20, 0}).Wait(100).Escape().SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(SWEEP_TEXT_UNDO)}));
    const std::vector<Row> rows = ReadBack(savedPath_);
    const auto sweeps = RowsOf(rows, ENT_SOLID, SWEEPTOOL_SWEEP_SUBTYPE);
    ASSERT_EQ(sweeps.size(), 1u);
    EXPECT_EQ(sweeps[0]->s2, 2);
    EXPECT_NEAR(sweeps[0]->volume, 10 * kPi, 1e-6);
}

// Remembered choices outside 1..3 become 1; the style items' values.
TEST(SweepToolValuesTest, ChoicesOutOfRangeFallBackAndStylesMapToTheirValues) {
    const struct { uint8_t choice, clamped; } choices[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 1}, {255, 1}};
    for (const auto& c : choices)
        EXPECT_EQ(sweeptool_ClampChoice(c.choice), c.clamped) << int(c.choice);
    const struct { int16_t item, value; } styles[] = {{1, 1}, {2, 0}, {3, 2}};
    for (const auto& c : styles)
        EXPECT_EQ(sweeptool_StyleValue(c.item), c.value) << c.item;
}

// ---- two-rail sweep ----

// A kernel surface whose edges a click picks: the nearest edge's id when
// the click's square lies within 1.5 of the middle of one of its edges (the
// kernel surfaces themselves answer whole-entity picks only).
class PickableSheet : public ASurfClass {
  public:
    // The square the sheet covers (its own extents come from its display).
    void GetExtents(int, Pt3D* min, Pt3D* max) override {
        *min = Pt3D(20, -5, 0);
        *max = Pt3D(30, 5, 0);
    }
    int Pick(PickRequest* request, PickResult* hit, void* hitData) override {
        if (request == nullptr || hit == nullptr || hitData == nullptr ||
            (request->subElements & PICK_SUB_EDGES) == 0)
            return 0;
        const auto* box = static_cast<const double*>(hitData);
        const Pt3D at((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, 0);
        const KernelObject object = GEI_GetBody(this);
        if (!object.IsBody())
            return 0;
        tvk::Id best = 0;
        double nearest = 1.5;
        for (int i = 0; i < object.body->edgeCount(); ++i) {
            const tvk::Id id = GEI_GetId(KernelObject::OfEdge(object.body, i));
            EdgeEnds ends;
            if (id <= 0 || GEI_GetEdgeEnds(this, id, &ends) == 0)
                continue;
            const Pt3D middle = (ends.start + ends.end) * 0.5;
            const double d = Pt3D_Distance(Pt3D(middle.x, middle.y, 0), at);
            if (d < nearest) {
                nearest = d;
                best = id;
            }
        }
        if (best == 0)
            return 0;
        hit->entity = this;
        hit->kind = PICK_KIND_EDGE;
        hit->AddId(best);
        return 1;
    }
};

// A unit circle as the profile, a 10 by 10 kernel sheet whose
// left and right edges serve as rails, and a block whose body the two-rail
// fake hands over.
struct RailScene {
    CircleClass* circle = nullptr;
    EntData* sheet = nullptr;
    SolidClass* block = nullptr;
};

RailScene MakeRailScene() {
    RailScene scene;
    InScene([&] {
        scene.circle = Circle({-20, 20, 0}, 1);
        scene.block = Add(new BlockClass(Pt3D(40, 30, 0), 4, 4, 4));
        // The sheet's body is a planar region's, made over four lines that
        // then leave the model with the region.
        std::vector<LineClass*> square;
        const Pt3D p[4] = {{20, -5, 0}, {30, -5, 0}, {30, 5, 0}, {20, 5, 0}};
        for (int i = 0; i < 4; ++i) {
            auto* line = new LineClass(&p[i], &p[(i + 1) % 4]);
            line->Flags().shown = 1;
            line->Update();
            ASSERT_TRUE(ModelList->Append(line));
            square.push_back(line);
            gSelect->Select(line, false, 1, true);
        }
        EntData* region = nullptr;
        int32_t faceId = 0;
        ASSERT_EQ(profile_FromSelection(&region, &faceId, 0, 0), 1);
        gSelect->DeselectAll(true);
        ASSERT_NE(region, nullptr);
        tvk::BodyPtr body;
        ASSERT_EQ(GEI_CopyBody(region, &body), 1);
        std::vector<EntData*> made(square.begin(), square.end());
        made.push_back(region);
        for (EntData* e : made) {
            link_RemoveAll(e, 0, 0);
            ModelList->RemoveEntity(e);
            delete e;
        }
        auto* sheet = new PickableSheet();
        GEI_ReplaceBody(sheet, KernelObject::OfBody(body), true);
        scene.sheet = Add(sheet);
    });
    g_preparedBody = scene.block;
    return scene;
}

// The profile by a box around the circle, then the sheet's left and right edges.
DrawingSession& RailPicks(DrawingSession& s, bool control) {
    s.Drag({-22, 18, 0}, {-18, 22, 0}, 60, 6).Wait(100);
    if (control)
        s.ControlDown().Wait(100);
    // Inside the sheet's screen box, by its left and right edges.
    s.Click({20.5, 1, 0}).Wait(100).Click({29.5, 1, 0}).Wait(100);
    if (control)
        s.ControlUp().Wait(100);
    return s;
}

// Rails on the region's edges: two hidden edge curves join the model with the
// sweep in one command, and one Undo takes all three away. Control held at
// the rail picks changes their prompts and stores S2 1. A failed two-rail
// solid and a cancelled pass leave no edge curve linked to the region; an
// open profile asks the open-chain question and asks for no rails.
TEST_F(SweepTools, TwoRailSweepOnSurfaceEdgesControlFailuresAndOpenProfiles) {
    solid_Ops().SURF_TwoRailSweepSolid = FakeTwoRail;
    PromptRecorder prompts;
    RailScene scene;
    SolidClass* first = nullptr;
    std::vector<EntData*> firstParents;
    std::vector<EntData*> edgeCurves;
    size_t sheetChildren = 99, sheetChildrenAfterUndo = 99, sheetChildrenAfterFailure = 99;
    size_t sheetChildrenAfterCancel = 99, curvesAfterFailure = 99;
    std::vector<std::string> namesAfterFirst;
    bool goneAfterUndo = false;
    size_t railSolidsBeforeOpen = 0, railSolidsAfterOpen = 99;
    std::ptrdiff_t firstRailPrompts = -1, firstRailPromptsAfterOpen = -2;
    DrawingSession s = Session();
    s.Do([&] { scene = MakeRailScene(); });
    Tool(s, SOLPROF_SWEEP_2_RAIL);
    RailPicks(s, true).Do([&] {
        first = LastOf(SWEEPTOOL_TWO_RAIL_SUBTYPE);
        firstParents = Parents(first, LINK_SOLID_2RAIL_SWEEP);
        edgeCurves = LiveOf(ENT_ACURVE, ACURVE_EDGE_COPY);
        sheetChildren = Children(scene.sheet, LINK_EDGE_SURF);
        namesAfterFirst = UndoNames();
    });
    s.Undo().Wait(100).Do([&] {
        goneAfterUndo = !Live(first) && LiveOf(ENT_ACURVE).empty();
        sheetChildrenAfterUndo = Children(scene.sheet, LINK_EDGE_SURF);
    });
    // Kept without Control; then the two-rail body's slot emptied: the pass fails.
    RailPicks(s, false).Do([] { solid_Ops().SURF_TwoRailSweepSolid = nullptr; });
    RailPicks(s, false).Do([&] {
        sheetChildrenAfterFailure = Children(scene.sheet, LINK_EDGE_SURF);
        curvesAfterFailure = LiveOf(ENT_ACURVE).size();
        solid_Ops().SURF_TwoRailSweepSolid = FakeTwoRail;
    });
    // Cancelled at the second rail: the first rail's edge curve goes again.
    s.Drag({-22, 18, 0}, {-18, 22, 0}, 60, 6)
        .Wait(100)
        .Click({20.5, 1, 0})
        .Wait(100)
        .Escape()
        .Wait(100)
        .Do([&] { sheetChildrenAfterCancel = Children(scene.sheet, LINK_EDGE_SURF); });
    // Two lines that do not close.
    Tool(s, SOLPROF_SWEEP_2_RAIL).Do([&] {
        InScene([] {
            Line({-20, 10, 0}, {-16, 10, 0});
            Line({-16, 10, 0}, {-16, 14, 0});
        });
        railSolidsBeforeOpen = LiveOf(ENT_SOLID, SWEEPTOOL_TWO_RAIL_SUBTYPE).size();
    });
    s.Do([&] {
        firstRailPrompts =
            std::count(prompts.prompts.begin(), prompts.prompts.end(), app_Text(RAIL_TEXT_FIRST));
    });
    s.Drag({-21, 9, 0}, {-15, 15, 0}, 60, 6).Wait(200).Do([&] {
        railSolidsAfterOpen = LiveOf(ENT_SOLID, SWEEPTOOL_TWO_RAIL_SUBTYPE).size();
        firstRailPromptsAfterOpen =
            std::count(prompts.prompts.begin(), prompts.prompts.end(), app_Text(RAIL_TEXT_FIRST));
    });
    s.Escape().SaveAs();
    ASSERT_TRUE(Run(s));

    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->data.S2, 1) << "Control was held at the rail picks";
    ASSERT_EQ(edgeCurves.size(), 2u);
    for (EntData* c : edgeCurves) {
        EXPECT_NE(c->Flags().hiddenState, 0);
        EXPECT_EQ(Parents(c, LINK_EDGE_SURF), std::vector<EntData*>{scene.sheet});
    }
    EXPECT_EQ(firstParents, (std::vector<EntData*>{edgeCurves[0], edgeCurves[1], scene.circle}));
    EXPECT_EQ(sheetChildren, 2u);
    ASSERT_FALSE(namesAfterFirst.empty());
    EXPECT_EQ(namesAfterFirst.back(), app_Text(RAIL_TEXT_UNDO));
    EXPECT_TRUE(goneAfterUndo);
    EXPECT_EQ(sheetChildrenAfterUndo, 0u);
    EXPECT_EQ(sheetChildrenAfterFailure, 2u) << "the failed pass left its edge curves linked";
    EXPECT_EQ(curvesAfterFailure, 2u);
    EXPECT_EQ(sheetChildrenAfterCancel, 2u) << "the cancelled pass left its edge curve linked";
    const auto shown = [&](uint32_t id) {
        return std::count(prompts.prompts.begin(), prompts.prompts.end(), app_Text(id));
    };
    EXPECT_GE(shown(RAIL_TEXT_FIRST_CONTROL), 1);
    EXPECT_GE(shown(RAIL_TEXT_SECOND_CONTROL), 1);
    EXPECT_EQ(Shown(PROFILE_TEXT_OPEN_QUESTION), 1);
    EXPECT_EQ(railSolidsAfterOpen, railSolidsBeforeOpen);
    EXPECT_EQ(firstRailPromptsAfterOpen, firstRailPrompts) << "no rails are asked for an open profile";
    ASSERT_GE(g_railCalls.size(), 2u);
    EXPECT_EQ(g_railCalls[0].option, 1);
    EXPECT_EQ(g_railCalls[0].profiles, 1);

    const std::vector<Row> rows = ReadBack(savedPath_);
    const auto sweeps = RowsOf(rows, ENT_SOLID, SWEEPTOOL_TWO_RAIL_SUBTYPE);
    ASSERT_EQ(sweeps.size(), 1u);
    EXPECT_EQ(sweeps[0]->s2, 0);
    EXPECT_EQ(TypesOf(rows, sweeps[0]->parents.at(LINK_SOLID_2RAIL_SWEEP)),
              (std::vector<int32_t>{ENT_ACURVE, ENT_ACURVE, ENT_CIRCLE}));
    const auto curves = RowsOf(rows, ENT_ACURVE, ACURVE_EDGE_COPY);
    ASSERT_EQ(curves.size(), 2u);
    for (const Row* c : curves) {
        EXPECT_TRUE(c->hidden);
        EXPECT_EQ(TypesOf(rows, c->parents.at(LINK_EDGE_SURF)), std::vector<int32_t>{ENT_ASURF});
    }
}

// The two-rail slot as the program fills it at start-up: a circle touching two
// lines at their starts, picked by a box, and the lines as the rails make a real
// closed solid, the cylinder between the rails; one Undo takes it away, the
// inputs stay; saved before the Undo, the document keeps it with its inputs.
TEST_F(SweepTools, TwoRailSweepBetweenTwoLinesOnTheProgramsSlot) {
    bool realSlot = false;
    SolidClass* made = nullptr;
    double volume = -1;
    int faces = -1;
    bool goneAfterUndo = false, inputsAfterUndo = false;
    DrawingSession s = Session();
    s.Do([&] {
        realSlot = solid_Ops().SURF_TwoRailSweepSolid == SURF_TwoRailSweepSolid;
        InScene([] {
            Line({-10, 1, 0}, {10, 1, 0});
            Line({-10, -1, 0}, {10, -1, 0});
            Circle({-10, 0, 0}, 1);
        });
    });
    Tool(s, SOLPROF_SWEEP_2_RAIL);
    s.Drag({-11.4, -1.4, 0}, {-8.6, 1.4, 0}, 60, 6)
        .Wait(100)
        .Click({0, 1, 0})
        .Wait(100)
        .Click({0, -1, 0})
        .Wait(200)
        .Do([&] {
            made = LastOf(SWEEPTOOL_TWO_RAIL_SUBTYPE);
            if (made != nullptr && made->Body()) {
                tvk::volume(*made->Body(), volume);
                faces = made->Body()->faceCount();
            }
        });
    s.Escape().SaveAs();
    s.Undo().Wait(100).Do([&] {
        goneAfterUndo = LiveOf(ENT_SOLID, SWEEPTOOL_TWO_RAIL_SUBTYPE).empty();
        inputsAfterUndo = LiveOf(ENT_LINE).size() == 2 && LiveOf(ENT_CIRCLE).size() == 1;
    });
    ASSERT_TRUE(Run(s));

    EXPECT_TRUE(realSlot) << "the program fills the two-rail slot at start-up";
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(std::fabs(volume), kPi * 1 * 1 * 20, 1e-3 * kPi * 20);
    EXPECT_EQ(faces, 3) << "the side and two caps";
    EXPECT_TRUE(goneAfterUndo);
    EXPECT_TRUE(inputsAfterUndo);
    EXPECT_TRUE(g_railCalls.empty()) << "no stand-in was called";
    const std::vector<Row> rows = ReadBack(savedPath_);
    const auto sweeps = RowsOf(rows, ENT_SOLID, SWEEPTOOL_TWO_RAIL_SUBTYPE);
    ASSERT_EQ(sweeps.size(), 1u);
    EXPECT_EQ(TypesOf(rows, sweeps[0]->parents.at(LINK_SOLID_2RAIL_SWEEP)),
              (std::vector<int32_t>{ENT_LINE, ENT_LINE, ENT_CIRCLE}));
}

// ---- pipe ----

// Two chains that do not touch, picked together, make two pipes in one
// command, each linked to its own chain; typed diameters change the last
// pipe: an inner one not smaller is refused with message 5019, inner 4 then
// changes it in one command, negative diameters are taken positive; three
// connected lines make one pipe of the remembered diameters.
TEST_F(SweepTools, PipesPerChainAndTypedDiameters) {
    std::vector<LineClass*> a, b, c;
    std::vector<SolidClass*> firstPass;
    double afterRefusal = 0, afterInner = 0, innerAfter = 0, afterNegative = 0;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            a = {Line({0, 0, 0}, {5, 0, 0}), Line({5, 0, 0}, {10, 0, 0})};
            b = {Line({0, 20, 0}, {10, 20, 0})};
            c = {Line({0, -20, 0}, {3, -20, 0}), Line({3, -20, 0}, {6, -20, 0}),
                 Line({6, -20, 0}, {10, -20, 0})};
        });
    });
    Tool(s, SOLPROF_PIPE);
    s.Drag({-1, -1, 0}, {11, 21, 0}, 60, 6).Wait(100).Do([&] {
        for (EntData* e : LiveOf(ENT_SOLID, SWEEPTOOL_PIPE_SUBTYPE))
            firstPass.push_back(static_cast<SolidClass*>(e));
    });
    s.TypeAll({{0, "10"}, {1, "10"}}).Wait(100).Do([&] {
        afterRefusal = firstPass.empty() ? 0 : firstPass.back()->data.D1;
    });
    s.Type(1, "4").Wait(100).Do([&] {
        afterInner = firstPass.empty() ? 0 : Volume(firstPass.back());
        innerAfter = firstPass.empty() ? 0 : firstPass.back()->data.D2;
    });
    s.TypeAll({{0, "-12"}, {1, "-4"}}).Wait(100).Do([&] {
        afterNegative = firstPass.empty() ? 0 : firstPass.back()->data.D1;
    });
    s.Drag({-1, -21, 0}, {11, -19, 0}, 60, 6).Wait(100).Escape().SaveAs();
    ASSERT_TRUE(Run(s));

    ASSERT_EQ(firstPass.size(), 2u);
    EXPECT_NEAR(Volume(firstPass[0]), 0.25 * kPi * 10, 1e-6);
    EXPECT_EQ(Shown(PIPE_TEXT_BORE_TOO_BIG), 1);
    EXPECT_DOUBLE_EQ(afterRefusal, 0.5) << "the refused diameters leave the pipe";
    EXPECT_NEAR(afterInner, (25.0 - 4.0) * kPi * 10, 1e-6);
    EXPECT_DOUBLE_EQ(innerAfter, 2.0);
    EXPECT_DOUBLE_EQ(afterNegative, 6.0);
    EXPECT_EQ(UndoNames(),
              (std::vector<std::string>{kSceneUndo, app_Text(PIPE_TEXT_UNDO), app_Text(PIPE_TEXT_CHANGE),
                                        app_Text(PIPE_TEXT_CHANGE), app_Text(PIPE_TEXT_UNDO)}));

    const std::vector<Row> rows = ReadBack(savedPath_);
    const auto pipes = RowsOf(rows, ENT_SOLID, SWEEPTOOL_PIPE_SUBTYPE);
    ASSERT_EQ(pipes.size(), 3u);
    std::vector<size_t> chainSizes;
    for (const Row* p : pipes)
        chainSizes.push_back(p->parents.at(LINK_SOLID_PIPE).size());
    std::sort(chainSizes.begin(), chainSizes.end());
    EXPECT_EQ(chainSizes, (std::vector<size_t>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(pipes[2]->d1, 6.0);
    EXPECT_DOUBLE_EQ(pipes[2]->d2, 2.0);
    EXPECT_NEAR(pipes[2]->volume, (36.0 - 4.0) * kPi * 10, 1e-6);
}

// A group of three connected lines, picked by a click on its middle line,
// makes one pipe along the whole chain (its three lines its parents), in one
// command, saved and read back.
TEST_F(SweepTools, APickedGroupOfConnectedLinesMakesOnePipe) {
    std::vector<EntData*> chain;
    GroupClass* group = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            chain = {Line({0, 0, 0}, {3, 0, 0}), Line({3, 0, 0}, {6, 0, 0}), Line({6, 0, 0}, {10, 0, 0})};
            group = new GroupClass();
            group->SetSubType(GROUP_SUBTYPE_LIVE);
            for (EntData* line : chain)
                group->AddMember(line);
            Add(group);
        });
    });
    Tool(s, SOLPROF_PIPE);
    s.Wait(300).Click({4.5, 0, 0}).Wait(300).Escape().SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntData*> pipes = LiveOf(ENT_SOLID, SWEEPTOOL_PIPE_SUBTYPE);
    ASSERT_EQ(pipes.size(), 1u);
    EXPECT_NEAR(Volume(static_cast<SolidClass*>(pipes[0])), 0.25 * kPi * 10, 1e-6);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(PIPE_TEXT_UNDO)}));
    const auto rows = RowsOf(ReadBack(savedPath_), ENT_SOLID, SWEEPTOOL_PIPE_SUBTYPE);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->parents.at(LINK_SOLID_PIPE).size(), 3u);
}

// The pipes of one pass go with one Undo.
TEST_F(SweepTools, OneUndoTakesAwayEveryPipeOfAPass) {
    size_t made = 0, afterUndo = 99;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            Line({0, 0, 0}, {10, 0, 0});
            Line({0, 20, 0}, {10, 20, 0});
        });
    });
    Tool(s, SOLPROF_PIPE);
    s.Drag({-1, -1, 0}, {11, 21, 0}, 60, 6).Wait(100).Do([&] {
        made = LiveOf(ENT_SOLID, SWEEPTOOL_PIPE_SUBTYPE).size();
    });
    s.Undo().Wait(100).Do([&] { afterUndo = LiveOf(ENT_SOLID, SWEEPTOOL_PIPE_SUBTYPE).size(); });
    s.Escape().SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(made, 2u);
    EXPECT_EQ(afterUndo, 0u);
    EXPECT_TRUE(RowsOf(ReadBack(savedPath_), ENT_SOLID, SWEEPTOOL_PIPE_SUBTYPE).empty());
}

// At the first start in a millimetre document the bar shows an outer
// diameter of 10 mm and an inner one of 0.
TEST_F(SweepTools, TheFirstPipeStartInMillimetresShowsTenMillimetres) {
    TXT_DisplayPrefs prefs;
    prefs.UnitType = UNIT_MM;
    TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
    std::string outer, inner;
    DrawingSession s = Session();
    Tool(s, SOLPROF_PIPE).Wait(100).Do([&] {
        if (EditBar* bar = editbar_Get()) {
            outer = bar->FieldText(0);
            inner = bar->FieldText(1);
        }
    });
    s.Escape().SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_NEAR(sweeptool_Values().pipeRadius, UNIT_FromDisplay(5.0, UNIT_MM), 1e-12);
    EXPECT_EQ(outer.rfind("10", 0), 0u) << outer;
    EXPECT_EQ(inner.rfind("0", 0), 0u) << inner;
}

}  // namespace
}  // namespace torvex::test
