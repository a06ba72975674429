// Stage 4 of the rebuild: the features (see solid_builders.h). Blends, Booleans, lips,
// arrays, holes, bosses, cutouts, add-ons, ribs and feature arrays, each from a base
// solid and its tools, placements, edges or profile.
#include <vector>

#include "modeling/acis/features/feature_arrays.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_build_services.h"
#include "modeling/cad_entities/solids/solid_builders.h"
#include "modeling/cad_entities/solids/solid_inputs.h"

namespace {

constexpr uint8_t kUnion = 200, kSubtract = 201, kIntersect = 202;
constexpr uint8_t kLip = 206, kRectArray = 208, kPolarArray = 209;
constexpr uint8_t kBoss = 215, kCutout = 218, kAddOn = 219, kRib = 227;
// Solid_BuildFeature and Solid_BuildFeatureArray both switch on these codes. A new array needs a
// case in each: without the first it is answered as not belonging to this stage, without the
// second it returns 0.
constexpr uint8_t kArrayAtPoints = 247, kArrayGrid = 251, kArrayPolar = 252, kArrayOnFace = 253,
                  kArrayCircular = 254;

// Both ends are excluded: between 0 and 5, the value 3 gives true while 0 and 5 give false. The
// callers refuse to build when the answer is true.
bool StrictlyBetween(double value, double lo, double hi) {
    return value > lo && value < hi;
}

// A blend answers success only with a body.
int16_t Blend(SolidClass& solid, int16_t built) {
    // A positive answer of any size becomes 1, but only if the solid now has a body; zero, a
    // negative answer or a missing body all become SOLID_STAGE_FAILED.
    return built > 0 && solid.Body() ? 1 : SOLID_STAGE_FAILED;
}

Pt3D FirstPointOr(const EntData& entity, const Pt3D& fallback) {
    return entity.NumDefPts() > 0 ? entity.RefPts(0) : fallback;
}

}  // namespace

// The sub-type alone picks the builder. Blend results pass through Blend, so a failed blend gives
// SOLID_STAGE_FAILED, while the other builders' answers are returned unchanged, with 0 for inputs
// they refuse.
int16_t Solid_BuildFeature(SolidClass& solid) {
    switch (solid.IsSubType()) {
        case 175:
        case 176:
        case 177:
        case 211:
            return Blend(solid, SOLID_OP(ACIS_BlendEdges, &solid, &solid));
        case 210:
            return Blend(solid, SOLID_OP(ACIS_BlendEdgeChains, &solid, &solid));
        case 221:
            return Blend(solid, SOLID_OP(ACIS_BlendByFaces, &solid, &solid));
        case 222:
            return Blend(solid, SOLID_OP(ACIS_BlendNetwork, &solid, &solid));
        case 235:
            return Blend(solid, SOLID_OP(ACIS_BlendAlongCurves, &solid, &solid));
        case 236:
            return Blend(solid, SOLID_OP(ACIS_ChamferTypeBlend, &solid, &solid));
        case kUnion:
            return Solid_BuildUnion(solid);
        case kSubtract:
            return Solid_BuildSubtract(solid);
        case kIntersect:
            return Solid_BuildIntersect(solid);
        case kLip:
            return Solid_BuildLip(solid);
        case kRectArray:
            return Solid_BuildRectArray(solid);
        case kPolarArray:
            return Solid_BuildPolarArray(solid);
        case solidsub::holePlain:
        case solidsub::holeStep:
        case solidsub::holeCone:
            return Solid_BuildHole(solid);
        case kBoss:
            return Solid_BuildBoss(solid);
        case kCutout:
            return Solid_BuildCutout(solid);
        case kAddOn:
            return Solid_BuildAddOn(solid);
        case kRib:
            return Solid_BuildRib(solid);
        case kArrayAtPoints:
        case kArrayGrid:
        case kArrayPolar:
        case kArrayOnFace:
        case kArrayCircular:
            return Solid_BuildFeatureArray(solid);
        default:
            // Tells the caller that this stage has no builder for the sub-type, which is different
            // from a feature that was tried and failed.
            return SOLID_STAGE_NOT_MINE;
    }
}

// ---- Booleans -----------------------------------------------------------------------------

