// The two-rail sweep tool: a closed profile swept between two rails, each a
// curve or an edge of a kernel surface; Control held at a pick sets the rail
// option stored with the solid (see sweep_tools.h).
//
// An edge picked as a rail becomes a hidden edge curve linked to its surface.
// It joins the model only with the solid it serves, in the solid's undo
// command; on every other way (a later pick cancelled, an open profile, a
// solid the kernel cannot build, the tool left) it is unlinked and destroyed,
// so no surface keeps a dependent that is in no list.
#include <algorithm>
#include <new>
#include <vector>

#include "modeling/acis/curves/kernel_curves.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_inputs.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/profiles/prof_common.h"
#include "modeling/tools/profiles/profile_frame.h"
#include "modeling/tools/sweeps/sweep_tools.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr int kCurveGroup = 1;
constexpr uint32_t kPlainPrompts[] = {RAIL_TEXT_PROFILE, RAIL_TEXT_FIRST, RAIL_TEXT_SECOND};
constexpr uint32_t kControlPrompts[] = {RAIL_TEXT_PROFILE_CONTROL, RAIL_TEXT_FIRST_CONTROL,
                                        RAIL_TEXT_SECOND_CONTROL};

void ShowStepPrompt(bool withControl) {
    const SweepToolValues& v = sweeptool_Values();
    const int step = v.railStep >= 0 && v.railStep <= 2 ? v.railStep : 0;
    drawtool_Status(1, withControl ? kControlPrompts[step] : kPlainPrompts[step]);
}

// What one pass picked: the profile entities, the rails and the edge curves
// made for the rails, which the pass owns until the solid keeps them.
struct RailPicks {
    kelList profile;
    EntData* rail1 = nullptr;
    EntData* rail2 = nullptr;
    std::vector<ACurveClass*> made;

    RailPicks() = default;
    RailPicks(const RailPicks&) = delete;
    RailPicks& operator=(const RailPicks&) = delete;
    // The edge curves no solid kept.
    ~RailPicks() {
        for (ACurveClass* c : made)
            railtool_DiscardEdgeCurve(c);
    }
};

bool Pick(PickRequest& request) {
    return gSelect != nullptr && pick_PickEntities(*gSelect, request, false) && gLeaveTool == 0 &&
           gSelect->Count() > 0;
}

// A rail pick starts from nothing selected: a click on the surface the
// last pick left selected would take it out of the selection again.
bool PickRail(PickRequest& request) {
    proftool_ClearSelection();
    request.startFromSelection = 0;
    return Pick(request);
}

// The first picked entity; an edge of a kernel surface becomes its edge curve.
EntData* PickedRail(std::vector<ACurveClass*>* made) {
    const PickResult& first = gSelect->Record(0);
    EntData* e = first.entity;
    if (e != nullptr && e->Type() == ENT_ASURF) {
        if (ACurveClass* curve = ACurve_FromEdge(e, first.FirstId())) {
            made->push_back(curve);
            return curve;
        }
    }
    return e;
}

// Whether the profile closes: groups count with their members, and a picked
// surface edge with its edge curve (made for the test only).
bool ProfileCloses(kelList* profile, int32_t surfaceEdge) {
    kelList curves;
    std::vector<ACurveClass*> tested;
    for (int32_t i = 0; i < profile->GetCount(); ++i) {
        auto* e = static_cast<EntData*>(profile->GetAt(i));
        if (e == nullptr)
            continue;
        if (solid_IsGroup(e)) {
            Solid_CollectGroupMembers(e, &curves);
        } else if (e->Type() == ENT_ASURF) {
            if (ACurveClass* c = i == 0 ? ACurve_FromEdge(e, surfaceEdge) : nullptr) {
                tested.push_back(c);
                curves.Add(c);
            } else {
                curves.Add(e);
            }
        } else {
            curves.Add(e);
        }
    }
    const bool closed = profile_CheckClosed(&curves);
    for (ACurveClass* c : tested)
        railtool_DiscardEdgeCurve(c);
    return closed;
}

