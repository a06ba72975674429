// Planes laid on picked entities: the normal each kind of entity offers (a
// table over lines alone and among others, the curve kinds, a surface that
// stores its normal, a solid's face by id and a kernel surface's first face
// at fractions on real kernel bodies, and kinds without a plane), and the
// transform tools' loop that asks for a face of one solid.
#include "modeling/workplanecmds/cp_entityplane.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/curves/spline.h"
#include "modeling/cad_entities/curveutils/curve_planes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/shell/app_state.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_fakes.h"
#include "tests/cad_entities/workplane/cp_fakes.h"
#include "tests/workplanecmds/cp_fake_picker.h"

namespace torvex::test {
namespace {

// The planes of curves come from the curve utilities, as in the program.
class CurvePlanes : public CurveServices {
  public:
    int16_t curve_GetPlane(CurveClass& curve, Pt3D* point, Pt3D* normal) override {
        return ::curve_GetPlane(&curve, normal, point);
    }
};

Pt3D Unit(Pt3D v) {
    v.Normalize();
    return v;
}

// The same direction, either sense (a plane's normal may face either way).
void ExpectParallel(const Pt3D& actual, const Pt3D& expected) {
    const Pt3D a = Unit(actual), e = Unit(expected);
    EXPECT_NEAR(std::fabs(a * e), 1.0, 1e-9) << a.x << " " << a.y << " " << a.z;
}

class CPEntityPlanes : public ::testing::Test {
  protected:
    void SetUp() override {
        GEI_ResetIdCounter();
        // A 2 x 2 x 2 block about (10, 0, 0).
        tvk::Frame at;
        at.origin = tvk::Point3{10, 0, 0};
        ASSERT_EQ(GEI_ReplaceBody(&block_, KernelObject::OfBody(tvk::makeBlock(at, 2, 2, 2).body), false), 1);
        ASSERT_EQ(GEI_ReplaceBody(&sheet_, KernelObject::OfBody(tvk::makeBlock(at, 2, 2, 2).body), false), 1);
    }
    // The id of the block's face whose outward normal is n, and its centre.
    int32_t FaceFacing(const Pt3D& n, Pt3D* centre = nullptr) const {
        const tvk::Body& b = *block_.object.body;
        for (int f = 0; f < b.faceCount(); ++f) {
            tvk::Point3 p, m;
            double u0, u1, v0, v1;
            tvk::faceParamRange(b, f, u0, u1, v0, v1);
            tvk::evalFace(b, f, 0.5 * (u0 + u1), 0.5 * (v0 + v1), p, m);
            if (std::abs(m.x - n.x) + std::abs(m.y - n.y) + std::abs(m.z - n.z) < 1e-9) {
                if (centre != nullptr)
                    *centre = Pt3D(p.x, p.y, p.z);
                return b.faceId(f);
            }
        }
        return -1;
    }
    // The outward normal of a kernel body's first face.
    static Pt3D FirstFaceNormal(const FakeBodyEntity& e) {
        const tvk::Body& b = *e.object.body;
        tvk::Point3 p, m;
        double u0, u1, v0, v1;
        tvk::faceParamRange(b, 0, u0, u1, v0, v1);
        tvk::evalFace(b, 0, 0.5 * (u0 + u1), 0.5 * (v0 + v1), p, m);
        return Pt3D(m.x, m.y, m.z);
    }

