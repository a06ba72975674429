// The tools that combine whole surfaces, driven as a user drives them in the
// running program: 2DBoolean, Join and Silhouette Curve from "SurfUtls:" and
// Offset from "SurfFeature:", each chosen on its palette with its inputs
// clicked in the fixed top view, values typed, Undo and Save As; the results
// read back from the compact document and rebuilt there, passing the kernel's
// check; the refusals that change nothing; and another tool chosen while one
// waits for a pick ending it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/cad_entities/surfaces/geometry/surf_combine.h"
#include "modeling/dialogs/StitchOptions.h"
#include "modeling/math/matrix3d.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/splits/cut_tools.h"
#include "modeling/tools/surfaces/surftool_combine.h"
#include "modeling/tools/surfaces/surftools.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/sweeps/surface_build.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

std::vector<std::string> g_messages;

bool Answer(int, const std::string& text, const std::string&) {
    g_messages.push_back(text);
    return true;
}

bool Said(uint32_t id) {
    return std::find(g_messages.begin(), g_messages.end(), app_Text(id)) != g_messages.end();
}

// The Stitching Options as a user fills them: the values it was given to
// show are kept, then the typed ones are handed back as they stand, so that
// the tool's own hold on the range shows.
class ScriptedStitchDialog : public StitchOptionsDialog {
  public:
    bool Run(StitchOptions* options) override {
        ++runs;
        shown = *options;
        // Control let go again while the dialog is open opens no second one.
        surftool_JoinControlKey(0);
        options->tolerance = typedTolerance;
        options->secondTolerance = typedSecond;
        return true;
    }
    int runs = 0;
    StitchOptions shown;
    double typedTolerance = 0.1;
    double typedSecond = 0.0;
};

// A plain surface (kind 225) holding the body, added to the scene.
ASurfClass* Sheet(const tvk::OpResult& made) {
    if (!made.ok() || !made.body) {
        ADD_FAILURE() << "the kernel made no sheet";
        return nullptr;
    }
    auto* s = new ASurfClass();
    s->SetSubType(ASURF_FREE);
    if (GEI_ReplaceBody(s, KernelObject::OfBody(made.body), true) == 0) {
        delete s;
        ADD_FAILURE() << "the surface took no body";
        return nullptr;
    }
    return Add(s);
}

// The square [x0, x1] x [y0, y1] at height z, facing +z.
ASurfClass* Square(double x0, double y0, double x1, double y1, double z = 0) {
    const tvk::Point3 p[5] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}, {x0, y0, z}};
    const tvk::OpResult wire = tvk::geom::makePolylineWire(p, true);
    if (!wire.ok())
        return nullptr;
    return Sheet(tvk::geom::coverPlanarWire(*wire.body, {0, 0, 1}));
}

// The part of the cylinder of radius r about the z axis, height h, from angle a
// on through the sweep.
ASurfClass* CylinderPart(double r, double h, double a, double sweep) {
    const tvk::OpResult line =
        tvk::geom::makeSegment({r * std::cos(a), r * std::sin(a), 0}, {r * std::cos(a), r * std::sin(a), h});
    if (!line.ok())
        return nullptr;
    return Sheet(tvk::revolveWire(*line.body, {0, 0, 0}, {0, 0, 1}, sweep));
}

// The cylinder sheet of radius r about the y axis from y = 0 to y = h, lying
// in the top view.
ASurfClass* LyingCylinder(double r, double h) {
    const tvk::OpResult line = tvk::geom::makeSegment({r, 0, 0}, {r, h, 0});
    if (!line.ok())
        return nullptr;
    return Sheet(tvk::revolveWire(*line.body, {0, 0, 0}, {0, 1, 0}, 2 * kPi));
}

template <typename T>
std::vector<T*> LiveOf(int32_t type, int subType = -1) {
    std::vector<T*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity();
            Live(entity) && entity->Type() == type && (subType < 0 || entity->IsSubType() == subType))
            out.push_back(static_cast<T*>(entity));
    return out;
}
std::vector<ASurfClass*> Surfaces(int subType) {
    return LiveOf<ASurfClass>(ENT_ASURF, subType);
}
size_t LiveCount() {
    size_t n = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        n += Live(e->GetEntity()) ? 1 : 0;
    return n;
}
EntData* Parent(const EntData* child, uint8_t type, int n) {
    EntData* out = nullptr;
    return link_FindParent(child->LinkHead(), type, n, &out) ? out : nullptr;
}
double Area(const EntData* e) {
    double area = 0.0;
    return GEI_BodyArea(e, &area) != 0 ? area : -1.0;
}
tvk::Box3 BoxOf(const EntData* e) {
    const KernelObject o = GEI_GetBody(e);
    return o.body ? tvk::boundingBox(*o.body) : tvk::Box3{};
}
// The distance from the y axis of the surface's point nearest to (10, y, 0).
double RadiusAt(const EntData* e, double y) {
    Pt3D p;
    double u = 0, v = 0;
    int32_t face = -1;
    if (GEI_ClosestPoint(e, Pt3D(10, y, 0), &p, &u, &v, &face) == 0)
        return -1;
    return std::hypot(p.x, p.z);
}

