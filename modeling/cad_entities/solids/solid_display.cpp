// What a solid shows from its body: the facet list for shaded drawing, the
// three lists of display curves (edges, isolines, silhouettes for the current
// view) for wireframe drawing and picking, when they are built and dropped,
// and the solid's extents.
//
// Facets are made lazily (the first draw after a rebuild or a display-mode
// change finds them stale) and moved in place by rigid motions and uniform
// scalings (solid_xform.cpp). Display curves are made once per rebuild by
// PrepareDisplay; silhouettes follow the kind of the current view, and a
// solid whose silhouette pass took more than 120 ticks keeps its old ones in
// silhouette mode 2, so that slow bodies do not stall every view change.
#include <algorithm>
#include <cmath>

#include "modeling/acis/draw/body_curves.h"
#include "modeling/acis/draw/wireframe.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_regen.h"
#include "modeling/cad_entities/solids/solid_render.h"
#include "modeling/math/geom_context.h"
#include "modeling/selection/hittest/wire_curves.h"
#include "modeling/windows/winevents.h"

namespace {

SolidTickClock g_clock = nullptr;

// A silhouette pass longer than this (2 s) is not repeated for each view in mode 2.
constexpr int32_t kSlowSilhouetteTicks = 120;
// The size handed to curve tessellation is kept within these bounds.
constexpr double kMinCurveSize = 0.01;
constexpr double kMaxCurveSize = 1000.0;
// A box whose three sides add up to more than this holds garbage facets.
constexpr double kGarbageBoxSize = 1e12;

bool RegenerationOn() {
    return globals == nullptr || globals->KernelUpdateEnabled != 0;
}

void Extend(const Pt3D& p, Pt3D* min, Pt3D* max) {
    min->x = std::min(min->x, p.x);
    min->y = std::min(min->y, p.y);
    min->z = std::min(min->z, p.z);
    max->x = std::max(max->x, p.x);
    max->y = std::max(max->y, p.y);
    max->z = std::max(max->z, p.z);
}

void ExtendMaybeView(const Pt3D& p, bool toView, Pt3D* min, Pt3D* max) {
    Extend(toView ? ent_Services().WorldToView(p) : p, min, max);
}

bool HasFaces(const FaceListClass* list) {
    return list != nullptr && list->GetCount() > 0;
}

}  // namespace

SolidTickClock solid_SetTickClock(SolidTickClock clock) {
    SolidTickClock old = g_clock;
    g_clock = clock;
    return old;
}

int64_t solid_Ticks() {
    return g_clock != nullptr ? g_clock() : win_GetTicks();
}

// ---- facets ---------------------------------------------------------------------------

void SolidClass::ClearFacets() {
    if (faces_ && faces_->GetCount() > 0)
        faces_->ClearFaces();
    facetDisplay.drawCache.reset();
    facetDisplay.analysis = FacetAnalysis{};
    solid_RenderServices().ren_DestroyPrimitive(*this);
    data.FacetState = 1;
}

bool SolidClass::FacetsStale() const {
    return data.FacetState != 0 || !HasFaces(faces_.get());
}

SolidFacetParams solid_FacetParamsForState(SolidClass& solid) {
    SolidFacetParams p;
    Ent_GetFacetParams(&solid, &p);
    if (solid.data.FacetState == 2)
        p.params.surfaceTolerance = -1.0;
    if (solid.data.FacetState == 3) {
        p.refinement = 1.0;
        p.fine = true;
    }
    return p;
}

bool SolidClass::UpdateFacets() {
    if (data.FacetState == 0 && HasFaces(faces_.get()))
        return true;
    const SolidFacetParams p = solid_FacetParamsForState(*this);
    const int32_t made = GEI_FacetEntity(this, p.params, 0, p.fine ? 1 : 0, nullptr);
    if (made <= 0)
        ClearFacets();
    data.FacetState = made > 0 ? 0 : 1;
    if (made > 0 && HasFaces(faces_.get()))
        EntData::ComputeExtents(17);
    return made > 0 && HasFaces(faces_.get());
}

void SolidClass::SetDisplayMode(int mode) {
    EntData::SetDisplayMode(mode);
    data.FacetState = 1;
    TessellateCurves(1);
    ClearFacets();
}

// ---- display curves ---------------------------------------------------------------------

void SolidClass::ClearEdgeCurves() {
    edgeCurves_.clear();
    edgeHits_.clear();
}

void SolidClass::ClearSilhouetteCurves() {
    silhouetteCurves_.clear();
}

void SolidClass::ClearIsoCurves() {
    isoCurves_.clear();
}

