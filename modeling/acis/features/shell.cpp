// Shells, thickening and thin features on the kernel (see shell.h).
#include "modeling/acis/features/shell.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/booleans/healing.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/draw/wireframe.h"
#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/holder.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/report.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/local_ops.h"
#include "platform/kernel/sweeps/sweeps.h"

namespace {

// Hollows solids, thickens sheets, faces and whole solids, and grows thin walls from curves,
// driven by the feature's fields and, for shells, its blend records. Work is done on a body taken
// from the parent, and the feature receives a result only after the kernel steps have succeeded.
// GEI_ShellSolid chooses between one wall thickness and several and repeats the uniform case with
// changed settings; the two shell builders return outcomes and leave the message to it. An outcome
// that counts as stopped ends the work silently.
tvk::Outcome NoBody() {
    return GEI_TextRefusal(tvk::Code::failed, 6106, "The solid has no body to work on");
}

// The face positions of the records' ids on the body (records whose face is gone are left
// out), with each record.
struct FoundFace {
    // A position on the body that was searched, not a lasting id; it must not be used on another
    // body.
    int face;
    BlendRecord record;
};
// Callers search the very body they pass to the kernel. In GEI_ShellUniform that is the copy after
// scaling.
std::vector<FoundFace> FoundFaces(const EntData* feature, const tvk::BodyPtr& body) {
    std::vector<FoundFace> out;
    for (const BlendRecord& r : GEI_BlendRecordsOf(feature)) {
        const KernelObject f = GEI_FindFaceById(body, r.key, false);
        if (f)
            out.push_back({f.index, r});
    }
    return out;
}

// Scales about the origin, so a second call with the inverse factor restores the place as well as
// the size. *body changes only on success.
tvk::Outcome ScaleBy(tvk::BodyPtr* body, double factor) {
    const tvk::OpResult r = tvk::scaleBody(**body, {0, 0, 0}, factor, factor, factor);
    if (r.ok())
        *body = r.body;
    return r.outcome;
}

// Whether the face thickened into `before` gave a closed, valid solid whose
// volume grew (a positive thickness) or shrank (a negative one).
bool GrewOrShrank(const tvk::Body& before, const tvk::BodyPtr& after, double thickness) {
    if (!after || after->kind() != tvk::BodyKind::solid || !tvk::isClosed(*after) ||
        GEI_IsEntityValid(KernelObject::OfBody(after)) != 1)
        return false;
    double was = 0.0, now = 0.0;
    if (!tvk::volume(before, was) || !tvk::volume(*after, now))
        return false;
    // Relative for large bodies, with a floor for small ones: a volume of 1000 allows 1e-6, a
    // volume of 0.5 allows 1e-9. An unchanged volume therefore fails in both directions.
    const double tolerance = 1e-9 * std::max(1.0, was);
    return thickness > 0 ? now > was + tolerance : now < was - tolerance;
}

}  // namespace

void GEI_HighlightErrorEntity(const tvk::Outcome& outcome, EntData* entity) {
    // Draws only when the outcome names a culprit. Its position is looked up on the entity's own
    // body although the kernel worked on a copy, so both must number their faces and edges alike.
    if (outcome.ok() || outcome.culpritIndex < 0 || entity == nullptr)
        return;
    const KernelObject body = GEI_GetBody(entity);
    if (!body.IsBody())
        return;
    KernelObject culprit;
    // The position is held against the count first, so one beyond the body draws nothing. A
    // culprit that is neither face nor edge is not drawn either.
    if (outcome.culpritKind == tvk::TopoKind::face && outcome.culpritIndex < body.body->faceCount())
        culprit = KernelObject::OfFace(body.body, outcome.culpritIndex);
    else if (outcome.culpritKind == tvk::TopoKind::edge && outcome.culpritIndex < body.body->edgeCount())
        culprit = KernelObject::OfEdge(body.body, outcome.culpritIndex);
    if (!culprit)
        return;
    EntServices& services = ent_Services();
    services.win2d_SetPenStyle(1, 2, 1);
    services.win2d_SetPaletteColor(4);
    GEI_DrawEntity(culprit, nullptr);
}

