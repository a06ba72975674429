// The bodies of the extruded and lathed solids (see extrude.h).
#include "modeling/acis/sweeps/extrude.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/sweeps/option_sweeps.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/curve_geom_entity.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/math/outline.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/sweeps/sweep_features.h"
#include "platform/kernel/sweeps/sweeps.h"

namespace {

tvk::Point3 P(const Pt3D& p) {
    return {p.x, p.y, p.z};
}

// The product of two Pt3D is their dot product, so v * v is the squared length.
double Length(const Pt3D& v) {
    return std::sqrt(v * v);
}

// Only the direction of v counts, and a negative length reverses it: (0,0,2) with -5 gives
// (0,0,-5). A vector shorter than 1e-14 has no usable direction and yields a default Pt3D instead
// of a division by almost zero.
Pt3D WithLength(const Pt3D& v, double length) {
    const double l = Length(v);
    return l < 1e-14 ? Pt3D() : v * (length / l);
}

bool IsBodyProfile(const EntData* profile) {
    return profile != nullptr && (profile->Type() == ENT_SOLID || profile->Type() == ENT_ASURF);
}

// An outcome that GEI_WasStopped recognises raises no message. The callers still return 0 for it,
// so a 0 does not imply that something was reported.
void Report(const tvk::Outcome& outcome, EntData* solid) {
    if (!GEI_WasStopped(outcome))
        GEI_ReportError(outcome, solid, nullptr);
}

void ReportText(uint32_t id, const char* fallback, EntData* solid) {
    const std::string text = acis_Text(id, fallback);
    GEI_ReportError(GEI_Refusal(tvk::Code::invalidArgument, text), solid, text.c_str());
}

// A solid's or surface's own body and the profile face in it: the face with the id (when
// above 0), else the first face, or for a surface of several faces the face its selector
// names. False (no message) when there is no body or no such face. Bodies never change
// once made, so the sweeps read the profile's body itself, not a copy of it.
bool BodyProfileFace(EntData* profile, tvk::Id faceId, tvk::BodyPtr* body, int* face) {
    const KernelObject own = GEI_GetOwnBody(profile);
    if (!own.IsBody() || own.body->faceCount() == 0)
        return false;
    *body = own.body;
    // A face id takes precedence over the surface's selector. An id that the body lacks fails here
    // and does not fall back to the first face.
    if (faceId > 0) {
        *face = (*body)->findFace(faceId);
        return *face >= 0;
    }
    *face = 0;
    const KernelSurface* surface = GEI_SurfaceOf(profile);
    // The selector is a face position, not an id, and 0 counts as no choice, leaving the first
    // face. By now *body and *face may have been written even though the answer is false, so
    // callers must go by the answer.
    if ((*body)->faceCount() > 1 && surface != nullptr && surface->SurfaceFaceSelector() > 0) {
        *face = surface->SurfaceFaceSelector();
        return *face < (*body)->faceCount();
    }
    return true;
}

// The result of a sweep made a positive solid and handed over.
int16_t Finish(EntData* solid, tvk::BodyPtr body) {
    // The test may replace the body, so it has to run before the hand-over; the solid then
    // receives the corrected one.
    GEI_ZeroVolumeTest(&body);
    return GEI_HandOver(solid, body);
}

}  // namespace

// ---- profile steps ---------------------------------------------------------------------

int GEI_ProfileNormal(EntData* profile, Pt3D* normal) {
    if (GEI_PolygonOf(profile) != nullptr)
        return GEI_PolygonProfileNormal(profile, normal);
    auto* curve = dynamic_cast<CurveClass*>(profile);
    if (curve == nullptr || normal == nullptr)
        return 0;
    const CurveGeomEntity geometry(*curve);
    // The answer is passed on as it is, so 2 stays distinguishable from 1. Callers must compare
    // with 0, not with 1.
    const int answer = CURVE_GetPlaneNormal(&geometry, normal);
    if (answer != 0)
        return answer;
    // Without the curve services' plane: the plane through samples of the curve.
    const GeomEntity* entities[] = {&geometry};
    return GEOM_CurvesPlaneNormal(entities, 1, normal) ? 1 : 0;
}

