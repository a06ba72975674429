// The regenerations of the moved-curve kernel surfaces (see asurf_build_regen.h).
#include "modeling/cad_entities/surfaces/asurf_build_regen.h"

#include "modeling/acis/acissrf_build.h"
#include "modeling/acis/acissrf_skin.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"

namespace {

// Turns a surface's parent links and stored fields into one kernel construction call per kind.
// asurf_BuildRegenerator picks the function for a kind; that function finds its parents through
// Parent or ParentsOf and passes them on with the surface itself and the copy of its fields made
// by FieldsOf. The builder's result is returned unchanged, and kinds that need several inputs
// return 0 before the call when too few are linked. Nothing is kept between calls.
GEI_SurfaceBuild FieldsOf(const ASurfClass& surface) {
    const ASurfFields& f = surface.fields;
    GEI_SurfaceBuild b;
    b.IntParam1 = f.IntParam1;
    b.IntParam2 = f.IntParam2;
    b.ShortParam1 = f.ShortParam1;
    b.ShortParam2 = f.ShortParam2;
    b.IsoU = f.IsoU;
    b.IsoV = f.IsoV;
    b.FirstAxis = f.FirstAxis;
    b.SecondAxis = f.SecondAxis;
    for (int i = 0; i < 7; ++i)
        b.Param[i] = f.Param[i];
    for (int32_t i = 0; i < surface.NumDefPts(); ++i)
        b.points.push_back(surface.RefPts(i));
    return b;
}

// Counts n from 1 and answers null past the last link, which is what ends the gathering loops.
EntData* Parent(ASurfClass& surface, uint8_t link, int n) {
    EntData* parent = nullptr;
    return link_FindParent(surface.LinkHead(), link, n, &parent) ? parent : nullptr;
}

int Revolved(ASurfClass& surface) {
    return GEI_RevolveCurve(Parent(surface, LINK_SOR_SURF, 1), &surface, FieldsOf(surface));
}

int Tube(ASurfClass& surface) {
    return GEI_TubeAlongPath(Parent(surface, LINK_TUBE_SURF, 1), &surface, FieldsOf(surface));
}

int SweptProfile(ASurfClass& surface) {
    EntData* profile = Parent(surface, LINK_SWEEP_SURF, 1);
    EntData* path = Parent(surface, LINK_SWEEP_SURF, 2);
    if (profile == nullptr || path == nullptr)
        return 0;
    // Declared outside the if because origin points at it until the builder call below; origin
    // stays null without a marker that has a def point.
    Pt3D reference;
    const Pt3D* origin = nullptr;
    if (EntData* marker = Parent(surface, LINK_ORIGIN_MARKER, 1);
        marker != nullptr && marker->NumDefPts() > 0) {
        reference = marker->RefPts(0);
        origin = &reference;
    }
    // The third parent is optional: with two links it is null and the sweep is still attempted.
    return GEI_SweepProfileSurface(profile, path, &surface, FieldsOf(surface), origin,
                                   Parent(surface, LINK_SWEEP_SURF, 3));
}

int Extruded(ASurfClass& surface) {
    kelList curves;
    for (int n = 1; EntData* p = Parent(surface, LINK_SWEEP_SURF, n); ++n)
        curves.Add(p);
    if (curves.GetCount() == 0)
        return 0;
    return GEI_ExtrudeCurves(&curves, &surface, FieldsOf(surface));
}

kelList ParentsOf(ASurfClass& surface, uint8_t link) {
    kelList list;
    // With three links, n = 1, 2, 3 are added in link order and n = 4 ends the loop.
    for (int n = 1; EntData* p = Parent(surface, link, n); ++n)
        list.Add(p);
    return list;
}

int Skinned(ASurfClass& surface) {
    kelList sections = ParentsOf(surface, LINK_SURFACE_SKIN);
    kelList guides = ParentsOf(surface, LINK_SURFACE_GUIDECURVE);
    // Tested before the closing section is added: a lone A is refused rather than passing as A, A,
    // while A, B, C closes to A, B, C, A.
    if (sections.GetCount() < 2)
        return 0;
    // Closure kind 1 closes the row by the first section again.
    if (surface.fields.ShortParam2 == 1)
        sections.Add(sections.GetAt(0));
    // An empty guide list is passed as null, not as a list of zero curves.
    return GEI_SkinSections(&sections, guides.GetCount() > 0 ? &guides : nullptr, &surface, FieldsOf(surface),
                            1);
}

int Ruled(ASurfClass& surface) {
    kelList curves = ParentsOf(surface, LINK_RULED_SURF);
    if (curves.GetCount() < 2)
        return 0;
    return GEI_SkinRuled(&curves, &surface, FieldsOf(surface));
}

int Offset(ASurfClass& surface) {
    return GEI_OffsetSurface(Parent(surface, LINK_SURFACE_OFFSET, 1), &surface, FieldsOf(surface));
}

}  // namespace

ASurfRegenerator asurf_BuildRegenerator(uint8_t kind) {
    switch (kind) {
        case ASURF_REVOLVED:
            return Revolved;
        case ASURF_TUBE:
            return Tube;
        case ASURF_SWEPT_PROFILE:
            return SweptProfile;
        case ASURF_EXTRUDED:
            return Extruded;
        case ASURF_OFFSET:
            return Offset;
        case ASURF_SKINNED:
            return Skinned;
        case ASURF_RULED:
            return Ruled;
        // Callers must test for null, the answer for a kind not built here.
        default:
            return nullptr;
    }
}
