// The Chamfer tool: its loop and option bar, the nine kinds with their record
// writers, and the edit-bar loaders and handlers (see blendtools.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "modeling/appstate/appstate.h"
#include "modeling/base/istring.h"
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
#include "modeling/tools/solids/typed_change.h"

namespace {

// Runs the chamfer kinds: each shows its values in the edit bar, installs a bar handler and loops
// over picks until gLeaveTool is set, building one feature per successful pick. The typed values
// live in shared globals, which the handlers write and the fill callbacks and record writers read
// when a feature is made. Seven kinds go through RunKind, while the points kind and the fixed
// width kind have loops of their own. A new feature gets its sub type, value fields and edge
// records before it is handed to soltool_CreateBlendFeature. Values are shown before the handler
// is set, and the handler and control hook are taken away when RunKind ends.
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

// The option bar's families (picture, button text, kind list label, kind
// list, number of kinds, remembered kind) and the choices it keeps.
constexpr BlendFamily kFamilies[] = {
    {265, 3362, 3364, 53, 4, &gConstChamferType},
    {266, 3363, 3365, 54, 5, &gVarChamferType},
};
// Holds addresses, not copies, of the remembered choices. The option bar functions and the tool
// itself all use this one object, so they work on the same gChamferType that RunChosenKind
// switches on.
constexpr BlendFamilyBar kFamilyBar{kFamilies, &gLastChamferSelect, &gChamferType};

// The labels come looked up, so that every text id stays at its call.
void Show(const std::vector<std::string>& labels, const std::vector<double>& values,
          const std::vector<uint8_t>& kinds) {
    // The count comes from `values` alone, so `labels` and `kinds` must be at least as long;
    // nothing here compares the lengths.
    EditBar_SetValues(static_cast<int>(values.size()), labels, values.data(), kinds.data());
}

void ShowTwoDistances() {
    Show({IString_Text(kDist1), IString_Text(kDist2)}, {gChamferDist1, gChamferDist2},
         {EDITBAR_LENGTH, EDITBAR_LENGTH});
}

// A bar handler's work: the magnitudes of the typed values taken into
// `values` in field order once each of the first `checked` lies above
// BLEND_TINY (or at it, with `tinyTaken`), and re-applied to the feature of
// `target` when typing is done. Values the kernel refuses go back to those
// in force, so the next chamfer is not made with them either; after Enter
// the bar shows what is in force (`show`, given the target), a value the
// handler's test refused included.
int16_t TakeValues(const EditBarTexts& texts, int16_t live, std::initializer_list<double*> values,
                   size_t checked, bool tinyTaken, SolidClass* (*target)(), void (*show)(SolidClass*)) {
    // The sign is dropped before the test, so a typed -2.5 counts as 2.5, while 0 is still
    // refused.
    auto v = soltool_BarNumbers(texts);
    for (double& value : v)
        value = std::fabs(value);
    // While typing goes on (`live` not 0) the feature is not looked up: the globals follow the
    // text, but nothing is re-applied and the bar is not rewritten under the user's cursor.
    SolidClass* feature = live == 0 ? target() : nullptr;
    // The test is written as a negated comparison so that a NaN, which compares false with
    // everything, is refused too. Values after the first `checked` are taken untested, so a value
    // that may be zero has to come later in the list. Nothing has been stored yet at this point,
    // so a refusal leaves all the globals as they were.
    for (size_t i = 0; i < checked; ++i)
        if (!(tinyTaken ? v[i] >= BLEND_TINY : v[i] > BLEND_TINY)) {
            if (live == 0)
                show(feature);
            return 0;
        }
    // The old values are saved in the same order as they are replaced, so that the same count
    // restores them if the re-apply fails.
    std::vector<double> inForce;
    size_t field = 0;
    for (double* value : values) {
        inForce.push_back(*value);
        *value = v[field++];
    }
    if (live != 0)
        return 0;
    // The record writers read the globals, so the new values are stored before the feature is
    // re-applied. With no feature to change, the values simply stay for the next chamfer.
    if (feature != nullptr && !soltool_ReapplyChamfer(feature, CHAMFER_TEXT_CHANGE)) {
        field = 0;
        for (double* value : values)
            *value = inForce[field++];
    }
    // Comes after a possible restore, so the bar shows the values that hold and not the refused
    // ones.
    show(feature);
    return 0;
}

// The bars of the kinds, as each kind shows them.
void ShowTwoDistancesOf(SolidClass*) {
    ShowTwoDistances();
}

void ShowDistanceAngle(SolidClass*) {
    Show({IString_Text(kDist1), IString_Text(kAngle)}, {gChamferDist1, gChamferAngle1},
         {EDITBAR_LENGTH, EDITBAR_ANGLE});
}

void ShowCorner(SolidClass*) {
    Show({IString_Text(kDist1)}, {gChamferDist1}, {EDITBAR_LENGTH});
}

void ShowFourDistances(SolidClass*) {
    Show({IString_Text(kDist1), IString_Text(kDist2), IString_Text(kDist3), IString_Text(kDist4)},
         {gChamferDist1, gChamferDist2, gChamferDist3, gChamferDist4},
         {EDITBAR_LENGTH, EDITBAR_LENGTH, EDITBAR_LENGTH, EDITBAR_LENGTH});
}

void ShowDistanceAngleEnds(SolidClass*) {
    Show({IString_Text(kDist1), IString_Text(kAngle1), IString_Text(kDist2), IString_Text(kAngle2)},
         {gChamferDist1, gChamferAngle1, gChamferDist2, gChamferAngle2},
         {EDITBAR_LENGTH, EDITBAR_ANGLE, EDITBAR_LENGTH, EDITBAR_ANGLE});
}

// Has no check for a missing selection or a bad index, so callers need a successful pick, or a
// count from Items(), first.
const PickResult& Item(int32_t i) {
    return gSelect->Record(i);
}

// A missing selection counts as empty, which lets loops and PickedId run without a test of their
// own.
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

// The picked solid and a new feature for it; false, with nothing left, when
// either is missing.
bool NewFeature(EntData** source, BlendSolidClass** feature) {
    *source = Item(0).entity;
    *feature = soltool_NewBlendSolid();
    if (*feature != nullptr && *source != nullptr)
        return true;
    // Deleting a null pointer does nothing, so this covers both a failed allocation and a missing
    // source.
    delete *feature;
    return false;
}

// The common round: pick, make a feature, fill it, create it. `kind.fill` must be set, as it is
// called without a test.
void RunKind(const ChamferKind& kind) {
    if (kind.options) {
        soltool_ClearControlShiftStamp();
        soltool_SetControlHook(soltool_ChamferOptionsKey);
    } else {
        // Takes off a hook that may still be set, so a kind without options does not react to
        // Control with an earlier kind's action.
        soltool_SetControlHook(nullptr);
    }
    while (gLeaveTool == 0) {
        PickRequest request = soltool_BlendRequest(kind.subElements, kMostPicks, false, false);
        uint32_t prompt = kind.prompt;
        // Asked anew in every round, because a feature can become attached to the bar between one
        // pick and the next. The side toggle then replaces the options dialog on the Control key.
        if (kind.attachedPrompt != 0 && soltool_BarFeature() != nullptr) {
            soltool_SetControlHook(soltool_ToggleBlendSide);
            prompt = kind.attachedPrompt;
        }
        EntData* source = nullptr;
        BlendSolidClass* feature = nullptr;
        // The order matters: NewFeature reads the first pick, so it runs only after the pick has
        // succeeded, and a failed pick allocates nothing.
        if (!soltool_BlendPick(request, prompt) || !NewFeature(&source, &feature))
            continue;
        // The sub type and S3 are set before `fill`, so a kind's own callback has the last word on
        // the feature's fields.
        feature->SetSubType(kind.subType);
        feature->data.S3 = gBlendRemoteInts;
        kind.fill(source, feature);
        BlendCreation c;
        c.feature = feature;
        c.source = source;
        c.undoText = kind.undo;
        c.copyDisplay = false;
        // A chamfer that could not be made drops its picks, so the next round starts with an empty
        // selection instead of the same failing one.
        if (soltool_CreateBlendFeature(c) == nullptr)
            soltool_BlendClearSelection();
    }
    // The bar handler and hook belong to this kind; left in place they would still answer typing
    // and the Control key after it has ended.
    EditBar_Setup(nullptr, true);
    soltool_SetControlHook(nullptr);
}

// The id is stored in a double field, which holds every 32-bit integer exactly. -1.0 marks that
// nothing was picked.
double PickedId() {
    return Items() > 0 ? static_cast<double>(Item(0).FirstId()) : -1.0;
}

// The kinds of the distance and angle prompts, with the side toggle while a
// feature is attached to the bar.
ChamferKind DistanceKind(uint8_t subType) {
    // Keeps the default undo text and leaves `fill` empty; RunValueKind supplies it before the
    // kind runs.
    ChamferKind kind;
    kind.prompt = kDistancePrompt;
    kind.attachedPrompt = kDistanceAttached;
    kind.subType = subType;
    return kind;
}

// Serves both the single distance and angle kind and the one with values at each end; the option
// given to RunValueKind tells their features apart.
ChamferKind AngleKind() {
    ChamferKind kind;
    kind.prompt = kAnglePrompt;
    kind.attachedPrompt = kAngleAttached;
    kind.undo = kAngleUndo;
    kind.subType = CHAMFER_SUB_ANGLE;
    return kind;
}

// The kinds whose feature keeps its typed values from value1 on and the
// picked edge's id in value5 (after its option, where it has one), then
// takes its records: the bar handler set and the kind run.
void RunValueKind(EditBarCallback handler, ChamferKind kind, std::optional<int16_t> option,
                  std::vector<double*> values, int16_t (*records)(EntData*, SolidClass*)) {
    // The caller has already shown its values, so the handler is set on a bar that has its fields.
    EditBar_Setup(std::move(handler), true);
    // `values` holds pointers to the globals, so each feature takes what the bar holds when it is
    // made, not what held when the kind started. The pointers must therefore outlive the loop, as
    // globals do.
    kind.fill = [option, values, records](EntData* source, SolidClass* f) {
        if (option)
            f->data.S2 = *option;
        double* const fields[] = {&f->data.D1, &f->data.D2, &f->data.D3, &f->data.D4};
        // At most four values are copied, which keeps D5 free for the picked id. With distances 2
        // and 3, D1 becomes 2 and D2 becomes 3, while D3 and D4 are left as they were.
        for (size_t i = 0; i < std::min(values.size(), std::size(fields)); ++i)
            *fields[i] = *values[i];
        f->data.D5 = PickedId();
        // Runs last, once the option and values are in the feature.
        records(source, f);
    };
    RunKind(kind);
}

// The gathered edges and, where asked, their orientation.
struct Gathered {
    EdgeIdSet edges;
    EdgeReversedMap reversed;
};

// Without `orient` the map stays empty, which saves the loop search for the equal chamfer, whose
// single distance needs no direction.
Gathered Gather(EntData* source, bool orient) {
    Gathered g;
    soltool_GatherPickedEdges(source, &g.edges);
    if (orient)
        soltool_OrientEdgeLoops(source, g.edges, &g.reversed);
    return g;
}

// The faces either side of an edge of the source (-1 where it has none).
std::pair<int32_t, int32_t> FacesOf(EntData* source, int32_t edge) {
    // Both start at -1 so that an edge without faces gives a defined pair even if the lookup fills
    // in nothing.
    int32_t f1 = -1, f2 = -1;
    soltool_EdgeFaces(source, edge, &f1, &f2);
    return {f1, f2};
}

// Each gathered edge's record, its option set from the edge's orientation
// round its face loop before `write` writes the values; 1.
template <class Write>
int16_t OrientedRecords(EntData* source, SolidClass* feature, Write write) {
    // A feature of another class gets no records, yet the result is still 1, so the return value
    // does not tell whether anything was written.
    auto* blend = dynamic_cast<BlendSolidClass*>(feature);
    if (blend == nullptr)
        return 1;
    Gathered g = Gather(source, true);
    // One record per distinct edge: an edge picked itself and again through its face is in the set
    // once.
    for (int32_t e : g.edges) {
        // The option tells which way the edge runs in its loop, so that unequal values fall the
        // same way along a chain of edges. Without it, neighbours stored in opposite directions
        // would get the same option.
        blend->SetEdgeOption(e, g.reversed[e] ? 1 : 0);
        write(blend, e);
    }
    return 1;
}

// The second value may be a distance or an angle; the feature's sub type and option tell which,
// not the record call.
int16_t TwoValueRecords(EntData* source, SolidClass* feature, double first, double second) {
    return OrientedRecords(source, feature, [&](BlendSolidClass* blend, int32_t e) {
        const auto [f1, f2] = FacesOf(source, e);
        blend->SetEdgeBlend2(e, f1, f2, first, second, gBlendChain);
    });
}

// Unlike the two-value form, this passes neither the faces nor the chain flag.
int16_t FourValueRecords(EntData* source, SolidClass* feature, double a, double b, double c, double d) {
    return OrientedRecords(source, feature,
                           [&](BlendSolidClass* blend, int32_t e) { blend->SetEdgeValues(e, a, b, c, d); });
}

void RunChosenKind() {
    // The constant family has numbers 0 to 3 and the varying family 256 to 260, matching the
    // counts 4 and 5 in kFamilies. A new kind needs its case here as well as a larger count there;
    // an unknown number runs nothing.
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
}

}  // namespace

