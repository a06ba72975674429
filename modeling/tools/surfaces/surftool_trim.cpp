// The Trim tool of the "SurfUtls:" palette: a kernel surface split along
// curves, surfaces or solids, the piece on the side the user picked kept as a
// plain surface and the rest taken away. The pieces stay
// associative through a hidden trim holder (surf_holders.h) linked from the
// surface and from every tool, which splits again when one of them changes.
//
// The pieces are made before anything joins the model; the holder, the pieces
// and the hiding of the surface then go into one undo command, so that a
// refused or failed split leaves the model and the history as they were.
#include <new>
#include <vector>

#include "modeling/acis/surfaces/imprint.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_holders.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/surfaces/surftool_internal.h"
#include "modeling/tools/surfaces/surftools.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

constexpr uint8_t kLinkNormal = 1;

PickRequest SurfacePick() {
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_ONLY);
    request.selectionValue = 1;
    request.minimumCount = 1;
    request.maximumCount = 1;
    request.shiftHint = 0;
    request.startFromSelection = 0;
    return request;
}

PickRequest ToolPick() {
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
    SelectFilter::Set(request, ENT_SURF, SELFILTER_SET);
    SelectFilter::Set(request, 1, SELFILTER_SET);
    request.selectionValue = 2;
    request.minimumCount = 1;
    request.shiftHint = 1;
    request.startFromSelection = 0;
    return request;
}

ASurfClass* PickedSurface() {
    if (gSelect == nullptr || gSelect->SelList().empty())
        return nullptr;
    EntData* e = gSelect->SelList().front().entity;
    if (e == nullptr || e->Type() != ENT_ASURF || e->Flags().DeleteState() != ENT_LIVE)
        return nullptr;
    return dynamic_cast<ASurfClass*>(e);
}

void Pass() {
    PickRequest first = SurfacePick();
    if (!surftool_detail::Pick(first, SURFTOOL_TEXT_TRIM_SURFACE))
        return;
    ASurfClass* surface = PickedSurface();
    if (surface == nullptr)
        return;
    // Where the surface was picked: the side the trim keeps.
    const Pt3D picked = gSelect->SelList().front().Point(0);
    // The surface stays out of the second pick.
    const uint8_t lock = surface->Flags().pickLock;
    surface->Flags().pickLock = 1;
    PickRequest second = ToolPick();
    const bool toolsPicked = surftool_detail::Pick(second, SURFTOOL_TEXT_TRIM_TOOLS);
    surface->Flags().pickLock = lock;
    if (!toolsPicked)
        return;
    std::vector<EntData*> tools;
    for (const PickResult& pick : gSelect->SelList())
        if (pick.entity != nullptr && pick.entity != surface &&
            pick.entity->Flags().DeleteState() == ENT_LIVE)
            tools.push_back(pick.entity);
    surftool_TrimSurface(surface, tools, &picked);
}

}  // namespace

ASurfClass* surftool_NewTrimHolder() {
    auto* holder = new (std::nothrow) ASurfClass();
    if (holder == nullptr)
        return nullptr;
    holder->SetSubType(SURF_HOLDER_TRIM);
    holder->Flags().hiddenState = 1;
    return holder;
}

std::vector<ASurfClass*> surftool_TrimSurface(ASurfClass* surface, const std::vector<EntData*>& tools,
                                              const Pt3D* keep) {
    std::vector<ASurfClass*> pieces;
    if (surface == nullptr || tools.empty())
        return pieces;
    std::vector<tvk::BodyPtr> sheets;
    if (GEI_SplitByTools(surface, tools, &sheets) == 0 || sheets.empty())
        return pieces;
    if (keep != nullptr) {
        const int kept = SURF_NearestSheet(sheets, *keep);
        if (kept < 0)
            return pieces;
        sheets = {sheets[static_cast<size_t>(kept)]};
    }
    if (SURF_SurfacesFromBodies(surface, sheets, &pieces) == 0 || pieces.empty())
        return {};
    ASurfClass* holder = surftool_NewTrimHolder();
    if (holder != nullptr && keep != nullptr)
        holder->AssignPts(keep, 1);
    DrawCommand command(SURFTOOL_TEXT_TRIM_UNDO);
    if (holder == nullptr || !command.Append(holder)) {
        command.Abort();
        delete holder;
        for (ASurfClass* p : pieces)
            delete p;
        return {};
    }
    link_Add(surface, holder, LINK_TRIM_SURF, 0, kLinkNormal);
    for (EntData* tool : tools)
        link_Add(tool, holder, LINK_TRIM_SURF, 0, kLinkNormal);
    surface->DrawAs(0);
    surface->Undo(UNDO_FLAG, UNDO_FLAG_HIDE);
    surface->Flags().hiddenState = 1;
    std::vector<ASurfClass*> kept;
    for (ASurfClass* piece : pieces) {
        if (!command.Append(piece)) {
            delete piece;
            continue;
        }
        link_Add(holder, piece, LINK_TRIM_SURF, 0, kLinkNormal);
        piece->DrawAs(1);
        kept.push_back(piece);
    }
    command.Keep();
    return kept;
}

void surftool_Trim() {
    // Each pass trims one surface; a bar field's restart (2) starts a new pass,
    // any other leave request ends the tool.
    do {
        Pass();
        selection_Port().DeselectAll(true);
        drawtool_Status(1, 0);
        input_CheckCancel();
    } while (gLeaveTool == 0);
}
