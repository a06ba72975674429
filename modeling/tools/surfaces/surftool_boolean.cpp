// The 2DBoolean tool (see surftool_combine.h): two kernel surfaces or solids
// picked one after the other combine by the operation of the bar's selected
// button into an associative Boolean surface (33 union, 34 first minus second,
// 35 intersection) whose parents they stay, hidden.
#include <new>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_combine.h"
#include "modeling/cad_entities/surfaces/geometry/surf_holders.h"
#include "modeling/ports/beep_port.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/splits/split_steps.h"
#include "modeling/tools/surfaces/surftool_combine.h"

namespace {

struct BooleanButton {
    int16_t picture;
    uint32_t tip;  // also the undo command's name
    uint8_t kind;
};
constexpr BooleanButton kButtons[3] = {
    {5036, 1148, SURF_BOOL_UNION},
    {5037, 1151, SURF_BOOL_SUBTRACT},
    {5038, 1154, SURF_BOOL_INTERSECT},
};

uint8_t Selected() {
    const DataEntryBar* bar = gDataEntryBar;
    const uint8_t chosen = bar != nullptr ? bar->clickedField : LastBooleanSelect;
    return chosen <= SURF_BOOLEAN_INTERSECT ? chosen : LastBooleanSelect;
}

// The first picked entity of a pick of one kernel surface or solid; null when
// the pick was left or took nothing usable.
EntData* PickOperand(PickRequest& request, uint32_t prompt) {
    drawtool_Status(1, prompt);
    if (gSelect == nullptr || !pick_PickEntities(*gSelect, request, false) || gLeaveTool != 0 ||
        gSelect->SelList().empty())
        return nullptr;
    EntData* e = gSelect->SelList().front().entity;
    if (e == nullptr || e->Flags().DeleteState() != ENT_LIVE ||
        (e->Type() != ENT_ASURF && e->Type() != ENT_SOLID))
        return nullptr;
    return e;
}

void ShowButtons() {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    bar->Reset();
    for (uint8_t i = 0; i < 3; ++i)
        bar->SetField(ENTRYBAR_PICTURE, i, 1, kButtons[i].picture, 0, "",
                      IString_Text(kButtons[i].tip).c_str());
    bar->clickedField = LastBooleanSelect <= SURF_BOOLEAN_INTERSECT ? LastBooleanSelect : 1;
    bar->ClearFocus();
    bar->Draw();
}

}  // namespace

void surftool_CopySurfaceLook(const EntData* from, ASurfClass* to) {
    if (from == nullptr || to == nullptr)
        return;
    EntData::CopyAttributes(from, to);
    if (const ASurfClass* source = asurf_Of(from))
        SURF_CopyDisplayAttributes(source, to);
}

ASurfClass* surftool_MakeBoolean(EntData* first, EntData* second, int16_t operation) {
    if (first == nullptr || second == nullptr || first == second || operation < SURF_BOOLEAN_UNION ||
        operation > SURF_BOOLEAN_INTERSECT)
        return nullptr;
    auto* surface = new (std::nothrow) ASurfClass();
    if (surface == nullptr)
        return nullptr;
    surface->SetSubType(kButtons[operation].kind);
    surface->Flags().shown = 1;
    link_Add(first, surface, LINK_SURFACE_BOOLEAN, 0, LINK_STATE_NORMAL);
    link_Add(second, surface, LINK_SURFACE_BOOLEAN, 0, LINK_STATE_NORMAL);
    auto discard = [surface] {
        link_RemoveAll(surface, 0, 0);
        selection_Port().ForgetEntity(*surface);
        delete surface;
    };
    // The attributes come first: a reversed flag among them turns the body as it is built.
    surftool_CopySurfaceLook(first, surface);
    surface->Flags().shown = 1;
    if (surface->Update() == 0 || !surface->body) {
        discard();
        return nullptr;
    }
    DrawCommand command(kButtons[operation].tip);
    if (!command.Append(surface)) {
        command.Abort();
        discard();
        return nullptr;
    }
    splittool::HideWithUndo(first);
    splittool::HideWithUndo(second);
    command.Keep();
    surface->DrawAs(1);
    return surface;
}

void surftool_2DBoolean() {
    ShowButtons();
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_SET);
    request.minimumCount = 1;
    request.maximumCount = 1;
    request.shiftHint = 0;
    request.startFromSelection = 0;
    // A click on another button (gLeaveTool 2) only restarts the pass with the
    // new operation; any other leave value ends the tool.
    while (gLeaveTool == 0) {
        EntData* first = PickOperand(request, SURFTOOL_TEXT_BOOL_FIRST);
        EntData* second = nullptr;
        if (first != nullptr) {
            selection_Port().DeselectAll(true);
            second = PickOperand(request, SURFTOOL_TEXT_BOOL_SECOND);
        }
        // The same surface twice, or a pair the kernel cannot combine, makes nothing.
        if (first != nullptr && second != nullptr &&
            (first == second || surftool_MakeBoolean(first, second, Selected()) == nullptr))
            beep_Port().win_Beep();
        LastBooleanSelect = Selected();
        input_CheckCancel();
        selection_Port().DeselectAll(true);
    }
    if (gDataEntryBar != nullptr)
        gDataEntryBar->Close();
}
