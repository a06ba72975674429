// The items of the popup palette window (see PopupItem.h).
#include "modeling/dialogs/PopupItem.h"

#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"

namespace {

// Draws single palette cells, either as a bitmap or as centred text with an optional frame. Both
// kinds of item first ask State for a number from 0 to 3, built from the enabled and selected
// flags and the hot id, and use it as an index into their four pictures or colours. The flags come
// from the item itself or from the caller, depending on POPUPITEM_OWN_FLAGS. Nothing here
// invalidates a window, so whoever changes an item has to ask for the repaint.
constexpr int16_t kDrawPlain = 1;
constexpr int16_t kFrameMode = 5;
constexpr int16_t kFillMode = 2;
// The style bit that makes win2d_SetFont take the style as given.
constexpr uint8_t kForceStyle = 0x80;

std::string Cut(const char* text, std::size_t most) {
    // Constructing a std::string from a null pointer is undefined, so null is turned into an empty
    // text first.
    std::string s = text != nullptr ? text : "";
    if (s.size() > most)
        s.resize(most);
    return s;
}

}  // namespace

Color8 popup_Dim(const Color8& color) {
    // The inner cast makes 0 wrap to 255 before the halving. Without it the int -1 / 2 would give
    // 0 and black would stay black; with it 0 gives 127, and 200 gives 99.
    const auto dim = [](uint8_t c) { return static_cast<uint8_t>(static_cast<uint8_t>(c - 1) / 2); };
    return Color8(dim(color.red), dim(color.green), dim(color.blue));
}

kelPopupItem::kelPopupItem(int32_t id, int16_t cursorId, const char* label)
    : cursorId_(cursorId), label_(Cut(label, POPUPITEM_LABEL_MAX)), id_(id) {}

void kelPopupItem::SetLabel(const char* label) {
    label_ = Cut(label, POPUPITEM_LABEL_MAX);
}

void kelPopupItem::SetEnabled(bool on) {
    flags_ = on ? (flags_ | POPUPITEM_ENABLED) : (flags_ & ~POPUPITEM_ENABLED);
}

void kelPopupItem::SetSelected(bool on) {
    flags_ = on ? (flags_ | POPUPITEM_SELECTED) : (flags_ & ~POPUPITEM_SELECTED);
}

int kelPopupItem::State(int32_t hotId, uint32_t flags) const {
    // When the own-flags bit is missing, the given flags replace the item's completely, so passing
    // 0 draws it as disabled. With own flags of enabled and selected (2 + 4) the result is 1; a
    // disabled item under the mouse gives 2 + 1 = 3.
    const uint32_t used = (flags & POPUPITEM_OWN_FLAGS) != 0 ? flags_ : flags;
    const bool enabled = (used & POPUPITEM_ENABLED) != 0;
    const bool marked = (used & POPUPITEM_SELECTED) != 0 || id_ == hotId;
    return (enabled ? 0 : 2) + (marked ? 1 : 0);
}

kelPicPopupItem::kelPicPopupItem(int32_t id, int32_t picture, int32_t markedPicture, int16_t cursorId,
                                 const char* label)
    : kelPopupItem(id, cursorId, label) {
    pictures_[0] = picture;
    pictures_[1] = markedPicture;
}

bool kelPicPopupItem::SetPicture(int slot, int32_t bitmapId) {
    if (slot < 0 || slot > 3)
        return false;
    pictures_[slot] = bitmapId;
    return true;
}

int32_t kelPicPopupItem::GetPicture(int slot, bool fallBack, int32_t defaultId) const {
    if (slot < 0 || slot > 3)
        return 0;
    int32_t picture = pictures_[slot];
    // Adding 2 modulo 4 switches between enabled and disabled but keeps the marked bit: slot 3
    // looks in (3 + 2) % 4 = 1. An item given just its two constructor pictures therefore looks
    // the same disabled as enabled. An empty marked slot does not borrow the normal picture.
    if (picture == 0 && fallBack)
        picture = pictures_[(slot + 2) % 4];
    return picture != 0 ? picture : defaultId;
}

