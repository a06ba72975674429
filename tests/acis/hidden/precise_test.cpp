// The precise hidden line's kernel services: the scene with one owner per body (each
// entity once, history holders owned and coloured by their feature, groups opened, mesh
// facets as view-facing temporary triangles, the model's solids with their attached
// wires), edge pieces on model edges' curves, the full-circle test and the flattening
// of output curves.
#include "modeling/acis/hidden/precise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/bodies/body_attrs.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "tests/acis/acis_fakes.h"
#include "tests/acis/array_mesh.h"
#include "tests/acis/curve_kinds.h"
#include "tests/acis/hidden/kernel_views.h"

namespace torvex::test {
namespace {

// Two unit squares side by side.
class QuadMesh : public ArrayMesh {
  public:
    // Both quads run counter-clockwise seen from +z and share points 1 and 2. Split into triangles
    // they make four, the figure behind the counts in the mesh test.
    QuadMesh() {
        points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}};
        Quad(0, 1, 2, 3);
        Quad(1, 4, 5, 2);
    }
};

// Answers the attached entities for one chosen solid and an empty list for others, so a test can
// tell whose attachments were asked for.
class AttachingServices : public RecordingAcisServices {
  public:
    std::vector<EntData*> Solid_AttachedEntities(EntData* solid) override {
        return solid == withAttached ? attached : std::vector<EntData*>{};
    }
    EntData* withAttached = nullptr;
    std::vector<EntData*> attached;
};

class PreciseHiddenLine : public ::testing::Test {
  protected:
    // The mesh source and ModelList are globals. Both are pointed at the fixture's own objects, so
    // a collection from the model sees just what the test appends to model_.
    void SetUp() override {
        GEI_ResetIdCounter();
        previousSource_ = Ent_SetFacetMeshSource(ENT_MESH, ArrayMeshSource);
        ModelList = &model_;
    }
    void TearDown() override {
        Ent_SetFacetMeshSource(ENT_MESH, previousSource_);
        ModelList = previousModel_;
    }
    // Makes a solid that counts as drawn: shown, and marked by the last redraw. The entities are
    // held through unique_ptr, so the returned references stay valid when the vector grows with
    // later calls.
    FakeBodyEntity& Solid(const tvk::OpResult& made, Color8 colour) {
        // An EXPECT, because gtest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(made.ok());
        solids_.push_back(std::make_unique<FakeBodyEntity>(ENT_SOLID));
        FakeBodyEntity& e = *solids_.back();
        GEI_ReplaceBody(&e, KernelObject::OfBody(made.body), false);
        e.Pen().SetColor(colour);
        e.Flags().shown = 1;
        e.Flags().redrawMark = 1;
        return e;
    }
    // Empty when the body carries no colour of its own.
    static std::optional<tvk::Color> ColourOf(const tvk::BodyPtr& body) {
        return body->attributes().body.color;
    }

    AppSettingsScope app_;
    CurveKindsScope kinds_;
    AttachingServices services_;
    // Declared after services_, whose address it takes, so it is destroyed before them.
    AcisServicesScope scope_{&services_};
    FacetMeshSource previousSource_ = nullptr;
    EntListClass model_;
    // Read while the fixture is constructed, before SetUp replaces ModelList; TearDown puts this
    // value back.
    EntListClass* previousModel_ = ModelList;
    std::vector<std::unique_ptr<FakeBodyEntity>> solids_;
    FixedKernelView top_{Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0), false};
    AcisBodyList scene_, temporary_;
};