int16_t GEI_MakeWireFromPoints(const Pt3D* points, int count, tvk::BodyPtr* out) {
    if (points == nullptr || count < 2 || out == nullptr)
        return 0;
    std::vector<tvk::Point3> pts;
    for (int i = 0; i < count; ++i)
        pts.push_back(P(points[i]));
    tvk::OpResult r = tvk::geom::makePolylineWire(pts, false);
    // A wire without edges is a failure even when the kernel reports success, since there would be
    // nothing to cover or sweep.
    if (!r.ok() || r.body->edgeCount() == 0)
        return 0;
    *out = r.body;
    return 1;
}

int16_t GEI_CoverWireFace(const tvk::BodyPtr& wire, const Pt3D& normal, tvk::BodyPtr* sheet) {
    // The face is built in a local object, so *sheet keeps its old value when the wire cannot be
    // covered.
    KernelObject face;
    if (sheet == nullptr || !GEI_CoverPlanarWire(wire, normal, &face))
        return 0;
    *sheet = face.body;
    return 1;
}

int16_t GEI_ProfileFace(EntData* profile, const Pt3D& normal, tvk::BodyPtr* sheet) {
    std::vector<tvk::BodyPtr> wires;
    // Gathering and covering are separate steps so that curves and polygons of either kind share
    // the covering code; the normal decides which way the finished face looks.
    if (!GEI_ProfileWires(profile, &wires))
        return 0;
    return GEI_CoverProfileWires(wires, normal, sheet);
}

tvk::OpResult GEI_SweepEveryFace(const tvk::Body& profile, const std::function<tvk::OpResult(int)>& sweep) {
    tvk::OpResult all;
    for (int face = 0; face < profile.faceCount(); ++face) {
        tvk::OpResult one = sweep(face);
        if (!one.ok())
            return one;
        tvk::BodyPtr piece = one.body;
        // Each piece is made positive before it is united, because a piece that came out inside
        // out would give a wrong union.
        GEI_ZeroVolumeTest(&piece);
        if (face == 0) {
            // The first result is taken whole to carry its outcome along, then its body is
            // replaced by the corrected piece. A single-face profile therefore never reaches the
            // union.
            all = one;
            all.body = piece;
            continue;
        }
        tvk::BodyPtr before = all.body;
        all = tvk::unite(*before, *piece);
        if (!all.ok())
            return all;
    }
    return all;
}

// ---- extrusion ---------------------------------------------------------------------

int16_t GEI_BuildExtrude(EntData* profile, EntData* to, EntData* solid) {
    KernelFeatureSolid* feature = GEI_FeatureOf(solid);
    if (profile == nullptr || feature == nullptr)
        return 0;
    // Begun after the argument checks, so a rejected call starts no kernel operation.
    GEI_BeginKernelOperation();
    // The null body makes the option-driven extrusion look up its profiles through the solid's
    // links; the profile and the up-to entity passed in here take no part in it.
    if (feature->FeatureFieldRefs().S1 == 1)
        return GEI_Extrude(solid, nullptr);
    if (IsBodyProfile(profile))
        return GEI_ExtrudeBodyFace(solid, profile, to);
    return GEI_ExtrudeCurveProfile(solid, profile);
}

int16_t GEI_ExtrudeCurveProfile(EntData* solid, EntData* profile) {
    KernelFeatureSolid* feature = GEI_FeatureOf(solid);
    if (feature == nullptr)
        return 0;
    FeatureFields f = feature->FeatureFieldRefs();
    // Has to come before the normal is asked for: this check reports why a polygon makes no face,
    // while GEI_ProfileNormal would just answer 0.
    if (!GEI_CheckPolygonProfile(profile, solid))
        return 0;
    Pt3D n;
    if (GEI_ProfileNormal(profile, &n) == 0)
        return 0;
    // Reversed before the face is made, so that the face and the sweep vector turn together. With
    // the normal (0,0,1) and D1 = 5, the face looks along (0,0,-1) and the vector is (0,0,-5).
    if (f.S2 == 2)
        n = n * -1.0;
    tvk::BodyPtr sheet;
    if (!GEI_ProfileFace(profile, n, &sheet))
        return 0;
    const tvk::OpResult swept =
        tvk::sweepFaceAlongVector(*sheet, 0, P(WithLength(n, f.D1)), f.D2 * GEI_DEG_TO_RAD);
    if (!swept.ok()) {
        Report(swept.outcome, solid);
        return 0;
    }
    return Finish(solid, swept.body);
}

