// Edge and silhouette curves of bodies: one curve per edge carrying its own id and
// its faces' ids (0 for a missing face, -1 for none kept), no seam curves, the
// silhouettes of the faces each mode takes, the entity's attributes only on the
// curves a call appends, and the silhouettes of every face of an entity.
#include "modeling/acis/draw/body_curves.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/spline_convert.h"
#include "tests/acis/curve_edges_fixture.h"

namespace torvex::test {
namespace {

// A list that deletes the curves it holds.
class CurveList : public kelList {
  public:
    ~CurveList() override {
        for (int32_t i = 0; i < GetCount(); ++i)
            delete static_cast<EntData*>(GetAt(i));
    }
    CurveClass* At(int32_t i) const { return curve_Cast(static_cast<EntData*>(GetAt(i))); }
};

// The entity given the body, its faces and edges numbered afresh.
std::unique_ptr<FakeBodyEntity> Holding(const tvk::BodyPtr& body) {
    auto solid = std::make_unique<FakeBodyEntity>(ENT_SOLID);
    EXPECT_EQ(GEI_ReplaceBody(solid.get(), KernelObject::OfBody(body), true), 1);
    return solid;
}

tvk::BodyPtr Cylinder() {
    return tvk::makeCylinderCone({0, 0, 0}, {0, 0, 5}, 2, 2, 2, {1, 0, 0}).body;
}

using BodyCurves = CurveEdgesTest;

TEST_F(BodyCurves, EveryEdgeCarriesItsIdAndItsFacesIds) {
    auto box = Holding(tvk::makeBlock(tvk::Frame{}, 2, 3, 4).body);
    const tvk::Body& body = *GEI_GetBody(box.get()).body;
    CurveList curves;
    ASSERT_EQ(GEI_MakeEdgeCurves(box.get(), 1, GEI_SILHOUETTE_NONE, nullptr, nullptr, &curves, nullptr), 1);
    ASSERT_EQ(curves.GetCount(), 12);
    std::set<int32_t> edgeIds;
    for (int32_t i = 0; i < curves.GetCount(); ++i) {
        CurveClass* curve = curves.At(i);
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->EdgeId(), body.edgeId(i));
        edgeIds.insert(curve->EdgeId());
        const std::vector<int> faces = body.edgeFaces(i);
        ASSERT_EQ(faces.size(), 2u);
        EXPECT_EQ(curve->FirstFaceId(), body.faceId(faces[0]));
        EXPECT_EQ(curve->SecondFaceId(), body.faceId(faces[1]));
        EXPECT_GT(curve->FirstFaceId(), 0);
        EXPECT_NE(curve->FirstFaceId(), curve->SecondFaceId());
        // The curve lies on its edge.
        ExpectNearPt(static_cast<CurveClass*>(curve)->RefPts(0),
                     EdgePoint(KernelObject::OfEdge(GEI_GetBody(box.get()).body, i), 0));
    }
    EXPECT_EQ(edgeIds.size(), 12u);

    // The boundary of a sheet has one face: the second face id is 0.
    auto sheet = Holding(tvk::sheetFromFace(*tvk::makeBlock(tvk::Frame{}, 2, 3, 4).body, 0).body);
    CurveList boundary;
    ASSERT_EQ(GEI_MakeBodyCurves(GEI_GetBody(sheet.get()), 0, 2, GEI_SILHOUETTE_NONE, nullptr, nullptr,
                                 &boundary, nullptr),
              1);
    ASSERT_EQ(boundary.GetCount(), 4);
    for (int32_t i = 0; i < boundary.GetCount(); ++i) {
        EXPECT_GT(boundary.At(i)->FirstFaceId(), 0);
        EXPECT_EQ(boundary.At(i)->SecondFaceId(), 0);
    }

