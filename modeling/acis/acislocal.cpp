// Routing of the local-operation subtypes (see acislocal.h).
#include "modeling/acis/acislocal.h"

#include <vector>

#include "modeling/acis/acisdraft.h"
#include "modeling/acis/acisfaceops.h"
#include "modeling/acis/acismove.h"
#include "modeling/acis/acisshell.h"
#include "modeling/acis/aciswarp.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"

namespace {

// Looks up parent n (the first is 1) of the feature under one link kind; null when the lookup
// fails. GEI_BuildLocalFeature passes that null straight on to the builders, while PartingLine
// stops on it.
EntData* Parent(EntData* feature, uint8_t link, int n) {
    EntData* p = nullptr;
    if (!link_FindParent(feature->LinkHead(), link, n, &p))
        return nullptr;
    return p;
}

int16_t PartingLine(EntData* feature) {
    EntData* solid = Parent(feature, LINK_SOLID_PARTINGLINE, 1);
    if (solid == nullptr)
        return 0;
    std::vector<EntData*> curves;
    EntData* surface = nullptr;
    // Gathers parents from 2 up to the first lookup that fails, so a gap would end the list. With
    // a solid, two curves and a surface linked in that order, n runs to 5: curves holds parents 2
    // and 3, and surface is parent 4.
    for (int n = 2;; ++n) {
        EntData* p = Parent(feature, LINK_SOLID_PARTINGLINE, n);
        if (p == nullptr)
            break;
        // Of several surfaces the last one wins; a parent of any other type goes in as a curve,
        // unchecked.
        if (p->Type() == ENT_ASURF)
            surface = p;
        else
            curves.push_back(p);
    }
    // With parent 1 alone, the builder gets an empty list and a null surface.
    return GEI_PartingLineSolid(solid, curves, surface, feature);
}

}  // namespace

// Holds the same 14 subtypes as the switch in GEI_BuildLocalFeature. Add a new one to both: listed
// only here, it would be claimed as local and then answer 0 without a builder running.
bool GEI_IsLocalFeatureSubtype(uint8_t subtype) {
    switch (subtype) {
        case GEI_BEND_SOLID:
        case GEI_TWIST_SOLID:
        case GEI_STRETCH_SOLID:
        case GEI_BEND_TO_CURVE_SOLID:
        case GEI_MATCH_FACE_SOLID:
        case GEI_SHELL_SOLID:
        case GEI_DRAFT_SOLID:
        case GEI_PARTING_LINE_SOLID:
        case GEI_REMOVE_FACE_SOLID:
        case GEI_MOVE_FEATURE_SOLID:
        case GEI_WARP_SOLID:
        case GEI_OFFSET_FACE_SOLID:
        case GEI_THICKEN_SOLID:
        case GEI_REPLACE_FACE_SOLID:
            return true;
        default:
            return false;
    }
}

int16_t GEI_BuildLocalFeature(EntData* feature) {
    if (feature == nullptr)
        return 0;
    switch (feature->IsSubType()) {
        case GEI_SHELL_SOLID:
            return GEI_ShellSolid(Parent(feature, LINK_SOLID_SHELL, 1), feature);
        case GEI_THICKEN_SOLID:
            return GEI_ThickenSolid(Parent(feature, LINK_SOLID_THICKEN, 1), feature);
        case GEI_DRAFT_SOLID:
            return GEI_DraftSolid(Parent(feature, LINK_SOLID_TAPER, 1), feature);
        case GEI_PARTING_LINE_SOLID:
            return PartingLine(feature);
        case GEI_REMOVE_FACE_SOLID:
            return GEI_RemoveFacesSolid(Parent(feature, LINK_SOLID_REMOVE_FACE, 1), feature);
        // Matching and replacing share one link kind, so only the subtype tells them apart.
        case GEI_MATCH_FACE_SOLID:
            return GEI_MatchFaceSolid(Parent(feature, LINK_SOLID_REPLACE_FACE, 1), feature);
        case GEI_REPLACE_FACE_SOLID:
            return GEI_ReplaceFaceSolid(Parent(feature, LINK_SOLID_REPLACE_FACE, 1), feature);
        case GEI_OFFSET_FACE_SOLID:
            return GEI_OffsetFacesSolid(Parent(feature, LINK_SOLID_OFFSET_FACE, 1), feature);
        case GEI_WARP_SOLID:
            return GEI_WarpSolid(Parent(feature, LINK_SOLID_WARP, 1), feature);
        case GEI_MOVE_FEATURE_SOLID:
            return GEI_MoveFeatureSolid(Parent(feature, LINK_SOLID_MOVE_FACE, 1), feature);
        case GEI_BEND_SOLID:
            return GEI_BuildBend(Parent(feature, LINK_SOLID_BEND, 1), feature);
        // Shares the plain bend's link, with the curve as parent 2; a curve that is not found
        // arrives as null.
        case GEI_BEND_TO_CURVE_SOLID:
            return GEI_BuildBendToCurve(Parent(feature, LINK_SOLID_BEND, 1),
                                        Parent(feature, LINK_SOLID_BEND, 2), feature);
        case GEI_TWIST_SOLID:
            return GEI_BuildTwist(Parent(feature, LINK_SOLID_TWIST, 1), feature);
        case GEI_STRETCH_SOLID:
            return GEI_BuildStretch(Parent(feature, LINK_SOLID_STRETCH, 1), feature);
        default:
            return 0;
    }
}
