// Palette and button drawing (see popup_draw.h and popup.h).
#include "modeling/palettes/popup_draw.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/display/window/window_table.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_system.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/windows/wintablewin.h"

namespace {

// These colours are fixed in the code, while the colours fetched through System and BarFace follow
// the desktop's settings, so a button can mix both.
const Color8 kBlack(0, 0, 0);
const Color8 kListColour(217, 217, 243);
const Color8 kSkinnedBackground(117, 117, 143);
const Color8 kMarkGrey(64, 64, 64);
const Color8 kPressedFace(128, 128, 128);
const Color8 kGlyphGrey(90, 90, 90);
const Color8 kGlyphDark(60, 60, 60);

// Texts after a toggle line's label.
constexpr uint32_t kTextOn = 1613;
constexpr uint32_t kTextOff = 1614;
// The palette text font's size.
constexpr int16_t kTextSize = 10;
// Skin elements: buttons of a wide grid (0 normal, 3 pressed), of a tall one
// (1, 4), the list background, the palette background.
constexpr int kSkinWideNormal = 0;
constexpr int kSkinTallNormal = 1;
constexpr int kSkinWidePressed = 3;
constexpr int kSkinTallPressed = 4;
constexpr int kSkinList = 7;
constexpr int kSkinPalette = 9;
// Bitmap kinds of the 2D layer: stretched copy, transparent with the top-left key.
constexpr int16_t kBitmapStretched = 1;
constexpr int16_t kBitmapMasked = 16;
// System colour codes of win2d_GetSystemColor.
constexpr int kShadow = 5;
constexpr int kWindow = 1;
constexpr int kFrame = 2;
constexpr int kDarkShadow = 4;
constexpr int kLight = 6;
constexpr int kHighlight = 7;
constexpr int kFace = 8;
// The system menu colour, the face of the bars.
constexpr int kMenuColourIndex = 4;

// The text is copied before the id is released, so no caller keeps a pointer into the string
// table. An id without a text gives an empty string, and the id is released in that case too.
std::string Text(uint32_t id) {
    const char* text = IString_GetString(id);
    std::string copy = text != nullptr ? text : "";
    IString_ReleaseString(id);
    return copy;
}

Color8 BarFace() {
    // The colour value holds red in its lowest byte, then green, then blue: 0x00C8D0D4 becomes
    // (212, 208, 200).
    const uint32_t ref = win2d_SysColorRef(kMenuColourIndex);
    return Color8(static_cast<uint8_t>(ref), static_cast<uint8_t>(ref >> 8), static_cast<uint8_t>(ref >> 16));
}

Color8 System(int code) {
    return win2d_GetSystemColor(code, nullptr);
}

// A solid one-pixel pen in the colour.
void Pen(const Color8& colour) {
    // The colour has to be set first, because the pen is made from the current colour that is read
    // back on the next line.
    win2d_SetColor(colour);
    win2d_SetPen(PS_SOLID, 0, win2d_GetColorRef());
}

// This changes the current colour but makes no pen, so code that draws frames or text after a fill
// calls Pen again first.
void Fill(const Color8& colour, int left, int top, int right, int bottom) {
    win2d_SetColor(colour);
    win2d_FillRect(2, static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                   static_cast<int16_t>(bottom), 0);
}

// The helpers take int so that callers can do edge arithmetic without casts. The values are
// narrowed to 16 bits here, so they must be window coordinates within that range.
void Line(const Color8& colour, int x1, int y1, int x2, int y2) {
    Pen(colour);
    win2d_DrawLine(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                   static_cast<int16_t>(y2));
}

void Triangle(const Color8& colour, int x1, int y1, int x2, int y2, int x3, int y3) {
    win2d_FillTriangle(colour, static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                       static_cast<int16_t>(y2), static_cast<int16_t>(x3), static_cast<int16_t>(y3));
}

// A picture item's picture into a rectangle, transparent where its top-left
// colour is, at its natural size.
void DrawPicture(int16_t picture, int left, int top, int right, int bottom) {
    // Two values mean that there is nothing to draw: POPUP_NO_PICTURE and 0.
    if (picture == POPUP_NO_PICTURE || picture == 0)
        return;
    // The sign of a picture number is dropped, so 1200 and -1200 both reach the bitmap call as
    // -1200. Widening to 32 bits before negating keeps -32768 from overflowing.
    const int32_t id = picture < 0 ? -static_cast<int32_t>(picture) : picture;
    win2d_DrawBitmap(kBitmapMasked, static_cast<int16_t>(left), static_cast<int16_t>(top),
                     static_cast<int16_t>(right), static_cast<int16_t>(bottom), -id, 0);
}

// The port is the palette's window for the life of a scope, then the current
// drawing window again.
class PalettePort {
  public:
    PalettePort(int16_t window, int16_t mode) { win_ActivateWindow(window, mode); }
    ~PalettePort() {
        // Without the application state there is no drawing window to return to, and the port then
        // stays on the palette.
        if (globals != nullptr)
            win2d_SetPort(globals->CurDrawWindow);
    }
    // A copy would give the port back when it dies, while the first guard's scope is still
    // drawing, so copying is ruled out.
    PalettePort(const PalettePort&) = delete;
    PalettePort& operator=(const PalettePort&) = delete;
};

// A greyed cell: every other pixel of its inside in a light grey, the way a
// button that takes no press is dimmed.
void Grey(int left, int top, int right, int bottom) {
    // The start of each row shifts by the parity of y, which makes a checkerboard. For a cell from
    // 10 to 30, even rows set x = 12, 14 up to 28 and odd rows 13, 15 up to 27. The cell's border
    // pixels stay untouched.
    for (int y = top + 2; y < bottom - 1; ++y)
        for (int x = left + 2 + (y & 1); x < right - 1; x += 2)
            win2d_SetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), 212, 212, 212);
}

