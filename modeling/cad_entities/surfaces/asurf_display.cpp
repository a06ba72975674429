// The kernel surface's wireframe and extents (see asurf.h): the edge curves
// and isolines made once per rebuild, the silhouettes of the current view, and
// the box of what the surface shows.
//
// Silhouettes cost a kernel query per face and view change. In setting 2 they
// follow the view kind, unless the last pass took more than 120 ticks (2 s):
// then the old ones stay, so that a slow sheet does not stall every view change.
// The pass is timed on an injectable clock.
#include <algorithm>

#include "modeling/acis/draw/body_curves.h"
#include "modeling/acis/draw/wireframe.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/math/geom_context.h"
#include "modeling/windows/winevents.h"

namespace {

ASurfTickClock g_clock = nullptr;

// A silhouette pass longer than this is not repeated for each view in setting 2.
constexpr int32_t kSlowSilhouetteTicks = 120;
// The size handed to curve tessellation is kept within these bounds.
constexpr double kMinCurveSize = 0.01;
constexpr double kMaxCurveSize = 1000.0;
// The extents flags with which the curves' own caches are refreshed first.
constexpr int kCurveExtentsFlags = 0x10 | 8 | 4;

bool RegenerationOn() {
    return globals == nullptr || globals->KernelUpdateEnabled != 0;
}

void Extend(const Pt3D& p, bool toView, Pt3D* min, Pt3D* max) {
    const Pt3D q = toView ? ent_Services().WorldToView(p) : p;
    min->x = std::min(min->x, q.x);
    min->y = std::min(min->y, q.y);
    min->z = std::min(min->z, q.z);
    max->x = std::max(max->x, q.x);
    max->y = std::max(max->y, q.y);
    max->z = std::max(max->z, q.z);
}

}  // namespace

ASurfTickClock asurf_SetTickClock(ASurfTickClock clock) {
    const ASurfTickClock old = g_clock;
    g_clock = clock;
    return old;
}

int64_t asurf_Ticks() {
    return g_clock != nullptr ? g_clock() : win_GetTicks();
}

void ASurfClass::ClearWireframe() {
    edgeCurves_.clear();
    isoCurves_.clear();
    silhouetteCurves_.clear();
    edgeHits_.clear();
    wireState_ = ASURF_WIRE_NONE;
}

void ASurfClass::Tessellate(int kind, double, double) {
    TessellateWire(kind);
}

