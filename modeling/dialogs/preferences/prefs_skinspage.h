// kelSkinPrefsPage: the Skins page of the preferences dialog: the skin in a
// drop-down ("None", then every skin of the skins folder), the icon set
// ("Classic" or "Modern") in another and the press effect in a check box.
//
// Moving through the lists changes nothing; OK or Apply hands the choices to
// the group (the icon set first, so that a new icon set alone loads the
// current skin again), and Cancel leaves the skin and its pictures as they were.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/dialogs/preferences/prefs_page.h"

class kelCheckBtnControl;
class kelDropDownControl;
class kelSkinPrefsGroup;

// Control ids of the page.
inline constexpr int32_t SKINPAGE_SKINS = 1400;
inline constexpr int32_t SKINPAGE_ICONS = 1401;
inline constexpr int32_t SKINPAGE_PRESS_EFFECT = 1405;

class kelSkinPrefsPage : public kelPrefsCtlPage {
  public:
    kelSkinPrefsPage(kelSkinPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

    // The icon set, the skin and the press effect into the group, then its save.
    void Save() override;
    // The group's choices shown again.
    void Revert() override;

    static void Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

  private:
    // A drop-down of the items placed at the top of the page's right half;
    // null when it could not be added.
    kelDropDownControl* AddList(int32_t id, int16_t top, const std::vector<std::string>& items);

    kelSkinPrefsGroup& skins_;
    kelDialog* dialog_;
    kelDropDownControl* skinList_ = nullptr;
    kelDropDownControl* iconList_ = nullptr;
    kelCheckBtnControl* pressEffect_ = nullptr;
    // Working copies.
    std::string skinName_;
    std::string iconsName_;
    int16_t pressEffectOn_ = 0;
};
