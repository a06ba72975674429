// The dimension page and the dimension pages' shared parts (see entedit_dimension.h).
#include "modeling/dialogs/properties/entedit_dimension.h"

#include <cstring>
#include <string>

#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/math/num.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo.h"

namespace {

constexpr int32_t kDimPageId = 47;
constexpr uint32_t kKindTitle = 3989;
constexpr uint32_t kTextNegativeLeader = 2411, kTextDialogTitle = 1628;
// Passed to UNIT_ToDisplay and UNIT_FromDisplay to select the document's own unit. A dimension's
// stored unit code uses the same -1 for "follow the document".
constexpr int16_t kDocumentUnit = -1;
constexpr uint32_t kLabelRight = 0x4;
constexpr uint32_t kLabelCentred = 0x2;
constexpr uint32_t kTabStop = 0x10000000u;
constexpr uint32_t kTextDocumentUnit = 2408;
constexpr int16_t kUnitLongName = 1;
// Room for 32 characters and the terminator.
constexpr int16_t kUnitNameSize = 33;

constexpr uint32_t kTextText = 2394, kTextTextOffset = 2399, kTextArrowLeader = 2400;
constexpr uint32_t kTextExtensionOver = 2401, kTextExtensionGap = 2402, kTextFirstOffset = 2403;
constexpr uint32_t kTextTolerance = 2405, kTextUnits = 2407, kTextScaleWithText = 4064;
constexpr uint32_t kTextDimZeros = 5040, kTextTolZeros = 5041, kTextLeading = 5042, kTextTrailing = 5043;
constexpr uint32_t kTextTolSize = 5306;
// The arrow leader's place among the page's lengths (LengthOf).
constexpr int kLeaderField = 1;

// The kinds that have pages of their own.
constexpr const char kOtherPageKinds[] = "TUVWXYZ[gcdejRh";

// The seven lengths in the order of their fields; the first five follow the
// drawing view's scale.
double LengthOf(const DimenClass& d, int i) {
    switch (i) {
        case 0:
            return d.GetTextOffset(0);
        case 1:
            return d.GetArrowLeader(0);
        case 2:
            return d.GetExtensionOver(0);
        case 3:
            return d.GetExtensionGap(0);
        case 4:
            return d.GetFirstOffset(0);
        case 5:
            return d.GetUpperTolerance();
        default:
            return d.GetLowerTolerance();
    }
}

// The index must mean the same length here as in LengthOf, and the same as in lengths_. Apply
// compares through LengthOf and then writes through this function, so a case changed in one alone
// would write a different property from the one compared. The default case takes index 6, the
// lower tolerance.
void SetLength(DimenClass& d, int i, double value) {
    switch (i) {
        case 0:
            d.SetTextOffset(value, 0);
            break;
        case 1:
            d.SetArrowLeader(value, 0);
            break;
        case 2:
            d.SetExtensionOver(value, 0);
            break;
        case 3:
            d.SetExtensionGap(value, 0);
            break;
        case 4:
            d.SetFirstOffset(value, 0);
            break;
        case 5:
            d.SetUpperTolerance(value);
            break;
        default:
            d.SetLowerTolerance(value);
            break;
    }
}

}  // namespace

// The index is that of boxes_ and switches_, and also a control id less DIMPAGE_SCALE_WITH_TEXT,
// so DIMPAGE_TOL_LEADING (2062 - 2059 = 3) is the tolerance's leading zeros. Keep the cases, the
// ids and DimPage_SetSwitch in the same order.
int16_t DimPage_SwitchOf(const DimenClass& d, int i) {
    switch (i) {
        case 0:
            return d.GetScaleWithText() ? 1 : 0;
        case 1:
            return d.GetDimLeadingZeros();
        case 2:
            return d.GetDimTrailingZeros();
        case 3:
            return d.GetTolLeadingZeros();
        default:
            return d.GetTolTrailingZeros();
    }
}