TEST_F(PreciseHiddenLine, EachEntityOnceWithItsOwnerAndTheLiveBodyUntouched) {
    FakeBodyEntity& solid = Solid(tvk::makeBlock(tvk::Frame{}, 1, 1, 1), Color8(255, 0, 0));
    const tvk::BodyPtr live = solid.object.body;
    // A history holder: owned and coloured by the feature of its history parent.
    FakeBodyEntity& holder = Solid(tvk::makeBlock(tvk::Frame{{3, 0, 0}}, 1, 1, 1), Color8(0, 0, 255));
    holder.SetSubType(53);
    // The feature is not put into the list, so it can reach the owners only through the history
    // link. Its sphere adds no body to the scene either.
    FakeBodyEntity& feature = Solid(tvk::makeSphere({9, 9, 9}, 1), Color8(0, 255, 0));
    link_Add(&feature, &holder, LINK_SOLID_HISTORY, 0, 0);
    kelList list;
    list.Add(&solid);
    list.Add(&solid);
    list.Add(&holder);
    // Three entries give two bodies: the repeated solid counts once, and the holder's own block
    // stands under the feature's name.
    ASSERT_EQ(GEI_CollectPreciseHiddenLineBodies(&top_, &list, &scene_, &temporary_), 1);
    ASSERT_EQ(scene_.size(), 2u);
    EXPECT_TRUE(temporary_.empty());
    EXPECT_EQ(GEI_PreciseHiddenLineOwners(), (std::vector<EntData*>{&solid, &feature}));
    // The 8-bit channels become fractions, 255 giving 1.0. The holder's body is green like the
    // feature, not blue like the holder's own pen.
    EXPECT_EQ(ColourOf(scene_[0]), (tvk::Color{1, 0, 0}));
    EXPECT_EQ(ColourOf(scene_[1]), (tvk::Color{0, 1, 0}));
    // The colour goes onto a separate body. Writing it to the live one would change the model, so
    // the live body must keep its place in the entity and its default attributes.
    EXPECT_NE(scene_[0], live);
    EXPECT_EQ(solid.object.body, live);
    EXPECT_EQ(live->attributes(), tvk::Attributes{});
    EXPECT_EQ(GEI_HiddenLineBodyOwner(&solid), &solid);

    // The next collection starts the owners afresh.
    kelList none;
    // An empty list is not the same as a null one: null collects from the model, while an empty
    // list yields no owners and still answers 1.
    ASSERT_EQ(GEI_CollectPreciseHiddenLineBodies(&top_, &none, &scene_, &temporary_), 1);
    EXPECT_TRUE(GEI_PreciseHiddenLineOwners().empty());
}

TEST_F(PreciseHiddenLine, MeshFacetsBecomeTemporaryTrianglesFacingTheView) {
    QuadMesh mesh;
    kelList list;
    list.Add(&mesh);
    list.Add(&mesh);  // a mesh given twice is triangulated twice
    ASSERT_EQ(GEI_CollectPreciseHiddenLineBodies(&top_, &list, &scene_, &temporary_), 1);
    // Two entries of two quads, each quad split into two triangles: 2 * 2 * 2 = 8.
    ASSERT_EQ(scene_.size(), 8u);
    EXPECT_EQ(temporary_, scene_);
    // The owners run parallel to the scene, one per body, so the mesh is repeated for each of its
    // triangles.
    EXPECT_EQ(GEI_PreciseHiddenLineOwners(), std::vector<EntData*>(8, &mesh));
    for (const tvk::BodyPtr& triangle : scene_) {
        tvk::Point3 p, n;
        double umin = 0, umax = 0, vmin = 0, vmax = 0;
        ASSERT_TRUE(tvk::faceParamRange(*triangle, 0, umin, umax, vmin, vmax).ok());
        // The normal is taken at the middle of the face's parameter range.
        ASSERT_TRUE(tvk::evalFace(*triangle, 0, (umin + umax) / 2, (vmin + vmax) / 2, p, n).ok());
        // The view looks down: every triangle faces up, towards the eye.
        EXPECT_NEAR(n.z, 1.0, 1e-9);
    }
    // Seen from below, the same facets turn over.
    const FixedKernelView below(Pt3D(0, 0, -10), Pt3D(0, 0, 0), Pt3D(0, 1, 0), false);
    AcisBodyList scene, temporary;
    // Drops the second entry of the mesh, leaving 2 quads * 2 triangles = 4.
    list.RemoveAt(1);
    ASSERT_EQ(GEI_CollectPreciseHiddenLineBodies(&below, &list, &scene, &temporary), 1);
    ASSERT_EQ(scene.size(), 4u);
    tvk::Point3 p, n;
    // A flat triangle has one normal everywhere, so parameters 0, 0 serve as well as the middle.
    ASSERT_TRUE(tvk::evalFace(*scene[0], 0, 0, 0, p, n).ok());
    EXPECT_NEAR(n.z, -1.0, 1e-9);
}

