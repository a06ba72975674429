// Two questions the entity menus ask about bodies: which visible solid or
// kernel surface an edge curve belongs to, and whether a group holds a
// solid, a mesh or a kernel surface at any depth.
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/entmenu/entmenu.h"
#include "modeling/entmenu/entmenu_services.h"
#include "modeling/math/pt3d.h"

namespace {

constexpr double kMidParameter = 0.5;
// Two midpoints count as the same only when they lie strictly closer than this.
constexpr double kSameEdge = 0.001;
// Evaluation mode 1: the point at the parameter.
constexpr int16_t kPointMode = 1;

// Evaluate also needs a place for the tangent, which is thrown away. False means the point was not
// computed and must not be used.
bool MidPoint(CurveClass& curve, Pt3D* point) {
    Pt3D tangent;
    return curve.Evaluate(kPointMode, kMidParameter, point, &tangent) != 0;
}

bool IsBodyType(const EntData& entity) {
    const int32_t type = entity.Type();
    return type == ENT_SOLID || type == ENT_MESH || type == ENT_ASURF;
}

// Callback for entmenu_GroupHoldsBody, which it calls again for nested groups. The result is only
// ever set, and the return value is 0 once a body is found and 1 until then.
int MemberIsBody(EntData* member, void* result) {
    auto* found = static_cast<bool*>(result);
    if (member != nullptr && (IsBodyType(*member) || entmenu_GroupHoldsBody(member)))
        *found = true;
    return *found ? 0 : 1;
}

}  // namespace

// An equal edge id is not enough: the midpoints must coincide too, which tells apart edges of
// different bodies with the same id.
bool entmenu_ListHasMatchingEdge(EntData* curve, const std::vector<EntData*>& list) {
    auto* own = dynamic_cast<CurveClass*>(curve);
    if (own == nullptr)
        return false;
    Pt3D mid;
    bool haveMid = false;
    for (EntData* entity : list) {
        auto* edge = dynamic_cast<CurveClass*>(entity);
        if (edge == nullptr || edge->EdgeId() != own->EdgeId())
            continue;
        // The curve's own midpoint is computed once, at the first edge with an equal id. If that
        // fails, no comparison is possible.
        if (!haveMid && !(haveMid = MidPoint(*own, &mid)))
            return false;
        Pt3D other;
        // An edge without a computable midpoint is skipped, and the search goes on.
        if (MidPoint(*edge, &other) && Pt3D_Distance(mid, other) < kSameEdge)
            return true;
    }
    return false;
}

EntData* entmenu_FindEdgeOwner(EntData* curve) {
    auto* own = dynamic_cast<CurveClass*>(curve);
    // Edge id 0 marks a curve that belongs to no edge.
    if (own == nullptr || curve->Category() != 1 || own->EdgeId() == 0)
        return nullptr;
    std::vector<EntData*> edges;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || (entity->Type() != ENT_SOLID && entity->Type() != ENT_ASURF) ||
            !entity->IsVisible())
            continue;
        edges.clear();
        entmenu_Services().EdgeCurves(*entity, &edges);
        // The first match in model list order wins.
        if (entmenu_ListHasMatchingEdge(curve, edges))
            return entity;
    }
    return nullptr;
}

// Answers for groups only: a solid passed in directly gives false.
bool entmenu_GroupHoldsBody(EntData* entity) {
    if (entity == nullptr || entity->Type() != ENT_GROUP)
        return false;
    bool found = false;
    link_ForEachParent(entity, LINK_GROUP, &MemberIsBody, &found);
    return found;
}
