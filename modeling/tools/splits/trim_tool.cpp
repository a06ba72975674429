// The Trim Solid tool (see cut_tools.h): a cutting curve, group, surface or
// solid, then the solid; a shave feature (228) keeps the side the arrows do
// not point to. Control flips the side: between the two picks the arrows of
// the cutting object, after a trim the side of that trim as its own command.
//
// A kernel surface shows the side it cuts by being turned over while it is
// the cutting object. It is turned back before the trim is built and when the
// tool is done with it, and the trim records the side in its mode instead, so
// the surface is never left turned over and the trim rebuilds as it was made.
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curveutils/curve_chains.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_inputs.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/display/view/view.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_track.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/solids/feature_step.h"
#include "modeling/tools/solids/solid_input.h"
#include "modeling/tools/splits/cut_tools.h"
#include "modeling/tools/splits/split_steps.h"
#include "modeling/undo/undolist.h"

using namespace splittool;

namespace {

constexpr uint8_t kStartEmpty = 1;
constexpr uint8_t kStartAdding = 2;
constexpr uint8_t kSuspended = 4;
constexpr double kChainTolerance = 0.0001;

// The cutting object between the two picks and the direction its arrows take.
EntData* g_cutter = nullptr;
Pt3D g_direction{0, 0, 1};
// Whether the tool has the cutting kernel surface turned over.
bool g_surfaceTurned = false;
// The trim made last, which a Control tap flips.
SolidClass* g_lastTrim = nullptr;

bool IsCurve(const EntData* e) {
    return e != nullptr && e->Category() == 1;
}

// The curves that show arrows: a group's members chained end to end, or the curve.
std::vector<CurveClass*> ArrowCurves(EntData* cutter) {
    std::vector<CurveClass*> out;
    if (cutter == nullptr)
        return out;
    if (cutter->Type() == ENT_GROUP) {
        kelList members, chain;
        Solid_CollectGroupMembers(cutter, &members);
        if (members.GetCount() > 0)
            curve_SortChain(&members, &chain, kChainTolerance, 0);
        for (int32_t i = 0; i < chain.GetCount(); ++i)
            if (auto* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(chain.GetAt(i))))
                out.push_back(curve);
    } else if (IsCurve(cutter)) {
        if (auto* curve = dynamic_cast<CurveClass*>(cutter))
            out.push_back(curve);
    }
    return out;
}

void TurnSurface(EntData* surface) {
    surface->DrawAs(0);
    surface->Reverse();
    g_surfaceTurned = !g_surfaceTurned;
    surface->DrawAs(1);
}

void SetHook(AppState::KeyHook hook) {
    if (globals != nullptr)
        globals->SetControlKeyHook(hook);
}

// A Control tap after a trim: the trim's side flipped as one command, taken
// back at once when the trim cannot be built that way.
void FlipTrim(SolidClass* trim) {
    if (soltool_AttachedFeature() != trim)
        return;
    const bool built = soltool_ChangeFeature(0, SOLTRIM_TEXT_FLIP_UNDO,
                                             [](SolidClass& f) { f.data.S1 = f.data.S1 != 0 ? 0 : 1; });
    if (built)
        EditBar_AttachSelected(trim);
}

