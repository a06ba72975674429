// The builders of the kernel surfaces made directly from their parents (see
// surf_builders.h).
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"

#include <cmath>
#include <vector>

#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/fingerprints.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/surfaces/face_services.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curveutils/chain_regions.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_render.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/coons_cover.h"
#include "modeling/cad_entities/surfaces/geometry/net_surface.h"
#include "modeling/cad_entities/surfaces/geometry/section_holders.h"
#include "modeling/cad_entities/surfaces/geometry/section_surfaces.h"
#include "modeling/cad_entities/surfaces/geometry/surf_combine.h"
#include "modeling/cad_entities/surfaces/geometry/surf_holders.h"
#include "modeling/cad_entities/surfaces/geometry/surf_kernel.h"
#include "modeling/cad_entities/surfaces/geometry/surface_match_entry.h"
#include "platform/kernel/booleans/booleans.h"

namespace {

// The entity type that SURF_BuildClip looks for in the model list and that makes SURF_BuildOffset
// track a face.
constexpr int32_t kSolidType = 4;
// How near a face point must come to the recorded reference point to be the same face.
constexpr double kFaceMatch = 0.001;
// Where the offset evaluates its face: the middle of the face's parameter box (a
// fraction, as values above 1000 are), so that the reference point lies on the face
// itself and a face found again by its nearest point is the same face.
constexpr double kFaceParam = 1000.5;
constexpr int16_t kDirectCover = 10;
constexpr const char* kNetFamilies = "A net needs two curves or more in each direction.";

// Null for a missing link. The gathering loops rely on this to stop.
EntData* Parent(ASurfClass& surface, uint8_t link, int n) {
    EntData* parent = nullptr;
    return link_FindParent(surface.LinkHead(), link, n, &parent) ? parent : nullptr;
}

// The parents of the link type at positions 1, 2, ... up to the first gap.
kelList Gather(ASurfClass& surface, uint8_t link) {
    kelList list;
    // With parents at positions 1, 2 and 4 the list holds two entries; the one at 4 is not
    // reached.
    for (int n = 1; EntData* p = Parent(surface, link, n); ++n)
        list.Add(p);
    return list;
}

// A routine in this table may be null, so each builder tests its entry before the call and answers
// 0 without it.
const SurfBuildKernel& K() {
    return surfgeom_Kernel();
}

// Cuts the fraction off towards zero (7.9 gives 7). Face ids and modes are stored as doubles in
// Param and pass through here before use.
int32_t Whole(double value) {
    return static_cast<int32_t>(value);
}

// The index counts from 0, unlike link positions. Callers check NumDefPts first.
Pt3D Def(const EntData& entity, int i) {
    Pt3D p;
    entity.GetPts(&p, i);
    return p;
}

// The query's return value serves as the kind of the face; the centre, axis and sizes it fills in
// are dropped. SURF_OffsetRecordFace takes 0 as no usable face.
int16_t FaceKind(EntData* solid, int32_t faceId) {
    Pt3D point, direction;
    double n1 = 0, n2 = 0;
    int32_t count = 0;
    return GEI_GetFaceCenterAndAxis(solid, faceId, &point, &direction, &n1, &n2, &count);
}

double Distance(const Pt3D& a, const Pt3D& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

}  // namespace

// Takes however many curves are linked, but needs at least two to rule between.
int16_t SURF_BuildRuled(ASurfClass& surface) {
    kelList curves = Gather(surface, LINK_RULED_SURF);
    if (curves.GetCount() < 2 || K().ruled == nullptr)
        return 0;
    return K().ruled(&curves, surface);
}

int16_t SURF_BuildRevolution(ASurfClass& surface) {
    EntData* profile = Parent(surface, LINK_SOR_SURF, 1);
    if (profile == nullptr || K().revolve == nullptr)
        return 0;
    return K().revolve(profile, surface);
}

int16_t SURF_BuildSkin(ASurfClass& surface) {
    kelList sections = Gather(surface, LINK_SURFACE_SKIN);
    kelList guides = Gather(surface, LINK_SURFACE_GUIDECURVE);
    const int16_t closure = surface.fields.ShortParam2;
    // The ring is closed by repeating the first section at the end: S1, S2, S3 becomes S1, S2, S3,
    // S1. This has to happen before the count below is tested.
    if (closure == SURF_SKIN_RING && sections.GetCount() > 0)
        sections.Add(sections.GetAt(0));
    if (sections.GetCount() <= 1)
        return 0;
    // Guides take precedence over the ring form, so a guided ring goes to skin with its repeated
    // section. The forced form comes here even with no guides and then passes an empty list.
    if (closure == SURF_SKIN_FORCE_GUIDED || guides.GetCount() > 0)
        return K().skin != nullptr ? K().skin(&sections, &guides, surface) : 0;
    // Only a ring without guides gets this far, with its first section already repeated.
    if (closure == SURF_SKIN_RING)
        return K().ringNet != nullptr ? K().ringNet(&sections, surface) : 0;
    kelList none;
    return K().skin != nullptr ? K().skin(&sections, &none, surface) : 0;
}

// A single curve is enough here, unlike the ruled surface, since one closed curve can bound a
// cover.
int16_t SURF_BuildCover(ASurfClass& surface) {
    kelList curves = Gather(surface, LINK_COONS_SURF);
    if (curves.GetCount() < 1 || K().cover == nullptr)
        return 0;
    return K().cover(&curves, surface);
}

// Uses the same link type and kernel routine as the section tube in SURF_BuildFromSections.
int16_t SURF_BuildTube(ASurfClass& surface) {
    EntData* path = Parent(surface, LINK_TUBE_SURF, 1);
    if (path == nullptr || K().tube == nullptr)
        return 0;
    return K().tube(path, surface);
}

int16_t SURF_BuildSweep(ASurfClass& surface) {
    EntData* profile = Parent(surface, LINK_SWEEP_SURF, 1);
    EntData* path = Parent(surface, LINK_SWEEP_SURF, 2);
    if (profile == nullptr || path == nullptr || K().sweep == nullptr)
        return 0;
    Pt3D origin;
    // Stays null without a usable origin marker. Otherwise it points to the local origin, which
    // must therefore live until the sweep call returns.
    const Pt3D* at = nullptr;
    if (EntData* marker = Parent(surface, LINK_ORIGIN_MARKER, 1);
        marker != nullptr && marker->NumDefPts() > 0) {
        origin = Def(*marker, 0);
        at = &origin;
    }
    // Two def points stay on the path at the parameters Param5 and Param6.
    if (surface.NumDefPts() == 2) {
        // Param is indexed from 0, so Param[4] and Param[5] are Param5 and Param6. The points are
        // moved before the sweep so that it sees them on the current path. If an evaluation fails,
        // that point stays where it was; if the path is no curve, both do.
        if (auto* curve = dynamic_cast<CurveClass*>(path)) {
            Pt3D p, tangent;
            if (curve->Evaluate(2, surface.fields.Param[4], &p, &tangent) == 1)
                surface.SetPts(0, p.x, p.y, p.z);
            if (curve->Evaluate(2, surface.fields.Param[5], &p, &tangent) == 1)
                surface.SetPts(1, p.x, p.y, p.z);
        }
    }
    // The third sweep parent is optional and is passed as null when absent.
    return K().sweep(profile, path, surface, at, Parent(surface, LINK_SWEEP_SURF, 3));
}

int16_t SURF_BuildBlend(ASurfClass& surface) {
    kelList parents = Gather(surface, LINK_BLEND_SURF);
    // IntParam2 chooses the form: 0 blends between whatever curves are linked, any other value
    // blends two edges and needs exactly two parents.
    if (surface.fields.IntParam2 == 0)
        return K().blendCurves != nullptr ? K().blendCurves(&parents, surface) : 0;
    if (parents.GetCount() != 2 || K().blendEdges == nullptr)
        return 0;
    return K().blendEdges(static_cast<EntData*>(parents.GetAt(0)), static_cast<EntData*>(parents.GetAt(1)),
                          surface);
}

int16_t SURF_BuildDraft(ASurfClass& surface) {
    EntData* carrier = Parent(surface, LINK_TANGENT_SURF, 1);
    if (carrier == nullptr)
        return 0;
    // The curve may be null and is passed on as such; only the carrier is required.
    EntData* curve = Parent(surface, LINK_TANGENT_SURF, 2);
    ASurfFields& f = surface.fields;
    // When Param5 holds no mode of 1 or more, a nonzero ShortParam1 supplies it: Param5 = 0 with
    // ShortParam1 = 2 calls the kernel with mode 2. The value is stored in the surface, so later
    // rebuilds find it in Param5.
    if (f.Param[4] < 1.0 && f.ShortParam1 != 0)
        f.Param[4] = f.ShortParam1;
    if (K().draft == nullptr)
        return 0;
    return K().draft(carrier, curve, Whole(f.Param[4]), f.Param[0], f.Param[2], f.Param[3], surface) != 0 ? 1
                                                                                                          : 0;
}

// Gathers every curve at the sweep link, whereas SURF_BuildSweep gives positions 1 to 3 of the
// same link separate roles.
int16_t SURF_BuildExtrude(ASurfClass& surface) {
    kelList curves = Gather(surface, LINK_SWEEP_SURF);
    if (curves.GetCount() < 1 || K().extrude == nullptr)
        return 0;
    return K().extrude(&curves, surface);
}

// The two parents are passed in link order, and both must exist.
int16_t SURF_BuildFillet(ASurfClass& surface) {
    EntData* first = Parent(surface, LINK_FILLET_SURF, 1);
    EntData* second = Parent(surface, LINK_FILLET_SURF, 2);
    if (first == nullptr || second == nullptr || K().fillet == nullptr)
        return 0;
    return K().fillet(first, second, surface);
}

// Has no minimum count: an empty list still goes to the kernel, which decides the outcome.
// SURF_BuildCover reads the same link type but refuses an empty list.
int16_t SURF_BuildLawCover(ASurfClass& surface) {
    kelList curves = Gather(surface, LINK_COONS_SURF);
    if (K().lawCover == nullptr)
        return 0;
    return K().lawCover(surface, &curves);
}

int16_t SURF_BuildBranched(ASurfClass& surface) {
    kelList curves = Gather(surface, LINK_BRANCHED_SURF);
    // Two curves would be a plain ruled or skinned surface; a branch needs a third.
    if (curves.GetCount() < 3 || K().branched == nullptr)
        return 0;
    return K().branched(&curves, surface);
}

int16_t SURF_BuildBend(ASurfClass& surface) {
    EntData* bent = Parent(surface, LINK_SOLID_BEND, 1);
    EntData* guide = Parent(surface, LINK_SOLID_BEND, 2);
    if (bent == nullptr || guide == nullptr)
        return 0;
    // The two bend kinds share this builder and differ in the second parent: here it is a curve to
    // follow, below it is an axis given by its first two points.
    if (surface.IsSubType() == SURF_BEND_CURVE)
        return K().bendToCurve != nullptr ? K().bendToCurve(bent, guide, surface) : 0;
    if (guide->NumDefPts() < 2 || K().bendAboutAxis == nullptr)
        return 0;
    // The axis line gives the neutral axis (its direction, as long as the line) and
    // the root (its first point).
    const Pt3D a = Def(*guide, 0), b = Def(*guide, 1);
    // The vector is not normalised: an axis from (1,0,0) to (4,0,0) gives (3,0,0). The kernel call
    // receives no guide, only the surface, so axis and root must be stored before it.
    surface.fields.FirstAxis = Pt3D(b.x - a.x, b.y - a.y, b.z - a.z);
    // SetPts replaces an existing point and leaves the others alone; a surface without points
    // first has to be given one.
    if (surface.NumDefPts() < 1)
        surface.AssignPts(&a, 1);
    else
        surface.SetPts(0, a.x, a.y, a.z);
    return K().bendAboutAxis(bent, surface);
}

// Cuts every visible solid of the model with the plane, covers each cut with a planar region and
// unites the regions into one sheet. The solids come from the model list, not from links. The
// answer is 1 whatever happens, so a clip that meets no solid counts as built.
int16_t SURF_BuildClip(ASurfClass& surface) {
    // Kernel reports stay off while the solids are cut, and come back as they were.
    const int16_t reports = GEI_GetErrorReporting();
    // From here to the restoring call at the end there is no return. A new early exit would have
    // to restore the setting too, or reports would stay off for the whole session.
    GEI_SetErrorReporting(0);
    EntData* plane = Parent(surface, LINK_SURFACE_CLIP, 1);
    Pt3D origin, normal;
    int32_t clipping = 0;
    if (plane != nullptr && plane_PointAndNormal(*plane, &origin, &normal)) {
        // The old section goes before the clipping state is read. With clipping off, or the plane
        // deleted, the surface therefore ends without a body instead of showing a stale cut. If no
        // plane can be read at all, the body is left alone.
        GEI_DropBody(&surface);
        if (plane_GetClipping(*plane, &clipping) && clipping != 0 && plane->Flags().DeleteState() == 0) {
            // The regions are gathered and united at once: one union of many is the
            // same sheet as a union per region, made in one pass.
            std::vector<tvk::BodyPtr> regions;
            for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
                EntData* solid = e->GetEntity();
                // Invisible solids add nothing to the section, so hiding one changes the result at
                // the next rebuild.
                if (solid == nullptr || solid->Type() != kSolidType || !solid->IsVisible())
                    continue;
                // A solid that a compact document left without its body is rebuilt
                // first, as drawing it does: else a reopened clip would lose its section.
                if (SolidClass* s = solid_Of(solid);
                    s != nullptr && !s->Body() && s->SuppressState() != SOLID_FAILED)
                    s->Update();
                kelList sections;
                // A solid the plane misses is passed over before its attributes are copied, so it
                // has no influence on how the clip looks.
                if (GEI_PlanarSlice(solid, origin, normal, &sections) == 0 || sections.GetCount() == 0)
                    continue;
                // Runs for each solid that is cut, in model list order, so with several cut solids
                // the copies from the last one are made last.
                EntData::CopyAttributes(solid, &surface);
                solid_RenderServices().rend_CopyRenderProps(*solid, surface, 0);
                // The region covers the section's chain directly (construction kind 10).
                ASurfClass region;
                region.SetSubType(ASURF_PLANAR_REGION);
                region.SetConstructionKind(kDirectCover);
                int status = 0;
                // If the chain cannot be covered, this solid is left out and the others still form
                // the section.
                if (curve_ChainJoin(&sections, &region, &status, false) && region.body.IsBody())
                    regions.push_back(region.body.body);
                // The slice curves belong to this loop and are deleted whether or not the cover
                // succeeded.
                for (int32_t i = 0; i < sections.GetCount(); ++i)
                    delete static_cast<EntData*>(sections.GetAt(i));
            }
            // With no region at all neither branch runs, and the surface keeps the empty state
            // left by GEI_DropBody.
            if (regions.size() == 1) {
                GEI_ReplaceBody(&surface, KernelObject::OfBody(regions.front()), false);
            } else if (regions.size() > 1) {
                // The first region is the target and the rest are tools: of three regions, 1 and 2
                // are united onto 0. The tools are plain pointers, so regions must stay unchanged
                // until booleanOp has returned.
                std::vector<const tvk::Body*> tools;
                for (size_t i = 1; i < regions.size(); ++i)
                    tools.push_back(regions[i].get());
                const tvk::OpResult joined = tvk::booleanOp(tvk::BooleanKind::unite, *regions.front(), tools);
                // If the union fails, the first region alone becomes the body.
                GEI_ReplaceBody(&surface, KernelObject::OfBody(joined.ok() ? joined.body : regions.front()),
                                false);
            }
        }
    }
    // Puts back the value read at the start, not simply on, as the caller may have had reports off
    // already.
    GEI_SetErrorReporting(reports);
    return 1;
}