// What a result read back from the compact file shows: its kind, its parents
// by link position and their hidden state, and a body rebuilt from them that
// passes the kernel's check.
struct Reopened {
    int count = 0;
    int parents = 0;
    int hiddenParents = 0;
    int valid = 0;
    double area = -1;
};

Reopened ReadBack(const std::string& path, int subType, uint8_t link) {
    Reopened r;
    const bool read = ForEachSavedEntity(path, [&](EntData* entity, const SavedIndex&) {
        if (entity->Type() != ENT_ASURF || entity->IsSubType() != subType)
            return;
        ++r.count;
        auto* surface = static_cast<ASurfClass*>(entity);
        for (int n = 1; EntData* p = Parent(surface, link, n); ++n) {
            ++r.parents;
            r.hiddenParents += p->Flags().hiddenState != 0 ? 1 : 0;
        }
        if (!surface->body)
            surface->Update();
        r.valid = GEI_IsBodyValid(surface);
        r.area = Area(surface);
    });
    EXPECT_TRUE(read);
    return r;
}

class SurfaceCombineTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        shell_Services().DataEntryBarCreate();
        ASSERT_NE(gDataEntryBar, nullptr);
        ASSERT_NE(surftool_Palette(SURFTOOL_GROUP_ID), nullptr);
        g_messages.clear();
        globals->Quiet = 0;
        app_SetMessageBoxHandler(Answer);
        soltool_SetStitchOptionsDialog(&dialog_);
        LastBooleanSelect = 1;
        surftool_Defaults().offsetDistance = 0.25;
    }
    void TearDown() override {
        soltool_SetStitchOptionsDialog(nullptr);
        app_SetMessageBoxHandler(nullptr);
        DrawingSessionTest::TearDown();
        ui_DestroyDataEntryBar();
    }
    static DrawingSession& Choose(DrawingSession& s, int16_t group, int16_t item) {
        return s.Palette(SURFTOOL_GROUP_ID, group)
            .Move({-40, -30, 0})
            .Palette(static_cast<int16_t>(SURFTOOL_PRIMS_ID + group), item)
            .Move({-40, -30, 0});
    }
    ScriptedStitchDialog dialog_;
};

TEST_F(SurfaceCombineTools, ThePalettesRunTheFourTools) {
    EXPECT_EQ(surftool_Tool(SURFGROUP_UTILS, SURF_UTILS_BOOLEAN), surftool_2DBoolean);
    EXPECT_EQ(surftool_Tool(SURFGROUP_UTILS, SURF_UTILS_JOIN), surftool_Join);
    EXPECT_EQ(surftool_Tool(SURFGROUP_UTILS, SURF_UTILS_SILHOUETTE), surftool_Silhouette);
    EXPECT_EQ(surftool_Tool(SURFGROUP_FEATURES, SURF_FEATURE_OFFSET), surftool_Offset);
}

// ---- 2DBoolean ----

