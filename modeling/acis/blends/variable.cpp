// Fixed-width, elliptical and variable-radius blends (see variable.h).
#include "modeling/acis/blends/variable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/booleans/boolean_bodies.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/report.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/geometry/geom_slice.h"

namespace {

tvk::Outcome Failed(uint32_t text, const char* fallback) {
    return GEI_Refusal(tvk::Code::failed, acis_Text(text, fallback));
}

tvk::Outcome NoEdges() {
    return Failed(GEI_TEXT_BLEND_NO_EDGES, "The blend has no edges to round");
}

tvk::Outcome EdgeGone() {
    return Failed(GEI_TEXT_BLEND_EDGE_GONE, "An edge of the blend is no longer on the solid");
}

tvk::Outcome Elliptical() {
    return Failed(GEI_TEXT_ELLIPTICAL_BLEND, "Elliptical blends cannot be made by this modeller");
}

tvk::Point3 P(const Pt3D& p) {
    return {p.x, p.y, p.z};
}

Pt3D Q(const tvk::Point3& p) {
    return {p.x, p.y, p.z};
}

double Length(const Pt3D& v) {
    return std::sqrt(v * v);
}

// A vector shorter than 1e-14 comes back as a default Pt3D, so the division never runs on a length
// near zero.
Pt3D Unit(const Pt3D& v) {
    const double l = Length(v);
    return l < 1e-14 ? Pt3D() : v * (1.0 / l);
}

// The feature's n-th parent (1 or 2), or null.
EntData* Parent(EntData* feature, int n) {
    // Both slots start null and the result of GEI_BlendParents is not looked at, so callers must
    // test the returned pointer. `n` is used as an index unchecked and has to be 1 or 2.
    EntData* parents[2] = {nullptr, nullptr};
    GEI_BlendParents(feature, &parents[0], &parents[1]);
    return parents[n - 1];
}

// The vertices where two or more of the edges meet, in the order met the second time.
std::vector<int> SharedVertices(const tvk::Body& body, const std::vector<int>& edges) {
    std::vector<int> seen, shared;
    for (int e : edges) {
        const auto ends = body.edgeVertices(e);
        // A closed edge starts and ends at the same vertex and is counted once; otherwise a single
        // circle would report a corner with itself. For edges with ends (1,2), (2,3) and (3,1) the
        // result is 2, 3, 1.
        for (int i = 0; i < (ends[0] == ends[1] ? 1 : 2); ++i) {
            const int v = ends[i];
            if (std::find(seen.begin(), seen.end(), v) == seen.end())
                seen.push_back(v);
            else if (std::find(shared.begin(), shared.end(), v) == shared.end())
                shared.push_back(v);
        }
    }
    return shared;
}

// Runs a kernel operation on the working body and takes its result.
tvk::Outcome Take(const tvk::OpResult& r, tvk::BodyPtr* body) {
    // A result can be unusable although its outcome reads as success. That case is turned into a
    // failure here, because callers test only the outcome and would otherwise go on as if *body
    // had been replaced. On any failure *body keeps its old value.
    if (!r.ok())
        return r.outcome.ok()
                   ? GEI_TextRefusal(
                         tvk::Code::failed, 6085,
                         "The blend could not be made: try a smaller radius, or blend fewer edges at once.")
                   : r.outcome;
    *body = r.body;
    return tvk::Outcome::success();
}

}  // namespace

// ---- fixed width and elliptical ---------------------------------------------------------

tvk::Outcome GEI_FixedWidthOnChain(tvk::BodyPtr* body, const EdgeSet& edges, double width, int16_t section) {
    if (body == nullptr || !*body || edges.empty())
        return NoEdges();
    // A nonzero `section` makes a flat chamfer and zero makes a round, both of the given width.
    // GEI_BlendAsChordWidth uses the round with width sqrt(2 r r), so radius 5 arrives here as
    // about 7.07.
    if (section != 0)
        return Take(tvk::chamferFixedWidth(**body, edges, width), body);
    return Take(tvk::filletFixedWidth(**body, edges, width), body);
}

tvk::Outcome GEI_EllipticalOnChain(tvk::BodyPtr* /*body*/, const EdgeSet& /*edges*/, double /*r1*/,
                                   double /*r2*/) {
    return Elliptical();
}

