// Face blend features and fillet surfaces (see face_blends.h).
#include "modeling/acis/blends/face_blends.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/blends/variable.h"
#include "modeling/acis/booleans/healing.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/report.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/enttypes.h"
#include "platform/kernel/blends/blend.h"
#include "platform/kernel/blends/blend_faces.h"
#include "platform/kernel/blends/blend_law.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"

namespace {

// Builds the bodies of face blend features and fillet surfaces. A face blend is steered by the
// mode in S1: it rounds a named face pair on the input solid, or on the union of two solids, or
// calls the point-radius or spline-radius builder. A fillet surface turns both inputs into sheets
// facing a help point, then tries rounding their crossing seam and after that a direct
// sheet-to-sheet fillet. Results stay in local bodies until GEI_HandOver, the last step of a
// successful build. Both entry points call GEI_BeginKernelOperation before kernel work, and a stop
// by the user prevents further attempts.
tvk::Outcome Failed(uint32_t text, const char* fallback) {
    return GEI_Refusal(tvk::Code::failed, acis_Text(text, fallback));
}

tvk::Outcome Take(const tvk::OpResult& r, tvk::BodyPtr* body) {
    // A result can fail while its outcome still reads as success. Passing that outcome on would
    // look like a finished blend, so a refusal with a text takes its place. *body is written only
    // on success and otherwise still holds the input.
    if (!r.ok())
        return r.outcome.ok()
                   ? GEI_TextRefusal(
                         tvk::Code::failed, 6085,
                         "The blend could not be made: try a smaller radius, or blend fewer edges at once.")
                   : r.outcome;
    *body = r.body;
    return tvk::Outcome::success();
}

bool IsSurface(const EntData* e) {
    return e != nullptr && e->Type() == ENT_ASURF;
}

// The sheet turned over when the surface's flip flag is set.
bool TurnFlipped(const EntData* input, tvk::BodyPtr* copy) {
    const KernelSurface* s = GEI_SurfaceOf(input);
    // An entity without surface fields, or with the flag clear, counts as success and its copy is
    // untouched; false is left for a failed reversal. The copy must already hold a body.
    if (s == nullptr || !s->SurfaceFlipped())
        return true;
    const tvk::OpResult turned = tvk::reverseBody(**copy);
    if (!turned.ok())
        return false;
    *copy = turned.body;
    return true;
}

// n must be 1 or 2, as it indexes the pair directly. A missing link gives null.
EntData* Parent(EntData* feature, int n) {
    EntData* parents[2] = {nullptr, nullptr};
    GEI_BlendParents(feature, &parents[0], &parents[1]);
    return parents[n - 1];
}

void Report(const tvk::Outcome& o, EntData* entity) {
    // Success and a user's stop both pass silently, so callers can hand over an outcome without
    // sorting it first.
    if (!o && !GEI_WasStopped(o))
        GEI_ReportError(o, entity, nullptr);
}

// Both inputs as sheets, each turned to face the fillet's help point.
bool SheetsFacingTheFillet(EntData* input1, EntData* input2, EntData* fillet, tvk::BodyPtr* a,
                           tvk::BodyPtr* b) {
    if (!GEI_CopyFilletInputs(input1, input2, fillet, a, b))
        return false;
    // Turning comes after copying because a solid input has by then been reduced to the sheet of
    // one face. A sheet that cannot be turned is used as it lies, without failing the call.
    GEI_OrientSheetToPoint(fillet, a);
    GEI_OrientSheetToPoint(fillet, b);
    return true;
}

}  // namespace

const KernelFilletSurface* GEI_FilletSurfaceOf(const EntData* entity) {
    return dynamic_cast<const KernelFilletSurface*>(entity);
}

// ---- face blends --------------------------------------------------------------------------

int16_t GEI_CopyBlendInputs(EntData* input1, EntData* input2, tvk::BodyPtr* copy1, tvk::BodyPtr* copy2) {
    // Both copies must exist before either is turned, since TurnFlipped reads the body behind the
    // pointer. After a 0, one or both outputs may already be filled.
    if (!GEI_CopyBody(input1, copy1) || !GEI_CopyBody(input2, copy2))
        return 0;
    return TurnFlipped(input1, copy1) && TurnFlipped(input2, copy2) ? 1 : 0;
}

