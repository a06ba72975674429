// The "Input String" dialog (kelInputStrDlgC): a prompt above one edit field,
// and prompt_Value and prompt_Short, which ask for one number through it.
//
// The dialog edits the caller's buffer: it shows the buffer when it opens and
// copies the field back into it (cut to the buffer's size) after OK. Numbers
// are shown and read as plain numbers; the caller decides what they mean.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/dialog.h"

// Control ids.
inline constexpr int32_t INPUTSTR_GROUP = 101;
inline constexpr int32_t INPUTSTR_FIELD = 102;

class kelInputStrDlgC : public kelDialog {
  public:
    // The prompt (borrowed; null keeps the group box's own caption) and the
    // caller's buffer of bufferSize characters, terminator included. With a
    // parent the dialog is centred on it and keeps no placement.
    kelInputStrDlgC(kelUserObj* parent, const char* prompt, char* buffer, int16_t bufferSize,
                    int32_t helpValue, uint32_t flags);
    ~kelInputStrDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    const char* prompt_;
    char* buffer_;
    int16_t bufferSize_;
    bool hasParent_;
};

// Asks for one number, starting from *value shown with the document's
// decimals: 1 with the evaluated answer in *value after OK; 0 (value
// unchanged) after Cancel or for an answer that does not evaluate.
int16_t prompt_Value(const char* prompt, double* value);

// Asks for one 16-bit integer, starting from *value: 1 with the answer in
// *value after OK when the text starts with an integer of -32768..32767
// (leading blanks skipped, the rest ignored: "12abc" is 12); 0 (value
// unchanged) after Cancel, for text without a leading integer or for one out
// of range.
int16_t prompt_Short(const char* prompt, int16_t* value);
// prompt_Short's reading of the answer: whether the text starts with an
// integer of -32768..32767, which goes into *value.
bool prompt_ParseShort(const char* text, int16_t* value);
