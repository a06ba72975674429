// The Blend tool's loop, its option bar, the edit-bar loaders and handlers of
// the blend kinds, and the pick steps every kind shares (see blendtools.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/input/input_cursor.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/blends/blend_feature.h"
#include "modeling/tools/blends/blend_state.h"
#include "modeling/tools/blends/blendtools.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"

namespace {

// Option bar pictures, labels and lists.
constexpr int16_t kConstantPicture = 133, kVariablePicture = 160;
constexpr uint32_t kConstantLabel = 1197, kVariableLabel = 1199;
constexpr uint32_t kConstantKindLabel = 3047, kVariableKindLabel = 3048;
constexpr uint8_t kConstantList = 27, kVariableList = 28;
constexpr int16_t kConstantKinds = 3, kVariableKinds = 5;
// Bar labels.
constexpr uint32_t kRadiusLabel = 153, kSecondLabel = 2455, kStartLabel = 1160, kEndLabel = 1161;
constexpr uint32_t kWidthLabel = 647;

std::array<double, EDITBAR_FIELDS> Read(const EditBarTexts& texts) {
    std::array<double, EDITBAR_FIELDS> out{};
    for (size_t i = 0; i < out.size(); ++i) {
        double v = 0.0;
        if (std::sscanf(texts[i].c_str(), "%lf", &v) == 1)
            out[i] = v;
    }
    return out;
}

// The labels come looked up, so that every text id stays at its call.
void Show(const std::vector<std::string>& labels, const std::vector<double>& values,
          EditBarCallback handler) {
    const std::vector<uint8_t> kinds(values.size(), EDITBAR_LENGTH);
    EditBar_SetValues(static_cast<int>(values.size()), labels, values.data(), kinds.data());
    if (handler)
        EditBar_Setup(std::move(handler), true);
}

// A remembered family or kind outside its range (an edited options file) is 0.
void Clamp() {
    if (gLastFilletSelect > 1)
        gLastFilletSelect = 0;
    if (gConstFilletType < 0 || gConstFilletType >= kConstantKinds)
        gConstFilletType = 0;
    if (gVarFilletType < 0 || gVarFilletType >= kVariableKinds)
        gVarFilletType = 0;
}

}  // namespace

PickRequest soltool_BlendRequest(uint32_t subElements, int16_t maximum, bool finish, bool surfaces) {
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_ONLY);
    if (surfaces)
        SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
    request.subElements = subElements;
    request.minimumCount = 1;
    request.maximumCount = maximum;
    request.endWhenShiftUp = finish ? 1 : 0;
    request.selectionValue = 1;
    return request;
}

bool soltool_BlendPick(PickRequest& request, uint32_t prompt) {
    // Without a selection set nothing can be picked: the tool ends rather than asking again.
    if (gSelect == nullptr) {
        gLeaveTool = 1;
        return false;
    }
    drawtool_Status(1, prompt);
    return pick_PickEntities(*gSelect, request, false) && gLeaveTool == 0 && gSelect->Count() > 0;
}

void soltool_BlendClearSelection() {
    selection_Port().DeselectAll(true);
}

void soltool_ShowBlendOptionBar() {
    Clamp();
    DataEntryBar* bar = gDataEntryBar;
    const int16_t kind = gLastFilletSelect == 0 ? gConstFilletType : gVarFilletType;
    gFilletType = static_cast<uint16_t>(gLastFilletSelect * 256 + kind);
    if (bar == nullptr)
        return;
    bar->Reset();
    const std::string constant = drawtool_Text(kConstantLabel), variable = drawtool_Text(kVariableLabel);
    bar->SetField(ENTRYBAR_PICTURE, 0, 1, kConstantPicture, 0, "", constant.c_str());
    bar->SetField(ENTRYBAR_PICTURE, 1, 1, kVariablePicture, 0, "", variable.c_str());
    const std::string label = drawtool_Text(gLastFilletSelect == 0 ? kConstantKindLabel : kVariableKindLabel);
    bar->SetField(ENTRYBAR_CHOICE, 2, 1, kind + 1, gLastFilletSelect == 0 ? kConstantList : kVariableList,
                  label.c_str(), "");
    bar->clickedField = gLastFilletSelect;
    bar->ClearFocus();
    bar->Draw();
}

void soltool_ReadBlendOptionBar() {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    const uint8_t chosen = bar->clickedField;
    if (chosen <= 1) {
        gLastFilletSelect = chosen;
    } else {
        double v = 1.0;
        bar->GetField(2, &v, nullptr);
        const int16_t most = gLastFilletSelect == 0 ? kConstantKinds : kVariableKinds;
        v = std::min(std::max(v, 1.0), static_cast<double>(most));
        const auto kind = static_cast<int16_t>(v - 1.0);
        (gLastFilletSelect == 0 ? gConstFilletType : gVarFilletType) = kind;
    }
    soltool_ShowBlendOptionBar();
}