// DrawItem asks this to choose how a highlighted button looks: a pressed bevel picture on a deep
// screen, a fill of mode 3 on the others.
bool DeepScreen() {
    return win2d_Services().DisplayDepth() >= 2;
}

}  // namespace

void popup_DrawFlyoutMark(int16_t left, int16_t right, int16_t bottom, const Color8& colour) {
    // The mark's size follows the cell's width alone. A cell from 0 to 40 with bottom 40 gives d =
    // 5 and a tip at (38, 33), with the other corners at (33, 28) and (33, 38). Below 8 pixels of
    // width d is 0 and the triangle shrinks to a point.
    const int d = static_cast<int>((right - left) * 0.13);
    const int tipX = right - d / 2;
    const int tipY = static_cast<int>(bottom - 1.3 * d);
    Triangle(colour, tipX, tipY, tipX - d, tipY - d, tipX - d, tipY + d);
}

void win2d_DrawBevelButton(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style) {
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    // Only styles 10 and 11 count as pressed. Style 15 shares their grey face but keeps the light
    // upper edges of a raised button.
    const bool pressed = style == 10 || style == 11;
    const int l = left, t = top, r = right, b = bottom;
    // The face goes down first because the frame, the edges and the glyph are all painted over it.
    Fill(pressed || style == 15 ? kPressedFace : BarFace(), l, t, r - 1, b);
    Pen(System(kFrame));
    win2d_FrameRect(static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r - 1),
                    static_cast<int16_t>(b - 1));
    // A raised button has light left and top edges. A pressed one takes the shadow colour there
    // too, so all four inner edges match and the button looks sunk.
    const Color8 light = pressed ? System(kShadow) : System(kWindow);
    Line(light, l + 1, b - 2, l + 1, t + 1);
    Line(light, l + 1, t + 1, r - 2, t + 1);
    const Color8 dark = System(kShadow);
    Line(dark, l + 2, b - 2, r - 2, b - 2);
    Line(dark, r - 2, t + 2, r - 2, b - 2);
    // The large glyphs keep 4 pixels from the edges. In a rectangle from (0, 0) to (20, 20), style
    // 3 gets its tip at (4, 10) and its base from (16, 4) to (16, 16).
    const int gl = l + 4;
    const int gr = r - 4;
    const int gm = (t + b) / 2;
    switch (style) {
        case 1:
        case 11:
            Triangle(pressed ? kBlack : kGlyphGrey, r - 7, b - 7, r - 3, b - 5, r - 7, b - 3);
            break;
        case 2:
            Triangle(System(kShadow), r - 9, b - 7, r - 4, b - 7, r - 6, b - 3);
            break;
        case 3:
            Triangle(kGlyphDark, gl, gm, gr, t + 4, gr, b - 4);
            break;
        case 4:
            Triangle(kGlyphDark, gl, t + 4, gr, gm, gl, b - 4);
            break;
        // Styles 0, 10 and 15, like any unknown style, have no glyph.
        default:
            break;
    }
    win2d_SetPen(PS_SOLID, 0, win2d_GetColorRef());
}

