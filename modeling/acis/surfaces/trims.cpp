// Trim loops of faces and the square patch of a plane (see trims.h).
#include "modeling/acis/surfaces/trims.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/surfaces/spline_faces.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/geometry/face_trims.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/geometry/geom_surface.h"

namespace {

// Steps per curve for Winding and LeftMost. A bulge that lies between two samples goes unseen by
// both.
constexpr int kWindingSamples = 8;

// A vector shorter than 1e-14 comes back unchanged, which avoids dividing by zero, so the result
// may lack the asked length. Otherwise (3, 4, 0) with length 10 gives (6, 8, 0).
Pt3D Scaled(const Pt3D& v, double length) {
    const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (n < 1e-14)
        return v;
    return Pt3D(v.x * length / n, v.y * length / n, v.z * length / n);
}

double Length(const Pt3D& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Takes any parameter, not just the ends: 0 is the start and 1 the end, and the sampling loops
// pass the values between.
Pt3D EndOf(EntData* curve, double t) {
    Pt3D p;
    GEI_EvalCurveAt(curve, t, &p, nullptr);
    return p;
}

// Twice the signed area the loop's samples enclose seen from +z (> 0 counter-clockwise).
double Winding(const TrimLoop& loop) {
    // The samples stop short of t = 1 because the next curve's start stands for that point. This
    // relies on the curves following one another head to tail in the list.
    std::vector<Pt3D> points;
    for (EntData* c : loop)
        for (int i = 0; i < kWindingSamples; ++i)
            points.push_back(EndOf(c, static_cast<double>(i) / kWindingSamples));
    double area = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Pt3D& a = points[i];
        const Pt3D& b = points[(i + 1) % points.size()];
        // Shoelace sum over the closed polygon, where the modulo joins the last point to the
        // first. The unit square (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 = 2, twice its
        // area.
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

void DeleteLoops(std::vector<TrimLoop>* loops) {
    for (TrimLoop& l : *loops)
        for (EntData* c : l)
            delete c;
    loops->clear();
}

// Samples both ends of each curve, so the order and direction of the curves do not matter. An
// empty loop yields 1e7, which cannot win the strict comparison in GEI_OrderTrimLoops.
double LeftMost(const TrimLoop& loop) {
    double x = 1e7;
    for (EntData* c : loop)
        for (int i = 0; i <= kWindingSamples; ++i)
            x = std::min(x, EndOf(c, static_cast<double>(i) / kWindingSamples).x);
    return x;
}

}  // namespace

void GEI_SquarePlanePatch(Pt3D* p) {
    if (p == nullptr)
        return;
    // The incoming p[3] is not read: both branches rebuild it from the other corners, while p[0]
    // stays fixed. Corners (0,0), (4,0), (0,2), (4,2) first become a square of side 4.
    Pt3D a = p[1] - p[0], b = p[2] - p[0];
    if (Length(a) > Length(b)) {
        p[2] = p[0] + Scaled(b, Length(a));
        p[3] = p[1] + Scaled(b, Length(a));
    } else {
        p[1] = p[0] + Scaled(a, Length(b));
        p[3] = p[2] + Scaled(a, Length(b));
    }
    // The edges are taken again because squaring has moved one of the two corners they were
    // measured from.
    a = p[1] - p[0];
    b = p[2] - p[0];
    // A margin of 0.1 on each side of an inner 0.8 is an eighth of the old side. For side 4, g is
    // 0.5, and the corners run from (-0.5, -0.5) to (4.5, 4.5), a side of 5.
    const double g = Length(a) * 0.1 / 0.8;
    const Pt3D sa = Scaled(a, g), sb = Scaled(b, g);
    p[0] = p[0] - (sa + sb);
    p[1] = p[1] + (sa - sb);
    p[2] = p[2] + (sb - sa);
    p[3] = p[3] + (sa + sb);
}

bool GEI_IsOpenEnd(const TrimLoop& loop, size_t self, const Pt3D& point) {
    for (size_t k = 0; k < loop.size(); ++k) {
        // A curve's own other end does not count, so a closed curve standing among others has two
        // open ends. GEI_CloseTrimLoop therefore handles a lone closed curve before it asks.
        if (k == self)
            continue;
        if (Length(EndOf(loop[k], 0.0) - point) < GEI_TRIM_END_GAP ||
            Length(EndOf(loop[k], 1.0) - point) < GEI_TRIM_END_GAP)
            return false;
    }
    return true;
}

bool GEI_CloseTrimLoop(TrimLoop* loop, bool lenient) {
    if (loop == nullptr)
        return false;
    // A lone closed curve closes its loop by itself.
    if (loop->size() == 1 && Length(EndOf(loop->front(), 0.0) - EndOf(loop->front(), 1.0)) < GEI_TRIM_END_GAP)
        return true;
    // Strays are just marked in this pass. Nothing is deleted until the lenient test below has
    // passed, so a refusal leaves the loop and its curves untouched.
    std::vector<bool> stray(loop->size(), false);
    std::vector<Pt3D> open;  // as many as the loop has ends
    open.reserve(2 * loop->size());
    for (size_t j = 0; j < loop->size(); ++j) {
        const Pt3D s = EndOf((*loop)[j], 0.0), e = EndOf((*loop)[j], 1.0);
        const bool so = GEI_IsOpenEnd(*loop, j, s), eo = GEI_IsOpenEnd(*loop, j, e);
        if (so && eo) {
            // The ends of a stray stay out of the open list, which thus holds ends of kept curves
            // alone. A stray touches no other curve, so taking it out opens no new end.
            stray[j] = true;
            continue;
        }
        if (so)
            open.push_back(s);
        if (eo)
            open.push_back(e);
    }
    // One stray is accepted even in strict mode; two or more need lenient.
    if (std::count(stray.begin(), stray.end(), true) > 1 && !lenient)
        return false;
    TrimLoop kept;
    for (size_t j = 0; j < loop->size(); ++j) {
        if (stray[j])
            delete (*loop)[j];
        else
            kept.push_back((*loop)[j]);
    }
    *loop = std::move(kept);
    // No open ends means the kept curves already meet. Two mean a single gap, bridged by a degree
    // 1 spline that the loop then owns like its other curves.
    if (open.size() == 2) {
        BSplClass* gap = nullptr;
        if (BSplClass::FromPoints(open.data(), 2, 1, &gap) != 0 && gap != nullptr)
            loop->push_back(gap);
    }
    return true;
}

void GEI_OrientTrimLoop(TrimLoop* loop, bool outer) {
    if (loop == nullptr || loop->empty())
        return;
    const double w = Winding(*loop);
    // A zero area gives no direction to correct, so such a loop is left alone in either role.
    if ((outer && w >= 0.0) || (!outer && w <= 0.0))
        return;
    for (EntData* c : *loop)
        GEI_ReverseCurve(c);
    // Reversing each curve would break the chain without this step: A, B, C must become C, B, A
    // for each end to lead into the next start again.
    std::reverse(loop->begin(), loop->end());
}

void GEI_OrderTrimLoops(std::vector<TrimLoop>* loops) {
    if (loops == nullptr || loops->empty())
        return;
    if (loops->size() > 1) {
        // Starting from the last loop keeps the order when no loop lies left of 1e7. On equal x
        // the earlier loop wins.
        size_t left = loops->size() - 1;
        double best = 1e7;
        for (size_t i = 0; i < loops->size(); ++i) {
            const double x = LeftMost((*loops)[i]);
            if (x < best) {
                best = x;
                left = i;
            }
        }
        // This is a swap, not a rotation, so the former last loop takes the freed place: with
        // smallest x of 0.3, 0.0 and 0.5, loops 0, 1, 2 end as 0, 2, 1.
        std::swap((*loops)[left], loops->back());
    }
    // A single loop skips the search but is still the last one, so it is oriented as the outer
    // loop.
    for (size_t i = 0; i < loops->size(); ++i)
        GEI_OrientTrimLoop(&(*loops)[i], i + 1 == loops->size());
}

namespace {

// The trim loops of the face at `face` of the body (see GEI_GetFaceTrimLoops).
int16_t TrimLoopsOf(const tvk::Body& body, int face, int kind, bool lenient, std::vector<TrimLoop>* loops,
                    double* box) {
    const tvk::FaceTrimLoops range = tvk::faceParamBox(body, face);
    if (!range.ok())
        return 0;
    const double du = range.u1 - range.u0, dv = range.v1 - range.v0;
    // Written as negated comparisons so that a NaN side is refused along with zero and negative
    // ones, before either is divided by.
    if (!(du > 0.0) || !(dv > 0.0))
        return 0;
    tvk::ParamMap map;
    if (kind == GEI_TRIM_PLANE_PATCH) {
        // One scale serves both directions, so the loops keep their proportions: a box of 4 by 2
        // gives s = 0.2 and spans of 0.8 by 0.4.
        const double s = 0.8 / (du > dv ? du : dv);
        map = {s, 0.1 - range.u0, s, 0.1 - range.v0};
    } else {
        // Scale and offset for each axis: u from 2 to 6 gives 0.25 and -0.5, which takes 2 to 0
        // and 6 to 1.
        map = {1.0 / du, -range.u0 / du, 1.0 / dv, -range.v0 / dv};
    }
    if (GEI_GetFaceTrimLoopsMapped(body, face, map, lenient, loops) == 0)
        return 0;
    // The box is written after the loops have succeeded, so a failure leaves the caller's values
    // alone.
    if (box != nullptr) {
        box[0] = range.u0;
        box[1] = range.u1;
        box[2] = range.v0;
        box[3] = range.v1;
    }
    return 1;
}

// The face's surface as a record: knots normalised onto 0 .. 1 and rational points
// multiplied by their weights when `normalise` is set; a plane's patch made square.
int16_t PatchOf(const tvk::Body& body, int face, int kind, bool normalise, TrimData* record) {
    tvk::geom::SurfaceSplineRecord data;
    if (!tvk::geom::faceSplineData(body, face, data).ok())
        return 0;
    if (normalise) {
        for (auto [knots, count, degree] : {std::tuple{&data.knotsU, data.countU, data.degreeU},
                                            std::tuple{&data.knotsV, data.countV, data.degreeV}}) {
            // The valid range of a spline runs from knot[degree] to knot[count]. With degree 3 and
            // 5 points, knots 2 2 2 2 4 6 6 6 6 have low 2 and width 4, and become 0 0 0 0 0.5 1 1
            // 1 1.
            const double low = (*knots)[static_cast<size_t>(degree)];
            const double width = (*knots)[static_cast<size_t>(count)] - low;
            if (!(width > 0.0))
                return 0;
            for (double& k : *knots)
                k = (k - low) / width;
        }
        if (data.rationalU || data.rationalV)
            for (size_t i = 0; i < data.poles.size() && i < data.weights.size(); ++i) {
                tvk::Point3& p = data.poles[i];
                const double w = data.weights[i];
                // The weight itself stays in the record unchanged: point (2, 4, 0) with weight 0.5
                // is stored as (1, 2, 0) beside 0.5.
                p = {p.x * w, p.y * w, p.z * w};
            }
    }
    // The corner step handles exactly four poles, which lie in the u-major order that
    // GEI_SquarePlanePatch expects.
    if (kind == GEI_TRIM_PLANE_PATCH && data.countU == 2 && data.countV == 2) {
        Pt3D corners[4];
        for (int i = 0; i < 4; ++i)
            Pt3D_FromPosition(&corners[i], data.poles[static_cast<size_t>(i)]);
        GEI_SquarePlanePatch(corners);
        for (int i = 0; i < 4; ++i)
            data.poles[static_cast<size_t>(i)] = Pt3D_ToPosition(corners[i]);
    }
    return GEI_SplineDataToTrimData(data, record);
}

// GEI_GetTrimmedFaceData passes this one value to both PatchOf and TrimLoopsOf, so that the patch
// and its loops are treated as the same kind.
int KindOf(const tvk::Body& body, int face) {
    return tvk::geom::faceSurfaceKind(body, face) == tvk::geom::SurfaceKind::plane ? GEI_TRIM_PLANE_PATCH : 0;
}

}  // namespace

int16_t GEI_GetFaceTrimLoopsMapped(const tvk::Body& body, int face, const tvk::ParamMap& map, bool lenient,
                                   std::vector<TrimLoop>* loops) {
    if (loops == nullptr)
        return 0;
    const tvk::FaceTrimLoops made = tvk::faceTrimLoops(body, face, map);
    if (!made.ok())
        return 0;
    // Loops are collected here first, so a failure can delete them without touching what the
    // caller's list already held.
    std::vector<TrimLoop> out;
    for (const std::vector<tvk::BodyPtr>& edges : made.loops) {
        TrimLoop loop;
        // An edge that yields no curve is skipped; the hole it leaves is treated by
        // GEI_CloseTrimLoop like any other gap.
        for (const tvk::BodyPtr& edge : edges)
            if (EntData* curve = GEI_CurveFromEdgeBody(edge, nullptr))
                loop.push_back(curve);
        if (loop.empty())
            continue;
        // The loop joins the list before it is closed, so that DeleteLoops also frees its curves
        // if closing fails.
        out.push_back(std::move(loop));
        if (!GEI_CloseTrimLoop(&out.back(), lenient)) {
            DeleteLoops(&out);
            return 0;
        }
    }
    GEI_OrderTrimLoops(&out);
    // The pointers are copied and now belong to the caller, so the curves must not be deleted
    // through the local list. Ordering covered the new loops alone, not those already in the
    // caller's list.
    loops->insert(loops->end(), out.begin(), out.end());
    return 1;
}

int16_t GEI_GetFaceTrimLoops(const EntData* entity, int kind, bool lenient, std::vector<TrimLoop>* loops,
                             double* box) {
    const KernelObject object = GEI_GetBody(entity);
    if (loops == nullptr || !object.IsBody() || object.body->faceCount() == 0)
        return 0;
    return TrimLoopsOf(*object.body, 0, kind, lenient, loops, box);
}

int16_t GEI_GetTrimmedFaceData(const KernelObject& face, TrimData* record, std::vector<TrimLoop>* boundary,
                               std::vector<TrimLoop>* trims) {
    if (record == nullptr || face.body == nullptr || face.kind != tvk::TopoKind::face || face.index < 0 ||
        face.index >= face.body->faceCount())
        return 0;
    const tvk::Body& body = *face.body;
    const int kind = KindOf(body, face.index);
    // The second attempt makes the loops leniently, so that a loop with more than one
    // stray curve still closes.
    for (const bool lenient : {false, true}) {
        // TrimData has no destructor, so the arrays of each attempt must either be freed on
        // failure or pass to the caller's record by the plain assignment below.
        TrimData made;
        if (PatchOf(body, face.index, kind, true, &made) == 0)
            continue;
        std::vector<TrimLoop> trimLoops, boundaryLoops;
        // A null trims or boundary means that part is not wanted and cannot fail the attempt.
        bool ok = trims == nullptr || TrimLoopsOf(body, face.index, kind, lenient, &trimLoops, nullptr) != 0;
        if (ok && boundary != nullptr) {
            // Boundary loops keep the face's own order and are neither closed nor oriented, so
            // lenient has no effect on them.
            const tvk::FaceTrimLoops edges = tvk::faceBoundaryLoops(body, face.index);
            ok = edges.ok();
            for (size_t l = 0; ok && l < edges.loops.size(); ++l) {
                TrimLoop loop;
                for (const tvk::BodyPtr& edge : edges.loops[l])
                    if (EntData* curve = GEI_CurveFromEdgeBody(edge, nullptr))
                        loop.push_back(curve);
                if (!loop.empty())
                    boundaryLoops.push_back(std::move(loop));
            }
        }
        if (!ok) {
            DeleteLoops(&trimLoops);
            DeleteLoops(&boundaryLoops);
            TrimData::Free(&made);
            continue;
        }
        *record = made;
        if (trims != nullptr)
            trims->insert(trims->end(), trimLoops.begin(), trimLoops.end());
        if (boundary != nullptr)
            boundary->insert(boundary->end(), boundaryLoops.begin(), boundaryLoops.end());
        return 1;
    }
    return 0;
}

int16_t GEI_GetSurfaceTrimData(const EntData* entity, TrimData* record, int32_t edgeId, EntData** curve) {
    const KernelObject object = GEI_GetBody(entity);
    if (record == nullptr || !object.IsBody() || object.body->faceCount() == 0)
        return 0;
    // Cleared before the patch is built, so the caller sees null on each later return that finds
    // no curve.
    if (curve != nullptr)
        *curve = nullptr;
    if (PatchOf(*object.body, 0, KindOf(*object.body, 0), false, record) == 0)
        return 0;
    if (edgeId == -1 || curve == nullptr)
        return 1;
    const KernelObject edge = GEI_FindEdgeById(object.body, edgeId, false);
    const int position = edge.EdgePosition();
    // The record is already filled at this point, so an unknown edge still counts as success and
    // shows as a null curve.
    if (position < 0)
        return 1;
    const tvk::EdgeParamCurve onSurface = tvk::edgeParamCurve(*object.body, position);
    if (onSurface.ok())
        *curve = GEI_CurveFromEdgeBody(onSurface.curve, nullptr);
    return 1;
}
