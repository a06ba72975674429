// kelOwnerDrawControl: the base of the toolkit's custom-drawn views (grids,
// trees). The program paints its window itself through the 2D drawing port,
// shows a content larger than the visible area with scroll bars of its own,
// and edits one cell or item in place.
//
// The view (the construction rectangle, then every new size) holds the
// control's window and its bars: the vertical bar (16 pixels) sits right of
// the window and the horizontal bar below it, outside the window, which
// shrinks to make room for them. Each bar is a kelODSliderControl, a scroll
// bar of the dialog that scrolls its owner. The in-place edit field
// (kelIPEditControl) is a borderless field inside the control's window,
// shown over the edited item, at once or after a delay (kelIPETimer); Enter
// or a lost focus applies its text, Escape drops it, and so does any resize,
// show, hide, enable or scroll of the control (applying).
//
// The base draws nothing and has no content: subclasses give the content
// size, painting, mouse and key handling and the edited item's rectangle and
// text through the virtual operations. The bars and the edit field are
// controls of the dialog (it deletes them); each gets an id no other control
// of the dialog has.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/dialog/control.h"
#include "modeling/ui/dialog/timer.h"

class kelDialog;
class kelIPEditControl;
class kelIPETimer;
class kelODSliderControl;

// The scroll state word: mode bits set by subclasses, the rest computed.
inline constexpr uint32_t KEL_OD_VBAR_WHEN_NEEDED = 0x00000001;  // else always shown
inline constexpr uint32_t KEL_OD_HBAR_WHEN_NEEDED = 0x00000002;
inline constexpr uint32_t KEL_OD_NO_VBAR = 0x00800000;
inline constexpr uint32_t KEL_OD_NO_HBAR = 0x20000000;
inline constexpr uint32_t KEL_OD_VBAR_SHOWN = 0x01000000;
inline constexpr uint32_t KEL_OD_VSCROLL_NEEDED = 0x02000000;
inline constexpr uint32_t KEL_OD_HBAR_SHOWN = 0x40000000;
inline constexpr uint32_t KEL_OD_HSCROLL_NEEDED = 0x80000000u;
// The width of a vertical bar and the height of a horizontal one.
inline constexpr int16_t KEL_OD_BAR_SIZE = 16;
// The largest position a native scroll bar is given. Content that scrolls
// further is mapped onto the bar proportionally, and the bar's steps move by
// the content's own line and page sizes, so every pixel stays reachable.
inline constexpr int32_t KEL_OD_BAR_LIMIT = 0x7FFF;

// What GetContentSize gives: the content's size (32-bit, so that long
// content such as big trees is not cut) and each bar's line step.
struct kelContentSize {
    int32_t width = 0;
    int32_t height = 0;
    int16_t vLineStep = 0;
    int16_t hLineStep = 0;
};

class kelOwnerDrawControl : public kelControl {
  public:
    // Kind 17. The view size is the rectangle's (right - left + 1 by bottom -
    // top + 1); with a dialog the window is made over it with the system
    // window colour as background.
    kelOwnerDrawControl(kelDialog* dialog, int32_t id, uint32_t flags, const char* text, const kelRect& rect);
    // Ends an open edit without applying it; deletes the delay timer.
    ~kelOwnerDrawControl() override;

    // ---- geometry hooks: the control's rectangle is the whole view ----
    // Right and bottom one past the view's last pixel.
    int16_t OnGetRect(kelRect* rect, int16_t mapped) override;
    // The new size becomes the view size; the window gets it less the bars.
    int16_t OnBeforeSetRect(kelRect* rect, int16_t mode, int16_t dialogClient) override;
    int16_t OnBeforeSetSize(kelSize* size) override;
    // End an open edit (applying it) and place the bars.
    void OnSetRect(const kelRect& rect, int16_t mode, int16_t dialogClient) override;
    void OnSetSize(const kelSize& size) override;
    int16_t OnBeforeMove(kelPoint* point, int16_t flag) override;
    void OnMove(const kelPoint& point, int16_t flag) override;
    // The bars follow the control; an open edit ends, applying its text.
    void OnShow(int16_t shown) override;
    void OnEnable(int16_t enabled) override;