// Finds the offset's face again after the solid has changed. Param[1] holds the face id, Param[2]
// to Param[4] the reference point and Param[5] the face kind. Answers 1 when Param[1] names the
// recorded face and 0 otherwise, leaving the fields as they were.
int16_t SURF_OffsetRefindFace(EntData* solid, ASurfClass& surface) {
    ASurfFields& f = surface.fields;
    // A kind of 0 means no face has been recorded yet, as on a first build; the id is then used as
    // it stands.
    if (solid == nullptr || f.Param[5] <= 0.0)
        return 0;
    const int32_t id = Whole(f.Param[1]);
    const int32_t kind = Whole(f.Param[5]);
    const Pt3D reference(f.Param[2], f.Param[3], f.Param[4]);
    // The id alone proves little, because a rebuilt solid may number its faces differently. It is
    // kept only if the face has the same kind and its middle still lies within 0.001 of the
    // reference point.
    if (FaceKind(solid, id) == kind) {
        Pt3D p, n;
        if (GEI_EvalFaceByIdAt(solid, id, kFaceParam, kFaceParam, &p, &n) == 1 &&
            Distance(p, reference) < kFaceMatch)
            return 1;
    }
    Pt3D nearest;
    double u = 0, v = 0;
    int32_t face = -1;
    // The search goes by position. If id 7 now names another face and the nearest point lies on
    // face 9, at distance 0 and with the recorded kind, Param[1] becomes 9. The tests run in this
    // order because the face and the point are only meaningful once the query has succeeded.
    if (GEI_ClosestPoint(solid, reference, &nearest, &u, &v, &face) == 1 &&
        Distance(nearest, reference) < kFaceMatch && FaceKind(solid, face) == kind) {
        f.Param[1] = face;
        return 1;
    }
    return 0;
}

