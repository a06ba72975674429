// The Stitch tool (see cut_tools.h): surfaces, meshes, solids and groups
// joined into one stitched solid (223). A stitch that stays open is not kept;
// the user may have its open edges added as red selected curves instead.
#include <algorithm>
#include <vector>

#include "modeling/acis/draw/body_curves.h"
#include "modeling/acis/features/stitch.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/splits/cut_tools.h"
#include "modeling/tools/splits/skin_tool.h"
#include "modeling/tools/splits/split_steps.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/body.h"

using namespace splittool;

namespace {

// Runs a loop that picks inputs, builds one hidden feature from them and then decides its fate.
// The inputs are shared through g_inputs, which is filled before the feature is linked and emptied
// at the end of each round. A feature that fails to build or stays open is destroyed before any
// undo command exists for it; only a closed one is shown, recorded and given hidden inputs. The
// options live in g_options, which the Control key hook edits between builds.
constexpr uint8_t kSuspended = 4;

// Stands in while no dialog is installed, so the key handler can call Run without a null test. Its
// false answer counts as a cancel and leaves the options unchanged.
class CancelStitchDialog : public StitchOptionsDialog {
  public:
    bool Run(StitchOptions*) override { return false; }
};
CancelStitchDialog g_cancelDialog;
StitchOptionsDialog* g_dialog = nullptr;
// Set back to defaults when the tool starts, then kept from one stitch to the next within that
// run.
StitchOptions g_options;
bool g_dialogOpen = false;
// The entities of the stitch being made, in pick order.
std::vector<EntData*> g_inputs;

double Clamped(double tolerance) {
    // For example, -0.5 becomes 0.0, and a value above STITCH_TOLERANCE_MAX becomes that maximum.
    return std::clamp(tolerance, 0.0, STITCH_TOLERANCE_MAX);
}

void SetHook(AppState::KeyHook hook) {
    if (globals != nullptr)
        globals->SetControlKeyHook(hook);
}

bool IsStitchInput(const EntData* e) {
    if (e == nullptr)
        return false;
    const int32_t t = e->Type();
    return t == ENT_ASURF || t == ENT_SOLID || t == ENT_GROUP || t == ENT_MESH;
}

SolidClass* NewStitch() {
    auto* feature = new SolidClass();
    feature->SetSubType(STITCH_SUBTYPE);
    feature->data.S1 = g_options.optionA;
    feature->data.S2 = 1;
    // The run loop reads this field again after the build: a value still 0 there means the stitch
    // stayed open.
    feature->data.S3 = 0;
    feature->data.S4 = g_options.optionB;
    feature->data.D1 = g_options.tolerance;
    feature->data.D2 = 1.0;
    feature->data.D3 = g_options.secondTolerance;
    // The switch is stored inverted: optionC 1 gives 0.0, and optionC 0 gives 1.0.
    feature->data.D4 = g_options.optionC != 0 ? 0.0 : 1.0;
    return feature;
}

// The curves of the body's open edges, made for the model.
void OpenEdgeCurves(const tvk::BodyPtr& body, kelList* curves) {
    if (!body)
        return;
    for (int edge : GEI_OpenEdges(*body))
        GEI_MakeEdgeCurveWithIds(KernelObject::OfEdge(body, edge), 0, 1, curves);
}

}  // namespace

StitchOptionsDialog& soltool_StitchOptionsDialog() {
    return g_dialog != nullptr ? *g_dialog : g_cancelDialog;
}

void soltool_SetStitchOptionsDialog(StitchOptionsDialog* dialog) {
    g_dialog = dialog;
}

bool soltool_StitchOptionsDialogInstalled() {
    return g_dialog != nullptr;
}

StitchOptions& soltool_StitchOptions() {
    return g_options;
}

// Works on g_inputs, so that list must be filled first. Step 1 comes before the build, which needs
// the links; step 2 hides the inputs and belongs inside an open command, because each hide is
// recorded there.
void soltool_LinkStitchInputs(int16_t step, SolidClass* feature) {
    if (feature == nullptr)
        return;
    if (step == 1) {
        if (!g_inputs.empty())
            EntData::CopyAttributes(g_inputs.front(), feature);
        for (EntData* input : g_inputs)
            link_Add(input, feature, LINK_SOLID_SURFACE, 0,
                     input->Type() == ENT_SOLID ? kSuspended : LINK_STATE_NORMAL);
    } else if (step == 2) {
        for (EntData* input : g_inputs)
            HideWithUndo(input);
    }
}

int16_t soltool_StitchOptionsKey(int16_t key) {
    // The g_dialogOpen test keeps a second key press from opening the dialog again while Run is
    // still active.
    if (key != 0 || drawtool_ControlStamp() != -1 || g_dialogOpen)
        return 1;
    // The dialog edits a copy, so a cancel leaves g_options as it was. Tolerances are clamped
    // before the dialog shows them and again afterwards, since the dialog may return values
    // outside the range.
    StitchOptions shown = g_options;
    shown.tolerance = Clamped(shown.tolerance);
    shown.secondTolerance = Clamped(shown.secondTolerance);
    // The dialog always opens with the third switch on.
    shown.optionC = 1;
    g_dialogOpen = true;
    const bool accepted = soltool_StitchOptionsDialog().Run(&shown);
    g_dialogOpen = false;
    if (accepted) {
        shown.tolerance = Clamped(shown.tolerance);
        shown.secondTolerance = Clamped(shown.secondTolerance);
        g_options = shown;
    }
    return 1;
}