void win2d_DrawButtonFrame(const ButtonFrameRect& rect, uint32_t flags) {
    if (rect.right < rect.left || rect.bottom < rect.top)
        return;
    // These four shrink as each border layer is drawn, while rect keeps the full rectangle, from
    // which the glyphs are placed later.
    int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    const bool darkEdges = (flags & BUTTON_FRAME_NO_DARK_EDGES) == 0;
    const bool pressed = (flags & BUTTON_FRAME_PRESSED) != 0;
    if (flags & BUTTON_FRAME_OUTLINE) {
        if (darkEdges) {
            Pen(System(kFrame));
            win2d_FrameRect(static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r - 1),
                            static_cast<int16_t>(b - 1));
        }
        // The step inward is taken even when the outline itself is not drawn, so the layers inside
        // stand in the same place with or without dark edges. A rectangle from (0, 0) to (20, 20)
        // becomes (1, 1) to (19, 19).
        ++l, ++t, --r, --b;
    }
    // One border pass: the left and top edges in one colour, the right and
    // bottom edges in the other, then one pixel in.
    auto pass = [&](const Color8& topLeft, const Color8& bottomRight) {
        Line(topLeft, l, b - 1, l, t);
        Line(topLeft, l, t, r - 1, t);
        if (darkEdges) {
            Line(bottomRight, l, b - 1, r - 1, b - 1);
            Line(bottomRight, r - 1, t, r - 1, b - 1);
        }
        // The next pass or the face starts one pixel further in, also when the right and bottom
        // edges were left out.
        ++l, ++t, --r, --b;
    };
    // The border flags have a precedence: no border wins over thin, and thin wins over the normal
    // border of two passes. The first branch is empty on purpose, since it has nothing to draw.
    if (flags & BUTTON_FRAME_NO_BORDER) {
    } else if (flags & BUTTON_FRAME_THIN) {
        if (pressed)
            pass(System(kShadow), System(kHighlight));
        else
            pass(System(kHighlight), System(kShadow));
    } else if (pressed) {
        // Pressed borders put the dark colours at the left and top and the light ones at the right
        // and bottom, the reverse of the raised border below.
        pass(System(kDarkShadow), System(kHighlight));
        pass(System(kShadow), System(kLight));
    } else {
        pass(System(kHighlight), System(kDarkShadow));
        pass(System(kLight), System(kShadow));
    }
    // When both face flags are set, the grey face wins over the bar face; with neither, the system
    // face colour is used.
    const Color8 face = (flags & BUTTON_FRAME_GREY_FACE)  ? kPressedFace
                        : (flags & BUTTON_FRAME_BAR_FACE) ? BarFace()
                                                          : System(kFace);
    Fill(face, l, t, r + 1, b + 1);
    // The glyphs stand where the bevelled button's do, from the whole rectangle.
    const bool small = (flags & BUTTON_FRAME_SMALL_GLYPH) != 0;
    // The glyph flags are separate bits, so several glyphs can be drawn at once. The down glyph
    // exists only in the small form and the left glyph only in the large one, while the right
    // glyph has both.
    const int R = rect.right, B = rect.bottom, T = rect.top;
    const int gl = rect.left + 4, gr = rect.right - 4, gm = (rect.top + rect.bottom) / 2;
    if ((flags & BUTTON_FRAME_DOWN_GLYPH) && small)
        Triangle(System(kShadow), R - 9, B - 7, R - 4, B - 7, R - 6, B - 3);
    if ((flags & BUTTON_FRAME_LEFT_GLYPH) && !small)
        Triangle(kGlyphDark, gl, gm, gr, T + 4, gr, B - 4);
    if (flags & BUTTON_FRAME_RIGHT_GLYPH) {
        if (small)
            Triangle(pressed ? kBlack : kGlyphGrey, R - 7, B - 7, R - 3, B - 5, R - 7, B - 3);
        else
            Triangle(kGlyphDark, gl, T + 4, gr, gm, gl, B - 4);
    }
    win2d_SetPen(PS_SOLID, 0, win2d_GetColorRef());
}