void GEI_CollectIntersectionEdges(const tvk::OpResult& joined, tvk::Id faceId, std::vector<int>* out) {
    if (out == nullptr || !joined.body)
        return;
    out->clear();
    // A face of -1 switches the filter off, and the new edges are then taken whichever faces they
    // border.
    const int face = faceId == tvk::kNoId ? -1 : joined.body->findFace(faceId);
    for (int e : tvk::newEdges(joined)) {
        const std::vector<int> faces = joined.body->edgeFaces(e);
        // An edge where two bodies cross has a face on either side, so a new edge with fewer than
        // two faces is a free border and is left out.
        if (faces.size() < 2)
            continue;
        if (face < 0 || std::find(faces.begin(), faces.end(), face) != faces.end())
            out->push_back(e);
    }
}

// Refuses whatever the input and leaves the output alone, so GEI_BuildFaceBlend ends by reporting
// this text.
tvk::Outcome GEI_BlendBodyIntersection(EntData* /*input1*/, EntData* /*input2*/, EntData* /*feature*/,
                                       tvk::BodyPtr* /*out*/) {
    return Failed(GEI_TEXT_SURFACE_SOLID_BLEND,
                  "A blend between a solid and a surface cannot be made by this modeller");
}

tvk::Outcome GEI_BlendEntityPair(EntData* feature, tvk::BodyPtr* body, int /*attempt*/) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    if (kf == nullptr || body == nullptr || !*body)
        return Failed(GEI_TEXT_FACE_BLEND_MISSING, "The faces of the blend are not on the solid");
    const FeatureFields f = kf->FeatureFieldRefs();
    // These modes are refused before the face lookup, so the user reads that the kind of blend is
    // unavailable and not that faces are missing.
    if (f.S1 == GEI_FACE_BLEND_EDGE_FACE || f.S1 == GEI_FACE_BLEND_TWO_EDGES)
        return Failed(
            GEI_TEXT_EDGE_FACE_BLEND,
            "A blend between an edge and a face or between two edges cannot be made by this modeller");
    // The stored ids are searched on the body passed in. For two solids that is their union, so
    // this works only for faces that kept their ids through the union.
    const int face1 = (*body)->findFace(f.RefFace1), face2 = (*body)->findFace(f.RefFace2);
    if (face1 < 0 || face2 < 0)
        return Failed(GEI_TEXT_FACE_BLEND_MISSING, "The faces of the blend are not on the solid");
    return Take(tvk::filletFacePair(**body, face1, face2, f.D1), body);
}

int16_t GEI_BuildFaceBlend(EntData* feature) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    if (kf == nullptr)
        return 0;
    // A feature without its solid is not rebuilt, and says nothing.
    if (Parent(feature, 1) == nullptr)
        return 0;
    GEI_BeginKernelOperation();
    const int16_t mode = kf->FeatureFieldRefs().S1;
    tvk::BodyPtr body;
    tvk::Outcome o;
    switch (mode) {
        case GEI_FACE_BLEND_EDGE_FACE:
        case GEI_FACE_BLEND_TWO_FACES:
        case GEI_FACE_BLEND_TWO_EDGES: {
            EntData* parent1 = Parent(feature, 1);
            EntData* parent2 = Parent(feature, 2);
            if (parent1 == nullptr)
                return 0;
            // One surface among the two parents is enough to leave here, so only inputs that are
            // not surfaces reach the union below.
            if (parent2 != nullptr && (IsSurface(parent1) || IsSurface(parent2))) {
                o = GEI_BlendBodyIntersection(parent1, parent2, feature, &body);
                break;
            }
            if (parent2 != nullptr) {
                // Two solids: joined first, so that the faces meet along the union's new edges.
                tvk::BodyPtr a, b;
                // A failed copy ends without a message, while a failed union leaves the switch
                // with its outcome and is reported at the end.
                if (!GEI_CopyBody(parent1, &a) || !GEI_CopyBody(parent2, &b))
                    return 0;
                const tvk::OpResult united = tvk::unite(*a, *b);
                if (!united.ok()) {
                    o = united.outcome;
                    break;
                }
                body = united.body;
            } else if (!GEI_CopyBody(parent1, &body)) {
                return 0;
            }
            // Each try works on its own handle, so the second starts again from the unblended
            // body. If both fail, the outcome keeps the body from being handed over.
            tvk::BodyPtr work = body;
            o = GEI_BlendEntityPair(feature, &work, 1);
            if (!o && !GEI_WasStopped(o)) {
                work = body;
                o = GEI_BlendEntityPair(feature, &work, 2);
            }
            body = work;
            break;
        }
        case GEI_FACE_BLEND_POINTS:
            o = GEI_BlendPointRadii(feature, &body, 1.0);
            // The second call differs only in its last argument, 0.1 in place of 1.0. Its body is
            // made tolerant when it succeeds; a result of the first call is handed over as it is.
            if (!o && !GEI_WasStopped(o)) {
                o = GEI_BlendPointRadii(feature, &body, 0.1);
                if (o)
                    GEI_MakeTolerant(&body);
            }
            break;
        case GEI_FACE_BLEND_GRAPH:
            // Reports its own kernel failures.
            if (!GEI_BlendSplineRadius(feature, &body))
                return 0;
            break;
        default:
            return 0;
    }
    // Success without a body is treated as a failure too. Its outcome has no message to show, so
    // the general text is reported instead.
    if (!o || !body) {
        Report(o.ok()
                   ? GEI_TextRefusal(
                         tvk::Code::failed, 6085,
                         "The blend could not be made: try a smaller radius, or blend fewer edges at once.")
                   : o,
               feature);
        return 0;
    }
    // This is the only place in the function where a body reaches the feature; the earlier returns
    // leave before it.
    return GEI_HandOver(feature, body);
}