void SolidClass::ClearDisplayData() {
    ClearIsoCurves();
    ClearSilhouetteCurves();
    ClearEdgeCurves();
    ClearFacets();
}

void SolidClass::SetEdgeRecordIds(int32_t record, tvk::Id edge, tvk::Id face1, tvk::Id face2) {
    if (record < 0 || record >= static_cast<int32_t>(edgeCurves_.size()))
        return;
    CurveClass& c = *edgeCurves_[static_cast<size_t>(record)];
    c.SetEdgeId(edge);
    c.SetFaceIds(face1, face2);
}

bool SolidClass::BuildRecordedBody() {
    if (data.Body)
        return true;
    if (!RegenerationOn() || IsSubType() == solidsub::split || IsSubType() == solidsub::sketch ||
        data.BuildState != 0 || SuppressState() == SOLID_FAILED)
        return false;
    SolidRestoreScope restore;
    return Update() != 0 && data.Body;
}

bool SolidClass::PrepareDisplay() {
    if (!RegenerationOn() || IsSubType() == solidsub::split || IsSubType() == solidsub::sketch ||
        data.BuildState != 0)
        return true;
    if (!data.Body) {
        // Drawing, zooming or picking only needs the body the record describes.
        SolidRestoreScope restore;
        if (Update() == 0 || !data.Body)
            return false;
        // A successful rebuild leaves the display to be prepared below.
        if (data.BuildState != 0)
            return true;
    }
    TessellateCurves(1);
    ComputeExtents(17);
    SetSnapCache(ent_Services().SCData_RebuildSnapCache(*this));
    return true;
}

void SolidClass::Tessellate(int kind, double, double) {
    TessellateCurves(kind);
}

