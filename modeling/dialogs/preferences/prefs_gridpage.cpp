// The Grid page (see prefs_gridpage.h).
#include "modeling/dialogs/preferences/prefs_gridpage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/colorpick.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/native/ownerdraw.h"

namespace {

// Builds the grid page out of framed boxes and labelled fields and carries their values to and
// from the grid settings group. Revert copies the group into the working copy and shows it, while
// Save reads the controls back into the group. The colour is the exception: no control holds it,
// so it lives in the working copy, is painted by Notify and is copied from there on Save. Snap
// spacing is stored as a length but edited as a number of divisions per grid cell, so it is
// converted in both directions.
constexpr uint32_t kEtched = 0x2;
constexpr int16_t W = 236;
constexpr int16_t Half = W / 2;
// Boxes are 65 high with gaps of 5, which puts the three rows at 0, 70 and 140. Changing the
// height moves everything below it.
constexpr int16_t kBox = 65;
constexpr int16_t kRow2 = kBox + 5;
constexpr int16_t kRow3 = kRow2 + kBox + 5;

}  // namespace

kelGridPrefsPage::kelGridPrefsPage(kelGridPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list)
    : kelPrefsCtlPage(group, dialog, 0), grid_(group), dialog_(dialog) {
    // Without a dialog or a place in the list no controls are made, and the control pointers keep
    // their null defaults.
    if (dialog_ == nullptr || !Join(list))
        return;
    // A framed box of two rows, each a label on the left half and a field
    // on the right half; the frames go first, so that the fields take the clicks.
    const auto box = [this](int16_t left, int16_t top, int16_t right, uint32_t title, const char* fallback) {
        Place(new kelBoxControl(dialog_, -1, kEtched,
                                UnitRect(left, top, right, static_cast<int16_t>(top + kBox))));
        Place(new kelTextControl(dialog_, -1, 0, IString_Text(title, fallback).c_str(),
                                 UnitRect(static_cast<int16_t>(left + 4), static_cast<int16_t>(top + 2),
                                          static_cast<int16_t>(right - 4), static_cast<int16_t>(top + 14))));
    };
    // The label ends and the edit field begins at the middle of the given span. For left 0, top 19
    // and right 116 the middle is 58, so the label covers 6 to 58 and the field 58 to 108. The
    // label sits 3 lower to line up with the text in the taller field.
    const auto field = [this](int16_t left, int16_t top, int16_t right, int32_t labelId, uint32_t text,
                              const char* fallback, int32_t id) {
        const int16_t middle = static_cast<int16_t>((left + right) / 2);
        Place(new kelTextControl(dialog_, labelId, 4, IString_Text(text, fallback).c_str(),
                                 UnitRect(static_cast<int16_t>(left + 6), static_cast<int16_t>(top + 3),
                                          middle, static_cast<int16_t>(top + 16))));
        Place(new kelEditControl(
            dialog_, id, 0, "",
            UnitRect(middle, top, static_cast<int16_t>(right - 8), static_cast<int16_t>(top + 21))));
    };
    box(0, 0, Half - 2, 7047, "Grid spacing");
    box(Half + 1, 0, W, 7048, "Snap divisions");
    box(0, kRow2, Half - 2, 7051, "Show as");
    box(Half + 1, kRow2, W, 7054, "Cells from origin");
    Place(new kelBoxControl(dialog_, -1, kEtched, UnitRect(0, kRow3, W, kRow3 + 43)));
    Place(new kelTextControl(dialog_, -1, 0, IString_Text(7055, "Colour").c_str(),
                             UnitRect(4, kRow3 + 2, W - 4, kRow3 + 14)));
    // Each label's id is one below that of its field, as with 600 and 601.
    field(0, 19, Half - 2, 600, 150, "X:", GRIDPAGE_GRID_DX);
    field(0, 43, Half - 2, 602, 151, "Y:", GRIDPAGE_GRID_DY);
    field(Half + 1, 19, W, 604, 7049, "Along X:", GRIDPAGE_DIVISIONS_X);
    field(Half + 1, 43, W, 606, 7050, "Along Y:", GRIDPAGE_DIVISIONS_Y);
    dots_ = new kelRadioBtnControl(dialog_, GRIDPAGE_DOTS, 0, IString_Text(7052, "Dots").c_str(),
                                   UnitRect(6, kRow2 + 19, Half - 8, kRow2 + 32));
    // Place may have deleted a control it refused, so the pointer must not be kept; the same holds
    // for the three controls below.
    if (!Place(dots_))
        dots_ = nullptr;
    lines_ = new kelRadioBtnControl(dialog_, GRIDPAGE_LINES, 0, IString_Text(7053, "Lines").c_str(),
                                    UnitRect(6, kRow2 + 43, Half - 8, kRow2 + 56));
    if (!Place(lines_))
        lines_ = nullptr;
    field(Half + 1, kRow2 + 19, W, 608, 7049, "Along X:", GRIDPAGE_SIZE_X);
    field(Half + 1, kRow2 + 43, W, 610, 7050, "Along Y:", GRIDPAGE_SIZE_Y);
    // The swatch 66 in from the box's left, 16 below its top; its button
    // 50 wide ending 4 left of it; the name from 4 right of it.
    const kelRect swatch = UnitRect(66, kRow3 + 16, 88, kRow3 + 38);
    Place(new kelPushBtnControl(dialog_, GRIDPAGE_COLOR, 0, IString_Text(2597, "Choose...").c_str(),
                                UnitRect(12, kRow3 + 17, 62, kRow3 + 36)));
    Place(
        new kelTextControl(dialog_, GRIDPAGE_COLOR_NAME, 0, "", UnitRect(92, kRow3 + 20, W - 4, kRow3 + 33)));
    gridOn_ = new kelCheckBtnControl(dialog_, GRIDPAGE_GRID_ON, 0,
                                     IString_Text(7056, "Grid on at start-up").c_str(),
                                     UnitRect(8, kRow3 + 51, W - 8, kRow3 + 65));
    if (!Place(gridOn_))
        gridOn_ = nullptr;
    snapOn_ = new kelCheckBtnControl(dialog_, GRIDPAGE_SNAP_ON, 0,
                                     IString_Text(7057, "Snap to grid on at start-up").c_str(),
                                     UnitRect(8, kRow3 + 69, W - 8, kRow3 + 83));
    if (!Place(snapOn_))
        snapOn_ = nullptr;
    const kelRect area = PageArea();
    // The swatch is a painted rectangle and not a control, so Place never moves it onto the page
    // area. The offset is added here to give the dialog coordinates that painting and invalidating
    // use.
    swatch_ = kelRect(swatch).Offset(area.left, area.top);
    Revert();
}