TEST_F(PreciseHiddenLine, GroupsAndTheModel) {
    FakeBodyEntity& a = Solid(tvk::makeBlock(tvk::Frame{}, 1, 1, 1), Color8(1, 2, 3));
    FakeBodyEntity& b = Solid(tvk::makeBlock(tvk::Frame{{3, 0, 0}}, 1, 1, 1), Color8(4, 5, 6));
    EntData group;
    group.SetType(ENT_GROUP);
    EntData inner;
    inner.SetType(ENT_GROUP);
    // The member comes first and its group second. The outer group holds a and the inner group,
    // which holds b, so b is reached only if nested groups are opened too.
    link_Add(&a, &group, LINK_GROUP, 0, 0);
    link_Add(&inner, &group, LINK_GROUP, 0, 0);
    link_Add(&b, &inner, LINK_GROUP, 0, 0);
    kelList list;
    list.Add(&group);
    ASSERT_EQ(GEI_CollectPreciseHiddenLineBodies(&top_, &list, &scene_, &temporary_), 1);
    EXPECT_EQ(GEI_PreciseHiddenLineOwners(), (std::vector<EntData*>{&a, &b}));

    // From the model: what the last redraw drew, with the wire of an attached line.
    b.Flags().redrawMark = 0;
    // Both solids are in the model, but b has just lost its redraw mark and must stay out of the
    // scene.
    model_.Append(&a);
    model_.Append(&b);
    const Pt3D p0(0, 0, 2), p1(1, 0, 2);
    LineClass line(&p0, &p1);
    services_.withAttached = &a;
    services_.attached = {&line};
    const tvk::BodyPtr live = a.object.body;
    AcisBodyList scene, temporary;
    // A null list selects the model. The scene is a's solid followed by the wire of its attached
    // line.
    ASSERT_EQ(GEI_CollectPreciseHiddenLineBodies(&top_, nullptr, &scene, &temporary), 1);
    ASSERT_EQ(scene.size(), 2u);
    // The wire belongs to the solid it is attached to, not to the line, so a is named twice.
    EXPECT_EQ(GEI_PreciseHiddenLineOwners(), (std::vector<EntData*>{&a, &a}));
    ASSERT_EQ(temporary.size(), 1u);
    // Of the two bodies only the wire is listed as temporary.
    EXPECT_EQ(temporary[0], scene[1]);
    EXPECT_EQ(scene[1]->kind(), tvk::BodyKind::wire);
    EXPECT_NE(scene[0], live);
    EXPECT_EQ(a.object.body, live);
    // solids_ is declared after model_ and is destroyed first, so the list is emptied while its
    // entities still exist.
    model_.Reset();
}

TEST_F(PreciseHiddenLine, EdgePieces) {
    tvk::geom::CircleRecord circle;
    circle.radius = 2;
    // A full turn makes the edge closed. With radius 2 its length is 2 * 2 * pi = 4 pi.
    circle.sweep = 2 * std::numbers::pi;
    const KernelObject full = KernelObject::OfEdge(tvk::geom::makeCircleEdge(circle).body, 0);
    const KernelObject segment = KernelObject::OfEdge(tvk::geom::makeSegment({0, 0, 0}, {4, 0, 0}).body, 0);

    // Points closer than the tolerance: no piece by points; by parameters a closed edge.
    EXPECT_FALSE(GEI_MakeEdgePieceByPoints(full, Pt3D(2, 0, 0), Pt3D(2, 0, 1e-8)));
    const KernelObject closed = GEI_MakeEdgePieceByParams(full, 1.0, 1.0);
    ASSERT_TRUE(closed);
    // Equal parameters on a closed edge mean one whole turn, not an empty piece.
    EXPECT_NEAR(tvk::edgeLength(*closed.body, 0), 4 * std::numbers::pi, 1e-9);
    const auto ends = closed.body->edgeVertices(0);
    EXPECT_EQ(ends[0], ends[1]);

    // A quarter of the circle by points, on the circle.
    const KernelObject quarter = GEI_MakeEdgePieceByPoints(full, Pt3D(2, 0, 0), Pt3D(0, 2, 0));
    ASSERT_TRUE(quarter);
    // A quarter of radius 2 is 2 * pi / 2 = pi long. The other way round would be 3 pi, so the
    // length also checks the direction taken.
    EXPECT_NEAR(tvk::edgeLength(*quarter.body, 0), std::numbers::pi, 1e-9);
    EXPECT_EQ(tvk::edgeCurveKind(*quarter.body, 0), tvk::EdgeCurveKind::ellipse);

    // A piece of a straight edge runs from the first point to the second.
    const KernelObject back = GEI_MakeEdgePieceByPoints(segment, Pt3D(3, 0.5, 0), Pt3D(1, 0, 0));
    ASSERT_TRUE(back);
    // The first point lies 0.5 off the line and is brought onto it at x = 3. The piece runs
    // against the segment's own direction, from 3 down to 1.
    std::vector<tvk::Point3> sampled;
    ASSERT_TRUE(tvk::sampleEdge(*back.body, 0, 2, sampled).ok());
    EXPECT_NEAR(sampled.front().x, 3.0, 1e-12);
    EXPECT_NEAR(sampled.back().x, 1.0, 1e-12);
    // Parameters 0.5 to 1.5 cover a length of 1 on the segment of length 4, so its parameter
    // measures distance rather than a fraction.
    EXPECT_NEAR(tvk::edgeLength(*GEI_MakeEdgePieceByParams(segment, 0.5, 1.5).body, 0), 1.0, 1e-12);

    // A straight edge has no full turn to fall back on, so equal parameters give no piece.
    EXPECT_FALSE(GEI_MakeEdgePieceByParams(segment, 1.0, 1.0));
    // The points that gave the quarter above give nothing when the object names the whole body
    // instead of its edge.
    EXPECT_FALSE(GEI_MakeEdgePieceByPoints(KernelObject::OfBody(full.body), Pt3D(2, 0, 0), Pt3D(0, 2, 0)));
}