int16_t PickInputs(PickRequest& request, RailPicks* picks) {
    SweepToolValues& v = sweeptool_Values();
    request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, kCurveGroup, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_GROUP, SELFILTER_SET);
    SelectFilter::Set(request, ENT_POINT, SELFILTER_CLEAR);
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
    request.subElements = PICK_SUB_EDGES;
    request.minimumCount = 1;
    v.railStep = 0;
    ShowStepPrompt(false);
    if (!Pick(request))
        return 0;
    const PickResult& first = gSelect->Record(0);
    EntData* firstProfile = first.entity;
    const int32_t surfaceEdge = first.FirstId();
    for (EntData* e : proftool_Selected())
        picks->profile.Add(e);
    if (firstProfile == nullptr || !ProfileCloses(&picks->profile, surfaceEdge))
        return 0;
    v.railStep = 1;
    ShowStepPrompt(v.railOption != 0);
    SelectFilter::Set(request, ENT_GROUP, SELFILTER_CLEAR);
    request.maximumCount = 1;
    if (!PickRail(request))
        return 0;
    picks->rail1 = PickedRail(&picks->made);
    v.railStep = 2;
    ShowStepPrompt(v.railOption != 0);
    if (!PickRail(request))
        return 0;
    picks->rail2 = PickedRail(&picks->made);
    return picks->rail1 != nullptr && picks->rail2 != nullptr ? 1 : 0;
}

// The solid kept with the edge curves its rails are: one command.
void KeepRailSweep(SolidClass* solid, RailPicks* picks) {
    if (gSelect != nullptr)
        gSelect->Select(solid, false, 1, true);
    UndoList* history = undo_GetCurrent();
    const bool open = history != nullptr && history->InitList(IString_Text(RAIL_TEXT_UNDO).c_str(), 1) != 0;
    if (open)
        solid->Undo(UNDO_REMOVE, 0);
    for (EntData* rail : {picks->rail1, picks->rail2}) {
        auto it = std::find(picks->made.begin(), picks->made.end(), rail);
        if (it == picks->made.end())
            continue;
        picks->made.erase(it);
        if (!ModelList->Append(rail)) {
            railtool_DiscardEdgeCurve(static_cast<ACurveClass*>(rail));
            continue;
        }
        if (open)
            rail->Undo(UNDO_REMOVE, 0);
    }
    if (open)
        history->CloseList();
    solid->DrawAs(1);
}

void RailPass() {
    SweepToolValues& v = sweeptool_Values();
    PickRequest request;
    RailPicks picks;
    if (PickInputs(request, &picks) == 0)
        return;
    proftool_ClearSelection();
    auto* solid = new (std::nothrow) SolidClass();
    if (solid == nullptr)
        return;
    solid->SetSubType(SWEEPTOOL_TWO_RAIL_SUBTYPE);
    solid->data.S2 = v.railOption;
    link_Add(picks.rail1, solid, LINK_SOLID_2RAIL_SWEEP, 0, 1);
    link_Add(picks.rail2, solid, LINK_SOLID_2RAIL_SWEEP, 0, 1);
    for (int32_t i = 0; i < picks.profile.GetCount(); ++i)
        link_Add(static_cast<EntData*>(picks.profile.GetAt(i)), solid, LINK_SOLID_2RAIL_SWEEP, 0, 1);
    // A failed solid goes with its links; the edge curves go with the picks.
    if (sweeptool_AppendAndBuild(solid))
        KeepRailSweep(solid, &picks);
}

}  // namespace

ACurveClass* ACurve_FromEdge(EntData* entity, int32_t edgeId) {
    if (entity == nullptr || edgeId <= 0)
        return nullptr;
    EdgeEnds ends;
    if (GEI_GetEdgeEnds(entity, edgeId, &ends) == 0)
        return nullptr;
    ACurveClass* curve = curve_NewEdgeCurve(entity, edgeId);
    if (curve != nullptr && (curve->Data().displayMethod & ACURVE_UPDATE_FAILED) != 0) {
        railtool_DiscardEdgeCurve(curve);
        return nullptr;
    }
    return curve;
}

void railtool_DiscardEdgeCurve(ACurveClass* curve) {
    if (curve == nullptr)
        return;
    link_RemoveAll(curve, 0, 0);
    delete curve;
}

int16_t railtool_OnControlKey(int16_t callKind) {
    SweepToolValues& v = sweeptool_Values();
    const int32_t state = drawtool_ControlStamp();
    if ((callKind == 0 && state == -1) || state == 0) {
        ShowStepPrompt(false);
        v.railOption = 0;
    } else if (state != v.railLastControl) {
        ShowStepPrompt(true);
        v.railLastControl = state;
        v.railOption = 1;
    }
    return 0;
}

void railtool_Run() {
    SweepToolValues& v = sweeptool_Values();
    v.railOption = 0;
    v.railStep = 0;
    ProfToolScope scope(railtool_OnControlKey);
    while (gLeaveTool == 0)
        RailPass();
}