// A then B with the remembered subtraction: A - B, both inputs hidden and its
// parents in pick order; Undo shows them again; the saved difference comes
// back from the compact file rebuilt.
TEST_F(SurfaceCombineTools, ADifferenceFollowsThePickOrderAndHidesItsInputs) {
    ASurfClass *a = nullptr, *b = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            a = Square(0, 0, 4, 4);
            b = Square(2, 0, 6, 4);
        });
        ASSERT_TRUE(a && b);
        a->SetColor(Color8(200, 40, 10));
        a->Flags().layer = 3;
        a->fields.IsoU = 7;
    });
    Choose(s, SURFGROUP_UTILS, SURF_UTILS_BOOLEAN);
    s.Wait(500).Click({1, 2, 0}).Wait(500).Click({5, 2, 0}).Wait(800).Do([&] {
        const auto made = Surfaces(SURF_BOOL_SUBTRACT);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NEAR(Area(made[0]), 8.0, 1e-6);
        const tvk::Box3 box = BoxOf(made[0]);
        EXPECT_NEAR(box.min.x, 0.0, 1e-6);
        EXPECT_NEAR(box.max.x, 2.0, 1e-6);
        EXPECT_EQ(Parent(made[0], LINK_SURFACE_BOOLEAN, 1), a);
        EXPECT_EQ(Parent(made[0], LINK_SURFACE_BOOLEAN, 2), b);
        EXPECT_EQ(a->Flags().hiddenState, 1);
        EXPECT_EQ(b->Flags().hiddenState, 1);
        EXPECT_EQ(UndoNames().back(), app_Text(1151));
        EXPECT_EQ(GEI_IsBodyValid(made[0]), 1);
        // It looks like the first input.
        Color8 colour;
        made[0]->GetColor(&colour);
        EXPECT_TRUE(colour.Equal(Color8(200, 40, 10)));
        EXPECT_EQ(made[0]->Flags().layer, 3);
        EXPECT_EQ(made[0]->fields.IsoU, 7);
    });
    s.SaveAs();
    s.Escape().Undo().Wait(300).Do([&] {
        EXPECT_TRUE(Surfaces(SURF_BOOL_SUBTRACT).empty());
        EXPECT_EQ(a->Flags().hiddenState, 0);
        EXPECT_EQ(b->Flags().hiddenState, 0);
    });
    ASSERT_TRUE(Run(s));
    const Reopened r = ReadBack(savedPath_, SURF_BOOL_SUBTRACT, LINK_SURFACE_BOOLEAN);
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.parents, 2);
    EXPECT_EQ(r.hiddenParents, 2);
    EXPECT_EQ(r.valid, 1);
    EXPECT_NEAR(r.area, 8.0, 1e-6);
}

// The Union button clicked while the first pick waits: the pass starts again
// as a union, and the choice is remembered.
TEST_F(SurfaceCombineTools, TheUnionButtonRestartsThePassAsAUnion) {
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            Square(0, 0, 4, 4);
            Square(2, 0, 6, 4);
        });
    });
    Choose(s, SURFGROUP_UTILS, SURF_UTILS_BOOLEAN);
    s.Wait(300).EntryButton(0).Move({-40, -30, 0});
    s.Wait(500).Click({1, 2, 0}).Wait(500).Click({5, 2, 0}).Wait(800).Do([&] {
        const auto made = Surfaces(SURF_BOOL_UNION);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NEAR(Area(made[0]), 24.0, 1e-6);
        EXPECT_EQ(UndoNames().back(), app_Text(1148));
        EXPECT_EQ(LastBooleanSelect, 0);
    });
    ASSERT_TRUE(Run(s));
}

// The three operations on the same overlapping squares, in both orders; the
// same surface twice makes nothing.
TEST_F(SurfaceCombineTools, TheOperationsInBothOrders) {
    struct Case {
        int16_t op;
        bool swapped;
        double area, minX, maxX;
    };
    const Case kCases[] = {
        {SURF_BOOLEAN_UNION, false, 24.0, 0, 6},   {SURF_BOOLEAN_SUBTRACT, false, 8.0, 0, 2},
        {SURF_BOOLEAN_SUBTRACT, true, 8.0, 4, 6},  {SURF_BOOLEAN_INTERSECT, false, 8.0, 2, 4},
        {SURF_BOOLEAN_INTERSECT, true, 8.0, 2, 4},
    };
    DrawingSession s = Session();
    s.Do([&] {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::to_string(c.op) + (c.swapped ? " swapped" : ""));
            ASurfClass *a = nullptr, *b = nullptr;
            InScene([&] {
                a = Square(0, 0, 4, 4);
                b = Square(2, 0, 6, 4);
            });
            ASurfClass* made =
                c.swapped ? surftool_MakeBoolean(b, a, c.op) : surftool_MakeBoolean(a, b, c.op);
            ASSERT_NE(made, nullptr);
            EXPECT_NEAR(Area(made), c.area, 1e-6);
            const tvk::Box3 box = BoxOf(made);
            EXPECT_NEAR(box.min.x, c.minX, 1e-6);
            EXPECT_NEAR(box.max.x, c.maxX, 1e-6);
            EXPECT_EQ(GEI_IsBodyValid(made), 1);
        }
        // Solids take part with copies of their bodies: a block less a block.
        SolidClass *first = nullptr, *second = nullptr;
        InScene([&] {
            first = Block(Pt3D(40, 0, 0), 4, 4, 4);
            second = Block(Pt3D(42, 0, 0), 4, 4, 4);
        });
        ASurfClass* cut = surftool_MakeBoolean(first, second, SURF_BOOLEAN_SUBTRACT);
        ASSERT_NE(cut, nullptr);
        double volume = 0;
        EXPECT_EQ(GEI_IsClosedEntity(cut, &volume), 1);
        EXPECT_NEAR(std::fabs(volume), 32.0, 1e-6);
        EXPECT_NEAR(Volume(first), 64.0, 1e-6) << "the input keeps its body";
        ASurfClass* a = nullptr;
        InScene([&] { a = Square(20, 0, 24, 4); });
        const size_t commands = UndoNames().size(), live = LiveCount();
        EXPECT_EQ(surftool_MakeBoolean(a, a, SURF_BOOLEAN_UNION), nullptr);
        EXPECT_EQ(UndoNames().size(), commands);
        EXPECT_EQ(LiveCount(), live);
        EXPECT_EQ(a->Flags().hiddenState, 0);
    });
    ASSERT_TRUE(Run(s));
}

