// The extrude tool: a profile pushed along a direction by a length, with a
// draft; methods 1 to 4 (the profile's normal, a dragged vector, a dragged
// vector with a target, the normal again), method 5 the thin extrusion (see
// prof_tools.h).
#include <cmath>

#include "modeling/acis/session/fingerprints.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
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
#include "modeling/tools/profiles/profile_drag.h"
#include "modeling/tools/profiles/profile_frame.h"

namespace {

// Turns a picked or selected profile into an extruded solid, and pushes typed values into an
// existing one. extrudetool_Run dispatches the chosen method; extrudetool_RunMethod then makes one
// solid a pass, going from profile to vector to Solid_MakeExtrusion to Finish. Typed values come
// in through extrudetool_OnValues and either change the target solid or build a new one in
// extrudetool_MakeFromValues. That second route sets gLeaveTool to PROFTOOL_LEAVE_NEW_SOLID, and
// TakeNewSolid sets it back to 0 so the loop goes on. Both routes share the remembered
// proftool_Values().
constexpr uint8_t kDefaultMethod = 2;
// Indexed by the method number, so the order is fixed: method 3 shows 5218. Slot 0 serves a method
// outside 1 to 4.
constexpr uint32_t kPrompts[] = {1035, 5217, 1035, 5218, 5219};
constexpr uint32_t kDragPrompt = 1036;
constexpr uint32_t kTargetPrompt = 4747;
constexpr uint32_t kTitleOne = 1;
// A dragged vector shorter than this, or this close to the profile's plane, has no use.
constexpr double kShortest = 0.0001;

// The solid made last, attached to the edit bar at the start of the next pass. It may have been
// deleted in between, so its delete state is tested before use.
SolidClass* g_current = nullptr;

// These two methods take the direction from the profile's plane and the length from the remembered
// value; the others take both from a drag.
bool NormalMethod(int16_t method) {
    return method == 1 || method == 4;
}

// The target of method 3: a solid or surface picked, or none when the user
// ends the pick without one (Enter, or a click on nothing).
EntData* PickTarget() {
    if (gSelect == nullptr)
        return nullptr;
    PickRequest request = gSelect->SelectionMask;
    // The solid filter comes first and the surface filter is added to it, so both types can be
    // picked.
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
    // With a minimum of 0 the pick may end empty; the result is then null and the extrusion is
    // made without a target.
    request.minimumCount = 0;
    request.maximumCount = 1;
    request.selectionValue = 1;
    // The profile's entities are not the target.
    proftool_ClearSelection();
    drawtool_Status(1, kTargetPrompt);
    if (!pick_PickEntities(*gSelect, request, false) || gLeaveTool != 0)
        return nullptr;
    // Relies on the selection having been cleared before the pick: otherwise the first live entity
    // could be one of the profile's.
    return proftool_FirstSelected();
}

// Links the inputs before proftool_KeepSolid, because the update in there reads the profile from
// the links. On false the solid is already destroyed and the profile released, so the caller must
// touch neither.
bool Finish(SolidClass* solid, EntData* profile, EntData* target, const Pt3D& vector) {
    link_Add(profile, solid, LINK_SOLID_EXTRUDE_VEC, 0, 1);
    if (target != nullptr)
        link_Add(target, solid, LINK_SOLID_EXTRUDE_VEC, 0, 1);
    if (!proftool_KeepSolid(solid, profile, EXTRUDE_TEXT_UNDO))
        return false;
    extrudetool_ShowValues(vector, proftool_Values().draftAngle);
    return true;
}

// Picks up a solid that typed values made during the pass. proftool_KeepSolid appended it to the
// model, so it is looked for at the tail. Any other leave code stays as it is and ends the loop.
void TakeNewSolid() {
    if (gLeaveTool != PROFTOOL_LEAVE_NEW_SOLID)
        return;
    EntData* tail = ModelList != nullptr ? ModelList->TailEntity() : nullptr;
    g_current = tail != nullptr && tail->Type() == ENT_SOLID ? dynamic_cast<SolidClass*>(tail) : nullptr;
    gLeaveTool = 0;
}

}  // namespace

// Keeps 1 to 5 and turns anything else into method 2, so 0 and 6 both give 2.
uint8_t extrudetool_ClampMethod(uint8_t method) {
    return method >= 1 && method <= 5 ? method : kDefaultMethod;
}