int16_t GEI_ExtrudeBodyFace(EntData* solid, EntData* profile, EntData* to) {
    KernelFeatureSolid* feature = GEI_FeatureOf(solid);
    if (feature == nullptr)
        return 0;
    FeatureFields f = feature->FeatureFieldRefs();
    tvk::BodyPtr body;
    int face = -1;
    if (!BodyProfileFace(profile, f.RefFace1, &body, &face))
        return 0;
    // Only the orientation of the stored direction counts here: (0,0,2) with D1 = 3 sweeps by
    // (0,0,3). ExtrudeByOptions can instead multiply the stored vector itself by D1. On success
    // the local body is exchanged for the swept one.
    const tvk::Outcome o = GEI_SweepFaceAlongVector(solid, &body, face, to, WithLength(f.Direction(), f.D1));
    if (!o) {
        Report(o, solid);
        return 0;
    }
    return Finish(solid, body);
}

tvk::Outcome GEI_SweepFaceAlongVector(EntData* solid, tvk::BodyPtr* body, int face, EntData* to,
                                      const Pt3D& vector) {
    KernelFeatureSolid* feature = GEI_FeatureOf(solid);
    if (feature == nullptr || body == nullptr || !*body)
        return GEI_TextRefusal(tvk::Code::invalidArgument, 6096, "There is no profile to sweep");
    FeatureFields f = feature->FeatureFieldRefs();
    const double draft = f.D2 * GEI_DEG_TO_RAD;
    tvk::BodyPtr target;
    int targetFace = -1;
    // D3 is a floating-point field that carries a face id; a value of 0 or below means there is no
    // face to stop at.
    if (f.D3 > 0.0) {
        // Without the body to stop at there is nothing to build: the profile alone is no
        // extrusion.
        if (!GEI_CopyBody(to, &target))
            return GEI_Refusal(tvk::Code::invalidArgument,
                               acis_Text(GEI_TEXT_UP_TO_FACE, "The face to extrude up to is missing"));
        targetFace = target->findFace(static_cast<tvk::Id>(f.D3));
    }
    tvk::OpResult swept;
    // Also taken when the target has no face with the id, in which case the sweep runs the full
    // vector.
    if (targetFace < 0) {
        swept = tvk::sweepFaceAlongVector(**body, face, P(vector), draft);
    } else {
        // Compared exactly with zero, so even a tiny draft is refused in combination with a target
        // face.
        if (draft != 0.0)
            return GEI_Refusal(
                tvk::Code::invalidArgument,
                acis_Text(GEI_TEXT_DRAFTED_UP_TO_FACE, "A drafted extrusion up to a face cannot be built"));
        swept = tvk::sweepFaceToFace(**body, face, P(vector), *target, targetFace);
    }
    // A failed result can still carry a successful outcome. Callers look only at the outcome, so
    // passing that one on would read as success; a refusal with a text takes its place.
    if (!swept.ok())
        return swept.outcome.ok()
                   ? GEI_TextRefusal(tvk::Code::failed, 6097,
                                     "The profile could not be swept: try a shorter or gentler path.")
                   : swept.outcome;
    *body = swept.body;
    return tvk::Outcome::success();
}

// ---- revolution --------------------------------------------------------------------

