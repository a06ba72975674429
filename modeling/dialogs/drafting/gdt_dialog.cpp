// The Feature Control dialog and the base of its pages (see gdt_dialog.h).
#include "modeling/dialogs/drafting/gdt_dialog.h"

#include <cstdio>
#include <new>
#include <string>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/drafting/gdt_feature_page.h"
#include "modeling/dialogs/drafting/gdt_size_page.h"
#include "modeling/ports/message_port.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/tabs/tabs.h"

namespace {

// Runs a modal-style exchange over one private copy of a frame record: the constructor copies the
// starting record and hands both pages its address, Initialise shows its two switches, and
// Validate reads switches and pages back into it. OK, StoreToDim and GetFrameData all pass through
// Validate, so nothing leaves the dialog unless both pages accept their fields. The page base
// class ties the enabled state of its controls to whether a record is set.
constexpr uint32_t kTitle = 3695;
constexpr uint32_t kOkText = 10190;
constexpr uint32_t kCancelText = 129;
constexpr uint32_t kLeaderText = 3750;
constexpr uint32_t kAllAroundText = 3751;
constexpr uint32_t kPlaceFlags = 0x10000000;

// Shared by all dialogs of the run, so opening a second one does not repeat the check.
bool gFontWarningDue = true;

}  // namespace

kelGDTCtlPage::kelGDTCtlPage(kelDialog* dialog, int32_t pageId, const char* title, uint32_t flags)
    : kelCtlPage(dialog, pageId, title, flags) {}

kelGDTCtlPage::~kelGDTCtlPage() = default;

// The base call comes first, so the enabling here has the last word. Deactivating leaves the
// controls as they are.
void kelGDTCtlPage::Activate(bool active, bool setFocus) {
    kelCtlPage::Activate(active, setFocus);
    if (active) {
        gdtpgActivateIter iter(record_ != nullptr);
        ForEachControl(iter, nullptr);
    }
}

// The item arrives as a void pointer, so the iteration must hand over kelControl pointers; a null
// item is skipped.
bool gdtpgActivateIter::Visit(void* item, void*) {
    if (auto* control = static_cast<kelControl*>(item))
        control->Enable(enable_ ? 1 : 0);
    return true;
}

kelGDTDlgC::kelGDTDlgC(const GdtFrameRecord* start, int32_t helpValue, uint32_t flags)
    : kelDialog(GDTDLG_ID, IString_Text(kTitle).c_str(), dlg_UnitBox(430, 200), flags, helpValue,
                "Feature Control") {
    // Pairs with SavePosition in the destructor, which runs however the dialog was closed.
    LoadPosition(kPlaceFlags);
    if (start != nullptr)
        record_ = *start;
    tabs_ = new kelTabPgMgrControl(this, GDTDLG_TABS, 0, dlg_UnitRect(4, 4, 350, 196));
    AddControl(tabs_);
    AddControl(new kelPushBtnControl(this, GDTDLG_OK, 1, IString_Text(kOkText).c_str(),
                                     dlg_UnitRect(356, 10, 424, 28)));
    AddControl(new kelPushBtnControl(this, GDTDLG_CANCEL, 0, IString_Text(kCancelText).c_str(),
                                     dlg_UnitRect(356, 34, 424, 52)));
    leader_ = new kelCheckBtnControl(this, GDTDLG_LEADER, 0, IString_Text(kLeaderText).c_str(),
                                     dlg_UnitRect(356, 64, 428, 77));
    AddControl(leader_);
    allAround_ = new kelCheckBtnControl(this, GDTDLG_ALL_AROUND, 0, IString_Text(kAllAroundText).c_str(),
                                        dlg_UnitRect(356, 82, 428, 95));
    AddControl(allAround_);
    sizePage_ = new kelGDTSizeCalloutCtlPage(this, 0);
    tabs_->AddPage(sizePage_);
    // The page keeps a pointer to the member, not a copy, so both pages write into the same
    // record. Until this call its record is null, and activating it would disable its controls.
    sizePage_->SetRecord(&record_);
    framePage_ = new kelGDTFeatureControlCtlPage(this, 0);
    tabs_->AddPage(framePage_);
    framePage_->SetRecord(&record_);
}

