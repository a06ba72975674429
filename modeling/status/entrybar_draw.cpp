// Drawing the data-entry bar into the status window (see entrybar.h).
#include <algorithm>
#include <cmath>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/display/window/window_table.h"
#include "modeling/palettes/entrybar_option.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup_draw.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_skin_services.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/windows/wintable.h"

namespace {

// The 2D layer's system colour codes.
constexpr int kShadowCode = 0;
constexpr int kWindowCode = 1;
constexpr int kWindowTextCode = 3;
// Skin elements of a picture button: up and pressed.
constexpr int kSkinUp = 2;
constexpr int kSkinPressed = 5;
// The longest item text a choice field shows.
constexpr std::size_t kChoiceTextChars = 60;
// A choice field's least width, and the room around its text: the text starts 9
// pixels in, and the drop-down arrow takes the bevel's right end.
constexpr int16_t kChoiceWidth = 111;
constexpr int16_t kChoiceTextInset = 9;
constexpr int16_t kChoiceArrowRoom = 24;

void SetSystemColor(int code) {
    win2d_SetColor(win2d_GetSystemColor(code, nullptr));
}

// The text cut to what fits in width pixels of the port's font.
std::string Fitting(const std::string& text, int width) {
    std::string shown = text;
    // Measured again after each cut because characters differ in width. It depends on the port's
    // current font, so the bar's port must be selected first. A negative width ends with an empty
    // text.
    while (!shown.empty() && win2d_TextWidth(shown.c_str(), nullptr) > width)
        shown.pop_back();
    return shown;
}

// The separator at x: a shadow line and a window-colour line beside it.
void Separator(int16_t x, int16_t top, int16_t bottom) {
    SetSystemColor(kShadowCode);
    win2d_DrawLine(x, top, x, bottom);
    SetSystemColor(kWindowCode);
    win2d_DrawLine(static_cast<int16_t>(x + 1), top, static_cast<int16_t>(x + 1), bottom);
    // Leaves the text colour selected rather than the line colour, so text drawn next is not in
    // the window colour.
    SetSystemColor(kWindowTextCode);
}

// Tries the skin's picture first and falls back to the plain bitmap, both when the element has no
// skin and when the skin fails to draw.
void PictureButton(const EntryRect& f, double value, bool clicked) {
    const int16_t l = static_cast<int16_t>(f.left + 1);
    const int16_t r = static_cast<int16_t>(f.right - 3);
    const int16_t t = static_cast<int16_t>(f.top + 2);
    const int16_t b = static_cast<int16_t>(f.bottom - 2);
    // The sign of the picture number matters to the bitmap call alone; the skin calls look the
    // picture up by its absolute value.
    const auto picture = static_cast<int32_t>(value);
    const int32_t id = std::abs(picture);
    const int element = clicked ? kSkinPressed : kSkinUp;
    // Half of the height beyond 24, never negative. A field 39 high gives b - t = 35 and an inset
    // of 5, so the skin picture is prepared 31 wide and 25 high.
    const int16_t inset = static_cast<int16_t>(std::max(0, (b - t - 24) / 2));
    const int style = clicked ? 2 : 1;
    const bool skinned = skin_Services().IsElementSkinned(element);
    PaletteServices& palette = palette_Services();
    // Prepared once for each picture and element, then reused as long as the service reports it
    // ready. The pressed and raised looks are separate elements, so a first click may prepare a
    // second picture.
    if (skinned && !palette.SkinPictureReady(id, element)) {
        const int frame = id >= 5036 && id <= 5040 ? 0 : id == 306 ? 3 : 1;
        palette.SkinPreparePicture(id, element, style, r - l, (b - t) - 2 * inset, frame);
    }
    if (skinned && palette.SkinDrawPicture(l, t + inset + 1, r - 1, b - inset, id, element))
        return;
    win2d_DrawBitmap(1, l, t, r, b, picture, 0);
}

}  // namespace

