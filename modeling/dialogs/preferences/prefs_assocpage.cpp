// The File associations page (see prefs_assocpage.h).
#include "modeling/dialogs/preferences/prefs_assocpage.h"

#include <string>

#include "modeling/base/istring.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Keeps one check box per document type in step with the group's flags. The constructor builds the
// controls and ends in Revert, which copies the group's flags into the page and sets the boxes
// from them. Save goes the other way and reads the boxes straight into the group, so a click shows
// in the page's own flags only after the next Revert.
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kEtched = 0x2;
// The page area of the preferences dialog, in dialog units.
constexpr int16_t W = 236;

}  // namespace

kelFileAssocPrefsPage::kelFileAssocPrefsPage(kelFileAssocPrefsGroup& group, kelDialog* dialog,
                                             kelListPgMgrControl* list)
    : kelPrefsCtlPage(group, dialog, 0), assoc_(group), dialog_(dialog) {
    // On this early return boxes_ stays all null. Save and _SynchControls skip null entries, so
    // the group's flags are then left as they are.
    if (dialog_ == nullptr || !Join(list))
        return;
    Place(new kelBoxControl(dialog_, -1, kEtched, UnitRect(0, 0, W, 103)));
    Place(new kelTextControl(dialog_, -1, 0, IString_Text(7361, "Open these files with this program").c_str(),
                             UnitRect(6, 2, W - 6, 14)));
    // Top to bottom: .tx, .pm, .os, .ts, .tk6.
    const std::size_t order[] = {0, 2, 1, 3, 4};
    int16_t top = 18;
    // i is the position in the flags, not the row on the page. The second row has top 34 and i =
    // 2, so its box gets id 1302 and goes into boxes_[2].
    for (std::size_t i : order) {
        const std::string label = std::string(".") + PREFS_DOCUMENT_TYPES[i].key;
        auto* box =
            new kelCheckBtnControl(dialog_, ASSOCPAGE_FIRST_BOX + static_cast<int32_t>(i), kTabStop,
                                   label.c_str(), UnitRect(4, top, W - 124, static_cast<int16_t>(top + 13)));
        boxes_[i] = Place(box) ? box : nullptr;
        top = static_cast<int16_t>(top + 16);
    }
    Place(new kelPushBtnControl(dialog_, ASSOCPAGE_REGISTER, kTabStop, IString_Text(7362, "Register").c_str(),
                                UnitRect(W - 124, 48, W - 6, 66)));
    Revert();
}

void kelFileAssocPrefsPage::Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list) {
    if (auto* assoc = dynamic_cast<kelFileAssocPrefsGroup*>(&group))
        new kelFileAssocPrefsPage(*assoc, dialog, list);
}

void kelFileAssocPrefsPage::_SynchControls() {
    for (std::size_t i = 0; i < PREFS_ASSOC_TYPES; ++i)
        if (boxes_[i] != nullptr)
            boxes_[i]->SetCheck(flags[i] != 0 ? 1 : 0);
}

void kelFileAssocPrefsPage::Notify(int32_t controlId, kelEvent* event) {
    if (event == nullptr || event->group == KEL_GROUP_DIALOG)
        return;
    if (controlId == ASSOCPAGE_REGISTER && event->code == KEL_BTN_PRESSED) {
        // Registration runs on the group, whose flags take over the boxes only in Save, so Save
        // has to come first.
        Save();
        assoc_.RegisterFileTypes();
        event->result = 1;
    }
}

void kelFileAssocPrefsPage::Save() {
    for (std::size_t i = 0; i < PREFS_ASSOC_TYPES; ++i)
        if (boxes_[i] != nullptr)
            assoc_.flags[i] = boxes_[i]->IsChecked() ? 1 : 0;
    kelPrefsCtlPage::Save();
}

void kelFileAssocPrefsPage::Revert() {
    flags = assoc_.flags;
    _SynchControls();
}
