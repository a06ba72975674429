// The Split tool (see cut_tools.h): a solid, then the plane surface, kernel
// surface or solid that cuts it; the pieces become solids of their own under
// a hidden split holder, all in one undo command.
#include <vector>

#include "modeling/acis/booleans/split.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/splits/cut_tools.h"
#include "modeling/tools/splits/split_steps.h"
#include "modeling/undo/undolist.h"

using namespace splittool;

namespace {

// Cuts one picked solid into pieces and groups the changes in a single undo command. The run loop
// makes two picks, sorts the cutter by type and passes it in one of three argument slots. The
// split computes the pieces before it touches the model, then hides the solid, appends the holder
// and links each piece under it. It reports only 0 or 1: keeping or aborting the command is up to
// the caller, which is how a failure halfway gets taken back.
constexpr uint8_t kStartEmpty = 1;
constexpr uint8_t kStartAdding = 2;
// The history parent's state of the split solid's link to the holder.
constexpr uint8_t kSuspended = 4;

// Appends the entity and records it as new in the open command.
bool AppendRecorded(EntData* entity) {
    // On false the entity did not get into the model list, and the caller still has to delete it.
    if (ModelList == nullptr || !ModelList->Append(entity))
        return false;
    UndoList* history = undo_GetCurrent();
    // With no open command the append still succeeds; it is just not recorded for undo.
    if (history != nullptr && history->IsOpen())
        entity->Undo(UNDO_REMOVE, 0);
    return true;
}

bool CutPieces(EntData* solid, EntData* kernelSurface, EntData* planeSurface, EntData* cuttingSolid,
               GEI_PieceList* pieces) {
    // The order plane, kernel surface, solid matches the choice of cutter in soltool_SplitSolid,
    // so the entity linked as parent is the one that did the cutting.
    if (planeSurface != nullptr) {
        const KernelPlaneSurface* plane = GEI_PlaneSurfaceOf(planeSurface);
        Pt3D point, normal;
        if (plane == nullptr || !plane->SurfacePlane(&point, &normal))
            return false;
        return GEI_SplitByPlane(solid, point, normal, pieces, 0, 1) != 0;
    }
    if (kernelSurface != nullptr)
        return GEI_SplitBySurface(solid, kernelSurface, pieces) != 0;
    if (cuttingSolid != nullptr)
        return GEI_SplitBySolid(solid, cuttingSolid, 1, pieces) != 0;
    return false;
}

}  // namespace

SolidClass* soltool_NewSplitHolder() {
    auto* holder = new SolidClass();
    holder->SetSubType(SPLIT_SUBTYPE_HOLDER);
    holder->Flags().hiddenState = 1;
    if (!AppendRecorded(holder)) {
        delete holder;
        return nullptr;
    }
    return holder;
}

int16_t soltool_SplitSolid(EntData* solid, EntData* kernelSurface, EntData* planeSurface,
                           EntData* cuttingSolid) {
    if (solid == nullptr)
        return 0;
    EntData* cutter = planeSurface != nullptr    ? planeSurface
                      : kernelSurface != nullptr ? kernelSurface
                                                 : cuttingSolid;
    GEI_PieceList pieces;
    if (cutter == nullptr || !CutPieces(solid, kernelSurface, planeSurface, cuttingSolid, &pieces))
        return 0;
    // A single piece means the cutter did not divide the solid. Up to here the model is unchanged;
    // from the next step on, a return of 0 leaves changes behind that the caller's command must
    // abort.
    if (pieces.size() < 2)
        return 0;
    HideWithUndo(solid);
    SolidClass* holder = soltool_NewSplitHolder();
    if (holder == nullptr)
        return 0;
    holder->data.S1 = 1;
    // Solid and cutter are parents of the holder, and the holder is the parent of each piece, so a
    // piece reaches its inputs through the holder.
    link_Add(solid, holder, LINK_SOLID_SPLIT, 0, kSuspended);
    link_Add(cutter, holder, LINK_SOLID_SPLIT, 0, LINK_STATE_NORMAL);
    for (const tvk::BodyPtr& body : pieces) {
        auto* piece = new SolidClass();
        piece->SetSubType(SPLIT_SUBTYPE_PIECE);
        // The piece has no links yet and is not in the model list, so a plain delete is enough.
        // Once it is linked below, the links must go first.
        if (GEI_ReplaceBody(piece, KernelObject::OfBody(body), false) == 0) {
            delete piece;
            return 0;
        }
        EntData::CopyAttributes(solid, piece);
        piece->Flags().hiddenState = 0;
        link_Add(holder, piece, LINK_SOLID_SPLIT, 0, LINK_STATE_NORMAL);
        if (!AppendRecorded(piece)) {
            link_RemoveAll(piece, 0, 0);
            delete piece;
            return 0;
        }
        piece->ComputeExtents(17);
        piece->DrawAs(1);
    }
    return 1;
}

void soltool_RunSplit() {
    while (gLeaveTool == 0) {
        PickRequest solidPick = DefaultRequest();
        SelectFilter::Set(solidPick, ENT_SOLID, SELFILTER_ONLY);
        solidPick.minimumCount = 1;
        solidPick.maximumCount = 1;
        solidPick.selectionValue = kStartEmpty;
        // Nothing picked: the group loop starts the tool again.
        if (!Pick(solidPick, SPLIT_TEXT_PICK_SOLID)) {
            ClearSelection();
            return;
        }
        PickRequest cutterPick = DefaultRequest();
        SelectFilter::Set(cutterPick, ENT_SURF, SELFILTER_ONLY);
        SelectFilter::Set(cutterPick, ENT_ASURF, SELFILTER_SET);
        SelectFilter::Set(cutterPick, ENT_SOLID, SELFILTER_SET);
        cutterPick.minimumCount = 1;
        cutterPick.maximumCount = 1;
        cutterPick.selectionValue = kStartAdding;
        // This pick adds to the first one, so the solid is read at index 0 and the cutter at index
        // 1. Picking the same solid again gives one item, because Picked drops repeats, and the
        // round ends without a split.
        const bool picked = Pick(cutterPick, SPLIT_TEXT_PICK_CUTTER);
        const std::vector<EntData*> items = picked ? Picked() : std::vector<EntData*>();
        if (items.size() >= 2 && items[1] != items[0]) {
            EntData* solid = items[0];
            EntData* cutter = items[1];
            // The command is dropped when the split changes nothing.
            DrawCommand command(SPLIT_TEXT_UNDO);
            int16_t done = 0;
            if (cutter->Type() == ENT_SURF)
                done = soltool_SplitSolid(solid, nullptr, cutter, nullptr);
            else if (cutter->Type() == ENT_ASURF)
                done = soltool_SplitSolid(solid, cutter, nullptr, nullptr);
            else if (cutter->Type() == ENT_SOLID)
                done = soltool_SplitSolid(solid, nullptr, nullptr, cutter);
            if (done != 0)
                command.Keep();
            else
                command.Abort();
            // The split may have erased the solid from the screen before it failed, so it is drawn
            // again after the abort.
            if (done == 0)
                solid->DrawAs(1);
        }
        ClearSelection();
    }
}
