// The Blend tool's loop, its option bar, the edit-bar loaders and handlers of
// the blend kinds, the option bar and run the Chamfer tool goes through as
// well, and the pick steps every kind shares (see blendtools.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "modeling/base/istring.h"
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
#include "modeling/tools/solids/typed_change.h"

namespace {

// Bar labels.
constexpr uint32_t kRadiusLabel = 153, kSecondLabel = 2455, kStartLabel = 1160, kEndLabel = 1161;
constexpr uint32_t kWidthLabel = 647;

// The labels come looked up, so that every text id stays at its call.
void Show(const std::vector<std::string>& labels, const std::vector<double>& values,
          EditBarCallback handler) {
    // Each field is typed as a length, and the count passed below is the number of values, so a
    // caller must give one label for each value.
    const std::vector<uint8_t> kinds(values.size(), EDITBAR_LENGTH);
    EditBar_SetValues(static_cast<int>(values.size()), labels, values.data(), kinds.data());
    // An empty handler leaves the installed one in place. The Load functions rely on this: a bar
    // handler calls them to refresh its own fields and must not be replaced while it runs.
    if (handler)
        EditBar_Setup(std::move(handler), true);
}

// The option bar's families (picture, button text, kind list label, kind
// list, number of kinds, remembered kind) and the choices it keeps.
constexpr BlendFamily kFamilies[] = {
    {133, 1197, 3047, 27, 3, &gConstFilletType},
    {160, 1199, 3048, 28, 5, &gVarFilletType},
};
// The constant family has to stay first, because the remembered family number is used as the index
// into the table. The bar holds pointers to the globals, so whatever is chosen on it is remembered
// without a further copy.
constexpr BlendFamilyBar kFamilyBar{kFamilies, &gLastFilletSelect, &gFilletType};

// The family the bar's remembered choice names: the constant one for 0, else the variable one.
const BlendFamily& ChosenFamily(const BlendFamilyBar& bar) {
    // Any value other than 0 gives the second entry, so the index stays within the two families
    // even before soltool_ShowFamilyBar has put a bad value right.
    return bar.families[*bar.family == 0 ? 0 : 1];
}

// Branches on the family alone; the function it calls then switches on gFilletType.
// soltool_ShowFamilyBar writes the two together, which keeps the branch and the switch in step.
void RunChosenKind() {
    if (gLastFilletSelect == 0)
        soltool_RunConstantBlend();
    else
        soltool_RunVariableBlend();
}

}  // namespace

// Starts from the current selection mask, so settings that are not overwritten here carry over
// from it. Without a selection set it starts from a default request.
PickRequest soltool_BlendRequest(uint32_t subElements, int16_t maximum, bool finish, bool surfaces) {
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    // The ONLY call must come first, since it narrows the filter to solids; the surfaces are then
    // added to that. In the other order they would be dropped again.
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
    // A false result does not by itself mean that the user is leaving: an empty pick gives it too.
    // Callers therefore go back to their loop test on gLeaveTool and build a fresh request.
    return pick_PickEntities(*gSelect, request, false) && gLeaveTool == 0 && gSelect->Count() > 0;
}

void soltool_BlendClearSelection() {
    selection_Port().DeselectAll(true);
}

