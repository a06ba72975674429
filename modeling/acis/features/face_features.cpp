// Removing, matching, replacing and offsetting faces, and warps (see face_features.h).
#include "modeling/acis/features/face_features.h"

#include <cmath>
#include <vector>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/booleans/healing.h"
#include "modeling/acis/features/shell.h"
#include "modeling/acis/session/body_xform.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/report.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/ports/message_port.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/local_ops.h"
#include "platform/kernel/geometry/spline_convert.h"

namespace {

// Parents 1 and 2 of the feature's replace-face links (null when missing).
void ReplaceParents(EntData* feature, EntData** first, EntData** second) {
    *first = nullptr;
    *second = nullptr;
    // Whatever a failed lookup leaves in the pointer is wiped, so the callers need only test for
    // null to know that a parent is missing.
    if (!link_FindParent(feature->LinkHead(), LINK_SOLID_REPLACE_FACE, 1, first))
        *first = nullptr;
    if (!link_FindParent(feature->LinkHead(), LINK_SOLID_REPLACE_FACE, 2, second))
        *second = nullptr;
}

// Turns the feature's face records into face positions within this body. The positions hold for
// the body passed in and no other: once an operation yields a new body, the faces have to be
// looked up there again by id. With no records at all, *last keeps the value the caller gave it.
std::vector<int> RecordedFaces(const EntData* feature, const tvk::BodyPtr& body, size_t limit, double* last) {
    std::vector<int> faces;
    for (const BlendRecord& r : GEI_BlendRecordsOf(feature)) {
        // The value is read before the limit and the lookup, so the last record decides it even
        // when its face is gone: records with 2.0 and 5.0 give 5.0 although just the first face
        // may be found. For the same reason the limit below skips with continue and does not leave
        // the loop.
        if (last != nullptr)
            *last = r.value1;
        // The limit counts faces found and not records read, so a record whose face is gone takes
        // up no place.
        if (faces.size() >= limit)
            continue;
        const KernelObject f = GEI_FindFaceById(body, r.key, false);
        if (f)
            faces.push_back(f.index);
    }
    return faces;
}

}  // namespace

int16_t GEI_RemoveFacesFromBody(tvk::BodyPtr* body, EntData* feature) {
    if (body == nullptr || !*body || feature == nullptr)
        return 0;
    const std::vector<int> faces = RecordedFaces(feature, *body, GEI_REMOVE_MAX_FACES, nullptr);
    if (faces.empty())
        return 0;
    const tvk::OpResult r = tvk::removeFaces(**body, faces);
    if (!r.ok()) {
        // A stopped operation is not a failure to tell the user about, so it ends with 0 and no
        // report.
        if (!GEI_WasStopped(r.outcome)) {
            GEI_HighlightErrorEntity(r.outcome, feature);
            GEI_ReportError(r.outcome, feature, nullptr);
        }
        return 0;
    }
    // A successful kernel call does not prove that the neighbours closed over the gap, so the
    // result must also be closed and of the solid kind before it replaces the caller's body.
    if (!tvk::isClosed(*r.body) || r.body->kind() != tvk::BodyKind::solid) {
        message_Port().MessageBox(3,
                                  acis_Text(GEI_TEXT_REMOVE_OPEN, "Removing the faces leaves the solid open"),
                                  acis_Text(GEI_TEXT_REMOVE_CAPTION, ""));
        return 0;
    }
    *body = r.body;
    return 1;
}

int16_t GEI_RemoveFaces(EntData* parent, EntData* feature) {
    tvk::BodyPtr copy;
    if (feature == nullptr || !GEI_WorkingBody(parent, &copy))
        return 0;
    GEI_BeginKernelOperation();
    if (GEI_RemoveFacesFromBody(&copy, feature) != 1)
        return 0;
    return GEI_HandOver(feature, copy);
}

int16_t GEI_RemoveFacesSolid(EntData* parent, EntData* feature) {
    return GEI_RemoveFaces(parent, feature);
}

