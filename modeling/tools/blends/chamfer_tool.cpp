// The Chamfer tool: its loop and option bar, the nine kinds with their record
// writers, and the edit-bar loaders and handlers (see blendtools.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "modeling/appstate/appstate.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/view/view.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/blends/blend_feature.h"
#include "modeling/tools/blends/blend_state.h"
#include "modeling/tools/blends/blendtools.h"
#include "modeling/tools/blends/edge_loops.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"

namespace {

constexpr int16_t kConstantPicture = 265, kVariablePicture = 266;
constexpr uint32_t kConstantLabel = 3362, kVariableLabel = 3363;
constexpr uint32_t kConstantKindLabel = 3364, kVariableKindLabel = 3365;
constexpr uint8_t kConstantList = 53, kVariableList = 54;
constexpr int16_t kConstantKinds = 4, kVariableKinds = 5;
constexpr int16_t kMostPicks = 1000;
// Bar labels. The distances have labels of their own: the ellipse tool's radius labels
// beside them would call a chamfer's distance a radius.
constexpr uint32_t kDist1 = 5972, kDist2 = 5973, kSecond = 2455, kAngle = 154, kAngle1 = 258, kAngle2 = 259;
constexpr uint32_t kDist3 = 3105, kDist4 = 3106, kPointValue = 70;
// Prompts and undo names.
constexpr uint32_t kDistancePrompt = 1204, kAnglePrompt = 1202, kCornerPrompt = 3103, kTwoEndsPrompt = 1206;
constexpr uint32_t kDistanceAttached = 5278, kAngleAttached = 5276, kTwoEndsAttached = 5279;
constexpr uint32_t kPointsPrompt = 3109, kWidthPrompt = 3117;
constexpr uint32_t kDistanceUndo = 1164, kAngleUndo = 1163;

std::array<double, EDITBAR_FIELDS> ReadAbs(const EditBarTexts& texts) {
    std::array<double, EDITBAR_FIELDS> out{};
    for (size_t i = 0; i < out.size(); ++i) {
        double v = 0.0;
        if (std::sscanf(texts[i].c_str(), "%lf", &v) == 1)
            out[i] = std::fabs(v);
    }
    return out;
}

// The labels come looked up, so that every text id stays at its call.
void Show(const std::vector<std::string>& labels, const std::vector<double>& values,
          const std::vector<uint8_t>& kinds) {
    EditBar_SetValues(static_cast<int>(values.size()), labels, values.data(), kinds.data());
}

void Reapply(SolidClass* target) {
    if (target != nullptr)
        soltool_ReapplyChamfer(target, CHAMFER_TEXT_CHANGE);
}

void Clamp() {
    if (gLastChamferSelect > 1)
        gLastChamferSelect = 0;
    if (gConstChamferType < 0 || gConstChamferType >= kConstantKinds)
        gConstChamferType = 0;
    if (gVarChamferType < 0 || gVarChamferType >= kVariableKinds)
        gVarChamferType = 0;
}

const PickResult& Item(int32_t i) {
    return gSelect->Record(i);
}

int32_t Items() {
    return gSelect != nullptr ? gSelect->Count() : 0;
}

// One picking kind of the common round.
struct ChamferKind {
    uint32_t subElements = PICK_SUB_EDGES | PICK_SUB_FACES;
    uint32_t prompt = 0;
    uint32_t attachedPrompt = 0;  // 0: no side toggle
    bool options = true;          // the Control key opens the options dialog
    uint32_t undo = kDistanceUndo;
    uint8_t subType = CHAMFER_SUB_KINDS;
    // Sets the feature's fields and writes its records.
    std::function<void(EntData*, SolidClass*)> fill;
};

void RunKind(const ChamferKind& kind) {
    if (kind.options) {
        soltool_ClearControlShiftStamp();
        soltool_SetControlHook(soltool_ChamferOptionsKey);
    } else {
        soltool_SetControlHook(nullptr);
    }
    while (gLeaveTool == 0) {
        PickRequest request = soltool_BlendRequest(kind.subElements, kMostPicks, false, false);
        uint32_t prompt = kind.prompt;
        if (kind.attachedPrompt != 0 && soltool_BarFeature() != nullptr) {
            soltool_SetControlHook(soltool_ToggleBlendSide);
            prompt = kind.attachedPrompt;
        }
        if (!soltool_BlendPick(request, prompt))
            continue;
        EntData* source = Item(0).entity;
        BlendSolidClass* feature = soltool_NewBlendSolid();
        if (feature == nullptr || source == nullptr) {
            delete feature;
            continue;
        }
        feature->SetSubType(kind.subType);
        feature->data.S3 = gBlendRemoteInts;
        kind.fill(source, feature);
        BlendCreation c;
        c.feature = feature;
        c.source = source;
        c.undoText = kind.undo;
        c.copyDisplay = false;
        if (soltool_CreateBlendFeature(c) == nullptr)
            soltool_BlendClearSelection();
    }
    EditBar_Setup(nullptr, true);
    soltool_SetControlHook(nullptr);
}

double PickedId() {
    return Items() > 0 ? static_cast<double>(Item(0).FirstId()) : -1.0;
}

// The gathered edges and, where asked, their orientation.
struct Gathered {
    EdgeIdSet edges;
    EdgeReversedMap reversed;
};

Gathered Gather(EntData* source, bool orient) {
    Gathered g;
    soltool_GatherPickedEdges(source, &g.edges);
    if (orient)
        soltool_OrientEdgeLoops(source, g.edges, &g.reversed);
    return g;
}

void TwoValueRecords(EntData* source, SolidClass* feature, double first, double second) {
    auto* blend = dynamic_cast<BlendSolidClass*>(feature);
    if (blend == nullptr)
        return;
    Gathered g = Gather(source, true);
    for (int32_t e : g.edges) {
        int32_t f1 = -1, f2 = -1;
        soltool_EdgeFaces(source, e, &f1, &f2);
        blend->SetEdgeOption(e, g.reversed[e] ? 1 : 0);
        blend->SetEdgeBlend2(e, f1, f2, first, second, gBlendChain);
    }
}

void FourValueRecords(EntData* source, SolidClass* feature, double a, double b, double c, double d) {
    auto* blend = dynamic_cast<BlendSolidClass*>(feature);
    if (blend == nullptr)
        return;
    Gathered g = Gather(source, true);
    for (int32_t e : g.edges) {
        blend->SetEdgeOption(e, g.reversed[e] ? 1 : 0);
        blend->SetEdgeValues(e, a, b, c, d);
    }
}

}  // namespace

