// The Localization page (see prefs_localpage.h).
#include "modeling/dialogs/preferences/prefs_localpage.h"

#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/preferences/prefs_local.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"

namespace {

// Offers the choice of language and the decimal comma, and passes both between the controls and
// the localization group. The constructor fills the drop-down from the group's language list
// before it calls Revert, which finds the chosen language by comparing texts. Save takes the
// selected entry's text, not its index, so the stored choice does not depend on the order of the
// list.
constexpr uint32_t kLanguageLabel = 7240;
constexpr uint32_t kCommaText = 7241;
constexpr uint32_t kNote = 7242;
constexpr uint32_t kNoteSecond = 7243;
constexpr uint32_t kRightAligned = 0x4;
constexpr uint32_t kTabStop = 0x10000000;
// The page area in dialog units: its width, its middle and its bottom.
constexpr int16_t kWidth = 236;
constexpr int16_t kMiddle = kWidth / 2;
// The two notes are measured up from this edge, at 249 to 263 and 267 to 281, so they move with
// it.
constexpr int16_t kBottom = 305;
// The longest language name the drop-down hands back.
constexpr int16_t kLanguageTextSize = 1024;

}  // namespace

kelLocalPrefsPage::kelLocalPrefsPage(kelLocalPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list)
    : kelPrefsCtlPage(group, dialog, 0), local_(group), dialog_(dialog) {
    // Returning here leaves both control pointers null, which Revert and Save check for.
    if (dialog_ == nullptr || !Join(list))
        return;
    // The drop-down reaches the bottom of the page area: the height of its open list.
    language_ =
        new kelDropDownControl(dialog_, LOCALPAGE_LANGUAGE, kTabStop, UnitRect(kMiddle, 8, kWidth, kBottom));
    if (!Place(language_))
        language_ = nullptr;
    // The entries have to be in place before Revert runs at the end, or its search would find
    // nothing to select.
    if (language_ != nullptr) {
        language_->AddString(PREFS_AUTO_LANGUAGE);
        for (const std::string& language : local_.languages)
            language_->AddString(language.c_str());
    }
    Place(new kelTextControl(dialog_, 902, kRightAligned, IString_Text(kLanguageLabel, "Language:").c_str(),
                             UnitRect(0, 10, kMiddle - 4, 22)));
    comma_ = new kelCheckBtnControl(dialog_, LOCALPAGE_COMMA, kTabStop,
                                    IString_Text(kCommaText, "Decimal comma").c_str(),
                                    UnitRect(10, 39, kWidth, 53));
    if (!Place(comma_))
        comma_ = nullptr;
    Place(new kelTextControl(dialog_, 903, 0, IString_Text(kNote, "A new language takes effect").c_str(),
                             UnitRect(4, kBottom - 42 - 14, kWidth, kBottom - 42)));
    Place(new kelTextControl(dialog_, 904, 0, IString_Text(kNoteSecond, "at the next start.").c_str(),
                             UnitRect(4, kBottom - 24 - 14, kWidth, kBottom - 24)));
    Revert();
}

// Makes a page only for a localization group, and the list that the page joins takes it over.
void kelLocalPrefsPage::Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list) {
    if (auto* local = dynamic_cast<kelLocalPrefsGroup*>(&group))
        new kelLocalPrefsPage(*local, dialog, list);
}

void kelLocalPrefsPage::Revert() {
    commaAsDecimal_ = local_.CommaAsDecimal;
    languageText_ = local_.chosenLanguage;
    if (comma_ != nullptr)
        comma_->SetCheck(commaAsDecimal_ != 0 ? 1 : 0);
    if (language_ == nullptr)
        return;
    // With no language chosen the selection is cleared, and a save made in that state leaves the
    // group's choice alone.
    if (languageText_.empty()) {
        language_->SetCurSel(-1);
        return;
    }
    // A language the list lacks leaves the selection as it was.
    char entry[kLanguageTextSize] = {};
    // Case is ignored and the first match wins. An entry whose text cannot be fetched is skipped.
    for (int32_t i = 0; i < language_->GetCount(); ++i)
        if (language_->GetItemText(i, entry, kLanguageTextSize) &&
            STR_EqualNoCase(entry, languageText_.c_str(), -1)) {
            language_->SetCurSel(i);
            return;
        }
}

void kelLocalPrefsPage::Save() {
    if (comma_ != nullptr)
        local_.CommaAsDecimal = comma_->IsChecked() ? 1 : 0;
    // Starts at -1 so that an index left unset counts as no selection.
    int32_t index = -1;
    char chosen[kLanguageTextSize] = {};
    // The tests run in order: a selection must exist before its text is fetched, and the text must
    // not be empty. If one of them fails, chosenLanguage keeps its value and the save still goes
    // ahead.
    if (language_ != nullptr && language_->GetCurSel(&index, nullptr, 0) && index >= 0 &&
        language_->GetItemText(index, chosen, kLanguageTextSize) && chosen[0] != '\0')
        local_.chosenLanguage = chosen;
    kelPrefsCtlPage::Save();
}