int16_t GEI_BuildLathe(EntData* profile, Pt3D axisDirection, Pt3D axisPoint, EntData* solid) {
    KernelFeatureSolid* feature = GEI_FeatureOf(solid);
    if (profile == nullptr || feature == nullptr)
        return 0;
    GEI_BeginKernelOperation();
    FeatureFields f = feature->FeatureFieldRefs();
    tvk::BodyPtr body;
    int face = 0;
    if (IsBodyProfile(profile)) {
        // The lathe passes no face id, so the choice falls to the surface's selector or the first
        // face.
        if (!BodyProfileFace(profile, 0, &body, &face))
            return 0;
    } else {
        Pt3D n;
        if (!GEI_CheckPolygonProfile(profile, solid))
            return 0;
        // The covering sheet has one face, so the face position stays 0 for a curve profile.
        if (GEI_ProfileNormal(profile, &n) == 0 || !GEI_ProfileFace(profile, n, &body))
            return 0;
    }
    // A draft of 90 degrees (modulo 180) makes no solid.
    const double a = std::fabs(f.D2);
    // Zero at 90 degrees plus any multiple of 180: for 270 it is 270 - 180 - 90 = 0. For 45 it is
    // -45, which passes on to the next test. The absolute value above makes negative drafts behave
    // alike.
    const double d = a - 180.0 * std::trunc(a / 180.0) - 90.0;
    if (std::fabs(d) < 0.0001)
        return 0;
    // Must follow the 90-degree test, which refuses silently; placed first, this one would raise a
    // message for those drafts as well.
    if (f.D2 != 0.0) {
        ReportText(GEI_TEXT_DRAFTED_REVOLVE, "A revolved solid cannot have a draft angle", solid);
        return 0;
    }
    // The axis direction is brought to unit length, so its stored size has no influence on the
    // turn, which comes from D1 alone.
    const tvk::OpResult revolved =
        tvk::revolveFace(*body, face, P(axisPoint), P(WithLength(axisDirection, 1.0)), f.D1 * GEI_DEG_TO_RAD);
    if (!revolved.ok()) {
        Report(revolved.outcome, solid);
        return 0;
    }
    return Finish(solid, revolved.body);
}

// ---- the option-driven sweeps ------------------------------------------------------

