// The options-driven sweeps of the solid and surface entities (see option_sweeps.h).
#include "modeling/acis/sweeps/option_sweeps.h"

#include <vector>

#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/sweeps/circle_wire.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/geometry/face_ops.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/sweeps/sweep_options.h"

namespace {

tvk::Point3 K(const Pt3D& p) {
    return {p.x, p.y, p.z};
}

// The kernel's options from the owner's parameters; the body to sweep up to copied
// from `upTo` into *target. A failed outcome when the copy cannot be made.
tvk::Outcome OptionsOf(const GEI_SweepParams& p, EntData* upTo, bool solid, tvk::SweepOptions* options,
                       tvk::BodyPtr* target) {
    options->twistRadians = p.twistDegrees * GEI_DEG_TO_RAD;
    options->draftRadians = p.draftDegrees * GEI_DEG_TO_RAD;
    options->solid = solid;
    options->rigid = p.rigidMode == GEI_SWEEP_RIGID;
    if (p.extentMode == GEI_SWEEP_UP_TO_BODY && upTo != nullptr) {
        if (!GEI_CopyBody(upTo, target) || !*target)
            return GEI_TextRefusal(tvk::Code::invalidArgument, 6074,
                                   "A solid or surface has no body: undo the last change and try again.");
        options->upTo = target->get();
    }
    if (p.extentMode == GEI_SWEEP_PORTION) {
        options->portion = true;
        options->portionStart = K(p.portionStart);
        options->portionEnd = K(p.portionEnd);
    }
    return tvk::Outcome::success();
}

// The profile as the kernel sweeps it: a sheet as it is (every face swept, each with
// its holes), a wire of the body's edges otherwise.
tvk::BodyPtr ProfileOf(const tvk::BodyPtr& profile, bool allowCopy) {
    if (!profile)
        return nullptr;
    if (profile->faceCount() > 0)
        return profile;
    tvk::BodyPtr wire = GEI_WireFromEdges(profile);
    if (!wire && allowCopy)
        wire = profile;
    return wire;
}

// The path wire: of the body's edges, else of its first edge.
tvk::BodyPtr PathOf(const tvk::BodyPtr& path) {
    if (!path)
        return nullptr;
    tvk::BodyPtr wire = GEI_WireFromEdges(path);
    if (!wire) {
        tvk::BodyPtr first;
        if (GEI_WireFromFirstEdge(path, &first))
            wire = first;
    }
    return wire;
}

tvk::Outcome NoWire(const char* what) {
    return tvk::Outcome::failure(tvk::Code::invalidArgument, what);
}

}  // namespace

GEI_SweepParams GEI_SolidSweepParams(EntData* solid) {
    GEI_SweepParams p;
    KernelFeatureSolid* feature = GEI_FeatureOf(solid);
    if (feature == nullptr)
        return p;
    FeatureFields f = feature->FeatureFieldRefs();
    p.twistDegrees = f.D1;
    p.draftDegrees = f.D2;
    p.rigidMode = f.S1;
    p.extentMode = f.S2;
    if (solid->NumDefPts() >= 2) {
        p.portionStart = solid->RefPts(0);
        p.portionEnd = solid->RefPts(1);
    }
    return p;
}

tvk::BodyPtr GEI_WireFromEdges(const tvk::BodyPtr& body) {
    if (!body || body->edgeCount() == 0)
        return nullptr;
    const tvk::OpResult wire = tvk::wireFromEdges(*body, GEI_SWEEP_MAX_WIRE_EDGES);
    if (wire.ok())
        return wire.body;
    // Edges that do not chain but lie in one plane: their planar cover.
    std::vector<tvk::BodyPtr> edges;
    for (int e = 0; e < body->edgeCount(); ++e) {
        const tvk::OpResult one = tvk::geom::edgeWire(*body, e);
        if (!one.ok())
            return nullptr;
        edges.push_back(one.body);
    }
    const tvk::OpResult cover = tvk::coverPlanarEdges(edges, {0, 0, 0}, 1e-6);
    return cover.ok() ? cover.body : nullptr;
}