// ---- record writers ----

int16_t soltool_AddEqualChamferRecords(EntData* source, SolidClass* feature) {
    auto* blend = dynamic_cast<BlendSolidClass*>(feature);
    if (blend == nullptr)
        return 1;
    for (int32_t e : Gather(source, false).edges) {
        int32_t f1 = -1, f2 = -1;
        soltool_EdgeFaces(source, e, &f1, &f2);
        blend->SetEdgeBlend(e, f1, f2, gChamferDist1, gBlendChain);
    }
    return 1;
}

int16_t soltool_AddTwoDistanceRecords(EntData* source, SolidClass* feature) {
    TwoValueRecords(source, feature, gChamferDist1, gChamferDist2);
    return 1;
}

int16_t soltool_AddDistanceAngleRecords(EntData* source, SolidClass* feature) {
    TwoValueRecords(source, feature, gChamferDist1, gChamferAngle1);
    return 1;
}

int16_t soltool_AddTwoEndsRecords(EntData* source, SolidClass* feature) {
    TwoValueRecords(source, feature, gChamferDist1, gChamferDist2);
    return 1;
}

int16_t soltool_AddFourDistanceRecords(EntData* source, SolidClass* feature) {
    FourValueRecords(source, feature, gChamferDist1, gChamferDist2, gChamferDist3, gChamferDist4);
    return 1;
}