// Draws one placed field and moves statusTextLeft past it. The caller must have selected the
// status window's port and set baseline must be valid, since most kinds hang their text on it.
void DataEntryBar::DrawField(int index, bool first) {
    const auto i = static_cast<std::size_t>(index);
    const EntryRect& f = fieldRect[i];
    const int16_t B = baseline;
    const std::string& label = fieldLabel[i];
    const auto L = static_cast<int16_t>(label.size());
    const bool focused = focusField == index;
    SetSystemColor(kWindowTextCode);
    switch (fieldKind[i]) {
        case ENTRYBAR_TEXT: {
            win2d_DrawText(static_cast<int16_t>(f.left + 3), B, label.c_str());
            // The text starts 7 pixels per label character in, so a label of 4 puts it at left +
            // 28. The cut to f.right - 3 keeps it inside the frame drawn next.
            const auto x = static_cast<int16_t>(f.left + 7 * L);
            win2d_DrawText(x, B, Fitting(fieldText[i], f.right - 3 - x).c_str());
            win2d_FrameRect(static_cast<int16_t>(x - 2), static_cast<int16_t>(B - 12),
                            static_cast<int16_t>(f.right - 3), static_cast<int16_t>(B + 2));
            // The focus mark covers the same rectangle as the frame, so it has to come after the
            // text and the frame.
            if (focused)
                win2d_FillRect(3, static_cast<int16_t>(x - 2), static_cast<int16_t>(B - 12),
                               static_cast<int16_t>(f.right - 3), static_cast<int16_t>(B + 2), 0);
            break;
        }
        case ENTRYBAR_CHECK: {
            win2d_DrawText(static_cast<int16_t>(f.left + 25), static_cast<int16_t>(B + 2), label.c_str());
            const auto x0 = static_cast<int16_t>(f.left + 10), x1 = static_cast<int16_t>(f.left + 22);
            const auto y0 = static_cast<int16_t>(B - 10), y1 = static_cast<int16_t>(B + 4);
            win2d_FrameRect(x0, y0, x1, y1);
            // Exactly 1.0 shows as checked; a value such as 2.0 set through SetFieldValue shows an
            // empty box. Clicks in EditField store 0.0 or 1.0.
            if (fieldValue[i] == 1.0) {
                win2d_DrawLine(x0, y0, x1, y1);
                win2d_DrawLine(x0, y1, x1, y0);
            }
            break;
        }
        case ENTRYBAR_NUMBER: {
            win2d_DrawText(static_cast<int16_t>(f.left + 3), B, label.c_str());
            char number[32] = {};
            TXT_FormatFixed(fieldValue[i], 8, 4, number, sizeof number);
            const auto x = static_cast<int16_t>(f.left + 7 * L + 3);
            // A number too long for the field loses its last characters on screen, while
            // fieldValue keeps the full value.
            win2d_DrawText(x, B, Fitting(number, f.right - 3 - x).c_str());
            win2d_FrameRect(x, static_cast<int16_t>(B - 12), static_cast<int16_t>(f.right - 3),
                            static_cast<int16_t>(B + 2));
            if (focused)
                win2d_FillRect(3, x, static_cast<int16_t>(B - 12), static_cast<int16_t>(f.right - 3),
                               static_cast<int16_t>(B + 2), 0);
            break;
        }
        case ENTRYBAR_CHOICE: {
            win2d_DrawBevelButton(static_cast<int16_t>(f.left + 6), static_cast<int16_t>(f.top + 10),
                                  static_cast<int16_t>(f.right - 9), static_cast<int16_t>(f.top + 30), 2);
            int32_t item = static_cast<int32_t>(fieldValue[i]);
            char text[kChoiceTextChars + 1] = {};
            // The negated list number with position 0, 0 is the form used for drawing; EditField
            // passes the positive number and the click point to let the user choose. item is a
            // local copy, so this call cannot alter fieldValue.
            entrybar_OptionMenu(static_cast<int16_t>(-fieldMenu[i]), 0, 0, &item, text, sizeof text);
            // Selected again because the bevel was drawn after the colour was set at the top of
            // the method.
            SetSystemColor(kWindowTextCode);
            win2d_DrawText(static_cast<int16_t>(f.left + 9), static_cast<int16_t>(f.top + 26), text);
            break;
        }
        case ENTRYBAR_DISPLAY:
            win2d_DrawText(static_cast<int16_t>(f.left + 3), B, label.c_str());
            win2d_DrawText(static_cast<int16_t>(f.left + 7 * L), B, fieldText[i].c_str());
            break;
        case ENTRYBAR_PICTURE:
            // The last clicked field is shown pressed. clickedField starts at 0, so a picture in
            // field 0 appears pressed before any click.
            PictureButton(f, fieldValue[i], clickedField == index);
            break;
        default:
            return;
    }
    // Each field overwrites this, so after Draw's loop it belongs to the last placed one. A field
    // ending at 84 gives 91, and Draw's closing separator, 6 pixels back, stands at 85.
    statusTextLeft = static_cast<int16_t>(f.right + 7);
    // The separator stands at the field's left edge, so the first field needs none; picture
    // buttons go without because they may overlap.
    if (!first && fieldKind[i] != ENTRYBAR_PICTURE)
        Separator(f.left, static_cast<int16_t>(f.top + 3), static_cast<int16_t>(f.bottom - 5));
}

