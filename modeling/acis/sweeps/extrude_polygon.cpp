// Polygon profiles of the feature bodies (see extrude.h): the outline of a polygon
// of points, checked before it is covered, and the member curves of a polygon of curves.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/sweeps/extrude.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/curve_geom_entity.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/math/outline.h"
#include "platform/kernel/geometry/face_ops.h"
#include "platform/kernel/geometry/geom.h"

namespace {

// Corners closer than this are one corner: the polyline wire merges them the same way.
constexpr double kCornerTolerance = tvk::geom::kPolylineMergeDistance;
// Member curves meet when their ends lie this close (the chain tolerance of the curves).
constexpr double kChainTolerance = 1e-4;

struct Problem {
    uint32_t text = 0;
    const char* fallback = "";
};

constexpr Problem kTooFewCorners{GEI_TEXT_POLYGON_CORNERS,
                                 "A polygon profile needs at least three corners that are not on one line"};
constexpr Problem kNotPlanar{GEI_TEXT_POLYGON_NOT_PLANAR,
                             "The corners of the polygon profile do not lie in one plane"};
constexpr Problem kCrosses{GEI_TEXT_POLYGON_CROSSES,
                           "The outline of the polygon profile crosses or touches itself"};
constexpr Problem kBadCurves{GEI_TEXT_POLYGON_CURVES,
                             "The curves of the polygon profile do not close one planar outline"};

double Distance(const Pt3D& a, const Pt3D& b) {
    const Pt3D d = a - b;
    return std::sqrt(d * d);
}

// 2D helpers on points already in the polygon's plane.
struct P2 {
    double x, y;
};

double Cross(const P2& o, const P2& a, const P2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double PointSegmentDistance(const P2& p, const P2& a, const P2& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// The distance between two segments: 0 when they cross.
double SegmentDistance(const P2& a, const P2& b, const P2& c, const P2& d) {
    const double d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return 0.0;
    return std::min({PointSegmentDistance(a, c, d), PointSegmentDistance(b, c, d),
                     PointSegmentDistance(c, a, b), PointSegmentDistance(d, a, b)});
}

// True when an edge of the closed outline meets an edge it does not share a corner with,
// or folds back onto the edge before it.
bool TouchesItself(const std::vector<P2>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const P2 &a = p[i], &b = p[(i + 1) % n];
        for (size_t j = i + 1; j < n; ++j) {
            const P2 &c = p[j], &d = p[(j + 1) % n];
            const bool next = j == i + 1, previous = i == 0 && j == n - 1;
            if (next) {
                // b is shared: a fold back puts d on the first edge or a on the second.
                if (PointSegmentDistance(d, a, b) < kCornerTolerance ||
                    PointSegmentDistance(a, c, d) < kCornerTolerance)
                    return true;
            } else if (previous) {
                // a is shared (d == a).
                if (PointSegmentDistance(c, a, b) < kCornerTolerance ||
                    PointSegmentDistance(b, c, d) < kCornerTolerance)
                    return true;
            } else if (SegmentDistance(a, b, c, d) < kCornerTolerance) {
                return true;
            }
        }
    }
    return false;
}

// The distinct corners of a polygon of points and its unit normal (Newell's method:
// it follows the winding of the corners); a problem when they make no face.
bool PointOutline(const KernelPolygonProfile& polygon, std::vector<Pt3D>* corners, Pt3D* normal,
                  Problem* problem) {
    std::vector<Pt3D> points;
    *problem = kTooFewCorners;
    if (!polygon.PolygonPoints(&points))
        return false;
    corners->clear();
    for (const Pt3D& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
        if (corners->empty() || Distance(p, corners->back()) > kCornerTolerance)
            corners->push_back(p);
    }
    while (corners->size() > 1 && Distance(corners->front(), corners->back()) <= kCornerTolerance)
        corners->pop_back();
    const size_t n = corners->size();
    if (n < 3)
        return false;
    Pt3D sum, centre;
    double size = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const Pt3D& a = (*corners)[i];
        const Pt3D& b = (*corners)[(i + 1) % n];
        sum.x += (a.y - b.y) * (a.z + b.z);
        sum.y += (a.z - b.z) * (a.x + b.x);
        sum.z += (a.x - b.x) * (a.y + b.y);
        centre = centre + a;
        size = std::max(size, Distance(a, (*corners)[0]));
    }
    centre = centre * (1.0 / static_cast<double>(n));
    // Twice the enclosed area: below the tolerance times the size, the outline is thinner
    // than the tolerance (its corners lie on one line).
    const double twiceArea = std::sqrt(sum * sum);
    if (twiceArea <= kCornerTolerance * size)
        return false;
    *normal = sum * (1.0 / twiceArea);
    *problem = kNotPlanar;
    for (const Pt3D& p : *corners)
        if (std::fabs((p - centre) * *normal) > kCornerTolerance)
            return false;
    // The corners in the plane's own axes.
    const Pt3D& nn = *normal;
    Pt3D u = std::fabs(nn.x) < 0.9 ? Pt3D(1, 0, 0) ^ nn : Pt3D(0, 1, 0) ^ nn;
    u = u * (1.0 / std::sqrt(u * u));
    const Pt3D v = nn ^ u;
    std::vector<P2> flat;
    flat.reserve(n);
    for (const Pt3D& p : *corners)
        flat.push_back({(p - centre) * u, (p - centre) * v});
    *problem = kCrosses;
    return !TouchesItself(flat);
}

// The member curves of a polygon of curves, in link order.
std::vector<EntData*> MemberCurves(EntData* polygon) {
    std::vector<EntData*> members;
    EntData* member = nullptr;
    for (int n = 1; link_FindParent(polygon->LinkHead(), LINK_POLYGON, n, &member) && member != nullptr; ++n)
        members.push_back(member);
    return members;
}

// The plane normal of the member curves' chain: the normal a chain of curve profiles has.
bool MembersNormal(const std::vector<EntData*>& members, Pt3D* normal) {
    std::vector<std::unique_ptr<CurveGeomEntity>> geometry;
    std::vector<const GeomEntity*> entities;
    for (EntData* member : members) {
        auto* curve = dynamic_cast<CurveClass*>(member);
        if (curve == nullptr)
            return false;
        geometry.push_back(std::make_unique<CurveGeomEntity>(*curve));
        entities.push_back(geometry.back().get());
    }
    return !entities.empty() &&
           GEOM_CurvesPlaneNormal(entities.data(), static_cast<int>(entities.size()), normal);
}

bool IsCurvePolygon(const KernelPolygonProfile& polygon) {
    return polygon.PolygonSubtype() == GEI_POLYGON_OF_CURVES;
}

}  // namespace

