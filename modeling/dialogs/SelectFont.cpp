// The font strips (see SelectFont.h).
#include "modeling/dialogs/SelectFont.h"

#include <utility>

#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

constexpr int32_t kDialogId = 110;
constexpr uint32_t kFontLabel = 726;
constexpr uint32_t kSizeLabel = 727;
constexpr uint32_t kBold = 728;
constexpr uint32_t kItalic = 729;
constexpr uint32_t kUnderline = 730;
constexpr uint32_t kClose = 731;
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kGroupStart = 0x20000000;
// The style switches: their control, the Style menu's item that toggles it
// and its bit of the style byte.
struct StyleSwitch {
    int32_t id;
    int16_t item;
    uint8_t bit;
};
constexpr StyleSwitch kSwitches[] = {
    {SELECTFONT_BOLD, 2, 1}, {SELECTFONT_ITALIC, 3, 2}, {SELECTFONT_UNDERLINE, 4, 4}};

constexpr FontStripKind kTextStrip{725, "SelectFontDlg"};
constexpr FontStripKind kDimStrip{3544, "SelectDimFontDlg"};

// One strip of each kind at most, made on first use.
template <class Strip>
std::unique_ptr<Strip>& Dialog() {
    static auto* dialog = new std::unique_ptr<Strip>;
    return *dialog;
}

template <class Strip>
Strip* OpenStrip() {
    const std::unique_ptr<Strip>& dialog = Dialog<Strip>();
    return dialog != nullptr && dialog->IsOpen() ? dialog.get() : nullptr;
}

template <class Strip>
void ShowStrip(bool show, const FontStripChoices& choices, FontStripSend send) {
    std::unique_ptr<Strip>& dialog = Dialog<Strip>();
    if (!show) {
        if (dialog != nullptr && dialog->IsOpen())
            dialog->Close();
        return;
    }
    if (dialog == nullptr)
        dialog = std::make_unique<Strip>(choices, std::move(send));
    if (!dialog->IsOpen())
        dialog->DoModal();
}

template <class Strip>
void UpdateStrip(int16_t kind, int32_t value) {
    if (Strip* dialog = OpenStrip<Strip>())
        dialog->Update(kind, value);
}

kelDropDownControl* DropDown(kelDialog& d, int32_t id) {
    return static_cast<kelDropDownControl*>(d.FindControl(id));
}

kelCheckBtnControl* Box(kelDialog& d, int32_t id) {
    return static_cast<kelCheckBtnControl*>(d.FindControl(id));
}

}  // namespace

kelFontStripDlgC::kelFontStripDlgC(const FontStripKind& kind, const FontStripChoices& choices,
                                   FontStripSend send)
    : kelDialog(nullptr, kDialogId, IString_Text(kind.title).c_str(), dlg_UnitBox(170, 150), 0, 0, kind.name),
      choices_(choices),
      send_(std::move(send)) {
    // The lists at their closed height: the window layer gives a drop-down
    // its rectangle as it stands and opens the list below it.
    AddControl(
        new kelTextControl(this, 101, 0, IString_Text(kFontLabel).c_str(), dlg_UnitRect(6, 8, 40, 20)));
    AddControl(
        new kelDropDownControl(this, SELECTFONT_FONT, kTabStop | kGroupStart, dlg_UnitRect(44, 5, 164, 21)));
    AddControl(
        new kelTextControl(this, 103, 0, IString_Text(kSizeLabel).c_str(), dlg_UnitRect(6, 32, 40, 44)));
    AddControl(
        new kelDropDownControl(this, SELECTFONT_SIZE, kTabStop | kGroupStart, dlg_UnitRect(44, 29, 164, 45)));
    AddControl(new kelCheckBtnControl(this, SELECTFONT_BOLD, kTabStop | kGroupStart,
                                      IString_Text(kBold).c_str(), dlg_UnitRect(10, 56, 100, 70)));
    AddControl(new kelCheckBtnControl(this, SELECTFONT_ITALIC, kTabStop, IString_Text(kItalic).c_str(),
                                      dlg_UnitRect(10, 74, 100, 88)));
    AddControl(new kelCheckBtnControl(this, SELECTFONT_UNDERLINE, kTabStop, IString_Text(kUnderline).c_str(),
                                      dlg_UnitRect(10, 92, 100, 106)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, kTabStop | kGroupStart,
                                     IString_Text(kClose).c_str(), dlg_UnitRect(88, 120, 164, 143)));
    if (kelDropDownControl* fonts = DropDown(*this, SELECTFONT_FONT))
        for (const FontStripChoice& c : choices_.fonts)
            fonts->AddString(c.label.c_str());
    if (kelDropDownControl* sizes = DropDown(*this, SELECTFONT_SIZE))
        for (const FontStripChoice& c : choices_.sizes)
            sizes->AddString(c.label.c_str());
    LoadPosition(DLG_PLACE_ON_FRAME);
}

