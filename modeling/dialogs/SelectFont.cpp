// The font strips (see SelectFont.h).
#include "modeling/dialogs/SelectFont.h"

#include <utility>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Implements two one-row strips, for text and for dimension fonts, that share one dialog class and
// differ in title, settings name and type. Templates keyed on the strip type hold one instance
// each and do the showing, updating and resetting; the plain functions at the end just pick the
// type. Choices flow out through HandleEvent and Send to the caller's callback, and the current
// state flows back in through Update. The updating_ flag separates the two directions, so a
// programmatic change is not reported as a user's choice. The open state and the last style clicks
// are written to the dialogs settings file.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kFontLabel = 726;
constexpr uint32_t kSizeLabel = 727;
constexpr uint32_t kBold = 728;
constexpr uint32_t kItalic = 729;
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kRight = 0x4;
constexpr const char* kStartupKey = "DisplayAtStartup";
// The style switches: their control, the Style menu's item that toggles it,
// its bit of the style byte and the setting that records the last click.
struct StyleSwitch {
    int32_t id;
    int16_t item;
    uint8_t bit;
    const char* key;
};
// A click sends the menu item number, while Update reads the bit: Bold goes out as 2 and comes in
// as bit 1, Italic goes out as 3 and comes in as bit 2. The two numberings must not be mixed.
constexpr StyleSwitch kSwitches[] = {{SELECTFONT_BOLD, 2, 1, "Bold"}, {SELECTFONT_ITALIC, 3, 2, "Italics"}};

std::string SettingsPath() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS);
}

constexpr FontStripKind kTextStrip{725, SELECTFONT_TEXT_NAME};
constexpr FontStripKind kDimStrip{3544, SELECTFONT_DIM_NAME};

// One strip of each kind at most, made on first use.
template <class Strip>
std::unique_ptr<Strip>& Dialog() {
    // Each strip type gets its own static holder. The holder is allocated and never deleted, so no
    // strip is destroyed during static destruction at exit; the Free functions are what destroy a
    // strip.
    static auto* dialog = new std::unique_ptr<Strip>;
    return *dialog;
}

template <class Strip>
Strip* OpenStrip() {
    // A strip that was made but is closed counts as absent here, so callers get null for it.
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
    // The choices and the callback are taken only when the strip is made. Closing keeps the
    // object, so a later show reuses the first ones until the strip has been freed.
    if (dialog == nullptr)
        dialog = std::make_unique<Strip>(choices, std::move(send));
    if (!dialog->IsOpen())
        dialog->DoModal();
}

template <class Strip>
void ResetStrip(bool onScreen) {
    if (const std::unique_ptr<Strip>& dialog = Dialog<Strip>())
        dialog->ResetWindow(onScreen);
}

template <class Strip>
void UpdateStrip(const char* name, int16_t kind, int32_t value) {
    // The store kind carries no value: it records whether the strip is open now, which
    // fontdlg_DisplayAtStartup reads back under the same name. It therefore has to be sent before
    // the strip is closed or freed. Other kinds reach an open strip only.
    if (kind == SELECTFONT_KIND_STORE) {
        IniFile settings(SettingsPath(), true);
        settings.WriteBool(name, kStartupKey, OpenStrip<Strip>() != nullptr);
        return;
    }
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
    : kelDialog(nullptr, kDialogId, IString_Text(kind.title).c_str(), dlg_UnitBox(392, 23), 0, 0, kind.name),
      name_(kind.name),
      choices_(choices),
      send_(std::move(send)) {
    // A strip of one row. The lists at their closed height: the window layer
    // gives a drop-down its rectangle as it stands and opens the list below it.
    AddControl(
        new kelTextControl(this, 101, kRight, IString_Text(kFontLabel).c_str(), dlg_UnitRect(1, 4, 29, 18)));
    AddControl(new kelDropDownControl(this, SELECTFONT_FONT, kTabStop | 0x4, dlg_UnitRect(32, 1, 156, 21)));
    AddControl(new kelTextControl(this, 103, kRight, IString_Text(kSizeLabel).c_str(),
                                  dlg_UnitRect(158, 4, 193, 18)));
    AddControl(new kelDropDownControl(this, SELECTFONT_SIZE, kTabStop, dlg_UnitRect(196, 1, 260, 21)));
    AddControl(new kelCheckBtnControl(this, SELECTFONT_BOLD, kTabStop, IString_Text(kBold).c_str(),
                                      dlg_UnitRect(272, 3, 315, 20)));
    AddControl(new kelCheckBtnControl(this, SELECTFONT_ITALIC, kTabStop, IString_Text(kItalic).c_str(),
                                      dlg_UnitRect(328, 3, 380, 20)));
    // The labels are added in the order of the choice vectors, because HandleEvent and Update use
    // a list index directly as a vector index.
    if (kelDropDownControl* fonts = DropDown(*this, SELECTFONT_FONT))
        for (const FontStripChoice& c : choices_.fonts)
            fonts->AddString(c.label.c_str());
    if (kelDropDownControl* sizes = DropDown(*this, SELECTFONT_SIZE))
        for (const FontStripChoice& c : choices_.sizes)
            sizes->AddString(c.label.c_str());
    LoadPosition(DLG_PLACE_ON_FRAME);
}

void kelFontStripDlgC::Send(int16_t kind, int16_t value) {
    // Silent while Update is setting the controls, which keeps a value coming from the program
    // from being sent back to it; an empty callback is skipped too, as calling an empty
    // std::function throws.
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
        // A reference, so the assignment below updates the field of the list that changed.
        // Choosing the entry that is already current sends nothing, and an index outside the
        // vector is ignored. The value sent is the choice's own, not its index.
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
                // The setting is written only for a user's click, with the box's state after it.
                // Send gets the menu item, which asks for a toggle and does not carry the new
                // state.
                if (!updating_) {
                    IniFile settings(SettingsPath(), true);
                    settings.WriteBool(name_, s.key, Box(*this, s.id)->IsChecked());
                }
                Send(SELECTFONT_KIND_STYLE, s.item);
                event->result = 1;
                return;
            }
    }
    kelDialog::HandleEvent(controlId, event);
}