void kelPicPopupItem::Draw(const kelRect& cell, int32_t hotId, uint32_t flags) const {
    const int32_t picture = GetPicture(State(hotId, flags), true, 0);
    if (picture != 0) {
        win2d_DrawBitmap(kDrawPlain, cell.left, cell.top, cell.right, cell.bottom, picture, 0);
        return;
    }
    // With no picture in the slot or its partner, a black outline keeps the cell visible.
    win2d_SetColor(Color8(0, 0, 0));
    win2d_FillRect(kFrameMode, cell.left, cell.top, cell.right, cell.bottom, 0);
}

// The two disabled text colours are derived once, here; a later SetTextColor on state 0 or 1 does
// not recompute them. All four states start with the same background.
kelTextPopupItem::kelTextPopupItem(int32_t id, const char* text, int16_t fontIndex, int16_t pointSize,
                                   const Color8& normal, const Color8& marked, const Color8& background,
                                   int32_t frameKind, int16_t cursorId, const char* label)
    : kelPopupItem(id, cursorId, label),
      text_(Cut(text, POPUPITEM_TEXT_MAX)),
      fontIndex_(fontIndex),
      pointSize_(pointSize),
      frameKind_(frameKind),
      textColors_{normal, marked, popup_Dim(normal), popup_Dim(marked)},
      backColors_{background, background, background, background} {}

void kelTextPopupItem::SetText(const char* text) {
    text_ = Cut(text, POPUPITEM_TEXT_MAX);
}

void kelTextPopupItem::SetTextColor(int state, const Color8& color) {
    if (state >= 0 && state <= 3)
        textColors_[state] = color;
}

Color8 kelTextPopupItem::GetTextColor(int state) const {
    return state >= 0 && state <= 3 ? textColors_[state] : Color8();
}

void kelTextPopupItem::SetBackColor(int state, const Color8& color) {
    if (state >= 0 && state <= 3)
        backColors_[state] = color;
}

Color8 kelTextPopupItem::GetBackColor(int state) const {
    return state >= 0 && state <= 3 ? backColors_[state] : Color8();
}

void kelTextPopupItem::Draw(const kelRect& cell, int32_t hotId, uint32_t flags) const {
    const int state = State(hotId, flags);
    const bool marked = (state & 1) != 0;
    // The font has to be set before the width is measured, since both the centring and the drawing
    // depend on it.
    win2d_SetFont(fontIndex_, pointSize_, static_cast<uint8_t>(style_ | kForceStyle));
    int16_t height = 0;
    const int16_t width = win2d_TextWidth(text_.c_str(), &height);
    const auto x = static_cast<int16_t>(cell.left + (cell.Width() - width) / 2);
    // The vertical position is counted up from the cell's bottom edge by half the spare height,
    // while x is counted from the left.
    const auto y = static_cast<int16_t>(cell.bottom - (cell.Height() - height) / 2);
    switch (frameKind_) {
        case kFrameBitmap:
            // Only an enabled, marked cell (state 1) gets the marked frame; state 3 keeps the
            // plain one and shows its mark by text colour and offset.
            win2d_DrawBitmap(kDrawPlain, cell.left, cell.top, cell.right, cell.bottom,
                             state == 1 ? POPUPITEM_MARKED_FRAME_BITMAP : POPUPITEM_FRAME_BITMAP, 0);
            break;
        case kFrameOutline:
            win2d_SetColor(backColors_[state]);
            win2d_FillRect(kFrameMode, cell.left, cell.top, cell.right, cell.bottom, 0);
            break;
        case kFrameFilled:
            win2d_SetColor(backColors_[state]);
            win2d_FillRect(kFillMode, cell.left, cell.top, cell.right, cell.bottom, 0);
            break;
        default:
            break;
    }
    win2d_SetColor(textColors_[state]);
    // A marked text moves one pixel right and down, on top of its colour change.
    win2d_DrawText(static_cast<int16_t>(x + (marked ? 1 : 0)), static_cast<int16_t>(y + (marked ? 1 : 0)),
                   text_.c_str());
}