    AppSettingsScope app_;
    RecordingAcisServices acis_;
    AcisServicesScope acisScope_{&acis_};
    CurvePlanes curves_;
    CurveServicesScope curveScope_{&curves_};
    PlaneFixture f_;
    FakePicker picker_;
    FakeBodyEntity block_{ENT_SOLID};
    FakeBodyEntity sheet_{ENT_ASURF};
};

TEST_F(CPEntityPlanes, EachKindOffersItsNormal) {
    const Pt3D a(0, 0, 0), b(3, 4, 0);
    LineClass line(&a, &b);
    const Pt3D poly[3] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 0}};
    LineClass polyline(poly, 3);
    CircleClass circle(Pt3D(1, 1, 1), 2.0, Pt3D(1, 0, 0));
    EllipseClass ellipse(Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 1, 0), 0.0, 360.0, 0.5, 0);
    const Pt3D tilted[4] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 2}, {0, 2, 0}};  // the plane x = z
    SplineClass spline(tilted, 4);
    EntData surface10, surface3, text, point;
    surface10.SetType(ENT_SURF);
    surface10.SetSubType(10);
    surface3.SetType(ENT_SURF);
    surface3.SetSubType(3);
    text.SetType(ENT_TEXT);
    const Pt3D spot(1, 2, 3);
    PointClass pointEntity(&spot);
    MeshClass mesh;
    picker_.storedSurface = &surface10;
    picker_.storedNormal = Pt3D(0, 0, -7);

    Pt3D faceCentre;
    const int32_t top = FaceFacing(Pt3D(0, 0, 1), &faceCentre);
    const int32_t side = FaceFacing(Pt3D(1, 0, 0));
    ASSERT_GE(top, 0);
    ASSERT_GE(side, 0);

    struct Case {
        const char* name;
        EntData* entity;
        int32_t selected;  // items in the selection
        int32_t face;
        double u, v;
        bool gives;
        Pt3D normal;
        bool exact;  // the normal as it stands (else: its direction)
    };
    const Case cases[] = {
        {"a line alone: its direction", &line, 1, -1, 0, 0, true, {3, 4, 0}, true},
        {"a line among others", &line, 3, -1, 0, 0, false, {}, false},
        {"a three-point line", &polyline, 1, -1, 0, 0, true, {-1, 0, 1}, false},
        {"a circle", &circle, 1, -1, 0, 0, true, {1, 0, 0}, false},
        {"an ellipse", &ellipse, 1, -1, 0, 0, true, {0, 1, 0}, false},
        {"a spline", &spline, 1, -1, 0, 0, true, {1, 0, -1}, false},
        {"a surface storing its normal", &surface10, 1, -1, 0, 0, true, {0, 0, -7}, true},
        {"a surface of another subtype", &surface3, 1, -1, 0, 0, false, {}, false},
        {"a solid's top face by id", &block_, 1, top, 1000.5, 1000.5, true, {0, 0, 1}, true},
        {"a solid's side face by id", &block_, 1, side, 1000.25, 1000.75, true, {1, 0, 0}, true},
        {"a solid without that face", &block_, 1, 4242, 0.5, 0.5, false, {}, false},
        {"a kernel surface at fractions", &sheet_, 1, -1, 0.25, 0.75, true, FirstFaceNormal(sheet_), true},
        {"a text", &text, 1, -1, 0, 0, false, {}, false},
        {"a point", &pointEntity, 1, -1, 0, 0, false, {}, false},
        {"a mesh", &mesh, 1, -1, 0, 0, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picker_.selected.assign(static_cast<std::size_t>(c.selected), CPPickItem{});
        Pt3D n(9, 9, 9);
        ASSERT_EQ(cp_EntityNormal(c.entity, c.face, c.u, c.v, &n), c.gives);
        if (!c.gives)
            continue;
        if (c.exact)
            ExpectPt(n, c.normal, 1e-12);
        else
            ExpectParallel(n, c.normal);
    }
    EXPECT_FALSE(cp_EntityNormal(nullptr, -1, 0, 0, nullptr));
}

CPPickItem Item(EntData* e, int32_t face, const Pt3D& at) {
    CPPickItem item;
    item.entity = e;
    item.faceId = face;
    item.point = at;
    item.u = 1000.5;
    item.v = 1000.5;
    return item;
}

TEST_F(CPEntityPlanes, ASolidsFaceIsAskedForUntilTheSolidIsPicked) {
    FakeBodyEntity other{ENT_SOLID};
    ASSERT_EQ(
        GEI_ReplaceBody(&other, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{}, 1, 1, 1).body), false), 1);
    Pt3D centre;
    const int32_t side = FaceFacing(Pt3D(1, 0, 0), &centre);
    const Pt3D at(11, 0.25, -0.5);
    picker_.Add({Item(&other, 1, Pt3D(0, 0, 0.5))});  // another solid: ignored
    picker_.Add({Item(&block_, side, at)});
    double u = 0, v = 0;
    EXPECT_EQ(cp_PlaneFromSolidFace(&block_, &u, &v), side);
    EXPECT_EQ(picker_.picks, 2);
    EXPECT_DOUBLE_EQ(u, 1000.5);
    // The plane lies on the face, its origin at the pick, and is active.
    ExpectPt(f_.active.Origin(), at, 1e-12);
    ExpectPt(f_.active.Normal(), Pt3D(1, 0, 0), 1e-12);
    EXPECT_NEAR(f_.active.XAxis() * Pt3D(1, 0, 0), 0, 1e-12);
    CPClass* current = cp_GetCurrentPlane(false);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(f_.active.GetId(), current->GetId());
    EXPECT_EQ(picker_.clears, 1);
}

TEST_F(CPEntityPlanes, EscWhileAskingForAFaceChangesNothing) {
    f_.active.SetAxes(Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(1, 2, 3));
    picker_.AddLeave();
    double u = 7, v = 7;
    EXPECT_EQ(cp_PlaneFromSolidFace(&block_, &u, &v), -1);
    EXPECT_EQ(cp_GetCurrentPlane(false), nullptr);
    ExpectPt(f_.active.Origin(), Pt3D(1, 2, 3), 0);
    ExpectPt(f_.active.Normal(), Pt3D(1, 0, 0), 0);
    EXPECT_DOUBLE_EQ(u, 7);
    EXPECT_TRUE(f_.services.messages.empty());
}

}  // namespace
}  // namespace torvex::test