int16_t GEI_OptionSweeps::ExtrudeByOptions(EntData* solid, EntData* given) {
    KernelFeatureSolid* feature = GEI_FeatureOf(solid);
    if (feature == nullptr)
        return 0;
    FeatureFields f = feature->FeatureFieldRefs();
    EntData* profile = given;
    // A given entity takes precedence; the first linked profile is searched for only without one.
    if (profile == nullptr && !link_FindParent(solid->LinkHead(), LINK_SOLID_EXTRUDE_VEC, 1, &profile))
        return 0;
    if (profile == nullptr)
        return 0;
    // Method 3 runs up to its second profile's body; without one (the user
    // picked no target) it runs along the direction, as method 2 does.
    EntData* upTo = nullptr;
    const bool hasUpTo =
        f.S2 == 3 && link_FindParent(solid->LinkHead(), LINK_SOLID_EXTRUDE_VEC, 2, &upTo) && upTo != nullptr;
    // An up-to entity without a body leaves method 3 as an extrusion along the direction.
    tvk::BodyPtr target;
    // Cleared on failure because the branches below choose by whether there is a target, not by
    // hasUpTo.
    if (hasUpTo && GEI_WorkingBody(upTo, &target) == 0)
        target = nullptr;
    // Both forms are kept: the unit vector serves the angle tests and the side of the normal,
    // while the stored one keeps its length, which can scale the sweep.
    const Pt3D stored = f.Direction();
    const Pt3D direction = WithLength(stored, 1.0);
    tvk::BodyPtr body;
    int face = 0;
    Pt3D normal;
    bool planar = true;
    // A surface profile of several faces with none of them chosen is swept whole.
    bool everyFace = false;
    if (IsBodyProfile(profile)) {
        if (!BodyProfileFace(profile, f.RefFace1, &body, &face))
            return 0;
        const KernelSurface* surface = GEI_SurfaceOf(profile);
        // When this is set, face is still 0 and serves only the normal below; the sweeps go
        // through all the faces.
        everyFace = f.RefFace1 <= 0 && body->faceCount() > 1 &&
                    (surface == nullptr || surface->SurfaceFaceSelector() <= 0);
        // A curved face has no single normal, so the direction stands in for it. The planar flag
        // stays false, which keeps such a face from being treated as running along its normal.
        planar = GEI_PlanarFaceNormal(*body, face, &normal);
        if (!planar)
            normal = direction;
    } else {
        if (!GEI_CheckPolygonProfile(profile, solid) || GEI_ProfileNormal(profile, &normal) == 0)
            return 0;
        // Turned to the direction's side before the sheet is made, so that the covering face
        // already looks the way the sweep goes.
        if (normal * direction < 0.0)
            normal = normal * -1.0;
        if (!GEI_ProfileFace(profile, normal, &body))
            return 0;
    }
    // Needed for body profiles, whose normal has not been turned yet; for a curve profile it
    // changes nothing.
    if (normal * direction < 0.0)
        normal = normal * -1.0;
    // The remaining methods follow the normal, so for a planar profile the direction only picks
    // the side.
    const Pt3D along = f.S2 == 2 || f.S2 == 3 || f.S2 == 4 ? direction : WithLength(normal, 1.0);
    const double draft = f.D2 * GEI_DEG_TO_RAD;
    // Along the direction (method 2, and 3 without a body to stop at) the sweep is the
    // length times the direction as stored; a single planar face whose normal the
    // direction follows is swept straight along its normal by the length.
    const bool alongNormal =
        planar && !everyFace && std::abs(WithLength(normal, 1.0) * direction) > GEI_ALONG_NORMAL;
    // With D1 = 10, the normal (0,0,1) and the stored direction (0,0,2), the vector is (0,0,10),
    // not (0,0,20). For the oblique direction (1,0,1) the unit dot product is about 0.707, so the
    // stored vector is scaled to (10,0,10).
    const Pt3D vector = alongNormal ? WithLength(normal, 1.0) * f.D1 : stored * f.D1;
    // The branches below share this choice between one face and all of them. The profile body is a
    // parameter because the two-sided sweep passes a moved one.
    auto sweepFaces = [&](const tvk::Body& profileBody, const Pt3D& by, double angle) {
        if (!everyFace)
            return tvk::sweepFaceAlongVector(profileBody, face, P(by), angle);
        return GEI_SweepEveryFace(profileBody, [&](int each) {
            return tvk::sweepFaceAlongVector(profileBody, each, P(by), angle);
        });
    };
    tvk::OpResult swept;
    // Tested first so that method 3 without a target joins method 2; with a target it falls
    // through to the sweep up to the body.
    if ((f.S2 == 2 || f.S2 == 3) && !target) {
        swept = sweepFaces(*body, vector, draft);
    } else if (f.S2 == 4 && std::abs(draft) < 1e-12) {
        // Without a draft both halves are one straight sweep from the profile moved back
        // by half the length.
        const tvk::OpResult back = tvk::locateBody(*body, tvk::translation(P(along * (-f.D1 / 2.0))));
        if (!back.ok()) {
            Report(back.outcome, solid);
            return 0;
        }
        swept = sweepFaces(*back.body, along * f.D1, 0.0);
    } else if (f.S2 == 4) {
        // Half the length each way, the two halves united.
        const tvk::OpResult ahead = sweepFaces(*body, along * (f.D1 / 2.0), draft);
        // Both halves start at the profile itself with the same draft, so the taper is applied
        // from the middle outwards. One sweep from a moved profile would taper from one end to the
        // other.
        const tvk::OpResult behind = sweepFaces(*body, along * (-f.D1 / 2.0), draft);
        if (!ahead.ok() || !behind.ok()) {
            Report(ahead.ok() ? behind.outcome : ahead.outcome, solid);
            return 0;
        }
        tvk::BodyPtr a = ahead.body, b = behind.body;
        // One of the two halves runs against the face's normal and can come out inside out, so
        // both are made positive before they are united.
        GEI_ZeroVolumeTest(&a);
        GEI_ZeroVolumeTest(&b);
        swept = tvk::unite(*a, *b);
    } else if (target) {
        // Up to the body: the long sweep cut by it, the piece at the profile kept.
        swept = tvk::sweepFaceToBody(*body, face, P(along * std::max(std::abs(f.D1), 1.0)), draft, *target);
    } else {
        swept = sweepFaces(*body, along * f.D1, draft);
    }
    if (!swept.ok()) {
        Report(swept.outcome, solid);
        return 0;
    }
    return Finish(solid, swept.body);
}