int16_t SURF_OffsetRecordFace(EntData* solid, ASurfClass& surface) {
    ASurfFields& f = surface.fields;
    const int32_t id = Whole(f.Param[1]);
    const int16_t kind = FaceKind(solid, id);
    Pt3D p, n;
    // Both queries must succeed before anything is written, so a failure leaves the previous
    // record whole and never mixes a new point with an old kind.
    if (kind == 0 || GEI_EvalFaceByIdAt(solid, id, kFaceParam, kFaceParam, &p, &n) != 1)
        return 0;
    // Evaluated at the same face parameters as in SURF_OffsetRefindFace. Changing one place
    // without the other would make an unmoved face fail the distance test.
    f.Param[2] = p.x;
    f.Param[3] = p.y;
    f.Param[4] = p.z;
    f.Param[5] = kind;
    return 1;
}

int16_t SURF_OffsetTakeFaceColor(EntData* solid, ASurfClass& surface) {
    const SolidClass* s = solid_Of(solid);
    Color8 colour;
    // Without a colour for that face the surface keeps its own.
    if (s == nullptr || !s->GetFaceColor(Whole(surface.fields.Param[1]), &colour))
        return 0;
    surface.SetColor(colour);
    return 1;
}

int16_t SURF_BuildOffset(ASurfClass& surface) {
    EntData* parent = Parent(surface, LINK_SURFACE_OFFSET, 1);
    if (parent == nullptr || K().offset == nullptr)
        return 0;
    const bool solid = parent->Type() == kSolidType;
    // Must come before the offset, which reads the face from the surface's fields. The answer is
    // not used: if the face is not found again, the build goes on with the stored id.
    if (solid)
        SURF_OffsetRefindFace(parent, surface);
    const int16_t r = K().offset(parent, surface);
    // Recorded only after a successful offset, so a failed rebuild keeps the last good reference
    // for the next attempt. Neither call changes the answer, which is the kernel's own.
    if (r != 0 && solid) {
        SURF_OffsetRecordFace(parent, surface);
        SURF_OffsetTakeFaceColor(parent, surface);
    }
    return r;
}