kelGDTDlgC::~kelGDTDlgC() {
    SavePosition();
}

void kelGDTDlgC::ResetFontWarning() {
    gFontWarningDue = true;
}

void kelGDTDlgC::Initialise() {
    if (gFontWarningDue) {
        // Cleared before the font test, so the test itself runs once, whether or not it leads to a
        // message.
        gFontWarningDue = false;
        if (gdt_GetFontIndex() == 0) {
            char text[128];
            // The buffer bounds the message: a longer text is cut at 127 characters and still
            // terminated.
            std::snprintf(text, sizeof text, "%s (%s)", IString_Text(GDTDLG_TEXT_NO_FONT).c_str(),
                          gdt_GetFontName(nullptr, 0));
            message_Port().MessageBox(1, text, IString_Text(kTitle));
        }
    }
    leader_->SetCheck(record_.Leader != 0 ? 1 : 0);
    allAround_->SetCheck(record_.AllAround != 0 ? 1 : 0);
    tabs_->SelectPage(0);
    sizePage_->Manage();
    framePage_->Manage();
}

// The switches are stored before the pages are checked, so the working copy can change even when
// the result is false. The frame page is not read if the size page fails, and failing then holds
// the id from the page that refused.
bool kelGDTDlgC::Validate() {
    record_.Leader = leader_->IsChecked() ? 1 : 0;
    // Box 103 edits the flag the saved frame keeps: the all-around circle.
    record_.AllAround = allAround_->IsChecked() ? 1 : 0;
    int32_t failing = 0;
    kelGDTCtlPage* failed = nullptr;
    if (!sizePage_->Validate(&failing))
        failed = sizePage_;
    else if (!framePage_->Validate(&failing))
        failed = framePage_;
    if (failed == nullptr)
        return true;
    // The page comes to the front before the focus moves, since the field may sit on the hidden
    // tab.
    tabs_->SelectPage(failed->GetPageId());
    if (kelControl* field = FindControl(failing))
        field->SetFocus(1);
    return false;
}

// Reads the controls afresh through Validate, so callers need not validate first.
DimenClass* kelGDTDlgC::StoreToDim(DimenClass* dim) {
    if (!Validate())
        return nullptr;
    // Stays null when the caller passes a dimension. Deleting it on the failure path then does
    // nothing, so the caller's own dimension is never destroyed here.
    DimenClass* made = nullptr;
    if (dim == nullptr) {
        made = new (std::nothrow) GDTDim(DefaultDimStyle);
        if (made == nullptr)
            return nullptr;
        dim = made;
    }
    if (dim->GdtFrame == nullptr) {
        delete made;
        return nullptr;
    }
    *dim->GdtFrame = record_;
    // The tolerance mode is set from the stored record, so the dimension and its frame agree on
    // the type.
    dim->SetToleranceMode(record_.TolType);
    return dim;
}

bool kelGDTDlgC::GetFrameData(GdtFrameRecord* out) {
    if (!Validate())
        return false;
    // A null target turns the call into a plain check.
    if (out != nullptr)
        *out = record_;
    return true;
}

void kelGDTDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (kel_ButtonPushed(event, controlId, GDTDLG_OK)) {
        if (Validate())
            EndDialog(1);
        // Marked handled even when validation fails: the dialog simply stays open.
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, GDTDLG_CANCEL)) {
        EndDialog(0);
        event->result = 1;
        return;
    }
    if (controlId == GetId()) {
        if (event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
            Initialise();
            event->result = 1;
            return;
        }
        kelDialog::HandleEvent(controlId, event);
        return;
    }
    // The tabs see a control's event first; the base class gets it only if the result is still 0.
    tabs_->HandlePageEvent(controlId, event);
    if (event->result == 0)
        kelDialog::HandleEvent(controlId, event);
}
