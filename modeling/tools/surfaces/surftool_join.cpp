// The Join tool (see surftool_combine.h): kernel surfaces that share edges are
// stitched into one joined surface (66) that stays linked to them, hidden, and
// is stitched again when one of them changes. Control released while the tool
// runs opens the Stitching Options on the tool's join options.
#include <new>
#include <vector>

#include "modeling/acis/queries/measure.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_combine.h"
#include "modeling/dialogs/StitchOptions.h"
#include "modeling/ports/beep_port.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/splits/cut_tools.h"
#include "modeling/tools/splits/split_steps.h"
#include "modeling/tools/surfaces/surftool_combine.h"

namespace {

// Builds one joined surface from a pick of two or more surfaces and swaps it for them on screen as
// a single undo step. surftool_Join resets the options, installs the Control key hook and runs the
// pick loop; each accepted pick goes to surftool_JoinSurfaces, which stitches first and opens the
// undo command only once a body exists. g_options ties the two paths together: the key hook writes
// it and NewJoined copies it into the entity, so a change in the dialog affects later joins and
// not those already made.
JoinToolOptions g_options;
// True while the dialog runs, so that a Control key event arriving meanwhile does not open a
// second one.
bool g_dialogOpen = false;
// The dialog's third switch as the Join tool shows it.
constexpr int16_t kJoinThirdOption = 2;

void SetHook(AppState::KeyHook hook) {
    if (globals != nullptr)
        globals->SetControlKeyHook(hook);
}

// The joined surface's fields from the options; its body from the stitch.
ASurfClass* NewJoined(const std::vector<EntData*>& surfaces) {
    // A failed allocation gives null here instead of an exception, and the caller then returns
    // before the model or the undo history is touched.
    auto* joined = new (std::nothrow) ASurfClass();
    if (joined == nullptr)
        return nullptr;
    joined->SetSubType(SURF_JOINED);
    ASurfFields& f = joined->fields;
    f.Param[0] = g_options.tolerance;
    f.Param[1] = 1.0;
    f.Param[2] = g_options.secondTolerance;
    f.ShortParam1 = g_options.simplify != 0 ? 1 : 0;
    f.Param[3] = g_options.makeTolerant != 0 ? 1.0 : 0.0;
    // Update takes no arguments, so the sources must be linked before the caller asks for the
    // stitch.
    for (EntData* s : surfaces)
        link_Add(s, joined, LINK_SURFACE_JOIN, 0, LINK_STATE_NORMAL);
    return joined;
}

// Links and selection references go first, while the entity still exists; deleting it earlier
// would leave them pointing at freed memory.
void Discard(ASurfClass* joined) {
    link_RemoveAll(joined, 0, 0);
    selection_Port().ForgetEntity(*joined);
    delete joined;
}

}  // namespace

JoinToolOptions& surftool_JoinOptions() {
    return g_options;
}

// The returned surface belongs to the model; null means that nothing was joined. closed may be
// null, and is otherwise set to false first so that each early return leaves it defined.
ASurfClass* surftool_JoinSurfaces(const std::vector<EntData*>& surfaces, bool* closed) {
    if (closed != nullptr)
        *closed = false;
    // A single pick, or the same surface given twice as [A, A], has nothing to stitch.
    if (surfaces.size() < 2 || surfaces[0] == surfaces[1]) {
        beep_Port().win_Beep();
        return nullptr;
    }
    for (EntData* s : surfaces)
        if (s == nullptr || s->Type() != ENT_ASURF || s->Flags().DeleteState() != ENT_LIVE)
            return nullptr;
    ASurfClass* joined = NewJoined(surfaces);
    if (joined == nullptr)
        return nullptr;
    surftool_CopySurfaceLook(surfaces.front(), joined);
    joined->fields.Reversed = 0;
    joined->Flags().shown = 1;
    // The entity is in neither the model nor the undo history yet, so a failed stitch needs only
    // Discard and a message.
    if (joined->Update() == 0 || !joined->body) {
        Discard(joined);
        app_MessageBox(1, app_Text(SURFTOOL_TEXT_JOIN_FAILED), app_Text(SURFTOOL_TEXT_JOIN_TITLE));
        return nullptr;
    }
    DrawCommand command(SURFTOOL_TEXT_JOIN_UNDO);
    if (!command.Append(joined)) {
        // The command is ended while the entity it was given still exists; only then is that
        // entity destroyed.
        command.Abort();
        Discard(joined);
        return nullptr;
    }
    // The inputs are hidden inside the same command that appended the joined surface, so one Undo
    // reverts both.
    for (EntData* s : surfaces)
        splittool::HideWithUndo(s);
    command.Keep();
    joined->ComputeExtents(17);
    joined->DrawAs(1);
    if (closed != nullptr)
        *closed = GEI_IsClosedEntity(joined, nullptr) == 1;
    return joined;
}

// The result is 1 whether or not the dialog opens. It opens only for a zero flag, with no dialog
// already up and a stamp of -1.
int16_t surftool_JoinControlKey(int16_t flag) {
    if (flag != 0 || g_dialogOpen || drawtool_ControlStamp() != -1)
        return 1;
    // The dialog edits this copy, so cancelling it leaves g_options untouched. The third option is
    // only shown and is not read back.
    StitchOptions shown;
    shown.tolerance = g_options.tolerance;
    shown.secondTolerance = g_options.secondTolerance;
    shown.optionA = g_options.simplify;
    shown.optionB = g_options.makeTolerant;
    shown.optionC = kJoinThirdOption;
    g_dialogOpen = true;
    const bool accepted = soltool_StitchOptionsDialog().Run(&shown);
    g_dialogOpen = false;
    if (accepted) {
        // Whatever the dialog hands back, the tolerances stay within its range.
        g_options.tolerance = stitchopts_Clamp(shown.tolerance);
        g_options.secondTolerance = stitchopts_Clamp(shown.secondTolerance);
        g_options.simplify = shown.optionA != 0 ? 1 : 0;
        g_options.makeTolerant = shown.optionB != 0 ? 1 : 0;
    }
    return 1;
}

// Options start from their defaults on each run, so settings from an earlier run do not carry
// over.
void surftool_Join() {
    g_options = JoinToolOptions();
    SetHook(surftool_JoinControlKey);
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_ONLY);
    request.minimumCount = 2;
    request.startFromSelection = 0;
    while (gLeaveTool == 0) {
        drawtool_Status(1, SURFTOOL_TEXT_JOIN_PICK);
        // The leave flag is tested again because it can be set while the pick is waiting.
        if (gSelect != nullptr && pick_PickEntities(*gSelect, request, false) && gLeaveTool == 0) {
            std::vector<EntData*> surfaces;
            for (const PickResult& pick : gSelect->SelList())
                if (pick.entity != nullptr)
                    surfaces.push_back(pick.entity);
            bool closed = false;
            if (surftool_JoinSurfaces(surfaces, &closed) != nullptr && closed)
                app_MessageBox(1, app_Text(SURFTOOL_TEXT_JOIN_CLOSED),
                               app_Text(SURFTOOL_TEXT_JOIN_CLOSED_TITLE));
        }
        input_CheckCancel();
        selection_Port().DeselectAll(true);
    }
    // Only this tool's own hook is removed; one that something else has installed since stays in
    // place.
    if (globals != nullptr && globals->GetControlKeyHook() == surftool_JoinControlKey)
        SetHook(nullptr);
    g_dialogOpen = false;
}