// Both directions share one link type; ShortParam1 says how many of the leading curves belong to
// the first. With five curves and ShortParam1 = 2, curves 1 and 2 form the first family and 3 to 5
// the second.
int16_t SURF_BuildNet(ASurfClass& surface) {
    kelList all = Gather(surface, LINK_SURFACE_NET);
    const int32_t split = surface.fields.ShortParam1;
    kelList first, second;
    for (int32_t i = 0; i < all.GetCount(); ++i)
        (i < split ? first : second).Add(all.GetAt(i));
    // One curve in each direction is no net: the surface through both is the
    // ruled skin between them (two parallel lines give their flat strip).
    if (first.GetCount() == 1 && second.GetCount() == 1) {
        if (K().ruled == nullptr)
            return 0;
        kelList pair;
        pair.Add(first.GetAt(0));
        pair.Add(second.GetAt(0));
        return K().ruled(&pair, surface);
    }
    if (K().net == nullptr)
        return 0;
    // Catches the uneven cases, such as one curve against three, as well as an empty family. One
    // against one has already been dealt with above.
    if (first.GetCount() < 2 || second.GetCount() < 2) {
        GEI_ReportError(GEI_TextRefusal(tvk::Code::invalidArgument, SURF_TEXT_NET_FAMILIES, kNetFamilies),
                        nullptr, nullptr);
        return 0;
    }
    return K().net(&first, &second, surface, 1);
}