void kelFontStripDlgC::Send(int16_t kind, int16_t value) {
    if (!updating_ && send_)
        send_(kind, value);
}

void kelFontStripDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (event->group == KEL_GROUP_LIST && event->code == KEL_LIST_SELCHANGE &&
        (controlId == SELECTFONT_FONT || controlId == SELECTFONT_SIZE)) {
        // The lists hold the choices in their order.
        const bool font = controlId == SELECTFONT_FONT;
        const std::vector<FontStripChoice>& list = font ? choices_.fonts : choices_.sizes;
        kelDropDownControl* d = DropDown(*this, controlId);
        int32_t& current = font ? currentFont_ : currentSize_;
        int32_t index = -1;
        if (d != nullptr && d->GetCurSel(&index, nullptr, 0) && index >= 0 &&
            static_cast<size_t>(index) < list.size() && index != current) {
            current = index;
            Send(font ? SELECTFONT_KIND_FONT : SELECTFONT_KIND_SIZE, list[static_cast<size_t>(index)].value);
        }
        event->result = 1;
        return;
    }
    if (event->group == KEL_GROUP_CHECKBTN && event->code == KEL_CHECK_CLICKED) {
        for (const StyleSwitch& s : kSwitches)
            if (s.id == controlId) {
                Send(SELECTFONT_KIND_STYLE, s.item);
                event->result = 1;
                return;
            }
    }
    if (event->group == KEL_GROUP_PUSHBTN && event->code == KEL_BTN_PRESSED && controlId == KEL_ID_CANCEL) {
        Close();
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

void kelFontStripDlgC::Update(int16_t kind, int32_t value) {
    updating_ = true;
    if (kind == SELECTFONT_KIND_FONT || kind == SELECTFONT_KIND_SIZE) {
        const std::vector<FontStripChoice>& list =
            kind == SELECTFONT_KIND_FONT ? choices_.fonts : choices_.sizes;
        int32_t index = -1;
        for (size_t i = 0; i < list.size() && index < 0; ++i)
            if (list[i].value == value)
                index = static_cast<int32_t>(i);
        (kind == SELECTFONT_KIND_FONT ? currentFont_ : currentSize_) = index;
        if (kelDropDownControl* d =
                DropDown(*this, kind == SELECTFONT_KIND_FONT ? SELECTFONT_FONT : SELECTFONT_SIZE))
            d->SetCurSel(index);
    } else if (kind == SELECTFONT_KIND_STYLE) {
        for (const StyleSwitch& s : kSwitches)
            if (kelCheckBtnControl* box = Box(*this, s.id))
                box->SetCheck((value & s.bit) != 0 ? 1 : 0);
    }
    updating_ = false;
}

kelSelectFontDlgC::kelSelectFontDlgC(const FontStripChoices& choices, FontStripSend send)
    : kelFontStripDlgC(kTextStrip, choices, std::move(send)) {}

kelSelectDimFontDlgC::kelSelectDimFontDlgC(const FontStripChoices& choices, FontStripSend send)
    : kelFontStripDlgC(kDimStrip, choices, std::move(send)) {}

void fontdlg_Show(bool show, const FontStripChoices& choices, FontStripSend send) {
    ShowStrip<kelSelectFontDlgC>(show, choices, std::move(send));
}

void fontdlg_Update(int16_t kind, int32_t value) {
    UpdateStrip<kelSelectFontDlgC>(kind, value);
}

kelSelectFontDlgC* fontdlg_Open() {
    return OpenStrip<kelSelectFontDlgC>();
}

void fontdlg_Free() {
    Dialog<kelSelectFontDlgC>().reset();
}

void dimfontdlg_Show(bool show, const FontStripChoices& choices, FontStripSend send) {
    ShowStrip<kelSelectDimFontDlgC>(show, choices, std::move(send));
}

void dimfontdlg_Update(int16_t kind, int32_t value) {
    UpdateStrip<kelSelectDimFontDlgC>(kind, value);
}

kelSelectDimFontDlgC* dimfontdlg_Open() {
    return OpenStrip<kelSelectDimFontDlgC>();
}

void dimfontdlg_Free() {
    Dialog<kelSelectDimFontDlgC>().reset();
}