int16_t GEI_MatchFace(EntData* feature, tvk::Outcome* outcome, tvk::BodyPtr* out, double resolution) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    if (kf == nullptr || outcome == nullptr || out == nullptr)
        return 0;
    EntData* first = nullptr;
    EntData* second = nullptr;
    ReplaceParents(feature, &first, &second);
    tvk::BodyPtr copy;
    if (first == nullptr || !GEI_WorkingBody(first, &copy))
        return 0;
    const FeatureFields f = kf->FeatureFieldRefs();
    const KernelObject face = GEI_FindFaceById(copy, f.RefFace1, false);
    if (!face)
        return 0;
    // A missing second parent and one equal to the first both mean that the reference face lies on
    // the solid being changed. In that case the match may move the reference as well, which the
    // second fit below deals with.
    const bool sameSolid = second == nullptr || second == first;
    tvk::BodyPtr other = copy;
    if (!sameSolid && !GEI_WorkingBody(second, &other))
        return 0;
    const KernelObject reference = GEI_FindFaceById(other, f.RefFace2, false);
    if (!reference)
        return 0;
    tvk::LocalOptions options;
    options.resolution = resolution;
    tvk::OpResult r = tvk::matchFaceToPlane(*copy, face.index, *other, reference.index, options);
    // A kernel failure gets a second try with self-intersections repaired and the check for
    // inverted faces left out. The relaxed options stay in force for the further fit below.
    if (!r.ok() && !GEI_WasStopped(r.outcome)) {
        options.repairSelfIntersections = true;
        options.checkInverted = false;
        r = tvk::matchFaceToPlane(*copy, face.index, *other, reference.index, options);
    }
    // The match has yielded a new body, so both faces are looked up again by id and the earlier
    // positions are not reused. If either id is gone, the first match stands; if this second fit
    // fails, its outcome replaces the good one and the whole run fails.
    if (r.ok() && sameSolid && f.S1 == 1) {
        // The reference moved with the solid: lay the face onto where it is now.
        const KernelObject again = GEI_FindFaceById(r.body, f.RefFace1, false);
        const KernelObject ref = GEI_FindFaceById(r.body, f.RefFace2, false);
        if (again && ref)
            r = tvk::matchFaceToPlane(*r.body, again.index, *r.body, ref.index, options);
    }
    *outcome = r.outcome;
    if (!r.ok())
        return 0;
    *out = r.body;
    return 1;
}

int16_t GEI_MatchFaceSolid(EntData* /*parent*/, EntData* feature) {
    if (feature == nullptr)
        return 0;
    GEI_BeginKernelOperation();
    tvk::Outcome outcome;
    tvk::BodyPtr body;
    bool tried = false;
    int16_t done = GEI_MatchFace(feature, &outcome, &body, 0.0);
    // The outcome tells two kinds of zero apart. A run that gives up before reaching the kernel
    // leaves it as constructed, while a kernel failure fills it in. A second run is worth trying
    // after the latter alone, because a missing face would be missing again.
    tried = !outcome.ok() || done == 1;
    if (done != 1 && tried && !GEI_WasStopped(outcome)) {
        done = GEI_MatchFace(feature, &outcome, &body, GEI_MATCH_RETRY_RESOLUTION);
        if (done == 1)
            GEI_MakeTolerant(&body);
    }
    if (done != 1) {
        // A run that stopped before any kernel call (a face gone) reports nothing.
        if (!outcome.ok() && !GEI_WasStopped(outcome)) {
            GEI_HighlightErrorEntity(outcome, feature);
            GEI_ReportError(outcome, feature, nullptr);
        }
        return 0;
    }
    return GEI_HandOver(feature, body);
}