tvk::Outcome GEI_FixedWidthAtCorners(EntData* feature, tvk::BodyPtr* body,
                                     const std::vector<int>& sharedVertices, int16_t section) {
    // The shared vertices only decide whether there is a corner to make; the edges themselves are
    // resolved again from the records. All of them go to the kernel in one call, since edges
    // blended one by one would not be treated together where they meet.
    if (body == nullptr || !*body || sharedVertices.empty())
        return NoEdges();
    std::vector<int> edges;
    std::vector<tvk::FilletContour> contours;
    for (const BlendRecord& r : GEI_BlendRecordsOf(feature)) {
        const int e = GEI_ResolveRecordEdge(**body, r);
        if (e < 0)
            continue;
        edges.push_back(e);
        tvk::FilletContour c;
        tvk::Outcome why;
        // Only rounds need a contour, each built from its own record's width. Chamfers take the
        // edge list further down, so their contours stay default and are not read.
        if (section == 0 && !tvk::fixedWidthContour(**body, e, r.value1, c, why))
            return why;
        contours.push_back(std::move(c));
    }
    if (edges.empty())
        return NoEdges();
    if (section != 0) {
        // One chamfer call for every edge: only one width goes in; differing widths are
        // made one record at a time by the caller's fallback.
        const std::vector<BlendRecord> records = GEI_BlendRecordsOf(feature);
        // The widths are compared exactly with the first one: 2, 2, 3 is refused at the third
        // record. The refusal is an ordinary failure, not a stop, so GEI_BlendFixedWidth carries
        // on record by record.
        for (const BlendRecord& r : records) {
            if (r.value1 != records.front().value1)
                return GEI_TextRefusal(tvk::Code::failed, 6087,
                                       "Chamfers of different widths meet at a corner");
        }
        return Take(tvk::chamferFixedWidth(**body, edges, records.front().value1), body);
    }
    return Take(tvk::filletContours(**body, contours), body);
}

tvk::Outcome GEI_EllipticalAtCorners(EntData* /*feature*/, tvk::BodyPtr* /*body*/,
                                     const std::vector<int>& /*sharedVertices*/) {
    return Elliptical();
}

// Tries all edges in one kernel call when some of them share a vertex, then falls back to one
// record at a time. Both ways work on their own body pointer, so *body changes only when a whole
// way has succeeded and a caller never receives a half-blended solid.
tvk::Outcome GEI_BlendFixedWidth(EntData* feature, tvk::BodyPtr* body, int16_t section) {
    if (body == nullptr || !*body)
        return NoEdges();
    const std::vector<BlendRecord> records = GEI_BlendRecordsOf(feature);
    std::vector<int> edges;
    for (const BlendRecord& r : records) {
        const int e = GEI_ResolveRecordEdge(**body, r);
        // Two records may resolve to the same edge. Kept twice, its two ends would look like
        // shared vertices and start the corner attempt without a real corner.
        if (e >= 0 && std::find(edges.begin(), edges.end(), e) == edges.end())
            edges.push_back(e);
    }
    if (edges.empty())
        return NoEdges();
    const tvk::BodyPtr backup = *body;
    const std::vector<int> corners = SharedVertices(**body, edges);
    if (!corners.empty()) {
        tvk::BodyPtr work = backup;
        const tvk::Outcome o = GEI_FixedWidthAtCorners(feature, &work, corners, section);
        if (o) {
            *body = work;
            return o;
        }
        // Any failure other than a stop by the user falls through to the record-by-record way,
        // which starts again from the untouched backup.
        if (GEI_WasStopped(o))
            return o;
    }
    // One record after the other, each on the body the one before left: its edge is
    // found again by id or by its faces.
    tvk::BodyPtr work = backup;
    // Starting from a failure means that when every record is skipped in the loop, the function
    // returns the "no edges" message instead of success with an unchanged body.
    tvk::Outcome result = NoEdges();
    for (const BlendRecord& r : records) {
        // Edge numbers are positions on one particular body, so those gathered above cannot be
        // reused once `work` has been replaced. Each record is therefore resolved against the
        // current body.
        const int e = GEI_ResolveRecordEdge(*work, r);
        if (e < 0) {
            // Rounded away by an earlier record's chain, or gone: nothing left to round here.
            continue;
        }
        result = GEI_FixedWidthOnChain(&work, {e}, r.value1, section);
        if (!result)
            return result;
    }
    if (result)
        *body = work;
    return result;
}