int16_t soltool_AddDistanceAngleEndRecords(EntData* source, SolidClass* feature) {
    FourValueRecords(source, feature, gChamferDist1, gChamferAngle1, gChamferDist2, gChamferAngle2);
    return 1;
}

// ---- the bars ----

void soltool_LoadChamferBar(SolidClass* feature) {
    double first = gChamferDist1, second = gBlendSecondValue;
    if (feature != nullptr) {
        first = feature->data.D1;
        // The equal-distance kind keeps its second value in value6.
        const bool equal = feature->IsSubType() == CHAMFER_SUB_KINDS && feature->data.S2 == 0;
        second = equal ? feature->data.D6 : feature->data.D2;
    }
    Show({drawtool_Text(kDist1), drawtool_Text(kSecond)}, {first, second}, {EDITBAR_LENGTH, EDITBAR_LENGTH});
}

void soltool_LoadTwoEndsChamferBar() {
    Show({drawtool_Text(kDist1), drawtool_Text(kDist2)}, {gChamferDist1, gChamferDist2},
         {EDITBAR_LENGTH, EDITBAR_LENGTH});
}

int16_t soltool_EqualChamferBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    const auto v = ReadAbs(texts);
    if (!(v[0] > BLEND_TINY))
        return 0;
    gChamferDist1 = v[0];
    gBlendSecondValue = v[1];
    if (live == 0)
        Reapply(soltool_EditedOrAttached());
    return 0;
}

int16_t soltool_TwoDistanceBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    const auto v = ReadAbs(texts);
    if (!(v[0] > BLEND_TINY && v[1] > BLEND_TINY))
        return 0;
    gChamferDist1 = v[0];
    gChamferDist2 = v[1];
    if (live == 0)
        Reapply(soltool_BarFeature());
    return 0;
}

int16_t soltool_DistanceAngleBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    const auto v = ReadAbs(texts);
    if (!(v[0] >= BLEND_TINY))
        return 0;
    gChamferDist1 = v[0];
    gChamferAngle1 = v[1];
    if (live == 0)
        Reapply(soltool_BarFeature());
    return 0;
}

int16_t soltool_CornerChamferBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    const auto v = ReadAbs(texts);
    if (!(v[0] > BLEND_TINY))
        return 0;
    gChamferDist1 = v[0];
    if (live == 0)
        Reapply(soltool_BarFeature());
    return 0;
}

int16_t soltool_TwoEndsChamferBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    const auto v = ReadAbs(texts);
    if (!(v[0] > BLEND_TINY && v[1] > BLEND_TINY))
        return 0;
    gChamferDist1 = v[0];
    gChamferDist2 = v[1];
    if (live == 0)
        Reapply(soltool_BarFeature());
    return 0;
}

int16_t soltool_FourDistanceBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    const auto v = ReadAbs(texts);
    if (!(v[0] > BLEND_TINY && v[1] > BLEND_TINY && v[2] > BLEND_TINY && v[3] > BLEND_TINY))
        return 0;
    gChamferDist1 = v[0];
    gChamferDist2 = v[1];
    gChamferDist3 = v[2];
    gChamferDist4 = v[3];
    if (live == 0)
        Reapply(soltool_BarFeature());
    return 0;
}

int16_t soltool_DistanceAngleEndsBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t,
                                            int16_t live) {
    const auto v = ReadAbs(texts);
    if (!(v[0] >= BLEND_TINY && v[1] >= BLEND_TINY && v[2] >= BLEND_TINY && v[3] >= BLEND_TINY))
        return 0;
    gChamferDist1 = v[0];
    gChamferAngle1 = v[1];
    gChamferDist2 = v[2];
    gChamferAngle2 = v[3];
    if (live == 0)
        Reapply(soltool_BarFeature());
    return 0;
}

// ---- the kinds ----