// Collects the thicknesses in use and compares them; the answer decides which of the two builders
// GEI_ShellSolid runs.
bool GEI_HasVaryingThickness(const EntData* feature) {
    // Each face's thickness: its record's (0 when the record opens it), else
    // the shell's own wall thickness. One face given a wall of its own on the
    // page leaves the others at the shell's: the shell varies. A record whose
    // face has left the body counts for nothing.
    std::unordered_set<tvk::Id> onBody;
    bool bodyKnown = false;
    EntData* parent = nullptr;
    if (feature != nullptr && link_FindParent(feature->LinkHead(), LINK_SOLID_SHELL, 1, &parent) &&
        parent != nullptr) {
        if (const KernelObject body = GEI_GetBody(parent); body.IsBody()) {
            bodyKnown = true;
            for (int f = 0; f < body.body->faceCount(); ++f)
                onBody.insert(body.body->faceId(f));
        }
    }
    std::vector<double> thicknesses;
    // Tells whether some face has no record. On a box of six faces, six records leave D1 out of
    // the comparison, while five bring it in for the sixth face.
    size_t recordedOnBody = 0;
    for (const BlendRecord& r : GEI_BlendRecordsOf(feature)) {
        if (bodyKnown && onBody.count(r.key) == 0)
            continue;
        thicknesses.push_back(r.chain != 0 ? 0.0 : r.value2);
        ++recordedOnBody;
    }
    // Without a body to look at, the shell is taken to have faces without a record.
    if (!bodyKnown || recordedOnBody < onBody.size())
        if (KernelFeatureSolid* kf = GEI_FeatureOf(const_cast<EntData*>(feature)))
            thicknesses.push_back(kf->FeatureFieldRefs().D1);
    // Zeros stand for open faces and are skipped: 0, 2, 2 is uniform and 0, 2, 3 varies. The
    // comparison is exact, so even a tiny difference counts as varying.
    double first = 0.0;
    for (double t : thicknesses) {
        if (t == 0.0)
            continue;
        if (first == 0.0)
            first = t;
        else if (t != first)
            return true;
    }
    return false;
}

// One try out of three. Attempt 0 uses plain settings, 1 adds the repair of self-intersections,
// and 2 also works on a scaled copy with its own resolution. Each call fetches the working body
// anew, so nothing of a failed try carries over.
tvk::Outcome GEI_ShellUniform(EntData* parent, EntData* feature, int attempt) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    tvk::BodyPtr copy;
    if (kf == nullptr || !GEI_WorkingBody(parent, &copy))
        return NoBody();
    const double factor = attempt == 2 ? GEI_SHELL_RETRY_SCALE : 1.0;
    if (attempt == 2) {
        // Body, thickness and resolution all take the same factor, so the proportions stay as they
        // were; leaving one out would change the wall.
        const tvk::Outcome o = ScaleBy(&copy, factor);
        if (!o)
            return o;
    }
    // The sign is turned for the kernel: D1 of 2 at factor 1 passes -2.
    double thickness = -kf->FeatureFieldRefs().D1 * factor;
    std::vector<int> open;
    for (const FoundFace& f : FoundFaces(feature, copy)) {
        if (f.record.value2 == 0.0 || f.record.chain != 0)
            open.push_back(f.face);
        // A record's thickness takes the place of D1. With D1 2 and all six faces of a box
        // recorded, one at 0 and five at 3, one face is opened and the wall is 3.
        if (f.record.value2 != 0.0)
            thickness = -f.record.value2 * factor;
    }
    tvk::LocalOptions options;
    // The result is checked (and healed) here before the feature receives it.
    options.check = false;
    // The test for inverted results is switched off together with the repair, from the second
    // attempt on.
    if (attempt >= 1) {
        options.repairSelfIntersections = true;
        options.checkInverted = false;
    }
    if (attempt == 2)
        options.resolution = GEI_SHELL_RETRY_RESOLUTION * factor;
    tvk::OpResult r = tvk::shellBody(*copy, open, thickness, {}, options);
    if (!r.ok()) {
        if (!GEI_WasStopped(r.outcome))
            GEI_HighlightErrorEntity(r.outcome, parent);
        return r.outcome;
    }
    tvk::BodyPtr body = r.body;
    // The body must be back at its true size before it is tested and handed over. GEI_MakeTolerant
    // takes it by address, so later steps have to read `body` again.
    if (attempt == 2) {
        const tvk::Outcome back = ScaleBy(&body, 1.0 / factor);
        if (!back)
            return back;
        GEI_MakeTolerant(&body);
    }
    // The body is checked before the feature receives it: a shell that fails the check is
    // healed, and one that cannot be healed never reaches the feature.
    if (GEI_IsEntityValid(KernelObject::OfBody(body)) != 1) {
        tvk::BodyPtr healed;
        // Healing has to succeed and its result has to pass the same test; a healer's 1 alone is
        // not enough.
        if (GEI_HealSolidBody(body, &healed) != 1 || GEI_IsEntityValid(KernelObject::OfBody(healed)) != 1)
            return GEI_TextRefusal(tvk::Code::invalidResult, 6107,
                                   "The shelled solid is not valid and was not kept: try a thinner wall.");
        body = healed;
    }
    if (GEI_HandOver(feature, body) != 1)
        return NoBody();
    return tvk::Outcome::success();
}