void kelGridPrefsPage::Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list) {
    // A group of another type gets no page. The new page is left to the list it joins in its
    // constructor.
    if (auto* grid = dynamic_cast<kelGridPrefsGroup*>(&group))
        new kelGridPrefsPage(*grid, dialog, list);
}

// Must be called after each change of working.GridColor. It updates the name at once, while the
// swatch is only marked for repainting and takes its colour from the working copy when Notify
// handles the paint event.
void kelGridPrefsPage::ShowColorName() {
    if (dialog_ == nullptr)
        return;
    const PrefsColor& c = working.GridColor;
    dialog_->SetItemText(GRIDPAGE_COLOR_NAME, ColourName(Color8(c.red, c.green, c.blue)).c_str());
    InvalidateArea(dialog_, swatch_);
}

void kelGridPrefsPage::_SynchControls() {
    if (dialog_ == nullptr)
        return;
    // The spacing is shown in the document's unit, and ReadLength asks for the same unit when it
    // converts back.
    const int16_t unit = UNIT_GetDocumentUnit();
    dialog_->SetItemDouble(GRIDPAGE_GRID_DX, UNIT_ToDisplay(working.GridDX, unit), 6, 16);
    dialog_->SetItemDouble(GRIDPAGE_GRID_DY, UNIT_ToDisplay(working.GridDY, unit), 6, 16);
    // Turns a snap length back into a count. The cast cuts off the fraction, so the small addition
    // rescues quotients that fall just short: 0.3 / 0.1 comes out as 2.9999999999999996 and would
    // otherwise show as 2 and not 3. A snap of zero or less shows as 1, which also avoids the
    // division.
    const auto divisions = [](double grid, double snap) {
        return snap > 0.0 ? static_cast<int32_t>(grid / snap + 1e-9) : 1;
    };
    dialog_->SetItemLong(GRIDPAGE_DIVISIONS_X, divisions(working.GridDX, working.SnapDX));
    dialog_->SetItemLong(GRIDPAGE_DIVISIONS_Y, divisions(working.GridDY, working.SnapDY));
    dialog_->SetItemUShort(GRIDPAGE_SIZE_X, working.SizeX);
    dialog_->SetItemUShort(GRIDPAGE_SIZE_Y, working.SizeY);
    // The pair is set only when both buttons exist, with opposite states from the one flag.
    if (dots_ != nullptr && lines_ != nullptr) {
        dots_->SetCheck(working.DisplayAsDots != 0);
        lines_->SetCheck(working.DisplayAsDots == 0);
    }
    if (gridOn_ != nullptr)
        gridOn_->SetCheck(working.GridOnAtStart != 0 ? 1 : 0);
    if (snapOn_ != nullptr)
        snapOn_->SetCheck(working.SnapOnAtStart != 0 ? 1 : 0);
    ShowColorName();
}

// No control draws the swatch, so its area is invalidated on showing and on hiding alike. Once the
// page is inactive Notify no longer paints it, and the erased area stays empty.
void kelGridPrefsPage::Activate(bool active, bool setFocus) {
    kelPrefsCtlPage::Activate(active, setFocus);
    InvalidateArea(dialog_, swatch_);
}