// ---- record writers ----

int16_t soltool_AddEqualChamferRecords(EntData* source, SolidClass* feature) {
    // Writes the same distance for each edge and sets no edge option, so no orientation is worked
    // out.
    auto* blend = dynamic_cast<BlendSolidClass*>(feature);
    if (blend == nullptr)
        return 1;
    for (int32_t e : Gather(source, false).edges) {
        const auto [f1, f2] = FacesOf(source, e);
        blend->SetEdgeBlend(e, f1, f2, gChamferDist1, gBlendChain);
    }
    return 1;
}

int16_t soltool_AddTwoDistanceRecords(EntData* source, SolidClass* feature) {
    return TwoValueRecords(source, feature, gChamferDist1, gChamferDist2);
}

int16_t soltool_AddDistanceAngleRecords(EntData* source, SolidClass* feature) {
    return TwoValueRecords(source, feature, gChamferDist1, gChamferAngle1);
}

// Passes the same two globals as the two-distance writer; the feature's sub type, set by the kind,
// is what sets the two apart.
int16_t soltool_AddTwoEndsRecords(EntData* source, SolidClass* feature) {
    return TwoValueRecords(source, feature, gChamferDist1, gChamferDist2);
}

int16_t soltool_AddFourDistanceRecords(EntData* source, SolidClass* feature) {
    return FourValueRecords(source, feature, gChamferDist1, gChamferDist2, gChamferDist3, gChamferDist4);
}