void soltool_ChamferEqual() {
    soltool_LoadChamferBar(nullptr);
    EditBar_Setup(soltool_EqualChamferBarHandler, true);
    ChamferKind kind;
    kind.prompt = kDistancePrompt;
    kind.fill = [](EntData* source, SolidClass* f) {
        f->data.S2 = 0;
        f->data.D1 = gChamferDist1;
        f->data.D5 = PickedId();
        f->data.D6 = gBlendSecondValue;
        soltool_AddEqualChamferRecords(source, f);
    };
    RunKind(kind);
}

void soltool_ChamferTwoDistances() {
    Show({drawtool_Text(kDist1), drawtool_Text(kDist2)}, {gChamferDist1, gChamferDist2},
         {EDITBAR_LENGTH, EDITBAR_LENGTH});
    EditBar_Setup(soltool_TwoDistanceBarHandler, true);
    ChamferKind kind;
    kind.prompt = kDistancePrompt;
    kind.attachedPrompt = kDistanceAttached;
    kind.fill = [](EntData* source, SolidClass* f) {
        f->data.S2 = 20;
        f->data.D1 = gChamferDist1;
        f->data.D2 = gChamferDist2;
        f->data.D5 = PickedId();
        soltool_AddTwoDistanceRecords(source, f);
    };
    RunKind(kind);
}

void soltool_ChamferDistanceAngle() {
    Show({drawtool_Text(kDist1), drawtool_Text(kAngle)}, {gChamferDist1, gChamferAngle1},
         {EDITBAR_LENGTH, EDITBAR_ANGLE});
    EditBar_Setup(soltool_DistanceAngleBarHandler, true);
    ChamferKind kind;
    kind.prompt = kAnglePrompt;
    kind.attachedPrompt = kAngleAttached;
    kind.undo = kAngleUndo;
    kind.subType = CHAMFER_SUB_ANGLE;
    kind.fill = [](EntData* source, SolidClass* f) {
        f->data.D1 = gChamferDist1;
        f->data.D2 = gChamferAngle1;
        f->data.D5 = PickedId();
        soltool_AddDistanceAngleRecords(source, f);
    };
    RunKind(kind);
}

void soltool_ChamferCorner() {
    Show({drawtool_Text(kDist1)}, {gChamferDist1}, {EDITBAR_LENGTH});
    EditBar_Setup(soltool_CornerChamferBarHandler, true);
    ChamferKind kind;
    kind.subElements = 1;
    kind.prompt = kCornerPrompt;
    kind.options = false;
    kind.fill = [](EntData* source, SolidClass* f) {
        soltool_AddCornerRecords(source, f, Item(0).Point(0), gChamferDist1);
        f->data.S2 = 21;
        f->data.D1 = gChamferDist1;
    };
    RunKind(kind);
}

void soltool_ChamferTwoEnds() {
    soltool_LoadTwoEndsChamferBar();
    EditBar_Setup(soltool_TwoEndsChamferBarHandler, true);
    if (AppState* state = app_State())
        state->KeyState(KEY_CONTROL_STATE) = 0;
    EditBar_SetMode(0);
    ChamferKind kind;
    kind.prompt = kTwoEndsPrompt;
    kind.attachedPrompt = kTwoEndsAttached;
    kind.undo = BLEND_TEXT_UNDO;
    kind.subType = CHAMFER_SUB_VARYING;
    kind.fill = [](EntData* source, SolidClass* f) {
        soltool_AddTwoEndsRecords(source, f);
        f->data.S1 = 4;
        f->data.D1 = gChamferDist1;
        f->data.D2 = gChamferDist2;
        f->data.S4 = gBlendChain == 0 ? 1 : 0;
    };
    RunKind(kind);
    EditBar_SetMode(1);
    soltool_BlendClearSelection();
}