// GEI_BuildEdgeBlend comes here when D3 is neither 0 nor 1. The refusal does not depend on
// tolerances, so the loosened retry gets the same answer and the message is reported with the
// feature.
tvk::Outcome GEI_BlendElliptical(EntData* /*feature*/, tvk::BodyPtr* /*body*/) {
    return Elliptical();
}

// ---- two ends -------------------------------------------------------------------------------

tvk::Outcome GEI_BlendTwoEnds(EntData* feature, tvk::BodyPtr* body) {
    if (body == nullptr || !*body)
        return NoEdges();
    KernelFeatureSolid* f = GEI_FeatureOf(feature);
    double r1 = 0.0, r2 = 0.0;
    std::vector<int> edges;
    for (const BlendRecord& r : GEI_BlendRecordsOf(feature)) {
        // One pair of radii serves all the edges. Each record overwrites the pair, so the last
        // record decides it, even when its own edge is not found.
        r1 = r.value1;
        r2 = r.value2;
        const int e = GEI_ResolveRecordEdge(**body, r);
        if (e >= 0 && std::find(edges.begin(), edges.end(), e) == edges.end())
            edges.push_back(e);
    }
    // Only mode 4 has a second radius of its own. With values 3 and 6 it runs from 3 to 6; in
    // other modes, where this function serves as a fallback for ordinary rounds, it becomes 3 to
    // 3, a constant radius.
    if (f == nullptr || f->FeatureFieldRefs().S1 != 4)
        r2 = r1;
    if (edges.empty())
        return NoEdges();
    return Take(tvk::filletTwoRadii(**body, edges, r1, r2), body);
}

// ---- radius points --------------------------------------------------------------------------

tvk::Outcome GEI_MakePointRadiusLaw(EntData* feature, double scale, const tvk::Body& body,
                                    tvk::FilletContour* law) {
    // Here a record is a radius point, not an edge to round: `pointEdgeId` names its edge,
    // `value2` its place along that edge and `value1` its radius. The body must be owned by a
    // shared pointer, because shared_from_this is called on it below.
    if (law == nullptr)
        return NoEdges();
    struct Point {
        int edge;
        double place;
        double radius;
    };
    std::vector<Point> points;
    // Point i is the record whose key is i + 1.
    const std::vector<BlendRecord> records = GEI_BlendRecordsOf(feature);
    // Points are taken in the order of their keys, not of their storage: records with keys 3, 1, 2
    // are read as the second, the third, then the first. A number no record carries is skipped,
    // and the first record wins if two share a key.
    for (size_t i = 0; i < records.size(); ++i) {
        const auto r = std::find_if(records.begin(), records.end(), [&](const BlendRecord& x) {
            return x.key == static_cast<int32_t>(i) + 1;
        });
        if (r == records.end())
            continue;
        // A single lost edge fails the whole law, since leaving its point out would quietly change
        // the radius along the rest of the blend.
        const int e = body.findEdge(r->pointEdgeId);
        if (e < 0)
            return EdgeGone();
        // The radius is a length and must shrink or grow with the body; the place is a relative
        // position and stays as it is.
        points.push_back({e, r->value2, r->value1 * scale});
    }
    if (points.empty())
        return NoEdges();
    const bool oneEdge = std::all_of(points.begin(), points.end(),
                                     [&](const Point& p) { return p.edge == points.front().edge; });
    *law = {};
    law->edge = points.front().edge;
    for (const Point& p : points) {
        tvk::RadiusStation s;
        s.radius = p.radius;
        // The two kinds of station are not mixed: either every point is turned into a position in
        // space, or every point keeps its edge and its place on it. In the first case a place
        // outside 0 to 1 is pulled to the nearer end, so 1.2 is evaluated at 1.
        if (oneEdge) {
            // On one edge: by position, the point of the edge at that place.
            const auto curve = tvk::geom::CurveEdge::make(body.shared_from_this(), p.edge);
            tvk::Point3 at;
            if (!curve || !curve->evaluate(std::clamp(p.place, 0.0, 1.0), &at, nullptr))
                return EdgeGone();
            s.place = tvk::RadiusStation::Place::nearPoint;
            s.point = at;
        } else {
            s.place = tvk::RadiusStation::Place::onEdge;
            s.edge = p.edge;
            s.along = p.place;
        }
        law->stations.push_back(s);
    }
    return tvk::Outcome::success();
}

