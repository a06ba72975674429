// The bodies of the sweep and pipe features (see sweep_feature.h).
#include "modeling/acis/sweeps/sweep_feature.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "modeling/acis/booleans/healing.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/sweeps/circle_wire.h"
#include "modeling/acis/sweeps/extrude.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/geometry/face_ops.h"
#include "platform/kernel/sweeps/sweeps.h"

namespace {

Pt3D FromKernel(const tvk::Point3& p) {
    return {p.x, p.y, p.z};
}

// The product v * v is the dot product, so l is the length. A vector shorter than 1e-14 comes back
// unscaled, which keeps a zero tangent or normal from turning into NaN in the placement matrix.
Pt3D Unit(const Pt3D& v) {
    const double l = std::sqrt(v * v);
    return l < 1e-14 ? v : v * (1.0 / l);
}

// An operation that was stopped is passed over without a message. Every other outcome is reported
// against the solid. Callers still answer 0 in both cases.
void Report(const tvk::Outcome& outcome, EntData* solid) {
    if (!GEI_WasStopped(outcome))
        GEI_ReportError(outcome, solid, nullptr);
}

// An empty box counts as nothing, so a loop can start from an empty box and merge into it. Spans
// 0..2 and 5..6 on one axis give 0..6, gap included.
tvk::Box3 Merged(const tvk::Box3& a, const tvk::Box3& b) {
    if (a.empty)
        return b;
    if (b.empty)
        return a;
    tvk::Box3 m = a;
    m.min = {std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)};
    m.max = {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)};
    return m;
}

// The path's wires in order; false when a curve gives none.
bool PathWires(kelList* path, std::vector<tvk::BodyPtr>* wires) {
    if (path == nullptr || path->GetCount() == 0)
        return false;
    // The order of the list is kept, because the first wire supplies the start and tangent of the
    // path. On a false answer the vector may already hold the wires of earlier curves, so the
    // caller must not use it.
    for (int32_t i = 0; i < path->GetCount(); ++i) {
        tvk::BodyPtr wire;
        if (!GEI_MakeCurveWire(static_cast<EntData*>(path->GetAt(i)), &wire))
            return false;
        wires->push_back(wire);
    }
    return true;
}

}  // namespace