void kelFontStripDlgC::Update(int16_t kind, int32_t value) {
    // Stays set until all controls are changed, so any selection or check event they raise
    // meanwhile is handled without calling back or writing settings.
    updating_ = true;
    if (kind == SELECTFONT_KIND_FONT || kind == SELECTFONT_KIND_SIZE) {
        const std::vector<FontStripChoice>& list =
            kind == SELECTFONT_KIND_FONT ? choices_.fonts : choices_.sizes;
        // The first choice with the value wins. When none matches, the index stays -1 and becomes
        // the current one, so whichever entry the user picks next differs from it and is sent.
        int32_t index = -1;
        for (size_t i = 0; i < list.size() && index < 0; ++i)
            if (list[i].value == value)
                index = static_cast<int32_t>(i);
        (kind == SELECTFONT_KIND_FONT ? currentFont_ : currentSize_) = index;
        if (kelDropDownControl* d =
                DropDown(*this, kind == SELECTFONT_KIND_FONT ? SELECTFONT_FONT : SELECTFONT_SIZE))
            d->SetCurSel(index);
    } else if (kind == SELECTFONT_KIND_STYLE) {
        // Both boxes are set on each call: value 3 checks Bold and Italic, 2 checks Italic alone,
        // and 0 clears both.
        for (const StyleSwitch& s : kSwitches)
            if (kelCheckBtnControl* box = Box(*this, s.id))
                box->SetCheck((value & s.bit) != 0 ? 1 : 0);
    }
    updating_ = false;
}

void kelFontStripDlgC::ResetWindow(bool onScreen) {
    // The strip is first brought back to its expanded form with no collapse edges, and this
    // happens in either case. After that it is moved onto the screen or, if open, closed.
    SetCollapseEdges(0, 0);
    Expand();
    if (onScreen)
        win_KeepWindowOnScreen(this);
    else if (IsOpen())
        Close();
}

kelSelectFontDlgC::kelSelectFontDlgC(const FontStripChoices& choices, FontStripSend send)
    : kelFontStripDlgC(kTextStrip, choices, std::move(send)) {}

kelSelectDimFontDlgC::kelSelectDimFontDlgC(const FontStripChoices& choices, FontStripSend send)
    : kelFontStripDlgC(kDimStrip, choices, std::move(send)) {}

void fontdlg_Show(bool show, const FontStripChoices& choices, FontStripSend send) {
    ShowStrip<kelSelectFontDlgC>(show, choices, std::move(send));
}

void fontdlg_Update(int16_t kind, int32_t value) {
    UpdateStrip<kelSelectFontDlgC>(SELECTFONT_TEXT_NAME, kind, value);
}

void fontdlg_ResetWindow(bool onScreen) {
    ResetStrip<kelSelectFontDlgC>(onScreen);
}

kelSelectFontDlgC* fontdlg_Open() {
    return OpenStrip<kelSelectFontDlgC>();
}

// Destroys the strip along with its stored choices and callback, so the next show makes a new one
// from the arguments it is given. Harmless when no strip was made.
void fontdlg_Free() {
    Dialog<kelSelectFontDlgC>().reset();
}

// Reads only the settings, so it works before a strip exists. The name must be the one the strip
// stores under; a missing entry answers false.
bool fontdlg_DisplayAtStartup(const char* name) {
    IniFile settings(SettingsPath(), true);
    return settings.GetBool(name, kStartupKey, false);
}

// Works on a holder separate from the text strip's, so both strips can exist at once, each with
// its own choices and callback.
void dimfontdlg_Show(bool show, const FontStripChoices& choices, FontStripSend send) {
    ShowStrip<kelSelectDimFontDlgC>(show, choices, std::move(send));
}

// The name passed along matters for the store kind alone, where it selects the settings section to
// write.
void dimfontdlg_Update(int16_t kind, int32_t value) {
    UpdateStrip<kelSelectDimFontDlgC>(SELECTFONT_DIM_NAME, kind, value);
}

void dimfontdlg_ResetWindow(bool onScreen) {
    ResetStrip<kelSelectDimFontDlgC>(onScreen);
}

kelSelectDimFontDlgC* dimfontdlg_Open() {
    return OpenStrip<kelSelectDimFontDlgC>();
}

// Leaves the text strip untouched. Pointers obtained earlier from dimfontdlg_Open are invalid
// afterwards.
void dimfontdlg_Free() {
    Dialog<kelSelectDimFontDlgC>().reset();
}