// Sorts the recorded faces into open ones and ones with a wall of their own; the rest get D1. With
// D1 2 and records of 0 and 5, the first face is opened, the second gets -5 and the others -2.
tvk::Outcome GEI_ShellVarying(EntData* parent, EntData* feature) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    tvk::BodyPtr copy;
    if (kf == nullptr || !GEI_WorkingBody(parent, &copy))
        return NoBody();
    std::vector<int> open;
    std::vector<tvk::FaceOffset> own;
    for (const FoundFace& f : FoundFaces(feature, copy)) {
        if (f.record.value2 == 0.0)
            open.push_back(f.face);
        else
            own.push_back({f.face, -f.record.value2});
    }
    // Runs with the kernel's default options and without healing. A failure here is final, because
    // GEI_ShellSolid does not repeat this path.
    const tvk::OpResult r = tvk::shellBody(*copy, open, -kf->FeatureFieldRefs().D1, own);
    if (!r.ok()) {
        if (!GEI_WasStopped(r.outcome))
            GEI_HighlightErrorEntity(r.outcome, parent);
        return r.outcome;
    }
    if (GEI_HandOver(feature, r.body) != 1)
        return NoBody();
    return r.outcome;
}

int16_t GEI_ShellSolid(EntData* parent, EntData* feature) {
    if (parent == nullptr || feature == nullptr)
        return 0;
    GEI_BeginKernelOperation();
    tvk::Outcome last;
    if (GEI_HasVaryingThickness(feature)) {
        last = GEI_ShellVarying(parent, feature);
        if (last)
            return 1;
    } else {
        for (int attempt = 0; attempt < 3; ++attempt) {
            last = GEI_ShellUniform(parent, feature, attempt);
            if (last)
                return 1;
            // Looks at the outcome and at the kernel's own state, since going on after a stop
            // would start the next attempt against the user's wish.
            if (GEI_WasStopped(last) || GEI_KernelStopped())
                return 0;
        }
    }
    if (GEI_WasStopped(last))
        return 0;
    // Only the last attempt's outcome is reported, so three failed tries still give one message.
    GEI_ReportError(last, GEI_UserNamed(parent), nullptr);
    return 0;
}

