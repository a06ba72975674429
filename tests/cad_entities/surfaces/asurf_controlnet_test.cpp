// The control net of a free B-spline sheet in a fixed view: read from the face
// when its control points are shown, its points the surface's def points, its
// dotted segments along every row and column, a pick on a control point
// hitting it, and moved control points making the face again.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/acis/surfaces/face_services.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/math/matrix3d.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "platform/kernel/geometry/geom_surface.h"
#include "tests/cad_entities/solids/solid_view_fixture.h"

namespace torvex::test {
namespace {

// 4 poles along u (x 0 .. 12) by 3 along v (y 0 .. 8), cubic by quadratic, bent in z.
tvk::geom::SurfaceSplineRecord Net43() {
    tvk::geom::SurfaceSplineRecord r;
    r.degreeU = 3;
    r.degreeV = 2;
    r.countU = 4;
    r.countV = 3;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            r.poles.push_back({4.0 * i, 4.0 * j, (i == 1 || i == 2) && j == 1 ? 3.0 : 0.0});
    r.weights.assign(12, 1.0);
    r.knotsU = {0, 0, 0, 0, 1, 1, 1, 1};
    r.knotsV = {0, 0, 0, 1, 1, 1};
    return r;
}

Pt3D Pole(const tvk::geom::SurfaceSplineRecord& r, int i, int j) {
    const tvk::Point3& p = r.poles[static_cast<size_t>(i * r.countV + j)];
    return Pt3D(p.x, p.y, p.z);
}

// The view's services, recording the dotted segments drawn either way.
class NetServices : public ViewEntServices {
  public:
    using ViewEntServices::ViewEntServices;
    bool OpenGLDraws() const override { return gl; }
    void gl_LineStipple(bool on) override { stipple = on; }
    void draw_PolyLine3D(const Pt3D* points, int count, const LineFont& pen) override {
        ViewEntServices::draw_PolyLine3D(points, count, pen);
        if (count == 2 && stipple)
            segments.emplace_back(points[0], points[1]);
    }
    void draw_DashedLine3D(const Pt3D& a, const Pt3D& b) override { segments.emplace_back(a, b); }
    bool gl = true;
    bool stipple = false;
    std::vector<std::pair<Pt3D, Pt3D>> segments;
};

class SurfaceNet : public SolidViewFixture {
  protected:
    void SetUp() override {
        SolidViewFixture::SetUp();
        const tvk::OpResult sheet = tvk::geom::makeSplineSheet(Net43());
        ASSERT_TRUE(sheet.ok()) << sheet.outcome.message;
        surface_.SetSubType(ASURF_FREE);
        ASSERT_EQ(GEI_ReplaceBody(&surface_, KernelObject::OfBody(sheet.body), true), 1);
    }
    NetServices net_{view_};
    ASurfClass surface_;
};

bool Same(const Pt3D& a, const Pt3D& b) {
    return Pt3D_Distance(a, b) < 1e-9;
}

TEST_F(SurfaceNet, AShownNetHasItsTwelvePointsAndSeventeenDottedSegments) {
    EntServicesScope scope(&net_);
    const tvk::geom::SurfaceSplineRecord want = Net43();
    for (bool gl : {true, false}) {
        SCOPED_TRACE(gl ? "OpenGL" : "2D port");
        net_.gl = gl;
        net_.segments.clear();
        surface_.DrawControlNet();
        ASSERT_NE(surface_.SplineData(), nullptr);
        EXPECT_EQ(surface_.ControlCountU(), 4);
        EXPECT_EQ(surface_.ControlCountV(), 3);
        ASSERT_EQ(surface_.NumDefPts(), 12);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_TRUE(Same(surface_.RefPts(i * 3 + j), Pole(want, i, j))) << i << " " << j;
        // 4 rows of 2 segments and 3 columns of 3, each between neighbouring poles.
        ASSERT_EQ(net_.segments.size(), 17u);
        for (const auto& [a, b] : net_.segments) {
            bool neighbours = false;
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 3; ++j) {
                    const Pt3D p = Pole(want, i, j);
                    if (!Same(a, p))
                        continue;
                    neighbours = (j + 1 < 3 && Same(b, Pole(want, i, j + 1))) ||
                                 (i + 1 < 4 && Same(b, Pole(want, i + 1, j)));
                }
            EXPECT_TRUE(neighbours);
        }
        EXPECT_FALSE(net_.stipple) << "the stipple is turned off again";
    }