    // Mouse moves, buttons, keys, the wheel and painting go to the On...
    // operations; arrow keys nobody took are taken.
    void HandleEvent(kelDialog* dialog, kelEvent* event) override;

    // ---- what subclasses supply (the base: no content, nothing to edit) ----
    virtual void OnPaint(kelDialog* dialog, kelEvent* event);
    virtual void OnMouseMove(kelDialog* dialog, kelEvent* event);
    virtual void OnMouseButton(kelDialog* dialog, kelEvent* event);
    virtual void OnKey(kelDialog* dialog, kelEvent* event);
    virtual void OnWheel(kelDialog* dialog, kelEvent* event);
    // The edited item's rectangle in the control's client coordinates.
    virtual bool GetEditRect(kelRect* rect);
    virtual int32_t GetEditTextSize();
    // The edited item's text into the buffer; null when there is none.
    virtual const char* GetEditText(char* buffer, int32_t size);
    virtual void OnBeginEdit();
    // Takes the edited text; the base beeps and answers 0.
    virtual int16_t ApplyEditText(const char* text);
    virtual void OnEndEdit();
    virtual bool GetContentSize(kelContentSize* size);

    // ---- view and scrolling ----
    // A width or height of 0 or less changes nothing (true); otherwise the
    // view size is stored and the scroll state computed again.
    bool SetViewSize(int16_t width, int16_t height);
    // Which bars are needed and shown, from the content and the view size;
    // false (the state kept) when there is no content.
    bool ComputeScrollNeeds();
    // Makes, places, enables and shows the bars as the state says, gives
    // their ranges and steps, and the window the rest of the view; false
    // when there is no content.
    bool UpdateScrollBars(bool recompute);
    int32_t GetVScrollPos() const { return vPos_; }
    int32_t GetHScrollPos() const { return hPos_; }
    // With a visible bar the position is clamped into its range, stored and
    // the bar moved; an open edit ends; a changed position repaints at once.
    // Without a visible bar nothing changes. Answer the previous position.
    int32_t SetVScrollPos(int32_t position);
    int32_t SetHScrollPos(int32_t position);
    // The content position of a bar event: the bar's position mapped back
    // onto the content, or for the bar's steps of content that scrolls beyond
    // the bar's limit, the current position moved by a content line or page.
    int32_t PositionOfBarEvent(bool vertical, int16_t code, uint16_t barPosition) const;
    // Invalidates the whole window (or a rectangle of it; an empty one is the
    // whole window) and repaints it at once.
    void Redraw(bool erase);
    void InvalidateRect(const kelRect& rect, bool erase);
    bool GetClientRect(kelRect* rect) const;
    void SetEditDelay(uint32_t tenths) { editDelay_ = tenths; }
    uint32_t GetEditDelay() const { return editDelay_; }
    uint32_t& GetScrollState() { return scrollState_; }
    const Color8& GetBackColor() const { return backColor_; }
    // Answers the previous colour.
    Color8 SetBackColor(const Color8& color);
    int16_t GetViewWidth() const { return viewWidth_; }
    int16_t GetViewHeight() const { return viewHeight_; }
    kelODSliderControl* GetVScrollBar() const { return vBar_; }
    kelODSliderControl* GetHScrollBar() const { return hBar_; }

    // ---- in-place editing ----
    // The edit field (null before the first edit); open tells whether an edit is open.
    kelIPEditControl* GetEditField(bool* open) const;
    // Opens the edit over GetEditRect with GetEditText, or with delayed and a
    // delay schedules it; false when nothing could be started (no dialog, no
    // rectangle or text, or an edit already open, which is logged).
    bool BeginInPlaceEdit(bool delayed);
    // Cancels a scheduled edit; closes an open one, applying its text when
    // asked. The answer of ApplyEditText (0 when nothing was applied).
    int16_t EndInPlaceEdit(bool apply);
    bool IsEditing() const { return editing_ != 0; }