tvk::Outcome GEI_BlendPointRadii(EntData* feature, tvk::BodyPtr* body, double scale) {
    if (body == nullptr)
        return NoEdges();
    // The work is done on a new copy of the first parent's body, not on the body passed in, which
    // is only replaced once everything has succeeded.
    EntData* parent = Parent(feature, 1);
    if (parent == nullptr)
        return Failed(GEI_TEXT_BLEND_NO_SOLID, "The blend has no solid to round");
    tvk::BodyPtr work;
    if (!GEI_CopyBody(parent, &work))
        return Failed(GEI_TEXT_BLEND_NO_SOLID, "The blend has no solid to round");
    if (feature->IsSubType() == 211)
        return Failed(GEI_TEXT_VARIABLE_CHAMFER,
                      "A chamfer whose distance varies along the edge cannot be made");
    // The body is scaled before the law is built, because the law may take points in space from
    // it. With scale 0.1 a radius of 5 becomes 0.5 on a body a tenth the size, and scaling by 10
    // afterwards brings both back.
    if (scale != 1.0)
        GEI_ScaleBodyInPlace(&work, scale);
    tvk::FilletContour law;
    const tvk::Outcome o = GEI_MakePointRadiusLaw(feature, scale, *work, &law);
    if (!o)
        return o;
    const tvk::OpResult r = tvk::filletContours(*work, {&law, 1});
    // Take is used here only to turn the failed result into an outcome; it leaves `work` alone.
    if (!r.ok())
        return Take(r, &work);
    work = r.body;
    if (scale != 1.0)
        GEI_ScaleBodyInPlace(&work, 1.0 / scale);
    *body = work;
    return tvk::Outcome::success();
}

// ---- radius graph ---------------------------------------------------------------------------

bool GEI_CurveRadiusStations(const KernelObject& curve, std::vector<tvk::RadiusStation>* stations) {
    // Reads the curve as a graph: x is the distance along the blend and y the radius there, while
    // z is ignored. On a false return *stations may have been emptied or partly filled, so it must
    // not be used.
    if (!curve || stations == nullptr)
        return false;
    const auto edge =
        tvk::geom::CurveEdge::make(curve.body, curve.kind == tvk::TopoKind::edge ? curve.index : 0);
    if (!edge)
        return false;
    // 21 samples give parameter steps of 0.05 with both ends of the curve included.
    constexpr int kSamples = 21;
    std::vector<tvk::Point3> points;
    for (int k = 0; k < kSamples; ++k) {
        tvk::Point3 p;
        if (!edge->evaluate(static_cast<double>(k) / (kSamples - 1), &p, nullptr))
            return false;
        points.push_back(p);
    }
    // The range comes from the smallest and largest x of the samples, not from the curve's ends,
    // so a curve drawn from right to left works too; its places then run from 1 down to 0.
    const auto [lo, hi] = std::minmax_element(points.begin(), points.end(),
                                              [](const auto& a, const auto& b) { return a.x < b.x; });
    const double x0 = lo->x, span = hi->x - lo->x;
    // A vertical graph has no length to divide by. Written as a negated test, this also refuses a
    // span that is not a number.
    if (!(span > 1e-9))
        return false;
    stations->clear();
    for (const tvk::Point3& p : points) {
        if (!(p.y > 0.0))
            return false;
        // For a graph from x = 10 to x = 30, a sample at (15, 4) gives place (15 - 10) / 20 = 0.25
        // and radius 4.
        stations->push_back({tvk::RadiusStation::Place::along, (p.x - x0) / span, -1, {}, p.y});
    }
    return true;
}