// A line clicked (no surface or solid: not taken), then the same square
// twice: nothing is made, the square stays shown, nothing stays selected and
// the undo history is as it was. A moved input is followed by the result.
TEST_F(SurfaceCombineTools, WrongPicksMakeNothingAndAResultFollowsItsInputs) {
    ASurfClass *a = nullptr, *b = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            a = Square(0, 0, 4, 4);
            b = Square(2, 0, 6, 4);
            const Pt3D p0(-10, 10, 0), p1(10, 10, 0);
            Add(new LineClass(&p0, &p1));
        });
    });
    Choose(s, SURFGROUP_UTILS, SURF_UTILS_BOOLEAN);
    s.Wait(500).Click({0, 10, 0}).Wait(500).Click({1, 2, 0}).Wait(500).Click({1, 2, 0}).Wait(800).Do([&] {
        EXPECT_TRUE(Surfaces(SURF_BOOL_SUBTRACT).empty());
        EXPECT_EQ(UndoNames(), std::vector<std::string>{kSceneUndo});
        EXPECT_EQ(a->Flags().hiddenState, 0);
        ASSERT_NE(gSelect, nullptr);
        EXPECT_TRUE(gSelect->SelList().empty());
        ASurfClass* made = surftool_MakeBoolean(a, b, SURF_BOOLEAN_SUBTRACT);
        ASSERT_NE(made, nullptr);
        Matrix3D move;
        move.m[3][0] = 1.0;
        b->Transform(0, move);
        ASSERT_EQ(made->Update(), 1);
        EXPECT_NEAR(Area(made), 12.0, 1e-6) << "A less the moved B";
    });
    ASSERT_TRUE(Run(s));
}

// ---- Join ----

// Two half-cylinder sheets clicked one after the other: one open joined
// surface, both halves hidden, no closed message; Undo takes it back.
TEST_F(SurfaceCombineTools, TwoHalfCylindersJoinIntoOneOpenSheet) {
    ASurfClass *upper = nullptr, *lower = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            upper = CylinderPart(2, 5, 0, kPi);
            lower = CylinderPart(2, 5, kPi, kPi);
        });
        ASSERT_TRUE(upper && lower);
    });
    Choose(s, SURFGROUP_UTILS, SURF_UTILS_JOIN);
    s.Wait(500).Click({0, 2, 0}).Wait(500).Click({0, -2, 0}).Wait(800).Do([&] {
        const auto joined = Surfaces(SURF_JOINED);
        ASSERT_EQ(joined.size(), 1u);
        EXPECT_EQ(GEI_IsClosedEntity(joined[0], nullptr), 0);
        EXPECT_NEAR(Area(joined[0]), 2 * kPi * 2 * 5, 1e-3);
        EXPECT_EQ(GEI_IsBodyValid(joined[0]), 1);
        EXPECT_EQ(Parent(joined[0], LINK_SURFACE_JOIN, 1), upper);
        EXPECT_EQ(Parent(joined[0], LINK_SURFACE_JOIN, 2), lower);
        EXPECT_EQ(upper->Flags().hiddenState, 1);
        EXPECT_EQ(lower->Flags().hiddenState, 1);
        EXPECT_DOUBLE_EQ(joined[0]->fields.Param[0], 0.1);
        EXPECT_DOUBLE_EQ(joined[0]->fields.Param[1], 1.0);
        EXPECT_FALSE(Said(SURFTOOL_TEXT_JOIN_CLOSED));
        EXPECT_EQ(UndoNames().back(), app_Text(SURFTOOL_TEXT_JOIN_UNDO));
    });
    s.SaveAs();
    s.Escape().Undo().Wait(300).Do([&] {
        EXPECT_TRUE(Surfaces(SURF_JOINED).empty());
        EXPECT_EQ(upper->Flags().hiddenState, 0);
    });
    ASSERT_TRUE(Run(s));
    const Reopened r = ReadBack(savedPath_, SURF_JOINED, LINK_SURFACE_JOIN);
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.parents, 2);
    EXPECT_EQ(r.hiddenParents, 2);
    EXPECT_EQ(r.valid, 1);
    EXPECT_NEAR(r.area, 2 * kPi * 2 * 5, 1e-3);
}