// ---- PopUpClass drawing ----

void PopUpClass::Draw(int16_t portMode, int16_t x, int16_t y) {
    const int16_t width = GetWidth();
    const int16_t height = GetHeight();
    // Only x is tested: -1 means that the palette stays where it is, and y is then ignored. A new
    // position is stored as well, because Open and SetOrientation build the window from x_ and y_.
    if (x != -1) {
        win_MoveWindow(windowId_, x, y, false);
        x_ = x;
        y_ = y;
    }
    // DrawItem takes the port and gives it back by itself, so the whole background has to be
    // painted before the first item is drawn.
    PalettePort port(windowId_, portMode);
    // Text lists, skinned palettes and switch palettes paint their own background in the switch
    // below.
    if (kind_ != POPUP_STRS && kind_ != POPUP_SKINNED && kind_ != POPUP_SWITCHES) {
        Fill(background, 0, 0, width, height);
        Pen(kBlack);
    }
    bool grid = false;
    switch (kind_) {
        case POPUP_STRS:
            // In a text list the first item's flyoutId is not a flyout but the number of the
            // background picture, with -1 for none. The test for an empty list protects the access
            // to the first item.
            if (items_.empty() || items_.front().flyoutId == -1)
                Fill(kListColour, 0, 0, width, height);
            else
                win2d_DrawBitmap(kBitmapStretched, 0, 0, width, height, items_.front().flyoutId, 0);
            for (int16_t i = 0; i < GetNumItems(); ++i)
                DrawItem(0, i);
            break;
        case POPUP_SKINNED:
        case POPUP_SWITCHES: {
            // This colour stands in when the skin service leaves the variable as it is.
            Color8 colour = kSkinnedBackground;
            palette_Services().SkinPaletteColor(&colour);
            Fill(colour, 0, 0, width, height);
            Pen(kBlack);
            grid = true;
            break;
        }
        case POPUP_PICTURES:
        case POPUP_BEVELLED:
        case POPUP_FRAMED:
            grid = true;
            break;
        default:
            break;
    }
    if (grid) {
        // Items beyond the grid have no button: a grid of 3 by 2 with 8 items draws items 0 to 5.
        const int cells = GetNumCols() * GetNumRows();
        for (int16_t i = 0; i < GetNumItems() && i < cells; ++i)
            DrawItem(0, i);
    }
    if (afterDrawCallback)
        afterDrawCallback(this);
}

std::string PopUpClass::LineText(int16_t item) const {
    const PopupItem& it = items_[static_cast<std::size_t>(item)];
    std::string text = it.label;
    // A value line is recognised with either sign of its picture code, a toggle line only with the
    // exact code. A toggle code of the opposite sign therefore shows the label alone.
    const int type = it.picture < 0 ? -it.picture : it.picture;
    if (it.picture == POPUP_LINE_TOGGLE) {
        // A toggle value other than exactly 1 or 0 adds no text to the label.
        if (it.value == 1.0)
            text += Text(kTextOn);
        else if (it.value == 0.0)
            text += Text(kTextOff);
    } else if (type == POPUP_LINE_VALUE) {
        // The number takes at least 7 characters, so the value 2.5 is appended as two spaces and
        // 2.500. A number too long for the buffer is cut short rather than written past its end.
        char number[64];
        std::snprintf(number, sizeof number, "%7.3f", it.value);
        text += number;
    }
    return text;
}

