// The Units page (see prefs_unitspage.h).
#include "modeling/dialogs/preferences/prefs_unitspage.h"

#include <algorithm>
#include <string>

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/dialogs/preferences/prefs_assocpage.h"
#include "modeling/dialogs/preferences/prefs_colorpage.h"
#include "modeling/dialogs/preferences/prefs_copyingpage.h"
#include "modeling/dialogs/preferences/prefs_dcmpage.h"
#include "modeling/dialogs/preferences/prefs_displaypage.h"
#include "modeling/dialogs/preferences/prefs_draftasstpage.h"
#include "modeling/dialogs/preferences/prefs_filingpage.h"
#include "modeling/dialogs/preferences/prefs_generalpage.h"
#include "modeling/dialogs/preferences/prefs_gridpage.h"
#include "modeling/dialogs/preferences/prefs_localpage.h"
#include "modeling/dialogs/preferences/prefs_pathespage.h"
#include "modeling/dialogs/preferences/prefs_selectpage.h"
#include "modeling/dialogs/preferences/prefs_skinspage.h"
#include "modeling/dialogs/preferences/prefs_spacemousepage.h"
#include "modeling/preferences/prefs_colors.h"
#include "modeling/preferences/prefs_copying.h"
#include "modeling/preferences/prefs_dcm.h"
#include "modeling/preferences/prefs_filing.h"
#include "modeling/preferences/prefs_local.h"
#include "modeling/preferences/prefs_pathes.h"
#include "modeling/preferences/prefs_select.h"
#include "modeling/preferences/prefs_skins.h"
#include "modeling/preferences/prefs_units.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"

namespace {

// Shows the unit settings in three controls and stores them again, and also connects the
// preference groups with the makers of their pages. The constructor fills the drop-down and codes_
// together, then Revert loads the group's values into the working copies and Show puts them on
// screen. Factory does the same with the built-in values and leaves the group alone. Save goes the
// other way, from controls to working copies to group, and ends in the base save. The two
// functions at the end set and clear the page makers and must cover the same ids.
constexpr uint32_t kUnitCaption = 2407;
constexpr uint32_t kDigitsCaption = 2603;
constexpr uint32_t kAnglesText = 3586;
constexpr uint32_t kRightAligned = 0x4;
constexpr uint32_t kTabStop = 0x10000000;
// The list order of the units offered.
constexpr int16_t kOffered[] = {UNIT_INCH, UNIT_FOOT, UNIT_FEET_INCH, UNIT_MM,
                                UNIT_CM,   UNIT_M,    UNIT_DM,        UNIT_POINT};

}  // namespace

kelUnitPrefsPage::kelUnitPrefsPage(kelUnitPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list)
    : kelPrefsCtlPage(group, dialog, 0), units_(group), dialog_(dialog) {
    if (dialog_ == nullptr || !Join(list))
        return;
    Place(new kelTextControl(dialog_, -1, kRightAligned, IString_Text(kUnitCaption, "Units:").c_str(),
                             UnitRect(0, 3, 60, 16)));
    // The drop-down reaches the bottom of the page area: the height of its open list.
    unitList_ = new kelDropDownControl(dialog_, UNITPAGE_UNIT, kTabStop, UnitRect(64, 0, 236, 305));
    // A control that was not placed is forgotten, so the later null tests skip it.
    if (!Place(unitList_))
        unitList_ = nullptr;
    Place(new kelTextControl(dialog_, -1, kRightAligned,
                             IString_Text(kDigitsCaption, "Decimal digits:").c_str(),
                             UnitRect(0, 29, 130, 42)));
    // No pointer is kept for this field; Show and Save reach it by its id through the dialog.
    Place(new kelEditControl(dialog_, UNITPAGE_DIGITS, 0, "", UnitRect(134, 26, 174, 47)));
    anglesBox_ = new kelCheckBtnControl(dialog_, UNITPAGE_ANGLES, kTabStop,
                                        IString_Text(kAnglesText, "Decimal angles").c_str(),
                                        UnitRect(10, 55, 226, 68), &angles_);
    if (!Place(anglesBox_))
        anglesBox_ = nullptr;
    if (unitList_ != nullptr) {
        for (int16_t code : kOffered) {
            const std::string name = UNIT_GetName(code, 1);
            // A code is stored only when its entry was really added, which keeps codes_[i] matched
            // to entry i. If UNIT_FOOT had no name, entry 1 would be UNIT_FEET_INCH in both.
            if (!name.empty() && unitList_->AddString(name.c_str()))
                codes_.push_back(code);
        }
    }
    // Comes after the list is filled, because Show looks the unit up in codes_ and selects its
    // entry.
    Revert();
}

void kelUnitPrefsPage::Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list) {
    // The cast picks out the one group type this page can edit; for another group nothing is made.
    if (auto* units = dynamic_cast<kelUnitPrefsGroup*>(&group))
        new kelUnitPrefsPage(*units, dialog, list);
}

void kelUnitPrefsPage::Activate(bool active, bool setFocus) {
    kelPrefsCtlPage::Activate(active, setFocus);
}

// Writes the working copies into the controls and changes neither them nor the group, so Revert
// and Factory can share it.
void kelUnitPrefsPage::Show() {
    if (dialog_ == nullptr)
        return;
    dialog_->SetItemShort(UNITPAGE_DIGITS, digits_);
    if (unitList_ != nullptr) {
        const auto at = std::find(codes_.begin(), codes_.end(), unitType_);
        // With all eight entries added, UNIT_MM is found at index 3 and that entry is selected. A
        // code that is not in codes_ gives -1, which clears the selection.
        unitList_->SetCurSel(at != codes_.end() ? static_cast<int32_t>(at - codes_.begin()) : -1);
    }
    // Both 0 and -1 show as unchecked. Save then writes 0, so a stored -1 does not survive a save
    // with the box in place.
    if (anglesBox_ != nullptr)
        anglesBox_->SetCheck(angles_ != 0 && angles_ != -1 ? 1 : 0);
}

