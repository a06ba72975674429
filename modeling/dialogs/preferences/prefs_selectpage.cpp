// The Select page (see prefs_selectpage.h).
#include "modeling/dialogs/preferences/prefs_selectpage.h"

#include <cstdlib>
#include <string>

#include "modeling/base/istring.h"
#include "modeling/preferences/prefs_select.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/colorpick.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/native/ownerdraw.h"

namespace {

// Shows the selection settings on a dialog page and lets the user try a transparency before
// accepting it. Revert copies the group into the working values and _SynchControls pushes those
// into the controls; Save goes the other way, reading the controls directly except for the colour,
// which lives only in its working value. Slider moves are applied to the drawing at once but reach
// the group only in Save, so Revert must apply the stored transparency again. The colour swatch is
// not a control: the page paints it itself when the dialog repaints, and has to invalidate its
// area whenever it should change.
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kGroupStart = 0x20000000;
constexpr uint32_t kEtched = 0x2;
constexpr int16_t W = 236;
constexpr int16_t H = 150;
// Works out to 236 / 2 + 16 = 134, so the size lists, placed from C + 4 to W - 8, span 138 to 228.
constexpr int16_t C = W / 2 + 16;

// The leading decimal digits of a list's selected text, or of the fallback
// when nothing is selected; 0 without digits.
int16_t SelectedNumber(kelDropDownControl* list, const char* fallback) {
    char text[32] = {};
    const bool read = list != nullptr && list->GetSelText(text, sizeof text);
    // strtol stops at the first character that is no digit, so an entry such as "12 px" would give
    // 12. The fallback is used only when no text could be read, not when the text lacks digits.
    return static_cast<int16_t>(std::strtol(read ? text : fallback, nullptr, 10));
}

// Shows a stored size; one the list does not offer (a shipped or hand-edited
// value) is added in its place, so that OK without a choice keeps it.
void SelectNumber(kelDropDownControl* list, int16_t value) {
    // The usual case ends here: the value is already in the list and gets selected. This also
    // covers a value added by an earlier call, which is therefore not inserted twice.
    if (list == nullptr || list->SelectString(std::to_string(value).c_str()))
        return;
    // Zero or a negative size gets no entry of its own; the first entry is shown in its place.
    if (value <= 0) {
        list->SetCurSel(0);
        return;
    }
    int32_t at = 0;
    char text[32] = {};
    // Finds the first entry that is not smaller, which keeps the list in rising order. For 5 in 2,
    // 4, 6, 8 the loop stops at index 2 and the list becomes 2, 4, 5, 6, 8. A value above all
    // entries ends at GetCount() and is appended.
    while (at < list->GetCount() && list->GetItemText(at, text, sizeof text) &&
           std::strtol(text, nullptr, 10) < value)
        ++at;
    list->InsertString(at, std::to_string(value).c_str());
    list->SetCurSel(at);
}

}  // namespace