TEST_F(PreciseHiddenLine, FullCircleCases) {
    auto arc = [](double sweep) {
        tvk::geom::CircleRecord c;
        c.sweep = sweep;
        return KernelObject::OfEdge(tvk::geom::makeCircleEdge(c).body, 0);
    };
    // 6.28318 is about 5.3e-6 short of 2 pi, and that is already enough not to be a full circle.
    EXPECT_EQ(GEI_IsFullCircleCase(arc(6.28318), {}), 0);
    EXPECT_EQ(GEI_IsFullCircleCase(arc(2 * std::numbers::pi), {}), 1);
    EXPECT_EQ(GEI_IsFullCircleCase({}, {}), 0);
    const KernelObject line = KernelObject::OfEdge(tvk::geom::makeSegment({0, 0, 0}, {1, 0, 0}).body, 0);
    EXPECT_EQ(GEI_IsFullCircleCase(line, {}), 0);

    // The side of a cylinder is classed as a cone surface. The loop keeps that face as the side
    // and the last of the others as a cap.
    const tvk::BodyPtr cylinder = tvk::makeCylinderCone({0, 0, 0}, {0, 0, 2}, 1, 1, 1, {1, 0, 0}).body;
    int side = -1, cap = -1;
    for (int f = 0; f < cylinder->faceCount(); ++f) {
        if (tvk::geom::faceSurfaceKind(*cylinder, f) == tvk::geom::SurfaceKind::cone)
            side = f;
        else
            cap = f;
    }
    ASSERT_GE(side, 0);
    ASSERT_GE(cap, 0);
    // With no edge given, the cone face alone decides.
    EXPECT_EQ(GEI_IsFullCircleCase({}, KernelObject::OfFace(cylinder, side)), 1);
    // A face that is not a cone answers 0 whatever the edge.
    EXPECT_EQ(GEI_IsFullCircleCase(arc(2 * std::numbers::pi), KernelObject::OfFace(cylinder, cap)), 0);
}

TEST_F(PreciseHiddenLine, CurvesFlattenedForViewsAlongAnAxis) {
    const Pt3D a(1, 2, 3), b(4, 5, -6);
    LineClass line(&a, &b);
    EntData* out = nullptr;
    const FixedKernelView oblique(Pt3D(5, 4, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0), false);
    // For a view that is not along an axis the call succeeds without flattening: the same line
    // comes back and its end keeps z = -6.
    EXPECT_EQ(GEI_ProjectCurveToViewPlane(&line, &oblique, &out), 1);
    EXPECT_EQ(out, &line);
    EXPECT_EQ(line.RefPts(1).z, -6.0);

    // Looking along z, the line is flattened in place and handed back itself; only z becomes 0,
    // while x stays 4.
    EXPECT_EQ(GEI_ProjectCurveToViewPlane(&line, &top_, &out), 1);
    EXPECT_EQ(out, &line);
    EXPECT_EQ(line.RefPts(0).z, 0.0);
    EXPECT_EQ(line.RefPts(1).z, 0.0);
    EXPECT_EQ(line.RefPts(1).x, 4.0);

    // Any other curve: a new flattened curve for the caller.
    tvk::geom::BSplineRecord record;
    // Three poles of degree 2 need 3 + 2 + 1 = 6 knots. Unflattened, the curve's z at 0.5 is 0.25
    // * 1 + 0.5 * 3 - 0.25 * 1 = 1.5, so the zero checked below can only come from flattening.
    record.degree = 2;
    record.poles = {{0, 0, 1}, {1, 2, 3}, {2, 0, -1}};
    record.knots = {0, 0, 0, 1, 1, 1};
    RecordCurve spline(record);
    ASSERT_EQ(spline.Update(), 1);
    ASSERT_EQ(GEI_ProjectCurveToViewPlane(&spline, &top_, &out), 1);
    ASSERT_NE(out, &spline);
    // Ownership is taken only after out is known to differ from the input, because spline lives on
    // the stack and must not be deleted.
    std::unique_ptr<EntData> flat(out);
    Pt3D p;
    ASSERT_EQ(static_cast<CurveClass*>(out)->Evaluate(0, 0.5, &p, nullptr), 1);
    EXPECT_NEAR(p.z, 0.0, 1e-9);
    EXPECT_EQ(GEI_ProjectCurveToViewPlane(nullptr, &top_, &out), 0);
}

}  // namespace
}  // namespace torvex::test