void DimPage_SetSwitch(DimenClass& d, int i, int16_t value) {
    switch (i) {
        case 0:
            d.SetScaleWithText(value != 0);
            break;
        case 1:
            d.SetDimLeadingZeros(value);
            break;
        case 2:
            d.SetDimTrailingZeros(value);
            break;
        case 3:
            d.SetTolLeadingZeros(value);
            break;
        default:
            d.SetTolTrailingZeros(value);
            break;
    }
}

// ---- shared parts ----

void DimPage_AddStatic(kelEntEditCtlPage* page, uint32_t flags, const char* text, const kelRect& rect,
                       int32_t id) {
    page->AddControl(new kelTextControl(page->OwnerDialog(), id, flags, text, rect), false);
}

void DimPage_AddLabel(kelEntEditCtlPage* page, uint32_t textId, const kelRect& rect, int32_t id) {
    DimPage_AddStatic(page, kLabelRight, IString_Text(textId).c_str(), rect, id);
}

kelFloatControl* DimPage_AddNumber(kelEntEditCtlPage* page, int32_t id, const kelRect& rect) {
    auto* field = new kelFloatControl(page->OwnerDialog(), id, 0, 0.0, rect);
    page->AddControl(field, false);
    return field;
}

kelCheckBtnControl* DimPage_AddBox(kelEntEditCtlPage* page, int32_t id, uint32_t textId,
                                   const kelRect& rect) {
    // The third state is needed to show that the selected dimensions differ. DimPage_CheckClicked
    // keeps the user from choosing it.
    auto* box = new kelCheckBtnControl(page->OwnerDialog(), id, kTabStop | KEL_CHECK_THREE_STATE,
                                       IString_Text(textId).c_str(), rect);
    page->AddControl(box, false);
    return box;
}

kelDropDownControl* DimPage_AddUnits(kelEntEditCtlPage* page, int32_t id, const kelRect& rect) {
    auto* list = new kelDropDownControl(page->OwnerDialog(), id, kTabStop, rect);
    page->AddControl(list, false);
    DimPage_FillUnitsList(list);
    return list;
}

// The document's entry has to come first, because DimPage_ShowUnits selects it as index 0 and
// DimPage_UnitsPicked reads index 0 as code -1. The other entries are matched by name and not by
// position.
void DimPage_FillUnitsList(kelDropDownControl* list) {
    if (list == nullptr)
        return;
    list->AddString(IString_Text(kTextDocumentUnit).c_str());
    for (int16_t code = 1; code <= 6; ++code)
        list->AddString(UNIT_GetName(code, kUnitLongName).c_str());
}

// Works on the list and the stored code together, since DimPage_UnitsPicked later compares the
// pick with that code. With differing codes the stored one becomes -1000, which equals no listed
// code, so whatever entry the user then picks counts as a change. A code outside -1 and 1 to 6
// shows no entry but keeps its value.
void DimPage_ShowUnits(kelDropDownControl* list, bool differ, int16_t* code) {
    if (differ) {
        list->SetCurSel(-1);
        *code = DIMPAGE_UNITS_VARY;
    } else if (*code == -1) {
        list->SetCurSel(0);
    } else {
        // UNIT_GetName is asked only for the codes the list was filled with. For others the name
        // stays empty and the selection is cleared.
        const std::string name =
            *code >= 1 && *code <= 6 ? UNIT_GetName(*code, kUnitLongName) : std::string();
        if (name.empty() || !list->SelectString(name.c_str()))
            list->SetCurSel(-1);
    }
}

bool DimPage_UnitsPicked(kelDropDownControl* list, int16_t stored, int16_t* picked) {
    int32_t index = -1;
    char name[kUnitNameSize] = {};
    // No entry selected means no change. This is how dimensions with differing units keep their
    // own when the user leaves the list blank.
    if (!list->GetCurSel(&index, name, kUnitNameSize) || index < 0)
        return false;
    // Index 0 keeps -1, the document's unit. Other entries are turned back into a code by their
    // long name. With a stored code of 3, picking the first entry gives -1 and returns true, while
    // picking the entry of code 3 again returns false.
    int16_t code = -1;
    if (index > 0 && !UNIT_CodeFromName(name, &code))
        code = -1;
    *picked = code;
    return code != stored;
}