kelSelectPrefsPage::kelSelectPrefsPage(kelSelectPrefsGroup& group, kelDialog* dialog,
                                       kelListPgMgrControl* list)
    : kelPrefsCtlPage(group, dialog, 0), select_(group), dialog_(dialog) {
    if (dialog_ == nullptr || !Join(list))
        return;
    // The frames go first: a control made later lies above them and takes the clicks.
    Place(new kelBoxControl(dialog_, -1, kEtched, UnitRect(0, 43, W, 148)));
    Place(new kelBoxControl(dialog_, -1, kEtched, UnitRect(0, 156, W, 219)));
    Place(new kelTextControl(dialog_, -1, 4, IString_Text(7058, "Pick box size:").c_str(),
                             UnitRect(4, 3, C, 16)));
    pickSize_ = new kelDropDownControl(dialog_, SELPAGE_PICK_SIZE, kTabStop, UnitRect(C + 4, 0, W - 8, H));
    if (!Place(pickSize_))
        pickSize_ = nullptr;
    ambPopup_ = new kelCheckBtnControl(dialog_, SELPAGE_AMB_POPUP, kTabStop | kGroupStart,
                                       IString_Text(7059, "Menu for ambiguous picks").c_str(),
                                       UnitRect(8, 25, W, 39));
    if (!Place(ambPopup_))
        ambPopup_ = nullptr;
    Place(new kelTextControl(dialog_, -1, 0, IString_Text(7060, "Selected objects").c_str(),
                             UnitRect(4, 45, 150, 57)));
    Place(new kelPushBtnControl(dialog_, SELPAGE_COLOR, 0, IString_Text(2597, "Choose...").c_str(),
                                UnitRect(12, 64, 62, 83)));
    Place(new kelTextControl(dialog_, SELPAGE_COLOR_NAME, 0, "", UnitRect(92, 65, W - 4, 78)));
    Place(new kelTextControl(dialog_, -1, 4, "Wire Weight", UnitRect(12, 87, C, 104)));
    selectSize_ =
        new kelDropDownControl(dialog_, SELPAGE_SELECT_SIZE, kTabStop, UnitRect(C + 4, 82, W - 8, 204));
    if (!Place(selectSize_))
        selectSize_ = nullptr;
    Place(new kelTextControl(dialog_, -1, 0, "Transparency", UnitRect(12, 104, W - 4, 124)));
    Place(new kelTextControl(dialog_, SELPAGE_TRANSPARENCY_TEXT, 4, "0", UnitRect(12, 124, 42, 144)));
    slider_ = new kelSliderControl(dialog_, SELPAGE_TRANSPARENCY, kTabStop, UnitRect(50, 122, W - 8, 142));
    if (!Place(slider_))
        slider_ = nullptr;
    Place(new kelTextControl(dialog_, -1, 0, IString_Text(7061, "Box selection").c_str(),
                             UnitRect(4, 158, 150, 170)));
    entire_ = new kelRadioBtnControl(dialog_, SELPAGE_ENTIRE, 0,
                                     IString_Text(7062, "Objects wholly inside the box").c_str(),
                                     UnitRect(8, 177, W - 4, 192));
    if (!Place(entire_))
        entire_ = nullptr;
    touching_ = new kelRadioBtnControl(dialog_, SELPAGE_TOUCHING, 0,
                                       IString_Text(7063, "Objects touching the box").c_str(),
                                       UnitRect(8, 195, W - 4, 210));
    if (!Place(touching_))
        touching_ = nullptr;
    const kelRect area = PageArea();
    // UnitRect gives a place within the page, while the swatch is painted on the dialog itself, so
    // it is shifted by the corner of the page area.
    swatch_ = UnitRect(66, 62, 88, 84).Offset(area.left, area.top);
    // The lists are filled before Revert, which selects the stored sizes in them. Pick sizes are
    // even numbers from 2 up to the maximum; with a maximum of 8 they are 2, 4, 6 and 8. The
    // select sizes below start at 0 and take each whole number.
    if (pickSize_ != nullptr)
        for (uint16_t size = 2; size <= select_.MaxPickSize(); size = static_cast<uint16_t>(size + 2))
            pickSize_->AddString(std::to_string(size).c_str());
    if (selectSize_ != nullptr)
        for (uint16_t size = 0; size <= select_.MaxSelectSize(); ++size)
            selectSize_->AddString(std::to_string(size).c_str());
    if (slider_ != nullptr) {
        // The range is set before the value, so that the stored transparency is placed on the 0 to
        // 100 scale.
        slider_->SetValueRange(0.0, 100.0, 100);
        slider_->SetLineSizeValue(1.0);
        slider_->SetPageSizeValue(20.0);
        slider_->SetValue(select_.SelectTransparency);
    }
    Revert();
}

void kelSelectPrefsPage::Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list) {
    if (auto* select = dynamic_cast<kelSelectPrefsGroup*>(&group))
        new kelSelectPrefsPage(*select, dialog, list);
}

void kelSelectPrefsPage::_ShowColorName() {
    if (dialog_ == nullptr)
        return;
    dialog_->SetItemText(SELPAGE_COLOR_NAME, ColourName(colour).c_str());
    // Only marks the area for repainting; the new colour appears with the next paint event, which
    // Notify handles.
    InvalidateArea(dialog_, swatch_);
}

void kelSelectPrefsPage::_SynchControls() {
    if (dialog_ == nullptr)
        return;
    SelectNumber(pickSize_, pickBoxSize);
    SelectNumber(selectSize_, selectSize);
    if (ambPopup_ != nullptr)
        ambPopup_->SetCheck(ambPopup != 0 ? 1 : 0);
    // The two buttons are set as opposites and only when both exist, so that exactly one of them
    // is checked.
    if (entire_ != nullptr && touching_ != nullptr) {
        entire_->SetCheck(entireExtents != 0);
        touching_->SetCheck(entireExtents == 0);
    }
    if (slider_ != nullptr)
        slider_->SetValue(transparency);
    dialog_->SetItemLong(SELPAGE_TRANSPARENCY_TEXT, transparency);
    // Applied even though no setting changed: after a trial with the slider this is what returns
    // the drawing to the working value that Revert has just loaded.
    PREFS_ApplySelectTransparency(transparency);
    _ShowColorName();
}