// ---- fillet surfaces --------------------------------------------------------------------------

int16_t GEI_CopyFilletInputs(EntData* input1, EntData* input2, EntData* fillet, tvk::BodyPtr* copy1,
                             tvk::BodyPtr* copy2) {
    const KernelFilletSurface* fields = GEI_FilletSurfaceOf(fillet);
    EntData* inputs[2] = {input1, input2};
    tvk::BodyPtr* copies[2] = {copy1, copy2};
    for (int i = 0; i < 2; ++i) {
        // Both inputs must be non-null, which GEI_BuildSurfaceFillet checks before coming here.
        // The flip is applied before a face is cut out, so that sheet comes from the turned body.
        if (!GEI_CopyBody(inputs[i], copies[i]) || !TurnFlipped(inputs[i], copies[i]))
            return 0;
        if (inputs[i]->Type() == ENT_SOLID) {
            // A solid takes part through one of its faces, as a sheet.
            const tvk::Id id =
                fields != nullptr ? static_cast<tvk::Id>(fields->FilletFaceId(i + 1)) : tvk::kNoId;
            const int face = (*copies[i])->findFace(id);
            // A solid whose face is gone fails the whole call, even when the first input was
            // already copied.
            if (face < 0)
                return 0;
            const tvk::OpResult sheet = tvk::sheetFromFace(**copies[i], face);
            if (!sheet.ok())
                return 0;
            *copies[i] = sheet.body;
        }
    }
    return 1;
}