void soltool_RunConstantBlend() {
    switch (gFilletType) {
        case 0:
            soltool_RunEdgeBlend();
            break;
        case 1:
            soltool_RunTwoValueBlend();
            break;
        case 2:
            soltool_RunCornerBlend();
            break;
        default:
            drawtool_Status(1, BLEND_TEXT_NO_KIND);
            input_WaitForClick();
            break;
    }
}

void soltool_RunVariableBlend() {
    switch (gFilletType) {
        case 256:
            soltool_RunTwoEndsBlend();
            break;
        case 257:
            soltool_RunPointRadiusBlend();
            break;
        case 258:
            soltool_RunCurveRadiusBlend();
            break;
        case 259:
            soltool_RunFixedWidthBlend();
            break;
        case 260:
            soltool_RunHoldlineBlend();
            break;
        default:
            drawtool_Status(1, BLEND_TEXT_NO_KIND);
            input_WaitForClick();
            break;
    }
}

void soltool_RunBlend() {
    editedFeature = nullptr;
    soltool_BlendMetricStart();
    soltool_ShowBlendOptionBar();
    soltool_ResetBlendOptions();
    while (gLeaveTool == 0) {
        if (gLastFilletSelect == 0)
            soltool_RunConstantBlend();
        else
            soltool_RunVariableBlend();
        input_CheckCancel();
        if (gLeaveTool == 0)
            soltool_ReadBlendOptionBar();
    }
    if (gDataEntryBar != nullptr)
        gDataEntryBar->Close();
    soltool_SetControlHook(nullptr);
}

// ---- the bars ----

void soltool_LoadBlendBar(SolidClass* feature) {
    const double first = feature != nullptr ? feature->data.D1 : gBlendRadius;
    const double second = feature != nullptr ? feature->data.D2 : gBlendSecondValue;
    Show({drawtool_Text(kRadiusLabel), drawtool_Text(kSecondLabel)}, {first, second}, {});
}

void soltool_LoadTwoValueBar() {
    Show({drawtool_Text(kStartLabel), drawtool_Text(kEndLabel)}, {gBlendRadius, gBlendRadius2}, {});
}

void soltool_LoadCornerBar() {
    Show({drawtool_Text(kRadiusLabel)}, {gBlendRadius}, {});
}

void soltool_LoadSingleValueBar() {
    if (gBlendRadius <= 0.0)
        gBlendRadius = drawtool_MetricStart(0.5);
    Show({drawtool_Text(kWidthLabel)}, {gBlendRadius}, {});
}

int16_t soltool_BlendBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    const auto v = Read(texts);
    if (std::fabs(v[0]) < BLEND_TINY)
        return 0;
    gBlendRadius = std::fabs(v[0]);
    gBlendSecondValue = std::fabs(v[1]);
    if (live != 0)
        return 0;
    SolidClass* target = soltool_EditedOrAttached();
    if (target != nullptr)
        soltool_ReapplyBlend(target, BLEND_TEXT_CHANGE, true);
    return 0;
}

int16_t soltool_TwoValueBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    const auto v = Read(texts);
    if (std::fabs(v[0]) < BLEND_TINY || std::fabs(v[1]) < BLEND_TINY)
        return 0;
    gBlendRadius = std::fabs(v[0]);
    gBlendRadius2 = std::fabs(v[1]);
    if (live == 0)
        if (SolidClass* target = soltool_BarFeature())
            soltool_ReapplyBlend(target, BLEND_TEXT_CHANGE);
    return 0;
}

int16_t soltool_CornerBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    const auto v = Read(texts);
    if (std::fabs(v[0]) < BLEND_TINY)
        return 0;
    gBlendRadius = std::fabs(v[0]);
    if (live == 0)
        if (SolidClass* target = soltool_BarFeature())
            soltool_ReapplyBlend(target, BLEND_TEXT_CHANGE);
    return 0;
}

int16_t soltool_TwoEndsBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    const auto v = Read(texts);
    gBlendRadius = v[0];
    gBlendRadius2 = v[1];
    if (live == 0)
        if (SolidClass* target = soltool_BarFeature())
            soltool_ReapplyBlend(target, BLEND_TEXT_TWO_ENDS_CHANGE);
    return 0;
}

int16_t soltool_PointRadiusBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t) {
    gBlendRadius = Read(texts)[0];
    return 0;
}

int16_t soltool_SingleValueBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    const auto v = Read(texts);
    if (std::fabs(v[0]) < BLEND_TINY)
        return 0;
    gBlendRadius = std::fabs(v[0]);
    if (live == 0)
        if (SolidClass* target = soltool_BarFeature())
            soltool_ReapplyBlend(target, BLEND_TEXT_WIDTH_CHANGE);
    return 0;
}