int16_t GEI_BlendSplineRadius(EntData* feature, tvk::BodyPtr* body) {
    KernelFeatureSolid* f = GEI_FeatureOf(feature);
    EntData* solid = Parent(feature, 1);
    EntData* curve = Parent(feature, 2);
    if (f == nullptr || body == nullptr || solid == nullptr || curve == nullptr)
        return 0;
    tvk::FilletContour law;
    // Everything up to the kernel call returns 0 without a report; only a failed fillet is
    // reported with the feature, and a stop by the user is not.
    if (!GEI_CurveRadiusStations(GEI_GetCurveEdge(curve), &law.stations))
        return 0;
    tvk::BodyPtr work;
    if (!GEI_CopyBody(solid, &work))
        return 0;
    // RefFace1 is looked up as an edge id here: it names the edge of the copied solid that the
    // graph applies to.
    law.edge = work->findEdge(f->FeatureFieldRefs().RefFace1);
    if (law.edge < 0)
        return 0;
    const tvk::OpResult r = tvk::filletContours(*work, {&law, 1});
    if (!r.ok()) {
        if (!GEI_WasStopped(r.outcome))
            GEI_ReportError(r.outcome, feature, nullptr);
        return 0;
    }
    *body = r.body;
    return 1;
}

// ---- holdline -------------------------------------------------------------------------------

double GEI_BallGap(EntData* input, const Pt3D& contact, const Pt3D& tangent, const Pt3D& normal,
                   int32_t faceId, double radius) {
    // The double cross product removes the part of the normal that runs along the tangent, so the
    // ball's centre stays in the section plane through the contact. The ball touches the contact
    // by construction; what is measured is how far it misses the other face.
    Pt3D u = Unit((tangent ^ normal) ^ tangent);
    if (u * normal < 0)
        u = u * -1.0;
    const Pt3D centre = contact + u * radius;
    Pt3D foot;
    double fu = 0, fv = 0;
    int32_t face = faceId;
    // The large start value makes a failed closest-point search look like a foot far off the
    // section plane, so the unset foot is not used and the rays below get their turn.
    double offset = 1000.0;
    if (GEI_ClosestPoint(input, centre, &foot, &fu, &fv, &face))
        offset = (foot - contact) * Unit(tangent);
    // A stop returns 0, which looks like a perfect fit. Callers must ask GEI_KernelStopped before
    // they believe the gap.
    if (GEI_KernelStopped())
        return 0.0;
    if (offset > GEI_HOLDLINE_OUT_OF_PLANE) {
        // The nearest point lies off the section's plane: look for the face in the plane.
        const Pt3D across = Unit(tangent ^ normal);
        Pt3D hits[2];
        Pt3D n;
        double hu = 0, hv = 0;
        int32_t id = -1;
        // `across` is perpendicular to the tangent, so both rays stay in the section plane. The
        // face may lie on either side of the centre, hence the second ray the opposite way.
        if (GEI_RayPick(input, 1, across, centre, 0.01, hits, &n, &hu, &hv, &id) ||
            GEI_RayPick(input, 1, across * -1.0, centre, 0.01, hits, &n, &hu, &hv, &id))
            foot = hits[0];
        else
            return GEI_HOLDLINE_NO_FOOT;
    }
    // With radius 5 and a foot 5.2 from the centre the gap is 0.2. A ball that cuts into the face
    // by the same amount gets the same gap.
    return std::abs(Length(foot - centre) - radius);
}

void GEI_SearchBallRadius(EntData* input, int32_t faceId, const Pt3D& tangent, const Pt3D& contact,
                          const Pt3D& normal, double* radius, double* bestGap, double width, int* depth) {
    // Tries evenly spaced radii across `width`, centres the next pass on the best one and halves
    // the width. With five radii, a start of 10 and width 20 tries 5, 10, 15 and 20; if 15 fits
    // best, the next pass covers 10 to 20. The caller must set *bestGap larger than any gap it
    // would accept.
    for (;;) {
        // The centre is fixed for the whole pass, because *radius moves as soon as a better
        // candidate turns up and would shift the remaining ones.
        const double centre = *radius;
        for (int i = 0; i < GEI_HOLDLINE_SEARCH_RADII; ++i) {
            const double candidate = centre - width / 2 + width * i / (GEI_HOLDLINE_SEARCH_RADII - 1);
            // The first pass from GEI_HoldlineRadiusAt is as wide as twice its start radius, so
            // its lowest candidate is 0, which is no ball.
            if (candidate <= 0)
                continue;
            const double gap = GEI_BallGap(input, contact, tangent, normal, faceId, candidate);
            if (GEI_KernelStopped())
                return;
            if (gap < *bestGap) {
                *bestGap = gap;
                *radius = candidate;
            }
        }
        if (*bestGap <= GEI_HOLDLINE_GAP_ACCEPT || *depth >= GEI_HOLDLINE_SEARCH_DEPTH)
            return;
        ++*depth;
        width /= 2;
    }
}

