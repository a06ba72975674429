// kelCopyingPrefsPage: the Copying page of the preferences dialog: the drag
// copy mode of solids or of surfaces (the object type chosen in a drop-down;
// the other type's choice is kept while the dialog is open), and the move
// confirmation: the switch, the percent threshold and the shortest move
// that may ask. The object type shown last is remembered in txDialogs.ini
// ("PrefsCopyingLastObjType", section "Preferences").
//
// Mode 1, an independent copy like mode 0, has its own radio button placed
// outside the page, so that a stored 1 is kept as it is unless the user
// chooses another mode. A stored percent outside the six offered is shown as
// an entry of its own at the end of the list, so that what is shown is what
// is in force.
#pragma once

#include <cstdint>

#include "modeling/dialogs/preferences/prefs_page.h"

class kelCheckBtnControl;
class kelCopyingPrefsGroup;
class kelDropDownControl;
class kelRadioBtnControl;

// Control ids of the page.
inline constexpr int32_t COPYPAGE_MODE0 = 1200;
inline constexpr int32_t COPYPAGE_MODE2 = 1201;
inline constexpr int32_t COPYPAGE_MODE1 = 1202;
inline constexpr int32_t COPYPAGE_OBJTYPE = 1203;
inline constexpr int32_t COPYPAGE_CONFIRM = 1205;
inline constexpr int32_t COPYPAGE_PERCENT = 1206;
inline constexpr int32_t COPYPAGE_MINLENGTH = 1207;
inline constexpr const char* COPYPAGE_LAST_OBJTYPE = "PrefsCopyingLastObjType";

class kelCopyingPrefsPage : public kelPrefsCtlPage {
  public:
    kelCopyingPrefsPage(kelCopyingPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

    void Activate(bool active, bool setFocus) override;
    void Notify(int32_t controlId, kelEvent* event) override;
    void Save() override;
    void Revert() override;
    void Factory() override;

    // The object type's selection changed: the radios' mode goes to the type
    // shown so far, then the new type's mode is shown.
    void evtDD_ObjType();
    // The percent's selection changed.
    void evtDD_MovePercent();
    // Shows the working values.
    void _SynchControls();

    // Working values (what OK stores).
    int32_t SolidDragCopyMode = 0;
    int32_t SurfaceDragCopyMode = 0;
    uint8_t ConfirmMove = 0;
    uint32_t MovePercent = 0;
    double MinLength = 0.0;
    int32_t ObjTypeIndex() const { return _ObjTypeNdx; }

    static void Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

  private:
    // The mode the radios show: 1202 gives 1, else 1201 gives 2, else 0.
    int32_t RadioMode() const;
    // The percent entry of a value, adding the value's own entry when it is
    // none of the six offered.
    int32_t PercentIndex(uint32_t value);

    kelCopyingPrefsGroup& copying_;
    kelDialog* dialog_;
    kelDropDownControl* objType_ = nullptr;
    kelRadioBtnControl* mode0_ = nullptr;
    kelRadioBtnControl* mode1_ = nullptr;
    kelRadioBtnControl* mode2_ = nullptr;
    kelCheckBtnControl* confirm_ = nullptr;
    kelDropDownControl* percent_ = nullptr;
    bool hasMinLength_ = false;
    // The value of each percent entry, in list order.
    uint32_t percentValues_[7] = {100, 200, 300, 500, 750, 1000, 0};
    int32_t percentCount_ = 6;
    int32_t _PercentNdx = 0;
    int32_t _ObjTypeNdx = 0;
};