void soltool_ChamferFourDistances() {
    Show({drawtool_Text(kDist1), drawtool_Text(kDist2), drawtool_Text(kDist3), drawtool_Text(kDist4)},
         {gChamferDist1, gChamferDist2, gChamferDist3, gChamferDist4},
         {EDITBAR_LENGTH, EDITBAR_LENGTH, EDITBAR_LENGTH, EDITBAR_LENGTH});
    EditBar_Setup(soltool_FourDistanceBarHandler, true);
    ChamferKind kind;
    kind.prompt = kDistancePrompt;
    kind.attachedPrompt = kDistanceAttached;
    kind.subType = CHAMFER_SUB_VARYING;
    kind.fill = [](EntData* source, SolidClass* f) {
        f->data.S2 = 30;
        f->data.D1 = gChamferDist1;
        f->data.D2 = gChamferDist2;
        f->data.D3 = gChamferDist3;
        f->data.D4 = gChamferDist4;
        f->data.D5 = PickedId();
        soltool_AddFourDistanceRecords(source, f);
    };
    RunKind(kind);
}

void soltool_ChamferDistanceAngleEnds() {
    Show({drawtool_Text(kDist1), drawtool_Text(kAngle1), drawtool_Text(kDist2), drawtool_Text(kAngle2)},
         {gChamferDist1, gChamferAngle1, gChamferDist2, gChamferAngle2},
         {EDITBAR_LENGTH, EDITBAR_ANGLE, EDITBAR_LENGTH, EDITBAR_ANGLE});
    EditBar_Setup(soltool_DistanceAngleEndsBarHandler, true);
    ChamferKind kind;
    kind.prompt = kAnglePrompt;
    kind.attachedPrompt = kAngleAttached;
    kind.undo = kAngleUndo;
    kind.subType = CHAMFER_SUB_ANGLE;
    kind.fill = [](EntData* source, SolidClass* f) {
        f->data.S2 = 40;
        f->data.D1 = gChamferDist1;
        f->data.D2 = gChamferAngle1;
        f->data.D3 = gChamferDist2;
        f->data.D4 = gChamferAngle2;
        f->data.D5 = PickedId();
        soltool_AddDistanceAngleEndRecords(source, f);
    };
    RunKind(kind);
}

void soltool_ChamferByPoints() {
    Show({drawtool_Text(kPointValue)}, {gBlendRadius}, {EDITBAR_LENGTH});
    EditBar_Setup(soltool_PointRadiusBarHandler, true);
    soltool_ClearControlShiftStamp();
    soltool_SetControlHook(soltool_ChamferOptionsKey);
    while (gLeaveTool == 0) {
        PickRequest request = soltool_BlendRequest(PICK_SUB_EDGES, kMostPicks, true, false);
        if (!soltool_BlendPick(request, kPointsPrompt))
            continue;
        soltool_DrawEdgeChain(Item(0).entity, Item(0).FirstId());
        soltool_KeepPickedEdges(true);
        const std::vector<Pt3D> points = soltool_TrackRadiusPoints();
        const bool made = gLeaveTool == 0 && !points.empty() &&
                          soltool_MakePointRadiusBlend(points, soltool_RadiusTable(), CHAMFER_SUB_KINDS) != 0;
        soltool_KeepPickedEdges(false);
        if (!made)
            soltool_BlendClearSelection();
        if (gCurView != nullptr)
            view_Redraw(gCurView, 1, 1, 0, nullptr);
    }
    soltool_RadiusTable().clear();
    EditBar_Setup(nullptr, true);
    soltool_BlendClearSelection();
    soltool_SetControlHook(nullptr);
}