// Shift held while picking takes a third square: all three are joined,
// linked in pick order and hidden.
TEST_F(SurfaceCombineTools, ShiftPicksJoinMoreThanTwo) {
    std::vector<ASurfClass*> squares;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            for (int i = 0; i < 3; ++i)
                squares.push_back(Square(4.0 * i, 0, 4.0 * i + 4, 4));
        });
    });
    Choose(s, SURFGROUP_UTILS, SURF_UTILS_JOIN);
    s.Wait(500).ShiftDown();
    for (const Pt3D& p : {Pt3D{2, 2, 0}, Pt3D{6, 2, 0}, Pt3D{10, 2, 0}})
        s.Wait(500).Click(p);
    s.ShiftUp().Wait(500).Click({-30, -20, 0}).Wait(800).Do([&] {
        const auto joined = Surfaces(SURF_JOINED);
        ASSERT_EQ(joined.size(), 1u);
        EXPECT_NEAR(Area(joined[0]), 48.0, 1e-6);
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(Parent(joined[0], LINK_SURFACE_JOIN, n + 1), squares[static_cast<size_t>(n)]);
            EXPECT_EQ(squares[static_cast<size_t>(n)]->Flags().hiddenState, 1);
        }
        EXPECT_EQ(UndoNames().size(), 2u);
    });
    ASSERT_TRUE(Run(s));
}

// The six faces of a box close: the closed message; sheets that share no edge
// are refused with nothing made; the dialog's tolerances are held to 0 .. 5.
TEST_F(SurfaceCombineTools, SixBoxFacesCloseAndApartSheetsAreRefused) {
    DrawingSession s = Session();
    s.Do([&] {
        const tvk::OpResult block = tvk::makeBlock(tvk::Frame{}, 4, 4, 4);
        ASSERT_TRUE(block.ok());
        std::vector<EntData*> faces;
        InScene([&] {
            for (int f = 0; f < block.body->faceCount(); ++f)
                faces.push_back(Sheet(tvk::sheetFromFace(*block.body, f)));
        });
        ASSERT_EQ(faces.size(), 6u);
        bool closed = false;
        ASurfClass* box = surftool_JoinSurfaces(faces, &closed);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(closed);
        double volume = 0;
        EXPECT_EQ(GEI_IsClosedEntity(box, &volume), 1);
        EXPECT_NEAR(std::fabs(volume), 64.0, 1e-6);

        std::vector<EntData*> apart;
        InScene([&] {
            apart.push_back(Square(20, 0, 24, 4));
            apart.push_back(Square(30, 0, 34, 4));
        });
        const size_t commands = UndoNames().size(), live = LiveCount();
        g_messages.clear();
        EXPECT_EQ(surftool_JoinSurfaces(apart, &closed), nullptr);
        EXPECT_TRUE(Said(SURFTOOL_TEXT_JOIN_FAILED));
        EXPECT_EQ(UndoNames().size(), commands);
        EXPECT_EQ(LiveCount(), live);
        EXPECT_EQ(apart[0]->Flags().hiddenState, 0);
        // The same surface twice is no join.
        EXPECT_EQ(surftool_JoinSurfaces({apart[0], apart[0]}, &closed), nullptr);
        EXPECT_EQ(UndoNames().size(), commands);
    });
    ASSERT_TRUE(Run(s));
}

