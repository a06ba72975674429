// The Silhouette Curve tool (see surftool_combine.h): plain curves along the
// silhouettes of picked solids and kernel surfaces in a parallel view from an
// eye point towards a target point. The curves are not linked to their
// sources: they stay as they are when the sources change.
#include <vector>

#include "modeling/acis/draw/body_curves.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/input/input_event.h"
#include "modeling/ports/beep_port.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/surfaces/surftool_combine.h"

int32_t surftool_MakeSilhouettes(const std::vector<EntData*>& entities, const Pt3D& eye, const Pt3D& target) {
    if (Pt3D_Distance(eye, target) < 1e-12)
        return 0;
    std::vector<EntData*> curves;
    for (EntData* entity : entities) {
        if (entity == nullptr || entity->Flags().DeleteState() != ENT_LIVE)
            continue;
        kelList list;
        if (GEI_MakeSilhouetteCurves(entity, eye, target, &list) == 0)
            continue;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            if (auto* curve = static_cast<EntData*>(list.GetAt(i)))
                curves.push_back(curve);
    }
    if (curves.empty())
        return 0;
    // Every curve of the pass joins the model in one command: one Undo takes all away.
    DrawCommand command(SURFTOOL_TEXT_SILHOUETTE_UNDO);
    int32_t made = 0;
    for (EntData* curve : curves) {
        curve->Flags().shown = 1;
        if (!command.Append(curve)) {
            link_RemoveAll(curve, 0, 0);
            delete curve;
            continue;
        }
        curve->DrawAs(1);
        ++made;
    }
    command.Keep();
    return made;
}

void surftool_Silhouette() {
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, ENT_SURF, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_SET);
    request.minimumCount = 1;
    request.startFromSelection = 0;
    while (gLeaveTool == 0) {
        drawtool_Status(1, SURFTOOL_TEXT_SILHOUETTE_PICK);
        if (gSelect != nullptr && pick_PickEntities(*gSelect, request, false) && gLeaveTool == 0 &&
            !gSelect->SelList().empty()) {
            std::vector<EntData*> picked;
            for (const PickResult& pick : gSelect->SelList())
                picked.push_back(pick.entity);
            drawtool_Status(1, SURFTOOL_TEXT_SILHOUETTE_POINTS);
            InputEvent input(2, 2);
            input.input_TrackPoints(INPUT_TRACK_MIN);
            // Nothing seen in outline (a plane, a view along which no face turns away) beeps.
            if (gLeaveTool == 0 && input.NumPts >= 2 &&
                surftool_MakeSilhouettes(picked, input.RefPts(0), input.RefPts(1)) == 0)
                beep_Port().win_Beep();
        }
        input_CheckCancel();
        selection_Port().DeselectAll(true);
    }
}
