// The body of a lip or a groove (see lip.h).
#include "modeling/acis/features/lip.h"

#include <cmath>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/surfaces/cover.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/math/lines.h"
#include "platform/kernel/blends/blend.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/sweeps/sweep_features.h"
#include "platform/kernel/sweeps/sweeps.h"

namespace {

void Report(const tvk::Outcome& outcome, EntData* lip) {
    if (!GEI_WasStopped(outcome))
        GEI_ReportError(outcome, lip, nullptr);
}

void ReportText(uint32_t id, const char* fallback, EntData* lip) {
    Report(GEI_TextRefusal(tvk::Code::invalidArgument, id, fallback), lip);
}

Pt3D ToPt(const tvk::Point3& p) {
    return {p.x, p.y, p.z};
}

// A vector shorter than 1e-14 gives the default Pt3D instead of a division by almost nothing, and
// FrameOf tests for exactly that value to refuse a direction it cannot use. Otherwise (0, 0, 2)
// has length 2 and comes back as (0, 0, 1).
Pt3D Unit(const Pt3D& v) {
    const double l = std::sqrt(v * v);
    return l < 1e-14 ? Pt3D() : v * (1.0 / l);
}

// The columns X, Y, Z of the frame whose Z is `normal`.
bool FrameOf(const Pt3D& normal, Pt3D axes[3]) {
    axes[2] = Unit(normal);
    return !(axes[2] == Pt3D()) && Pt3D_MakeFrameAxes(axes[2], &axes[0], &axes[1]);
}

}  // namespace

// Works in two steps: the records are turned into edge indices of `body`, then those edges are
// joined into one wire. The indices mean something only in this body, so the lookup, the chain
// search and the wire all have to use the same one.
int16_t GEI_EdgePathWire(EntData* lip, const tvk::BodyPtr& body, tvk::BodyPtr* out) {
    KernelFeatureSolid* feature = GEI_FeatureOf(lip);
    if (feature == nullptr || !body || out == nullptr)
        return 0;
    const FeatureFields f = feature->FeatureFieldRefs();
    const std::vector<BlendRecord> records = GEI_BlendRecordsOf(lip);
    if (records.empty())
        return 0;
    std::vector<int> edges;
    // Keeps the order in which edges are first met and drops repeats, since chains of different
    // records may overlap. With a first chain of 4, 5, 6 and a second record naming 5, the list
    // stays 4, 5, 6.
    auto take = [&edges](int e) {
        for (int have : edges)
            if (have == e)
                return;
        edges.push_back(e);
    };
    if (f.S3 != 0) {
        // In this mode the record's key is a face id, while in the branch below the same field is
        // an edge id. Records after the first are not looked at.
        const int face = body->findFace(records.front().key);
        if (face < 0) {
            ReportText(GEI_TEXT_LIP_EDGE_GONE, "An edge the lip runs along is no longer in the solid.", lip);
            return 0;
        }
        for (int e : body->faceEdges(face))
            take(e);
    } else {
        for (const BlendRecord& record : records) {
            // One missing edge ends the whole path rather than being skipped, so a lip is not
            // built along only some of its edges.
            const int edge = body->findEdge(record.key);
            if (edge < 0) {
                ReportText(GEI_TEXT_LIP_EDGE_GONE, "An edge the lip runs along is no longer in the solid.",
                           lip);
                return 0;
            }
            if (record.chain != 0) {
                for (int e : tvk::smoothEdgeChain(*body, edge))
                    take(e);
            } else {
                take(edge);
            }
        }
    }
    const tvk::OpResult wire = tvk::edgePathWire(*body, edges);
    // The kernel's own outcome is replaced by the lip's text here.
    if (!wire.ok()) {
        ReportText(GEI_TEXT_LIP_PATH, "The lip's edges do not make one connected path.", lip);
        return 0;
    }
    *out = wire.body;
    return 1;
}