// Control let go in the tool opens the options once with the tool's start
// values; typed tolerances of 7 and -1 come back as 5 and 0 and go into the
// next joined surface.
TEST_F(SurfaceCombineTools, TheOptionsDialogHoldsTolerancesToItsRange) {
    dialog_.typedTolerance = 7.0;
    dialog_.typedSecond = -1.0;
    ASurfClass *upper = nullptr, *lower = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            upper = CylinderPart(2, 5, 0, kPi);
            lower = CylinderPart(2, 5, kPi, kPi);
        });
    });
    Choose(s, SURFGROUP_UTILS, SURF_UTILS_JOIN);
    s.Wait(300).ControlDown().Wait(200).ControlUp().Wait(300).Do([&] {
        EXPECT_EQ(dialog_.runs, 1);
        EXPECT_DOUBLE_EQ(dialog_.shown.tolerance, 0.1);
        EXPECT_DOUBLE_EQ(dialog_.shown.secondTolerance, 0.0);
        EXPECT_EQ(dialog_.shown.optionC, 2);
        EXPECT_DOUBLE_EQ(surftool_JoinOptions().tolerance, 5.0);
        EXPECT_DOUBLE_EQ(surftool_JoinOptions().secondTolerance, 0.0);
    });
    s.Wait(500).Click({0, 2, 0}).Wait(500).Click({0, -2, 0}).Wait(800).Do([&] {
        const auto joined = Surfaces(SURF_JOINED);
        ASSERT_EQ(joined.size(), 1u);
        EXPECT_DOUBLE_EQ(joined[0]->fields.Param[0], 5.0);
        EXPECT_DOUBLE_EQ(joined[0]->fields.Param[2], 0.0);
    });
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(stitchopts_Clamp(7.0), 5.0);
    EXPECT_EQ(stitchopts_Clamp(-1.0), 0.0);
}

// ---- Silhouette ----

// A sphere clicked, then an eye point and a target along x: one circle of the
// sphere's radius about its centre, in one undo step that Undo takes away;
// seen along z the same.
TEST_F(SurfaceCombineTools, ASphereGivesOneCircleOfItsRadius) {
    SolidClass* sphere = nullptr;
    DrawingSession s = Session();
    s.Do([&] { InScene([&] { sphere = Add(new SphereClass(Pt3D(0, 0, 0), 3)); }); });
    Choose(s, SURFGROUP_UTILS, SURF_UTILS_SILHOUETTE);
    s.Wait(500).Click({0, 2, 0}).Wait(500).Click({-20, 0, 0}).Wait(300).Click({0, 0, 0}).Wait(800).Do([&] {
        std::vector<CurveClass*> all;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (EntData* c = e->GetEntity(); Live(c) && c->Category() == 1)
                all.push_back(static_cast<CurveClass*>(c));
        ASSERT_EQ(all.size(), 1u);
        // A closed run of points on the circle in the plane square to the view.
        ASSERT_GT(all[0]->NumDefPts(), 16);
        for (int32_t i = 0; i < all[0]->NumDefPts(); ++i) {
            const Pt3D p = all[0]->RefPts(i);
            EXPECT_NEAR(std::sqrt(p * p), 3.0, 1e-6) << i;
            EXPECT_NEAR(p.x, 0.0, 1e-6) << i;
        }
        EXPECT_LT(Pt3D_Distance(all[0]->RefPts(0), all[0]->RefPts(all[0]->NumDefPts() - 1)), 1e-6);
        EXPECT_NEAR(all[0]->Length(0, 1), 2 * kPi * 3, 0.01 * 2 * kPi * 3);
        EXPECT_EQ(UndoNames().back(), app_Text(SURFTOOL_TEXT_SILHOUETTE_UNDO));
        EXPECT_EQ(sphere->Flags().hiddenState, 0);
    });
    s.Escape().Undo().Wait(300).Do([&] {
        size_t curves = 0;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            curves += Live(e->GetEntity()) && e->GetEntity()->Category() == 1 ? 1 : 0;
        EXPECT_EQ(curves, 0u);
        // Along z.
        EXPECT_EQ(surftool_MakeSilhouettes({sphere}, Pt3D(0, 0, 10), Pt3D(0, 0, 0)), 1);
        // A plane has no body: nothing, and no undo step.
        SurfClass* plane = nullptr;
        InScene([&] { plane = Add(plane_New(Pt3D(20, 0, 0), Pt3D(0, 0, 1), 3)); });
        const size_t commands = UndoNames().size();
        EXPECT_EQ(surftool_MakeSilhouettes({plane}, Pt3D(0, 0, 10), Pt3D(0, 0, 0)), 0);
        EXPECT_EQ(UndoNames().size(), commands);
    });
    ASSERT_TRUE(Run(s));
}

// ---- Offset ----