// Here the flag changes its meaning from "the values differ" to "the user changed the box", so
// this runs once after the objects have been accepted. Called again after a click without a new
// Reset and Accept, it would take the user's change for differing values.
void DimPage_ShowCheck(kelCheckBtnControl* box, DimPageSwitch* field) {
    if (field->flag != 0) {
        box->SetIndeterminate();
        field->value = DIMPAGE_SWITCH_VARIES;
    } else {
        box->SetCheck(field->value != 0 ? 1 : 0);
    }
    field->flag = 0;
}

void DimPage_CheckClicked(kelCheckBtnControl* box, DimPageSwitch* field, kelEvent* event) {
    // A click that lands on the third state is turned into unchecked, so for the user the box
    // alternates between two states.
    if (box->IsIndeterminate())
        box->Uncheck();
    const int16_t state = box->IsChecked() ? 1 : 0;
    // A varying switch holds 99, which is neither 0 nor 1, so the first click on it is always a
    // change. Clicking a box from 1 to 0 and back to 1 leaves the flag set. Apply then compares
    // each dimension with the value and writes only where they differ.
    if (state != field->value) {
        field->value = state;
        field->flag = 1;
    }
    if (event != nullptr)
        event->result = 1;
}

bool DimPage_Unreadable(kelFloatControl* field) {
    // The control counts as mixed both when the objects' values differ and when its text is no
    // number. The text tells the two apart: blank is the normal display of differing values and
    // passes silently, while any character other than a space or tab means unreadable input and
    // beeps.
    if (field == nullptr || !field->IsMixed())
        return false;
    char text[80] = {};
    field->GetText(text, sizeof text);
    for (const char* p = text; *p != '\0'; ++p)
        if (*p != ' ' && *p != '\t') {
            beep_Port().win_Beep();
            return true;
        }
    return false;
}

// Gives true only for a readable value that the user changed; otherwise the output is left
// untouched. The typed number is in the document's unit, so 25.4 in a millimetre document comes
// out as 1.0.
bool DimPage_LengthTyped(kelFloatControl* field, double* inches) {
    double value = 0.0;
    if (DimPage_Unreadable(field) || !field->GetChangedValue(&value))
        return false;
    *inches = UNIT_FromDisplay(value, kDocumentUnit);
    return true;
}

bool DimPage_LeaderTyped(kelFloatControl* field, double* inches) {
    double leader = 0.0;
    if (!DimPage_LengthTyped(field, &leader))
        return false;
    // Zero is accepted. After the message only this field is dropped, and Apply goes on with the
    // others.
    if (leader < 0.0) {
        msgbox_Show(1, IString_Text(kTextNegativeLeader).c_str(), IString_Text(kTextDialogTitle).c_str());
        return false;
    }
    *inches = leader;
    return true;
}

uint8_t DimPage_Kind(const EntData* entity) {
    // Asked with 255, IsSubType gives the kind code itself, not a yes or no.
    return entity->IsSubType(255);
}

// ---- the dimension page ----