    // Draw shows the net only with the control points shown, and only on a free surface.
    ASurfClass other;
    other.SetSubType(ASURF_FACE_COPY);
    GEI_CopyBodyTo(&surface_, &other, true);
    other.Flags().displayOptions = ASURF_SHOW_CONTROL;
    net_.segments.clear();
    other.DrawControlNet();
    EXPECT_TRUE(net_.segments.empty());
    EXPECT_EQ(other.SplineData(), nullptr);
    ASurfClass hidden;
    hidden.SetSubType(ASURF_FREE);
    GEI_CopyBodyTo(&surface_, &hidden, true);
    hidden.Draw(1);
    EXPECT_EQ(hidden.SplineData(), nullptr);
    EXPECT_EQ(hidden.NumDefPts(), 0);
    hidden.Flags().displayOptions = ASURF_SHOW_CONTROL;
    net_.segments.clear();
    hidden.Draw(1);
    EXPECT_EQ(hidden.NumDefPts(), 12);
    EXPECT_EQ(net_.segments.size(), 17u);
}

TEST_F(SurfaceNet, APickOnAControlPointHitsItAndOneBesideThemDoesNot) {
    surface_.Flags().displayOptions = ASURF_SHOW_CONTROL;
    const Pt3D pole = Pole(Net43(), 2, 1);  // raised above the sheet, off its wire
    PickRequest request;
    request.pickVertices = 1;
    request.subElements = 0;
    PickResult hit;
    hit.pointPick = 1;
    std::vector<double> box = BoxAt(pole, 0.1);
    ASSERT_EQ(surface_.Pick(&request, &hit, box.data()), 1);
    EXPECT_EQ(hit.kind, PICK_KIND_VERTEX);
    ASSERT_FALSE(hit.ids.empty());
    EXPECT_EQ(hit.ids.back(), 2 * 3 + 1) << "the control point's index";

    PickResult beside;
    beside.pointPick = 1;
    std::vector<double> away = BoxAt(Pt3D(pole.x + 2, pole.y + 2, pole.z), 0.1);
    EXPECT_EQ(surface_.Pick(&request, &beside, away.data()), 0);

    // Without the control points shown they are not picked.
    surface_.Flags().displayOptions = 0;
    PickResult off;
    off.pointPick = 1;
    EXPECT_EQ(surface_.Pick(&request, &off, box.data()), 0);
}

TEST_F(SurfaceNet, MovedControlPointsMakeTheFaceAgainAndARigidMoveKeepsTheNet) {
    surface_.Flags().displayOptions = ASURF_SHOW_CONTROL;
    ASSERT_EQ(surface_.UpdateControlNet(), 1);
    EXPECT_EQ(surface_.UpdateControlNet(), 0) << "already read";
    const int32_t faceId = surface_.body.body->faceId(0);
    // Control point (1, 1) marked and moved up by 2.
    surface_.SetPointMarks(0, nullptr, 0);
    surface_.AddPointMark(4, 1);
    Matrix3D lift;
    lift.SetIdentity();
    lift.m[3][2] = 2.0;
    lift.SetType(MATRIX3D_TRANSLATION);
    surface_.Transform(1, lift);
    tvk::geom::SurfaceSplineRecord face;
    ASSERT_EQ(GEI_GetFaceSplineData(&surface_, &face), 1);
    const Pt3D moved = Pole(Net43(), 1, 1) + Pt3D(0, 0, 2);
    EXPECT_TRUE(Same(Pole(face, 1, 1), moved));
    EXPECT_TRUE(Same(surface_.RefPts(4), moved));
    EXPECT_TRUE(Same(Pole(face, 2, 1), Pole(Net43(), 2, 1))) << "the other points stay";
    EXPECT_EQ(surface_.body.body->faceId(0), faceId) << "the face keeps its id";

    // A translation moves the def points, the kept data and the face alike.
    surface_.SetPointMarks(0, nullptr, 0);
    Matrix3D shift;
    shift.SetIdentity();
    shift.m[3][0] = 1.0;
    shift.m[3][1] = -3.0;
    shift.m[3][2] = 0.5;
    shift.SetType(MATRIX3D_TRANSLATION);
    surface_.Transform(2, shift);
    ASSERT_EQ(GEI_GetFaceSplineData(&surface_, &face), 1);
    ASSERT_NE(surface_.SplineData(), nullptr);
    for (int k = 0; k < 12; ++k) {
        const Pt3D onFace = Pole(face, k / 3, k % 3);
        EXPECT_TRUE(Same(surface_.RefPts(k), onFace)) << k;
        EXPECT_TRUE(Same(Pole(*surface_.SplineData(), k / 3, k % 3), onFace)) << k;
    }
    EXPECT_TRUE(Same(surface_.RefPts(4), moved + Pt3D(1.0, -3.0, 0.5)));
}

// The free surface's rebuild reads its net again only when it keeps one or
// shows a display aid; its result says whether the surface has a body.
TEST_F(SurfaceNet, TheRebuildReadsTheNetWhenKeptOrShownAndAnswersForTheBody) {
    EXPECT_EQ(surface_.RegenControlNet(), 1);
    EXPECT_EQ(surface_.SplineData(), nullptr) << "neither kept nor shown: nothing read";
    surface_.Flags().displayOptions = ASURF_SHOW_CONTROL;
    EXPECT_EQ(surface_.RegenControlNet(), 1);
    ASSERT_NE(surface_.SplineData(), nullptr);
    ASSERT_EQ(surface_.NumDefPts(), 12);
    EXPECT_TRUE(Same(surface_.RefPts(4), Pole(Net43(), 1, 1)));
    EXPECT_EQ(surface_.ControlCountU(), 4);
    EXPECT_EQ(surface_.ControlCountV(), 3);
    ASurfClass bare;
    bare.SetSubType(ASURF_FREE);
    EXPECT_EQ(bare.RegenControlNet(), 0) << "no body";
}

}  // namespace
}  // namespace torvex::test
