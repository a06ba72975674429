// The surfaces skinned through sampled sections (see section_surfaces.h).
#include "modeling/cad_entities/surfaces/geometry/section_surfaces.h"

#include <algorithm>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_inputs.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/section_sampler.h"
#include "modeling/cad_entities/surfaces/geometry/surf_kernel.h"
#include "modeling/cad_entities/surfaces/geometry/two_rail_sweep.h"

namespace {

// In model units and compared inclusively: ends exactly 0.001 apart still count as closed.
constexpr double kClosedEnds = 0.001;

// Positions count from 1. Null stands for a missing link, which is what ends the profile loop in
// TwoRailProfiles.
EntData* Parent(ASurfClass& surface, uint8_t link, int n) {
    EntData* parent = nullptr;
    return link_FindParent(surface.LinkHead(), link, n, &parent) ? parent : nullptr;
}

const SurfBuildKernel& K() {
    return surfgeom_Kernel();
}

// Answers 0 when the kernel has no skin routine, so callers treat that like a failed skin and go
// on to their next form.
int16_t Skin(kelList* sections, kelList* guides, ASurfClass& surface) {
    return K().skin != nullptr ? K().skin(sections, guides, surface) : 0;
}

// The list holds the set's own section pointers. Use it before sect_FreeSections runs on the set,
// since that destroys the curves behind it.
kelList SectionsOf(const SectionSet& set) {
    kelList list;
    for (int i = 0; i < set.count; ++i)
        list.Add(set.sections[i]);
    return list;
}

int16_t TwoRailProfiles(ASurfClass& surface) {
    EntData* rail1 = Parent(surface, LINK_SWEEP_SURF, 1);
    EntData* rail2 = Parent(surface, LINK_SWEEP_SURF, 2);
    kelList profiles;
    // Positions 1 and 2 are the rails, so profiles start at 3 and end at the first empty position.
    // With parents at 3, 4 and 6, the one at 6 is not reached.
    for (int n = 3; EntData* p = Parent(surface, LINK_SWEEP_SURF, n); ++n) {
        if (solid_IsGroup(p))
            Solid_CollectGroupMembers(p, &profiles);
        else
            profiles.Add(p);
    }
    return SURF_TwoRailSweep(&surface, rail1, rail2, &profiles, surface.fields.ShortParam2);
}

// A whole circle centred on the start of its path: every sweep section is that circle
// square to the path and centred on it, so along a smoothly turning path the surface
// is the tube itself, swept directly rather than skinned through sampled circles.
// 0 when the inputs are of another kind (the sections are then sampled).
int16_t SweptCircleAsTube(ASurfClass& surface) {
    if (K().smoothTube == nullptr)
        return 0;
    auto* circle = dynamic_cast<CircleClass*>(Parent(surface, LINK_SWEEP_SURF, 1));
    auto* path = dynamic_cast<CurveClass*>(Parent(surface, LINK_SWEEP_SURF, 2));
    // The casts also give null for a missing parent, so one test covers absent and unsuitable
    // inputs. The angle must be exactly 360: an arc of 359 degrees goes to the sampler.
    if (circle == nullptr || path == nullptr || circle->GetSweepAngle() != 360.0)
        return 0;
    Pt3D start, tangent;
    if (path->Evaluate(2, 0, &start, &tangent) != 1)
        return 0;
    const double r = circle->GetRadius();
    // The allowance grows with the radius but never drops below 1e-9: radius 50 allows 5e-8,
    // radius 0.5 still allows 1e-9.
    if ((circle->GetCenter() - start).Length() > 1e-9 * std::max(1.0, r) || sect_Interrupted())
        return 0;
    return K().smoothTube(path, r, surface);
}

}  // namespace

// Evaluates the curve at parameters 0 and 1 and compares the two points. An entity that is no
// curve, or a failed evaluation, answers 0 and is therefore handled as open.
int16_t SURF_ProfileIsClosed(EntData* curve) {
    auto* c = dynamic_cast<CurveClass*>(curve);
    Pt3D a, b, t;
    if (c == nullptr || c->Evaluate(1, 0, &a, &t) != 1 || c->Evaluate(1, 1, &b, &t) != 1)
        return 0;
    return (a - b).Length() <= kClosedEnds ? 1 : 0;
}