void PopUpClass::DrawItem(int16_t highlight, int16_t item) {
    // A bad index ends the call before the port is touched.
    if (!CheckItem(item, __LINE__))
        return;
    PalettePort port(windowId_, 0);
    const PopupItem& it = items_[static_cast<std::size_t>(item)];
    win2d_SetFont(win2d_GetDefaultFontIndex(), kTextSize, 0);
    Pen(kBlack);
    int16_t x = 0, y = 0;
    GetItemPos(item, &x, &y);
    const int bw = buttonWidth_;
    const int bh = buttonHeight_;
    const bool on = highlight == 1;
    // The picture an item shows: a child palette's choice stands in for its
    // own, when the program has that picture (a button never goes blank).
    auto picture = [&]() -> int16_t {
        // The child's choice is used only when the item names both a flyout and a child, the child
        // is open and its selection is a real item. Otherwise the item's own picture is shown.
        if (it.flyoutId != -1 && it.childId != -1) {
            PopUpClass* child = nullptr;
            if (popup_FindById(it.childId, &child) && child->GetSelection() >= 0 &&
                child->GetSelection() < child->GetNumItems()) {
                const int16_t chosen = child->GetPicture(child->GetSelection());
                // The bitmap is looked up without the sign, but the signed number is returned, as
                // the item stores it.
                if (!win_LoadBitmapResource(chosen < 0 ? -chosen : chosen).IsNull())
                    return chosen;
            }
        }
        return it.picture;
    };
    switch (kind_) {
        case POPUP_PICTURES:
        case POPUP_FRAMED: {
            Fill(background, x, y, x + bw, y + bh);
            DrawPicture(picture(), x, y, x + bw, y + bh);
            Pen(kBlack);
            win2d_FrameRect(x, y, static_cast<int16_t>(x + bw - 1), static_cast<int16_t>(y + bh - 1));
            if (it.flyoutId >= 0)
                popup_DrawFlyoutMark(x, static_cast<int16_t>(x + bw), static_cast<int16_t>(y + bh), kBlack);
            if (on) {
                // A framed palette marks its item with a second frame in another pen style over
                // the black one; the black pen is then set again so that the style does not carry
                // over into later drawing.
                if (kind_ == POPUP_FRAMED) {
                    win2d_SetPenStyle(1, 3, 1);
                    win2d_FrameRect(x, y, static_cast<int16_t>(x + bw - 1), static_cast<int16_t>(y + bh - 1));
                    Pen(kBlack);
                } else if (DeepScreen()) {
                    win_BlitBevelButton(x, y, static_cast<int16_t>(x + bw), static_cast<int16_t>(y + bh),
                                        POPUP_BEVEL_PRESSED);
                } else {
                    win2d_FillRect(3, x, y, static_cast<int16_t>(x + bw), static_cast<int16_t>(y + bh), 0);
                }
            }
            break;
        }
        case POPUP_STRS: {
            const std::string text = LineText(item);
            PaletteServices& skin = palette_Services();
            const int16_t listPicture = items_.front().flyoutId;
            // The skinned background is one picture for the whole list. Drawing a single line
            // repaints all of it, which wipes every text and highlight, so all lines are written
            // again below.
            if (skin.SkinHasElement(kSkinList)) {
                // The picture is prepared at the list's size only when the skin does not have it
                // ready, so later draws can reuse it.
                if (!skin.SkinPictureReady(listPicture, kSkinList))
                    skin.SkinPreparePicture(listPicture, kSkinList, 3, GetWidth(), GetHeight(),
                                            skinSizeClass_);
                if (!skin.SkinDrawPicture(0, 0, GetWidth(), GetHeight(), listPicture, kSkinList))
                    Fill(kListColour, 0, 0, GetWidth(), GetHeight());
                Pen(kBlack);
                for (int16_t i = 0; i < GetNumItems(); ++i) {
                    int16_t lx = 0, ly = 0;
                    GetItemPos(i, &lx, &ly);
                    const std::string line = LineText(i);
                    win2d_DrawText(7, static_cast<int16_t>(ly + bh - 2), line.c_str());
                }
            } else {
                // Without a skin only this line is repainted. With the height of 16 that Open
                // sets, the fill runs from y to y + 20 and the text is placed at y + 14.
                Fill(kListColour, x, y, x + bw, y + bh + 4);
                Pen(kBlack);
                win2d_DrawText(7, static_cast<int16_t>(y + bh - 2), text.c_str());
            }
            // The highlight comes after the text, in both branches, because either background
            // would cover it.
            if (on)
                win2d_FillRect(3, static_cast<int16_t>(x + 2), static_cast<int16_t>(y + 2),
                               static_cast<int16_t>(x + bw - 2), static_cast<int16_t>(y + bh + 3), 0);
            break;
        }
        case POPUP_BEVELLED: {
            Fill(background, x, y, x + bw, y + bh);
            DrawPicture(picture(), x, y, x + bw, y + bh);
            // The mark for a flyout is part of the bevel picture here, so this kind does not call
            // popup_DrawFlyoutMark.
            const bool flyout = it.flyoutId != -1;
            if (!on)
                win_BlitBevelButton(x, y, static_cast<int16_t>(x + bw), static_cast<int16_t>(y + bh),
                                    flyout ? POPUP_BEVEL_FLYOUT : POPUP_BEVEL_PLAIN);
            else if (DeepScreen())
                win_BlitBevelButton(x, y, static_cast<int16_t>(x + bw), static_cast<int16_t>(y + bh),
                                    flyout ? POPUP_BEVEL_PRESSED_FLYOUT : POPUP_BEVEL_PRESSED);
            else
                win2d_FillRect(3, x, y, static_cast<int16_t>(x + bw), static_cast<int16_t>(y + bh), 0);
            break;
        }
        case POPUP_SKINNED: {
            const int cx = x + 2;
            const int cy = y + 2;
            const int16_t shown = picture();
            // An item with a value other than 0 looks pressed even when it is not highlighted.
            const bool normal = it.value == 0.0 && !on;
            // A square grid counts as tall: 4 columns by 1 row use elements 0 and 3, while 2 by 2
            // uses 1 and 4.
            const bool wide = GetNumCols() > GetNumRows();
            const int element = wide ? (normal ? kSkinWideNormal : kSkinWidePressed)
                                     : (normal ? kSkinTallNormal : kSkinTallPressed);
            PaletteServices& skin = palette_Services();
            bool drawn = false;
            if (skin.SkinHasElement(element)) {
                if (!skin.SkinPictureReady(shown, element))
                    skin.SkinPreparePicture(shown, element, normal ? 1 : 2, bw + 1, bh + 1, skinSizeClass_);
                drawn = skin.SkinDrawPicture(cx, cy, cx + bw, cy + bh, shown, element);
            }
            // When the skin lacks the element or fails to draw, the plain bitmap is used. The
            // pressed look is then a separate picture, numbered POPUP_PRESSED_PICTURE above the
            // normal one.
            if (!drawn)
                DrawPicture(normal ? shown : static_cast<int16_t>(shown + POPUP_PRESSED_PICTURE), cx, cy,
                            cx + bw, cy + bh);
            if (it.flyoutId >= 0)
                popup_DrawFlyoutMark(static_cast<int16_t>(cx - 1), static_cast<int16_t>(cx + bw - 1),
                                     static_cast<int16_t>(cy + bh - 1), kMarkGrey);
            break;
        }
        case POPUP_SWITCHES: {
            // A switch shows its stored value alone: the highlight argument has no effect, and a
            // child palette's choice does not replace its picture.
            const int16_t shown =
                it.value != 0.0 ? static_cast<int16_t>(it.picture + POPUP_PRESSED_PICTURE) : it.picture;
            DrawPicture(shown, x, y, x + bw, y + bh);
            if (it.flyoutId >= 0)
                popup_DrawFlyoutMark(x, static_cast<int16_t>(x + bw), static_cast<int16_t>(y + bh),
                                     kMarkGrey);
            break;
        }
        default:
            break;
    }
    // Greying comes last so that its pixels lie over the picture, the bevel and any highlight.
    if (!it.enabled)
        Grey(x, y, x + bw, y + bh);
}

