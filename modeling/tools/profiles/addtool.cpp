// The add-on and cutout tools: a profile extruded against a solid picked
// first, added to it or cut from it; the add-on can also run up to a face of
// the solid (see prof_tools.h).
#include <cmath>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/ports/beep_port.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/profiles/prof_common.h"
#include "modeling/tools/profiles/prof_tools.h"
#include "modeling/tools/profiles/profile_frame.h"
#include "modeling/tools/solids/feature_step.h"
#include "modeling/tools/solids/solid_input.h"

namespace {

// Extrudes a picked profile against a picked solid, as an add-on or a cutout, one feature per pass
// until the leave flag is raised. Both run functions collect the target, profile and drag through
// PickInputs and build through MakeFeature; a FeatureKind carries what differs in sub-type, link
// and undo text. The feature just made is kept in a file-level pointer, and the next pass attaches
// it to the edit bar. Typed values then go through ApplyValues, which updates the shared tool
// values and changes the solid being edited or attached.
constexpr uint8_t kDefaultExtent = 1;
constexpr uint8_t kUpToFace = 2;
constexpr int16_t kFaceSecondPrompt = 2;
constexpr int16_t kFeatureMode = 4;
constexpr uint32_t kAddTargetPrompt = 1045, kAddProfilePrompt = 1046;
constexpr uint32_t kAddDragToFace = 1047, kAddDrag = 1048;
constexpr uint32_t kCutTargetPrompt = 1051, kCutProfilePrompt = 1052, kCutDrag = 1053;

struct FeatureKind {
    uint8_t subType;
    uint8_t linkType;
    uint32_t undoText;
};
constexpr FeatureKind kAddOn{PROFTOOL_ADDON_SUBTYPE, LINK_SOLID_ADDON, ADDON_TEXT_UNDO};
constexpr FeatureKind kCutout{PROFTOOL_CUTOUT_SUBTYPE, LINK_SOLID_CUTOUT, CUTOUT_TEXT_UNDO};

// These only point at the feature made last. Each run clears its own pointer at the start, and a
// failed MakeFeature sets it to null, so Attach then has nothing to offer.
SolidClass* g_lastAddOn = nullptr;
SolidClass* g_lastCutout = nullptr;

void Attach(SolidClass* last) {
    // A feature deleted since it was made is no longer live and must not be attached for editing.
    if (last != nullptr && last->Flags().DeleteState() == ENT_LIVE)
        EditBar_AttachSelected(last);
}

// One solid of the model picked (none when the user gave none or left).
EntData* PickTarget(uint32_t prompt) {
    if (gSelect == nullptr)
        return nullptr;
    // The filter and the counts are set on a copy, so the selection's own mask keeps its settings
    // for other tools.
    PickRequest request = gSelect->SelectionMask;
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_ONLY);
    request.minimumCount = 1;
    request.maximumCount = 1;
    drawtool_Status(1, prompt);
    // The leave flag is tested even after a successful pick, because the tool can be left while
    // the pick runs.
    if (!pick_PickEntities(*gSelect, request, false) || gLeaveTool != 0)
        return nullptr;
    return proftool_FirstSelected();
}

void ShowTypeField() {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    bar->Reset();
    const std::string label = IString_Text(PROFTOOL_TEXT_TYPE_LABEL);
    // The choice sits in field 0, the one ReadTypeField reads back.
    bar->SetField(ENTRYBAR_CHOICE, 0, 1, gProtrudeType, ADDON_EXTENT_LIST, label.c_str(), "");
    bar->ClearFocus();
    bar->Draw();
}

void ReadTypeField() {
    // Starts from the current type, so without a bar the type only passes through the clamp.
    double value = gProtrudeType;
    if (gDataEntryBar != nullptr)
        gDataEntryBar->GetField(0, &value, nullptr);
    gProtrudeType = addtool_ClampExtent(static_cast<uint8_t>(std::trunc(value)));
}

