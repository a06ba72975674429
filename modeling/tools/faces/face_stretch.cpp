// The Stretch tool (see facetools.h): a solid stretched between two points
// by the typed distance, with the continuity chosen on the data-entry bar.
#include "modeling/base/istring.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/faces/face_steps.h"
#include "modeling/tools/faces/facetools.h"
#include "modeling/tools/options/toolopt.h"

using namespace facetool;

int16_t soltool_StretchBarHandler(const EditBarTexts& texts, int16_t /*live*/) {
    // Only remembered: a stretch already made keeps its distance.
    ReadNumber(texts[0], &soltool_FaceToolValues().stretchDistance);
    return 0;
}

void soltool_RunStretch() {
    FaceToolValues& values = soltool_FaceToolValues();
    SetupBar({IString_Text(FACETOOL_TEXT_STRETCH_DISTANCE)}, {EDITBAR_LENGTH}, {values.stretchDistance},
             [](const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
                 return soltool_StretchBarHandler(texts, live);
             });
    ShowPopup(FACETOOL_TEXT_STRETCH_CONTINUITY, FACETOOL_STRETCH_LIST, LastStretchSelected);
    while (gLeaveTool == 0) {
        LastStretchSelected = BarChoice(LastStretchSelected);
        PickRequest request = SolidRequest(32, 1, false);
        request.keepAndCollect = 0;
        if (!Pick(request, FACETOOL_TEXT_STRETCH_SOLID)) {
            input_CheckCancel();
            continue;
        }
        EntData* solid = PickedSolid();
        drawtool_Status(1, FACETOOL_TEXT_STRETCH_POINTS);
        Pt3D from, to;
        if (solid != nullptr && TwoPoints(&from, &to)) {
            auto* feature = new SolidClass();
            feature->SetSubType(FACETOOL_SUBTYPE_STRETCH);
            const Pt3D ends[2] = {from, to};
            feature->AssignPts(ends, 2);
            feature->data.D2 = values.stretchDistance;
            // The build reads the popup choice as the continuity + 1.
            feature->data.D3 = LastStretchSelected;
            ClearSelection();
            Make(feature, solid, LINK_SOLID_STRETCH, FACETOOL_TEXT_STRETCH_UNDO, false, {}, true);
        }
        ClearSelection();
        input_CheckCancel();
    }
    RemoveBar();
    CloseEntryBar();
}
