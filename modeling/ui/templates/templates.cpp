// The text prompt, the point-style chooser and the value-out-of-range alert.
#include "modeling/ui/templates/templates.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstring>
#include <string>

#include "modeling/base/txt_prefs.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/control_services.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winfont.h"

namespace {

// The dialog font's base units: the average character width and the height.
struct BaseUnits {
    // These defaults stand in when there is no dialog font or when a measurement is not positive.
    int x = 6;
    int y = 13;
};

// The width is taken over all 52 letters, because the average, not one letter's advance, is the
// horizontal base unit.
BaseUnits MeasureBaseUnits(const QFont& font) {
    BaseUnits units;
    const QFontMetrics metrics(font);
    const int width =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Halves the per-pair width with rounding: 338 pixels give 338 / 26 = 13 and (13 + 1) / 2 = 7,
    // while 312 give 12 and then 13 / 2 = 6.
    if (width > 0)
        units.x = (width / 26 + 1) / 2;
    if (metrics.height() > 0)
        units.y = metrics.height();
    return units;
}

// Every corner of every control rectangle asks for the units, and measuring
// them shapes a whole line of text: they are measured once for each dialog
// font and kept until the font is another one.
BaseUnits DialogBaseUnits() {
    // Without a font the default units are answered and nothing is kept, so a font that appears
    // later is still measured.
    HFONT font = win_DialogFont();
    if (font == nullptr)
        return BaseUnits();
    // The font is kept on the heap for the program's life, so that no font
    // outlives the toolkit at exit.
    struct Kept {
        QFont* font = nullptr;
        BaseUnits units;
    };
    static Kept kept;
    const QFont current = qwin_FontOf(font);
    // Fonts are compared by value, not by handle: another handle to an equal font keeps the
    // measured units.
    if (kept.font == nullptr || !(*kept.font == current)) {
        kept.units = MeasureBaseUnits(current);
        if (kept.font == nullptr)
            kept.font = new QFont(current);
        else
            *kept.font = current;
    }
    return kept.units;
}

// A control rectangle in dialog units (x, y, width, height) as client pixels.
kelRect Du(int16_t x, int16_t y, int16_t w, int16_t h) {
    // Edges are inclusive, hence the - 1. With base units 6 x 13, Du(16, 20, 141, 12) has left 98
    // / 4 = 24 and top 264 / 8 = 33; the size 212 x 20 then gives right 235 and bottom 52. Sizes
    // are converted apart from positions, so controls of equal size stay equal in pixels wherever
    // they sit.
    const int16_t left = dlg_UnitsToPixelsX(x);
    const int16_t top = dlg_UnitsToPixelsY(y);
    return kelRect(left, top, static_cast<int16_t>(left + dlg_UnitsToPixelsX(w) - 1),
                   static_cast<int16_t>(top + dlg_UnitsToPixelsY(h) - 1));
}

// The dialog's client rectangle of the size in dialog units, in screen pixels
// (centred over the frame once the dialog opens).
kelRect Box(int16_t w, int16_t h) {
    // Inclusive edges as in Du: with base units 6 x 13, Box(174, 77) is 261 x 125 pixels and ends
    // at 260, 124.
    return kelRect(0, 0, static_cast<int16_t>(dlg_UnitsToPixelsX(w) - 1),
                   static_cast<int16_t>(dlg_UnitsToPixelsY(h) - 1));
}

// The group is tested along with the code and the id, so an event of another control group is not
// taken for a button press.
bool IsPressed(kelEvent* event, int32_t controlId, int32_t id) {
    return event->group == KEL_GROUP_PUSHBTN && event->code == KEL_BTN_PRESSED && controlId == id;
}

// OK ends the dialog with 1 (after the caller's read-back), Cancel with 0;
// true when the event was one of them.
template <class OnOk>
bool EndOnOkOrCancel(kelDialog* dialog, int32_t controlId, kelEvent* event, OnOk onOk) {
    const bool ok = IsPressed(event, controlId, KEL_ID_OK);
    if (!ok && !IsPressed(event, controlId, KEL_ID_CANCEL))
        return false;
    // The read-back has to come before EndDialog, while the controls still hold what the user
    // entered.
    if (ok)
        onOk();
    dialog->EndDialog(ok ? 1 : 0);
    event->result = 1;
    return true;
}

// Without a frame window there is nothing to own the dialog, so the no-owner flag is added.
uint32_t Flags() {
    return DLG_MODAL | (win_FrameWindow() ? 0u : DLG_NO_OWNER);
}

// ---- the text prompt ----

class TextEntryDialog : public kelDialog {
  public:
    // A null title and an empty one differ: null leaves the built-in caption, an empty string
    // replaces it with an empty caption. The text is copied, so the dialog does not depend on the
    // caller's buffer while it runs.
    TextEntryDialog(const char* title, const std::string& text)
        : kelDialog(nullptr, 43, "Enter Text String", Box(174, 77), Flags(), 0, "TextEntry"),
          title_(title ? title : ""),
          hasTitle_(title != nullptr),
          text_(text) {
        AddControl(new kelBoxControl(this, -1, 0, Du(4, 6, 165, 41)));
        AddControl(new kelEditControl(this, TEMPLATE_ID_TEXT, 0, "", Du(16, 20, 141, 12)));
        AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, "Cancel", Du(11, 56, 52, 14)));
        AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, "OK", Du(110, 56, 52, 14)));
    }
    const std::string& TextField() const { return text_; }

    void HandleEvent(int32_t controlId, kelEvent* event) override {
        if (!event)
            return;
        // The edit field is created empty and receives its starting text at the init event.
        if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
            CenterOn(nullptr);
            if (hasTitle_)
                SetTitle(title_.c_str());
            SetItemText(TEMPLATE_ID_TEXT, text_.c_str());
            return;
        }
        // text_ changes only when OK is pressed; after Cancel it still holds the starting text.
        const bool ended = EndOnOkOrCancel(this, controlId, event, [this] {
            // One place more than the limit, for the terminating zero: 63 characters fill 64
            // bytes.
            char buffer[PROMPT_TEXT_MAX + 1] = {};
            GetItemText(TEMPLATE_ID_TEXT, buffer, static_cast<int16_t>(sizeof buffer));
            text_ = buffer;
        });
        if (!ended)
            kelDialog::HandleEvent(controlId, event);
    }

  private:
    std::string title_;
    bool hasTitle_;
    std::string text_;
};