// The target, the profile (the third step taken) and the dragged vector;
// false, the profile released, when any is missing.
bool PickInputs(uint32_t targetPrompt, uint32_t profilePrompt, bool addOn, EntData** target,
                EntData** profile, Pt3D* vector, int32_t* faceId) {
    *faceId = 0;
    *profile = nullptr;
    *target = PickTarget(targetPrompt);
    bool ok = false;
    if (*target != nullptr) {
        drawtool_Status(1, profilePrompt);
        PickRequest request;
        int32_t profileFace = 0;
        if (profile_Pick(&request, profile, &profileFace, 1, 1) != 0) {
            profile_LinkSelection(*profile, nullptr);
            uint32_t dragPrompt = addOn ? kAddDrag : kCutDrag;
            if (addOn) {
                // The type is read only now, since the user may have changed it while picking the
                // target and the profile. It decides whether a face is asked for before the drag.
                ReadTypeField();
                if (gProtrudeType == kUpToFace) {
                    // A pick ended without a face raises the leave flag: the drag ends at once.
                    *faceId = soltool_PickFaceOfSolid(*target, kFaceSecondPrompt);
                    // Face 0 means none was picked, and the ordinary drag prompt then stays.
                    if (*faceId != 0)
                        dragPrompt = kAddDragToFace;
                }
            }
            // A drag of zero length counts as no drag: MakeFeature needs a direction it can
            // normalize.
            if (proftool_DragVector(dragPrompt, vector) && vector->Length() > 0.0)
                ok = true;
            else
                profile_Release(*profile);
        }
    }
    if (!profile_TakeMarkersShown())
        proftool_ClearSelection();
    return ok && gLeaveTool == 0;
}

// The feature made and kept with the profile made for it, or null (nothing left behind).
SolidClass* MakeFeature(const FeatureKind& kind, EntData* target, EntData* profile, const Pt3D& vector,
                        double draft, int32_t faceId, bool storeFace) {
    auto* feature = new (std::nothrow) SolidClass();
    if (feature == nullptr) {
        profile_Release(profile);
        return nullptr;
    }
    feature->SetSubType(kind.subType);
    feature->data.S1 = 0;
    // The vector is stored as a length and a unit direction: (0, 3, 4) becomes D1 = 5 with D5 to
    // D7 = (0, 0.6, 0.8). The run functions multiply them again for the bar.
    feature->data.D1 = vector.Length();
    feature->data.D2 = draft;
    Pt3D unit = vector;
    unit.Normalize();
    feature->data.D5 = unit.x;
    feature->data.D6 = unit.y;
    feature->data.D7 = unit.z;
    // A cutout keeps -1 here. An add-on replaces it with the face picked, or with 0 when it has
    // none, and only a real face is also set as the reference face.
    feature->data.L1 = -1;
    if (storeFace) {
        feature->data.L1 = faceId;
        // The kernel sweeps up to the face named here.
        if (faceId > 0)
            feature->RefFace1() = faceId;
    }
    feature->data.S1 = kFeatureMode;
    SolFeatureRequest request;
    request.feature = feature;
    request.parent = target;
    request.parentLinkType = kind.linkType;
    // The target and the profile are tied to the feature by the same link type, the target as
    // parent and the profile as input.
    request.inputs.push_back({profile, kind.linkType, SOLTOOL_LINK_INPUT});
    // Only a profile the tool made itself is reported as created along with the feature; one that
    // was already in the model is not new.
    if (profile_MadeByTool(profile))
        request.alsoCreated.push_back(profile);
    request.undoText = kind.undoText;
    SolidClass* kept = soltool_MakeFeature(request);
    // The request took the feature over, so only the profile is left to release when nothing was
    // kept.
    if (kept == nullptr)
        profile_Release(profile);
    return kept;
}

// The vector value handler of both tools.
void ApplyValues(const EditBarTexts& texts, int16_t field, int16_t live, uint32_t undoText,
                 double* toolDraft) {
    ProfToolValues& v = proftool_Values();
    // Fields 0 to 2 are the vector, 3 the length and 4 the draft angle.
    const auto f = proftool_Read(texts);
    const Pt3D typed(f[0], f[1], f[2]);
    const double length = f[3], angle = f[4];
    // Remembered before the checks below, so live calls count too and the next run starts by
    // showing this vector.
    v.vector = typed;
    v.length = length;
    *toolDraft = angle;
    // A right angle cannot serve as a draft. Both the bar and the remembered draft go back to 0,
    // while the vector and the length stay as typed.
    if (proftool_IsRightAngle(angle)) {
        proftool_ShowVectorFields(typed, length, 0.0, PROFTOOL_TEXT_DRAFT, PROFTOOL_KIND_ANGLE);
        *toolDraft = 0;
        proftool_Message(PROFTOOL_TEXT_BAD_DIRECTION, PROFTOOL_TEXT_TITLE);
        return;
    }
    // A zero length is an error only when the length field itself was edited; a vector of no
    // length is refused whichever field was edited, as it gives no direction.
    if (typed.Length() < PROFTOOL_ZERO || (field == 3 && length == 0.0)) {
        beep_Port().win_Beep();
        return;
    }
    if (live != 0)
        return;
    // A solid opened for editing comes before the one attached by the last pass. With neither, the
    // values are only remembered.
    SolidClass* target = proftool_EditingSolid();
    if (target == nullptr)
        target = proftool_AttachedSolid(false);
    if (target == nullptr)
        return;
    // Editing the length or the draft keeps the typed length, while editing a vector part takes
    // the length of the vector. With (0, 3, 4) and length 10, field 3 or 4 gives 10 and field 0
    // gives 5; the direction comes from the vector in each case.
    const double newLength = field == 3 || field == 4 ? length : typed.Length();
    v.length = newLength;
    Pt3D unit = typed;
    unit.Normalize();
    // If the change goes through, the bar shows the vector scaled to the new length, so (0, 3, 4)
    // with length 10 reads (0, 6, 8). If it does not, the bar returns to the values the solid
    // holds.
    if (proftool_ChangeSolid(target, undoText, [&](SolidClass& s) {
            s.data.D1 = newLength;
            s.data.D2 = angle;
            s.data.D5 = unit.x;
            s.data.D6 = unit.y;
            s.data.D7 = unit.z;
        }))
        extrudetool_ShowValues(unit * newLength, angle);
    else
        proftool_ShowSolidValues(*target);
}

}  // namespace