void kelGridPrefsPage::Notify(int32_t controlId, kelEvent* event) {
    if (event == nullptr || dialog_ == nullptr)
        return;
    if (event->group == KEL_GROUP_DIALOG) {
        if (event->code == KEL_DLG_PAINT && IsActive()) {
            const PrefsColor& c = working.GridColor;
            // Drawing is directed to the dialog window first, because PaintSwatch draws into
            // whatever port is current.
            win2d_BeginControlDraw(dialog_->GetHwnd());
            PaintSwatch(swatch_, Color8(c.red, c.green, c.blue));
            event->result = 1;
        }
        return;
    }
    if (controlId == GRIDPAGE_COLOR && event->group == KEL_GROUP_PUSHBTN && event->code == KEL_BTN_PRESSED) {
        // The picker starts from the working colour and edits a local copy. Only a result of 1
        // takes that copy over, and even then the group does not change until Save.
        Color8 colour(working.GridColor.red, working.GridColor.green, working.GridColor.blue);
        if (win2d_ChooseColor(-1, &colour, reinterpret_cast<intptr_t>(dialog_->GetHwnd())) == 1) {
            working.GridColor = PrefsColor{colour.red, colour.green, colour.blue};
            ShowColorName();
        }
        event->result = 1;
    }
}

// The negated comparison turns away zero, negative numbers and also NaN, for which a plain typed
// <= 0.0 would be false.
bool kelGridPrefsPage::ReadLength(int32_t id, double* inches) const {
    double typed = 0.0;
    if (dialog_->GetItemDouble(id, &typed) != 1 || !(typed > 0.0)) {
        beep_Port().win_Beep();
        return false;
    }
    // The value shown, unchanged, stays the value held (no rounding through the unit).
    const int16_t unit = UNIT_GetDocumentUnit();
    // Compares in the displayed unit, with a tolerance of 1e-9 that grows with typed values above
    // 1. If the held length displays as 25.4, typing 25.4 leaves *inches alone, while 25.5 is
    // converted and stored.
    if (std::fabs(UNIT_ToDisplay(*inches, unit) - typed) > 1e-9 * std::max(1.0, std::fabs(typed)))
        *inches = UNIT_FromDisplay(typed, unit);
    return true;
}

// Out-of-range numbers are corrected and not refused. With a maximum of 1000, typing 5000 yields
// 1000 and typing 0 yields 1, and the field is rewritten to match. On failure *count is left
// alone.
bool kelGridPrefsPage::ReadCount(int32_t id, int32_t maximum, int32_t* count) const {
    int32_t typed = 0;
    if (dialog_->GetItemLong(id, &typed) != 1) {
        beep_Port().win_Beep();
        return false;
    }
    *count = std::clamp<int32_t>(typed, 1, maximum);
    if (*count != typed)
        dialog_->SetItemLong(id, *count);
    return true;
}

void kelGridPrefsPage::Save() {
    if (dialog_ != nullptr) {
        kelGridPrefsGroup::Settings& s = grid_.current;
        // The results are ignored on purpose of the flow: a bad length keeps the old spacing and
        // the save goes on. Both lengths must be read before the divisions, because the snap is
        // worked out from the new spacing.
        ReadLength(GRIDPAGE_GRID_DX, &s.GridDX);
        ReadLength(GRIDPAGE_GRID_DY, &s.GridDY);
        // Divisions of a cell: 0 counts as 1, so that the snap is the grid.
        int32_t count = 0;
        // A spacing of 10 with 4 divisions stores a snap of 2.5. ReadCount never yields less than
        // 1, so the division cannot be by zero.
        if (ReadCount(GRIDPAGE_DIVISIONS_X, GRIDPAGE_MAX_DIVISIONS, &count))
            s.SnapDX = s.GridDX / count;
        if (ReadCount(GRIDPAGE_DIVISIONS_Y, GRIDPAGE_MAX_DIVISIONS, &count))
            s.SnapDY = s.GridDY / count;
        // The maximum of 9999 fits in 16 bits, so the cast loses nothing.
        if (ReadCount(GRIDPAGE_SIZE_X, GRIDPAGE_MAX_SIZE, &count))
            s.SizeX = static_cast<uint16_t>(count);
        if (ReadCount(GRIDPAGE_SIZE_Y, GRIDPAGE_MAX_SIZE, &count))
            s.SizeY = static_cast<uint16_t>(count);
        if (dots_ != nullptr)
            s.DisplayAsDots = dots_->IsChecked() ? 1 : 0;
        if (gridOn_ != nullptr)
            s.GridOnAtStart = gridOn_->IsChecked() ? 1 : 0;
        if (snapOn_ != nullptr)
            s.SnapOnAtStart = snapOn_->IsChecked() ? 1 : 0;
        // Taken from the working copy, the only place where a newly chosen colour is held.
        s.GridColor = working.GridColor;
    }
    // Stands outside the dialog test, so a page without a dialog still saves its group.
    kelPrefsCtlPage::Save();
}

// Also discards a colour that was chosen but not saved, since the whole working copy is replaced.
void kelGridPrefsPage::Revert() {
    working = grid_.current;
    _SynchControls();
}