int16_t GEI_ProfileWires(EntData* profile, std::vector<tvk::BodyPtr>* wires) {
    if (profile == nullptr || wires == nullptr)
        return 0;
    wires->clear();
    const KernelPolygonProfile* polygon = GEI_PolygonOf(profile);
    if (polygon == nullptr) {
        tvk::BodyPtr wire;
        if (!GEI_MakeCurveWire(profile, &wire))
            return 0;
        wires->push_back(wire);
        return 1;
    }
    if (IsCurvePolygon(*polygon)) {
        for (EntData* member : MemberCurves(profile)) {
            tvk::BodyPtr wire;
            if (!GEI_MakeCurveWire(member, &wire)) {
                wires->clear();
                return 0;
            }
            wires->push_back(wire);
        }
        return wires->empty() ? 0 : 1;
    }
    std::vector<Pt3D> corners;
    Pt3D normal;
    Problem problem;
    if (!PointOutline(*polygon, &corners, &normal, &problem))
        return 0;
    corners.push_back(corners.front());
    std::vector<tvk::Point3> points;
    points.reserve(corners.size());
    for (const Pt3D& p : corners)
        points.push_back({p.x, p.y, p.z});
    const tvk::OpResult wire = tvk::geom::makePolylineWire(points, true);
    if (!wire.ok() || wire.body->edgeCount() < 3)
        return 0;
    wires->push_back(wire.body);
    return 1;
}

int16_t GEI_CoverProfileWires(const std::vector<tvk::BodyPtr>& wires, const Pt3D& normal,
                              tvk::BodyPtr* sheet) {
    if (sheet == nullptr || wires.empty())
        return 0;
    if (wires.size() == 1)
        return GEI_CoverWireFace(wires.front(), normal, sheet);
    const tvk::OpResult covered =
        tvk::coverPlanarEdges(wires, {normal.x, normal.y, normal.z}, kChainTolerance);
    if (!covered.ok() || covered.body->faceCount() != 1)
        return 0;
    *sheet = covered.body;
    return 1;
}

int GEI_PolygonProfileNormal(EntData* profile, Pt3D* normal) {
    const KernelPolygonProfile* polygon = GEI_PolygonOf(profile);
    if (polygon == nullptr || normal == nullptr)
        return 0;
    if (IsCurvePolygon(*polygon))
        return MembersNormal(MemberCurves(profile), normal) ? 1 : 0;
    std::vector<Pt3D> corners;
    Problem problem;
    return PointOutline(*polygon, &corners, normal, &problem) ? 1 : 0;
}

int16_t GEI_CheckPolygonProfile(EntData* profile, EntData* solid) {
    const KernelPolygonProfile* polygon = GEI_PolygonOf(profile);
    if (polygon == nullptr)
        return 1;
    Problem problem;
    Pt3D normal;
    bool usable = false;
    if (IsCurvePolygon(*polygon)) {
        problem = kBadCurves;
        std::vector<tvk::BodyPtr> wires;
        tvk::BodyPtr sheet;
        usable = MembersNormal(MemberCurves(profile), &normal) && GEI_ProfileWires(profile, &wires) &&
                 GEI_CoverProfileWires(wires, normal, &sheet);
    } else {
        std::vector<Pt3D> corners;
        usable = PointOutline(*polygon, &corners, &normal, &problem);
    }
    if (usable)
        return 1;
    const std::string text = acis_Text(problem.text, problem.fallback);
    GEI_ReportError(GEI_Refusal(tvk::Code::invalidArgument, text), solid, text.c_str());
    return 0;
}