// The order is distance, angle, distance, angle, the same as in the bar and in D1 to D4; changing
// it in one place would mix lengths with angles.
int16_t soltool_AddDistanceAngleEndRecords(EntData* source, SolidClass* feature) {
    return FourValueRecords(source, feature, gChamferDist1, gChamferAngle1, gChamferDist2, gChamferAngle2);
}

// ---- the bars ----

void soltool_LoadChamferBar(SolidClass* feature) {
    // Without a feature the bar offers the values for the next chamfer. With one it shows the
    // feature's own fields, and the globals are left alone.
    double first = gChamferDist1, second = gBlendSecondValue;
    if (feature != nullptr) {
        first = feature->data.D1;
        // The equal-distance kind keeps its second value in value6.
        const bool equal = feature->IsSubType() == CHAMFER_SUB_KINDS && feature->data.S2 == 0;
        // The sub type alone is not enough, since the two-distance kind shares it with option 20.
        // Option 0 reads D6, option 20 reads D2, so any further kind of this sub type needs an
        // option other than 0.
        second = equal ? feature->data.D6 : feature->data.D2;
    }
    Show({IString_Text(kDist1), IString_Text(kSecond)}, {first, second}, {EDITBAR_LENGTH, EDITBAR_LENGTH});
}

void soltool_LoadTwoEndsChamferBar() {
    ShowTwoDistances();
}