int16_t GEI_ThickenSolid(EntData* parent, EntData* feature) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    tvk::BodyPtr copy;
    if (kf == nullptr || !GEI_WorkingBody(parent, &copy))
        return 0;
    GEI_BeginKernelOperation();
    const FeatureFields f = kf->FeatureFieldRefs();
    // S1 of 2 turns the side: D1 4 becomes -4. For a face or a solid the sign also decides between
    // adding and removing material.
    const double thickness = f.S1 == 2 ? -f.D1 : f.D1;
    const bool both = f.S1 == 3;
    // Starts as a refusal for two reasons: a parent of another type falls through to the report
    // below, and the loop's `!r.ok()` lets the first pass run.
    tvk::OpResult r = {
        GEI_TextRefusal(tvk::Code::invalidArgument, 6108, "Only a surface or a solid can be thickened"),
        nullptr,
        {}};
    if (parent->Type() == ENT_ASURF) {
        // The second pass runs only if the first failed, this time with self-intersections
        // repaired.
        for (int pass = 0; pass < 2 && !r.ok(); ++pass) {
            tvk::LocalOptions options;
            if (pass == 1) {
                options.repairSelfIntersections = true;
                options.checkInverted = false;
            }
            r = tvk::thickenSheet(*copy, thickness, both, options);
            if (GEI_WasStopped(r.outcome))
                return 0;
        }
    } else if (parent->Type() == ENT_SOLID) {
        // With a face id, only that face is thickened; without one, the whole solid is offset.
        if (f.RefFace1 > 0) {
            const KernelObject face = GEI_FindFaceById(copy, f.RefFace1, false);
            if (!face) {
                r.outcome =
                    GEI_TextRefusal(tvk::Code::failed, 6109, "The face to thicken is no longer on the solid");
            } else {
                const tvk::OpResult sheet = tvk::sheetFromFace(*copy, face.index);
                r = sheet.ok() ? tvk::thickenSheet(*sheet.body, thickness, both) : sheet;
                // The thickened face is a separate slab at this point. A thickness of 3 unites it
                // with the solid, and -3 cuts it out.
                if (r.ok())
                    r = thickness > 0 ? tvk::unite(*copy, *r.body) : tvk::subtract(*copy, *r.body);
                // The union or cut can succeed and still leave the volume as it was. Overwriting
                // the outcome makes that a failure, so the body is not handed over.
                if (r.ok() && !GrewOrShrank(*copy, r.body, thickness))
                    r.outcome = tvk::Outcome::failure(tvk::Code::invalidResult, tvk::Fault::thicken,
                                                      "thicken: the face did not grow into the solid");
            }
        } else {
            r = tvk::offsetBody(*copy, thickness);
        }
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

int16_t GEI_ThinSweepCurves(const std::vector<EntData*>& curves, EntData* feature) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    if (kf == nullptr)
        return 0;
    GEI_BeginKernelOperation();
    std::vector<tvk::BodyPtr> edges;
    // The limit counts places in the list, not wires made: null entries and curves without a wire
    // use it up, and curves beyond it are ignored.
    for (size_t i = 0; i < curves.size() && i < GEI_THIN_MAX_CURVES; ++i) {
        tvk::BodyPtr wire;
        if (curves[i] != nullptr && GEI_MakeCurveWire(curves[i], &wire) == 1 && wire)
            edges.push_back(wire);
    }
    if (edges.empty())
        return 0;
    const FeatureFields f = kf->FeatureFieldRefs();
    Pt3D dir = f.Direction();
    // A direction this short cannot be brought to a length, so the sweep falls back to +Z.
    if (dir.Length() < 1e-12)
        dir = {0, 0, 1};
    Pt3D sweep;
    dir.SetLength(&sweep, f.D1);
    double t = f.D2;
    bool both = false;
    // The codes differ from GEI_ThickenSolid: here 1 means both sides and 3 the turned side, there
    // 3 means both sides and 2 the turned side.
    if (f.S1 == 1)
        both = true;
    else if (f.S1 == 3)
        t = -t;
    // Each step runs only if the one before succeeded, so `r` carries the first failure to the
    // common tests below. The curves must join into one path for the sweep.
    tvk::OpResult r = tvk::joinPathWire(edges);
    if (r.ok())
        r = tvk::sweepWire(*r.body, {sweep.x, sweep.y, sweep.z});
    if (r.ok())
        r = tvk::thickenSheet(*r.body, t, both);
    if (GEI_WasStopped(r.outcome))
        return 0;
    if (!r.ok()) {
        // There is no parent solid to name here, so the report goes to the feature itself.
        GEI_ReportError(r.outcome, feature, nullptr);
        return 0;
    }
    return GEI_HandOver(feature, r.body);
}
