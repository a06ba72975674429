// The Skins page (see prefs_skinspage.h).
#include "modeling/dialogs/preferences/prefs_skinspage.h"

#include <vector>

#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/base/txt.h"
#include "modeling/preferences/prefs_skins.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"

namespace {

// Offers skin, icon set and press effect on a preferences page and hands them to the settings
// group only on Save. The constructor fills the two lists and ends in Revert, which selects what
// the group holds at that moment. Save reads the controls again and not the working copies, which
// serve only to fill the controls. A list without a selection leaves its setting in the group
// untouched. Redrawing follows after the group has its new values, so that the windows are drawn
// with them.
constexpr const char* kSource = "prefs_skinspage.cpp";
constexpr uint32_t kSkinLabel = 7901;
constexpr uint32_t kIconsLabel = 7902;
constexpr uint32_t kPressText = 7903;
constexpr uint32_t kRightAligned = 0x4;
constexpr uint32_t kTabStop = 0x10000000;
// The page area in dialog units: its width, its middle and its bottom.
constexpr int16_t kWidth = 236;
constexpr int16_t kMiddle = kWidth / 2;
constexpr int16_t kBottom = 305;
// The longest name a drop-down hands back.
constexpr int16_t kTextSize = 1024;

// The selected entry's text; false without a selection.
bool Chosen(kelDropDownControl* list, std::string* text) {
    char entry[kTextSize] = {};
    // An empty entry counts as no selection. On false the caller's string is left as it was, so
    // its content must not be used then.
    if (list == nullptr || !list->GetSelText(entry, kTextSize) || entry[0] == '\0')
        return false;
    *text = entry;
    return true;
}

}  // namespace

kelSkinPrefsPage::kelSkinPrefsPage(kelSkinPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list)
    : kelPrefsCtlPage(group, dialog, 0), skins_(group), dialog_(dialog) {
    if (dialog_ == nullptr || !Join(list))
        return;
    // "None" first, so that plain pictures can always be chosen again.
    std::vector<std::string> names{SKIN_NO_SKIN};
    // The comparison ignores case, so a skin called "none" in the group's list does not add a
    // second entry beside the fixed first one.
    for (const std::string& name : skins_.SkinList())
        if (!STR_EqualNoCase(name.c_str(), SKIN_NO_SKIN, -1))
            names.push_back(name);
    skinList_ = AddList(SKINPAGE_SKINS, 0, names);
    Place(new kelTextControl(dialog_, 1402, kRightAligned, IString_Text(kSkinLabel, "Skin:").c_str(),
                             UnitRect(70, 3, kMiddle, 16)));
    Place(new kelTextControl(dialog_, 1403, kRightAligned, IString_Text(kIconsLabel, "Icons:").c_str(),
                             UnitRect(92, 29, kMiddle, 42)));
    iconList_ = AddList(SKINPAGE_ICONS, 26, {SKIN_ICONS_CLASSIC, SKIN_ICONS_MODERN});
    pressEffect_ = new kelCheckBtnControl(dialog_, SKINPAGE_PRESS_EFFECT, kTabStop,
                                          IString_Text(kPressText, "Pressed buttons look pressed").c_str(),
                                          UnitRect(4, 52, kWidth - 4, 66));
    if (!Place(pressEffect_))
        pressEffect_ = nullptr;
    Revert();
}

kelDropDownControl* kelSkinPrefsPage::AddList(int32_t id, int16_t top,
                                              const std::vector<std::string>& items) {
    // The drop-down reaches the bottom of the page area: the height of its open list.
    auto* list = new kelDropDownControl(dialog_, id, kTabStop, UnitRect(kMiddle + 4, top, kWidth, kBottom));
    // The entries are added only after the list has been placed. Callers keep the null result, and
    // Revert and Save both allow for it.
    if (!Place(list))
        return nullptr;
    for (const std::string& item : items)
        list->AddString(item.c_str());
    return list;
}

void kelSkinPrefsPage::Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list) {
    if (auto* skins = dynamic_cast<kelSkinPrefsGroup*>(&group))
        new kelSkinPrefsPage(*skins, dialog, list);
}

void kelSkinPrefsPage::Revert() {
    skinName_ = skins_.SkinName();
    iconsName_ = skins_.IconsName();
    pressEffectOn_ = skins_.PressEffect;
    if (skinList_ != nullptr)
        skinList_->SelectString(skinName_.c_str());
    if (iconList_ != nullptr)
        iconList_->SelectString(iconsName_.c_str());
    if (pressEffect_ != nullptr)
        pressEffect_->SetCheck(pressEffectOn_ != 0 ? 1 : 0);
}

void kelSkinPrefsPage::Save() {
    std::string text;
    if (Chosen(iconList_, &text))
        skins_.SetIconsName(text, true);
    if (Chosen(skinList_, &text)) {
        // SetSkinName is given the variable itself, so a copy is kept to notice whether the call
        // altered the text. A difference is only logged; the page carries on and redraws.
        const std::string before = text;
        skins_.SetSkinName(text, true);
        if (text != before)
            LOGGER_Error("sBefore == sAfter", kSource, __LINE__);
        PREFS_RedrawSkinnedWindows();
    }
    if (pressEffect_ != nullptr) {
        // Reduced to 0 or 1 before the comparison, so an unchanged box skips the costly part
        // below. The new value is stored before the pictures are cleared and the windows redrawn,
        // since the redraw should already see it.
        const int16_t on = pressEffect_->IsChecked() ? 1 : 0;
        if (on != skins_.PressEffect) {
            skins_.PressEffect = on;
            PREFS_ClearSkinPictures();
            PREFS_RedrawSkinnedWindows();
        }
    }
    kelPrefsCtlPage::Save();
}
