// The active drawing view and view membership (see auxview.h): which view new entities
// go to, which entities picking and snapping consider, and the way from a view's curve
// back to the model edge it shows.
#include <memory>

#include "modeling/acis/session/holder.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/services.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/views/auxview.h"
#include "platform/kernel/geometry/geom.h"

namespace {

// A shown solid of this subtype is not searched itself when auxview_FindSourceEntity can reach a
// feature owner through its history link.
constexpr uint8_t kHistoryHolder = 53;

// Null without globals, and also when the active entity is not a drawing view. A deleted view is
// still returned, so a caller that cares tests deleteState.
AuxViewClass* ActiveView() {
    return globals != nullptr ? auxview_Of(globals->ActiveDrawingView) : nullptr;
}

// Link ordinals count from 1, so this asks for the first parent of that type. A null entity gives
// null, which lets calls be chained without a test between them.
EntData* FirstParent(EntData* entity, uint8_t type) {
    EntData* parent = nullptr;
    return entity != nullptr && link_FindParent(entity->LinkHead(), type, 1, &parent) ? parent : nullptr;
}

// Index 0 is a valid edge, so callers test for >= 0; -1 stands for both no body and no such edge.
int EdgeOf(EntData* solid, tvk::Id id) {
    const KernelObject body = GEI_GetBody(solid);
    return body.body ? body.body->findEdge(id) : -1;
}

}  // namespace

void auxview_SetActive(AuxViewClass& view, bool on) {
    view.Settings().active = on ? 1 : 0;
    if (globals == nullptr)
        return;
    // Switching a view off clears the application's pointer only if it names this view, so
    // switching off A while B is active leaves B active.
    if (on)
        globals->ActiveDrawingView = &view;
    else if (globals->ActiveDrawingView == &view)
        globals->ActiveDrawingView = nullptr;
}

// Goes by each view's own flag and not by the application's pointer, because activating one view
// does not reset the flag of another.
void auxview_DeactivateAll() {
    if (ModelList != nullptr) {
        for (EntListElement* at = ModelList->GetHead(); at != nullptr; at = EntListClass::Next(at)) {
            AuxViewClass* view = auxview_Of(at->GetEntity());
            if (view != nullptr && view->Settings().active != 0)
                auxview_SetActive(*view, false);
        }
    }
    // Cleared even when the loop met no flagged view, since the pointer may name a view that is
    // not in the list.
    if (globals != nullptr)
        globals->ActiveDrawingView = nullptr;
}

bool auxview_IsInActiveSheetView(const EntData& entity) {
    const AuxViewClass* active = ActiveView();
    if (active == nullptr)
        return entity.Flags().ownerViewId == 0;
    if (active->Flags().deleteState != 0)
        return false;
    return entity.Flags().ownerViewId == active->GetId();
}

int16_t auxview_AddToActiveView(EntData* entity) {
    AuxViewClass* active = ActiveView();
    return active != nullptr ? auxview_AddToView(*active, entity) : 0;
}

int16_t auxview_AddToView(AuxViewClass& view, EntData* entity) {
    if (entity == nullptr || entity->Type() == ENT_AUXVIEW)
        return 0;
    // Ownership and link are set together: auxview_IsInActiveSheetView reads only the owner id,
    // auxview_IsViewDependent only the link.
    entity->Flags().ownerViewId = view.GetId();
    link_Add(&view, entity, LINK_AUXVIEW_VIEWDEPEND, link_NextFreeId(view.LinkHead()), LINK_STATE_NORMAL);
    if (entity->Type() == ENT_GROUP) {
        EntData* member = nullptr;
        // Members hang on the group as its LINK_GROUP parents. They get the owner id but no link
        // of their own, and the walk goes one level deep.
        for (int n = 1; link_FindParent(entity->LinkHead(), LINK_GROUP, n, &member); ++n) {
            if (member != nullptr)
                member->Flags().ownerViewId = view.GetId();
        }
    }
    return 1;
}

bool auxview_IsGenerated(const EntData& entity) {
    auto* e = const_cast<EntData*>(&entity);
    return entity.Flags().ownerViewId != 0 && FirstParent(e, LINK_AUXVIEW_CHILD) != nullptr;
}

bool auxview_IsViewDependent(const EntData& entity) {
    EntData* parent = FirstParent(const_cast<EntData*>(&entity), LINK_AUXVIEW_VIEWDEPEND);
    return parent != nullptr && parent->Type() == ENT_AUXVIEW;
}

// Falls back in steps: a feature linked to the edge id, then the solid whose body has that edge,
// then the last live solid looked at, and the entity itself only when the view shows no live
// solid. With solids A and B, neither holding edge 17, the answer is B, so a returned solid does
// not prove that it holds the edge.
EntData* auxview_FindSourceEntity(EntData* entity) {
    auto* curve = dynamic_cast<CurveClass*>(entity);
    if (curve == nullptr || entity->Flags().ownerViewId == 0)
        return entity;
    AuxViewClass* view = auxview_Of(FirstParent(entity, LINK_AUXVIEW_CHILD));
    if (view == nullptr)
        return entity;
    // A detail view's curves are traced through the solids of the view it was taken from, one
    // level up.
    if (view->IsSubType() == AUXVIEW_DETAIL) {
        view = auxview_Of(FirstParent(view, LINK_AUXVIEW_PARENT));
        if (view == nullptr)
            return entity;
    }
    const tvk::Id id = static_cast<tvk::Id>(curve->EdgeId());
    EntData* answer = entity;
    EntData* parent = nullptr;
    for (int n = 1; link_FindParent(view->LinkHead(), LINK_AUXVIEW_PARENT, n, &parent); ++n) {
        if (parent == nullptr || parent->Flags().deleteState != 0 || parent->Type() != ENT_SOLID)
            continue;
        EntData* solid = parent;
        if (solid->IsSubType() == kHistoryHolder) {
            if (EntData* history = FirstParent(solid, LINK_SOLID_HISTORY))
                if (EntData* owner = link_Services().Solid_FindFeatureOwner(history, false, false))
                    solid = owner;
        }
        // Asked before the body's own edges, so a feature wins over the solid that contains it.
        if (EntData* feature = acis_Services().Solid_FindFeatureLink(solid, id))
            return feature;
        // Id 0 means the curve carries no edge id, so it must not be looked up as an edge.
        if (id != 0 && EdgeOf(solid, id) >= 0)
            return solid;
        answer = solid;
    }
    return answer;
}

bool auxview_GetEdgeCircle(EntData& curve, Pt3D* centre) {
    auto* c = dynamic_cast<CurveClass*>(&curve);
    if (c == nullptr || c->EdgeId() == 0 || curve.Flags().ownerViewId == 0 || centre == nullptr)
        return false;
    EntData* source = auxview_FindSourceEntity(&curve);
    // Getting the curve itself back means that no model solid was found for it.
    if (source == nullptr || source == &curve)
        return false;
    const KernelObject body = GEI_GetBody(source);
    // The edge is looked up again because the source may be only the fallback solid, which gives
    // -1 here.
    const int edge = body.body ? body.body->findEdge(static_cast<tvk::Id>(c->EdgeId())) : -1;
    if (edge < 0)
        return false;
    const std::shared_ptr<tvk::geom::CurveEdge> onEdge = tvk::geom::CurveEdge::make(body.body, edge);
    tvk::geom::CircleRecord circle;
    // Straight and other non-circular edges end here; centre is written only on success, so the
    // caller's point is untouched on every false return.
    if (!onEdge || !onEdge->circleData(circle))
        return false;
    *centre = Pt3D(circle.center.x, circle.center.y, circle.center.z);
    return true;
}