int16_t Solid_BuildUnion(SolidClass& solid) {
    // Parent 1 is the blank, the solid the others are joined to; parents from 2 on supply the
    // tools.
    EntData* first = Solid_Parent(&solid, LINK_SOLID_UNION, 1);
    const std::vector<EntData*> further = Solid_Parents(&solid, LINK_SOLID_UNION, 2);
    if (first == nullptr) {
        // Without a blank the union stands for the solids of its groups: it becomes a
        // solid without history that keeps the body it has.
        kelList members;
        // Only groups count here. A further parent that is a single solid adds nothing, and if no
        // group yields a member the union returns 0 with its sub-type unchanged.
        for (EntData* p : further)
            if (solid_IsGroup(p))
                Solid_AppendGroupSolids(p, &members);
        if (members.GetCount() == 0)
            return 0;
        // From here on the solid is no longer a union, so a later call of Solid_BuildFeature won't
        // reach this builder again.
        solid.SetSubType(solidsub::plain);
        return 1;
    }
    kelList tools;
    // A parent need not add exactly one tool, so it is the list that is tested for being empty,
    // not the number of parents.
    for (EntData* p : further)
        Solid_AddSolidInput(p, &tools);
    if (tools.GetCount() == 0)
        return 0;
    EntData* blank = first;
    if (solid_IsGroup(first)) {
        kelList members;
        Solid_AppendGroupSolids(first, &members);
        blank = nullptr;
        // The first member that is a solid becomes the blank; members of another type before it
        // are passed over.
        for (int32_t i = 0; i < members.GetCount() && blank == nullptr; ++i)
            if (static_cast<EntData*>(members.GetAt(i))->Type() == ENT_SOLID)
                blank = static_cast<EntData*>(members.GetAt(i));
        if (blank == nullptr)
            return 0;
        // Every other member of the group joins the tools, ahead of the further parents.
        kelList joined;
        for (int32_t i = 0; i < members.GetCount(); ++i)
            if (members.GetAt(i) != blank)
                joined.Add(members.GetAt(i));
        for (int32_t i = 0; i < tools.GetCount(); ++i)
            joined.Add(tools.GetAt(i));
        // The order is now group members first, then further parents. A group of A and B with the
        // further parent C gives the blank A and the tools B, C.
        tools = joined;
    }
    return SOLID_OP(ACIS_Unite, &solid, blank, &tools, &solid);
}

int16_t Solid_BuildSubtract(SolidClass& solid) {
    EntData* blank = Solid_Parent(&solid, LINK_SOLID_SUBTRACT, 1);
    kelList tools;
    // Tools are gathered in parent order through the same helper the union uses. If none results,
    // the kernel isn't called.
    for (EntData* p : Solid_Parents(&solid, LINK_SOLID_SUBTRACT, 2))
        Solid_AddSolidInput(p, &tools);
    if (tools.GetCount() == 0)
        return 0;
    return SOLID_OP(ACIS_Subtract, &solid, blank, &tools, &solid);
}

// Takes exactly parents 1 and 2 and hands them over as they are, without gathering a tool list as
// union and subtract do. Either one missing gives 0.
int16_t Solid_BuildIntersect(SolidClass& solid) {
    EntData* a = Solid_Parent(&solid, LINK_SOLID_INTERSECT, 1);
    EntData* b = Solid_Parent(&solid, LINK_SOLID_INTERSECT, 2);
    if (a == nullptr || b == nullptr)
        return 0;
    return SOLID_OP(ACIS_Intersect, &solid, a, b, &solid, 1);
}

// ---- lips and arrays -----------------------------------------------------------------------

int16_t Solid_BuildLip(SolidClass& solid) {
    EntData* base = Solid_Parent(&solid, LINK_SOLID_LIP, 1);
    kelList edges;
    // Every parent from 2 on is taken as an edge, in link order and without a test of its type.
    for (EntData* p : Solid_Parents(&solid, LINK_SOLID_LIP, 2))
        edges.Add(p);
    if (base == nullptr || edges.GetCount() == 0)
        return 0;
    // The solid's own first definition point goes along; a solid without points passes a default
    // Pt3D instead.
    return SOLID_OP(ACIS_Lip, &solid, base, &solid, &edges, FirstPointOr(solid, Pt3D()));
}

