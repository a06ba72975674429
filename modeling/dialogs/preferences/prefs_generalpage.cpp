// The General page (see prefs_generalpage.h).
#include "modeling/dialogs/preferences/prefs_generalpage.h"

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/ports/beep_port.h"
#include "modeling/preferences/layout/layout.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Lays out one preferences page, mostly from a table of check boxes, and moves values between its
// controls, a working copy and the settings group. The constructor joins the page list, places the
// controls and ends in Revert. Revert and Factory fill the working copy and then show it through
// _SynchControls. Save goes the other way and reads the controls straight into the group's current
// values, so the working copy plays no part in it. The two push buttons arrive through Notify and
// act without waiting for a save.
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kGroup = 0x20000000;
constexpr uint32_t kEtched = 0x2;
// The page's width in dialog units, and the middle the radio rows meet at.
constexpr int16_t kRight = 236;
constexpr int16_t kMiddle = kRight / 2;

using Settings = kelGeneralPrefsGroup::Settings;

// The check boxes in the page's order: id, text, fallback, row top, right inset, flag.
struct BoxRow {
    int32_t id;
    uint32_t text;
    const char* fallback;
    int16_t top;
    int16_t inset;
    int16_t Settings::*flag;
};
// Each row becomes a box 13 units high from x = 4 to the page width less the inset. The axis row,
// with top 98 and inset 22, gives UnitRect(4, 98, 214, 111). The constructor stores row i in
// boxes_[i], which has nine places, so a tenth row needs a larger array in the header.
constexpr BoxRow kBoxes[] = {
    {GENPAGE_TOOLTIPS, 6931, "Show tool tips", 18, 2, &Settings::toolTips},
    {GENPAGE_SHORTCUTS, 6932, "Single-key tool shortcuts", 34, 2, &Settings::shortCutKeys},
    {GENPAGE_CURSORS, 6933, "Tool cursors", 50, 2, &Settings::toolCursors},
    {GENPAGE_AUTOREGEN, 6934, "Regenerate automatically after edits", 66, 2, &Settings::autoRegen},
    {GENPAGE_DIALOGPOS, 6935, "Remember dialog positions", 82, 2, &Settings::saveDlgPos},
    {GENPAGE_AXIS, 6936, "Show the world axes at start-up", 98, 22, &Settings::axisOnStartup},
    {GENPAGE_TRIAD, 6937, "Show the view triad at start-up", 114, 42, &Settings::triadOnStartup},
    {GENPAGE_LASTOPTIONS, 6938, "Remember each tool's last options", 130, 36, &Settings::saveLastToolsOption},
    {GENPAGE_PALETTEPOS, 6939, "Remember the palette layout", 158, 96, &Settings::savePalletPos},
};

// The unit the distance shows in: the Units preferences' (inches without them).
int16_t DistanceUnit() {
    // Showing and saving the nudge distance both ask here, so the two conversions go by the same
    // preference.
    return gPrefsMgr != nullptr && gPrefsMgr->units != nullptr ? gPrefsMgr->units->UnitType : UNIT_INCH;
}

}  // namespace

kelGeneralPrefsPage::kelGeneralPrefsPage(kelGeneralPrefsGroup& group, kelDialog* dialog,
                                         kelListPgMgrControl* list)
    : kelPrefsCtlPage(group, dialog, 0), general_(group), dialog_(dialog) {
    // On this early return the control pointers stay null and hasNudge_ stays false. The other
    // methods test these before they touch a control or the dialog.
    if (dialog_ == nullptr || !Join(list))
        return;
    // The frames go first: a control made later lies above them and takes the clicks.
    Place(new kelBoxControl(dialog_, -1, kEtched, UnitRect(0, 0, kRight, 210)));
    Place(new kelTextControl(dialog_, -1, 0, IString_Text(6930, "Program").c_str(), UnitRect(4, 2, 120, 15)));
    for (std::size_t i = 0; i < std::size(kBoxes); ++i) {
        const BoxRow& row = kBoxes[i];
        auto* box = new kelCheckBtnControl(dialog_, row.id, 0, IString_Text(row.text, row.fallback).c_str(),
                                           UnitRect(4, row.top, static_cast<int16_t>(kRight - row.inset),
                                                    static_cast<int16_t>(row.top + 13)));
        // Place may delete a control it could not add, so the pointer is kept only on success. A
        // null entry is skipped when showing and saving.
        boxes_[i] = FlagBox{Place(box) ? box : nullptr, row.flag};
    }
    Place(new kelPushBtnControl(dialog_, GENPAGE_SAVE_LAYOUT, 0,
                                IString_Text(6940, "Save Layout Now").c_str(),
                                UnitRect(kRight - 219, 176, kRight - 113, 199)));
    Place(new kelPushBtnControl(dialog_, GENPAGE_RESET_PALETTES, 0,
                                IString_Text(6941, "Reset Palettes").c_str(),
                                UnitRect(kRight - 109, 176, kRight - 3, 199)));
    Place(new kelBoxControl(dialog_, -1, kEtched, UnitRect(0, 215, kRight, 250)));
    Place(new kelTextControl(dialog_, -1, 0, IString_Text(6942, "Standard views").c_str(),
                             UnitRect(4, 217, 120, 230)));
    standard_ =
        new kelRadioBtnControl(dialog_, GENPAGE_STANDARD, kTabStop | kGroup,
                               IString_Text(6943, "Standard").c_str(), UnitRect(4, 231, kMiddle - 2, 245));
    if (!Place(standard_))
        standard_ = nullptr;
    aerospace_ =
        new kelRadioBtnControl(dialog_, GENPAGE_AEROSPACE, 0, IString_Text(6944, "Aerospace").c_str(),
                               UnitRect(kMiddle + 3, 231, kRight - 1, 245));
    if (!Place(aerospace_))
        aerospace_ = nullptr;
    Place(new kelTextControl(dialog_, 512, 0, IString_Text(6945, "Arrow keys nudge by:").c_str(),
                             UnitRect(4, 257, kRight - 56, 270)));
    // Only success is remembered, not a pointer, because the field is read and written by its id
    // through the dialog.
    hasNudge_ = Place(
        new kelEditControl(dialog_, GENPAGE_NUDGE, 0, "", UnitRect(kRight - 52, 254, kRight - 12, 275)));
    // Comes last because it fills controls that must already exist.
    Revert();
}

