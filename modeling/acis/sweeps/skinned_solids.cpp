// Skinned solids and face lofts (see skinned_solids.h).
#include "modeling/acis/sweeps/skinned_solids.h"

#include <cmath>
#include <string>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/sweeps/net_surfaces.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/sweeps/skins.h"
#include "platform/kernel/sweeps/surface_nets.h"

namespace {

// A solid of this subtype counts as a curve section. It passes as closed without its geometry
// being read, and as the first section it keeps a rebuild on the skin route instead of the face
// loft.
constexpr uint8_t kSketchSubtype = 237;

// Asks for parents by a 1-based position until the lookup returns false, so the result is in link
// order. A position that yields a null parent is skipped, which means an index into the result
// need not match the link position. A null entity gives an empty list.
std::vector<EntData*> Parents(EntData* entity, uint8_t link) {
    std::vector<EntData*> out;
    EntData* p = nullptr;
    for (int n = 1; entity != nullptr && link_FindParent(entity->LinkHead(), link, n, &p); ++n) {
        if (p != nullptr)
            out.push_back(p);
    }
    return out;
}

}  // namespace

// A group is resolved one level deep: its members go straight to GEI_MakeCurveWire and are not
// expanded as groups here. One member that makes no curve fails the whole section, because a wire
// with a gap would change the shape of the skin.
tvk::BodyPtr GEI_SectionWire(EntData* section) {
    tvk::BodyPtr wire;
    if (section == nullptr)
        return nullptr;
    if (section->Type() == ENT_GROUP) {
        std::vector<tvk::BodyPtr> wires;
        for (EntData* member : Parents(section, LINK_GROUP)) {
            tvk::BodyPtr w;
            if (!GEI_MakeCurveWire(member, &w))
                return nullptr;
            wires.push_back(w);
        }
        if (wires.empty())
            return nullptr;
        tvk::OpResult joined = tvk::geom::combineWires(wires);
        return joined.ok() ? joined.body : nullptr;
    }
    return GEI_MakeCurveWire(section, &wire) ? wire : nullptr;
}

namespace {

// A magnitude of 0 stands for unset and becomes 1.0. A negative one such as -2.0 keeps its sign,
// since the test uses the absolute value.
double Magnitude(double m) {
    return std::abs(m) < 0.0001 ? 1.0 : m;
}

// The failure of a skin, reported when the no-twist value asks for reports.
int16_t Failed(const tvk::Outcome& outcome, EntData* feature, double noTwist, const char* text = nullptr) {
    // The limit is 0.1 here, while the no-twist option needs D2 to truncate to something other
    // than 0. An operation that was stopped is not reported as an error. The result is 0 either
    // way, so callers can return this call directly.
    if (noTwist > 0.1 && !GEI_WasStopped(outcome))
        GEI_ReportError(outcome, feature, text);
    return 0;
}

// Hands the wording back through text as well as in the outcome, so that the report can show the
// same message. The string must belong to the caller, because its characters are still read when
// the failure is reported.
tvk::Outcome Refusal(uint32_t id, const char* fallback, std::string* text) {
    *text = acis_Text(id, fallback);
    return GEI_Refusal(tvk::Code::invalidArgument, *text);
}

}  // namespace

// A feature without kernel fields gives the defaults: nothing requested and magnitudes of 1. The
// angles are stored plus 360, so 350 means -10 degrees and 405 means 45. Fields left at 0 yield
// -360 here, so read the angles only when requested is true.
GEI_SkinTakeOff GEI_SkinTakeOffOf(EntData* feature) {
    GEI_SkinTakeOff t;
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    if (kf == nullptr)
        return t;
    const FeatureFields f = kf->FeatureFieldRefs();
    t.requested = std::abs(f.D5) > 180.0 && std::abs(f.D6) > 180.0;
    t.startDegrees = f.D5 - 360.0;
    t.endDegrees = f.D6 - 360.0;
    t.startMagnitude = Magnitude(f.YAxis.x);
    t.endMagnitude = Magnitude(f.YAxis.y);
    return t;
}

