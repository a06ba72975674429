// The kernel surfaces behind the program's wiring: a surface's edge curves in
// its context menu and in the snap cache, its selection handles, the curve tools' edge curve, copy of
// a silhouette and clone of an isoline, its facet triangles for the
// Information menu, and the trim tool's test of a piece under the pick; a
// surface whose rebuild failed hands out none of the curves it kept; a surface
// split for the trim tool by a line on it into two free surfaces, and a sketch
// stroke over a block landing on the face under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "modeling/acis/session/link.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/entmenu/entmenu_services.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/selection/hittest/handles.h"
#include "modeling/snap/snap_cache.h"
#include "modeling/tools/curves/curvetool_state.h"
#include "modeling/tools/info/solinfo_services.h"
#include "modeling/tools/splines/spline_sketch.h"
#include "modeling/tools/trim/trim_state.h"
#include "modeling/xform/instances/instance_entity.h"
#include "modeling/xform/instances/instances.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom_fit.h"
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

TEST_F(ProgramSurfaces, TheTrimsSplitOfASurfaceByALineOnItGivesTwoFreeSurfacesOutsideTheModel) {
    ASurfClass* s = AddSheet();
    // The line u = 2 of the sheet z = 0.1 u v lies on it.
    const Pt3D a(2, 0, 0), b(2, 4, 0.8);
    auto* line = new LineClass(&a, &b);
    ASSERT_TRUE(document->model->Append(line));
    const int32_t before = document->model->Count();
    std::vector<EntData*> pieces;
    ASSERT_TRUE(trim_BodyPort().SplitSurface(s, {line}, &pieces));
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(document->model->Count(), before);  // the trim adds what it keeps in its command
    double area = 0.0;
    std::set<int32_t> ids;
    for (EntData* piece : pieces) {
        ASSERT_NE(asurf_Of(piece), nullptr);
        EXPECT_EQ(piece->IsSubType(), ASURF_FREE);
        ASSERT_EQ(asurf_Of(piece)->body.body->faceCount(), 1);
        ids.insert(asurf_Of(piece)->body.body->faceId(0));
        const tvk::Box3 box = tvk::boundingBox(*asurf_Of(piece)->body.body);
        area += (box.max.x - box.min.x) * (box.max.y - box.min.y);
        delete piece;
    }
    EXPECT_NEAR(area, 16.0, 1e-3);  // the two halves of the 4 x 4 square
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_EQ(s->body.body->faceCount(), 1);  // the source is left as it was

    // A line that misses the sheet is refused: no pieces.
    const Pt3D c(10, 0, 0), d(10, 4, 4);
    LineClass far(&c, &d);
    pieces.clear();
    EXPECT_FALSE(trim_BodyPort().SplitSurface(s, {&far}, &pieces));
    EXPECT_TRUE(pieces.empty());
}

TEST_F(ProgramSurfaces, ASurfaceAndALineSavedAndOpenedAgainStillSplitInTwo) {
    AddSheet();
    const Pt3D a(2, 0, 0), b(2, 4, 0.8);
    auto* line = new LineClass(&a, &b);
    ASSERT_TRUE(document->model->Append(line));
    ASSERT_EQ(DOC_SaveNative(Spec("split.tx"), FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    ASSERT_EQ(DOC_ImportNative(Spec("split.tx"), FILETYPE_NATIVE, DOC_READ_OPEN), 1)
        << (messages.empty() ? "" : messages.back());
    ASurfClass* opened = nullptr;
    EntData* across = nullptr;
    for (EntData* e : Entities(document->model.get())) {
        if (asurf_Of(e) != nullptr)
            opened = asurf_Of(e);
        else if (curve_Cast(e) != nullptr)
            across = e;
    }
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(across, nullptr);
    ASSERT_TRUE(opened->body.IsBody());
    std::vector<EntData*> pieces;
    ASSERT_TRUE(trim_BodyPort().SplitSurface(opened, {across}, &pieces));
    EXPECT_EQ(pieces.size(), 2u);
    for (EntData* piece : pieces)
        delete piece;
}

TEST_F(ProgramSurfaces, ASketchStrokeOverABlockLandsOnTheFaceUnderIt) {
    auto* block = new SolidClass();
    ASSERT_EQ(GEI_ReplaceBody(
                  block, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{{5, 5, 5}}, 10, 10, 10).body), true),
              1);
    ASSERT_TRUE(document->model->Append(block));
    int32_t face = -1;
    ASSERT_TRUE(sketch_GeometryPort().FaceAt(block, {5, 5, 10}, &face));
    const Pt3D a(2, 3, 12), b(8, 6, 12);
    LineClass stroke(&a, &b);
    CurveClass* onFace = sketch_GeometryPort().ProjectCurveOnFace(&stroke, block, face);
    ASSERT_NE(onFace, nullptr);
    for (double t : {0.0, 0.5, 1.0}) {
        Pt3D p;
        ASSERT_EQ(onFace->Evaluate(1, t, &p, nullptr), 1);
        EXPECT_NEAR(p.z, 10, 1e-6);
    }
    delete onFace;
    // A face the stroke does not reach: none.
    int32_t side = -1;
    ASSERT_TRUE(sketch_GeometryPort().FaceAt(block, {0, 5, 5}, &side));
    const Pt3D c(20, 3, 12), d(28, 6, 12);
    LineClass beside(&c, &d);
    EXPECT_EQ(sketch_GeometryPort().ProjectCurveOnFace(&beside, block, face), nullptr);
}

}  // namespace
}  // namespace torvex::test