int16_t GEI_HoldlineRadiusAt(EntData* input, int edge, const tvk::BodyPtr& body, const KernelObject& holdline,
                             double t, int32_t* faceId, Pt3D* station, double* radius) {
    // Measures one station: cuts the holdline with the plane across the edge at `t`, drops that
    // point onto one of the edge's faces and finds the ball that touches it there and also touches
    // the other face. The body must come from `input`, since face ids read from one are looked up
    // on the other. *station may be written even when 0 is returned.
    if (!body || !holdline)
        return 0;
    const auto curve = tvk::geom::CurveEdge::make(body, edge);
    const auto hold =
        tvk::geom::CurveEdge::make(holdline.body, holdline.kind == tvk::TopoKind::edge ? holdline.index : 0);
    if (!curve || !hold)
        return 0;
    tvk::Point3 p3, d3;
    if (!curve->evaluate(t, &p3, &d3))
        return 0;
    const Pt3D p = Q(p3), tangent = Unit(Q(d3));
    *station = p;
    std::vector<tvk::Point3> cuts;
    if (!tvk::geom::slicePlane(*hold, p3, d3, cuts) || cuts.empty() || GEI_KernelStopped())
        return 0;
    std::vector<Pt3D> cutPoints;
    for (const tvk::Point3& c : cuts)
        cutPoints.push_back(Q(c));
    Pt3D q;
    // The plane can cut the holdline several times, for example when it curves back; the crossing
    // nearest the edge belongs to this section.
    if (!Pt3D_NearestOf(p, cutPoints.data(), static_cast<int>(cutPoints.size()), &q))
        return 0;
    const std::vector<int> faces = body->edgeFaces(edge);
    if (faces.size() < 2)
        return 0;
    // The holdline lies on one of the two faces the round meets: its point is sought on
    // those faces only (the nearer wins, the first in kernel order on a tie). A face
    // elsewhere cannot hold the round, and an end face that touches the holdline where it
    // leaves the edge must not take the station.
    Pt3D x, n;
    double u = 0, v = 0;
    int32_t xFace = -1;
    double nearest = 0.0;
    for (int f : std::min(faces[0], faces[1]) == faces[0] ? std::array{faces[0], faces[1]}
                                                          : std::array{faces[1], faces[0]}) {
        Pt3D fx;
        double fu = 0, fv = 0;
        int32_t id = body->faceId(f);
        if (!GEI_ClosestPointOnBody(body, q, &fx, &fu, &fv, &id))
            continue;
        const double d = Length(fx - q);
        if (xFace == -1 || d < nearest) {
            nearest = d;
            x = fx;
            u = fu;
            v = fv;
            xFace = id;
        }
    }
    if (xFace == -1 || !GEI_EvalFaceAtParams(body, xFace, u, v, &x, &n) || GEI_KernelStopped())
        return 0;
    // On a convex edge the ball sits inside the material, behind the face's normal; in a
    // concave one it sits outside, in front of it.
    bool convex = false;
    if (!tvk::edgeIsConvex(*body, edge, t, convex))
        return 0;
    if (convex)
        n = n * -1.0;
    const Pt3D inPlane = (tangent ^ n) ^ tangent;
    const int32_t id1 = body->faceId(faces[0]), id2 = body->faceId(faces[1]);
    // The ball already touches the holdline's face at `x`, so the gap is measured to the edge's
    // other face.
    const int32_t search = xFace == id1 ? id2 : id1;
    // The distance from the edge to the contact is the exact radius when flat faces meet at a
    // right angle: a holdline 4 away gives radius 4 and needs no search. At 60 degrees the radius
    // would be 4 tan 30, about 2.31, which the search then finds between 0 and 8.
    double r = Length(x - p);
    // Stays 0 when the first guess is good enough, so the final test passes. Before a search it is
    // set very high so that the first real gap replaces it.
    double best = 0.0;
    if (GEI_BallGap(input, x, tangent, inPlane, search, r) >= GEI_HOLDLINE_GAP_ACCEPT) {
        best = 100000.0;
        int depth = 0;
        GEI_SearchBallRadius(input, search, tangent, x, inPlane, &r, &best, 2 * Length(x - p), &depth);
    }
    if (GEI_KernelStopped() || best > GEI_HOLDLINE_GAP_STATION)
        return 0;
    *faceId = xFace;
    *radius = r;
    return 1;
}