uint8_t addtool_ClampExtent(uint8_t extent) {
    // Values other than 1 and 2 fall back to 1, so a type of 0 or 3 never reaches the choice field
    // or the face test.
    return extent == 1 || extent == 2 ? extent : kDefaultExtent;
}

void addtool_Run() {
    ProfToolScope scope;
    ProfToolValues& v = proftool_Values();
    extrudetool_ShowValues(v.vector, v.addOnDraft);
    EditBar_SetActiveField(3);
    proftool_Setup(addtool_OnValues);
    // Without this the first pass would attach the add-on of an earlier run.
    g_lastAddOn = nullptr;
    gProtrudeType = addtool_ClampExtent(gProtrudeType);
    while (gLeaveTool == 0) {
        ShowTypeField();
        Attach(g_lastAddOn);
        EntData *target = nullptr, *profile = nullptr;
        Pt3D vector;
        int32_t faceId = 0;
        if (PickInputs(kAddTargetPrompt, kAddProfilePrompt, true, &target, &profile, &vector, &faceId)) {
            // The draft is read when the feature is made, so one typed during the picking already
            // applies.
            g_lastAddOn = MakeFeature(kAddOn, target, profile, vector, v.addOnDraft, faceId, true);
            if (g_lastAddOn != nullptr) {
                // Taken back from the feature, so the remembered values and the bar agree with
                // what was kept.
                v.length = g_lastAddOn->data.D1;
                v.addOnDraft = g_lastAddOn->data.D2;
                const SolidClass& s = *g_lastAddOn;
                extrudetool_ShowValues(Pt3D(s.data.D5, s.data.D6, s.data.D7) * s.data.D1, s.data.D2);
            }
        }
        // Read before the next pass resets the bar. Otherwise a type chosen in a pass that stopped
        // before the drag would be lost.
        ReadTypeField();
        input_CheckCancel();
    }
    if (gDataEntryBar != nullptr)
        gDataEntryBar->Close();
}

void cutouttool_Run() {
    ProfToolScope scope;
    ProfToolValues& v = proftool_Values();
    extrudetool_ShowValues(v.vector, v.cutoutDraft);
    EditBar_SetActiveField(3);
    proftool_Setup(cutouttool_OnValues);
    g_lastCutout = nullptr;
    while (gLeaveTool == 0) {
        Attach(g_lastCutout);
        EntData *target = nullptr, *profile = nullptr;
        Pt3D vector;
        int32_t faceId = 0;
        if (PickInputs(kCutTargetPrompt, kCutProfilePrompt, false, &target, &profile, &vector, &faceId)) {
            // A cutout has no extent choice, so no face is passed on and L1 stays at -1.
            SolidClass* made = MakeFeature(kCutout, target, profile, vector, v.cutoutDraft, 0, false);
            g_lastCutout = made;
            if (made != nullptr)
                extrudetool_ShowValues(Pt3D(made->data.D5, made->data.D6, made->data.D7) * made->data.D1,
                                       made->data.D2);
        }
    }
}

int16_t addtool_OnValues(const EditBarTexts& texts, const uint8_t* /*kinds*/, int16_t field, int16_t live) {
    // Each tool passes its own draft, so an angle typed for add-ons leaves the cutout's alone. The
    // vector and the length are shared by both.
    ApplyValues(texts, field, live, ADDON_TEXT_CHANGE, &proftool_Values().addOnDraft);
    return 1;
}

int16_t cutouttool_OnValues(const EditBarTexts& texts, const uint8_t* /*kinds*/, int16_t field,
                            int16_t live) {
    ApplyValues(texts, field, live, CUTOUT_TEXT_CHANGE, &proftool_Values().cutoutDraft);
    return 1;
}