    // A body that carries no ids: -1 for the edge and its faces.
    CurveList idless;
    ASSERT_EQ(GEI_MakeBodyCurves(KernelObject::OfBody(tvk::makeBlock(tvk::Frame{}, 1, 1, 1).body), 0, 2,
                                 GEI_SILHOUETTE_NONE, nullptr, nullptr, &idless, nullptr),
              1);
    ASSERT_EQ(idless.GetCount(), 12);
    EXPECT_EQ(idless.At(0)->EdgeId(), -1);
    EXPECT_EQ(idless.At(0)->FirstFaceId(), -1);
    // No body: 0 and the list untouched.
    EXPECT_EQ(GEI_MakeBodyCurves(KernelObject(), 0, 2, 0, nullptr, nullptr, &idless, nullptr), 0);
    EXPECT_EQ(idless.GetCount(), 12);
}

TEST_F(BodyCurves, SilhouettesByModeAndNoSeamCurves) {
    auto cylinder = Holding(Cylinder());
    const KernelObject object = GEI_GetBody(cylinder.get());
    const tvk::Body& body = *object.body;
    int side = -1;
    for (int f = 0; f < body.faceCount(); ++f)
        if (tvk::geom::faceSurfaceKind(body, f) == tvk::geom::SurfaceKind::cone)
            side = f;
    ASSERT_GE(side, 0);
    const Pt3D eye(20, 0, 2), target(0, 0, 2);
    CurveList edges, silhouettes;
    ASSERT_EQ(GEI_MakeBodyCurves(object, 1, 3, GEI_SILHOUETTE_CURVED, &eye, &target, &edges, &silhouettes),
              1);
    // Two circles: the seam of the side face stays hidden.
    EXPECT_EQ(edges.GetCount(), 2);
    ASSERT_EQ(silhouettes.GetCount(), 2);  // the two lines where the side turns away
    for (int32_t i = 0; i < silhouettes.GetCount(); ++i) {
        CurveClass* s = silhouettes.At(i);
        EXPECT_EQ(s->FirstFaceId(), body.faceId(side));
        EXPECT_EQ(s->SecondFaceId(), 0);
        EXPECT_EQ(s->Flags().displayMode, 3);
        Pt3D p;
        s->Evaluate(1, 0.5, &p, nullptr);
        EXPECT_NEAR(std::abs(p.y), 2.0, 1e-6);  // on the outline seen along x
    }
    // Without an eye or a target: edge curves only.
    CurveList more, none;
    ASSERT_EQ(GEI_MakeBodyCurves(object, 1, 2, GEI_SILHOUETTE_ALL, nullptr, &target, &more, &none), 1);
    EXPECT_EQ(more.GetCount(), 2);
    EXPECT_EQ(none.GetCount(), 0);

    // Mode 1 takes cones, spheres and tori only; mode 2 asks every face: a
    // cylinder made of spline faces has silhouettes in mode 2 alone.
    const tvk::OpResult splines = tvk::convertToSplines(*Cylinder());
    ASSERT_TRUE(splines.ok());
    CurveList curved, every;
    GEI_MakeBodyCurves(KernelObject::OfBody(splines.body), 1, 2, GEI_SILHOUETTE_CURVED, &eye, &target,
                       nullptr, &curved);
    GEI_MakeBodyCurves(KernelObject::OfBody(splines.body), 1, 2, GEI_SILHOUETTE_ALL, &eye, &target, nullptr,
                       &every);
    EXPECT_EQ(curved.GetCount(), 0);
    EXPECT_GE(every.GetCount(), 2);
    // Mode 0: none.
    CurveList off;
    GEI_MakeBodyCurves(object, 1, 2, GEI_SILHOUETTE_NONE, &eye, &target, nullptr, &off);
    EXPECT_EQ(off.GetCount(), 0);
}

TEST_F(BodyCurves, TheEntitysAttributesGoOnlyOnTheCurvesAppended) {
    auto box = Holding(tvk::makeBlock(tvk::Frame{}, 2, 2, 2).body);
    box->Flags().layer = 5;
    box->Flags().displayMode = 4;
    CurveList curves;
    const Pt3D a(0, 0, 0), b(1, 0, 0);
    auto* older = new LineClass(&a, &b);
    older->Flags().layer = 2;
    older->Flags().displayMode = 1;
    curves.Add(older);
    ASSERT_EQ(GEI_MakeEdgeCurves(box.get(), 0, GEI_SILHOUETTE_NONE, nullptr, nullptr, &curves, nullptr), 1);
    ASSERT_EQ(curves.GetCount(), 13);
    EXPECT_EQ(older->Flags().layer, 2);
    EXPECT_EQ(older->Flags().displayMode, 1);
    for (int32_t i = 1; i < curves.GetCount(); ++i) {
        EXPECT_EQ(curves.At(i)->Flags().layer, 5);
        EXPECT_EQ(curves.At(i)->Flags().displayMode, 4);
    }
    FakeBodyEntity empty(ENT_SOLID);
    EXPECT_EQ(GEI_MakeEdgeCurves(&empty, 0, GEI_SILHOUETTE_NONE, nullptr, nullptr, &curves, nullptr), 0);
    EXPECT_EQ(curves.GetCount(), 13);
}

TEST_F(BodyCurves, SilhouettesOfAnEntityComeFromEveryFace) {
    auto cylinder = Holding(Cylinder());
    cylinder->Flags().displayMode = 4;
    CurveList list;
    ASSERT_EQ(GEI_MakeSilhouetteCurves(cylinder.get(), Pt3D(20, 0, 2), Pt3D(0, 0, 2), &list), 1);
    ASSERT_EQ(list.GetCount(), 2);
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        EXPECT_EQ(list.At(i)->Flags().displayMode, 2);
        EXPECT_EQ(list.At(i)->FirstFaceId(), 0);
        EXPECT_EQ(list.At(i)->EdgeId(), 0);
    }
    FakeBodyEntity empty(ENT_SOLID);
    EXPECT_EQ(GEI_MakeSilhouetteCurves(&empty, Pt3D(20, 0, 2), Pt3D(0, 0, 2), &list), 0);
}

// The B-spline flag picks conversion mode 6 (a B-spline entity of a spline edge)
// over mode 4 (a kernel-backed curve).
TEST_F(BodyCurves, TheBSplineFlagChoosesTheForm) {
    const tvk::OpResult splines = tvk::convertToSplines(*tvk::makeBlock(tvk::Frame{}, 1, 1, 1).body);
    ASSERT_TRUE(splines.ok());
    CurveList bsplines, kernel;
    GEI_MakeBodyCurves(KernelObject::OfBody(splines.body), 1, 2, 0, nullptr, nullptr, &bsplines, nullptr);
    GEI_MakeBodyCurves(KernelObject::OfBody(splines.body), 0, 2, 0, nullptr, nullptr, &kernel, nullptr);
    ASSERT_EQ(bsplines.GetCount(), 12);
    ASSERT_EQ(kernel.GetCount(), 12);
    EXPECT_EQ(bsplines.At(0)->Type(), ENT_BSPL);
    EXPECT_EQ(kernel.At(0)->Type(), ENT_ACURVE);
}

}  // namespace
}  // namespace torvex::test
