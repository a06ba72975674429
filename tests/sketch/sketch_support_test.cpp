// A sketch on its support with real bodies: the sheet body of a closed
// profile (valid, extruded into a solid, its face id kept across a
// rebuild) and the refusal of an open one; following a translated plane
// surface and not a rotated one; keeping its offset from a base face that
// moved, also when the stored face parameters no longer evaluate; members
// taken from a body edge staying put; the pick rule of locked entities.
#include <gtest/gtest.h>

#include <algorithm>

#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/sweeps/extrude.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/math/matrix3d.h"
#include "tests/sketch/sketch_mode_fixture.h"

namespace torvex::test {
namespace {

bool Near(const Pt3D& a, const Pt3D& b, double tolerance = 1e-6) {
    return (a - b).Length() < tolerance;
}

class SketchSupport : public SketchModeFixture {
  protected:
    // A sketch made on the work plane (z = 0) with a closed 4 x 3 rectangle, left.
    EntData* RectangleSketch(bool closed = true) {
        EntData* sketch = sketch_Create(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D());
        const Pt3D c[4] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
        for (int i = 0; i < (closed ? 4 : 3); ++i)
            side_[i] = DrawLine(c[i], c[(i + 1) % 4]);
        sketch_Leave();
        return sketch;
    }
    SurfClass* PlaneOf(EntData* sketch) {
        EntData* p = nullptr;
        link_FindParent(sketch->LinkHead(), LINK_SKETCH, 1, &p);
        return static_cast<SurfClass*>(p);
    }
    LineClass* side_[4] = {nullptr, nullptr, nullptr, nullptr};
};

TEST_F(SketchSupport, AClosedProfileGivesASheetThatExtrudesAndKeepsItsFaceId) {
    EntData* sketch = RectangleSketch();
    ASSERT_EQ(dcm_RebuildSketchBody(sketch, true), 1);
    KernelObject body = GEI_GetBody(sketch);
    ASSERT_TRUE(body.IsBody());
    ASSERT_EQ(body.body->faceCount(), 1);
    const tvk::Id face = body.body->faceId(0);

    // A rebuild after the profile changed keeps the face's id.
    side_[1]->SetPts(0, 5, 0, 0);
    side_[1]->SetPts(1, 5, 3, 0);
    side_[0]->SetPts(1, 5, 0, 0);
    side_[2]->SetPts(0, 5, 3, 0);
    for (LineClass* l : side_)
        l->Update();
    ASSERT_EQ(dcm_RebuildSketchBody(sketch, true), 1);
    body = GEI_GetBody(sketch);
    ASSERT_TRUE(body.IsBody());
    EXPECT_EQ(body.body->faceId(0), face);

    SolidClass extrusion;
    extrusion.data.D1 = 2.0;
    extrusion.data.D5 = 0;
    extrusion.data.D6 = 0;
    extrusion.data.D7 = 1;
    ASSERT_EQ(GEI_ExtrudeBodyFace(&extrusion, sketch, nullptr), 1);
    KernelObject solid = GEI_GetBody(&extrusion);
    ASSERT_TRUE(solid.IsBody());
    EXPECT_EQ(solid.body->faceCount(), 6);
}

TEST_F(SketchSupport, AnOpenProfileLeavesTheBodyAsItWas) {
    EntData* sketch = RectangleSketch(false);
    EXPECT_EQ(dcm_RebuildSketchBody(sketch, true), 0);
    EXPECT_FALSE(GEI_GetBody(sketch).IsBody());
    // Without a consumer of the body nothing is built and nothing fails.
    EXPECT_EQ(dcm_RebuildSketchBody(sketch), 1);
}

TEST_F(SketchSupport, ASketchFollowsATranslatedPlaneAndNotARotatedOne) {
    EntData* sketch = RectangleSketch();
    SurfClass* plane = PlaneOf(sketch);
    ASSERT_NE(plane, nullptr);

    Matrix3D turn(1, 30.0);
    dcm_FollowPlaneSurface(plane, turn);
    SketchFrame f;
    sketch_GetFrame(sketch, &f);
    EXPECT_TRUE(Near(f.origin, Pt3D()));

    Matrix3D move;
    move.Translate(0, 0, 2);
    move.SetType(MATRIX3D_TRANSLATION);
    ASSERT_EQ(move.GetType(), MATRIX3D_TRANSLATION);
    for (int32_t i = 0; i < plane->NumDefPts(); ++i) {
        const Pt3D p = plane->RefPts(i) + Pt3D(0, 0, 2);
        plane->SetPts(i, p.x, p.y, p.z);
    }
    dcm_FollowPlaneSurface(plane, move);
    sketch_GetFrame(sketch, &f);
    EXPECT_TRUE(Near(f.origin, Pt3D(0, 0, 2)));
    EXPECT_TRUE(Near(side_[0]->RefPts(1), Pt3D(4, 0, 2)));
    EntData* axis = nullptr;
    ASSERT_TRUE(link_FindParent(sketch->LinkHead(), LINK_SKETCH_AXIS, 1, &axis));
    EXPECT_TRUE(Near(axis->RefPts(0), Pt3D(0, 0, 2)));
}

TEST_F(SketchSupport, ASketchKeepsItsOffsetFromAMovedBaseFace) {
    auto* block = new BlockClass(Pt3D(), 10, 10, 10);
    model_.Append(block);
    ASSERT_TRUE(GEI_GetBody(block).IsBody());
    // The top face: the face nearest a point above the block's middle.
    Pt3D top;
    double u = 0, v = 0;
    int32_t face = -1;
    ASSERT_EQ(GEI_ClosestPoint(block, Pt3D(0, 0, 100), &top, &u, &v, &face), 1);
    struct Case {
        const char* what;
        bool badParameters;
    };
    for (const Case& c :
         {Case{"stored parameters", false}, Case{"parameters that no longer evaluate", true}}) {
        SCOPED_TRACE(c.what);
        SketchModeState& s = sketch_State();
        s.Reset();
        s.baseBody = block;
        s.baseFaceId = face;
        s.baseFaceU = u;
        s.baseFaceV = v;
        s.planeOffset = 1.0;
        EntData* sketch = sketch_Create(Pt3D(0, 0, 1), Pt3D(1, 0, 0), top);
        ASSERT_NE(sketch, nullptr);
        LineClass* line = DrawLine(top + Pt3D(0, 0, 1), top + Pt3D(2, 0, 1));
        sketch_Leave();
        SketchFrame f;
        sketch_GetFrame(sketch, &f);
        ASSERT_TRUE(Near(f.origin, top + Pt3D(0, 0, 1)));
        if (c.badParameters)
            sketch_SetBaseFace(sketch, face, 1.0e6, -1.0e6);

        Matrix3D up;
        up.Translate(0, 0, 5);
        block->Transform(2, up);
        ASSERT_EQ(dcm_ReplaceSketch(sketch, true), 1);
        sketch_GetFrame(sketch, &f);
        EXPECT_NEAR(f.origin.z, top.z + 5 + 1, 1e-6);
        EXPECT_NEAR(line->RefPts(0).z, top.z + 5 + 1, 1e-6);
        // Parameters that no longer evaluate are replaced by the projected origin's, and said so.
        EXPECT_EQ(
            std::count(port_.statuses.begin(), port_.statuses.end(), sketch_Text(SKETCH_STR_FACE_PROJECTED)),
            c.badParameters ? 1 : 0);
        port_.statuses.clear();
        Matrix3D down;
        down.Translate(0, 0, -5);
        block->Transform(2, down);
    }
}

TEST_F(SketchSupport, CurvesTakenFromABodyEdgeStayWhereTheyAre) {
    EntData* sketch = RectangleSketch();
    side_[2]->SetEdgeId(7);
    EntUniqueList members;
    sketch_CollectEntities(sketch, &members, true);
    const Pt3D kept = side_[2]->RefPts(0);
    dcm_MoveSketchToFrame(sketch, members, Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 0, 4), true);
    EXPECT_TRUE(Near(side_[2]->RefPts(0), kept));
    EXPECT_TRUE(Near(side_[0]->RefPts(0), Pt3D(0, 0, 4)));
    SketchFrame f;
    sketch_GetFrame(sketch, &f);
    EXPECT_TRUE(Near(f.origin, Pt3D(0, 0, 4)));
}

TEST_F(SketchSupport, AProfileSurfaceBecomesASketchInItsPlaceAndUndoBringsItBack) {
    const Pt3D c[4] = {{0, 0, 5}, {4, 0, 5}, {4, 3, 5}, {0, 3, 5}};
    auto* surface = new ASurfClass();
    surface->SetSubType(36);
    surface->SetPlaneNormal(Pt3D(0, 0, 1));
    model_.Append(surface);
    std::vector<LineClass*> sides;
    for (int i = 0; i < 4; ++i) {
        sides.push_back(AddLine(c[i], c[(i + 1) % 4]));
        link_Add(sides.back(), surface, LINK_PROFILE, 0, LINK_STATE_NORMAL);
    }
    ASSERT_EQ(dcm_SketchFromProfile(surface), 1);
    EXPECT_FALSE(Live(surface));
    EntData* sketch = sketch_OwnerSolid(sides[0]);
    ASSERT_NE(sketch, nullptr);
    SketchFrame f;
    sketch_GetFrame(sketch, &f);
    EXPECT_TRUE(Near(f.origin, Pt3D(0, 0, 5)));
    EXPECT_TRUE(Near(f.normal, Pt3D(0, 0, 1)));
    EXPECT_EQ(sides[0]->GetLayer(), sketch_LayerId(sketch, SketchLayer::geometry));
    EXPECT_EQ(sketch_ModeOn(), 0);
    undo_Undo(0);
    EXPECT_TRUE(Live(surface));
    EXPECT_FALSE(Live(sketch));
    // Only a profile surface turns into a sketch.
    SolidClass solid;
    EXPECT_EQ(dcm_SketchFromProfile(&solid), 0);
}

TEST_F(SketchSupport, LockedEntitiesArePassedOverOnlyInSketchMode) {
    LineClass* line = AddLine(Pt3D(), Pt3D(1, 0, 0));
    line->Flags().pickLock = 1;
    EXPECT_EQ(dcm_PickAllowed(line, 1), 1);
    sketch_Create(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D());
    EXPECT_EQ(dcm_PickAllowed(line, 1), 0);
    EXPECT_EQ(dcm_PickAllowed(line, 0), 1);
    line->Pen().SetArrowEndStyle(4);
    EXPECT_EQ(dcm_PickAllowed(line, 1), 1);
    line->Flags().pickLock = 0;
    line->Pen().SetArrowEndStyle(0);
    EXPECT_EQ(dcm_PickAllowed(line, 1), 1);
}

}  // namespace
}  // namespace torvex::test