int16_t SURF_RegenDeform(ASurfClass& surface) {
    EntData* base = Parent(surface, LINK_SOLID_DEFORM, 1);
    if (base == nullptr || K().deform == nullptr)
        return 0;
    kelList loads;
    // Position 1 is the body to deform, so the loads start at 2 and end at the first gap.
    for (int n = 2; EntData* p = Parent(surface, LINK_SOLID_DEFORM, n); ++n)
        loads.Add(p);
    // No loads are passed as null, not as an empty list.
    return K().deform(base, surface, loads.GetCount() > 0 ? &loads : nullptr);
}

namespace {

// A surface that has already failed rebuilds with kernel reports off: its failure
// is shown once, when it first fails, not again on every later rebuild (a drag of
// a parent rebuilds it at each step).
template <SurfBuilder B>
int Regenerate(ASurfClass& surface) {
    // Read before anything is switched so that the same value can be put back, also when reports
    // were already off.
    const int16_t reports = GEI_GetErrorReporting();
    // The state is tested before the builder runs, so it is the outcome of an earlier build that
    // decides whether this one stays silent.
    if (surface.fields.FailureState == ASURF_FAILED)
        GEI_SetErrorReporting(0);
    const int built = B(surface) != 0 ? 1 : 0;
    GEI_SetErrorReporting(reports);
    return built;
}

// Ties a surface kind to its builder and to the wrapped form of the same builder that the
// regeneration slots take.
struct Entry {
    uint8_t kind;
    SurfBuilder builder;
    ASurfRegenerator regenerator;
};

template <SurfBuilder B>
constexpr Entry Row(uint8_t kind) {
    // Taking the builder as a template argument keeps both pointers in step and gives each builder
    // its own wrapper. Kinds that share a builder, such as the three booleans, also share the
    // wrapper.
    return {kind, B, &Regenerate<B>};
}

// List each kind once. The lookups below return the first match, while surfgeom_InstallBuilders
// writes row after row, so for a repeated kind the last row would end up in the slot.
constexpr Entry kBuilders[] = {
    Row<SURF_BuildRuled>(SURF_RULED),
    Row<SURF_BuildRevolution>(SURF_REVOLVED),
    Row<SURF_BuildSkin>(SURF_SKINNED),
    Row<SURF_BuildCover>(SURF_COVER),
    Row<Surf_UpdateNetSurface>(SURF_POLY_NET),
    Row<SURF_BuildTube>(SURF_TUBE),
    Row<SURF_BuildSweep>(SURF_SWEPT),
    Row<SURF_BuildBlend>(SURF_BLEND),
    Row<SURF_BuildDraft>(SURF_DRAFT),
    Row<SURF_BuildExtrude>(SURF_EXTRUDED),
    Row<SURF_BuildFillet>(SURF_FILLET),
    Row<SURF_BuildBoolean>(SURF_BOOL_UNION),
    Row<SURF_BuildBoolean>(SURF_BOOL_SUBTRACT),
    Row<SURF_BuildBoolean>(SURF_BOOL_INTERSECT),
    Row<SURF_BuildJoin>(SURF_JOINED),
    Row<SURF_BuildTangentCover>(SURF_TANGENT_COVER),
    Row<SURF_BuildMatch>(SURF_MATCHED),  // the surface matched to another along an edge
    Row<SURF_BuildLawCover>(SURF_LAW_COVER),
    Row<SURF_BuildBranched>(SURF_BRANCHED),
    Row<SURF_BuildBend>(SURF_BEND_AXIS),
    Row<SURF_BuildBend>(SURF_BEND_CURVE),
    Row<SURF_BuildClip>(SURF_CLIP),
    Row<SURF_BuildOffset>(SURF_OFFSET),
    Row<SURF_BuildNet>(SURF_NET),
    Row<SURF_RegenDeform>(ASURF_DEFORM),
    // The section and intersection holders (section_holders.h).
    Row<SURF_BuildSurfSurfIntersect>(SURF_HOLDER_SURFSURF),
    Row<SURF_BuildPlaneSection>(SURF_HOLDER_PLANE_SECTION),
    Row<SURF_BuildCurveSurfIntersect>(SURF_HOLDER_CURVESURF),
    Row<SURF_BuildFromSections>(15),
    Row<SURF_BuildFromSections>(17),
    Row<SURF_BuildFromSections>(23),
    Row<SURF_BuildFromSections>(24),
    Row<SURF_BuildFromSections>(26),
    Row<SURF_BuildFromSections>(31),
    Row<SURF_BuildFromSections>(32),
    Row<SURF_BuildFromSections>(56),
    Row<SURF_BuildFromSections>(59),
    Row<SURF_BuildFromSections>(61),
    Row<SURF_BuildFromSections>(65),
    // The trim and projection holders (surf_holders.h).
    Row<SURF_BuildProjection>(SURF_HOLDER_PROJECTION),
    Row<SURF_BuildTrimPieces>(SURF_HOLDER_TRIM),
    Row<SURF_BuildImprint>(SURF_IMPRINTED),
};

}  // namespace

