// The Shell tool (see shelltools.h): a solid hollowed to a wall, the picked
// faces left open, and, when asked, the removed core kept as a solid.
#include <cmath>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/faces/face_steps.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/shells/shell_steps.h"
#include "modeling/tools/shells/shelltools.h"
#include "modeling/tools/solids/feature_step.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

using namespace facetool;

namespace {

// The faces picked in the second pick, each once; false when one lies on
// another entity than the solid.
bool PickedFaces(const EntData* solid, std::vector<int32_t>* faces) {
    // With no selector there are no faces to open, which counts as success and gives a closed
    // shell.
    if (gSelect == nullptr)
        return true;
    // Records without an entity are passed over. One face of another entity refuses the whole
    // pick, and `faces` is then left untouched.
    for (const PickResult& record : gSelect->SelList())
        if (record.entity != nullptr && record.entity != solid)
            return false;
    *faces = PickedIds(solid);
    return true;
}

}  // namespace

// Builds the core from two links, the solid and its shell, and returns null with nothing left
// behind when it cannot join the model or has no body. The caller's shell is not affected by a
// failure here.
SolidClass* soltool_MakeShellCore(EntData* solid, SolidClass* shell) {
    if (solid == nullptr || shell == nullptr || ModelList == nullptr)
        return nullptr;
    auto* core = new SolidClass();
    core->SetSubType(SHELLTOOL_SUB_CORE);
    // The build takes the first parent as the outside and the second as the shell.
    link_Add(solid, core, LINK_SOLID_SHELL_CORE, 0, SOLTOOL_LINK_INPUT);
    link_Add(shell, core, LINK_SOLID_SHELL_CORE, 0, SOLTOOL_LINK_INPUT);
    if (!ModelList->Append(core)) {
        // The core is not in the model yet, so removing its links and deleting it is enough. After
        // Append a failure has to go through shelltool_DropEntity, which also takes it out of the
        // model and the selection.
        link_RemoveAll(core, 0, 0);
        delete core;
        return nullptr;
    }
    if (core->Update() == 0 || !core->Body()) {
        shelltool_DropEntity(core);
        return nullptr;
    }
    Ent_CopyAttributes(solid, core);
    // From soltool_RunShell this runs inside the shell's own command, so a single Undo removes the
    // shell and its core together.
    if (undo_IsOpen())
        core->Undo(UNDO_REMOVE, 0);
    core->DrawAs(1);
    return core;
}

int16_t soltool_ShellBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    double value = 0.0;
    if (!ReadNumber(texts[0], &value))
        return 0;
    value = std::fabs(value);
    // The sign is dropped first, so -0.25 gives a wall of 0.25. Zero and near-zero values are
    // refused, and the earlier thickness stays in use.
    if (value <= SHELLTOOL_TINY)
        return 0;
    soltool_ShellToolValues().shellThickness = value;
    Change(SHELLTOOL_SUB_SHELL, live, SHELLTOOL_TEXT_SHELL_CHANGE,
           [value](SolidClass& shell) { shell.data.D1 = value; });
    return 0;
}

void soltool_RunShell() {
    ShellToolValues& v = soltool_ShellToolValues();
    shelltool_ShowCheckBox(SHELLTOOL_TEXT_KEEP_CORE, gKeepCore);
    SetupBar({IString_Text(SHELLTOOL_TEXT_THICKNESS)}, {EDITBAR_LENGTH}, {v.shellThickness},
             soltool_ShellBarHandler);
    SolidClass* last = nullptr;
    while (gLeaveTool == 0) {
        // The check box is read at the start of each turn and at no later point in it.
        gKeepCore = shelltool_CheckBoxValue(gKeepCore);
        if (last != nullptr)
            EditBar_AttachSelected(last);
        PickRequest first = SolidRequest(32, 1, false);
        first.keepAndCollect = 0;
        ClearSelection();
        if (!Pick(first, SHELLTOOL_TEXT_SHELL_SOLID)) {
            input_CheckCancel();
            continue;
        }
        EntData* solid = PickedSolid();
        ClearSelection();
        if (solid == nullptr)
            continue;
        // The faces to open form a new list (Shift picks more); a pick
        // that ends with none shells the solid closed.
        PickRequest second = SolidRequest(kFaces, kMostFaces, true);
        // Zero picks must be allowed, or a solid could not be shelled closed.
        second.minimumCount = 0;
        drawtool_Status(1, SHELLTOOL_TEXT_SHELL_FACES);
        if (gSelect != nullptr)
            pick_PickEntities(*gSelect, second, false);
        // The result of the face pick is not looked at; only gLeaveTool tells leaving the tool
        // from finishing with no faces.
        if (gLeaveTool != 0) {
            ClearSelection();
            input_CheckCancel();
            continue;
        }
        std::vector<int32_t> faces;
        if (!PickedFaces(solid, &faces)) {
            app_MessageBox(1, IString_Text(SHELLTOOL_TEXT_SHELL_TWO_SOLIDS),
                           IString_Text(SHELLTOOL_TEXT_SHELL_TITLE));
            ClearSelection();
            continue;
        }
        ClearSelection();
        auto* shell = new ShellSolidClass();
        shell->SetSubType(SHELLTOOL_SUB_SHELL);
        shell->data.D1 = v.shellThickness;
        // A picked face gets a thickness of 0 of its own, which leaves it open; the other faces
        // use the wall in D1.
        for (int32_t face : faces)
            shell->SetFaceThickness(face, 0.0, 0);
        SolFeatureRequest r;
        r.feature = shell;
        r.parent = solid;
        r.parentLinkType = LINK_SOLID_SHELL;
        r.undoText = SHELLTOOL_TEXT_SHELL_UNDO;
        // The core is made while the shell's command is still open. Its result is ignored, so the
        // shell is kept even when no core can be built.
        if (gKeepCore != 0)
            r.inCommand = [solid](SolidClass& made) { soltool_MakeShellCore(solid, &made); };
        // A failed shell leaves `last` as it was, so the bar goes on editing the previous one.
        if (SolidClass* kept = soltool_MakeFeature(r))
            last = kept;
        input_CheckCancel();
    }
    RemoveBar();
    CloseEntryBar();
}
