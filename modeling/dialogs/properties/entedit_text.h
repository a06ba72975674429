// The text page of the Edit Object window: the wording of exactly one
// selected text, and the angle and direct-draw switch of ordinary texts.
//
// An ordinary text holds up to 255 characters; a long text (one with its
// long-text buffer) up to TEXT_LONG_MAX, and the field takes exactly as
// many as the text can keep, so nothing typed is dropped silently. The page
// keeps its own copy of the wording it shows (the window is modeless: an
// undo or a tool may replace the text's string meanwhile) and writes the
// field back only when it differs from that copy, a case-only change
// included; an emptied field leaves the text as it is. With several texts
// the wording is not editable, while a typed angle and the direct-draw box
// still reach every ordinary text among them; long texts take neither.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/dialogs/properties/entedit_page.h"

class kelCheckBtnControl;
class kelEntEditDlgC;
class kelFloatControl;

// Control ids.
inline constexpr int32_t TEXTPAGE_TEXT = 2001;
inline constexpr int32_t TEXTPAGE_ANGLE_LABEL = 2002;
inline constexpr int32_t TEXTPAGE_ANGLE = 2003;
inline constexpr int32_t TEXTPAGE_DIRECT_DRAW = 2004;

// The status-line text of a wording longer than its text can keep.
inline constexpr uint32_t TEXTPAGE_TEXT_TOO_LONG = 6654;

class kelTextEditPage : public kelEntEditCtlPage {
  public:
    kelTextEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelTextEditPage() override;
    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    bool Accept(EntData* object) override;
    void Apply() override;

    bool HasTextToEdit() const { return editable_; }
    kelCheckBtnControl* DirectDrawBox() const { return directDrawBox_; }

  private:
    bool editable_ = false;
    bool editLong_ = false;
    std::string shown_;  // the page's own copy of the wording it shows
    int16_t directDraw_ = -1;
    int16_t directDrawFlag_ = 0;
    int16_t ordinaryTaken_ = 0;
    int16_t longTaken_ = 0;
    kelFloatControl* angle_ = nullptr;
    kelCheckBtnControl* directDrawBox_ = nullptr;
};

kelEntEditCtlPage* entedit_MakeTextPage(kelEntEditDlgC* dialog, int16_t general);