// Gives the bare builder, without the report handling of Regenerate and with its return value
// unchanged. Null for a kind the table lacks.
SurfBuilder surfgeom_Builder(uint8_t kind) {
    for (const Entry& e : kBuilders)
        if (e.kind == kind)
            return e.builder;
    return nullptr;
}

// The counterpart for rebuilding: its answer is reduced to 1 or 0, and a surface that has already
// failed rebuilds silently.
ASurfRegenerator surfgeom_Regenerator(uint8_t kind) {
    for (const Entry& e : kBuilders)
        if (e.kind == kind)
            return e.regenerator;
    return nullptr;
}

// Kinds without a regeneration slot are skipped and not counted, so the answer can be smaller than
// the table. A regenerator already in a slot is replaced.
int surfgeom_InstallBuilders() {
    int filled = 0;
    for (const Entry& e : kBuilders)
        if (asurf_HasRegenerationSlot(e.kind)) {
            asurf_SetRegenerator(e.kind, e.regenerator);
            ++filled;
        }
    return filled;
}

void surfgeom_RemoveBuilders() {
    // A slot is cleared only while it still holds this table's regenerator, so one set by other
    // code after the installation stays in place.
    for (const Entry& e : kBuilders)
        if (asurf_Regenerator(e.kind) == e.regenerator)
            asurf_SetRegenerator(e.kind, nullptr);
}
