// The Twist tool (see shelltools.h): a solid twisted about a drawn axis from
// the start angle to the end angle, with the continuity chosen on the bar.
// A kernel surface has no twist: picked, it is refused with a message.
#include "modeling/base/istring.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/faces/face_steps.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/shells/shelltools.h"

using namespace facetool;

// Each call overwrites the remembered start and end angles, whichever field changed and whether or
// not the bar is only being filled, since those arguments are ignored. soltool_RunTwist reads the
// same struct when it makes a twist, so an angle typed between two picks applies to the next one.
int16_t soltool_TwistBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t) {
    ShellToolValues& v = soltool_ShellToolValues();
    ReadNumber(texts[0], &v.twistStart);
    ReadNumber(texts[1], &v.twistEnd);
    return 0;
}

void soltool_RunTwist() {
    ShellToolValues& v = soltool_ShellToolValues();
    SetupBar({IString_Text(SHELLTOOL_TEXT_TWIST_START), IString_Text(SHELLTOOL_TEXT_TWIST_END)},
             {EDITBAR_ANGLE, EDITBAR_ANGLE}, {v.twistStart, v.twistEnd}, soltool_TwistBarHandler);
    ShowPopup(SHELLTOOL_TEXT_TWIST_CONTINUITY, SHELLTOOL_TWIST_LIST, LastTwistSelected);
    // Each pass makes at most one twist, and every path through the body calls input_CheckCancel
    // before gLeaveTool is tested again.
    while (gLeaveTool == 0) {
        LastTwistSelected = BarChoice(LastTwistSelected);
        PickRequest request = SolidRequest(32, 1, false);
        // Surfaces are let through the filter so that picking one gets the refusal message below;
        // without this line that branch would have nothing to catch.
        SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
        request.keepAndCollect = 0;
        if (!Pick(request, SHELLTOOL_TEXT_TWIST_PICK)) {
            input_CheckCancel();
            continue;
        }
        const EntData* picked = gSelect->Record(0).entity;
        if (picked != nullptr && picked->Type() == ENT_ASURF) {
            app_MessageBox(1, IString_Text(SHELLTOOL_TEXT_TWIST_NO_SURFACE),
                           IString_Text(SHELLTOOL_TEXT_TWIST_UNDO));
            ClearSelection();
            input_CheckCancel();
            continue;
        }
        EntData* solid = PickedSolid();
        drawtool_Status(1, SHELLTOOL_TEXT_TWIST_AXIS);
        Pt3D from, to;
        // The axis is asked for only once there is a solid; without both points nothing is created
        // and the pass just clears the selection.
        if (solid != nullptr && TwoPoints(&from, &to)) {
            auto* twist = new SolidClass();
            twist->SetSubType(SHELLTOOL_SUB_TWIST);
            const Pt3D ends[2] = {from, to};
            twist->AssignPts(ends, 2);
            // The angles are copied into the twist, so later bar entries leave it alone; with the
            // initial values D1 is 0 and D2 is 90.
            twist->data.D1 = v.twistStart;
            // Choice 1 therefore means continuity 0, and choice 2 continuity 1.
            twist->data.D2 = v.twistEnd;
            // The build reads the choice as the continuity + 1.
            twist->data.D3 = LastTwistSelected;
            ClearSelection();
            Make(twist, solid, LINK_SOLID_TWIST, SHELLTOOL_TEXT_TWIST_UNDO, false, {}, true);
        }
        ClearSelection();
        input_CheckCancel();
    }
    RemoveBar();
    CloseEntryBar();
}
