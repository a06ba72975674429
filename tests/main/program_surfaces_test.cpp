// The kernel surfaces behind the program's wiring: a surface's edge curves in
// its context menu and in the snap cache, its selection handles, the curve tools' edge curve, copy of
// a silhouette and clone of an isoline, its facet triangles for the
// Information menu, and the trim tool's test of a piece under the pick; a
// surface whose rebuild failed hands out none of the curves it kept.
#include <gtest/gtest.h>

#include <cmath>

#include "modeling/acis/acisgei_link.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/entmenu/entmenu_services.h"
#include "modeling/selection/hittest/handles.h"
#include "modeling/snap/snap_cache.h"
#include "modeling/tools/curves/curvetool_state.h"
#include "modeling/tools/info/solinfo_services.h"
#include "modeling/tools/trim/trim_state.h"
#include "modeling/xform/instances/instance_entity.h"
#include "modeling/xform/instances/instances.h"
#include "platform/kernel/geom_fit.h"
#include "platform/kernel/query.h"
#include "tests/main/program_doc_fixture.h"

namespace torvex::test {
namespace {

// A one-face B-spline sheet over x, y in [0, 4], gently curved.
tvk::BodyPtr Sheet() {
    static const tvk::BodyPtr sheet = [] {
        auto f = [](double u, double v, tvk::Point3* p) {
            *p = tvk::Point3{u, v, 0.1 * u * v};
            return true;
        };
        const tvk::OpResult made = tvk::geom::fitSurfaceFunction(f, 0, 4, 0, 4, 1e-4);
        return made.ok() ? made.body : nullptr;
    }();
    return sheet;
}

class ProgramSurfaces : public ProgramDocFixture {
  protected:
    ASurfClass* AddSheet() {
        auto* s = new ASurfClass();
        s->SetSubType(ASURF_FREE);
        s->Flags().shown = 1;
        s->fields.IsoU = 2;
        s->fields.IsoV = 2;
        EXPECT_TRUE(Sheet());
        EXPECT_EQ(GEI_ReplaceBody(s, KernelObject::OfBody(Sheet()), true), 1);
        EXPECT_TRUE(document->model->Append(s));
        return s;
    }
};

TEST_F(ProgramSurfaces, TheEdgeCurvesOfASurfaceReachTheMenuTheSnapCacheAndTheCurveTools) {
    ASurfClass* s = AddSheet();
    std::vector<EntData*> menu;
    entmenu_Services().EdgeCurves(*s, &menu);
    ASSERT_EQ(menu.size(), 4u);
    const std::vector<EntData*> snap = snap_CacheSources().ChildList(*s);
    EXPECT_EQ(snap, menu);
    // The curve tools find an edge's curve by its id, and clone an isoline by its id.
    const int32_t edge = s->EdgeCurves()[1]->EdgeId();
    EXPECT_EQ(crvutil_Bodies().SurfaceEdgeCurve(s, edge), s->EdgeCurves()[1].get());
    EXPECT_EQ(crvutil_Bodies().SurfaceEdgeCurve(s, -12345), nullptr);
    ASSERT_FALSE(s->IsoCurves().empty());
    const CurveClass& iso = *s->IsoCurves().front();
    std::unique_ptr<EntData> clone(crvutil_Bodies().EdgeCurveClone(s, iso.GetId()));
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone.get(), &iso);
    EXPECT_EQ(clone->Type(), iso.Type());
    EXPECT_EQ(crvutil_Bodies().DisplayCurveCopy(s, 1000), nullptr);
}

// A surface's selection handles are its snap cache's key points: none while its
// control points are hidden, its control points once they are shown.
TEST_F(ProgramSurfaces, ASurfacesHandlesAreItsShownControlPoints) {
    ASurfClass* s = AddSheet();
    ASSERT_EQ(s->EnsureWireframe(), 1);
    EXPECT_TRUE(hittest_HandlePoints(*s).empty());
    s->Flags().displayOptions = ASURF_SHOW_CONTROL;
    ASSERT_EQ(s->UpdateControlNet(), 1);
    ASSERT_NE(s->SplineData(), nullptr);
    const std::vector<Pt3D> handles = hittest_HandlePoints(*s);
    ASSERT_EQ(handles.size(), s->SplineData()->poles.size());
    for (size_t k = 0; k < handles.size(); ++k) {
        const tvk::Point3& pole = s->SplineData()->poles[k];
        EXPECT_LT(Pt3D_Distance(handles[k], Pt3D(pole.x, pole.y, pole.z)), 1e-12) << k;
    }
}

TEST_F(ProgramSurfaces, AFailedSurfaceHandsOutNoCurve) {
    ASurfClass* s = AddSheet();
    ASSERT_EQ(s->EnsureWireframe(), 1);
    const int32_t edge = s->EdgeCurves()[0]->EdgeId();
    s->fields.FailureState = ASURF_FAILED;
    std::vector<EntData*> menu;
    entmenu_Services().EdgeCurves(*s, &menu);
    EXPECT_TRUE(menu.empty());
    EXPECT_TRUE(snap_CacheSources().ChildList(*s).empty());
    EXPECT_EQ(crvutil_Bodies().SurfaceEdgeCurve(s, edge), nullptr);
}

TEST_F(ProgramSurfaces, TheFacetTrianglesCoverTheSheet) {
    ASurfClass* s = AddSheet();
    std::vector<Pt3D> triangles;
    ASSERT_TRUE(solinfo_Surfaces().FacetTriangles(*s, &triangles));
    ASSERT_EQ(triangles.size() % 3, 0u);
    double area = 0.0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        area += 0.5 * ((triangles[i + 1] - triangles[i]) ^ (triangles[i + 2] - triangles[i])).Length();
    // z = 0.1 x y over a 4 x 4 square: a little more than 16.
    EXPECT_GT(area, 16.0);
    EXPECT_LT(area, 18.5);
    ASurfClass empty;
    EXPECT_FALSE(solinfo_Surfaces().FacetTriangles(empty, &triangles));
}

TEST_F(ProgramSurfaces, ASurfaceCarriesLinkedInstances) {
    ASurfClass* s = AddSheet();
    ASSERT_NE(inst_Carrier(s), nullptr);
    Matrix3D moved;
    moved.m[3][0] = 10.0;
    EntData* made = nullptr;
    ASSERT_EQ(inst_MakeInstance(s, &made, moved), 1);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made, s);
    EXPECT_TRUE(inst_IsInstance(made));
    ASurfClass* instance = asurf_Of(made);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->IsSubType(), ASURF_INSTANCE);
    ASSERT_TRUE(instance->body.IsBody());
    const tvk::Box3 box = tvk::roughBoundingBox(*instance->body.body);
    EXPECT_NEAR(box.min.x, 10.0, 1e-3);
    EXPECT_NEAR(box.max.x, 14.0, 1e-3);
    EntData* source = nullptr;
    EXPECT_NE(Instance_GetTransform(made, nullptr, &source), 0);
    EXPECT_EQ(source, s);
}

}  // namespace
}  // namespace torvex::test