kelDimEditPage::kelDimEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kDimPageId, IString_Text(kKindTitle).c_str(),
                        general != 0 ? ENTEDIT_GENERAL_PAGE : 0) {
    // The slots filled in lengths_ and boxes_ must follow the order of LengthOf and
    // DimPage_SwitchOf, and the ids must stay consecutive within each group, because Field and
    // Switch find a control by subtracting the group's first id.
    DimPage_AddLabel(this, kTextText, kelRect(0, 3, 85, 16));
    AddControl(new kelEditControl(dialog, DIMPAGE_TEXT, 0, "", kelRect(88, 0, 194, 21)), false);
    DimPage_AddLabel(this, kTextTextOffset, kelRect(0, 25, 85, 38));
    lengths_[0] = DimPage_AddNumber(this, DIMPAGE_TEXT_OFFSET, kelRect(88, 22, 194, 41));
    DimPage_AddLabel(this, kTextArrowLeader, kelRect(0, 45, 85, 58));
    lengths_[1] = DimPage_AddNumber(this, DIMPAGE_ARROW_LEADER, kelRect(88, 42, 194, 61));
    DimPage_AddLabel(this, kTextExtensionOver, kelRect(0, 65, 85, 78));
    lengths_[2] = DimPage_AddNumber(this, DIMPAGE_EXTENSION_OVER, kelRect(88, 62, 127, 81));
    DimPage_AddLabel(this, kTextExtensionGap, kelRect(128, 65, 153, 78));
    lengths_[3] = DimPage_AddNumber(this, DIMPAGE_EXTENSION_GAP, kelRect(155, 62, 194, 81));
    DimPage_AddLabel(this, kTextFirstOffset, kelRect(0, 85, 85, 98));
    lengths_[4] = DimPage_AddNumber(this, DIMPAGE_FIRST_OFFSET, kelRect(88, 82, 194, 101));
    DimPage_AddLabel(this, kTextTolerance, kelRect(0, 105, 85, 118));
    lengths_[5] = DimPage_AddNumber(this, DIMPAGE_UPPER_TOLERANCE, kelRect(88, 102, 135, 121));
    DimPage_AddStatic(this, kLabelCentred, "/", kelRect(136, 105, 146, 118));
    lengths_[6] = DimPage_AddNumber(this, DIMPAGE_LOWER_TOLERANCE, kelRect(147, 102, 194, 121));
    DimPage_AddLabel(this, kTextUnits, kelRect(0, 125, 85, 138));
    units_ = DimPage_AddUnits(this, DIMPAGE_UNITS, kelRect(88, 122, 194, 306));
    boxes_[0] = DimPage_AddBox(this, DIMPAGE_SCALE_WITH_TEXT, kTextScaleWithText, kelRect(23, 145, 194, 159));
    DimPage_AddLabel(this, kTextDimZeros, kelRect(0, 161, 63, 174));
    boxes_[1] = DimPage_AddBox(this, DIMPAGE_DIM_LEADING, kTextLeading, kelRect(68, 161, 131, 175));
    boxes_[2] = DimPage_AddBox(this, DIMPAGE_DIM_TRAILING, kTextTrailing, kelRect(132, 161, 194, 175));
    DimPage_AddLabel(this, kTextTolZeros, kelRect(0, 176, 63, 189));
    boxes_[3] = DimPage_AddBox(this, DIMPAGE_TOL_LEADING, kTextLeading, kelRect(68, 176, 131, 190));
    boxes_[4] = DimPage_AddBox(this, DIMPAGE_TOL_TRAILING, kTextTrailing, kelRect(132, 176, 194, 190));
    DimPage_AddLabel(this, kTextTolSize, kelRect(0, 196, 85, 209));
    tolSize_ = DimPage_AddNumber(this, DIMPAGE_TOL_TEXT_SIZE, kelRect(88, 193, 139, 212));
    tolSize_->SetFormat(1, 255);
    DimPage_AddStatic(this, kLabelRight, "%", kelRect(141, 196, 151, 209));
}

kelDimEditPage::~kelDimEditPage() = default;

bool kelDimEditPage::IsDimensionOfPage(const EntData* entity) {
    if (entity == nullptr || entity->Type() != ENT_DIMENSION || dim_Of(entity) == nullptr)
        return false;
    // Kind 0 has to be tested before the search: strchr also finds the terminating zero of the
    // string, so an ordinary dimension of kind 0 would otherwise look like one of the excluded
    // kinds.
    const uint8_t kind = DimPage_Kind(entity);
    return kind == 0 || std::strchr(kOtherPageKinds, static_cast<char>(kind)) == nullptr;
}