tvk::Outcome GEI_OptionSweeps::SweepPathWithOptions(const tvk::BodyPtr& profile, int face,
                                                    const tvk::BodyPtr& path, EntData* solid, EntData* rail,
                                                    int16_t solidFlag) {
    if (GEI_FeatureOf(solid) == nullptr || !profile || !path)
        return GEI_TextRefusal(tvk::Code::invalidArgument, 6098, "There is no profile or path to sweep");
    tvk::BodyPtr section = profile;
    // GEI_SweepSolid takes no face position, so any face other than the first is cut out as a
    // sheet of its own. For position 0 the profile body is handed on as it is.
    if (face != 0) {
        const tvk::OpResult sheet = tvk::sheetFromFace(*profile, face);
        if (!sheet.ok())
            return sheet.outcome;
        section = sheet.body;
    }
    return GEI_SweepSolid(section, path, solid, rail, solidFlag);
}

namespace {
GEI_OptionSweeps g_defaultSweeps;
// Null means the default above is in force. The pointer is not owned and is never deleted here.
GEI_OptionSweeps* g_sweeps = nullptr;
}  // namespace

GEI_OptionSweeps& acis_OptionSweeps() {
    // Looked up on each call, so a newly installed object serves the next sweep.
    return g_sweeps != nullptr ? *g_sweeps : g_defaultSweeps;
}

void acis_SetOptionSweeps(GEI_OptionSweeps* sweeps) {
    // The caller keeps ownership: the object has to outlive its installation, and passing null
    // before destroying it restores the default.
    g_sweeps = sweeps;
}

int16_t GEI_Extrude(EntData* solid, EntData* body) {
    // Goes through the virtual method, so an installed replacement also serves extrude features
    // with S1 = 1 and ACIS_ExtrudeByOptions.
    return acis_OptionSweeps().ExtrudeByOptions(solid, body);
}

tvk::BodyPtr GEI_CopyFirstBody(kelList* entities) {
    if (entities == nullptr || entities->GetCount() == 0)
        return nullptr;
    tvk::BodyPtr body;
    // Only the answer 1 counts as having a body; with any other answer the result is null,
    // whatever was written to the local.
    return GEI_WorkingBody(static_cast<EntData*>(entities->GetAt(0)), &body) == 1 ? body : nullptr;
}

int16_t GEI_ExtrudeProfileCheck(const tvk::BodyPtr& profile, const Pt3D& vector, double* distance,
                                int16_t* rigid) {
    if (!profile || profile->faceCount() == 0)
        return 1;
    // Checked before the face count, so a curved first face sets *rigid on a profile of several
    // faces too. Otherwise *rigid is left alone, and the caller must give it a starting value.
    if (tvk::geom::faceSurfaceKind(*profile, 0) != tvk::geom::SurfaceKind::plane) {
        if (rigid != nullptr)
            *rigid = 1;
        return 1;
    }
    Pt3D normal;
    if (profile->faceCount() > 1 || !GEI_PlanarFaceNormal(*profile, 0, &normal))
        return 1;
    const Pt3D n = WithLength(normal, 1.0), v = WithLength(vector, 1.0);
    const double dot = n * v;
    // The sign changes before the angle is judged, so an oblique vector pointing against the
    // normal negates *distance as well. For the normal (0,0,1), the vector (0,0,-3) and a distance
    // of 5, the dot product is -1, *distance becomes -5 and the answer is 0.
    if (dot < 0.0 && distance != nullptr)
        *distance = -*distance;
    return std::abs(dot) > GEI_ALONG_NORMAL ? 0 : 1;
}

int16_t ACIS_Extrude(EntData* profile, EntData* to, EntData* solid) {
    return GEI_BuildExtrude(profile, to, solid);
}

int16_t ACIS_ExtrudeByOptions(EntData* solid, EntData* body) {
    return GEI_Extrude(solid, body);
}

int16_t ACIS_Revolve(EntData* profile, Pt3D axisPoint, Pt3D axisDirection, EntData* solid) {
    // GEI_BuildLathe takes the direction before the point, the reverse of this function. Both are
    // Pt3D, so the compiler would accept a mix-up of the two.
    return GEI_BuildLathe(profile, axisDirection, axisPoint, solid);
}