Matrix3D GEI_ProfilePlacement(int16_t mode, EntData* profile, const Pt3D& start, const Pt3D& tangent,
                              const Pt3D* reference) {
    Matrix3D m;
    // The default matrix returned here leaves the profile where it is. A null profile takes the
    // same way out, before anything below reads it.
    if (mode == 1 || mode == 2 || profile == nullptr)
        return m;
    Pt3D normal;
    const bool planar = GEI_ProfileNormal(profile, &normal) != 0;
    const Pt3D t = Unit(tangent);
    normal = Unit(normal);
    // Turning the normal to the tangent's side keeps the rotation within 90 degrees. With normal
    // (0,0,1) and tangent (0,0,-1) the dot product is -1, so the normal becomes (0,0,-1) and the
    // profile is not flipped over.
    if (normal * t < 0.0)
        normal = normal * -1.0;
    Pt3D ref;
    if (reference != nullptr) {
        ref = *reference;
    } else {
        // The centre of the profile's box: of its wire when it has one.
        std::vector<tvk::BodyPtr> wires;
        tvk::Box3 box;
        if (GEI_ProfileWires(profile, &wires))
            for (const tvk::BodyPtr& wire : wires)
                box = Merged(box, tvk::boundingBox(*wire));
        if (!box.empty) {
            ref = Pt3D((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2);
        } else {
            Pt3D lo, hi;
            // This is the fallback for a profile whose wires give no box. The extents are computed
            // first because GetExtents then reads them into lo and hi.
            profile->ComputeExtents(0);
            profile->GetExtents(0, &lo, &hi);
            ref = (lo + hi) * 0.5;
        }
    }
    // The reference point goes to the origin first, so the turn leaves it there and the last
    // translation puts it exactly on the path start. With reference (5,0,0) and start (1,2,3),
    // that point ends at (1,2,3) whatever the rotation. Turning before this step would swing the
    // profile away from the path.
    m.Translate(-ref.x, -ref.y, -ref.z);
    if (planar) {
        Matrix3D turn;
        turn.RotationBetween(normal, t);
        m = Matrix3D_Multiply(m, turn);
    }
    m.Translate(start.x, start.y, start.z);
    return m;
}

int16_t GEI_PlaceProfileAtPath(int16_t mode, EntData* profile, const Pt3D& start, const Pt3D& tangent,
                               const Pt3D* reference, std::vector<EntData*>* clones) {
    if (profile == nullptr || clones == nullptr)
        return 1;
    // A failed clone adds nothing, yet the answer is still 1, so callers must look at whether the
    // list is empty and not at the return value.
    EntData* clone = profile->Clone(GEI_ProfilePlacement(mode, profile, start, tangent, reference));
    if (clone != nullptr)
        clones->push_back(clone);
    return 1;
}

// Builds the path wire and a profile face, then takes one of three ways: the plain sweep, the
// option-driven sweep of every face, or the option-driven sweep of one face. The plain sweep is
// tried first when it applies, and if it fails, control falls through to the other two.
int16_t GEI_BuildSweep(EntData* profile, kelList* path, EntData* solid, const Pt3D* reference,
                       EntData* rail) {
    KernelFeatureSolid* feature = GEI_FeatureOf(solid);
    if (feature == nullptr || profile == nullptr)
        return 0;
    GEI_BeginKernelOperation();
    FeatureFields f = feature->FeatureFieldRefs();
    std::vector<tvk::BodyPtr> wires;
    if (!PathWires(path, &wires))
        return 0;
    tvk::Point3 s, t;
    if (!tvk::wireStart(*wires.front(), s, t))
        return 0;
    const Pt3D start = FromKernel(s), tangent = FromKernel(t);
    Pt3D pathNormal;
    // The plain sweep needs a normal from the first path curve and both S1 and S2 at 0. Twist and
    // draft are tested later, just before the sweep.
    bool simple = GEI_ProfileNormal(static_cast<EntData*>(path->GetAt(0)), &pathNormal) != 0;
    if (f.S1 != 0 || f.S2 != 0)
        simple = false;
    const tvk::OpResult joined = tvk::joinPathWire(wires);
    if (!joined.ok()) {
        Report(joined.outcome, solid);
        return 0;
    }

    // The profile face at the path start.
    tvk::BodyPtr body;
    int face = 0;
    // A profile of several faces with none chosen by the surface's selector is swept
    // whole, every face.
    bool everyFace = false;
    // A solid or surface profile is copied and swept from where it lies; only the other two
    // branches move the profile to the path start.
    if (profile->Type() == ENT_SOLID || profile->Type() == ENT_ASURF) {
        if (!GEI_CopyBody(profile, &body) || body->faceCount() == 0)
            return 0;
        const KernelSurface* surface = GEI_SurfaceOf(profile);
        // The selector matters only for a body of several faces. With four faces, selector 2
        // sweeps face 2 alone, selector 4 is out of range and answers 0, and selector 0 or below
        // leads to everyFace. A body of one face uses face 0 whatever the selector says.
        if (surface != nullptr && body->faceCount() > 1 && surface->SurfaceFaceSelector() > 0) {
            face = surface->SurfaceFaceSelector();
            if (face >= body->faceCount())
                return 0;
        }
        everyFace = body->faceCount() > 1 && (surface == nullptr || surface->SurfaceFaceSelector() <= 0);
    } else if (GEI_PolygonOf(profile) != nullptr) {
        // A polygon's outline is moved to the path start as a curve's clone would be.
        if (!GEI_CheckPolygonProfile(profile, solid))
            return 0;
        const tvk::Matrix34 placement =
            Matrix3D_ToKernel(GEI_ProfilePlacement(f.S1, profile, start, tangent, reference));
        std::vector<tvk::BodyPtr> outline;
        if (!GEI_ProfileWires(profile, &outline))
            return 0;
        // All wires of the outline get the same placement, so inner loops keep their position
        // relative to the outer one. The moved wire comes back as a result body and replaces the
        // entry in the vector.
        for (tvk::BodyPtr& wire : outline) {
            const tvk::OpResult moved = tvk::transformRigid(*wire, placement);
            if (!moved.ok())
                return 0;
            wire = moved.body;
        }
        if (!GEI_CoverProfileWires(outline, tangent, &body))
            return 0;
    } else {
        std::vector<EntData*> clones;
        GEI_PlaceProfileAtPath(f.S1, profile, start, tangent, reference, &clones);
        const int16_t made = !clones.empty() && GEI_ProfileFace(clones.front(), tangent, &body);
        // The clones serve only to make the face. They are deleted before `made` is tested, so the
        // failure return does not leak them.
        for (EntData* clone : clones)
            delete clone;
        if (!made)
            return 0;
    }

    if (simple && f.D1 == 0.0 && f.D2 == 0.0) {
        const tvk::OpResult swept =
            everyFace
                ? GEI_SweepEveryFace(
                      *body, [&](int each) { return tvk::sweepFaceAlongPath(*body, each, *joined.body); })
                : tvk::sweepFaceAlongPath(*body, face, *joined.body);
        // A failure here is not reported, since the option-driven sweep below still gets its try.
        if (swept.ok()) {
            tvk::BodyPtr result = swept.body;
            // An invalid result is healed if possible, and the healed body is used as it is. A
            // valid body, or one that could not be healed, goes through the zero volume test
            // instead.
            if (!GEI_IsEntityValid(KernelObject::OfBody(result))) {
                tvk::BodyPtr healed;
                if (GEI_HealSolidBody(result, &healed))
                    result = healed;
                else
                    GEI_ZeroVolumeTest(&result);
            } else {
                GEI_ZeroVolumeTest(&result);
            }
            return GEI_HandOver(solid, result);
        }
    }
    if (everyFace) {
        // Each face swept with the options by itself (the sweep hands its piece to the
        // solid, from which it is taken), the pieces united and handed over; on a
        // failure the solid keeps the body it had.
        const KernelObject before = GEI_GetOwnBody(solid);
        const tvk::OpResult all = GEI_SweepEveryFace(*body, [&](int each) {
            tvk::OpResult piece = tvk::sheetFromFace(*body, each);
            if (!piece.ok())
                return piece;
            // The sheet holds just the one face, hence index 0. The sweep's outcome overwrites the
            // one from sheetFromFace, so GEI_SweepEveryFace sees whether the sweep itself worked.
            piece.outcome =
                acis_OptionSweeps().SweepPathWithOptions(piece.body, 0, joined.body, solid, rail, 1);
            piece.body = piece.outcome ? GEI_GetOwnBody(solid).body : nullptr;
            return piece;
        });
        if (!all.ok()) {
            // Each successful piece has replaced the solid's body, so the saved one must be put
            // back. If the third of three faces fails, the solid would otherwise be left with the
            // second piece.
            GEI_SetBody(solid, before);
            // The result can lack a body although its outcome is a success. There is then no
            // kernel error to show, so a general refusal is reported in its place.
            Report(all.outcome.ok()
                       ? GEI_TextRefusal(tvk::Code::failed, 6097,
                                         "The profile could not be swept: try a shorter or gentler path.")
                       : all.outcome,
                   solid);
            return 0;
        }
        return GEI_HandOver(solid, all.body);
    }
    // This call gives its result to the solid itself, which is why no GEI_HandOver follows.
    const tvk::Outcome o = acis_OptionSweeps().SweepPathWithOptions(body, face, joined.body, solid, rail, 1);
    if (!o) {
        Report(o, solid);
        return 0;
    }
    return 1;
}

int16_t GEI_BuildPipe(kelList* path, EntData* solid) {
    KernelFeatureSolid* feature = GEI_FeatureOf(solid);
    if (feature == nullptr)
        return 0;
    GEI_BeginKernelOperation();
    FeatureFields f = feature->FeatureFieldRefs();
    std::vector<tvk::BodyPtr> wires;
    if (!PathWires(path, &wires))
        return 0;
    const tvk::OpResult joined = tvk::joinPathWire(wires);
    if (!joined.ok()) {
        Report(joined.outcome, solid);
        return 0;
    }
    // Start and tangent come from the joined wire, the same one the section is swept along, so the
    // circles are centred on its start and lie square to it.
    tvk::Point3 s, t;
    if (!tvk::wireStart(*joined.body, s, t))
        return 0;
    const Pt3D start = FromKernel(s), tangent = FromKernel(t);
    tvk::BodyPtr outer;
    if (f.D1 <= 0.0 || !GEI_MakeCircleWire(start, tangent, f.D1, &outer))
        return 0;
    // The section: the outer circle's disc, or with a bore the ring between the circles,
    // swept at once.
    std::vector<tvk::BodyPtr> circles{outer};
    // D2 of 0 or less gives a full pipe. With D1 10 and D2 8 the section is a ring 2 wide, while
    // D2 10 is refused. An inner circle that cannot be made gets the same message.
    if (f.D2 > 0.0) {
        tvk::BodyPtr inner;
        if (f.D2 >= f.D1 || !GEI_MakeCircleWire(start, tangent, f.D2, &inner)) {
            Report(
                GEI_TextRefusal(tvk::Code::invalidArgument, 6111, "The bore must be smaller than the pipe"),
                solid);
            return 0;
        }
        circles.push_back(inner);
    }
    const tvk::OpResult section = tvk::coverPlanarEdges(circles, {tangent.x, tangent.y, tangent.z}, 1e-6);
    if (!section.ok()) {
        Report(section.outcome, solid);
        return 0;
    }
    const tvk::OpResult swept = tvk::sweepFaceAlongPath(*section.body, 0, *joined.body);
    if (!swept.ok()) {
        Report(swept.outcome, solid);
        return 0;
    }
    // The zero volume test takes a pointer to the body, so it works on this copy of the handle;
    // `swept` is const.
    tvk::BodyPtr body = swept.body;
    GEI_ZeroVolumeTest(&body);
    return GEI_HandOver(solid, body);
}

int16_t ACIS_SweepAlongPath(EntData* profile, kelList* path, EntData* solid, const Pt3D* reference,
                            EntData* rail) {
    return GEI_BuildSweep(profile, path, solid, reference, rail);
}

int16_t ACIS_Pipe(kelList* path, EntData* solid) {
    return GEI_BuildPipe(path, solid);
}
