// The rib tool: a wall of a given thickness and draft grown on a solid from
// picked curves along a dragged direction; one- and two-sided ribs turn to
// their other side on the release of Control (see utiltools.h).
#include <cmath>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_cursor.h"
#include "modeling/ports/beep_port.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/profiles/prof_common.h"
#include "modeling/tools/profiles/prof_tools.h"
#include "modeling/tools/utility/util_steps.h"
#include "modeling/tools/utility/utiltools.h"

namespace {

// Grows ribs on a solid: each pass of ribtool_Run reads the kind and extend box from the entry
// bar, shows the matching value fields, and takes a solid, curves and a dragged direction for
// ribtool_MakeRib. Thickness and draft travel through the shared proftool_Values: the value
// handlers store what is typed there, and WriteValues copies it into a new rib or the attached
// one. After a one- or two-sided pass the Control handler is installed, which works on the rib
// that is both attached and selected. ribtool_Run therefore leaves a new rib selected.
constexpr int16_t kCursorDirection = 87;
constexpr int16_t kCursorArrow = 38;

// Lays out the entry bar with the kind as field 0 and the extend box as field 1; ReadBar fetches
// them by the same numbers.
void ShowBar() {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    bar->Reset();
    const std::string kind = IString_Text(RIB_TEXT_KIND), extend = IString_Text(RIB_TEXT_EXTEND);
    bar->SetField(ENTRYBAR_CHOICE, 0, 1, ribtool_ClampKind(LastRibSelect), RIB_KIND_LIST, kind.c_str(),
                  kind.c_str());
    bar->SetField(ENTRYBAR_CHECK, 1, 1, LastExtendSelect, 0, extend.c_str(), extend.c_str());
    bar->ClearFocus();
    bar->Draw();
}

// The bar's kind and extend box, read at the start of every pass; a changed
// extend box clears the selection.
void ReadBar() {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    bar->Draw();
    // Both start from the current settings, so a field that GetField does not write keeps its
    // setting.
    double kind = LastRibSelect, extend = LastExtendSelect;
    bar->GetField(0, &kind, nullptr);
    bar->GetField(1, &extend, nullptr);
    // The number is brought into 0 to 255 before the cast, since converting a double outside the
    // range of uint8_t is undefined. For example, 300.0 becomes 255, which the clamp turns into
    // RIB_SYMMETRIC, and 2.7 is cut to 2.
    LastRibSelect =
        ribtool_ClampKind(static_cast<uint8_t>(std::trunc(std::fmax(0.0, std::fmin(kind, 255.0)))));
    const uint8_t box = extend != 0.0 ? 1 : 0;
    // Compared before LastExtendSelect is overwritten below; otherwise a change could not be
    // noticed.
    if (box != LastExtendSelect)
        utiltool::ClearSelection();
    LastExtendSelect = box;
}

// The values typed for the attached rib, in the layout of its own kind.
void WriteValues(SolidClass& rib) {
    const ProfToolValues& v = proftool_Values();
    rib.data.D1 = v.thickness1;
    // D2 holds the second thickness on a two-sided rib but the draft on the other kinds. With
    // thicknesses 2 and 3 and draft 5, a two-sided rib gets D1 = 2, D2 = 3, D3 = 5, while another
    // kind gets D1 = 2, D2 = 5 and keeps its D3. S1 must therefore be set before this is called.
    if (rib.data.S1 == RIB_TWO_SIDED) {
        rib.data.D2 = v.thickness2;
        rib.data.D3 = v.ribDraft;
    } else {
        rib.data.D2 = v.ribDraft;
    }
}

}  // namespace

// Kinds from RIB_ONE_SIDED to RIB_SYMMETRIC pass; a value outside that range becomes
// RIB_SYMMETRIC.
uint8_t ribtool_ClampKind(uint8_t kind) {
    return kind >= RIB_ONE_SIDED && kind <= RIB_SYMMETRIC ? kind : RIB_SYMMETRIC;
}

// Stores the values and shows them in the order in which ribtool_OnOneSidedValues reads them:
// thickness, then draft. Symmetric ribs use this layout too. The second thickness is left alone,
// so it is there again when the user returns to two-sided ribs.
void ribtool_ShowOneSidedValues(double t1, double angle) {
    ProfToolValues& v = proftool_Values();
    v.thickness1 = t1;
    v.ribDraft = angle;
    const std::vector<std::string> labels = {IString_Text(THICKEN_TEXT_THICKNESS),
                                             IString_Text(PROFTOOL_TEXT_DRAFT)};
    const double values[2] = {t1, angle};
    const uint8_t kinds[2] = {PROFTOOL_KIND_LENGTH, PROFTOOL_KIND_ANGLE};
    EditBar_SetValues(2, labels, values, kinds);
}

