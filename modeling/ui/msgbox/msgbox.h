// The program's message box: every warning, error, question and notice is
// shown in kelMessageBoxDlgC, a modal dialog laid out from the length of its
// text, with one or two push buttons and, for messages the user may silence,
// a "do not show this again" check box whose answer is kept in
// "MessageBox.ini".
//
// Three entry points: msgbox_Show (a kind, a text and a title; yes or no),
// msgbox_Run (the dialog's result for a box code) and msgbox_RunRemembered
// (the same, answered from the settings file once the user silenced it).
//
// Box codes (16-bit): the low seven bits choose the buttons, bit 0x80 makes
// the second button the default one, the high byte is a category (1 to 3)
// without effect.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "modeling/ui/dialog/dialog.h"

// Button sets of the low seven bits of a box code.
inline constexpr uint16_t MSGBOX_OK_CANCEL = 2;  // strings 128 and 129
inline constexpr uint16_t MSGBOX_YES_NO = 4;     // strings 2380 and 2379
inline constexpr uint16_t MSGBOX_SECOND_DEFAULT = 0x80;
// The control ids of the box.
inline constexpr int32_t MSGBOX_ID_TEXT = 101;
inline constexpr int32_t MSGBOX_ID_CHECK = 102;

// The measures of one box (pixels).
struct MsgBoxLayout {
    int16_t textWidth = 0;
    int16_t textHeight = 0;
    int16_t buttonTop = 0;
    int16_t boxWidth = 0;
    int16_t boxHeight = 0;
    int16_t centre = 0;

    kelRect Box() const;
    kelRect Message() const;
    kelRect CheckBox() const;
    // The first (id 98) and second (id 99) button; one button sits in the middle.
    kelRect Button(bool first, bool twoButtons) const;
};

// The number of lines (one more than the line feeds) and the longest line:
// the first line's characters, every later line's characters with the line
// feed before it.
void msgbox_MeasureText(const char* text, int16_t* longest, int16_t* lines);
// The layout of a box for the text: the text area 200 pixels wide up to 35
// characters a line, else 5 per character plus 20, at most 800; 12 pixels a
// line plus three, at most 600; room for the check box when asked. With a
// title the text area widens (to the same 800 at most) until the window
// manager's title bar has room for the whole title: a title that names a
// document would otherwise lose the name at its end to the bar's "...".
MsgBoxLayout msgbox_Layout(const char* text, bool withCheckBox, const char* title = nullptr);
// The box width, in pixels, at which a title bar shows the whole title: 8
// pixels a character (a bold title font) and 110 for the bar's icon and buttons.
int16_t msgbox_TitleRoom(const char* title);

// The text as the box shows it and the box's layout: the layout above, grown
// so that every line of the text as the box's font draws it (its width in
// pixels by `width`, `lineHeight` pixels a line) shows whole; a line wider
// than the widest box is wrapped at its blanks (or, without one, where it
// reaches the edge); never narrower than the title needs.
struct MsgBoxFit {
    std::string text;
    MsgBoxLayout layout;
};
MsgBoxFit msgbox_Fit(const char* text, bool withCheckBox, const std::function<int(const std::string&)>& width,
                     int lineHeight, const char* title = nullptr);

class kelMessageBoxDlgC : public kelDialog {
  public:
    // A modal box (id 100, name "MessageBox") over the parent's window (none:
    // no owner but the frame), with its controls laid out for the text. The
    // title and text are copied.
    kelMessageBoxDlgC(kelUserObj* parent, const char* text, const char* title, uint16_t boxCode,
                      bool withCheckBox, int32_t helpValue, uint32_t flags);
    ~kelMessageBoxDlgC() override;

    // The start centres the box over the frame and shows the title and text
    // (the title is string 752 when none is given, the program's name when
    // that is empty too); the first button ends it with 1, the second with 0.
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // Whether the box has the check box and the user ticked it.
    bool IsDoNotShowTicked();

    const MsgBoxLayout& Layout() const { return layout_; }

  private:
    std::string text_;
    std::string title_;
    bool hasTitle_;
    uint16_t boxCode_;
    bool withCheckBox_;
    MsgBoxLayout layout_;
};

// The program's message box for a kind: 2 and 4 ask yes or no, 1, 3 and every
// other kind inform with one button. True when the answer was the first
// button (yes, OK). While a view or an OpenGL frame is being drawn nothing is
// shown (no message loop may run inside a drawing pass): the question is
// logged and answered false.
bool msgbox_Show(int16_t kind, const char* text, const char* title);
// Shows the box and answers 1 for the first button, 0 for the second or a
// closed box; 0 without showing anything for no text.
int16_t msgbox_Run(const char* text, const char* title, uint16_t boxCode);
// As msgbox_Run with the check box; key names the message's section of
// "MessageBox.ini". A message the user silenced is answered without a box:
// one-button boxes answer 1, others the answer the user gave then.
int16_t msgbox_RunRemembered(const char* text, const char* title, uint16_t boxCode, const char* key);
// The settings file of the remembered answers.
std::string msgbox_SettingsFile();

// A scripted answer in place of the box (runs driven by a script, tests): with
// a hook installed no box is shown and the hook's answer (1 the first button,
// 0 the second) is taken. Null shows boxes again.
using MsgBoxAnswerHook = int16_t (*)(const char* text, const char* title, uint16_t boxCode);
void msgbox_SetAnswerHook(MsgBoxAnswerHook hook);