// Makes the trim of the solid by the cutting object; null when it cannot be built.
SolidClass* MakeTrim(EntData* solid, EntData* cutter, const Pt3D& direction, const Pt3D& click) {
    auto* trim = new SolidClass();
    trim->SetSubType(SOLTRIM_SUBTYPE);
    Pt3D unit = direction;
    if (!unit.Normalize())
        unit = {0, 0, 1};
    // The shave reads the sweep direction of a curve cutter from axis2.
    trim->data.XAxis = unit;
    trim->data.YAxis = unit;
    int16_t side = soltool_TrimSide();
    if (cutter->Type() == ENT_ASURF && g_surfaceTurned) {
        // The trim is built on the surface as it stands in the model: the side flips instead.
        TurnSurface(cutter);
        side = side != 0 ? 0 : 1;
    }
    trim->data.S1 = side;
    trim->RefFace1() = 0;
    trim->data.D3 = click.x;
    trim->data.D4 = click.y;
    trim->data.D5 = click.z;
    link_Add(solid, trim, LINK_SOLID_SHAVE, 0, kSuspended);
    link_Add(cutter, trim, LINK_SOLID_SHAVE, 0, LINK_STATE_NORMAL);
    EntData::CopyAttributes(solid, trim);
    if (ModelList == nullptr || !ModelList->Append(trim)) {
        link_RemoveAll(trim, 0, 0);
        delete trim;
        return nullptr;
    }
    if (!Built(trim)) {
        Destroy(trim);
        return nullptr;
    }
    DrawCommand command(SOLTRIM_TEXT_UNDO);
    UndoList* history = undo_GetCurrent();
    Ent_CopyAttributes(solid, trim);
    HideWithUndo(solid);
    if (history != nullptr && history->IsOpen())
        trim->Undo(UNDO_REMOVE, 0);
    command.Keep();
    trim->DrawAs(1);
    EditBar_AttachSelected(trim);
    return trim;
}

PickRequest CutterRequest() {
    PickRequest request = DefaultRequest();
    SelectFilter::Set(request, ENT_SURF, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
    SelectFilter::Set(request, 1, SELFILTER_SET);
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_SET);
    SelectFilter::Set(request, ENT_GROUP, SELFILTER_SET);
    request.minimumCount = 1;
    request.maximumCount = 1;
    request.selectionValue = kStartEmpty;
    return request;
}

}  // namespace

Pt3D soltool_TrimDirection(int16_t choice) {
    switch (choice) {
        case 1: {
            if (gCurView == nullptr)
                return {0, 0, 1};
            Pt3D eye, target;
            double nearDistance = 0.0, farDistance = 0.0;
            gCurView->GetEyeAndTarget(&eye, &target, &nearDistance, &farDistance, 0);
            const Pt3D d = target - eye;
            return d.x == 0.0 && d.y == 0.0 && d.z == 0.0 ? Pt3D(0, 0, 1) : d;
        }
        case 2: {
            drawtool_Status(1, SOLTRIM_TEXT_TWO_POINTS);
            std::vector<Pt3D> points(2);
            int32_t count = 2;
            int16_t button = 0;
            input_PickPoints(&count, points, 1, &button, 0, nullptr);
            if (gLeaveTool != 0 || count < 2)
                return {0, 0, 1};
            const Pt3D d = points[1] - points[0];
            return d.x == 0.0 && d.y == 0.0 && d.z == 0.0 ? Pt3D(0, 0, 1) : d;
        }
        default:
            return {0, 0, 1};
    }
}

void soltool_ShowTrimArrows(EntData* cuttingObject, const Pt3D& direction) {
    if (cuttingObject == nullptr)
        return;
    if (cuttingObject->Type() == ENT_ASURF) {
        // The side shows by the surface's normals, drawn with its side-display bit.
        cuttingObject->Flags().displayOptions |= ASURF_SHOW_NORMALS;
        TurnSurface(cuttingObject);
        soltool_SetTrimSide(0);
        return;
    }
    Pt3D unit = direction;
    if (!unit.Normalize())
        unit = {0, 0, 1};
    for (CurveClass* curve : ArrowCurves(cuttingObject)) {
        curve->DrawAs(0);
        curve->SetTrimArrows(1, &unit);
        curve->DrawAs(1);
    }
}

void soltool_RemoveTrimArrows(EntData* cuttingObject, bool savedSideFlag) {
    if (cuttingObject == nullptr)
        return;
    if (cuttingObject->Type() == ENT_ASURF) {
        cuttingObject->DrawAs(0);
        uint8_t& flags = cuttingObject->Flags().displayOptions;
        flags =
            static_cast<uint8_t>(savedSideFlag ? flags | ASURF_SHOW_NORMALS : flags & ~ASURF_SHOW_NORMALS);
        if (g_surfaceTurned)
            TurnSurface(cuttingObject);
        else
            cuttingObject->DrawAs(1);
        return;
    }
    const std::vector<CurveClass*> curves = ArrowCurves(cuttingObject);
    if (curves.empty()) {
        LOGGER_Error("Cannot remove trim arrows 'static void _RemoveTrimArrows(EntData *cuttingObject)'",
                     __FILE__, __LINE__);
        return;
    }
    for (CurveClass* curve : curves) {
        curve->DrawAs(0);
        curve->SetTrimArrows(0, nullptr);
        curve->DrawAs(1);
    }
}