// Field order is first thickness, second thickness, draft; ribtool_OnTwoSidedValues depends on it.
void ribtool_ShowTwoSidedValues(double t1, double t2, double angle) {
    ProfToolValues& v = proftool_Values();
    v.thickness1 = t1;
    v.thickness2 = t2;
    v.ribDraft = angle;
    const std::vector<std::string> labels = {IString_Text(RIB_TEXT_THICKNESS_1),
                                             IString_Text(RIB_TEXT_THICKNESS_2),
                                             IString_Text(PROFTOOL_TEXT_DRAFT)};
    const double values[3] = {t1, t2, angle};
    const uint8_t kinds[3] = {PROFTOOL_KIND_LENGTH, PROFTOOL_KIND_LENGTH, PROFTOOL_KIND_ANGLE};
    EditBar_SetValues(3, labels, values, kinds);
}

int16_t ribtool_OnOneSidedValues(const EditBarTexts& texts, const uint8_t* /*kinds*/, int16_t /*field*/,
                                 int16_t live) {
    const auto f = proftool_Read(texts);
    // A zero thickness is refused with a beep before anything is stored, so the shared values and
    // the attached rib keep their last state.
    if (f[0] == 0.0) {
        beep_Port().win_Beep();
        return 1;
    }
    ProfToolValues& v = proftool_Values();
    v.thickness1 = f[0];
    v.ribDraft = f[1];
    // WriteValues lays the values out by the kind stored in the attached rib, not by the kind now
    // chosen on the bar.
    utiltool::Change(UTILTOOL_RIB_SUBTYPE, live, RIB_TEXT_CHANGE, WriteValues);
    return 1;
}

int16_t ribtool_OnTwoSidedValues(const EditBarTexts& texts, const uint8_t* /*kinds*/, int16_t /*field*/,
                                 int16_t live) {
    const auto f = proftool_Read(texts);
    if (f[0] == 0.0) {
        beep_Port().win_Beep();
        return 1;
    }
    // The stored values serve the attached rib and also the next one, because ribtool_MakeRib
    // reads them from the same place.
    ProfToolValues& v = proftool_Values();
    v.thickness1 = f[0];
    v.thickness2 = f[1];
    v.ribDraft = f[2];
    utiltool::Change(UTILTOOL_RIB_SUBTYPE, live, RIB_TEXT_CHANGE, WriteValues);
    return 1;
}

// Turns the attached rib to its other side and returns 1 only if the body could be rebuilt there.
// It does nothing unless callKind is 0, the Control stamp is -1 and the rib is still selected.
int16_t ribtool_OnControlKey(int16_t callKind) {
    if (callKind != 0 || drawtool_ControlStamp() != -1)
        return 0;
    SolidClass* rib = soltool_AttachedFeature();
    if (rib == nullptr || rib->Flags().IsSelected() == 0)
        return 0;
    rib->DrawAs(4);
    if (rib->IsSubType() != UTILTOOL_RIB_SUBTYPE) {
        LOGGER_Error(RIB_NOT_A_RIB, __FILE__, __LINE__);
        return 0;
    }
    // Symmetric ribs are turned away here: only the one- and two-sided kinds have a side to
    // switch.
    if (rib->data.S1 != RIB_ONE_SIDED && rib->data.S1 != RIB_TWO_SIDED) {
        LOGGER_Error(RIB_NOT_SIDED, __FILE__, __LINE__);
        return 0;
    }
    // The old side is kept for the way back. Side 0 becomes 1, and any other value becomes 0.
    const int16_t side = rib->data.S2;
    rib->data.S2 = side == 0 ? 1 : 0;
    // Both tests are needed: the update must report success and the rib must have a body
    // afterwards.
    if (rib->Update() != 0 && rib->Body()) {
        rib->DrawAs(1);
        EditBar_AttachSelected(rib);
        return 1;
    }
    // A side the kernel cannot build leaves the rib as it was: its side back
    // and its body rebuilt from it, shown again.
    rib->data.S2 = side;
    rib->Update();
    rib->Flags().SetNeedsRegen(0);
    rib->DrawAs(1);
    return 0;
}