// The remembered choices are put in range and the chosen number is set before the bar is looked
// for, so the kind switch gets a valid number even when there is no bar to draw.
void soltool_ShowFamilyBar(const BlendFamilyBar& bar) {
    // A remembered family or kind outside its range (an edited options file) is 0.
    if (*bar.family > 1)
        *bar.family = 0;
    // Both families are checked, not just the one shown, because a click on the other button makes
    // its remembered kind current.
    for (int i = 0; i < 2; ++i) {
        const BlendFamily& f = bar.families[i];
        if (*f.kind < 0 || *f.kind >= f.kinds)
            *f.kind = 0;
    }
    const BlendFamily& shown = ChosenFamily(bar);
    // The chosen number packs family and kind: variable family 1 with kind 2 gives 1 * 256 + 2 =
    // 258, the radius curve case of soltool_RunVariableBlend. For the constant family it is simply
    // the kind, 0 to 2.
    const int16_t kind = *shown.kind;
    *bar.chosen = static_cast<uint16_t>(*bar.family * 256 + kind);
    DataEntryBar* entry = gDataEntryBar;
    if (entry == nullptr)
        return;
    entry->Reset();
    const BlendFamily &constantFamily = bar.families[0], &variableFamily = bar.families[1];
    const std::string constant = IString_Text(constantFamily.buttonText);
    const std::string variable = IString_Text(variableFamily.buttonText);
    entry->SetField(ENTRYBAR_PICTURE, 0, 1, constantFamily.picture, 0, "", constant.c_str());
    entry->SetField(ENTRYBAR_PICTURE, 1, 1, variableFamily.picture, 0, "", variable.c_str());
    const std::string label = IString_Text(shown.kindLabel);
    // The list counts its entries from 1 while kinds count from 0, hence the + 1;
    // soltool_ReadFamilyBar takes it off again.
    entry->SetField(ENTRYBAR_CHOICE, 2, 1, kind + 1, shown.kindList, label.c_str(), "");
    // Presetting the clicked field to the family means that a read with no click in between finds
    // the same family and changes nothing.
    entry->clickedField = *bar.family;
    entry->ClearFocus();
    entry->Draw();
}

// Fields 0 and 1 are the family buttons, so their number is the family itself; a higher number is
// taken as a change in the kind list. Showing the bar again at the end also renews the chosen
// number, which the next run of a kind switches on.
void soltool_ReadFamilyBar(const BlendFamilyBar& bar) {
    DataEntryBar* entry = gDataEntryBar;
    if (entry == nullptr)
        return;
    const uint8_t chosen = entry->clickedField;
    if (chosen <= 1) {
        *bar.family = chosen;
    } else {
        double v = 1.0;
        entry->GetField(2, &v, nullptr);
        const BlendFamily& f = ChosenFamily(bar);
        // Clamped in list numbering before the shift to 0: with three kinds an entry of 9 becomes
        // 3 and is stored as kind 2, and an entry of 0 becomes 1 and is stored as kind 0.
        v = std::min(std::max(v, 1.0), static_cast<double>(f.kinds));
        *f.kind = static_cast<int16_t>(v - 1.0);
    }
    soltool_ShowFamilyBar(bar);
}

void soltool_RunFamilyTool(const BlendFamilyBar& bar, void (*runKind)()) {
    // The feature a kind made stays the bar's target after Enter.
    const SolBarKeepsEntity keep;
    // Cleared before a kind can run, so that the run does not start with a feature left over from
    // earlier editing.
    editedFeature = nullptr;
    soltool_BlendMetricStart();
    soltool_ShowFamilyBar(bar);
    soltool_ResetBlendOptions();
    while (gLeaveTool == 0) {
        runKind();
        // The picking kinds loop until gLeaveTool is set, so the flag is tested again after this
        // call: if it reads 0 here, the bar is read and the kind chosen on it runs next; otherwise
        // the tool ends.
        input_CheckCancel();
        if (gLeaveTool == 0)
            soltool_ReadFamilyBar(bar);
    }
    if (gDataEntryBar != nullptr)
        gDataEntryBar->Close();
    soltool_SetControlHook(nullptr);
}

// Takes the leading number of each text: "2.5 in" gives 2.5, while an empty text or "abc" leaves
// the 0 from the initialisation. Handlers that refuse tiny values thereby refuse unreadable text
// as well. No unit conversion is done here.
std::array<double, EDITBAR_FIELDS> soltool_BarNumbers(const EditBarTexts& texts) {
    std::array<double, EDITBAR_FIELDS> out{};
    for (size_t i = 0; i < out.size(); ++i) {
        double v = 0.0;
        if (std::sscanf(texts[i].c_str(), "%lf", &v) == 1)
            out[i] = v;
    }
    return out;
}