// Returns a solid with neither links nor a place in the model; the caller links it and hands it to
// proftool_KeepSolid. Null means no memory, and the profile is then still the caller's to release.
SolidClass* Solid_MakeExtrusion(int32_t faceId, Pt3D vector) {
    auto* solid = new (std::nothrow) SolidClass();
    if (solid == nullptr)
        return nullptr;
    solid->SetSubType(PROFTOOL_EXTRUDE_SUBTYPE);
    // The length must be read before Normalize, which loses it. A vector (0, 3, 4) gives D1 = 5
    // and the direction (0, 0.6, 0.8) in D5 to D7.
    solid->data.D1 = vector.Length();
    solid->data.D2 = proftool_Values().draftAngle;
    // The profile's face id is not kept: the rebuild reads the profile from the links.
    (void)faceId;
    solid->data.L1 = 0;
    vector.Normalize();
    solid->data.D5 = vector.x;
    solid->data.D6 = vector.y;
    solid->data.D7 = vector.z;
    return solid;
}

// Besides filling the fields, this overwrites the remembered vector and length. The length is
// taken from the vector, so (0, 0, 2) sets it to 2 whatever it was before. The angle is only
// shown, not remembered.
void extrudetool_ShowValues(const Pt3D& vector, double angle) {
    ProfToolValues& v = proftool_Values();
    v.vector = vector;
    v.length = vector.Length();
    proftool_ShowVectorFields(vector, v.length, angle, PROFTOOL_TEXT_DRAFT, PROFTOOL_KIND_ANGLE);
}

// Answers 1 to go on and 0 after telling the user. Without a draft, or when the pick is neither
// solid nor surface, the face is not looked at.
int16_t extrudetool_CheckDraftFace(EntData* picked, int32_t faceId) {
    if (proftool_Values().draftAngle == 0.0)
        return 1;
    if (picked == nullptr || (picked->Type() != ENT_SOLID && picked->Type() != ENT_ASURF))
        return 1;
    Pt3D point, axis;
    double n1 = 0, n2 = 0;
    int32_t count = 0;
    const int16_t kind = GEI_GetFaceCenterAndAxis(picked, faceId, &point, &axis, &n1, &n2, &count);
    if (kind != 0 && kind != 1) {
        proftool_Message(PROFTOOL_TEXT_DRAFT_FACE, PROFTOOL_TEXT_TITLE);
        return 0;
    }
    return 1;
}

// Only method 2 is tested here. A drag that failed arrives as a zero vector and is refused by the
// length test.
int16_t extrudetool_CheckDirection(EntData* profile, const Pt3D& vector, int16_t method) {
    if (method != 2)
        return 1;
    bool refused = vector.Length() < kShortest;
    Pt3D normal;
    // Without a plane normal only the length counts. With normal (0, 0, 1), a drag along (1, 0, 0)
    // gives the product 0 and is refused, while (0, 0.6, 0.8) gives 0.8 and passes.
    if (!refused && profile_PlaneNormal(profile, 0, &normal)) {
        Pt3D unit = vector;
        unit.Normalize();
        refused = std::fabs(unit * normal) < kShortest;
    }
    if (!refused)
        return 1;
    proftool_Message(PROFTOOL_TEXT_BAD_DIRECTION, kTitleOne);
    return 0;
}

void extrudetool_Run() {
    // Declared first so that it is destroyed last: the value handler goes and the bar's mode comes
    // back on every return.
    ProfToolScope scope;
    ProfToolValues& v = proftool_Values();
    extrudetool_ShowValues(v.vector, v.draftAngle);
    EditBar_SetActiveField(3);
    proftool_Setup(extrudetool_OnValues);
    LastExtrudeSelect = extrudetool_ClampMethod(LastExtrudeSelect);
    DataEntryBar* bar = gDataEntryBar;
    if (bar != nullptr) {
        bar->Reset();
        const std::string label = IString_Text(PROFTOOL_TEXT_TYPE_LABEL);
        bar->SetField(ENTRYBAR_CHOICE, 0, 1, LastExtrudeSelect, EXTRUDE_METHOD_LIST, label.c_str(), "");
        bar->ClearFocus();
        bar->Draw();
    }
    while (gLeaveTool == 0) {
        if (bar != nullptr) {
            bar->Draw();
            // Preset with the current method, so a field that yields no value leaves the choice
            // unchanged.
            double value = LastExtrudeSelect;
            bar->GetField(0, &value, nullptr);
            LastExtrudeSelect = extrudetool_ClampMethod(static_cast<uint8_t>(std::trunc(value)));
        }
        if (LastExtrudeSelect == 5)
            thintool_RunMethod();
        else
            extrudetool_RunMethod(LastExtrudeSelect);
        // The method loop returns only with gLeaveTool set, so a further round with a newly chosen
        // method needs the flag back at 0 after this call.
        input_CheckCancel();
    }
    if (bar != nullptr)
        bar->Close();
}