int16_t soltool_TrimControlKey(int16_t) {
    if (drawtool_ControlStamp() != -1)
        return 1;
    EntData* attached = EditBar_GetEntity(true);
    if (attached == nullptr)
        return 1;
    if (attached == g_cutter) {
        soltool_SetTrimSide(soltool_TrimSide() != 0 ? 0 : 1);
        soltool_ShowTrimArrows(g_cutter, g_direction);
        refresh_Port().RedrawCurrentView();
    } else if (attached == g_lastTrim && attached->Flags().DeleteState() == ENT_LIVE) {
        FlipTrim(g_lastTrim);
    }
    return 1;
}

void soltool_RunTrim() {
    DataEntryBar* bar = gDataEntryBar;
    if (bar != nullptr) {
        bar->Reset();
        const std::string label = IString_Text(SOLTRIM_TEXT_DIRECTION);
        bar->SetField(ENTRYBAR_CHOICE, 0, 0, gTrimSweepOption, SOLTRIM_DIRECTION_LIST, label.c_str(), "");
        bar->ClearFocus();
    }
    EditBar_SetMode(0);
    SetHook(soltool_TrimControlKey);
    g_lastTrim = nullptr;
    while (gLeaveTool == 0) {
        if (bar != nullptr) {
            bar->Draw();
            double choice = gTrimSweepOption;
            bar->GetField(0, &choice, nullptr);
            gTrimSweepOption = static_cast<int16_t>(choice);
        }
        EntData* attached = EditBar_GetEntity(true);
        soltool_SetTrimSide(0);
        g_direction = soltool_TrimDirection(gTrimSweepOption);
        if (gLeaveTool != 0)
            break;
        PickRequest cutterPick = CutterRequest();
        if (!Pick(cutterPick,
                  attached != nullptr ? SOLTRIM_TEXT_PICK_CUTTER_AGAIN : SOLTRIM_TEXT_PICK_CUTTER)) {
            ClearSelection();
            input_CheckCancel();
            continue;
        }
        const std::vector<EntData*> first = Picked();
        if (first.empty())
            continue;
        EntData* cutter = first[0];
        g_cutter = cutter;
        g_surfaceTurned = false;
        const bool sideShown =
            cutter->Type() == ENT_ASURF && (cutter->Flags().displayOptions & ASURF_SHOW_NORMALS) != 0;
        EditBar_AttachSelected(cutter);
        soltool_ShowTrimArrows(cutter, g_direction);

        PickRequest solidPick = DefaultRequest();
        SelectFilter::Set(solidPick, ENT_SOLID, SELFILTER_ONLY);
        solidPick.minimumCount = 1;
        solidPick.maximumCount = 1;
        solidPick.selectionValue = kStartAdding;
        const bool picked = Pick(solidPick, SOLTRIM_TEXT_PICK_SOLID);
        const std::vector<EntData*> items = picked ? Picked() : std::vector<EntData*>();
        if (items.size() >= 2 && items[1] != cutter) {
            const PickResult* record = RecordOf(items[1]);
            const Pt3D click = record != nullptr ? record->Point(0) : Pt3D();
            if (SolidClass* trim = MakeTrim(items[1], cutter, g_direction, click))
                g_lastTrim = trim;
        }
        soltool_RemoveTrimArrows(cutter, sideShown);
        g_cutter = nullptr;
        g_surfaceTurned = false;
        ClearSelection();
        input_CheckCancel();
    }
    if (globals != nullptr && globals->GetControlKeyHook() == soltool_TrimControlKey)
        SetHook(nullptr);
    if (bar != nullptr)
        bar->Close();
    g_cutter = nullptr;
    g_lastTrim = nullptr;
}