int16_t soltool_EqualChamferBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    // Just the first value is tested, so the second may be 0. The target here can also be a
    // feature being edited, where the other handlers look only at the one attached to the bar.
    return TakeValues(texts, live, {&gChamferDist1, &gBlendSecondValue}, 1, false, soltool_EditedOrAttached,
                      soltool_LoadChamferBar);
}

int16_t soltool_TwoDistanceBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    return TakeValues(texts, live, {&gChamferDist1, &gChamferDist2}, 2, false, soltool_BarFeature,
                      ShowTwoDistancesOf);
}

int16_t soltool_DistanceAngleBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    // The distance alone is tested and may equal BLEND_TINY; the angle is taken as typed, without
    // its sign.
    return TakeValues(texts, live, {&gChamferDist1, &gChamferAngle1}, 1, true, soltool_BarFeature,
                      ShowDistanceAngle);
}

int16_t soltool_CornerChamferBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    return TakeValues(texts, live, {&gChamferDist1}, 1, false, soltool_BarFeature, ShowCorner);
}

int16_t soltool_TwoEndsChamferBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    return TakeValues(texts, live, {&gChamferDist1, &gChamferDist2}, 2, false, soltool_BarFeature,
                      ShowTwoDistancesOf);
}

int16_t soltool_FourDistanceBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    return TakeValues(texts, live, {&gChamferDist1, &gChamferDist2, &gChamferDist3, &gChamferDist4}, 4, false,
                      soltool_BarFeature, ShowFourDistances);
}

