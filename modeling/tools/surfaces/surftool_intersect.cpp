// Surf/Surf Intersect and Curve/Surf Intersect: the curves where two solids,
// kernel surfaces or planes meet, and the points where curves meet solids and
// kernel surfaces, each set under a hidden holder that rebuilds it whenever an
// input changes (see surftool_cut.h).
#include <new>
#include <vector>

#include "modeling/acis/surfaces/imprint.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/section_holders.h"
#include "modeling/ports/beep_port.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/surfaces/surftool_cut.h"
#include "modeling/tools/surfaces/surftool_internal.h"

namespace {

// Computes where the picked entities meet and stores the result as a hidden holder, with links
// running from the inputs to the holder and from the holder to each curve or point. The
// intersection is computed before a holder is created, so inputs that do not meet add nothing to
// the model. surftool_IntersectSurfaces opens and closes its own undo command, while
// surftool_IntersectCurve works inside its caller's, which lets one command cover many curves and
// targets.
constexpr int32_t kCurveCategory = 1;
// The two marks must differ: both picks of Curve/Surf Intersect stay selected together, and Marked
// tells them apart by this value.
constexpr uint8_t kCurveMark = 1;
constexpr uint8_t kTargetMark = 2;

// The holder is not in the model yet; the caller must append it to a command or delete it.
ASurfClass* NewHolder(uint8_t kind) {
    auto* holder = new (std::nothrow) ASurfClass();
    if (holder == nullptr)
        return nullptr;
    holder->SetSubType(kind);
    holder->Flags().hiddenState = 1;
    // Only the surface/surface kind gets a rule for matching its results; the curve kind keeps the
    // field as constructed.
    if (kind == SURF_HOLDER_SURFSURF)
        holder->fields.ShortParam1 = SURF_RESULTS_BY_MATCH;
    return holder;
}

// Takes over the result: it either joins the model and is linked, or is deleted. After false the
// caller must not touch it again.
bool AddResult(EntData* holder, EntData* result, uint8_t link, DrawCommand& command) {
    result->Flags().shown = 1;
    if (!command.Append(result)) {
        delete result;
        return false;
    }
    // Linked only once the append has succeeded, so the holder never points to a deleted result.
    link_Add(holder, result, link, 0, LINK_STATE_NORMAL);
    result->DrawAs(1);
    return true;
}

bool IsTarget(const EntData* e) {
    return e != nullptr && (e->Type() == ENT_SOLID || e->Type() == ENT_ASURF);
}

// A plane takes part as a disk about its point; any other plain surface has no body.
bool Intersectable(const EntData* e) {
    return IsTarget(e) || (e != nullptr && e->Type() == ENT_SURF && e->IsSubType() == PLANE_SUBTYPE);
}

// Collects the live entities carrying the mark, in model list order rather than pick order.
// `curves` selects by category; otherwise only solids and kernel surfaces pass.
std::vector<EntData*> Marked(uint8_t mark, bool curves) {
    std::vector<EntData*> out;
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (e == nullptr || e->Flags().DeleteState() != ENT_LIVE || e->Flags().selected != mark)
            continue;
        if (curves ? e->Category() == kCurveCategory : IsTarget(e))
            out.push_back(e);
    }
    return out;
}

void Refuse(uint32_t text) {
    drawtool_Status(5, text);
    beep_Port().win_Beep();
}

}  // namespace

// Null or unsuitable input returns null silently; the same object twice, or two that do not meet,
// also beeps and shows a status text.
ASurfClass* surftool_IntersectSurfaces(EntData* first, EntData* second) {
    if (first == nullptr || second == nullptr || !Intersectable(first) || !Intersectable(second))
        return nullptr;
    if (first == second) {
        Refuse(SURFCUT_TEXT_SAME_OBJECT);
        return nullptr;
    }
    kelList curves;
    // The curves belong to this function until AddResult takes them, so any left in the list by a
    // failed call are deleted here. No command is open yet, which leaves the undo history
    // untouched.
    if (GEI_IntersectEntities(first, second, &curves) <= 0 || curves.GetCount() == 0) {
        for (int32_t i = 0; i < curves.GetCount(); ++i)
            delete static_cast<EntData*>(curves.GetAt(i));
        Refuse(SURFCUT_TEXT_NO_INTERSECTION);
        return nullptr;
    }
    ASurfClass* holder = NewHolder(SURF_HOLDER_SURFSURF);
    DrawCommand command(SURFCUT_TEXT_INTERSECT);
    // Covers both a failed allocation and a refused append. Deleting a null holder does nothing,
    // and the curves must go too, as no holder will own them.
    if (holder == nullptr || !command.Append(holder)) {
        delete holder;
        for (int32_t i = 0; i < curves.GetCount(); ++i)
            delete static_cast<EntData*>(curves.GetAt(i));
        command.Abort();
        return nullptr;
    }
    // Inputs and results share one link type; the direction tells them apart, into the holder for
    // inputs and out of it for results.
    link_Add(first, holder, LINK_ISECT_SURFSURF, 0, LINK_STATE_NORMAL);
    link_Add(second, holder, LINK_ISECT_SURFSURF, 0, LINK_STATE_NORMAL);
    // A refused curve is deleted inside AddResult and the remaining ones are still added.
    for (int32_t i = 0; i < curves.GetCount(); ++i)
        AddResult(holder, static_cast<EntData*>(curves.GetAt(i)), LINK_ISECT_SURFSURF, command);
    return command.Keep() ? holder : nullptr;
}