void kelSelectPrefsPage::Activate(bool active, bool setFocus) {
    kelPrefsCtlPage::Activate(active, setFocus);
    // Done both on showing and on hiding the page. The base class deals with controls, and the
    // swatch is none, so its area must be repainted to appear or to vanish.
    InvalidateArea(dialog_, swatch_);
}

void kelSelectPrefsPage::OnSlider(double value) {
    // The cast drops the fraction, so 37.8 is shown as 37, while the full value is applied to the
    // drawing. Zero is shown as "Off".
    if (value > 0)
        dialog_->SetItemLong(SELPAGE_TRANSPARENCY_TEXT, static_cast<int32_t>(value));
    else
        dialog_->SetItemText(SELPAGE_TRANSPARENCY_TEXT, "Off");
    PREFS_ApplySelectTransparency(value);
    // Asked at every step; the program draws once per pass of the event loop.
    PREFS_RedrawSelection();
}

void kelSelectPrefsPage::Notify(int32_t controlId, kelEvent* event) {
    if (event == nullptr || dialog_ == nullptr)
        return;
    if (event->group == KEL_GROUP_DIALOG) {
        // Paint events belong to the dialog that the pages share, so a page that is not active
        // must not draw its swatch over another one.
        if (event->code == KEL_DLG_PAINT && IsActive()) {
            win2d_BeginControlDraw(dialog_->GetHwnd());
            PaintSwatch(swatch_, colour);
            event->result = 1;
        }
        return;
    }
    if (controlId == SELPAGE_COLOR && event->group == KEL_GROUP_PUSHBTN && event->code == KEL_BTN_PRESSED) {
        // The picker works on the colour member directly, and 1 means that a colour was chosen.
        // The group keeps its old colour until Save.
        if (win2d_ChooseColor(-1, &colour, reinterpret_cast<intptr_t>(dialog_->GetHwnd())) == 1)
            _ShowColorName();
        event->result = 1;
    } else if (controlId == SELPAGE_TRANSPARENCY && event->group == KEL_GROUP_SLIDER &&
               event->code >= KEL_SLIDER_VALCHANGE && event->code <= KEL_SLIDER_VALCHANGE + 8) {
        const auto* slider = dynamic_cast<const kelEventSlider*>(event);
        // The value carried by the event is preferred. If the event is not of the slider type, the
        // control is asked, and without either the value is 0.
        double value = slider != nullptr ? slider->value : 0.0;
        if (slider == nullptr && slider_ != nullptr)
            slider_->GetValue(&value);
        OnSlider(value);
        event->result = 1;
    }
}

void kelSelectPrefsPage::Save() {
    // NameTracking is not written here, which leaves the group's value as it is.
    select_.SelectColor = PrefsColor{colour.red, colour.green, colour.blue};
    if (ambPopup_ != nullptr)
        select_.AmbPopup = ambPopup_->IsChecked() ? 1 : 0;
    if (entire_ != nullptr)
        select_.EntireExtents = entire_->IsChecked() ? 1 : 0;
    // The "16" here and the "2" below count only for a list that exists but has no selection; for
    // a list that was never placed the group keeps its size.
    if (pickSize_ != nullptr)
        select_.PickBoxSize = SelectedNumber(pickSize_, "16");
    if (selectSize_ != nullptr)
        select_.SelectSize = SelectedNumber(selectSize_, "2");
    double value = 0.0;
    if (slider_ != nullptr && slider_->GetValue(&value)) {
        select_.SelectTransparency = value;
        PREFS_ApplySelectTransparency(value);
    }
    kelPrefsCtlPage::Save();
}

void kelSelectPrefsPage::Revert() {
    colour = Color8(select_.SelectColor.red, select_.SelectColor.green, select_.SelectColor.blue);
    nameTracking = select_.NameTracking;
    ambPopup = select_.AmbPopup;
    entireExtents = select_.EntireExtents;
    pickBoxSize = select_.PickBoxSize;
    selectSize = select_.SelectSize;
    // The working value is a whole number: a stored 37.5 becomes 37, and _SynchControls sets the
    // slider to that.
    transparency = static_cast<int16_t>(select_.SelectTransparency);
    _SynchControls();
}