void extrudetool_RunMethod(int16_t method) {
    ProfToolValues& v = proftool_Values();
    g_current = nullptr;
    extrudetool_ShowValues(v.vector, v.draftAngle);
    EditBar_SetActiveField(3);
    // The plane gives the direction here, so the three vector fields are locked and only length
    // and draft can be typed.
    if (NormalMethod(method))
        proftool_Setup(extrudetool_OnValues, {0, 1, 2});
    else
        proftool_Setup(extrudetool_OnValues);
    // While this is set, confirmed values with no target solid may build a new one from the
    // selection.
    v.pending = 1;
    while (gLeaveTool == 0) {
        int32_t faceId = 0;
        drawtool_Status(1, method >= 1 && method <= 4 ? kPrompts[method] : kPrompts[0]);
        // Attaching the last solid makes the next typed values change it instead of making
        // another.
        if (g_current != nullptr && g_current->Flags().DeleteState() == ENT_LIVE)
            EditBar_AttachSelected(g_current);
        PickRequest request;
        EntData* profile = nullptr;
        if (profile_Pick(&request, &profile, &faceId, 1, 1) != 0) {
            // Needs the selection as the pick left it, since the first selected entity is the one
            // whose face is examined.
            if (extrudetool_CheckDraftFace(proftool_FirstSelected(), faceId) == 0) {
                profile_Release(profile);
            } else {
                profile_LinkSelection(profile, nullptr);
                // This direction stays in use for methods 1 and 4 when the profile yields no plane
                // normal.
                Pt3D vector(1, 0, 0);
                if (NormalMethod(method)) {
                    Pt3D normal;
                    if (profile_PlaneNormal(profile, 0, &normal))
                        vector = normal;
                    if (vector.Length() >= PROFTOOL_ZERO)
                        Pt3D_WithLength(&vector, vector, v.length);
                } else if (!profile_DragOutOfPlane(kDragPrompt, profile, &vector)) {
                    vector = Pt3D(0, 0, 0);
                }
                EntData* target = nullptr;
                if (method == 3 && gLeaveTool == 0)
                    target = PickTarget();
                // Each way out that makes no solid releases the profile. The exception is a
                // failure inside Finish, where proftool_KeepSolid has already done so.
                if (gLeaveTool != 0 || extrudetool_CheckDirection(profile, vector, method) == 0) {
                    profile_Release(profile);
                } else if (SolidClass* solid = Solid_MakeExtrusion(faceId, vector)) {
                    // A dragged vector brings its own length; methods 1 and 4 keep the remembered
                    // one. This must precede the write to D1 below, which takes v.length.
                    if (!NormalMethod(method))
                        v.length = vector.Length();
                    solid->data.S2 = method;
                    solid->data.D1 = v.length;
                    solid->data.S1 = 1;
                    g_current = Finish(solid, profile, target, vector) ? solid : nullptr;
                } else {
                    profile_Release(profile);
                }
            }
        }
        // Each pass starts from an empty selection, so the next pass asks for a
        // new profile instead of taking the last one again.
        // A pass that showed open ends keeps its markers selected.
        if (!profile_TakeMarkersShown())
            proftool_ClearSelection();
        // Must run before the loop condition is tested again, or a solid made from typed values
        // would end the method.
        TakeNewSolid();
    }
    v.pending = 0;
    EditBar_Setup(nullptr, true);
}

int16_t extrudetool_OnValues(const EditBarTexts& texts, const uint8_t* /*kinds*/, int16_t field,
                             int16_t live) {
    extrudetool_ApplyValues(texts, field, live, EXTRUDE_TEXT_CHANGE);
    return 1;
}

namespace {

// The solid the typed values change: the one being edited, else the one
// attached to the edit bar.
SolidClass* TypedTarget() {
    // The edited solid wins over the attached one. The false argument also accepts a solid whose
    // attachment is not being shown.
    SolidClass* target = proftool_EditingSolid();
    return target != nullptr ? target : proftool_AttachedSolid(false);
}

// The fields back to the values in effect: the target's, else the
// remembered ones.
void ShowValuesInEffect() {
    const ProfToolValues& v = proftool_Values();
    if (const SolidClass* target = TypedTarget()) {
        // The solid keeps direction and length apart, so the fields need their product: (0, 0, 1)
        // with D1 = 5 shows (0, 0, 5). The remembered values are not touched, unlike in
        // extrudetool_ShowValues.
        const Pt3D unit(target->data.D5, target->data.D6, target->data.D7);
        proftool_ShowVectorFields(unit * target->data.D1, target->data.D1, target->data.D2,
                                  PROFTOOL_TEXT_DRAFT, PROFTOOL_KIND_ANGLE);
        return;
    }
    proftool_ShowVectorFields(v.vector, v.length, v.draftAngle, PROFTOOL_TEXT_DRAFT, PROFTOOL_KIND_ANGLE);
}

}  // namespace