// The cast picks out the group type this page can edit, and any other group gets no page. The
// pointer from new is not kept, since joining the list in the constructor hands the page over.
void kelGeneralPrefsPage::Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list) {
    if (auto* general = dynamic_cast<kelGeneralPrefsGroup*>(&group))
        new kelGeneralPrefsPage(*general, dialog, list);
}

void kelGeneralPrefsPage::Activate(bool active, bool /*setFocus*/) {
    // The caller's focus wish is dropped and false is passed on in its place.
    kelPrefsCtlPage::Activate(active, false);
}

void kelGeneralPrefsPage::_SynchControls() {
    // Any non-zero flag shows as checked, and a box that could not be placed is passed over.
    for (const FlagBox& box : boxes_)
        if (box.control != nullptr)
            box.control->SetCheck(working.*box.flag != 0 ? 1 : 0);
    // Both buttons are set from the one flag, so exactly one ends up checked. With only one of
    // them placed, neither is touched.
    if (standard_ != nullptr && aerospace_ != nullptr) {
        standard_->SetCheck(working.aerospaceViewDefs == 0 ? 1 : 0);
        aerospace_->SetCheck(working.aerospaceViewDefs != 0 ? 1 : 0);
    }
    if (hasNudge_)
        dialog_->SetItemDouble(GENPAGE_NUDGE, UNIT_ToDisplay(working.nudgeDistance, DistanceUnit()), 0, 16);
}

void kelGeneralPrefsPage::Notify(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    // Every dialog event ends in this block, so the button tests below see only other groups.
    // Painting draws nothing here and just sets the result to 1 while the page is active.
    if (event->group == KEL_GROUP_DIALOG) {
        if (event->code == KEL_DLG_PAINT && IsActive())
            event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, GENPAGE_SAVE_LAYOUT))
        SaveLayoutNow(event);
    else if (kel_ButtonPushed(event, controlId, GENPAGE_RESET_PALETTES))
        ResetPalettes(event);
}

void kelGeneralPrefsPage::SaveLayoutNow(kelEvent* event) {
    // Goes straight to the group: edits still pending in the controls are not taken in first.
    general_.SaveLayout();
    event->result = 1;
}

// The leading :: is needed to reach the free function, because inside the class the plain name
// finds this method, which takes an event and not a path.
void kelGeneralPrefsPage::ResetPalettes(kelEvent* event) {
    ::ResetPalettes(general_.GetIniPath());
    event->result = 1;
}

void kelGeneralPrefsPage::Save() {
    Settings& current = general_.current;
    // A box that was never placed leaves its flag in the group as it is; the others are written as
    // exactly 0 or 1.
    for (const FlagBox& box : boxes_)
        if (box.control != nullptr)
            current.*box.flag = box.control->IsChecked() ? 1 : 0;
    // One radio button is enough to read, as the flag is 1 for this one and 0 for the other.
    if (aerospace_ != nullptr)
        current.aerospaceViewDefs = aerospace_->IsChecked() ? 1 : 0;
    // Text that cannot be read does not stop the save: the flags taken above are still saved
    // below, along with the old distance.
    if (hasNudge_) {
        double typed = 0.0;
        if (dialog_->GetItemDouble(GENPAGE_NUDGE, &typed) == 1)
            current.nudgeDistance = UNIT_FromDisplay(typed, DistanceUnit());
        else
            beep_Port().win_Beep();
    }
    // Has to follow the assignments above, because it saves the group they have just changed.
    kelPrefsCtlPage::Save();
}

// Drops unsaved edits: the working copy is overwritten first, then the controls are redrawn from
// it.
void kelGeneralPrefsPage::Revert() {
    working = general_.current;
    _SynchControls();
}

void kelGeneralPrefsPage::Factory() {
    // Value-initialised settings serve as the factory values. The group keeps its own until Save
    // reads the controls back.
    working = Settings{};
    _SynchControls();
}
