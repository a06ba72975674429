// The offset of a solid face follows that face when an edit of the solid numbers
// its faces afresh, and takes its colour; an offset of a surface neither looks for
// a face nor takes a colour. The clip surface holds the union of the sections of
// the visible solids by its plane, with the looks of the last solid cut; a plane
// with clipping off leaves it without a body; kernel reports come back on.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/report.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"

namespace torvex::test {
namespace {

tvk::BodyPtr Block(const tvk::Frame& frame, double x, double y, double z) {
    return tvk::makeBlock(frame, x, y, z).body;
}

// The id of the solid's face whose middle is nearest the point.
int32_t FaceAt(const SolidClass& solid, const Pt3D& point) {
    Pt3D found, n;
    double u = 0, v = 0;
    int32_t face = -1;
    return GEI_ClosestPoint(&solid, point, &found, &u, &v, &face) == 1 ? face : -1;
}

Color8 PenOf(const EntData& e) {
    Color8 c;
    e.GetColor(&c);
    return c;
}

double AreaOf(const ASurfClass& s) {
    double a = 0;
    return s.body.body && tvk::area(*s.body.body, a) ? a : -1;
}

// The program's answer: an entity with a kernel body needs no rebuild as a parent.
struct BodiesAsBuilt : LinkServices {
    bool HasKernelBody(const EntData& entity) override { return static_cast<bool>(GEI_GetBody(&entity)); }
};

class OffsetAndClip : public ::testing::Test {
  protected:
    void SetUp() override {
        link_SetServices(&links_);
        acis_RegisterAnalyticCurves();
        acis_RegisterFreeformCurves();
        surfgeom_InstallBuilders();
        saved_ = ModelList;
        ModelList = &model_;
    }
    void TearDown() override {
        for (ASurfClass* s : {&offset_, &clip_})
            link_RemoveAll(s, 0, 0);
        model_.Clear(0);
        ModelList = saved_;
        surfgeom_RemoveBuilders();
        acis_UnregisterFreeformCurves();
        acis_UnregisterAnalyticCurves();
        link_SetServices(nullptr);
    }
    BodiesAsBuilt links_;
    CurveKernelScope kernel_{&acis_CurveKernel()};
    EntListClass model_;
    EntListClass* saved_ = nullptr;
    ASurfClass offset_, clip_;
};

TEST_F(OffsetAndClip, AnOffsetFollowsItsSolidFaceThroughARenumberingAndTakesItsColour) {
    SolidClass block;
    ASSERT_EQ(GEI_ReplaceBody(&block, KernelObject::OfBody(Block(tvk::Frame{}, 2, 2, 2)), false), 1);
    const int32_t top = FaceAt(block, {0, 0, 1});
    ASSERT_GT(top, 0);
    offset_.SetSubType(SURF_OFFSET);
    offset_.fields.Param[0] = 0.5;
    offset_.fields.Param[1] = top;
    link_Add(&block, &offset_, LINK_SURFACE_OFFSET, 0, 1);
    ASSERT_EQ(offset_.Update(), 1);
    EXPECT_GT(offset_.fields.Param[5], 0) << "the face's kind recorded";
    EXPECT_NEAR(offset_.fields.Param[4], 1.0, 1e-9) << "the reference point lies on the top";
    EXPECT_NEAR(AreaOf(offset_), 4.0, 1e-9);

    // The same cube turned a quarter about x: the faces are numbered afresh in
    // another order, so the old id names another face.
    tvk::Frame turned;
    turned.xAxis = {0, 0, 1};
    turned.yAxis = {1, 0, 0};
    GEI_DropBody(&block);
    ASSERT_EQ(GEI_ReplaceBody(&block, KernelObject::OfBody(Block(turned, 2, 2, 2)), true), 1);
    const int32_t newTop = FaceAt(block, {0, 0, 1});
    ASSERT_NE(newTop, top) << "the edit must move the id";
    block.data.FaceColors[newTop] = Color8(200, 10, 20);
    ASSERT_EQ(offset_.Update(), 1);
    EXPECT_EQ(static_cast<int32_t>(offset_.fields.Param[1]), newTop);
    const tvk::Box3 box = tvk::boundingBox(*offset_.body.body);
    EXPECT_NEAR(box.min.z, 1.5, 1e-6) << "offset from the top";
    EXPECT_NEAR(box.max.z, 1.5, 1e-6);
    Pt3D p, n;
    ASSERT_EQ(GEI_EvalFaceByIdAt(&block, newTop, 1000.5, 1000.5, &p, &n), 1);
    const Pt3D s(offset_.fields.Param[2], offset_.fields.Param[3], offset_.fields.Param[4]);
    EXPECT_LT(Pt3D_Distance(p, s), 0.001);
    EXPECT_EQ(PenOf(offset_), Color8(200, 10, 20));

    // An offset of a surface: no face record, no colour.
    ASurfClass sheet, second;
    ASSERT_EQ(GEI_ReplaceBody(&sheet, KernelObject::OfBody(offset_.body.body), false), 1);
    second.SetSubType(SURF_OFFSET);
    second.fields.Param[0] = 0.25;
    second.fields.Param[1] = newTop;
    const Color8 before = PenOf(second);
    link_Add(&sheet, &second, LINK_SURFACE_OFFSET, 0, 1);
    ASSERT_EQ(second.Update(), 1);
    EXPECT_EQ(second.fields.Param[5], 0.0);
    EXPECT_EQ(PenOf(second), before);
    link_RemoveAll(&second, 0, 0);
    link_RemoveAll(&block, 0, 0);
}

TEST_F(OffsetAndClip, AClipHoldsTheUnionOfItsSectionsWithTheLaterSolidsLooks) {
    // Two 2 x 2 x 2 blocks overlapping by 1 along x, cut by the plane z = 0.
    SolidClass first, later;
    tvk::Frame at;
    ASSERT_EQ(GEI_ReplaceBody(&first, KernelObject::OfBody(Block(at, 2, 2, 2)), false), 1);
    at.origin = {1, 0, 0};
    ASSERT_EQ(GEI_ReplaceBody(&later, KernelObject::OfBody(Block(at, 2, 2, 2)), false), 1);
    first.SetColor(Color8(10, 200, 10));
    later.SetColor(Color8(10, 10, 200));
    model_.Append(&first);
    model_.Append(&later);
    std::unique_ptr<SurfClass> plane(plane_New({0, 0, 0}, {0, 0, 1}, 0));
    ASSERT_NE(plane, nullptr);
    plane_SetClipping(*plane, 1);
    clip_.SetSubType(SURF_CLIP);
    link_Add(plane.get(), &clip_, LINK_SURFACE_CLIP, 0, 1);
    GEI_SetErrorReporting(1);
    ASSERT_EQ(clip_.Update(), 1);
    ASSERT_TRUE(clip_.body.IsBody());
    EXPECT_NEAR(AreaOf(clip_), 3 * 2, 1e-6) << "the union of two 2 x 2 squares overlapping by 1";
    EXPECT_TRUE(tvk::isValid(*clip_.body.body));
    EXPECT_EQ(PenOf(clip_), Color8(10, 10, 200));
    EXPECT_EQ(GEI_GetErrorReporting(), 1);

    // Clipping off: no body, still built, reports on.
    plane_SetClipping(*plane, 0);
    EXPECT_EQ(clip_.Update(), 1);
    EXPECT_FALSE(clip_.body.IsBody());
    EXPECT_EQ(GEI_GetErrorReporting(), 1);
    link_RemoveAll(&clip_, 0, 0);
    link_RemoveAll(plane.get(), 0, 0);
}

}  // namespace
}  // namespace torvex::test
