// The constraint display page (see prefs_dcmpage.h).
#include "modeling/dialogs/preferences/prefs_dcmpage.h"

#include <string>

#include "modeling/base/istring.h"
#include "modeling/preferences/prefs_dcm.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/colorpick.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/native/ownerdraw.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "platform/win/winpaint.h"

namespace {

// Edits the four constraint colours and the layer switch on working copies, colours_ and show_,
// which FromDriver fills from the group. ShowColorName brings a changed colour to the screen: it
// sets the name text and invalidates the swatch. The swatches are no controls but bare rectangles
// in the dialog's window, painted by Draw when Notify gets the dialog's paint event while the page
// is active. Nothing reaches the group before Save, which hands over the copies and then lets the
// base class do its own saving.
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kEtched = 0x2;
constexpr int16_t kFill = 2;
constexpr int16_t kFrame = 5;
// The group titles of the rows.
constexpr uint32_t kRowTitles[] = {4817, 4818, 4819, 4820};
// Used with kRowTitles by the same row index, so both arrays must keep the row order and kRows
// entries.
constexpr const char* kRowFallback[] = {"Over-defined", "Under-defined", "Fully defined", "Fixed"};

Color8 ToColor8(const PrefsColor& c) {
    return Color8(c.red, c.green, c.blue);
}

PrefsColor ToPrefs(const Color8& c) {
    return PrefsColor{c.red, c.green, c.blue};
}

}  // namespace

kelDCMPrefsPage::kelDCMPrefsPage(kelDCMPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list)
    : kelPrefsCtlPage(group, dialog, 0), dcm_(group), dialog_(dialog) {
    // The inverted rectangle marks a swatch that has no place yet; InvalidateSwatch skips it if
    // the constructor leaves early.
    for (kelRect& swatch : swatches_)
        swatch = kelRect(0, 0, -1, -1);
    if (dialog_ == nullptr || !Join(list))
        return;
    const int16_t W = 236;
    const std::string choose = IString_Text(2597, "Choose...");
    // Rows repeat every 45 units and are 42 high, which leaves a gap of 3. The last row starts at
    // 135 and ends at 177, just above the check box at 182.
    for (int row = 0; row < kRows; ++row) {
        const int16_t dy = static_cast<int16_t>(45 * row);
        Place(new kelBoxControl(dialog_, -1, kEtched, UnitRect(0, dy, W, static_cast<int16_t>(42 + dy))));
        Place(new kelTextControl(
            dialog_, -1, 0, IString_Text(kRowTitles[row], kRowFallback[row]).c_str(),
            UnitRect(4, static_cast<int16_t>(2 + dy), W - 4, static_cast<int16_t>(14 + dy))));
        Place(new kelPushBtnControl(
            dialog_, DCMPAGE_FIRST_BUTTON + 2 * row, 0, choose.c_str(),
            UnitRect(7, static_cast<int16_t>(17 + dy), 57, static_cast<int16_t>(36 + dy))));
        // The name of the last row gets id 1000 + 2 * 3 + 1 = 1007, directly below
        // DCMPAGE_SHOW_LAYER; a fifth row would collide with the check box.
        Place(new kelTextControl(
            dialog_, DCMPAGE_FIRST_BUTTON + 2 * row + 1, 0, "",
            UnitRect(89, static_cast<int16_t>(20 + dy), W - 3, static_cast<int16_t>(33 + dy))));
    }
    showBox_ = new kelCheckBtnControl(dialog_, DCMPAGE_SHOW_LAYER, kTabStop,
                                      IString_Text(4821, "Show the constraint layer").c_str(),
                                      UnitRect(7, 182, W - 3, 195));
    // A check box that was not placed is forgotten, so the other methods need to test only for
    // null.
    if (!Place(showBox_))
        showBox_ = nullptr;
    // UnitRect counts from the page's corner, but the swatches are painted and invalidated in the
    // dialog's window, so they are moved by the page area's origin.
    kelRect area;
    list->GetPageRect(&area, true);
    for (int row = 0; row < kRows; ++row) {
        const int16_t dy = static_cast<int16_t>(45 * row);
        swatches_[row] = UnitRect(62, static_cast<int16_t>(16 + dy), 84, static_cast<int16_t>(37 + dy));
        swatches_[row].Offset(area.left, area.top);
    }
    // The copies must be filled before the rows and the check box are shown, since both display
    // only the copies.
    FromDriver();
    for (int row = 0; row < kRows; ++row)
        ShowColorName(row);
    if (showBox_ != nullptr)
        showBox_->SetCheck(show_);
}

void kelDCMPrefsPage::Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list) {
    if (auto* dcm = dynamic_cast<kelDCMPrefsGroup*>(&group))
        new kelDCMPrefsPage(*dcm, dialog, list);
}