int16_t soltool_DistanceAngleEndsBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t,
                                            int16_t live) {
    // All four fields are tested, so here an angle below BLEND_TINY is refused as well, unlike in
    // the single distance and angle kind.
    return TakeValues(texts, live, {&gChamferDist1, &gChamferAngle1, &gChamferDist2, &gChamferAngle2}, 4,
                      true, soltool_BarFeature, ShowDistanceAngleEnds);
}

// ---- the kinds ----

void soltool_ChamferEqual() {
    soltool_LoadChamferBar(nullptr);
    EditBar_Setup(soltool_EqualChamferBarHandler, true);
    ChamferKind kind;
    kind.prompt = kDistancePrompt;
    kind.fill = [](EntData* source, SolidClass* f) {
        // Option 0 is what soltool_LoadChamferBar looks for when it reads the second value from
        // D6, so the two must change together.
        f->data.S2 = 0;
        f->data.D1 = gChamferDist1;
        f->data.D5 = PickedId();
        f->data.D6 = gBlendSecondValue;
        soltool_AddEqualChamferRecords(source, f);
    };
    RunKind(kind);
}

void soltool_ChamferTwoDistances() {
    ShowTwoDistances();
    // The option 20 separates this feature from the equal chamfer, which has the same sub type.
    RunValueKind(soltool_TwoDistanceBarHandler, DistanceKind(CHAMFER_SUB_KINDS), 20,
                 {&gChamferDist1, &gChamferDist2}, soltool_AddTwoDistanceRecords);
}

void soltool_ChamferDistanceAngle() {
    ShowDistanceAngle(nullptr);
    // This kind leaves the option as the new feature has it.
    RunValueKind(soltool_DistanceAngleBarHandler, AngleKind(), std::nullopt,
                 {&gChamferDist1, &gChamferAngle1}, soltool_AddDistanceAngleRecords);
}

void soltool_ChamferCorner() {
    ShowCorner(nullptr);
    EditBar_Setup(soltool_CornerChamferBarHandler, true);
    ChamferKind kind;
    kind.subElements = 1;
    kind.prompt = kCornerPrompt;
    // No options dialog for corners, so RunKind clears the control hook for this kind.
    kind.options = false;
    kind.fill = [](EntData* source, SolidClass* f) {
        // The first point of the first pick is handed on as the corner's position, and no edge id
        // is kept in D5.
        soltool_AddCornerRecords(source, f, Item(0).Point(0), gChamferDist1);
        f->data.S2 = 21;
        f->data.D1 = gChamferDist1;
    };
    RunKind(kind);
}

void soltool_ChamferTwoEnds() {
    soltool_LoadTwoEndsChamferBar();
    EditBar_Setup(soltool_TwoEndsChamferBarHandler, true);
    // Clears the stored Control state before the loop, so a press recorded earlier does not carry
    // over into this kind.
    if (AppState* state = app_State())
        state->KeyState(KEY_CONTROL_STATE) = 0;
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
        // Stored the other way round from the global: S4 is 1 when chaining is off and 0 when it
        // is on.
        f->data.S4 = gBlendChain == 0 ? 1 : 0;
    };
    {
        // Holds for the whole run of the kind and ends with this block, before the selection is
        // cleared below.
        const SolBarKeepsEntity keep;
        RunKind(kind);
    }
    soltool_BlendClearSelection();
}

void soltool_ChamferFourDistances() {
    ShowFourDistances(nullptr);
    RunValueKind(soltool_FourDistanceBarHandler, DistanceKind(CHAMFER_SUB_VARYING), 30,
                 {&gChamferDist1, &gChamferDist2, &gChamferDist3, &gChamferDist4},
                 soltool_AddFourDistanceRecords);
}