int16_t SURF_BuildTwoRailProfile(ASurfClass& surface) {
    EntData* railA = Parent(surface, LINK_SWEEP_SURF, 1);
    EntData* railB = Parent(surface, LINK_SWEEP_SURF, 2);
    EntData* profile = Parent(surface, LINK_SWEEP_SURF, 3);
    if (railA == nullptr || railB == nullptr || profile == nullptr)
        return 0;
    kelList rails;
    rails.Add(railA);
    rails.Add(railB);
    // A straight profile needs no sampling if the rails skin directly. When that skin fails, the
    // code carries on with sections like any other open profile.
    if (profile->Type() == ENT_LINE) {
        kelList none;
        if (Skin(&rails, &none, surface) != 0)
            return 1;
    }
    const bool closed = SURF_ProfileIsClosed(profile) != 0;
    SectionSet set;
    // Must be set before sect_BuildSections. Ten intervals give sections at 0, 0.1, ... 1, at most
    // 11; a closed profile keeps the set's default adaptive mode.
    if (!closed) {
        set.mode = SECT_FIXED;
        set.fixedCount = SURF_TWO_RAIL_OPEN_SECTIONS;
    }
    int16_t result = 0;
    BSplClass* spine = nullptr;
    // The count is tested as well because sect_BuildSections answers 1 even when fewer than two
    // sections could be made.
    if (sect_BuildSections(surface, &set) != 0 && set.count > 1) {
        kelList sections = SectionsOf(set);
        bool hasPoint = false;
        std::vector<Pt3D> mids;
        for (int i = 0; i < set.count; ++i) {
            // One section that is a point is enough to rule out the guided skin below; the skin
            // without guides is then the only attempt.
            hasPoint = hasPoint || set.sections[i]->Type() == ENT_POINT;
            Pt3D p, t;
            set.sections[i]->Evaluate(1, 0.5, &p, &t);
            mids.push_back(p);
        }
        if (closed) {
            if (!hasPoint)
                result = Skin(&sections, &rails, surface);
            if (result == 0) {
                kelList none;
                result = Skin(&sections, &none, surface);
            }
        } else if (K().net != nullptr &&
                   BSplClass::FromPoints(mids.data(), static_cast<int32_t>(mids.size()), 1, &spine) == 1) {
            // The order runs across the surface: the spine passes through the sections' middles,
            // so it belongs between the two rails.
            kelList family;
            family.Add(railA);
            family.Add(spine);
            family.Add(railB);
            // Written into the surface's own fields before either net call; nothing here puts the
            // former value back.
            surface.fields.Param[2] = 1.0;
            result = K().net(&family, &sections, surface, 0);
            // The second attempt keeps the rails and spine but crosses them with the first and
            // last sections only.
            if (result == 0) {
                kelList ends;
                ends.Add(set.sections[0]);
                ends.Add(set.sections[set.count - 1]);
                result = K().net(&family, &ends, surface, 1);
            }
        }
    }
    // Reached whether or not a surface was made, and only after the last use of the lists that
    // point to the sections.
    sect_FreeSections(set);
    delete spine;
    return result != 0 ? 1 : 0;
}

// The special forms are tested first; what remains, including a two-rail surface with another
// ShortParam1, is sampled and skinned without guides.
int16_t SURF_BuildFromSections(ASurfClass& surface) {
    const uint8_t kind = surface.IsSubType(255);
    if (kind == SURF_TWO_RAIL && surface.fields.ShortParam1 == SURF_TWO_RAIL_ONE_PROFILE)
        return SURF_BuildTwoRailProfile(surface);
    if (kind == SURF_TWO_RAIL && surface.fields.ShortParam1 == SURF_TWO_RAIL_PROFILES)
        return TwoRailProfiles(surface);
    if (kind == SURF_SECTION_TUBE) {
        EntData* path = Parent(surface, LINK_TUBE_SURF, 1);
        return path != nullptr && K().tube != nullptr && K().tube(path, surface) != 0 ? 1 : 0;
    }
    // A 0 here is no failure of the surface: the sweep then goes through the sampler below.
    if (kind == SURF_SWEEP_SECTIONS && SweptCircleAsTube(surface) != 0)
        return 1;
    SectionSet set;
    int16_t result = 0;
    if (sect_BuildSections(surface, &set) != 0 && set.count > 1) {
        kelList sections = SectionsOf(set);
        kelList none;
        result = Skin(&sections, &none, surface) != 0 ? 1 : 0;
    }
    sect_FreeSections(set);
    return result;
}