// Overwrites both copies and touches no control; the callers refresh the names, swatches and check
// box afterwards.
void kelDCMPrefsPage::FromDriver() {
    for (int row = 0; row < kRows; ++row)
        colours_[row] = ToColor8(dcm_.StateColour(StateOf(row)));
    show_ = dcm_.IsConstraintLayerShown();
}

void kelDCMPrefsPage::InvalidateSwatch(int row) const {
    if (dialog_ == nullptr || dialog_->GetHwnd() == nullptr || !swatches_[row].IsValid())
        return;
    const kelRect& s = swatches_[row];
    // InvalidateRect leaves out the right and bottom edges of its rectangle, so one is added to
    // include the swatch's last column and row: a right edge of 84 is passed as 85.
    const RECT r{s.left, s.top, s.right + 1, s.bottom + 1};
    InvalidateRect(dialog_->GetHwnd(), &r, true);
}

void kelDCMPrefsPage::ShowColorName(int row) {
    if (dialog_ == nullptr)
        return;
    dialog_->SetItemText(DCMPAGE_FIRST_BUTTON + 2 * row + 1, ColourName(colours_[row]).c_str());
    InvalidateSwatch(row);
}

void kelDCMPrefsPage::OnChooseColor(int row) {
    if (dialog_ == nullptr)
        return;
    // The chooser works directly on the row's copy; a result other than 1 refreshes nothing.
    if (win2d_ChooseColor(-1, &colours_[row], reinterpret_cast<intptr_t>(dialog_->GetHwnd())) == 1)
        ShowColorName(row);
}

void kelDCMPrefsPage::Draw() const {
    for (int row = 0; row < kRows; ++row) {
        win2d_SetColor(colours_[row]);
        const kelRect& s = swatches_[row];
        win2d_FillRect(kFill, s.left, s.top, s.right, s.bottom, 0);
    }
    win2d_SetColor(Color8(0, 0, 0));
    for (const kelRect& s : swatches_)
        win2d_FillRect(kFrame, s.left, s.top, s.right, s.bottom, 0);
}

void kelDCMPrefsPage::Activate(bool active, bool setFocus) {
    kelPrefsCtlPage::Activate(active, setFocus);
    // Done on leaving as well as on entering: Notify draws only while the page is active, so the
    // repaint after leaving clears the swatches from the dialog.
    for (int row : {1, 0, 2, 3})
        InvalidateSwatch(row);
    if (showBox_ != nullptr)
        showBox_->SetCheck(show_);
}

void kelDCMPrefsPage::Notify(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (event->group == KEL_GROUP_DIALOG) {
        if (event->code == KEL_DLG_PAINT && IsActive() && dialog_ != nullptr) {
            win2d_BeginControlDraw(dialog_->GetHwnd());
            Draw();
            event->result = 1;
        }
        return;
    }
    // Only the even ids from 1000 to 1006 are colour buttons. Id 1004 gives row 2, while 1005 is
    // that row's name text and is ignored.
    if (event->group == KEL_GROUP_PUSHBTN && event->code == KEL_BTN_PRESSED &&
        controlId >= DCMPAGE_FIRST_BUTTON && controlId < DCMPAGE_FIRST_BUTTON + 2 * kRows &&
        (controlId - DCMPAGE_FIRST_BUTTON) % 2 == 0) {
        OnChooseColor((controlId - DCMPAGE_FIRST_BUTTON) / 2);
        event->result = 1;
    }
}

void kelDCMPrefsPage::Save() {
    // The states count from 1 and the rows from 0, the reverse of StateOf: state 2 takes
    // colours_[1]. The base Save comes last, when the group already has the new values.
    for (int state : {2, 1, 3, 4})
        dcm_.SetStateColour(state, ToPrefs(colours_[state - 1]));
    if (showBox_ != nullptr) {
        show_ = showBox_->IsChecked() ? 1 : 0;
        dcm_.ShowConstraintLayer(show_);
    }
    kelPrefsCtlPage::Save();
}

void kelDCMPrefsPage::Revert() {
    FromDriver();
    for (int row = 0; row < kRows; ++row)
        ShowColorName(row);
    if (showBox_ != nullptr)
        showBox_->SetCheck(show_);
}

// Changes only the copies and what is shown; the built-in colours and the hidden layer take effect
// with the next Save.
void kelDCMPrefsPage::Factory() {
    for (int row = 0; row < kRows; ++row)
        colours_[row] = ToColor8(kelDCMPrefsGroup::BuiltInColour(StateOf(row)));
    show_ = 0;
    for (int row = 0; row < kRows; ++row)
        ShowColorName(row);
    if (showBox_ != nullptr)
        showBox_->SetCheck(show_);
}