// No parent is looked up or checked here. The kernel call gets only the solid and has to take the
// array's inputs from it, and its answer is returned as it is. The polar array works the same way.
int16_t Solid_BuildRectArray(SolidClass& solid) {
    return SOLID_OP(ACIS_RectArray, &solid, &solid);
}

int16_t Solid_BuildPolarArray(SolidClass& solid) {
    return SOLID_OP(ACIS_PolarArray, &solid, &solid);
}

int16_t Solid_BuildFeatureArray(SolidClass& solid) {
    EntData* input = Solid_Parent(&solid, LINK_SOLID_FEATURE_ARRAY, 1);
    if (input == nullptr) {
        // Nothing can be repeated without the feature: the array fails and keeps its body.
        LOGGER_Error(GEI_MISSING_ARRAY_PARENT, __FILE__, __LINE__);
        return 0;
    }
    // All five layouts take the same two inputs, the feature to repeat and the solid that receives
    // the result; the sub-type only chooses the kernel call.
    switch (solid.IsSubType()) {
        case kArrayAtPoints:
            return SOLID_OP(ACIS_FeatureArrayAtPoints, &solid, input, &solid);
        case kArrayGrid:
            return SOLID_OP(ACIS_FeatureArrayGrid, &solid, input, &solid);
        case kArrayPolar:
            return SOLID_OP(ACIS_FeatureArrayPolar, &solid, input, &solid);
        case kArrayOnFace:
            return SOLID_OP(ACIS_FeatureArrayOnFace, &solid, input, &solid);
        case kArrayCircular:
            return SOLID_OP(ACIS_FeatureArrayCircular, &solid, input, &solid);
        default:
            return 0;
    }
}

// ---- holes and bosses ----------------------------------------------------------------------

int16_t Solid_BuildHole(SolidClass& solid) {
    // Placements come from two kinds of link: first every feature-point parent, then the points
    // and circles among the hole parents. Hole parents base, P and C with one feature point F give
    // the list F, P, C.
    EntData* base = Solid_Parent(&solid, LINK_SOLID_HOLE, 1);
    kelList placements;
    for (EntData* p : Solid_Parents(&solid, LINK_FEATURE_POINT))
        placements.Add(p);
    const std::vector<EntData*> holeParents = Solid_Parents(&solid, LINK_SOLID_HOLE);
    // A single hole parent can only be the base. With more of them the base is walked too, and the
    // type test keeps it out of the placements when it is a solid.
    if (holeParents.size() > 1)
        for (EntData* p : holeParents)
            if (p->Type() == ENT_POINT || p->Type() == ENT_CIRCLE)
                placements.Add(p);
    // Two equal face references refuse the hole, whatever their value, just as a missing base
    // does.
    if (base == nullptr || solid.RefFace1() == solid.RefFace2())
        return 0;
    return SOLID_OP(GEI_MakeHoles, &solid, base, &solid, &placements);
}

int16_t Solid_BuildBoss(SolidClass& solid) {
    EntData* base = Solid_Parent(&solid, LINK_SOLID_BOSS, 1);
    if (base == nullptr)
        return 0;
    // As many placements as the boss has: the list grows with them.
    kelList placements;
    std::vector<Pt3D> found;
    for (EntData* p : Solid_Parents(&solid, LINK_FEATURE_POINT)) {
        Pt3D at;
        // A circle is placed by its centre, anything else by its first definition point. A parent
        // with neither is passed over and enters neither list.
        if (const auto* circle = p->Type() == ENT_CIRCLE ? dynamic_cast<const CircleClass*>(p) : nullptr)
            at = circle->GetCenter();
        else if (p->NumDefPts() > 0)
            at = p->RefPts(0);
        else
            continue;
        placements.Add(p);
        Pt3D closest;
        double u = 0, v = 0;
        int32_t face = -1;
        // One placement without a closest point on the base fails the whole boss. The return comes
        // before AssignPts, so the solid's definition points are still the old ones.
        if (GEI_ClosestPoint(base, at, &closest, &u, &v, &face) == 0)
            return 0;
        // The stored point lies on the base, not at the placement itself. Each placement added to
        // the list has its point here at the same position, so the two lists must keep growing
        // together.
        found.push_back(closest);
        HoleBossFields fields = solid.HoleBossData();
        fields.faceId = face;
        fields.u = u;
        fields.v = v;
        solid.UpdateFeatureRefs();
    }
    // Without any placement the solid keeps the definition points it has.
    if (!found.empty())
        solid.AssignPts(found.data(), static_cast<int32_t>(found.size()));
    return SOLID_OP(GEI_MakeBosses, &solid, base, &solid, &placements);
}