// Builds one rigid transform from two frames: a rotation that takes the profile's normal to the
// path's tangent, then a translation that puts `origin` on `start`. The roll about the tangent is
// whatever the X and Y axes from Pt3D_MakeFrameAxes make it; no argument controls it.
int16_t GEI_PlaceProfileOnPath(const tvk::BodyPtr& profile, const Pt3D& direction, const Pt3D& start,
                               const Pt3D& tangent, const Pt3D& origin, tvk::BodyPtr* out) {
    Pt3D normal;
    if (!profile || out == nullptr || !GEI_PlanarFaceNormal(*profile, 0, &normal))
        return 0;
    // The sign of the face normal decides which way round the profile meets the path. A normal of
    // (0, 0, 1) with direction (0, 0, -1) gives a product of -1 and is turned to (0, 0, -1); a
    // product of 0 leaves it alone.
    if (normal * direction < 0.0)
        normal = normal * -1.0;
    Pt3D from[3], to[3];
    if (!FrameOf(normal, from) || !FrameOf(tangent, to))
        return 0;
    // R takes the profile frame's axes onto the path frame's: R = sum to_i from_i^T.
    tvk::Matrix34 m;
    // Row r, column c sums the r component of each path axis times the c component of the matching
    // profile axis. When the profile frame is the world axes, the columns of the result are simply
    // the path frame's X, Y and Z.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            double v = 0.0;
            for (int k = 0; k < 3; ++k) {
                const double tr = r == 0 ? to[k].x : (r == 1 ? to[k].y : to[k].z);
                const double fc = c == 0 ? from[k].x : (c == 1 ? from[k].y : from[k].z);
                v += tr * fc;
            }
            m.m[r][c] = v;
        }
    }
    const double o[3] = {origin.x, origin.y, origin.z};
    const double s[3] = {start.x, start.y, start.z};
    // The translation is start minus the rotated origin, so it needs the finished rotation.
    // Without any rotation, origin x = 1 and start x = 5 give 4, and the origin lands on 1 + 4 =
    // 5.
    for (int r = 0; r < 3; ++r)
        m.m[r][3] = s[r] - (m.m[r][0] * o[0] + m.m[r][1] * o[1] + m.m[r][2] * o[2]);
    const tvk::OpResult placed = tvk::transformRigid(*profile, m);
    if (!placed.ok())
        return 0;
    *out = placed.body;
    return 1;
}

// Each step feeds the next: covered profile, path, placed profile, sweep, Boolean. The feature's
// body is touched only by the hand-over at the end, so an early return leaves it alone.
int16_t GEI_BuildLip(EntData* target, EntData* lip, kelList* curves, Pt3D* origin) {
    if (GEI_FeatureOf(lip) == nullptr || target == nullptr || origin == nullptr)
        return 0;
    const FeatureFields f = GEI_FeatureOf(lip)->FeatureFieldRefs();
    // The origin marker, when there is one, places the profile's origin.
    EntData* marker = nullptr;
    // The marker's point is written through `origin` and must be in place before the profile is
    // positioned below. It is also stored as the feature's first point at once, so that point
    // stays moved even if a later step fails.
    if (link_FindParent(lip->LinkHead(), LINK_ORIGIN_MARKER, 1, &marker) && marker != nullptr &&
        marker->NumDefPts() > 0) {
        *origin = marker->RefPts(0);
        if (lip->NumDefPts() > 0)
            lip->SetPts(0, origin->x, origin->y, origin->z);
    }
    tvk::BodyPtr base;
    if (GEI_WorkingBody(target, &base) == 0)
        return 0;
    tvk::BodyPtr profile;
    if (GEI_CoverCurvesToBody(curves, &profile) == 0 || !profile)
        return 0;
    tvk::BodyPtr path;
    if (GEI_EdgePathWire(lip, base, &path) == 0)
        return 0;
    // The sweep runs along this same wire, so the profile has to sit at the wire's own start and
    // face along its tangent there.
    tvk::Point3 start, tangent;
    if (!tvk::wireStart(*path, start, tangent).ok())
        return 0;
    tvk::BodyPtr placed;
    if (GEI_PlaceProfileOnPath(profile, f.XAxis, ToPt(start), ToPt(tangent), *origin, &placed) == 0)
        return 0;
    // Face 0 is the same face whose normal was used to place the profile.
    tvk::OpResult swept = tvk::sweepFaceAlongPath(*placed, 0, *path);
    if (!swept.ok()) {
        Report(swept.outcome, lip);
        return 0;
    }
    tvk::BodyPtr run = swept.body;
    GEI_ZeroVolumeTest(&run);
    // Only the groove value subtracts; every other value of S2 unites.
    const tvk::OpResult joined =
        f.S2 == GEI_LIP_GROOVE ? tvk::subtract(*base, *run) : tvk::unite(*base, *run);
    if (!joined.ok()) {
        Report(joined.outcome, lip);
        return 0;
    }
    return GEI_HandOver(lip, joined.body);
}

// `origin` is a copy here, so a marker's point reaches the feature but not the caller's variable.
int16_t ACIS_Lip(EntData* target, EntData* lip, kelList* curves, Pt3D origin) {
    return GEI_BuildLip(target, lip, curves, &origin);
}