kelFloatControl* kelDimEditPage::Field(int32_t id) const {
    if (id == DIMPAGE_TOL_TEXT_SIZE)
        return tolSize_;
    // DIMPAGE_UPPER_TOLERANCE gives 2056 - 2051 = 5, the sixth length. Ids outside the seven give
    // null. The tolerance text size is handled above because its id, 2064, lies beyond the units
    // list and the switches.
    const int i = id - DIMPAGE_TEXT_OFFSET;
    return i >= 0 && i < kLengths ? lengths_[i] : nullptr;
}

kelCheckBtnControl* kelDimEditPage::Switch(int32_t id) const {
    const int i = id - DIMPAGE_SCALE_WITH_TEXT;
    return i >= 0 && i < kSwitches ? boxes_[i] : nullptr;
}

// Collects the selection one object at a time. The first dimension sets the values shown, and each
// later one is compared with them. One object that is not a dimension of this page makes the page
// refuse the selection. A null object changes nothing and only asks whether the page still
// accepts.
bool kelDimEditPage::Accept(EntData* object) {
    if (object == nullptr)
        return IsAccepting();
    if (!IsAccepting() || !IsDimensionOfPage(object)) {
        if (IsAccepting())
            Refuse();
        return IsAccepting();
    }
    const DimenClass& d = *dim_Of(object);
    // This test relies on Take being called last; taking the object earlier would send the first
    // dimension into the comparing branch.
    if (Objects().empty()) {
        d.GetText(text_, sizeof text_);
        for (int i = 0; i < kLengths; ++i)
            lengths_[i]->SetValue(UNIT_ToDisplay(LengthOf(d, i), kDocumentUnit));
        unitsCode_ = d.GetUnits(false);
        for (int i = 0; i < kSwitches; ++i)
            switches_[i].value = DimPage_SwitchOf(d, i);
        // The size is stored as a fraction and shown in percent, so 0.75 appears as 75. Apply
        // divides by 100 again.
        tolSize_->SetValue(d.GetTolTextSizePct() * 100.0);
    } else {
        several_ = 1;
        for (int i = 0; i < kLengths; ++i)
            lengths_[i]->AddValue(UNIT_ToDisplay(LengthOf(d, i), kDocumentUnit));
        // The code of the first dimension stays in unitsCode_ as the one to compare with. Once a
        // difference is found it holds for the whole selection, whatever follows. The switch flags
        // below work the same way.
        if (unitsVary_ == 0 && d.GetUnits(false) != unitsCode_)
            unitsVary_ = 1;
        for (int i = 0; i < kSwitches; ++i)
            if (switches_[i].flag == 0 && DimPage_SwitchOf(d, i) != switches_[i].value)
                switches_[i].flag = 1;
        tolSize_->AddValue(d.GetTolTextSizePct() * 100.0);
    }
    Take(object);
    return true;
}

// The text and the unit code are not cleared, because Accept overwrites both with the first
// dimension of the next selection.
void kelDimEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    several_ = 0;
    unitsVary_ = 0;
    for (DimPageSwitch& s : switches_)
        s = DimPageSwitch{};
}

// Shows what Accept gathered, once all objects have been offered. The numeric fields already got
// their values there, so only the text, the units and the switches are left to do.
void kelDimEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    if (!HasObjects())
        return;
    kelDialog* dialog = OwnerDialog();
    // A text belongs to one dimension, so with several selected the field is emptied and disabled,
    // and Apply does not read it.
    dialog->EnableItem(DIMPAGE_TEXT, several_ == 0);
    dialog->SetItemText(DIMPAGE_TEXT, several_ == 0 ? text_ : "");
    DimPage_ShowUnits(units_, unitsVary_ != 0, &unitsCode_);
    for (int i = 0; i < kSwitches; ++i)
        DimPage_ShowCheck(boxes_[i], &switches_[i]);
}

