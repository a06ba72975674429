// The toolkit's buttons: push buttons, buttons the program draws (and those
// that show a bitmap), and radio buttons that can be tied into a set tracking
// one common value over several edited objects.
//
// Each keeps a native "Button" window made by the native control wrappers.
// Events come from the dialog window procedure through the dialog's dispatch:
// a push button's press reaches the dialog as group 5 code 1280; a drawn
// button is drawn by whoever handles its code 1282 (a bitmap button draws
// itself); a radio button's click goes into its set.
//
// A null dialog builds the object without a window.
#pragma once

#include <cstdint>

#include "modeling/base/kellist.h"
#include "modeling/ui/dialog/control.h"

class kelDialog;
class kelRadioBtnSet;

// Flags: 0x1 the default button, 0x2 a bitmap button (empty text), 0x4
// owner-drawn. The control keeps its flags without 0x2 and 0x4; the window
// gets them all.
class kelPushBtnControl : public kelControl {
  public:
    kelPushBtnControl(kelDialog* dialog, int32_t id, uint32_t flags, const char* text, const kelRect& rect);
    ~kelPushBtnControl() override;
};

// Always owner-drawn (0x2 cleared, 0x4 set) with an empty text.
class kelDrawnBtnControl : public kelControl {
  public:
    kelDrawnBtnControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect);
    ~kelDrawnBtnControl() override;
};

// A drawn button showing a bitmap resource in a raised (sunken while pressed)
// bevel frame.
class kelBitmapBtnControl : public kelDrawnBtnControl {
  public:
    kelBitmapBtnControl(kelDialog* dialog, int32_t id, int32_t bitmapId, uint32_t flags, const kelRect& rect);
    ~kelBitmapBtnControl() override;
    void HandleEvent(kelDialog* dialog, kelEvent* event) override;
    // Ids below 1 and the id shown already change nothing; another id is
    // stored and the button repainted at once.
    void SetBitmap(int32_t bitmapId);
    int32_t GetBitmap() const { return bitmapId_; }

  private:
    int32_t bitmapId_;
};

// An automatic radio button; flags 0x10000000 a tab stop, 0x20000000 a group.
class kelRadioBtnControl : public kelControl {
  public:
    kelRadioBtnControl(kelDialog* dialog, int32_t id, uint32_t flags, const char* text, const kelRect& rect);
    ~kelRadioBtnControl() override;

    // A click of a button in a set goes into the set (handled).
    void HandleEvent(kelDialog* dialog, kelEvent* event) override;
    // Checks the button exactly when its set is not mixed and holds its id.
    void Redisplay() override;
    // Shows or hides the window, then tells the set.
    void SetVisible(int16_t shown) override;
    // The set's first button resets the set.
    void ResetValue() override;

    // False without a window.
    bool SetCheck(bool on);
    bool Uncheck() { return SetCheck(false); }
    bool IsChecked() const;
    bool IsUnchecked() const { return !IsChecked(); }

    kelRadioBtnSet* GetSet() const { return set_; }

  private:
    friend class kelRadioBtnSet;
    kelRadioBtnSet* set_ = nullptr;  // not owned
};

// The radio buttons of one value: a pointer list of buttons it does not own,
// with the value accumulated over the objects a dialog edits. Values are the
// control ids of the set's buttons; -1 stands for no common value.
class kelRadioBtnSet : public kelList {
  public:
    kelRadioBtnSet();
    ~kelRadioBtnSet() override;

    // Refuses a null button and one already in the set; the button's set
    // becomes this one.
    bool Add(kelRadioBtnControl* button);
    int32_t GetCount() const { return kelList::GetCount(); }
    kelRadioBtnControl* GetAt(int32_t i) const;

    // One object's value: the first sets the initial and current value; a
    // different one later makes the set mixed (initial and current -1) until
    // it is reset. Answers the mixed flag.
    bool AddValue(int32_t value);
    // True when the set is not mixed and the current value differs from the
    // initial one; value is then the current value, else the initial one.
    bool GetChange(int32_t* value) const;
    bool IsMixed() const { return mixed_ != 0; }
    int32_t GetValueCount() const { return valueCount_; }
    int32_t GetCurrent() const { return current_; }

    // The buttons' hooks.
    void SyncButton(kelRadioBtnControl* button);
    void ButtonShown(kelRadioBtnControl* button, int16_t shown);
    void ResetFrom(kelRadioBtnControl* button);
    void ButtonClicked(kelRadioBtnControl* button);

  private:
    bool Contains(const kelRadioBtnControl* button) const;

    int32_t valueCount_ = 0;
    int16_t mixed_ = 0;
    int32_t initial_ = 0;
    int32_t current_ = 0;
};