void kelUnitPrefsPage::Revert() {
    unitType_ = units_.UnitType;
    digits_ = units_.DisplayDecimalDigits;
    angles_ = units_.DisplayDecimalAngles;
    Show();
}

// Only the working copies and the screen change here. The group takes these values in Save, and a
// Revert before that brings its own values back.
void kelUnitPrefsPage::Factory() {
    unitType_ = kelUnitPrefsGroup::kUnitBuiltIn;
    digits_ = kelUnitPrefsGroup::kDigitsBuiltIn;
    angles_ = kelUnitPrefsGroup::kAnglesBuiltIn;
    Show();
}

// Each control that cannot be read leaves its working copy as the last Revert, Factory or Save set
// it, and that copy is what goes into the group. Without a dialog nothing is stored and the base
// save is not reached.
void kelUnitPrefsPage::Save() {
    if (dialog_ == nullptr)
        return;
    // A text that is no number leaves the stored count and the text as they are.
    int32_t typed = 0;
    if (dialog_->GetItemLong(UNITPAGE_DIGITS, &typed) == 1) {
        // The limit is applied while the number is still 32 bits wide. Cast first, 65538 would
        // wrap to 2 and pass as a valid count; this way it becomes PREFS_MAX_DECIMALS.
        digits_ = static_cast<int16_t>(std::clamp<int32_t>(typed, 0, PREFS_MAX_DECIMALS));
        dialog_->SetItemShort(UNITPAGE_DIGITS, digits_);
    }
    // Only an entry the user can see chosen changes the unit.
    int32_t index = -1;
    // The index is checked at both ends before it is used in codes_. With no selection, unitType_
    // keeps its value and an unlisted unit is written back unchanged.
    if (unitList_ != nullptr && unitList_->GetCurSel(&index, nullptr, 0) && index >= 0 &&
        index < static_cast<int32_t>(codes_.size()))
        unitType_ = codes_[static_cast<std::size_t>(index)];
    if (anglesBox_ != nullptr)
        angles_ = anglesBox_->IsChecked() ? 1 : 0;
    // The three values are stored together, after all the controls are read and before the base
    // save, which works on the group.
    units_.UnitType = unitType_;
    units_.DisplayDecimalDigits = digits_;
    units_.DisplayDecimalAngles = angles_;
    kelPrefsCtlPage::Save();
}

// Ties each group id to the static Make that builds its page. Each Make listed here needs its id
// in prefsdlg_UnregisterPages too.
void prefsdlg_RegisterPages() {
    PREFS_SetPageMaker(PREFS_UNITS_GROUP_ID, kelUnitPrefsPage::Make);
    PREFS_SetPageMaker(PREFS_COPYING_GROUP_ID, kelCopyingPrefsPage::Make);
    PREFS_SetPageMaker(PREFS_DCM_GROUP_ID, kelDCMPrefsPage::Make);
    PREFS_SetPageMaker(PREFS_COLORS_GROUP_ID, kelColorPrefsPage::Make);
    PREFS_SetPageMaker(PREFS_FILING_GROUP_ID, kelFilePrefsPage::Make);
    PREFS_SetPageMaker(PREFS_GENERAL_GROUP_ID, kelGeneralPrefsPage::Make);
    PREFS_SetPageMaker(PREFS_DRAFTASST_GROUP_ID, kelDraftAsstPrefsPage::Make);
    PREFS_SetPageMaker(PREFS_LOCAL_GROUP_ID, kelLocalPrefsPage::Make);
    PREFS_SetPageMaker(PREFS_SPACEMOUSE_GROUP_ID, kelSpaceMousePrefsPage::Make);
    PREFS_SetPageMaker(PREFS_DISPLAY_GROUP_ID, kelDisplayPrefsPage::Make);
    PREFS_SetPageMaker(PREFS_SELECT_GROUP_ID, kelSelectPrefsPage::Make);
    PREFS_SetPageMaker(PREFS_GRID_GROUP_ID, kelGridPrefsPage::Make);
    PREFS_SetPageMaker(PREFS_PATHES_GROUP_ID, kelPathesPrefsPage::Make);
    PREFS_SetPageMaker(PREFS_ASSOC_GROUP_ID, kelFileAssocPrefsPage::Make);
    PREFS_SetPageMaker(PREFS_SKINS_GROUP_ID, kelSkinPrefsPage::Make);
}

void prefsdlg_UnregisterPages() {
    // Clears the same fifteen ids that were registered; an id left out here would keep pointing at
    // its maker.
    for (uint16_t id :
         {PREFS_UNITS_GROUP_ID, PREFS_COPYING_GROUP_ID, PREFS_DCM_GROUP_ID, PREFS_COLORS_GROUP_ID,
          PREFS_FILING_GROUP_ID, PREFS_GENERAL_GROUP_ID, PREFS_DRAFTASST_GROUP_ID, PREFS_LOCAL_GROUP_ID,
          PREFS_SPACEMOUSE_GROUP_ID, PREFS_DISPLAY_GROUP_ID, PREFS_SELECT_GROUP_ID, PREFS_GRID_GROUP_ID,
          PREFS_PATHES_GROUP_ID, PREFS_ASSOC_GROUP_ID, PREFS_SKINS_GROUP_ID})
        PREFS_SetPageMaker(id, nullptr);
}