// Only the boxes need their events, since their changes are recorded in switches_ click by click.
// Text, numbers and units are read from the controls when Apply runs.
void kelDimEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    kelCheckBtnControl* box = Switch(controlId);
    if (box == nullptr || event == nullptr || event->code != KEL_CHECK_CLICKED)
        return;
    DimPage_CheckClicked(box, &switches_[controlId - DIMPAGE_SCALE_WITH_TEXT], event);
}

// Reads all controls first and touches the dimensions only afterwards, so when nothing was changed
// it returns without an undo record or a propagation.
void kelDimEditPage::Apply() {
    bool any = false;
    // The text of one dimension only; a case-only change counts.
    bool textChanged = false;
    if (several_ == 0) {
        char typed[256] = {};
        if (OwnerDialog()->GetItemText(DIMPAGE_TEXT, typed, sizeof typed) != 0 &&
            !STR_Equal(typed, text_, -1)) {
            // The typed text becomes the stored one, so a second Apply with the same text finds no
            // change. Both buffers are 256 bytes, as the copy of sizeof text_ requires.
            std::memcpy(text_, typed, sizeof text_);
            textChanged = true;
            any = true;
        }
    }
    double lengths[kLengths] = {};
    bool lengthChanged[kLengths] = {};
    for (int i = 0; i < kLengths; ++i) {
        // The result is stored before it is joined into any, so every field is read, and can beep
        // or show its message, even after an earlier one has changed.
        lengthChanged[i] = i == kLeaderField ? DimPage_LeaderTyped(lengths_[i], &lengths[i])
                                             : DimPage_LengthTyped(lengths_[i], &lengths[i]);
        any = any || lengthChanged[i];
    }
    int16_t units = -1;
    const bool unitsChanged = DimPage_UnitsPicked(units_, unitsCode_, &units);
    any = any || unitsChanged;
    for (const DimPageSwitch& s : switches_)
        any = any || s.flag != 0;
    double tolSize = 0.0;
    bool tolSizeChanged = false;
    if (!DimPage_Unreadable(tolSize_) && tolSize_->GetChangedValue(&tolSize)) {
        tolSize /= 100.0;
        tolSizeChanged = true;
        any = true;
    }
    if (!any)
        return;
    for (EntData* object : LiveObjects()) {
        DimenClass* d = dim_Of(object);
        if (d == nullptr)
            continue;
        // The state is recorded before the first setter runs, since a record made later would
        // already hold new values.
        d->Undo(UNDO_MISC_DATA, 0);
        bool wrote = false;
        if (textChanged) {
            d->SetText(text_);
            wrote = true;
        }
        // A dimension that already has the typed length is skipped. If 0.5 is typed over differing
        // offsets of 0.5 and 0.25, only the second one is written.
        for (int i = 0; i < kLengths; ++i)
            if (lengthChanged[i] && NUM_Differ8(LengthOf(*d, i), lengths[i])) {
                SetLength(*d, i, lengths[i]);
                wrote = true;
            }
        // The units are written to each dimension without comparing, so each of them is also
        // propagated.
        if (unitsChanged) {
            d->SetUnits(units);
            wrote = true;
        }
        for (int i = 0; i < kSwitches; ++i)
            if (switches_[i].flag != 0 && DimPage_SwitchOf(*d, i) != switches_[i].value) {
                DimPage_SetSwitch(*d, i, switches_[i].value);
                wrote = true;
            }
        if (tolSizeChanged && NUM_Differ8(d->GetTolTextSizePct(), tolSize)) {
            d->SetTolTextSizePct(tolSize);
            wrote = true;
        }
        // Propagates once per dimension, after all its new values are in place, and not at all for
        // one that already had them.
        if (wrote)
            link_Propagate(1, d);
    }
}

// The caller receives an unowned page; kelEntEditDlgC::AddPage takes ownership of the pages given
// to it.
kelEntEditCtlPage* entedit_MakeDimensionPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelDimEditPage(dialog, general);
}
