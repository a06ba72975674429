// Views derived from a parent view (see auxview.h): the detail solid and the camera of an
// auxiliary view.
#include <algorithm>
#include <cmath>

#include "modeling/cad_entities/views/auxview.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"

namespace {

// How far an auxiliary view's eye stands from its fold line.
constexpr double kAuxiliaryEyeDistance = 300.0;
// The detail cylinder reaches this share of the solids' size past them on each side.
constexpr double kDetailReach = 0.1;

double Length(const Pt3D& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

}  // namespace

tvk::OpResult auxview_DetailSolidBody(const std::vector<tvk::BodyPtr>& solids, const Pt3D& centre,
                                      const Pt3D& normal, double radius) {
    tvk::OpResult result;
    const double n = Length(normal);
    if (solids.empty() || !solids.front() || !(radius > 0) || !(n > 0)) {
        result.outcome = tvk::Outcome::failure(tvk::Code::invalidArgument, "detail solid: nothing to cut");
        return result;
    }
    const Pt3D unit(normal.x / n, normal.y / n, normal.z / n);
    // The union first, then how far it reaches along the normal from the circle's plane.
    tvk::BodyPtr united = solids.front();
    if (solids.size() > 1) {
        std::vector<const tvk::Body*> tools;
        for (size_t i = 1; i < solids.size(); ++i) {
            if (solids[i])
                tools.push_back(solids[i].get());
        }
        tvk::OpResult u = tvk::booleanOp(tvk::BooleanKind::unite, *united, tools);
        if (!u.ok())
            return u;
        united = u.body;
    }
    const tvk::Box3 box = tvk::boundingBox(*united);
    if (box.empty) {
        result.outcome =
            tvk::Outcome::failure(tvk::Code::invalidArgument, "detail solid: the solids are empty");
        return result;
    }
    double low = 0, high = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const Pt3D p((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                     (corner & 4) ? box.max.z : box.min.z);
        const double along =
            (p.x - centre.x) * unit.x + (p.y - centre.y) * unit.y + (p.z - centre.z) * unit.z;
        low = std::min(low, along);
        high = std::max(high, along);
    }
    const double reach = kDetailReach * std::max(high - low, radius) + radius;
    low -= reach;
    high += reach;
    const tvk::Point3 base{centre.x + unit.x * low, centre.y + unit.y * low, centre.z + unit.z * low};
    const tvk::Point3 top{centre.x + unit.x * high, centre.y + unit.y * high, centre.z + unit.z * high};
    // Any direction across the axis serves as the cylinder's first cross axis.
    const Pt3D helper = std::abs(unit.x) < 0.9 ? Pt3D(1, 0, 0) : Pt3D(0, 1, 0);
    const Pt3D across = unit ^ helper;
    const tvk::OpResult cylinder =
        tvk::makeCylinderCone(base, top, radius, radius, radius, {across.x, across.y, across.z});
    if (!cylinder.ok())
        return cylinder;
    return tvk::booleanOp(tvk::BooleanKind::intersect, *united, {cylinder.body.get()});
}

bool auxview_AuxiliaryCamera(const Pt3D& parentDirection, const Pt3D& a, const Pt3D& b, bool reversed,
                             AuxViewCamera* out) {
    if (out == nullptr)
        return false;
    const Pt3D fold = b - a;
    Pt3D n = parentDirection ^ fold;
    const double ln = Length(n), lf = Length(fold);
    if (!(ln > 1e-12) || !(lf > 1e-12))
        return false;
    n = n * (1.0 / ln);
    if (reversed)
        n = n * -1.0;
    out->target = a;
    out->eye = a + n * kAuxiliaryEyeDistance;
    out->up = fold * (1.0 / lf);
    return true;
}
