// The Tangent Cover tool: a kernel cover over an opening bounded by picked
// edges of kernel surfaces and curves, meeting the surfaces smoothly (see
// surftool_features.h).
#include <algorithm>
#include <new>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/editbar/editbar.h"
#include "modeling/ports/beep_port.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/surfaces/surftool_features.h"
#include "modeling/tools/surfaces/surftool_internal.h"
#include "modeling/tools/surfaces/surftools.h"

namespace {

// The cover keeps the edge ids of its first five picks.
constexpr size_t kStoredIds = 5;

}  // namespace

// Builds an uncommitted cover from the current selection list and returns null when there is no
// selection, no kernel surface among the picks, or no memory for the cover. The caller has to
// commit the result.
ASurfClass* surftool_MakeTangentCover() {
    if (gSelect == nullptr)
        return nullptr;
    const std::vector<PickResult>& picks = gSelect->SelList();
    // One kernel surface is enough, and the remaining picks may be curves. Testing this before the
    // cover is created means a refusal leaves nothing to undo.
    const bool anySurface = std::any_of(picks.begin(), picks.end(), [](const PickResult& p) {
        return p.entity != nullptr && p.entity->Type() == ENT_ASURF;
    });
    if (!anySurface)
        return nullptr;
    ASurfClass* cover = surftool_detail::NewSurface(SURF_TANGENT_COVER);
    if (cover == nullptr)
        return nullptr;
    for (size_t j = 0; j < picks.size(); ++j) {
        if (picks[j].entity == nullptr)
            continue;
        link_Add(picks[j].entity, cover, LINK_COONS_SURF, 0, LINK_STATE_NORMAL);
        // The slot follows the pick's position, so a skipped null entry leaves its slot unwritten.
        // With seven picks all seven are linked, but only picks 0 to 4 store an id, which keeps
        // Param[5] free for the density. A negative id is stored as 0.
        if (j < kStoredIds)
            cover->fields.Param[j] = std::max(0, picks[j].FirstId());
    }
    cover->fields.Param[5] = SURFFEAT_COVER_DENSITY;
    return cover;
}

void surftool_TangentCover() {
    // This is a copy, so the filter changes below do not touch the selection's own mask.
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, 1, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_POINT, SELFILTER_CLEAR);
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
    request.subElements = PICK_SUB_EDGES;
    request.minimumCount = 1;
    request.startFromSelection = 0;
    ASurfClass* last = nullptr;
    while (gLeaveTool == 0) {
        if (surftool_detail::Pick(request, SURFFEAT_TEXT_COVER_PROMPT)) {
            // Cleared once a new pick succeeds, so a failed build does not put the previous cover
            // back on the edit bar.
            last = nullptr;
            if (ASurfClass* cover = surftool_MakeTangentCover()) {
                if (surffeat_Commit(cover, SURFFEAT_TEXT_COVER_UNDO, nullptr))
                    last = cover;
                else
                    app_MessageBox(1, app_Text(SURFFEAT_TEXT_COVER_FAILED),
                                   app_Text(SURFFEAT_TEXT_COVER_UNDO));
            } else {
                // Curves alone bound no tangent cover: nothing is made.
                beep_Port().win_Beep();
                drawtool_Status(5, SURFFEAT_TEXT_COVER_NO_SURFACE);
            }
        }
        // Deselecting waits until here because surftool_MakeTangentCover reads the selection list
        // in place.
        selection_Port().DeselectAll(true);
        // After a pick that returns false, this is still the earlier cover, which may have been
        // deleted since.
        if (last != nullptr && last->Flags().DeleteState() == ENT_LIVE)
            EditBar_SetEntity(last);
    }
    EditBar_ReleaseEntity(false);
}