void soltool_ChamferDistanceAngleEnds() {
    ShowDistanceAngleEnds(nullptr);
    RunValueKind(soltool_DistanceAngleEndsBarHandler, AngleKind(), 40,
                 {&gChamferDist1, &gChamferAngle1, &gChamferDist2, &gChamferAngle2},
                 soltool_AddDistanceAngleEndRecords);
}

void soltool_ChamferByPoints() {
    Show({IString_Text(kPointValue)}, {gBlendRadius}, {EDITBAR_LENGTH});
    EditBar_Setup(soltool_PointRadiusBarHandler, true);
    soltool_ClearControlShiftStamp();
    soltool_SetControlHook(soltool_ChamferOptionsKey);
    // A loop of its own, because points are tracked along the picked edges between the pick and
    // the creation, which RunKind has no step for.
    while (gLeaveTool == 0) {
        PickRequest request = soltool_BlendRequest(PICK_SUB_EDGES, kMostPicks, true, false);
        if (!soltool_BlendPick(request, kPointsPrompt))
            continue;
        soltool_DrawEdgeChain(Item(0).entity, Item(0).FirstId());
        // Paired with the call with false further down, which is reached whether or not a blend
        // was made; leaving the round between the two would keep the edges held.
        soltool_KeepPickedEdges(true);
        const std::vector<Pt3D> points = soltool_TrackRadiusPoints();
        // gLeaveTool is read again because the user may leave while placing points. Leaving, or
        // placing none, makes no blend, even if the radius table has entries.
        const bool made = gLeaveTool == 0 && !points.empty() &&
                          soltool_MakePointRadiusBlend(points, soltool_RadiusTable(), CHAMFER_SUB_KINDS) != 0;
        soltool_KeepPickedEdges(false);
        if (!made)
            soltool_BlendClearSelection();
        // Redraws after a failed round too, as the chain and points drawn during it would
        // otherwise stay on screen.
        if (gCurView != nullptr)
            view_Redraw(gCurView, 1, 1, 0, nullptr);
    }
    // The table outlives a single round, so it is emptied here to keep this run's radii out of the
    // next one.
    soltool_RadiusTable().clear();
    soltool_EndBlendKind();
}

void soltool_ChamferFixedWidth() {
    soltool_StartWidthKind();
    while (gLeaveTool == 0) {
        PickRequest request = soltool_BlendRequest(PICK_SUB_EDGES | PICK_SUB_FACES, kMostPicks, true, false);
        EntData* source = nullptr;
        BlendSolidClass* feature = nullptr;
        if (!soltool_BlendPick(request, kWidthPrompt) || !NewFeature(&source, &feature))
            continue;
        // Each pick is written as its own record straight from the selection, without the
        // gathering and orientation the other kinds use.
        for (int32_t i = 0; i < Items(); ++i) {
            const int32_t id = Item(i).FirstId();
            const auto [f1, f2] = FacesOf(source, id);
            feature->SetEdgeBlend(id, f1, f2, gBlendRadius, gBlendChain);
        }
        if (gBlendChain != 0)
            soltool_DrawEdgeChain(source, Item(0).FirstId());
        feature->SetSubType(CHAMFER_SUB_KINDS);
        feature->data.S3 = gBlendRemoteInts;
        feature->data.D1 = gBlendRadius;
        // The unused values are set to zero explicitly, so the feature holds no leftover second or
        // third value.
        feature->data.D2 = feature->data.D3 = 0.0;
        feature->data.S2 = 51;
        BlendCreation c;
        c.feature = feature;
        c.source = source;
        c.undoText = BLEND_TEXT_UNDO;
        if (soltool_CreateBlendFeature(c) == nullptr)
            soltool_BlendClearSelection();
    }
    soltool_EndBlendKind();
}

// ---- the tool ----

void soltool_ShowChamferOptionBar() {
    soltool_ShowFamilyBar(kFamilyBar);
}

void soltool_ReadChamferOptionBar() {
    soltool_ReadFamilyBar(kFamilyBar);
}

void soltool_RunChamfer() {
    soltool_RunFamilyTool(kFamilyBar, RunChosenKind);
}

void soltool_ResetBlendTools() {
    // Only the pointer is dropped; the feature itself is not deleted here.
    editedFeature = nullptr;
    soltool_RadiusTable().clear();
    soltool_SetBlendOptionsDialog(nullptr);
}
