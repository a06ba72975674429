// The primitive solids' kernel operations (see primitive_bodies.h).
#include "modeling/acis/features/primitive_bodies.h"

#include "modeling/acis/session/link.h"
#include "modeling/acis/session/report.h"
#include "platform/kernel/features/primitives.h"

namespace {

// Converts the caller's points and axes into the kernel's own types, calls one kernel builder for
// the shape, and passes the result through Give, the one place where a body reaches the entity.
// The entry points test no size, axis or side count themselves, so a bad argument shows up only as
// a failed kernel outcome. Nothing is kept between calls.
tvk::Point3 P(const Pt3D& p) {
    return {p.x, p.y, p.z};
}

// The axes go over as given, neither normalised nor made perpendicular here.
tvk::Frame FrameOf(const Pt3D& centre, const Pt3D& xAxis, const Pt3D& yAxis) {
    tvk::Frame f;
    f.origin = P(centre);
    f.xAxis = P(xAxis);
    f.yAxis = P(yAxis);
    return f;
}

// Takes the result as an rvalue because its body is moved into the replacement. A kernel failure
// is reported here; an answer other than 1 from GEI_ReplaceBody just becomes 0.
int16_t Give(EntData* entity, tvk::OpResult&& made) {
    if (!made.ok()) {
        GEI_ReportError(made.outcome, entity, nullptr);
        return 0;
    }
    return GEI_ReplaceBody(entity, KernelObject::OfBody(std::move(made.body)), false) == 1 ? 1 : 0;
}

}  // namespace

int16_t ACIS_MakeSphere(EntData* entity, const Pt3D& centre, double radius) {
    return Give(entity, tvk::makeSphere(P(centre), radius));
}

int16_t ACIS_MakeBlock(EntData* entity, const Pt3D& centre, const Pt3D& xAxis, const Pt3D& yAxis,
                       double sizeX, double sizeY, double sizeZ) {
    return Give(entity, tvk::makeBlock(FrameOf(centre, xAxis, yAxis), sizeX, sizeY, sizeZ));
}

int16_t ACIS_MakeCylinderCone(EntData* entity, const Pt3D& base, const Pt3D& top, double radiusX,
                              double radiusY, double topRadius, const Pt3D& majorPoint) {
    // The kernel takes the major direction as a vector from the base, not as a point: base (1,0,0)
    // with majorPoint (4,0,0) passes (3,0,0).
    return Give(entity,
                tvk::makeCylinderCone(P(base), P(top), radiusX, radiusY, topRadius, P(majorPoint - base)));
}

int16_t ACIS_MakePrism(EntData* entity, const Pt3D& centre, const Pt3D& xAxis, const Pt3D& yAxis,
                       double height, double radiusX, double radiusY, int sides) {
    return Give(entity, tvk::makePrism(FrameOf(centre, xAxis, yAxis), height, radiusX, radiusY, sides));
}

int16_t ACIS_MakePyramid(EntData* entity, const Pt3D& centre, const Pt3D& xAxis, const Pt3D& yAxis,
                         double height, double radiusX, double radiusY, double topRadius, int sides) {
    return Give(entity,
                tvk::makePyramid(FrameOf(centre, xAxis, yAxis), height, radiusX, radiusY, topRadius, sides));
}

int16_t ACIS_MakeTorus(EntData* entity, const Pt3D& centre, const Pt3D& xAxis, const Pt3D& yAxis,
                       double major, double minor) {
    return Give(entity, tvk::makeTorus(FrameOf(centre, xAxis, yAxis), major, minor));
}

int16_t ACIS_MakeEllipsoid(EntData* entity, const Pt3D& centre, const Pt3D& xAxis, const Pt3D& yAxis,
                           double radiusX, double radiusY, double radiusZ) {
    return Give(entity, tvk::makeEllipsoid(FrameOf(centre, xAxis, yAxis), radiusX, radiusY, radiusZ));
}

int16_t ACIS_MakeSlab(EntData* entity, const std::vector<Pt3D>& outline, const Pt3D& sweep,
                      double draftDegrees) {
    // The points keep the outline's order, and no closing point is added.
    std::vector<tvk::Point3> points;
    points.reserve(outline.size());
    for (const Pt3D& p : outline)
        points.push_back(P(p));
    return Give(entity, tvk::makeSlab(points, P(sweep), draftDegrees));
}