void PopUpClass::RedrawItem(int16_t mode, int16_t highlight, int16_t item) {
    // Modes 1 and 2 redraw the whole palette in place, with its items drawn without highlight.
    // Mode 3 redraws one item, and other modes draw nothing.
    if (mode == 1 || mode == 2) {
        Draw(0, -1, -1);
    } else if (mode == 3 && item >= 0 && item < GetNumItems()) {
        // A current index past the buttons (an item reached only by a
        // shortcut) has no button to draw.
        DrawItem(highlight, item);
        // Highlighting an item that opens a flyout also highlights the chosen item in that flyout,
        // provided the flyout is shown and its selection is in range.
        if (highlight == 1) {
            const int16_t flyoutId = items_[static_cast<std::size_t>(item)].flyoutId;
            PopUpClass* flyout = nullptr;
            if (flyoutId >= 0 && popup_FindById(flyoutId, &flyout) && flyout->IsShown() &&
                flyout->GetSelection() >= 0 && flyout->GetSelection() < flyout->GetNumItems())
                flyout->DrawItem(1, flyout->GetSelection());
        }
    }
    // The flag is only ever set here, even when no button was drawn. Clearing it is left to
    // others, such as popup_ManageWindows when it closes a palette.
    if (highlight != 0)
        highlighted_ = 1;
}