// ---- the point-style chooser ----

constexpr int32_t kStyleButtons[4] = {TEMPLATE_ID_STYLE_PLUS, TEMPLATE_ID_STYLE_CROSS, TEMPLATE_ID_STYLE_RING,
                                      TEMPLATE_ID_STYLE_SQUARE};

// style_ follows each click at once, so there is nothing to read back on OK; whether the choice
// counts is decided by dlg_PointStyle from the modal result.
class PointStyleDialog : public kelDialog {
  public:
    explicit PointStyleDialog(int16_t style)
        : kelDialog(nullptr, 118, "Dialog", Box(127, 90), Flags(), 0, "PointStyle"), style_(style) {
        AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, "OK", Du(72, 71, 50, 14)));
        AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, "Cancel", Du(5, 71, 50, 14)));
        AddControl(new kelTextControl(this, TEMPLATE_ID_STYLE_GROUP, 0, "Style", Du(5, 5, 117, 62)));
        const int16_t xs[4] = {29, 50, 71, 92};
        // The index ties three things together: the button at i in kStyleButtons, its column in xs
        // and the style code POINT_STYLE_PLUS + i. Reordering one of them means reordering the
        // others.
        for (int i = 0; i < 4; ++i)
            AddControl(new kelRadioBtnControl(this, kStyleButtons[i], i == 0 ? 0x20000000u | 0x10000000u : 0u,
                                              "", Du(xs[i], 45, 9, 8)));
        // The marker pictures above the buttons.
        const int16_t px[4] = {31, 52, 73, 94};
        // Each picture starts two units right of its button's left edge. The pictures share the id
        // -1, so a click on one matches no style button.
        for (int i = 0; i < 4; ++i)
            AddControl(new kelBitmapBtnControl(this, -1, 10000 + i, 0, Du(px[i], 28, i == 3 ? 7 : 6, 6)));
    }
    int16_t Style() const { return style_; }

    void HandleEvent(int32_t controlId, kelEvent* event) override {
        if (!event)
            return;
        if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
            CenterOn(nullptr);
            // Plus is the fallback for codes outside the range, and style_ itself is left as
            // given. Code 12 gives index 12 - 10 = 2, the ring button.
            int32_t checked = TEMPLATE_ID_STYLE_PLUS;
            if (style_ >= POINT_STYLE_CROSS && style_ <= POINT_STYLE_SQUARE)
                checked = kStyleButtons[style_ - POINT_STYLE_PLUS];
            Check(checked);
            // The looked-up texts replace the literals that the constructor put in.
            SetTitle(ctl_Text(4026).c_str());
            SetItemText(KEL_ID_OK, ctl_Text(128).c_str());
            SetItemText(KEL_ID_CANCEL, ctl_Text(129).c_str());
            SetItemText(TEMPLATE_ID_STYLE_GROUP, ctl_Text(4027).c_str());
            return;
        }
        // Radio clicks end here even when no style button matches; they are not passed to the base
        // class.
        if (event->group == KEL_GROUP_RADIOBTN && event->code == KEL_RADIO_CLICKED) {
            for (int i = 0; i < 4; ++i) {
                if (controlId == kStyleButtons[i]) {
                    // The inverse of the lookup at init: the button at index 3 gives 10 + 3 = 13,
                    // the square.
                    style_ = static_cast<int16_t>(POINT_STYLE_PLUS + i);
                    Check(controlId);
                    event->result = 1;
                }
            }
            return;
        }
        if (!EndOnOkOrCancel(this, controlId, event, [] {}))
            kelDialog::HandleEvent(controlId, event);
    }

  private:
    // Sets all four buttons, so checking one also clears the previous one. An id without a radio
    // button behind it is skipped.
    void Check(int32_t id) {
        for (int32_t button : kStyleButtons) {
            if (auto* radio = dynamic_cast<kelRadioBtnControl*>(FindControl(button)))
                radio->SetCheck(button == id);
        }
    }
    int16_t style_;
};