// Polygons, groups and sketches are taken as closed by their type, without a look at their ends.
// For a curve the ends are evaluated at parameters 0 and 1: a gap of 0.0005 counts as closed, a
// gap of exactly 0.001 does not. A failed evaluation counts as open.
int16_t GEI_IsClosedSection(EntData* entity) {
    if (entity == nullptr)
        return 0;
    if (entity->Type() == ENT_POLY || entity->Type() == ENT_GROUP)
        return 1;
    if (entity->Type() == ENT_SOLID && entity->IsSubType() == kSketchSubtype)
        return 1;
    auto* curve = dynamic_cast<CurveClass*>(entity);
    if (curve == nullptr || entity->Category() != 1)
        return 0;
    Pt3D start, end, tangent;
    if (!curve->Evaluate(1, 0.0, &start, &tangent) || !curve->Evaluate(1, 1.0, &end, &tangent))
        return 0;
    return (end - start).Length() < 0.001 ? 1 : 0;
}

// Makes the wires of sections and guides first, then picks one of five ways to skin them and hands
// the body to the feature. A section or guide without a wire ends the build before anything is
// reported, and the feature is given a body only after the kernel has succeeded.
int16_t GEI_BuildSkin(const std::vector<EntData*>& sections, const std::vector<EntData*>* guides,
                      EntData* feature) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    if (kf == nullptr)
        return 0;
    const FeatureFields f = kf->FeatureFieldRefs();
    const size_t count = std::min(sections.size(), GEI_SKIN_MAX_SECTIONS);
    std::vector<tvk::BodyPtr> wires;
    for (size_t i = 0; i < count; ++i) {
        tvk::BodyPtr w = GEI_SectionWire(sections[i]);
        if (!w)
            return 0;
        wires.push_back(w);
    }
    std::vector<tvk::BodyPtr> guideWires;
    if (guides != nullptr) {
        for (size_t i = 0; i < std::min(guides->size(), GEI_SKIN_MAX_SECTIONS); ++i) {
            tvk::BodyPtr w;
            if (!GEI_MakeCurveWire((*guides)[i], &w))
                return 0;
            guideWires.push_back(w);
        }
    }
    if (wires.size() < 2)
        return Failed(GEI_TextRefusal(tvk::Code::invalidArgument, 6110, "A skin needs two sections"), feature,
                      f.D2);

    tvk::SkinOptions options;
    options.noTwist = static_cast<int>(f.D2) != 0;
    // S2 of 2 gives a closed sheet, 4 a closed solid, and other values an open skin that is capped
    // into a solid. An open skin is thus always solid here, which is why its end sections are
    // tested next.
    options.closed = f.S2 == 2 || f.S2 == 4;
    options.solid = !options.closed || f.S2 == 4;
    // Caps close the two end sections: both must be closed curves.
    if (!options.closed &&
        (!GEI_IsClosedSection(sections.front()) || !GEI_IsClosedSection(sections[count - 1])))
        return 0;

    GEI_BeginKernelOperation();
    const GEI_SkinTakeOff takeOff = GEI_SkinTakeOffOf(feature);
    tvk::OpResult made;
    std::string text;
    // The order of these cases decides which parameters win. On an open skin D7 comes before the
    // take-off angles, and both come before the guides, which are then left out of the skin
    // although their wires had to be made. On a closed skin D7 has no effect.
    if (static_cast<int>(f.D7) != 0 && !options.closed) {
        made = tvk::skinWires(wires, options);
        // One more attempt with the same input, but not after a stop, which has to end the
        // operation at once.
        if (!made.ok() && !GEI_WasStopped(made.outcome))
            made = tvk::skinWires(wires, options);
    } else if (takeOff.requested && !options.closed) {
        made = tvk::skinWithEndDrafts(wires, takeOff.startDegrees * GEI_DEG_TO_RAD,
                                      takeOff.endDegrees * GEI_DEG_TO_RAD, takeOff.startMagnitude,
                                      takeOff.endMagnitude, options);
    } else if (takeOff.requested) {
        made.outcome =
            Refusal(GEI_TEXT_SKIN_TAKEOFF, "A skin with take-off angles at its ends cannot be built", &text);
    } else if (guideWires.empty()) {
        // The plain skin matches the sections' corners only as its no-twist switch asks.
        const tvk::SkinCornerScope corners(false);
        made = tvk::skinWires(wires, options);
    } else if (guideWires.size() == 1) {
        // The looser tolerance goes into a copy, so the shared options stay as the parameters set
        // them.
        tvk::SkinOptions guided = options;
        guided.tolerance = 0.001;
        made = tvk::skinAlongGuide(wires, *guideWires.front(), guided);
    } else {
        // Sections and guides as the two families of a net, capped or closed on itself.
        tvk::NetOptions net;
        net.meetTolerance = GEI_NET_TOLERANCE;
        made = tvk::netSkin(wires, guideWires, options, net);
    }
    if (!made.ok())
        return Failed(made.outcome, feature, f.D2, text.empty() ? nullptr : text.c_str());
    return GEI_HandOver(feature, made.body);
}