void soltool_StartWidthKind() {
    soltool_ClearControlShiftStamp();
    soltool_SetControlHook(soltool_BlendOptionsKey);
    // Loaded before the handler goes in, because the loader may also replace a gBlendRadius of 0
    // or less.
    soltool_LoadSingleValueBar();
    EditBar_Setup(soltool_SingleValueBarHandler, true);
}

void soltool_EndBlendKind() {
    EditBar_Setup(nullptr, true);
    soltool_BlendClearSelection();
    soltool_SetControlHook(nullptr);
}

void soltool_ShowBlendOptionBar() {
    soltool_ShowFamilyBar(kFamilyBar);
}

void soltool_ReadBlendOptionBar() {
    soltool_ReadFamilyBar(kFamilyBar);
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
        // Waiting for a click matters here: soltool_RunFamilyTool calls the kind again as soon as
        // it returns, so without the wait the loop would spin on this message.
        default:
            drawtool_Status(1, BLEND_TEXT_NO_KIND);
            input_WaitForClick();
            break;
    }
}

void soltool_RunVariableBlend() {
    // The case values are 256 plus the kind's place in the variable family's list, so 256 is kind
    // 0 and 260 is kind 4. A new kind needs its case here and a higher count in kFamilies.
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
    soltool_RunFamilyTool(kFamilyBar, RunChosenKind);
}

// ---- the bars ----

void soltool_LoadBlendBar(SolidClass* feature) {
    // With a feature the bar shows that feature's values, otherwise those for the next blend. The
    // globals are only read, so showing a feature does not change what the next blend is made
    // with.
    const double first = feature != nullptr ? feature->data.D1 : gBlendRadius;
    const double second = feature != nullptr ? feature->data.D2 : gBlendSecondValue;
    Show({IString_Text(kRadiusLabel), IString_Text(kSecondLabel)}, {first, second}, {});
}

void soltool_LoadTwoValueBar() {
    Show({IString_Text(kStartLabel), IString_Text(kEndLabel)}, {gBlendRadius, gBlendRadius2}, {});
}

void soltool_LoadCornerBar() {
    Show({IString_Text(kRadiusLabel)}, {gBlendRadius}, {});
}

void soltool_LoadSingleValueBar() {
    // The two-ends and point-radius handlers store what was typed without a test, so the shared
    // radius can arrive here as 0 or negative. It is replaced in the global itself, not just on
    // the bar.
    if (gBlendRadius <= 0.0)
        gBlendRadius = drawtool_MetricStart(0.5);
    Show({IString_Text(kWidthLabel)}, {gBlendRadius}, {});
}

namespace {

// A committed handler's work on the tool values it stores: the typed values
// taken; with a target the values re-applied to it, and when the kernel
// refuses them the values go back to those in force, so that the next blend
// is not made with them either. After Enter the bar shows what is in force.
struct BarValues {
    // Two parallel lists: typed[i] is meant for *values[i], so they must have the same length. The
    // pointers refer to the tool's globals and own nothing.
    std::vector<double*> values;
    std::vector<double> typed;
};

// The old values are saved as the new ones go in, and the new ones must be in the globals before
// `reapply` runs, because it is handed nothing but the target. With 2 in the global and 5 typed, a
// refusal puts 2 back; without a target 5 simply stands for the next blend.
void TakeAndApply(const BarValues& bar, int16_t live, SolidClass* target,
                  const std::function<bool(SolidClass*)>& reapply, void (*show)(SolidClass*)) {
    std::vector<double> inForce;
    for (size_t i = 0; i < bar.values.size(); ++i) {
        inForce.push_back(*bar.values[i]);
        *bar.values[i] = bar.typed[i];
    }
    // While the user is still typing, the values are stored but neither the feature nor the bar's
    // text is touched.
    if (live != 0)
        return;
    if (target != nullptr && !reapply(target))
        for (size_t i = 0; i < bar.values.size(); ++i)
            *bar.values[i] = inForce[i];
    show(target);
}

void ShowTwoValues(SolidClass*) {
    soltool_LoadTwoValueBar();
}

void ShowCorner(SolidClass*) {
    soltool_LoadCornerBar();
}

void ShowSingleValue(SolidClass*) {
    soltool_LoadSingleValueBar();
}

// A value the handler's own test refuses: after Enter the bar shows the
// values in force again.
int16_t Refuse(int16_t live, SolidClass* target, void (*show)(SolidClass*)) {
    // During typing the bar is left alone, since an unfinished entry can look like a refused one:
    // on the way to 0.5 the text "0" reads as 0, and reloading the bar then would overwrite it.
    if (live == 0)
        show(target);
    return 0;
}

// The re-application named undoText; withSecond: the edge blend's second value too.
std::function<bool(SolidClass*)> Reapply(uint32_t undoText, bool withSecond) {
    // Both settings are captured by value, so the function object stays valid after Reapply has
    // returned.
    return [undoText, withSecond](SolidClass* target) {
        return soltool_ReapplyBlend(target, undoText, withSecond);
    };
}

}  // namespace