tvk::Outcome GEI_WireFromFirstEdge(const tvk::BodyPtr& body, tvk::BodyPtr* out) {
    if (!body)
        return tvk::Outcome::failure(tvk::Code::failed, "there is no body to take a wire from");
    const tvk::OpResult wire = tvk::wireFromFirstEdge(*body);
    if (wire.ok() && out != nullptr)
        *out = wire.body;
    return wire.outcome;
}

tvk::Outcome GEI_SweepSolid(const tvk::BodyPtr& profileBody, const tvk::BodyPtr& pathBody, EntData* solid,
                            EntData* upTo, int16_t solidFlag) {
    const tvk::BodyPtr profile = ProfileOf(profileBody, true);
    if (!profile)
        return NoWire("the profile makes no wire to sweep");
    const tvk::BodyPtr path = PathOf(pathBody);
    if (!path)
        return NoWire("the path has no edges to sweep along");
    tvk::SweepOptions options;
    tvk::BodyPtr target;
    const tvk::Outcome set = OptionsOf(GEI_SolidSweepParams(solid), upTo, solidFlag != 0, &options, &target);
    if (!set)
        return set;
    const tvk::OpResult swept = tvk::sweepWithOptions(*profile, *path, options);
    if (!swept.ok())
        return swept.outcome;
    tvk::BodyPtr body = swept.body;
    if (solidFlag != 0)
        GEI_ZeroVolumeTest(&body);
    else
        GEI_MakeFacesSingleSided(&body);
    if (!GEI_HandOver(solid, body))
        return GEI_TextRefusal(
            tvk::Code::failed, 6091,
            "The result is not a valid solid and was not kept: undo and try other values.");
    return tvk::Outcome::success();
}

tvk::Outcome GEI_SweepSurface(const tvk::BodyPtr& profileBody, const tvk::BodyPtr& pathBody, EntData* surface,
                              const GEI_SweepParams& params, EntData* upTo) {
    // A surface's profile is always a wire: no copy of a body stands in.
    const tvk::BodyPtr profile = ProfileOf(profileBody, false);
    if (!profile)
        return NoWire("the profile makes no wire to sweep");
    const tvk::BodyPtr path = PathOf(pathBody);
    if (!path)
        return NoWire("the path has no edges to sweep along");
    tvk::SweepOptions options;
    tvk::BodyPtr target;
    const tvk::Outcome set = OptionsOf(params, upTo, false, &options, &target);
    if (!set)
        return set;
    const tvk::OpResult swept = tvk::sweepWithOptions(*profile, *path, options);
    if (!swept.ok())
        return swept.outcome;
    tvk::BodyPtr body = swept.body;
    if (options.upTo != nullptr)
        if (tvk::BodyPtr kept = GEI_KeepProfileFaces(body, profile))
            body = kept;
    GEI_MakeFacesSingleSided(&body);
    if (!GEI_ReplaceBody(surface, KernelObject::OfBody(body), false))
        return tvk::Outcome::failure(tvk::Code::invalidArgument, "the surface cannot hold the swept body");
    return tvk::Outcome::success();
}

tvk::Outcome GEI_SweepAlongPath(const tvk::BodyPtr& profileBody, const tvk::BodyPtr& pathBody,
                                tvk::BodyPtr* out) {
    const tvk::BodyPtr profile = ProfileOf(profileBody, false);
    if (!profile)
        return NoWire("the profile makes no wire to sweep");
    const tvk::BodyPtr path = PathOf(pathBody);
    if (!path)
        return NoWire("the path has no edges to sweep along");
    const tvk::OpResult swept = tvk::sweepWithOptions(*profile, *path, {});
    if (swept.ok() && out != nullptr)
        *out = swept.body;
    return swept.outcome;
}

tvk::BodyPtr GEI_KeepProfileFaces(const tvk::BodyPtr& swept, const tvk::BodyPtr& profile) {
    if (!swept || !profile)
        return nullptr;
    const tvk::OpResult kept = tvk::facesTouchingProfile(*swept, *profile);
    return kept.ok() ? kept.body : nullptr;
}