// SetField calls this while laying out, before anything is drawn. A widest item of 90 pixels gives
// 9 + 90 + 24 = 123; one of 70 would need 103, so the least width of 111 holds.
int16_t entrybar_ChoiceWidth(uint8_t list) {
    if (!win_IsValidWindow(gStatusWindow))
        return kChoiceWidth;
    // Must come before the measuring, which uses the font of the selected port.
    ui_BarPort(gStatusWindow);
    int widest = 0;
    for (OptionListEntry entry : entrybar_OptionList(list)) {
        // A zero entry in the list has no item text to measure.
        if (entry == 0)
            continue;
        // The text as the field draws it: cut to the characters it shows.
        std::string text = IString_Text(entry);
        if (text.size() > kChoiceTextChars)
            text.resize(kChoiceTextChars);
        widest = std::max(widest, static_cast<int>(win2d_TextWidth(text.c_str(), nullptr)));
    }
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
    return static_cast<int16_t>(std::max<int>(kChoiceWidth, kChoiceTextInset + widest + kChoiceArrowRoom));
}

// The order matters: the background erases the old fields, then come the edge lines, the fields in
// index order, and last the separator, whose place the fields determine.
void DataEntryBar::Draw() {
    if (!win_IsValidWindow(gStatusWindow))
        return;
    ui_BarPort(gStatusWindow);
    const EntryRect& r = barRect;
    win2d_SetColor(ui_StatusColor());
    // Stays 2 pixels inside the top and bottom, where the shadow and window-colour lines go.
    win2d_FillRect(2, r.left, static_cast<int16_t>(r.top + 2), r.right, static_cast<int16_t>(r.bottom - 2),
                   0);
    SetSystemColor(kShadowCode);
    win2d_DrawLine(r.left, r.top, r.right, r.top);
    win2d_DrawLine(r.left, static_cast<int16_t>(r.bottom - 1), r.right, static_cast<int16_t>(r.bottom - 1));
    SetSystemColor(kWindowCode);
    win2d_DrawLine(r.left, static_cast<int16_t>(r.top + 1), r.right, static_cast<int16_t>(r.top + 1));
    win2d_DrawLine(r.left, static_cast<int16_t>(r.bottom - 2), r.right, static_cast<int16_t>(r.bottom - 2));
    // Tracks the first placed field, which need not be index 0, so that no separator is drawn at
    // the bar's left end.
    bool drawn = false;
    for (int i = 0; i < ENTRYBAR_FIELDS; ++i) {
        if (!IsPlaced(i))
            continue;
        DrawField(i, !drawn);
        drawn = true;
    }
    // With no field placed, statusTextLeft keeps its earlier value and the bar gets no closing
    // separator.
    if (drawn)
        Separator(static_cast<int16_t>(statusTextLeft - 6), static_cast<int16_t>(r.top + 5),
                  static_cast<int16_t>(r.bottom - 6));
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
}

// The fields are taken out of use even when the status window is gone. Values, limits and the
// typing focus are kept until Reset; the start of the status text returns to the left end, as no
// field stands before it.
void DataEntryBar::Close() {
    if (win_IsValidWindow(gStatusWindow)) {
        ui_BarPort(gStatusWindow);
        win2d_SetColor(ui_StatusColor());
        win2d_FillRect(2, barRect.left, static_cast<int16_t>(barRect.top + 2), barRect.right,
                       static_cast<int16_t>(barRect.bottom - 2), 0);
    }
    fieldInUse.fill(0);
    fieldCount = 0;
    statusTextLeft = 5;
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
}
