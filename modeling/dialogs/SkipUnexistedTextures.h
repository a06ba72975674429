// The question about a missing texture picture (kelSkipUnexistedTexturesDlg):
// the message over three buttons, Locate (93), Skip (92) and Skip All (99).
// The text area grows with the message (200 to 800 units wide, up to 600
// high); the dialog keeps its place under "SkipUnexistedTexDlg".
#pragma once

#include <cstdint>
#include <string>

#include "modeling/ui/dialog/dialog.h"

// Control ids: the message and the three answers.
inline constexpr int32_t SKIPTEX_MESSAGE = 101;
inline constexpr int32_t SKIPTEX_LOCATE = 93;
inline constexpr int32_t SKIPTEX_SKIP = 92;
inline constexpr int32_t SKIPTEX_SKIP_ALL = 99;

// The width and height (dialog units) of the text area for a message.
struct SkipTexturesLayout {
    int16_t textWidth = 0;
    int16_t textHeight = 0;
};
SkipTexturesLayout skiptex_Layout(const std::string& message);

class kelSkipUnexistedTexturesDlg : public kelDialog {
  public:
    kelSkipUnexistedTexturesDlg(const char* message, int32_t helpValue, uint32_t flags);
    ~kelSkipUnexistedTexturesDlg() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // The button that closed the dialog; 0 when none did.
    int32_t ResultId() const { return resultId_; }

  private:
    int32_t resultId_ = 0;
};

// Runs the question modally; the id of the button that closed it (0 for none).
int32_t dlg_AskMissingTexture(const std::string& message);
