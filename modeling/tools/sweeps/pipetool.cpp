// The pipe tool: every connected chain among the picked curves (groups count
// with their members) becomes one pipe of the remembered outer and inner
// diameters, all pipes of a pass in one undo command; typed diameters change
// the last pipe made (see sweep_tools.h).
#include <cmath>
#include <new>

#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curveutils/curve_chains.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_inputs.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/profiles/prof_common.h"
#include "modeling/tools/sweeps/sweep_tools.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

// Turns picked curves into pipes and lets typed diameters change the last one. pipetool_Run
// prepares the bar and the pick filter, then repeats PipePass until gLeaveTool is set. A pass
// flattens the selection with CollectCurves, and pipetool_MakePipes splits it into chains and
// calls MakePipe for each. The radii live in the shared sweeptool_Values, which both the passes
// and pipetool_OnValues read and write, while the bar shows diameters.
constexpr int kCurveGroup = 1;
// The message box kind of the refused bore.
constexpr int kWarningBox = 3;

// The last pipe of the current run, not owned. It can be deleted between passes, so PipePass
// checks its state before attaching it to the bar.
SolidClass* g_last = nullptr;

// Expects diameters, whereas the shared values and the solid's data hold radii, so callers double
// them first.
void ShowDiameters(double outer, double inner, const uint8_t* kinds = nullptr) {
    const std::vector<std::string> labels = {IString_Text(PIPE_TEXT_OUTER), IString_Text(PIPE_TEXT_INNER)};
    const double values[2] = {outer, inner};
    const uint8_t lengthKinds[2] = {PROFTOOL_KIND_LENGTH, PROFTOOL_KIND_LENGTH};
    EditBar_SetValues(2, labels, values, kinds != nullptr ? kinds : lengthKinds);
}

// The picked curves, groups replaced by their members, each once.
void CollectCurves(kelList* curves) {
    // The duplicate test covers both ways in: picking curve B and a group of A and B yields A and
    // B once each, whatever the order of picking.
    for (EntData* e : proftool_Selected()) {
        if (solid_IsGroup(e)) {
            kelList members;
            Solid_CollectGroupMembers(e, &members);
            for (int32_t i = 0; i < members.GetCount(); ++i)
                if (!curves->Find(members.GetAt(i)))
                    curves->Add(members.GetAt(i));
        } else if (!curves->Find(e)) {
            curves->Add(e);
        }
    }
}

// One pipe along the chain: kept (recorded in the pass's command, opened by
// the first pipe) or, when the kernel cannot build it, gone with its links.
SolidClass* MakePipe(kelList* chain, bool* commandOpen) {
    const SweepToolValues& v = sweeptool_Values();
    auto* pipe = new (std::nothrow) SolidClass();
    if (pipe == nullptr)
        return nullptr;
    pipe->SetSubType(SWEEPTOOL_PIPE_SUBTYPE);
    pipe->data.D1 = v.pipeRadius;
    pipe->data.D2 = v.innerRadius;
    // The links must exist before the build, since they are what ties the pipe to the curves it
    // runs along.
    for (int32_t i = 0; i < chain->GetCount(); ++i)
        link_Add(static_cast<EntData*>(chain->GetAt(i)), pipe, LINK_SOLID_PIPE, 0, 1);
    if (!sweeptool_AppendAndBuild(pipe))
        return nullptr;
    UndoList* history = undo_GetCurrent();
    // Opened only once a pipe has been built, so a pass in which every chain fails leaves no empty
    // command in the history.
    if (!*commandOpen && history != nullptr)
        *commandOpen = history->InitList(IString_Text(PIPE_TEXT_UNDO).c_str(), 1) != 0;
    if (*commandOpen)
        pipe->Undo(UNDO_REMOVE, 0);
    pipe->DrawAs(1);
    return pipe;
}

void PipePass(PickRequest& request) {
    SweepToolValues& v = sweeptool_Values();
    drawtool_Status(1, PIPE_TEXT_PICK);
    if (g_last != nullptr && g_last->Flags().DeleteState() == ENT_LIVE)
        EditBar_AttachSelected(g_last);
    if (gSelect == nullptr || !pick_PickEntities(*gSelect, request, false) || gLeaveTool != 0)
        return;
    kelList curves;
    CollectCurves(&curves);
    SolidClass* made = nullptr;
    // When no pipe was made, the previous one stays the last and the bar keeps its values.
    if (pipetool_MakePipes(&curves, &made) == 0)
        return;
    g_last = made;
    v.pipeRadius = made->data.D1;
    v.innerRadius = made->data.D2;
    ShowDiameters(2 * v.pipeRadius, 2 * v.innerRadius);
}

}  // namespace