// ---- cutouts, add-ons and ribs ---------------------------------------------------------------

int16_t Solid_BuildCutout(SolidClass& solid) {
    EntData* base = Solid_Parent(&solid, LINK_SOLID_CUTOUT, 1);
    EntData* profile = Solid_Parent(&solid, LINK_SOLID_CUTOUT, 2);
    if (base == nullptr || profile == nullptr)
        return 0;
    // A draft strictly between the two limits is refused before any kernel call; a value equal to
    // either limit goes through.
    if (StrictlyBetween(solid.data.D2, SOLID_CUTOUT_DRAFT_LOW, SOLID_CUTOUT_DRAFT_HIGH))
        return 0;
    // Text can't go to the kernel call as it is, so it takes the path through a covering surface,
    // and S1 is set to 4 before that is tried.
    if (solid_IsText(profile)) {
        solid.data.S1 = 4;
        return Solid_CutoutText(solid, *profile, base);
    }
    return SOLID_OP(ACIS_Cutout, &solid, base, profile, &solid);
}

// Runs like the cutout, with parent 1 as base and parent 2 as profile, but without a test of the
// draft.
int16_t Solid_BuildAddOn(SolidClass& solid) {
    EntData* base = Solid_Parent(&solid, LINK_SOLID_ADDON, 1);
    EntData* profile = Solid_Parent(&solid, LINK_SOLID_ADDON, 2);
    if (base == nullptr || profile == nullptr)
        return 0;
    if (solid_IsText(profile)) {
        solid.data.S1 = 4;
        return Solid_AddOnText(solid, *profile, base);
    }
    return SOLID_OP(ACIS_AddOn, &solid, base, profile, &solid);
}

int16_t Solid_CutoutText(SolidClass& solid, EntData& text, EntData* base) {
    // The covering is a local object that lasts until the cutout has returned, so its surface is
    // there for the whole kernel call. Text that gives no surface returns 0.
    SolidTextProfile covered(text, &solid);
    if (covered.Surface() == nullptr)
        return 0;
    return SOLID_OP(ACIS_Cutout, &solid, base, covered.Surface(), &solid);
}

int16_t Solid_AddOnText(SolidClass& solid, EntData& text, EntData* base) {
    // Covers the text in the same way as Solid_CutoutText, and differs only in the kernel call
    // that follows.
    SolidTextProfile covered(text, &solid);
    if (covered.Surface() == nullptr)
        return 0;
    return SOLID_OP(ACIS_AddOn, &solid, base, covered.Surface(), &solid);
}

int16_t Solid_BuildRib(SolidClass& solid) {
    EntData* base = Solid_Parent(&solid, LINK_SOLID_RIB, 1);
    const std::vector<EntData*> further = Solid_Parents(&solid, LINK_SOLID_RIB, 2);
    kelList curves;
    // Only the last further parent is asked whether it is a sketch. If it is, the sketch alone
    // supplies the profile and the parents before it are ignored. The test for an empty list must
    // come first, because back() needs an element.
    if (!further.empty() && solid_IsSketch(further.back())) {
        solid_BuildServices().SketchProfileCurves(*further.back(), &curves);
    } else {
        for (EntData* p : further)
            curves.Add(p);
    }
    if (StrictlyBetween(solid.data.D2, SOLID_RIB_DRAFT_LOW, SOLID_RIB_DRAFT_HIGH))
        return 0;
    // Tested after the profile is gathered, so that a sketch which yields no curves is refused
    // too.
    if (base == nullptr || curves.GetCount() == 0)
        return 0;
    return SOLID_OP(ACIS_Rib, &solid, base, &solid, &curves, solid.data.XAxis);
}
