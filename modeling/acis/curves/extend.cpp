// Curves meeting bodies and curves extended to a body (see extend.h).
#include "modeling/acis/curves/extend.h"

#include <memory>
#include <new>
#include <vector>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curves_internal.h"
#include "modeling/acis/curves/spline_edges.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/points.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/line.h"
#include "platform/kernel/geometry/geom_slice.h"

int16_t GEI_CurveSurfacePoints(EntData* entity, EntData* curve, int16_t capacity, Pt3D* out, int16_t* count) {
    if (count == nullptr)
        return 0;
    *count = 0;
    const KernelObject object = GEI_GetBody(entity);
    if (!object || out == nullptr || capacity < 1)
        return 0;
    acis_QuietKernel quiet;
    KernelObject edge;
    if (GEI_MakeCurveBody(curve, &edge) == 0)
        return 0;
    // A line of several points stands for itself by its wire: each of its edges.
    const int first = edge.kind == tvk::TopoKind::edge ? edge.index : 0;
    const int last = edge.kind == tvk::TopoKind::edge ? edge.index : edge.body->edgeCount() - 1;
    for (int e = first; e <= last; ++e) {
        const auto prepared = tvk::geom::CurveEdge::make(edge.body, e);
        std::vector<tvk::Point3> met;
        if (!prepared || !tvk::geom::curveFacePoints(*prepared, *object.body, met).ok()) {
            *count = 0;
            return 0;
        }
        for (const tvk::Point3& p : met) {
            if (*count >= capacity)
                return 1;
            Pt3D_FromPosition(&out[(*count)++], p);
        }
    }
    return 1;
}

namespace {

// The nearest hit to `end` of a probe from a to b on the target's body; false when
// the probe meets nothing, or meets it at the end itself (there is nothing to add).
bool NearestHit(EntData* target, const Pt3D& a, const Pt3D& b, const Pt3D& end, Pt3D* hit) {
    LineClass probe(&a, &b);
    std::vector<Pt3D> hits(GEI_EXTEND_HITS);
    int16_t n = 0;
    if (GEI_CurveSurfacePoints(target, &probe, GEI_EXTEND_HITS, hits.data(), &n) == 0 || n == 0)
        return false;
    const int nearest = Pt3D_NearestIndex(end, hits.data(), n);
    if (nearest < 0 || Pt3D_Distance(hits[static_cast<std::size_t>(nearest)], end) <= GEI_LINE_TOLERANCE)
        return false;
    *hit = hits[static_cast<std::size_t>(nearest)];
    return true;
}

// The two curves joined, first then second, into a new kernel-held curve with the
// attributes of `source`; null when they do not join.
std::unique_ptr<CurveClass> Joined(CurveClass* first, CurveClass* second, const EntData* source) {
    auto joined = std::unique_ptr<ACurveClass>(new (std::nothrow) ACurveClass());
    if (!joined)
        return nullptr;
    EntData::CopyAttributes(source, joined.get());
    kelList pair;
    if (!pair.Add(first) || !pair.Add(second) || GEI_JoinCurvesToSpline(&pair, joined.get(), 0) == 0)
        return nullptr;
    return joined;
}

}  // namespace

int16_t GEI_ExtendCurveToBody(CurveClass* curve, EntData* target, CurveClass** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (curve == nullptr || target == nullptr || !GEI_GetBody(target))
        return 0;
    Pt3D p0, t0, p1, t1;
    if (curve->Evaluate(0, 0.0, &p0, &t0) == 0 || curve->Evaluate(0, 1.0, &p1, &t1) == 0)
        return 0;
    if (!(t0.Length() > 0.0) || !(t1.Length() > 0.0))
        return 0;
    t0.Normalize();
    t1.Normalize();
    Pt3D startHit, endHit;
    const bool atStart = NearestHit(target, p0 - t0 * GEI_EXTEND_REACH, p0, p0, &startHit);
    const bool atEnd = NearestHit(target, p1, p1 + t1 * GEI_EXTEND_REACH, p1, &endHit);
    if (!atStart && !atEnd)
        return 0;
    std::unique_ptr<CurveClass> result;
    if (atStart) {
        LineClass lead(&startHit, &p0);
        result = Joined(&lead, curve, curve);
        if (!result)
            return 0;
    }
    if (atEnd) {
        LineClass tail(&p1, &endHit);
        result = Joined(result ? result.get() : curve, &tail, curve);
        if (!result)
            return 0;
    }
    *out = result.release();
    return 1;
}