// Builds the new solid from loose sheets: the faces of the first body except the replaced one, and
// all faces of the second, become sheets that the healer has to join. A box with 6 faces and a
// second body with 1 face give 5 + 1 = 6 sheets. Failures return 0 without a report from here.
int16_t GEI_ReplaceFaceSolid(EntData* /*parent*/, EntData* feature) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    if (kf == nullptr)
        return 0;
    EntData* first = nullptr;
    EntData* second = nullptr;
    ReplaceParents(feature, &first, &second);
    tvk::BodyPtr solid, other;
    if (first == nullptr || second == nullptr || !GEI_WorkingBody(first, &solid) ||
        !GEI_WorkingBody(second, &other))
        return 0;
    const KernelObject face = GEI_FindFaceById(solid, kf->FeatureFieldRefs().RefFace1, false);
    if (!face)
        return 0;
    GEI_BeginKernelOperation();
    std::vector<tvk::BodyPtr> pieces;
    for (int f = 0; f < solid->faceCount(); ++f) {
        if (f == face.index)
            continue;
        const tvk::OpResult s = tvk::sheetFromFace(*solid, f);
        // One face that cannot become a sheet ends the build, since the joined pieces would have a
        // hole where it belongs.
        if (!s.ok())
            return 0;
        pieces.push_back(s.body);
    }
    for (int f = 0; f < other->faceCount(); ++f) {
        const tvk::OpResult s = tvk::sheetFromFace(*other, f);
        if (!s.ok())
            return 0;
        pieces.push_back(s.body);
    }
    HealOptions options;
    options.simplify = 0;
    options.secondFlag = 1;
    options.stitchTolerance = 0.1;
    options.geometryTolerance = 0.1;
    options.makeTolerant = 0;
    options.splitFailing = 0;
    options.check = 1;
    for (int pass = 0; pass < 2; ++pass) {
        // The list is new in each pass, so results of a first pass that did not close cannot be
        // taken for those of the second.
        std::vector<tvk::BodyPtr> healed;
        if (GEI_HealBodies(pieces, &healed, options) == GEI_HEAL_CLOSED && !healed.empty())
            return GEI_HandOver(feature, healed.front());
        if (GEI_KernelStopped())
            return 0;
        // The second pass makes the joined pieces tolerant.
        options.makeTolerant = 1;
    }
    return 0;
}

int16_t GEI_OffsetFacesSolid(EntData* parent, EntData* feature) {
    tvk::BodyPtr copy;
    if (feature == nullptr || !GEI_WorkingBody(parent, &copy))
        return 0;
    GEI_BeginKernelOperation();
    double distance = 0.0;
    // SIZE_MAX lifts the limit that removal sets. The distance starts at 0 and is filled in from
    // the records.
    const std::vector<int> faces = RecordedFaces(feature, copy, SIZE_MAX, &distance);
    tvk::OpResult r;
    // Both refusals are written into the same outcome a kernel failure would use, so one reporting
    // path below serves all three. Missing faces come first: with no records the distance is 0
    // too, but the message speaks of the faces.
    if (faces.empty() || distance == 0.0) {
        r.outcome = faces.empty()
                        ? GEI_TextRefusal(tvk::Code::invalidArgument, 6114,
                                          "The faces to offset are no longer on the solid")
                        : GEI_TextRefusal(tvk::Code::invalidArgument, 6115,
                                          "The offset distance is 0: type a distance other than 0.");
    } else {
        std::vector<tvk::FaceOffset> offsets;
        for (int f : faces)
            offsets.push_back({f, distance});
        r = tvk::offsetFaces(*copy, offsets);
    }
    if (GEI_WasStopped(r.outcome))
        return 0;
    if (!r.ok()) {
        GEI_HighlightErrorEntity(r.outcome, parent);
        GEI_ReportError(r.outcome, GEI_UserNamed(parent), nullptr);
        return 0;
    }
    return GEI_HandOver(feature, r.body);
}

int16_t GEI_WarpSolid(EntData* parent, EntData* feature) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    tvk::BodyPtr copy;
    if (kf == nullptr || !GEI_WorkingBody(parent, &copy))
        return 0;
    GEI_BeginKernelOperation();
    // The warp works on the body in splines, so that equal factors give the same shape in
    // splines too.
    const tvk::OpResult splines = tvk::convertToSplines(*copy);
    if (!splines.ok())
        return 0;
    const FeatureFields f = kf->FeatureFieldRefs();
    tvk::BodyPtr warped;
    // Success without a body counts as a failure too, so that no null body is handed over.
    if (!GEI_WarpScaleBody(splines.body, &warped, Pt3D(0, 0, 0), f.D1, f.D2, f.D3) || !warped)
        return 0;
    return GEI_HandOver(feature, warped);
}