// The result tells the run loop whether to clear the selection. It is false once the edge curves
// have been selected, because clearing would drop them, and also when no curve was made, as the
// selection is already empty by then.
bool soltool_OfferOpenEdges(SolidClass* feature) {
    if (feature == nullptr)
        return true;
    if (!app_MessageBox(2, app_Text(STITCH_TEXT_SHOW_EDGES), app_Text(STITCH_TEXT_TITLE))) {
        Destroy(feature);
        return true;
    }
    app_MessageBox(1, app_Text(STITCH_TEXT_EDGES_SHOWN), app_Text(STITCH_TEXT_TITLE));
    ClearSelection();
    kelList curves;
    // The curves are made from the feature's body, so this must come before the feature is
    // destroyed.
    OpenEdgeCurves(feature->Body(), &curves);
    Destroy(feature);
    if (curves.GetCount() == 0)
        return false;
    DrawCommand command(STITCH_TEXT_EDGES_UNDO);
    std::vector<EntData*> added;
    for (int32_t i = 0; i < curves.GetCount(); ++i) {
        auto* curve = static_cast<EntData*>(curves.GetAt(i));
        curve->SetColor(Color8(255, 0, 0));
        // A curve the command did not take is deleted here and left out of the list that gets
        // selected.
        if (!command.Add(curve)) {
            delete curve;
            continue;
        }
        added.push_back(curve);
    }
    command.Keep();
    for (EntData* curve : added) {
        selection_Port().Select(curve, false, 1, true);
        curve->DrawAs(1);
    }
    return false;
}

void soltool_RunStitch() {
    if (gLeaveTool != 0)
        return;
    g_options = StitchOptions();
    SetHook(soltool_StitchOptionsKey);
    while (gLeaveTool == 0) {
        PickRequest request = DefaultRequest();
        SelectFilter::Set(request, ENT_ASURF, SELFILTER_ONLY);
        SelectFilter::Set(request, ENT_SOLID, SELFILTER_SET);
        SelectFilter::Set(request, ENT_GROUP, SELFILTER_SET);
        SelectFilter::Set(request, ENT_MESH, SELFILTER_SET);
        request.minimumCount = 1;
        if (!Pick(request, STITCH_TEXT_PICK))
            break;
        g_inputs.clear();
        for (EntData* e : Picked())
            if (IsStitchInput(e))
                g_inputs.push_back(e);
        if (g_inputs.empty()) {
            ClearSelection();
            continue;
        }
        bool clear = false;
        SolidClass* feature = NewStitch();
        soltool_LinkStitchInputs(1, feature);
        // Hidden during the build, so a failed or open stitch is not shown; the flag is lifted
        // only for a closed one.
        feature->Flags().hiddenState = 1;
        if (ModelList == nullptr || !ModelList->Append(feature)) {
            link_RemoveAll(feature, 0, 0);
            delete feature;
        } else if (!Built(feature)) {
            app_MessageBox(1, app_Text(STITCH_TEXT_FAILED), app_Text(STITCH_TEXT_TITLE));
            Destroy(feature);
        } else if (feature->data.S3 == 0) {
            clear = soltool_OfferOpenEdges(feature);
        } else {
            feature->Flags().hiddenState = 0;
            DrawCommand command(STITCH_TEXT_UNDO);
            UndoList* history = undo_GetCurrent();
            if (history != nullptr && history->IsOpen())
                feature->Undo(UNDO_REMOVE, 0);
            soltool_LinkStitchInputs(2, feature);
            command.Keep();
            int mode = 1;
            // The stitch takes the highest display mode among its inputs, but at least 1: modes 0
            // and 2 give 2, and all zeros give 1.
            for (EntData* input : g_inputs)
                mode = std::max<int>(mode, input->Flags().displayMode);
            feature->SetDisplayMode(mode);
            ClearSelection();
            selection_Port().Select(feature, false, 1, true);
            feature->DrawAs(1);
        }
        g_inputs.clear();
        if (clear)
            ClearSelection();
    }
    // The hook is removed only if it is still this tool's own, so one set by another tool stays.
    if (globals != nullptr && globals->GetControlKeyHook() == soltool_StitchOptionsKey)
        SetHook(nullptr);
    g_inputs.clear();
}

void soltool_ResetSplitTools() {
    g_options = StitchOptions();
    g_inputs.clear();
    g_dialogOpen = false;
    if (globals != nullptr) {
        const AppState::KeyHook hook = globals->GetControlKeyHook();
        // The reset also covers the trim and skin tools' hooks; a hook from elsewhere is left in
        // place.
        if (hook == soltool_StitchOptionsKey || hook == soltool_TrimControlKey ||
            hook == soltool_SkinOptionsHook || hook == soltool_GuidedSkinOptionsHook)
            SetHook(nullptr);
    }
}
