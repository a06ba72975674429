// The Drafting Assistant page (see prefs_draftasstpage.h).
#include "modeling/dialogs/preferences/prefs_draftasstpage.h"

#include <algorithm>
#include <string>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"

namespace {

constexpr uint32_t kHitRadiusLabel = 7231;
constexpr uint32_t kAlignLabel = 7232;
constexpr uint32_t kCreationLabel = 7233;
constexpr uint32_t kPercentLabel = 7234;
constexpr uint32_t kPercentOutOfRange = 7235;
constexpr uint32_t kPercentBelowZero = 7236;
constexpr uint32_t kPercentAboveHundred = 7237;
constexpr uint32_t kTooManyAngles = 7238;
constexpr uint32_t kLabelFlags = 0x4;
constexpr uint32_t kFieldFlags = 0x10000000;
// The page area's width in dialog units and its middle.
constexpr int16_t kWidth = 236;
constexpr int16_t kMiddle = kWidth / 2;
// What a list field holds at most (the rest of a longer text is not read).
constexpr int16_t kListTextSize = 128;

struct Row {
    int32_t labelControl;
    uint32_t text;
    const char* fallback;
    int32_t field;
    int16_t top;
};
constexpr Row kDraftRows[] = {
    {300, kHitRadiusLabel, "Hit radius (pixels):", DRAFTPAGE_HITRADIUS, 0},
    {302, kAlignLabel, "Alignment angles:", DRAFTPAGE_ALIGN, 26},
    {304, kCreationLabel, "Creation angles:", DRAFTPAGE_CREATION, 52},
    {306, kPercentLabel, "Percentage point (%):", DRAFTPAGE_PERCENT, 78},
};

}  // namespace

kelDraftAsstPrefsPage::kelDraftAsstPrefsPage(kelDraftAsstPrefsGroup& group, kelDialog* dialog,
                                             kelListPgMgrControl* list)
    : kelPrefsCtlPage(group, dialog, 0), draftAsst_(group), dialog_(dialog) {
    if (dialog_ == nullptr || !Join(list))
        return;
    for (const Row& row : kDraftRows) {
        Place(new kelTextControl(
            dialog_, row.labelControl, kLabelFlags, IString_Text(row.text, row.fallback).c_str(),
            UnitRect(0, static_cast<int16_t>(row.top + 3), kMiddle, static_cast<int16_t>(row.top + 16))));
        Place(new kelEditControl(dialog_, row.field, kFieldFlags, "",
                                 UnitRect(kMiddle + 4, row.top, kWidth, static_cast<int16_t>(row.top + 21))));
    }
    Revert();
}

void kelDraftAsstPrefsPage::Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list) {
    if (auto* draftAsst = dynamic_cast<kelDraftAsstPrefsGroup*>(&group))
        new kelDraftAsstPrefsPage(*draftAsst, dialog, list);
}

void kelDraftAsstPrefsPage::Activate(bool active, bool setFocus) {
    kelPrefsCtlPage::Activate(active, setFocus);
}

void kelDraftAsstPrefsPage::_SynchControls() {
    if (dialog_ == nullptr)
        return;
    dialog_->SetItemUShort(DRAFTPAGE_HITRADIUS, working.hitRadius);
    dialog_->SetItemDouble(DRAFTPAGE_PERCENT, working.percentPoint * 100.0, 0, 16);
    std::string text;
    TXT_FormatAngleList(working.align.angles.data(), working.align.count, &text);
    dialog_->SetItemText(DRAFTPAGE_ALIGN, text.c_str());
    TXT_FormatAngleList(working.creation.angles.data(), working.creation.count, &text);
    dialog_->SetItemText(DRAFTPAGE_CREATION, text.c_str());
}

void kelDraftAsstPrefsPage::Revert() {
    working = draftAsst_.Current();
    _SynchControls();
}

void kelDraftAsstPrefsPage::Tell(uint32_t detail) {
    const std::string text = IString_Text(kPercentOutOfRange, "The value is out of range.") + "\r" +
                             IString_Text(detail, "It has been corrected.");
    dialog_->MessageBox(1, text.c_str(), GetTitle());
}

bool kelDraftAsstPrefsPage::ReadList(int32_t id, PrefsAngleList* list) {
    char text[kListTextSize] = {};
    dialog_->GetItemText(id, text, kListTextSize);
    std::vector<double> angles;
    int count = 0;
    if (!TXT_ParseAngleList(text, &angles, &count))
        return false;
    if (count > PREFS_ANGLE_SLOTS) {
        const std::string message =
            IString_Text(kTooManyAngles, "An angle list holds at most 10 angles; the first 10 are kept.");
        dialog_->MessageBox(1, message.c_str(), GetTitle());
        count = PREFS_ANGLE_SLOTS;
    }
    list->count = static_cast<int16_t>(count);
    list->angles.fill(0.0);
    std::copy(angles.begin(), angles.begin() + count, list->angles.begin());
    return true;
}

void kelDraftAsstPrefsPage::Save() {
    if (dialog_ == nullptr) {
        kelPrefsCtlPage::Save();
        return;
    }
    DraftAsstValues values = draftAsst_.Current();
    bool refused = false;
    int32_t radius = 0;
    if (dialog_->GetItemLong(DRAFTPAGE_HITRADIUS, &radius) == 1)
        values.hitRadius = static_cast<uint8_t>(std::clamp<int32_t>(radius, 1, 255));
    else
        refused = true;
    double percent = 0.0;
    if (dialog_->GetItemDouble(DRAFTPAGE_PERCENT, &percent) == 1) {
        if (!(percent >= 0.0)) {
            Tell(kPercentBelowZero);
            percent = 0.0;
        } else if (percent > 100.0) {
            Tell(kPercentAboveHundred);
            percent = 100.0;
        }
        values.percentPoint = percent / 100.0;
    } else {
        // A text that is no number keeps the percentage in force.
        refused = true;
    }
    refused |= !ReadList(DRAFTPAGE_ALIGN, &values.align);
    refused |= !ReadList(DRAFTPAGE_CREATION, &values.creation);
    if (refused)
        beep_Port().win_Beep();
    draftAsst_.SetCurrent(values);
    kelPrefsCtlPage::Save();
    draftAsst_.RefreshAllSnapData();
    // The fields show what is in force now, corrections included.
    working = values;
    _SynchControls();
}