int16_t GEI_MakePositionRadiusLaw(const std::vector<Pt3D>& points, const std::vector<double>& radii, int edge,
                                  tvk::FilletContour* law) {
    // Needs at least two stations, one radius for each point. Stations are given as points in
    // space, so the law does not depend on which way the edge runs.
    if (law == nullptr || points.size() < 2 || points.size() != radii.size())
        return 0;
    *law = {};
    law->edge = edge;
    for (size_t i = 0; i < points.size(); ++i)
        law->stations.push_back({tvk::RadiusStation::Place::nearPoint, 0.0, -1, P(points[i]), radii[i]});
    return 1;
}

tvk::Outcome GEI_BlendToHoldline(EntData* feature, EntData* holdlineCurve, EntData* input, tvk::BodyPtr* body,
                                 int16_t /*attempt*/) {
    if (body == nullptr || !*body || input == nullptr)
        return NoEdges();
    const KernelObject holdline = GEI_GetCurveEdge(holdlineCurve);
    if (!holdline)
        return Failed(GEI_TEXT_HOLDLINE_STATIONS, "The holdline crosses too few sections of the edge");
    std::vector<int> edges;
    for (const BlendRecord& r : GEI_BlendRecordsOf(feature)) {
        const int e = GEI_ResolveRecordEdge(**body, r);
        if (e >= 0 && std::find(edges.begin(), edges.end(), e) == edges.end())
            edges.push_back(e);
    }
    if (edges.empty())
        return NoEdges();
    // The stations are measured on the input's own body, where the holdline was drawn.
    tvk::BodyPtr measured;
    if (!GEI_WorkingBody(input, &measured))
        return NoEdges();
    // Edge numbers may differ between the working body and the freshly made one, so the edge is
    // carried over by its id. Only the first edge is measured against the holdline.
    const int measuredEdge = measured->findEdge((*body)->edgeId(edges.front()));
    if (measuredEdge < 0)
        return EdgeGone();
    std::vector<Pt3D> points;
    std::vector<double> radii;
    // Both ends are included, so there is one more station than GEI_HOLDLINE_SAMPLES. A station
    // that cannot be measured is left out, and the blend goes on as long as two remain.
    for (int k = 0; k <= GEI_HOLDLINE_SAMPLES; ++k) {
        const double t = static_cast<double>(k) / GEI_HOLDLINE_SAMPLES;
        int32_t faceId = -1;
        Pt3D station;
        double radius = 0.0;
        if (GEI_HoldlineRadiusAt(input, measuredEdge, measured, holdline, t, &faceId, &station, &radius)) {
            // A closed edge comes back to its first station: that point is kept once.
            if (points.empty() || Length(station - points.front()) > 1e-6) {
                points.push_back(station);
                radii.push_back(radius);
            }
        }
        // A stop also makes GEI_HoldlineRadiusAt return 0, which would otherwise pass for a
        // station that merely missed the holdline.
        if (GEI_KernelStopped())
            return tvk::Outcome::failure(tvk::Code::interrupted, "blend: stopped by the user");
    }
    tvk::FilletContour law;
    if (!GEI_MakePositionRadiusLaw(points, radii, edges.front(), &law))
        return Failed(GEI_TEXT_HOLDLINE_STATIONS, "The holdline crosses too few sections of the edge");
    std::vector<tvk::FilletContour> contours{law};
    // The other records' chains take the law's radius at its start.
    for (size_t i = 1; i < edges.size(); ++i)
        contours.push_back({edges[i], {{tvk::RadiusStation::Place::along, 0.0, -1, {}, radii.front()}}});
    return Take(tvk::filletContours(**body, contours), body);
}