// ---- the value-out-of-range alert ----

class ValueOutOfRangeDialog : public kelDialog {
  public:
    ValueOutOfRangeDialog(double minimum, double maximum)
        : kelDialog(nullptr, 37, "Value Outside Acceptable!", Box(130, 90), Flags(), 0, "ValueOutOfRange"),
          minimum_(minimum),
          maximum_(maximum) {
        AddControl(new kelBoxControl(this, -1, 0, Du(3, 6, 123, 49)));
        AddControl(new kelTextControl(this, -1, 0, "Minimum Value", Du(10, 19, 53, 8)));
        AddControl(new kelTextControl(this, TEMPLATE_ID_MINIMUM, 0x4, "999999", Du(69, 19, 50, 8)));
        AddControl(new kelTextControl(this, -1, 0, "Maximum Value", Du(10, 34, 53, 8)));
        AddControl(new kelTextControl(this, TEMPLATE_ID_MAXIMUM, 0x4, "999999", Du(69, 34, 50, 8)));
        AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, "OK", Du(40, 70, 50, 14)));
    }

    void HandleEvent(int32_t controlId, kelEvent* event) override {
        if (!event)
            return;
        if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
            CenterOn(nullptr);
            // The digits are read when the dialog opens, so both limits follow the display
            // preference in force at that moment.
            const int16_t decimals = TXT_GetDisplayPrefs().DisplayDecimalDigits;
            SetItemDouble(TEMPLATE_ID_MINIMUM, minimum_, decimals);
            SetItemDouble(TEMPLATE_ID_MAXIMUM, maximum_, decimals);
            return;
        }
        // OK has to be tested before the next branch, which swallows every push-button event.
        if (IsPressed(event, controlId, KEL_ID_OK)) {
            EndDialog(1);
            event->result = 1;
            return;
        }
        // Only OK ends the alert: Cancel (Esc) and close requests are ignored.
        if (event->group == KEL_GROUP_PUSHBTN || event->group == KEL_GROUP_DIALOG) {
            // Other dialog-group events still reach the base class; only the close request and the
            // click outside are stopped here.
            if (event->group == KEL_GROUP_PUSHBTN || event->code == KEL_DLG_CLOSE_REQUEST ||
                event->code == KEL_DLG_CLICK_OUTSIDE) {
                event->result = 1;
                return;
            }
        }
        kelDialog::HandleEvent(controlId, event);
    }

  private:
    double minimum_;
    double maximum_;
};

}  // namespace

// Adding half the divisor rounds to the nearest pixel: 5 units at base 6 are 30 / 4 = 7.5, and (30
// + 2) / 4 gives 8.
int16_t dlg_UnitsToPixelsX(int16_t units) {
    return static_cast<int16_t>((units * DialogBaseUnits().x + 2) / 4);
}

// Vertical units are eighths of the font height: 14 units at height 13 give (182 + 4) / 8 = 23.
int16_t dlg_UnitsToPixelsY(int16_t units) {
    return static_cast<int16_t>((units * DialogBaseUnits().y + 4) / 8);
}

int16_t prompt_String(const char* title, char* buffer, std::size_t size) {
    std::string text;
    if (buffer != nullptr)
        text.assign(buffer, strnlen(buffer, PROMPT_TEXT_MAX));
    TextEntryDialog dialog(title, text);
    // Any non-zero modal result counts as OK.
    const int16_t result = dialog.DoModal() != 0 ? 1 : 0;
    // The size test also keeps size - 1 below from wrapping round at 0.
    if (result != 0 && buffer != nullptr && size > 0) {
        const std::string& typed = dialog.TextField();
        // With size 5 and "marker" typed, min(6, 4) = 4 characters are copied and the zero goes to
        // buffer[4].
        const std::size_t n = std::min(typed.size(), size - 1);
        std::memcpy(buffer, typed.data(), n);
        buffer[n] = '\0';
    }
    return result;
}

int16_t dlg_PointStyle(int16_t* style) {
    // Without a pointer the chooser still runs, starting at plus; the caller then learns only
    // whether OK was pressed.
    const int16_t given = style != nullptr ? *style : POINT_STYLE_PLUS;
    PointStyleDialog dialog(given);
    const int16_t result = dialog.DoModal() != 0 ? 1 : 0;
    if (result > 0 && style != nullptr)
        *style = dialog.Style();
    return result;
}

bool dlg_ValueOutOfRange(double minimum, double maximum, double, double) {
    ValueOutOfRangeDialog dialog(minimum, maximum);
    // The modal result is dropped, since OK is the one button and the answer is fixed.
    dialog.DoModal();
    return true;
}