void GEI_OrientSheetToPoint(EntData* fillet, tvk::BodyPtr* copy) {
    // The help point needs exactly two stored points on a surface entity. With another count the
    // sheet keeps the side it has.
    if (fillet == nullptr || copy == nullptr || !*copy || fillet->Type() != ENT_ASURF ||
        fillet->AllocatedPts() != 2)
        return;
    const Pt3D a = fillet->RefPts(0), b = fillet->RefPts(1);
    // The help point is the midpoint: (0, 0, 0) and (4, 2, 0) give (2, 1, 0).
    const tvk::Point3 help{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    tvk::ClosestPoint near;
    // The side is judged at the spot on the sheet nearest the help point, and that one normal
    // decides for the whole sheet.
    if (!tvk::closestPointOnFaces(**copy, help, std::span<const int>{}, near) || near.face < 0)
        return;
    tvk::Point3 point, normal;
    if (!tvk::evalFace(**copy, near.face, near.u, near.v, point, normal))
        return;
    // This is the dot product of the normal with the vector from the sheet to the help point. With
    // the point at the origin, normal (0, 0, 1) and help point (0, 0, -3) it is -3, so the sheet
    // is turned. Zero leaves it as it is.
    const double side =
        normal.x * (help.x - point.x) + normal.y * (help.y - point.y) + normal.z * (help.z - point.z);
    if (side < 0) {
        const tvk::OpResult turned = tvk::reverseBody(**copy);
        if (turned.ok())
            *copy = turned.body;
    }
}

int GEI_NewEdgesAfterJoin(const tvk::BodyPtr& sheet1, const tvk::BodyPtr& sheet2, tvk::BodyPtr* joined,
                          std::vector<int>* out) {
    if (!sheet1 || !sheet2 || joined == nullptr || out == nullptr)
        return 0;
    const tvk::OpResult r = tvk::joinSheetsAtCrossing(*sheet1, *sheet2, *out);
    if (!r.ok()) {
        // The kernel call was given this list to fill, so it is emptied on failure to keep stray
        // positions from being taken for a seam.
        out->clear();
        return 0;
    }
    *joined = r.body;
    // A join that yields no seam edges also answers 0, although *joined has then been set.
    return static_cast<int>(out->size());
}

int16_t GEI_KeepBlendFaces(const tvk::OpResult& filleted, EntData* fillet) {
    if (!filleted.ok())
        return 0;
    // Only faces that the fillet added are cut out as a sheet, so the remains of the two inputs do
    // not reach the fillet surface.
    const std::vector<int> blend = tvk::newFaces(filleted);
    if (blend.empty())
        return 0;
    const tvk::OpResult sheet = tvk::sheetOfFaces(*filleted.body, blend);
    if (!sheet.ok())
        return 0;
    return GEI_HandOver(fillet, sheet.body);
}

int16_t GEI_FilletSurfacesBySheet(EntData* input1, EntData* input2, EntData* fillet) {
    const KernelFilletSurface* fields = GEI_FilletSurfaceOf(fillet);
    if (fields == nullptr)
        return 0;
    tvk::BodyPtr a, b;
    if (!SheetsFacingTheFillet(input1, input2, fillet, &a, &b))
        return 0;
    tvk::BodyPtr joined;
    std::vector<int> seam;
    // Zero covers both a failed join and sheets without a common seam; either way there is no edge
    // to round, and the caller goes on to the direct route.
    if (GEI_NewEdgesAfterJoin(a, b, &joined, &seam) == 0)
        return 0;
    // The fillet's own faces, or nothing: never a sheet the fillet did not make.
    return GEI_KeepBlendFaces(tvk::filletEdges(*joined, seam, fields->FilletRadius()), fillet);
}

int16_t GEI_FilletSurfacesByFaces(EntData* input1, EntData* input2, EntData* fillet, int attempt) {
    const KernelFilletSurface* fields = GEI_FilletSurfaceOf(fillet);
    if (fields == nullptr)
        return 0;
    tvk::BodyPtr a, b;
    if (!SheetsFacingTheFillet(input1, input2, fillet, &a, &b))
        return 0;
    const tvk::OpResult r =
        tvk::filletSheets(*a, *b, fields->FilletRadius(), fields->FilletTrimInputs() != 0);
    if (!r.ok()) {
        // Only the second attempt reports, because after a silent first failure the caller still
        // tries again. The user thus sees one message at most, and none after a stop.
        if (attempt == 2 && !GEI_WasStopped(r.outcome))
            GEI_ReportError(r.outcome, nullptr, nullptr);
        return 0;
    }
    tvk::BodyPtr body = r.body;
    // Only the second attempt loosens the body, and does so before the hand-over, so that the
    // fillet receives the tolerant one.
    if (attempt == 2)
        GEI_MakeTolerant(&body);
    return GEI_HandOver(fillet, body);
}

int16_t GEI_BuildSurfaceFillet(EntData* input1, EntData* input2, EntData* fillet) {
    const KernelFilletSurface* fields = GEI_FilletSurfaceOf(fillet);
    if (input1 == nullptr || input2 == nullptr || fields == nullptr)
        return 0;
    GEI_BeginKernelOperation();
    // The seam route delivers nothing but the faces the fillet made, with no part of the inputs,
    // so it is tried only when trimming is off.
    if (fields->FilletTrimInputs() == 0 && GEI_FilletSurfacesBySheet(input1, input2, fillet))
        return 1;
    // The helpers answer 0 for a failure and for a stop alike, so the session has to be asked
    // before another route is started.
    if (GEI_KernelStopped())
        return 0;
    if (GEI_FilletSurfacesByFaces(input1, input2, fillet, 1))
        return 1;
    if (GEI_KernelStopped())
        return 0;
    return GEI_FilletSurfacesByFaces(input1, input2, fillet, 2);
}
