// The Datum Reference dialog (see datumref_dialog.h).
#include "modeling/dialogs/drafting/datumref_dialog.h"

#include <cstring>

#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/drafting/gdt_dropdowns.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"

namespace {

// Edits three datum references through one set of controls that shows a single reference at a
// time. Every change goes at once into working_[current_], so switching to another reference only
// has to load that entry: ShowKind checks the kind buttons and hands on to ShowFields for letters,
// conditions and enabling. HandleEvent drives it all, and calls UpdateOkButton after each change
// of reference, kind or letters. The init event fills the controls first, and the caller's entries
// are written in the OK branch alone.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 3694;
constexpr uint32_t kOkText = 10190;
constexpr uint32_t kFirstOfGroup = 0x20000000;

// The field's text, cut to its first three characters.
void TakeLetters(kelEditControl& field, char* out) {
    // The four bytes of out are cleared and at most three are copied, so the last stays zero and
    // the result is terminated. "ABCD" is stored as "ABC"; an empty field stores four zero bytes.
    char text[64] = {};
    field.GetText(text, sizeof text);
    std::memset(out, 0, 4);
    std::strncpy(out, text, 3);
}

}  // namespace

kelDatumRefDlgC::kelDatumRefDlgC(kelUserObj* owner, GdtDatumRef* entries, int32_t helpValue, uint32_t flags)
    : kelDialog(owner, kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(421, 87), flags, helpValue,
                "Datum Reference"),
      entries_(entries) {
    // A null entries pointer leaves working_ as it was constructed, and the OK branch makes the
    // same test before it writes back.
    if (entries_ != nullptr)
        for (int i = 0; i < 3; ++i)
            working_[i] = entries_[i];
    AddControl(new kelGroupControl(this, 101, 0, IString_Text(3686).c_str(), dlg_UnitRect(4, 4, 100, 82)));
    const uint32_t refTexts[3] = {3687, 3688, 3689};
    for (int i = 0; i < 3; ++i) {
        refs_[i] = new kelRadioBtnControl(
            this, DATUMREF_FIRST + i, i == 0 ? kFirstOfGroup : 0, IString_Text(refTexts[i]).c_str(),
            dlg_UnitRect(10, static_cast<int16_t>(18 + i * 20), 96, static_cast<int16_t>(30 + i * 20)));
        AddControl(refs_[i]);
    }
    AddControl(new kelGroupControl(this, 105, 0, IString_Text(3690).c_str(), dlg_UnitRect(106, 4, 360, 40)));
    const uint32_t kindTexts[3] = {3691, 3692, 3693};
    for (int i = 0; i < 3; ++i) {
        // The left edges come out at 112, 194 and 276; each button is 78 wide, so the last ends at
        // 354, inside the group's 360.
        const auto left = static_cast<int16_t>(112 + i * 82);
        kinds_[i] =
            new kelRadioBtnControl(this, DATUMREF_KIND_NONE + i, i == 0 ? kFirstOfGroup : 0,
                                   IString_Text(kindTexts[i]).c_str(), dlg_UnitRect(left, 18, left + 78, 30));
        AddControl(kinds_[i]);
    }
    letters1_ = new kelEditControl(this, DATUMREF_LETTERS1, 0, "", dlg_UnitRect(106, 50, 150, 64));
    AddControl(letters1_);
    cond1_ = new DDTolModMatCond(this, DATUMREF_COND1, 0, dlg_UnitRect(154, 50, 190, 130));
    AddControl(cond1_);
    AddControl(new kelTextControl(this, DATUMREF_DASH, 0, "-", dlg_UnitRect(196, 52, 206, 64)));
    letters2_ = new kelEditControl(this, DATUMREF_LETTERS2, 0, "", dlg_UnitRect(210, 50, 254, 64));
    AddControl(letters2_);
    cond2_ = new DDTolModMatCond(this, DATUMREF_COND2, 0, dlg_UnitRect(258, 50, 294, 130));
    AddControl(cond2_);
    AddControl(new kelPushBtnControl(this, DATUMREF_OK, 1, IString_Text(kOkText).c_str(),
                                     dlg_UnitRect(366, 8, 416, 26)));
}

kelDatumRefDlgC::~kelDatumRefDlgC() = default;

void kelDatumRefDlgC::ShowKind() {
    const int16_t kind = working_[current_].RefKind;
    kinds_[0]->SetCheck(kind == -1);
    kinds_[1]->SetCheck(kind == 1);
    kinds_[2]->SetCheck(kind == 2);
    ShowFields();
}