// Consumes the caller's list, one chain per turn. With A and B connected and C apart, the loop
// runs twice and makes two pipes in one command; the result counts only the pipes that were built.
int32_t pipetool_MakePipes(kelList* curves, SolidClass** last) {
    if (last != nullptr)
        *last = nullptr;
    if (curves == nullptr)
        return 0;
    bool commandOpen = false;
    int32_t count = 0;
    while (curves->GetCount() > 0) {
        kelList chain;
        curve_SortChain(curves, &chain, PIPE_CHAIN_TOLERANCE, 1);
        curve_OrientChain(&chain, PIPE_CHAIN_TOLERANCE);
        // An empty chain would remove nothing from the list, and the loop would never end.
        if (chain.GetCount() == 0)
            break;
        // Removed before the build, so a chain the kernel refuses is not tried again.
        for (int32_t i = 0; i < chain.GetCount(); ++i)
            curves->Remove(chain.GetAt(i));
        if (SolidClass* pipe = MakePipe(&chain, &commandOpen)) {
            ++count;
            if (last != nullptr)
                *last = pipe;
        }
    }
    // The flag can be set only after a history was found, so the pointer needs no further test
    // here.
    if (commandOpen)
        undo_GetCurrent()->CloseList();
    return count;
}

void pipetool_Run() {
    SweepToolValues& v = sweeptool_Values();
    // Sets a starting radius of 5 mm, entered as 5 in millimetre documents and as 0.5 in
    // centimetre ones; other units keep the stored default.
    if (v.pipeFirstUse) {
        v.pipeFirstUse = false;
        const int16_t unit = UNIT_GetDocumentUnit();
        if (unit == DRAWTOOL_UNIT_MM)
            v.pipeRadius = UNIT_FromDisplay(1.0 * 5.0, unit);
        else if (unit == DRAWTOOL_UNIT_CM)
            v.pipeRadius = UNIT_FromDisplay(0.1 * 5.0, unit);
    }
    ProfToolScope scope;
    ShowDiameters(2 * v.pipeRadius, 2 * v.innerRadius);
    proftool_Setup(pipetool_OnValues);
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, kCurveGroup, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_GROUP, SELFILTER_SET);
    // The selection is kept between passes: starting from it would pipe the
    // same curves again at once.
    request.startFromSelection = 0;
    request.minimumCount = 1;
    // A pipe from an earlier run of the tool is not attached to the bar again.
    g_last = nullptr;
    while (gLeaveTool == 0)
        PipePass(request);
}

int16_t pipetool_OnValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t /*field*/, int16_t live) {
    SweepToolValues& v = sweeptool_Values();
    const auto f = proftool_Read(texts);
    // The sign is dropped and the diameter halved: -20 gives a radius of 10.
    v.pipeRadius = std::fabs(f[0]) / 2.0;
    v.innerRadius = std::fabs(f[1]) / 2.0;
    // While the user is still typing, only the remembered radii change; the solid waits for the
    // confirmed value.
    if (live != 0)
        return 1;
    SolidClass* target = proftool_AttachedSolid(true);
    if (target == nullptr || target->IsSubType() != SWEEPTOOL_PIPE_SUBTYPE)
        return 1;
    // Equal radii are refused as well, because the wall would have no thickness: 20 and 20 give 10
    // and 10.
    if (v.innerRadius >= v.pipeRadius) {
        app_MessageBox(kWarningBox, IString_Text(PIPE_TEXT_BORE_TOO_BIG), IString_Text(PIPE_TEXT_BORE_TITLE));
        return 1;
    }
    // Copies, so that the solid and the bar get the same numbers even if the shared values change
    // during the rebuild.
    const double outer = v.pipeRadius, inner = v.innerRadius;
    if (proftool_ChangeSolid(target, PIPE_TEXT_CHANGE, [&](SolidClass& s) {
            s.data.D1 = outer;
            s.data.D2 = inner;
        }))
        ShowDiameters(2 * outer, 2 * inner, kinds);
    return 1;
}
