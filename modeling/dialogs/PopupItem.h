// The items of the popup palette window (kelPopupMgrDlg): one cell's picture
// (kelPicPopupItem) or short text (kelTextPopupItem), each standing for a
// 32-bit value, drawn by itself into its cell in one of four states.
//
// The drawing state is 0 normal, 1 marked (selected or under the mouse),
// 2 disabled, 3 disabled and marked.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/appstate/pen.h"
#include "modeling/ui/rect/kelrect.h"

// Item flags.
inline constexpr uint32_t POPUPITEM_ENABLED = 2;
inline constexpr uint32_t POPUPITEM_SELECTED = 4;
// Draw's flag: the item's own flags are used instead of the given ones.
inline constexpr uint32_t POPUPITEM_OWN_FLAGS = 1;
// The label's and the text's longest lengths.
inline constexpr std::size_t POPUPITEM_LABEL_MAX = 127;
inline constexpr std::size_t POPUPITEM_TEXT_MAX = 31;
// The frames of text cells: bitmap resources of an unmarked and of an
// enabled, marked cell.
inline constexpr int32_t POPUPITEM_FRAME_BITMAP = 9100;
inline constexpr int32_t POPUPITEM_MARKED_FRAME_BITMAP = 9200;

class kelPopupItem {
  public:
    kelPopupItem(int32_t id, int16_t cursorId, const char* label);
    virtual ~kelPopupItem() = default;
    // Draws the item into the cell; hotId is the item under the mouse.
    virtual void Draw(const kelRect& cell, int32_t hotId, uint32_t flags) const = 0;

    int32_t GetId() const { return id_; }
    int16_t GetCursorId() const { return cursorId_; }
    void SetCursorId(int16_t id) { cursorId_ = id; }
    const std::string& GetLabel() const { return label_; }
    void SetLabel(const char* label);
    bool IsEnabled() const { return (flags_ & POPUPITEM_ENABLED) != 0; }
    void SetEnabled(bool on);
    bool IsSelected() const { return (flags_ & POPUPITEM_SELECTED) != 0; }
    void SetSelected(bool on);
    uint32_t GetFlags() const { return flags_; }
    // The drawing state (0..3) for the flags Draw was given.
    int State(int32_t hotId, uint32_t flags) const;

  private:
    int16_t cursorId_;
    std::string label_;
    uint32_t flags_ = POPUPITEM_ENABLED;
    int32_t id_;
};

class kelPicPopupItem : public kelPopupItem {
  public:
    // The picture goes to state 0, the marked picture to state 1.
    kelPicPopupItem(int32_t id, int32_t picture, int32_t markedPicture, int16_t cursorId, const char* label);
    void Draw(const kelRect& cell, int32_t hotId, uint32_t flags) const override;
    // False for a slot above 3.
    bool SetPicture(int slot, int32_t bitmapId);
    // The slot's picture; with fallBack an empty slot borrows its partner's
    // (2 from 0, 3 from 1, 0 from 2, 1 from 3); still empty: the default. 0
    // for a slot above 3.
    int32_t GetPicture(int slot, bool fallBack, int32_t defaultId) const;

  private:
    int32_t pictures_[4] = {0, 0, 0, 0};
};

class kelTextPopupItem : public kelPopupItem {
  public:
    // Frame kinds.
    static constexpr int32_t kFrameBitmap = 1;
    static constexpr int32_t kFrameOutline = 2;
    static constexpr int32_t kFrameFilled = 3;

    kelTextPopupItem(int32_t id, const char* text, int16_t fontIndex, int16_t pointSize, const Color8& normal,
                     const Color8& marked, const Color8& background, int32_t frameKind, int16_t cursorId,
                     const char* label);
    void Draw(const kelRect& cell, int32_t hotId, uint32_t flags) const override;

    const std::string& GetText() const { return text_; }
    void SetText(const char* text);
    int16_t GetFontIndex() const { return fontIndex_; }
    void SetFontIndex(int16_t index) { fontIndex_ = index; }
    int16_t GetPointSize() const { return pointSize_; }
    void SetPointSize(int16_t size) { pointSize_ = size; }
    int32_t GetFrameKind() const { return frameKind_; }
    void SetFrameKind(int32_t kind) { frameKind_ = kind; }
    // Colours by state; a state above 3 is ignored (black answered).
    void SetTextColor(int state, const Color8& color);
    Color8 GetTextColor(int state) const;
    void SetBackColor(int state, const Color8& color);
    Color8 GetBackColor(int state) const;

  private:
    std::string text_;
    int16_t fontIndex_;
    int16_t pointSize_;
    int16_t style_ = 1;
    int32_t frameKind_;
    Color8 textColors_[4];
    Color8 backColors_[4];
};

// A disabled item's colour: each component c becomes ((c - 1) mod 256) / 2,
// so 0 and 255 both give 127.
Color8 popup_Dim(const Color8& color);