// Neither keeps nor aborts the command; the caller decides from the answer. A curve that crosses
// the first of three targets twice, misses the second and meets the third once gives two holders,
// three points and the answer 2.
int32_t surftool_IntersectCurve(EntData* curve, const std::vector<EntData*>& targets, DrawCommand& command) {
    int32_t made = 0;
    for (EntData* target : targets) {
        if (target == nullptr || target == curve)
            continue;
        const std::vector<Pt3D> points = SURF_CurveBodyPoints(target, curve);
        if (points.empty())
            continue;
        ASurfClass* holder = NewHolder(SURF_HOLDER_CURVESURF);
        // Stops at the first holder that cannot be added. Those made before it stay in the command
        // and are counted, so the caller still keeps them.
        if (holder == nullptr || !command.Append(holder)) {
            delete holder;
            break;
        }
        link_Add(curve, holder, LINK_ISECT_CRVSURF, 0, LINK_STATE_NORMAL);
        link_Add(target, holder, LINK_ISECT_CRVSURF, 0, LINK_STATE_NORMAL);
        for (const Pt3D& p : points)
            if (auto* point = new (std::nothrow) PointClass(p))
                AddResult(holder, point, LINK_ISECT_CRVSURF, command);
        // Counts holders, not points.
        ++made;
    }
    return made;
}

void surftool_SurfSurfIntersect() {
    using namespace surftool_detail;
    while (gLeaveTool == 0) {
        PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
        SelectFilter::Set(request, ENT_SOLID, SELFILTER_ONLY);
        SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
        // Admits every plain surface to the pick; Intersectable then lets only planes through.
        SelectFilter::Set(request, ENT_SURF, SELFILTER_SET);
        request.minimumCount = 2;
        request.maximumCount = 2;
        request.shiftHint = 0;
        request.startFromSelection = 0;
        if (Pick(request, SURFCUT_TEXT_PICK_TWO) && gSelect->SelList().size() >= 2) {
            // Both pointers are read before the deselection below empties the list they come from.
            EntData* first = gSelect->SelList()[0].entity;
            EntData* second = gSelect->SelList()[1].entity;
            selection_Port().DeselectAll(true);
            surftool_IntersectSurfaces(first, second);
        }
        selection_Port().DeselectAll(true);
    }
}

void surftool_CurveSurfIntersect() {
    using namespace surftool_detail;
    while (gLeaveTool == 0) {
        PickRequest curves = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
        SelectFilter::Set(curves, 1, SELFILTER_ONLY);
        // The selection value is what Marked later searches for, so it has to match the mark
        // passed there.
        curves.selectionValue = kCurveMark;
        curves.startFromSelection = 0;
        if (Pick(curves, SURFCUT_TEXT_PICK_CURVES)) {
            PickRequest targets = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
            SelectFilter::Set(targets, ENT_SOLID, SELFILTER_ONLY);
            SelectFilter::Set(targets, ENT_ASURF, SELFILTER_SET);
            targets.selectionValue = kTargetMark;
            targets.startFromSelection = 0;
            // Nothing is deselected between the two picks, because the curves must still carry
            // their mark when Marked runs.
            if (Pick(targets, SURFCUT_TEXT_PICK_TARGETS)) {
                const std::vector<EntData*> picked = Marked(kCurveMark, true);
                const std::vector<EntData*> bodies = Marked(kTargetMark, false);
                int32_t made = 0;
                if (!picked.empty() && !bodies.empty()) {
                    // One command spans all pairs: two curves against three bodies may add up to
                    // six holders, and a single undo removes them.
                    DrawCommand command(SURFCUT_TEXT_CURVE_INTERSECT);
                    for (EntData* curve : picked)
                        made += surftool_IntersectCurve(curve, bodies, command);
                    // With no holder made the command is aborted, so no empty step enters the undo
                    // history.
                    if (made == 0)
                        command.Abort();
                    else
                        command.Keep();
                }
                // Also reached when either list came back empty and no command was opened.
                if (made == 0)
                    Refuse(SURFCUT_TEXT_NO_INTERSECTION);
            }
        }
        // Clears both marks, so the next pass cannot collect entities from this one.
        selection_Port().DeselectAll(true);
    }
}