// A cylinder sheet and a plane picked with Shift: an offset surface of radius
// r + d linked to the sheet, and a copy of the plane d along its normal. A
// typed distance the kernel refuses changes nothing; 1.0 then moves both to
// 1.0 from their sources in one undo step, which Undo takes back to 0.25.
TEST_F(SurfaceCombineTools, OffsetsOfASheetAndAPlaneFollowATypedDistance) {
    ASurfClass* cylinder = nullptr;
    SurfClass* plane = nullptr;
    size_t commands = 0;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            cylinder = LyingCylinder(2, 5);
            plane = Add(plane_New(Pt3D(20, 0, 0), Pt3D(0, 0, 1), 3));
        });
        ASSERT_TRUE(cylinder && plane);
    });
    Choose(s, SURFGROUP_FEATURES, SURF_FEATURE_OFFSET);
    // The plane first: the refused value below has moved its copy before the
    // offset surface refuses, and the copy must come back too.
    s.Wait(500).ShiftDown().Wait(300).Click({20, 0, 0}).Wait(500).Click({0, 2.5, 0});
    s.Wait(300).ShiftUp().Wait(300).Click({-30, -20, 0}).Wait(800).Do([&] {
        const auto offsets = Surfaces(SURF_OFFSET);
        ASSERT_EQ(offsets.size(), 1u);
        EXPECT_EQ(Parent(offsets[0], LINK_SURFACE_OFFSET, 1), cylinder);
        EXPECT_NEAR(RadiusAt(offsets[0], 2.5), 2.25, 1e-6);
        const auto planes = LiveOf<SurfClass>(ENT_SURF);
        ASSERT_EQ(planes.size(), 2u);
        EXPECT_LT(Pt3D_Distance(planes[1]->Centre(), Pt3D(20, 0, 0.25)), 1e-9);
        EXPECT_EQ(planes[1]->LinkHead(), nullptr) << "the copy follows nothing";
        EXPECT_EQ(UndoNames().back(), app_Text(SURFTOOL_TEXT_OFFSET_UNDO));
        EXPECT_EQ(surftool_OffsetList().size(), 2u);
        commands = UndoNames().size();
    });
    // Inward past the axis: refused, all stays.
    s.Type(0, "-5").Wait(500).Do([&] {
        const auto offsets = Surfaces(SURF_OFFSET);
        ASSERT_EQ(offsets.size(), 1u);
        EXPECT_NEAR(RadiusAt(offsets[0], 2.5), 2.25, 1e-6);
        EXPECT_DOUBLE_EQ(offsets[0]->fields.Param[0], 0.25);
        EXPECT_NEAR(LiveOf<SurfClass>(ENT_SURF)[1]->Centre().z, 0.25, 1e-9);
        EXPECT_EQ(UndoNames().size(), commands);
        EXPECT_DOUBLE_EQ(surftool_Defaults().offsetDistance, 0.25);
        EXPECT_EQ(surftool_OffsetList().size(), 2u);
    });
    s.Type(0, "1.0").Wait(500).Do([&] {
        const auto offsets = Surfaces(SURF_OFFSET);
        ASSERT_EQ(offsets.size(), 1u);
        EXPECT_NEAR(RadiusAt(offsets[0], 2.5), 3.0, 1e-6);
        EXPECT_EQ(GEI_IsBodyValid(offsets[0]), 1);
        EXPECT_NEAR(LiveOf<SurfClass>(ENT_SURF)[1]->Centre().z, 1.0, 1e-9) << "as far as the kernel offsets";
        EXPECT_EQ(UndoNames().size(), commands + 1);
        EXPECT_EQ(UndoNames().back(), app_Text(SURFTOOL_TEXT_OFFSET_EDIT_UNDO));
        EXPECT_TRUE(surftool_OffsetList().empty());
    });
    // After an applied edit a typed value is only remembered for the next pick.
    s.Type(0, "2.0").Wait(500).Do([&] {
        EXPECT_EQ(UndoNames().size(), commands + 1);
        EXPECT_DOUBLE_EQ(surftool_Defaults().offsetDistance, 2.0);
        EXPECT_NEAR(RadiusAt(Surfaces(SURF_OFFSET)[0], 2.5), 3.0, 1e-6);
    });
    s.SaveAs();
    s.Escape().Undo().Wait(300).Do([&] {
        const auto offsets = Surfaces(SURF_OFFSET);
        ASSERT_EQ(offsets.size(), 1u);
        EXPECT_NEAR(RadiusAt(offsets[0], 2.5), 2.25, 1e-6);
        EXPECT_NEAR(LiveOf<SurfClass>(ENT_SURF)[1]->Centre().z, 0.25, 1e-9);
    });
    ASSERT_TRUE(Run(s));
    int reopened = 0;
    ASSERT_TRUE(ForEachSavedEntity(savedPath_, [&](EntData* entity, const SavedIndex&) {
        if (entity->Type() != ENT_ASURF || entity->IsSubType() != SURF_OFFSET)
            return;
        ++reopened;
        auto* surface = static_cast<ASurfClass*>(entity);
        EXPECT_NE(Parent(surface, LINK_SURFACE_OFFSET, 1), nullptr);
        if (!surface->body)
            surface->Update();
        EXPECT_EQ(GEI_IsBodyValid(surface), 1);
        EXPECT_NEAR(RadiusAt(surface, 2.5), 3.0, 1e-6);
    }));
    EXPECT_EQ(reopened, 1);
}