// Works on copies of both bodies. The face indices found below belong to those copies, so they
// must be used with a and b and not with the bodies the solids hold.
int16_t GEI_BuildFaceLoft(EntData* first, EntData* second, EntData* feature) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    tvk::BodyPtr a, b;
    if (kf == nullptr || !GEI_CopyBody(first, &a) || !GEI_CopyBody(second, &b))
        return 0;
    const FeatureFields f = kf->FeatureFieldRefs();
    const KernelObject faceA = GEI_FindFaceById(a, f.RefFace1, false);
    const KernelObject faceB = GEI_FindFaceById(b, f.RefFace2, false);
    if (!faceA || !faceB)
        return 0;
    // The loft runs between the boundaries of the two faces, so a face without edges gives it
    // nothing to join.
    if (a->faceEdges(faceA.index).empty() || b->faceEdges(faceB.index).empty())
        return 0;
    GEI_BeginKernelOperation();
    tvk::OpResult loft = tvk::loftFaces(*a, faceA.index, *b, faceB.index, f.D1, f.D2);
    if (!loft.ok()) {
        // Unlike a skin, a failed loft is reported whatever D2 holds, because D2 is the second
        // face's take-off magnitude here.
        if (!GEI_WasStopped(loft.outcome))
            GEI_ReportError(loft.outcome, feature, nullptr);
        return 0;
    }
    return GEI_HandOver(feature, loft.body);
}

int16_t GEI_RebuildSkin(EntData* feature) {
    const std::vector<EntData*> sections = Parents(feature, LINK_SOLID_SECTION);
    if (sections.size() < 2)
        return 0;
    EntData* first = sections.front();
    // The first section alone decides the route. The face loft's result is final: the second build
    // with matched sections applies to skins.
    if (first->Type() == ENT_SOLID && first->IsSubType() != kSketchSubtype)
        return GEI_BuildFaceLoft(first, sections[1], feature);
    const std::vector<EntData*> guides = Parents(feature, LINK_SOLID_GUIDECURVE);
    if (GEI_BuildSkin(sections, &guides, feature))
        return 1;
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    // A stop must not start another build. With D2 at 0 the first failure went unreported, so the
    // second attempt can still give the one report.
    if (kf == nullptr || GEI_KernelStopped())
        return 0;
    FeatureFields f = kf->FeatureFieldRefs();
    if (f.D2 != 0.0)
        return 0;
    // A skin that twisted itself apart is built once more with the sections matched; the
    // feature keeps that choice.
    f.D2 = 1.0;
    // With D2 now 1 this attempt matches the sections and also reports its failure. D2 stays 1
    // even when this build fails.
    return GEI_BuildSkin(sections, &guides, feature);
}

// Takes the first two parents in link order and ignores further ones; the face ids and magnitudes
// come from the feature itself.
int16_t GEI_RebuildLoft(EntData* feature) {
    const std::vector<EntData*> parents = Parents(feature, LINK_SOLID_LOFT);
    if (parents.size() < 2)
        return 0;
    return GEI_BuildFaceLoft(parents[0], parents[1], feature);
}