int16_t ASurfClass::TessellateWire(int mode) {
    if (!RegenerationOn())
        return 0;
    wireState_ = ASURF_WIRE_MADE;
    if (!body && fields.FailureState != ASURF_FAILED) {
        Update();
        // A successful rebuild drops the wireframe; the one made below is current.
        wireState_ = ASURF_WIRE_MADE;
    }

    // The size every curve is tessellated with: the surface's diagonal, bounded.
    // Without cached extents the body's rough box serves: its tight box costs a
    // search over every free-form face, far more than the wire itself.
    Pt3D min(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT),
        max(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    if (Extents() != nullptr && !ExtentsCache::IsEmpty(Extents()->worldMin)) {
        min = Extents()->worldMin;
        max = Extents()->worldMax;
    } else {
        GEI_GetBodyRoughExtents(this, &min, &max);
    }
    double size = min.x > max.x ? kMinCurveSize : Pt3D_Distance(min, max);
    size = std::clamp(size, kMinCurveSize, kMaxCurveSize);

    if (mode != 1000 || edgeCurves_.empty()) {
        edgeCurves_.clear();
        kelList made;
        GEI_MakeEdgeCurves(this, 0, GEI_SILHOUETTE_NONE, nullptr, nullptr, &made, nullptr);
        wire_TakeCurves(made, &edgeCurves_);
        edgeHits_.assign(edgeCurves_.size(), 0);
        wire_TessellateNew(edgeCurves_, 0, mode, size);
        isoCurves_.clear();
        kelList iso;
        GEI_MakeIsolineCurves(this, fields.IsoU, fields.IsoV, &iso);
        wire_TakeCurves(iso, &isoCurves_);
        wire_TessellateNew(isoCurves_, 0, mode, size);
    }

    const int16_t setting = GetState();
    if (setting == 1 || setting == 2) {
        const int64_t start = asurf_Ticks();
        if (!(setting == 2 && silhouetteTicks_ > kSlowSilhouetteTicks)) {
            silhouetteCurves_.clear();
            Pt3D eye, target;
            double depth = 0.0;
            if (ent_Services().CurrentViewCamera(&eye, &target, &depth)) {
                // Free-form sheets have silhouettes on faces of every kind.
                kelList made;
                GEI_MakeEdgeCurves(this, 0, GEI_SILHOUETTE_ALL, &eye, &target, nullptr, &made);
                wire_TakeCurves(made, &silhouetteCurves_);
                wire_TessellateNew(silhouetteCurves_, 0, mode, size);
            }
            silhouetteTicks_ = static_cast<int32_t>(asurf_Ticks() - start);
            if (mode == 1000)
                ComputeExtents(17);
        }
    } else if (!silhouetteCurves_.empty()) {
        silhouetteCurves_.clear();
    }
    silhouetteView_ = static_cast<uint8_t>(GEOM_Context().ViewSubType());
    return silhouetteView_;
}

int16_t ASurfClass::EnsureWireframe() {
    if (!RegenerationOn() || wireState_ == ASURF_WIRE_MADE)
        return 1;
    if (wireState_ == ASURF_WIRE_BUILDING)
        return 0;
    if (!body) {
        // A failed surface is not rebuilt on every draw: it keeps what it has.
        if (fields.FailureState != ASURF_FAILED)
            Update();
        if (!body)
            return 0;
    }
    TessellateWire(1);
    ComputeExtents(17);
    SetSnapCache(ent_Services().SCData_RebuildSnapCache(*this));
    return 1;
}

void ASurfClass::SetColor(const Color8& color) {
    EntData::SetColor(color);
    for (auto* list : {&edgeCurves_, &silhouetteCurves_, &isoCurves_})
        for (auto& c : *list)
            c->SetColor(color);
}

void ASurfClass::GetExtents(int flags, Pt3D* min, Pt3D* max) {
    if (min == nullptr || max == nullptr)
        return;
    if (fields.FailureState != ASURF_FAILED && wireState_ != ASURF_WIRE_MADE)
        EnsureWireframe();
    const bool toView = (flags & EXT_VIEW) != 0;
    for (int32_t i = 0; i < NumDefPts(); ++i)
        Extend(RefPts(i), toView, min, max);
    if (faces) {
        for (int32_t f = 0; f < faces->GetCount(); ++f) {
            const DPt3D* v = faces->GetVerticesAt(f);
            for (int32_t k = 0; v != nullptr && k < faces->GetVertexCountAt(f); ++k)
                Extend(Pt3D(v[k].x, v[k].y, v[k].z), toView, min, max);
        }
    }
    const bool anyCurves = !edgeCurves_.empty() || !silhouetteCurves_.empty() || !isoCurves_.empty();
    if (!anyCurves) {
        GEI_GetBodyExtents(this, toView ? EXT_VIEW : 0, min, max);
        return;
    }
    for (auto* list : {&edgeCurves_, &silhouetteCurves_, &isoCurves_}) {
        for (const auto& c : *list) {
            if (c->NumDPoints() > 0) {
                for (int32_t k = 0; k < c->NumDPoints(); ++k) {
                    const DPt3D& p = c->DPoints()[k];
                    Extend(Pt3D(p.x, p.y, p.z), toView, min, max);
                }
            } else {
                for (int32_t k = 0; k < c->NumDefPts(); ++k)
                    Extend(c->RefPts(k), toView, min, max);
            }
        }
    }
}

void ASurfClass::ComputeExtents(int flags) {
    if (fields.FailureState != ASURF_FAILED && wireState_ != ASURF_WIRE_MADE)
        EnsureWireframe();
    if ((flags & kCurveExtentsFlags) == kCurveExtentsFlags)
        for (auto* list : {&edgeCurves_, &silhouetteCurves_, &isoCurves_})
            for (const auto& c : *list)
                c->ComputeExtents(flags);
    EntData::ComputeExtents(flags);
}