int16_t soltool_BlendBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    const auto v = soltool_BarNumbers(texts);
    SolidClass* target = live == 0 ? soltool_EditedOrAttached() : nullptr;
    // Only the radius is tested; the second value may be 0. Signs are dropped when storing, so -3
    // is taken as 3.
    if (std::fabs(v[0]) < BLEND_TINY)
        return Refuse(live, target, soltool_LoadBlendBar);
    TakeAndApply({{&gBlendRadius, &gBlendSecondValue}, {std::fabs(v[0]), std::fabs(v[1])}}, live, target,
                 Reapply(BLEND_TEXT_CHANGE, true), soltool_LoadBlendBar);
    return 0;
}

int16_t soltool_TwoValueBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    const auto v = soltool_BarNumbers(texts);
    // Unlike the edge blend, this kind needs both values: either one near 0 refuses the pair, and
    // neither global is changed.
    if (std::fabs(v[0]) < BLEND_TINY || std::fabs(v[1]) < BLEND_TINY)
        return Refuse(live, nullptr, ShowTwoValues);
    TakeAndApply({{&gBlendRadius, &gBlendRadius2}, {std::fabs(v[0]), std::fabs(v[1])}}, live,
                 live == 0 ? soltool_BarFeature() : nullptr, Reapply(BLEND_TEXT_CHANGE, false),
                 ShowTwoValues);
    return 0;
}

int16_t soltool_CornerBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    const auto v = soltool_BarNumbers(texts);
    if (std::fabs(v[0]) < BLEND_TINY)
        return Refuse(live, nullptr, ShowCorner);
    TakeAndApply({{&gBlendRadius}, {std::fabs(v[0])}}, live, live == 0 ? soltool_BarFeature() : nullptr,
                 Reapply(BLEND_TEXT_CHANGE, false), ShowCorner);
    return 0;
}

int16_t soltool_TwoEndsBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    const auto v = soltool_BarNumbers(texts);
    // Stored exactly as typed, with no test for 0 and with the sign kept, so one end may be given
    // as 0 and the other as 4.
    TakeAndApply({{&gBlendRadius, &gBlendRadius2}, {v[0], v[1]}}, live,
                 live == 0 ? soltool_BarFeature() : nullptr, Reapply(BLEND_TEXT_TWO_ENDS_CHANGE, false),
                 ShowTwoValues);
    return 0;
}

int16_t soltool_PointRadiusBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t) {
    // Stored on every call, live or not, and not applied to an existing feature. The value counts
    // for points placed from now on; those already placed keep their entry in the radius table.
    gBlendRadius = soltool_BarNumbers(texts)[0];
    return 0;
}

int16_t soltool_SingleValueBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    const auto v = soltool_BarNumbers(texts);
    if (std::fabs(v[0]) < BLEND_TINY)
        return Refuse(live, nullptr, ShowSingleValue);
    TakeAndApply({{&gBlendRadius}, {std::fabs(v[0])}}, live, live == 0 ? soltool_BarFeature() : nullptr,
                 Reapply(BLEND_TEXT_WIDTH_CHANGE, false), ShowSingleValue);
    return 0;
}