  private:
    friend class kelODSliderControl;
    friend class kelIPEditControl;
    // Takes the room of the shown bars off a right edge or width and a bottom
    // edge or height; whether anything was taken.
    int16_t ShrinkForBars(int16_t* width, int16_t* height) const;
    // An id no control of the dialog has, for a bar or the edit field.
    int32_t AllocateSubId() const;
    kelODSliderControl* MakeBar(bool vertical);
    // How one bar maps content positions: the last content position, and the
    // content's line and page sizes.
    struct BarScale {
        int32_t end = 0;
        int32_t line = 0;
        int32_t page = 0;
        uint16_t ToBar(int32_t position) const;
    };
    // What a bar was last given: placing it again with the same place, range
    // and steps asks nothing of the window system (views refresh their bars
    // after every change of their contents).
    struct BarPlacement {
        bool valid = false;
        kelRect place;
        uint16_t rangeEnd = 0;
        uint32_t line = 0;
        uint32_t page = 0;
    };
    // Places one bar along the content rectangle and gives its range and
    // steps, pulling the stored position back into the range.
    void PlaceBar(kelODSliderControl* bar, bool vertical, const kelRect& content, const kelContentSize& size);
    int32_t SetPosition(kelODSliderControl* bar, const BarScale& scale, int32_t* stored, int32_t position);

    int16_t viewWidth_ = 0;
    int16_t viewHeight_ = 0;
    int32_t vPos_ = 0;
    BarScale vScale_;
    BarScale hScale_;
    kelODSliderControl* vBar_ = nullptr;
    int32_t hPos_ = 0;
    kelODSliderControl* hBar_ = nullptr;
    BarPlacement vPlaced_;
    BarPlacement hPlaced_;
    kelIPETimer* timer_ = nullptr;
    uint32_t editDelay_ = 8;
    uint32_t scrollState_ = 0;
    kelIPEditControl* edit_ = nullptr;
    int16_t editing_ = 0;
    int16_t savedAllowCollapse_ = -1;
    Color8 backColor_;
};

// A scroll bar of an owner-drawn view: its steps and drags scroll the owner.
class kelODSliderControl : public kelSliderControl {
  public:
    // flags 3 a vertical scroll bar, 1 a horizontal one.
    kelODSliderControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect,
                       kelOwnerDrawControl* owner);
    // Tells the owner that its bar is gone.
    ~kelODSliderControl() override;
    // Value changes, drags, line and page steps set the owner's position;
    // every event is taken.
    void HandleEvent(kelDialog* dialog, kelEvent* event) override;
    kelOwnerDrawControl* GetOwner() const { return owner_; }

  private:
    friend class kelOwnerDrawControl;
    kelOwnerDrawControl* owner_;
};

// The in-place edit field of an owner-drawn view.
class kelIPEditControl : public kelEditControl {
  public:
    kelIPEditControl(kelOwnerDrawControl* owner, int32_t id, uint32_t flags, const char* text,
                     const kelRect& rect);
    // Tells the owner that its field is gone.
    ~kelIPEditControl() override;
    // Escape ends the edit without applying, Enter and a lost focus apply
    // it; text changes go on to the owner; mouse buttons, keys and text
    // changes hide the tip.
    void HandleEvent(kelDialog* dialog, kelEvent* event) override;
    kelOwnerDrawControl* GetOwner() const { return owner_; }

  private:
    friend class kelOwnerDrawControl;
    kelOwnerDrawControl* owner_;
};

// The one-shot timer of a delayed in-place edit.
class kelIPETimer : public kelTimer {
  public:
    kelIPETimer();
    // When fired with an owner: the owner opens its edit now.
    int32_t Notify(int32_t mode) override;
    // Remembers the control (when given) and enables the timer.
    virtual void Start(kelOwnerDrawControl* control);

  private:
    kelOwnerDrawControl* owner_ = nullptr;
};
