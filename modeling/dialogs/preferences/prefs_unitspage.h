// kelUnitPrefsPage: the Units page of the preferences dialog: the document's
// length unit in a drop-down, the number of decimal digits shown in a field
// and whether angles show as decimal degrees in a check box.
//
// The drop-down lists every length unit the units module formats (inches,
// the two foot units, millimetres, centimetres, metres, decimetres, points).
// A unit the group holds that the list lacks leaves the list without a
// selection, and then the unit is kept as it is: a page never stores a unit
// the user did not choose. A digits text that is not a number refuses that
// field only; a count out of 0..8 is held to the nearest bound and shown so.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/dialogs/preferences/prefs_page.h"

class kelCheckBtnControl;
class kelDropDownControl;
class kelUnitPrefsGroup;

// Control ids of the page.
inline constexpr int32_t UNITPAGE_UNIT = 200;
inline constexpr int32_t UNITPAGE_DIGITS = 201;
inline constexpr int32_t UNITPAGE_ANGLES = 202;

class kelUnitPrefsPage : public kelPrefsCtlPage {
  public:
    // Joins the list and makes the page's controls, showing the group's
    // current values; without a list (no dialog) it makes nothing.
    kelUnitPrefsPage(kelUnitPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

    void Activate(bool active, bool setFocus) override;
    // The controls into the group's current values, then the group's save.
    void Save() override;
    // The group's current values shown again.
    void Revert() override;
    // Inches, three decimals, degrees, minutes and seconds shown.
    void Factory() override;

    // The unit codes of the drop-down's entries, in list order.
    const std::vector<int16_t>& UnitCodes() const { return codes_; }

    // The page's maker for the group's id (PREFS_SetPageMaker).
    static void Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

  private:
    void Show();

    kelUnitPrefsGroup& units_;
    kelDialog* dialog_;
    kelDropDownControl* unitList_ = nullptr;
    kelCheckBtnControl* anglesBox_ = nullptr;
    std::vector<int16_t> codes_;
    // Working copies.
    int16_t unitType_ = 1;
    int16_t digits_ = 3;
    int16_t angles_ = 0;
};

// Registers the pages this library makes with their groups' ids.
void prefsdlg_RegisterPages();
void prefsdlg_UnregisterPages();