void extrudetool_ApplyValues(const EditBarTexts& texts, int16_t field, int16_t live, uint32_t undoText) {
    ProfToolValues& v = proftool_Values();
    const auto f = proftool_Read(texts);
    const Pt3D typed(f[0], f[1], f[2]);
    const double length = f[3], angle = f[4];
    // Refuses drafts such as 90, -90 or 270 before the live test, so the message comes during
    // typing too. The vector and length are kept and the draft falls back to 0.
    if (proftool_IsRightAngle(angle)) {
        v.vector = typed;
        v.length = length;
        v.draftAngle = 0;
        proftool_ShowVectorFields(typed, length, 0.0, PROFTOOL_TEXT_DRAFT, PROFTOOL_KIND_ANGLE);
        proftool_Message(PROFTOOL_TEXT_BAD_DIRECTION, PROFTOOL_TEXT_TITLE);
        return;
    }
    if (typed.Length() < PROFTOOL_ZERO || (field == 3 && length == 0.0)) {
        beep_Port().win_Beep();
        // Nothing changes, the remembered values neither: the fields show the
        // values in effect again and, once confirmed, the user hears why.
        if (live == 0) {
            ShowValuesInEffect();
            if (field == 3 && length == 0.0)
                proftool_Message(EXTRUDE_TEXT_NO_LENGTH, PROFTOOL_TEXT_TITLE);
        }
        return;
    }
    // Live values are remembered but reach no solid; only a confirmed set goes past the next test.
    v.vector = typed;
    v.length = length;
    v.draftAngle = angle;
    if (live != 0)
        return;
    SolidClass* target = TypedTarget();
    // After an edit of the length or draft the length field rules and the vector gives only the
    // direction. Typing 8 over (0, 0, 5) gives 8 along (0, 0, 1). After an edit of a vector field
    // the length follows the vector.
    double newLength = field == 3 || field == 4 ? length : typed.Length();
    Pt3D unit = typed;
    unit.Normalize();
    // A negative length turns the extrusion round: it keeps a positive
    // length along the reversed direction, which the vector fields show,
    // and the status line says so.
    const bool turned = newLength < 0.0;
    // A typed length of -4 over (0, 0, 5) becomes 4 along (0, 0, -1).
    if (turned) {
        newLength = -newLength;
        unit = unit * -1.0;
    }
    if (target != nullptr) {
        v.length = newLength;
        const double draft = v.draftAngle;
        if (proftool_ChangeSolid(target, undoText, [&](SolidClass& s) {
                s.data.D1 = newLength;
                s.data.D2 = draft;
                s.data.D5 = unit.x;
                s.data.D6 = unit.y;
                s.data.D7 = unit.z;
            })) {
            extrudetool_ShowValues(unit * newLength, draft);
            if (turned)
                drawtool_Status(4, EXTRUDE_TEXT_TURNED);
        } else {
            // The change was refused, so the fields return to what the solid still holds.
            proftool_ShowSolidValues(*target);
        }
        return;
    }
    if (v.pending != 0) {
        // A unit vector is enough here, as extrudetool_MakeFromValues scales it by v.length and
        // then stores the full vector.
        v.vector = unit;
        v.length = newLength;
        extrudetool_MakeFromValues(v.draftAngle);
        // extrudetool_MakeFromValues returns nothing, so the leave code tells whether a solid was
        // really made.
        if (turned && gLeaveTool == PROFTOOL_LEAVE_NEW_SOLID)
            drawtool_Status(4, EXTRUDE_TEXT_TURNED);
    }
}

// Builds a solid from the current selection and the remembered vector and length. Nothing
// selected, or no profile in the selection, ends it quietly. The angle is only for display: the
// solid takes its draft from the remembered values.
void extrudetool_MakeFromValues(double angle) {
    if (proftool_Selected().empty())
        return;
    ProfToolValues& v = proftool_Values();
    EntData* profile = nullptr;
    int32_t faceId = 0;
    if (profile_FromSelection(&profile, &faceId, 0, 0) == 0)
        return;
    Pt3D vector;
    Pt3D_WithLength(&vector, v.vector, v.length);
    SolidClass* solid = Solid_MakeExtrusion(0, vector);
    if (solid == nullptr) {
        profile_Release(profile);
        return;
    }
    solid->data.S1 = 1;
    link_Add(profile, solid, LINK_SOLID_EXTRUDE_VEC, 0, 1);
    profile_LinkSelection(profile, nullptr);
    // The solid and profile are already disposed of on failure, and gLeaveTool stays as it was, so
    // the running pick goes on.
    if (!proftool_KeepSolid(solid, profile, EXTRUDE_TEXT_UNDO))
        return;
    extrudetool_ShowValues(vector, angle);
    EditBar_AttachSelected(solid);
    // Tells the running method that a solid has been made; TakeNewSolid answers it and clears the
    // code.
    gLeaveTool = PROFTOOL_LEAVE_NEW_SOLID;
}