void soltool_ChamferFixedWidth() {
    soltool_ClearControlShiftStamp();
    soltool_SetControlHook(soltool_BlendOptionsKey);
    soltool_LoadSingleValueBar();
    EditBar_Setup(soltool_SingleValueBarHandler, true);
    while (gLeaveTool == 0) {
        PickRequest request = soltool_BlendRequest(PICK_SUB_EDGES | PICK_SUB_FACES, kMostPicks, true, false);
        if (!soltool_BlendPick(request, kWidthPrompt))
            continue;
        EntData* source = Item(0).entity;
        BlendSolidClass* feature = soltool_NewBlendSolid();
        if (feature == nullptr || source == nullptr) {
            delete feature;
            continue;
        }
        for (int32_t i = 0; i < Items(); ++i) {
            const int32_t id = Item(i).FirstId();
            int32_t f1 = -1, f2 = -1;
            soltool_EdgeFaces(source, id, &f1, &f2);
            feature->SetEdgeBlend(id, f1, f2, gBlendRadius, gBlendChain);
        }
        if (gBlendChain != 0)
            soltool_DrawEdgeChain(source, Item(0).FirstId());
        feature->SetSubType(CHAMFER_SUB_KINDS);
        feature->data.S3 = gBlendRemoteInts;
        feature->data.D1 = gBlendRadius;
        feature->data.D2 = feature->data.D3 = 0.0;
        feature->data.S2 = 51;
        BlendCreation c;
        c.feature = feature;
        c.source = source;
        c.undoText = BLEND_TEXT_UNDO;
        if (soltool_CreateBlendFeature(c) == nullptr)
            soltool_BlendClearSelection();
    }
    EditBar_Setup(nullptr, true);
    soltool_BlendClearSelection();
    soltool_SetControlHook(nullptr);
}

// ---- the tool ----

void soltool_ShowChamferOptionBar() {
    Clamp();
    const int16_t kind = gLastChamferSelect == 0 ? gConstChamferType : gVarChamferType;
    gChamferType = static_cast<uint16_t>(gLastChamferSelect * 256 + kind);
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    bar->Reset();
    const std::string constant = drawtool_Text(kConstantLabel), variable = drawtool_Text(kVariableLabel);
    bar->SetField(ENTRYBAR_PICTURE, 0, 1, kConstantPicture, 0, "", constant.c_str());
    bar->SetField(ENTRYBAR_PICTURE, 1, 1, kVariablePicture, 0, "", variable.c_str());
    const std::string label =
        drawtool_Text(gLastChamferSelect == 0 ? kConstantKindLabel : kVariableKindLabel);
    bar->SetField(ENTRYBAR_CHOICE, 2, 1, kind + 1, gLastChamferSelect == 0 ? kConstantList : kVariableList,
                  label.c_str(), "");
    bar->clickedField = gLastChamferSelect;
    bar->ClearFocus();
    bar->Draw();
}

void soltool_ReadChamferOptionBar() {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    const uint8_t chosen = bar->clickedField;
    if (chosen <= 1) {
        gLastChamferSelect = chosen;
    } else {
        double v = 1.0;
        bar->GetField(2, &v, nullptr);
        const int16_t most = gLastChamferSelect == 0 ? kConstantKinds : kVariableKinds;
        v = std::min(std::max(v, 1.0), static_cast<double>(most));
        (gLastChamferSelect == 0 ? gConstChamferType : gVarChamferType) = static_cast<int16_t>(v - 1.0);
    }
    soltool_ShowChamferOptionBar();
}

void soltool_RunChamfer() {
    editedFeature = nullptr;
    soltool_BlendMetricStart();
    soltool_ShowChamferOptionBar();
    soltool_ResetBlendOptions();
    while (gLeaveTool == 0) {
        switch (gChamferType) {
            case 0:
                soltool_ChamferEqual();
                break;
            case 1:
                soltool_ChamferTwoDistances();
                break;
            case 2:
                soltool_ChamferDistanceAngle();
                break;
            case 3:
                soltool_ChamferCorner();
                break;
            case 256:
                soltool_ChamferTwoEnds();
                break;
            case 257:
                soltool_ChamferFourDistances();
                break;
            case 258:
                soltool_ChamferDistanceAngleEnds();
                break;
            case 259:
                soltool_ChamferByPoints();
                break;
            case 260:
                soltool_ChamferFixedWidth();
                break;
            default:
                break;
        }
        input_CheckCancel();
        if (gLeaveTool == 0)
            soltool_ReadChamferOptionBar();
    }
    if (gDataEntryBar != nullptr)
        gDataEntryBar->Close();
    soltool_SetControlHook(nullptr);
}

void soltool_ResetBlendTools() {
    editedFeature = nullptr;
    soltool_RadiusTable().clear();
    soltool_SetBlendOptionsDialog(nullptr);
}