int16_t SolidClass::TessellateCurves(int mode) {
    if (!RegenerationOn())
        return 0;
    data.BuildState = 1;
    if (SuppressState() != SOLID_FAILED && !data.Body && IsSubType() != solidsub::split)
        Update();

    // The size every curve is tessellated with: the solid's diagonal, bounded.
    Pt3D min(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT),
        max(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    if (Extents() != nullptr && !ExtentsCache::IsEmpty(Extents()->worldMin)) {
        min = Extents()->worldMin;
        max = Extents()->worldMax;
    } else {
        GEI_GetBodyExtents(this, 0, &min, &max);
    }
    double size = ExtentsCache::IsEmpty(min) ? kMinCurveSize : Pt3D_Distance(min, max);
    size = std::clamp(size, kMinCurveSize, kMaxCurveSize);

    bool silhouettesNeeded = false;
    if (mode != 1000 || edgeCurves_.empty()) {
        ClearEdgeCurves();
        kelList made;
        if (GEI_MakeEdgeCurves(this, 0, 0, nullptr, nullptr, &made, nullptr) == 0) {
            wire_TakeCurves(made, &edgeCurves_);
            edgeHits_.assign(edgeCurves_.size(), 0);
            return 0;
        }
        wire_TakeCurves(made, &edgeCurves_);
        edgeHits_.assign(edgeCurves_.size(), 0);
        wire_TessellateNew(edgeCurves_, 0, mode, size);
        ClearIsoCurves();
        kelList iso;
        GEI_MakeIsolineCurves(this, data.IsoU, data.IsoV, &iso);
        wire_TakeCurves(iso, &isoCurves_);
        wire_TessellateNew(isoCurves_, 0, mode, size);
        silhouettesNeeded = edgeCurves_.empty() && isoCurves_.empty();
    }

    if (GetSilhouetteMode() != 0 || silhouettesNeeded) {
        const int64_t start = solid_Ticks();
        const bool slow = GetSilhouetteMode() == 2 && data.SilhouetteTicks > kSlowSilhouetteTicks;
        if (!slow) {
            ClearSilhouetteCurves();
            Pt3D eye, target;
            double depth = 0.0;
            const bool haveView = ent_Services().CurrentViewCamera(&eye, &target, &depth);
            // A body without edges shows its silhouettes even in mode 0.
            const uint8_t kind =
                GetSilhouetteMode() != 0 ? static_cast<uint8_t>(GetSilhouetteMode()) : GEI_SILHOUETTE_ALL;
            kelList made;
            if (GEI_MakeEdgeCurves(this, 0, kind, haveView ? &eye : nullptr, haveView ? &target : nullptr,
                                   nullptr, &made) == 0) {
                wire_TakeCurves(made, &silhouetteCurves_);
                return 0;
            }
            wire_TakeCurves(made, &silhouetteCurves_);
            wire_TessellateNew(silhouetteCurves_, 0, mode, size);
            data.SilhouetteTicks = static_cast<int32_t>(solid_Ticks() - start);
            if (mode == 1000)
                ComputeExtents(17);
        }
    } else if (!silhouetteCurves_.empty()) {
        ClearSilhouetteCurves();
    }
    data.SilhouetteView = static_cast<uint8_t>(GEOM_Context().ViewSubType());
    return data.SilhouetteView;
}

void SolidClass::SetColor(const Color8& color) {
    EntData::SetColor(color);
    for (auto* list : {&edgeCurves_, &silhouetteCurves_, &isoCurves_})
        for (auto& c : *list)
            c->SetColor(color);
}

// ---- extents ------------------------------------------------------------------------

void SolidClass::GetExtents(int flags, Pt3D* min, Pt3D* max) {
    if (min == nullptr || max == nullptr)
        return;
    if (data.BuildState == 0 && SuppressState() != SOLID_FAILED)
        PrepareDisplay();
    const bool toView = (flags & EXT_VIEW) != 0;
    for (int32_t i = 0; i < NumDefPts(); ++i)
        ExtendMaybeView(RefPts(i), toView, min, max);
    bool done = false;
    if (HasFaces(faces_.get())) {
        Pt3D fmin = *min, fmax = *max;
        for (int32_t f = 0; f < faces_->GetCount(); ++f) {
            const DPt3D* v = faces_->GetVerticesAt(f);
            for (int32_t k = 0; v != nullptr && k < faces_->GetVertexCountAt(f); ++k)
                ExtendMaybeView(Pt3D(v[k].x, v[k].y, v[k].z), toView, &fmin, &fmax);
        }
        const double sides =
            std::fabs(fmax.x - fmin.x) + std::fabs(fmax.y - fmin.y) + std::fabs(fmax.z - fmin.z);
        if (sides <= kGarbageBoxSize) {
            *min = fmin;
            *max = fmax;
            done = true;
        } else {
            // Facets this far out are garbage: they go, and are made again on the next draw.
            ClearFacets();
        }
    }
    if (!done) {
        const bool anyCurves = !edgeCurves_.empty() || !silhouetteCurves_.empty() || !isoCurves_.empty();
        for (auto* list : {&edgeCurves_, &silhouetteCurves_, &isoCurves_}) {
            for (const auto& c : *list) {
                if (c->NumDPoints() > 0) {
                    for (int32_t k = 0; k < c->NumDPoints(); ++k) {
                        const DPt3D& p = c->DPoints()[k];
                        ExtendMaybeView(Pt3D(p.x, p.y, p.z), toView, min, max);
                    }
                } else {
                    for (int32_t k = 0; k < c->NumDefPts(); ++k)
                        ExtendMaybeView(c->RefPts(k), toView, min, max);
                }
            }
        }
        if (!anyCurves)
            GEI_GetBodyExtents(this, toView ? EXT_VIEW : 0, min, max);
    }
    if (IsSubType() == 244)
        GEI_GetBodyExtents(this, toView ? EXT_VIEW : 0, min, max);
}

void SolidClass::ComputeExtents(int flags) {
    if (IsSubType() == solidsub::split)
        return;
    Pt3D vmin(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT),
        vmax(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    if (data.BuildState == 0 && SuppressState() != SOLID_FAILED)
        PrepareDisplay();
    EntServices& s = ent_Services();
    for (auto* list : {&edgeCurves_, &silhouetteCurves_, &isoCurves_}) {
        for (const auto& c : *list) {
            c->ComputeExtents(flags);
            if (const ExtentsCache* cache = c->Extents();
                cache != nullptr && !ExtentsCache::IsEmpty(cache->viewMin)) {
                Extend(cache->viewMin, &vmin, &vmax);
                Extend(cache->viewMax, &vmin, &vmax);
            }
        }
    }
    if (IsSubType() == 244)
        GEI_GetBodyExtents(this, EXT_VIEW, &vmin, &vmax);
    EntData::ComputeExtents(flags);
    ExtentsCache* cache = Extents();
    if (cache == nullptr || ExtentsCache::IsEmpty(vmin))
        return;
    // The curves' own boxes are tighter than the box of the world box's corners.
    cache->viewMin = vmin;
    cache->viewMax = vmax;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    s.ViewToScreen(vmin, &x1, &y1);
    s.ViewToScreen(vmax, &x2, &y2);
    auto clamp16 = [](int32_t v) {
        return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
    };
    cache->left = clamp16(std::min(x1, x2));
    cache->right = clamp16(std::max(x1, x2));
    cache->top = clamp16(std::min(y1, y2));
    cache->bottom = clamp16(std::max(y1, y2));
}