void kelDatumRefDlgC::ShowFields() {
    const GdtDatumRef& e = working_[current_];
    const bool used = e.RefKind == 1 || e.RefKind == 2;
    const bool pair = e.RefKind == 2;
    // Fields the kind does not use are shown blank and disabled, but working_ keeps their letters.
    // Going from a pair to one datum and back brings the second letters up again.
    letters1_->SetText(used ? e.Datum : "");
    letters1_->Enable(used ? 1 : 0);
    cond1_->SetValue(e.MatCond);
    cond1_->Enable(used ? 1 : 0);
    EnableItem(DATUMREF_DASH, pair);
    letters2_->SetText(pair ? e.Datum2 : "");
    letters2_->Enable(pair ? 1 : 0);
    cond2_->SetValue(e.MatCond2);
    cond2_->Enable(pair ? 1 : 0);
    // References fill in order: the second can be chosen once the first is not empty, the third
    // once the first two are not.
    refs_[1]->Enable(working_[0].RefKind != -1 ? 1 : 0);
    refs_[2]->Enable(working_[0].RefKind != -1 && working_[1].RefKind != -1 ? 1 : 0);
}

void kelDatumRefDlgC::UpdateOkButton() {
    bool valid = true;
    // Checking stops at the first entry that is neither kind 1 nor kind 2, so with kinds 1, -1, 2
    // only the first entry's letters decide. Datum2 counts for kind 2 alone.
    for (const GdtDatumRef& e : working_) {
        if (e.RefKind != 1 && e.RefKind != 2)
            break;
        if (gdt_IsDatumText(e.Datum) == 0 || (e.RefKind == 2 && gdt_IsDatumText(e.Datum2) == 0)) {
            valid = false;
            break;
        }
    }
    EnableItem(DATUMREF_OK, valid);
}

void kelDatumRefDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG) {
        if (event->code == KEL_DLG_INIT) {
            for (int i = 0; i < 3; ++i)
                refs_[i]->SetCheck(i == current_);
            ShowKind();
            UpdateOkButton();
            event->result = 1;
            return;
        }
        if (event->code == KEL_DLG_CLOSE_REQUEST) {
            EndDialog(0);
            event->result = 1;
            return;
        }
    }
    if (event->code == KEL_RADIO_CLICKED) {
        // Only the button that is now checked acts; an event from an unchecked one falls through
        // to the base class.
        if (controlId >= DATUMREF_FIRST && controlId <= DATUMREF_THIRD &&
            refs_[controlId - DATUMREF_FIRST]->IsChecked()) {
            current_ = static_cast<int16_t>(controlId - DATUMREF_FIRST);
            ShowKind();
            UpdateOkButton();
            event->result = 1;
            return;
        }
        if (controlId >= DATUMREF_KIND_NONE && controlId <= DATUMREF_KIND_PAIR &&
            kinds_[controlId - DATUMREF_KIND_NONE]->IsChecked()) {
            // Maps button position to the stored kind, the reverse of the tests in ShowKind: the
            // third button stores 2.
            const int16_t kinds[3] = {-1, 1, 2};
            working_[current_].RefKind = kinds[controlId - DATUMREF_KIND_NONE];
            ShowFields();
            UpdateOkButton();
            event->result = 1;
            return;
        }
    }
    if (event->code == KEL_EDIT_TEXTCHANGE &&
        (controlId == DATUMREF_LETTERS1 || controlId == DATUMREF_LETTERS2)) {
        kelEditControl* field = controlId == DATUMREF_LETTERS1 ? letters1_ : letters2_;
        // Text set by ShowFields must not be read back: the blank shown for an unused field would
        // overwrite the letters kept in working_.
        if (field->IsSettingText() == 0) {
            TakeLetters(*field, controlId == DATUMREF_LETTERS1 ? working_[current_].Datum
                                                               : working_[current_].Datum2);
            UpdateOkButton();
        }
        event->result = 1;
        return;
    }
    if (event->code == KEL_LIST_SELCHANGE && (controlId == DATUMREF_COND1 || controlId == DATUMREF_COND2)) {
        if (controlId == DATUMREF_COND1)
            working_[current_].MatCond = static_cast<int16_t>(cond1_->GetValue());
        else
            working_[current_].MatCond2 = static_cast<int16_t>(cond2_->GetValue());
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, DATUMREF_OK)) {
        if (entries_ != nullptr)
            for (int i = 0; i < 3; ++i)
                entries_[i] = working_[i];
        EndDialog(1);
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}