// Makes a rib on the base from the curves. Thickness and draft are not parameters but come from
// proftool_Values. Returns null without a base or curves, when memory runs out, or when
// soltool_MakeFeature gives none.
SolidClass* ribtool_MakeRib(EntData* base, const std::vector<EntData*>& curves, const Pt3D& direction,
                            uint8_t kind, uint8_t extend) {
    if (base == nullptr || curves.empty())
        return nullptr;
    auto* rib = new (std::nothrow) SolidClass();
    if (rib == nullptr)
        return nullptr;
    rib->SetSubType(UTILTOOL_RIB_SUBTYPE);
    rib->data.XAxis = direction;
    rib->data.S1 = kind;
    // A new rib starts on side 0; ribtool_OnControlKey switches this field.
    rib->data.S2 = 0;
    rib->data.S3 = extend;
    // Called after S1 is set, since the kind decides where the draft goes.
    WriteValues(*rib);
    SolFeatureRequest request;
    request.feature = rib;
    request.parent = base;
    request.parentLinkType = LINK_SOLID_RIB;
    for (EntData* curve : curves)
        request.inputs.push_back({curve, LINK_SOLID_RIB, SOLTOOL_LINK_INPUT});
    request.undoName = RIB_UNDO_NAME;
    request.updateFirst = true;
    request.attachToBar = true;
    return soltool_MakeFeature(request);
}

void ribtool_Run() {
    ProfToolScope scope;
    utiltool::ControlHook hook;
    LastRibSelect = ribtool_ClampKind(LastRibSelect);
    ShowBar();
    // No Control handler is active until a pass for a one- or two-sided rib installs one further
    // down.
    if (globals != nullptr)
        globals->SetControlKeyHook(nullptr);
    utiltool::ClearSelection();
    bool ribMade = false;
    // A reference to the shared values, so what the handlers store during a pass is what the next
    // pass shows.
    ProfToolValues& v = proftool_Values();
    while (gLeaveTool == 0) {
        ReadBar();
        // The kind is fixed for the whole pass, so the value fields, their handler and the rib
        // made at the end agree.
        const uint8_t kind = LastRibSelect;
        // Fields and handler are switched together, because each handler reads the fields by
        // position.
        if (kind == RIB_TWO_SIDED) {
            ribtool_ShowTwoSidedValues(v.thickness1, v.thickness2, v.ribDraft);
            proftool_Setup(ribtool_OnTwoSidedValues);
        } else {
            ribtool_ShowOneSidedValues(v.thickness1, v.ribDraft);
            proftool_Setup(ribtool_OnOneSidedValues);
        }
        PickRequest request = utiltool::Request(ENT_SOLID, 1, 1);
        if (utiltool::Pick(request, ribMade ? RIB_TEXT_PICK_NEXT_SOLID : RIB_TEXT_PICK_SOLID)) {
            EntData* base = proftool_Selected().front();
            // The curves are picked apart from the solid: a click on a curve
            // then never takes the solid again.
            utiltool::ClearSelection();
            PickRequest curvesRequest = utiltool::Request(1, 1, 1000);
            curvesRequest.addSketches = 1;
            Pt3D direction;
            if (utiltool::Pick(curvesRequest, RIB_TEXT_PICK_CURVES)) {
                // The base is left out should it be among the picks, as it is already the rib's
                // parent. If no curve remains, ribtool_MakeRib returns null.
                std::vector<EntData*> curves;
                for (EntData* e : proftool_Selected())
                    if (e != base)
                        curves.push_back(e);
                win_SetCursorShape(kCursorDirection);
                if (proftool_DragVector(RIB_TEXT_DIRECTION, &direction)) {
                    SolidClass* rib = ribtool_MakeRib(base, curves, direction, kind, LastExtendSelect);
                    // The new rib is left selected alone, so that Control turns it.
                    utiltool::ClearSelection();
                    if (rib != nullptr && gSelect != nullptr)
                        gSelect->Select(rib, false, 1, true);
                    if (kind == RIB_ONE_SIDED || kind == RIB_TWO_SIDED) {
                        ribMade = true;
                        hook.Install(ribtool_OnControlKey);
                    }
                }
            }
            // Reached whether or not the curve pick and the drag succeeded, so the direction
            // cursor does not stay on.
            win_SetCursorShape(kCursorArrow);
            // A pass that made no rib leaves nothing selected.
            SolidClass* attached = soltool_AttachedFeature();
            if (attached == nullptr || attached->Flags().IsSelected() == 0)
                utiltool::ClearSelection();
        }
        input_CheckCancel();
    }
    if (gDataEntryBar != nullptr)
        gDataEntryBar->Close();
}