// Two pick steps without an edit between them: one typed value moves the
// offsets of both steps in one undo command.
TEST_F(SurfaceCombineTools, OneTypedValueMovesTheOffsetsOfTwoPickSteps) {
    ASurfClass* cylinder = nullptr;
    size_t commands = 0;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            cylinder = LyingCylinder(2, 5);
            Add(plane_New(Pt3D(20, 0, 0), Pt3D(0, 0, 1), 3));
        });
    });
    Choose(s, SURFGROUP_FEATURES, SURF_FEATURE_OFFSET);
    s.Wait(500).Click({0, 2.5, 0}).Wait(800).Click({20, 0, 0}).Wait(800).Do([&] {
        EXPECT_EQ(Surfaces(SURF_OFFSET).size(), 1u);
        EXPECT_EQ(LiveOf<SurfClass>(ENT_SURF).size(), 2u);
        EXPECT_EQ(surftool_OffsetList().size(), 2u);
        commands = UndoNames().size();
    });
    s.Type(0, "0.5").Wait(500).Do([&] {
        EXPECT_EQ(UndoNames().size(), commands + 1);
        EXPECT_NEAR(RadiusAt(Surfaces(SURF_OFFSET)[0], 2.5), 2.5, 1e-6);
        EXPECT_LT(Pt3D_Distance(LiveOf<SurfClass>(ENT_SURF)[1]->Centre(), Pt3D(20, 0, 0.5)), 1e-9);
    });
    ASSERT_TRUE(Run(s));
    EXPECT_NE(cylinder, nullptr);
}

// Two faces of a block: two offset surfaces, each with its own face id, both
// children of the block, in one undo step.
TEST_F(SurfaceCombineTools, TwoFacesOfABlockGiveTwoOffsets) {
    DrawingSession s = Session();
    s.Do([&] {
        SolidClass* block = nullptr;
        InScene([&] { block = Block(Pt3D(0, 0, 0), 4, 4, 4); });
        ASSERT_NE(block, nullptr);
        const KernelObject body = GEI_GetBody(block);
        ASSERT_TRUE(body.IsBody());
        PickResult pick;
        pick.entity = block;
        pick.AddId(static_cast<int32_t>(body.body->faceId(0)));
        pick.AddId(static_cast<int32_t>(body.body->faceId(1)));
        EXPECT_EQ(surftool_OffsetPicks({pick}), 2);
        const auto offsets = Surfaces(SURF_OFFSET);
        ASSERT_EQ(offsets.size(), 2u);
        EXPECT_NE(offsets[0]->fields.Param[1], offsets[1]->fields.Param[1]);
        for (ASurfClass* o : offsets) {
            EXPECT_EQ(Parent(o, LINK_SURFACE_OFFSET, 1), block);
            EXPECT_NEAR(Area(o), 16.0, 1e-6);
        }
        EXPECT_EQ(UndoNames().back(), app_Text(SURFTOOL_TEXT_OFFSET_UNDO));
        surftool_OffsetList().clear();
    });
    ASSERT_TRUE(Run(s));
}

// ---- leaving ----

// Another tool chosen while each waits for a pick ends it at once: Join's
// Control handler goes with it.
TEST_F(SurfaceCombineTools, AnotherToolChosenWhileAPickWaitsEndsTheTool) {
    DrawingSession s = Session();
    Choose(s, SURFGROUP_UTILS, SURF_UTILS_JOIN);
    s.Wait(300).Do([&] { EXPECT_EQ(globals->GetControlKeyHook(), surftool_JoinControlKey); });
    Choose(s, SURFGROUP_UTILS, SURF_UTILS_BOOLEAN);
    s.Wait(300).Do([&] { EXPECT_NE(globals->GetControlKeyHook(), surftool_JoinControlKey); });
    Choose(s, SURFGROUP_UTILS, SURF_UTILS_SILHOUETTE);
    Choose(s, SURFGROUP_FEATURES, SURF_FEATURE_OFFSET);
    s.Wait(300).Do([&] { EXPECT_EQ(UndoNames().size(), 0u); });
    ASSERT_TRUE(Run(s));
}

}  // namespace
}  // namespace torvex::test
