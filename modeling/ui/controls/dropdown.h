// kelDropDownControl: the toolkit's drop-down list, a native combo box
// without editing whose list offers texts to choose from, with the item data
// and variable bindings of kelBaseListControl. A selection the user makes
// reaches the dialog as a list event (group 14, code 3584).
//
// Texts are looked up whole, regardless of letter case.
#pragma once

#include <cstdint>

#include "modeling/ui/controls/baselist.h"

class kelDialog;

class kelDropDownControl : public kelBaseListControl {
  public:
    // Kind 12. With a dialog the combo box is made at the rectangle (which
    // includes the dropped list) and given the font; no face and size 0 keep
    // the dialog's font.
    kelDropDownControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect,
                       const char* fontFace = nullptr, int16_t fontSize = 0, int16_t fontStyle = 0);
    ~kelDropDownControl() override;

    bool AddString(const char* text) override;
    bool InsertString(int32_t index, const char* text) override;
    // No text clears the selection (true); otherwise the first item whose
    // whole text equals the text regardless of case is selected.
    bool SelectString(const char* text) override;
    bool SetCurSel(int32_t index) override;
    // False when nothing is selected or the text needs size characters or more.
    bool GetSelText(char* buffer, int16_t size) override;
    // False when nothing is selected; with a buffer of positive size the
    // answer is GetSelText's.
    bool GetCurSel(int32_t* index, char* buffer, int16_t size) override;
    bool DeleteString(int32_t index) override;
    bool ResetContent() override;

    // Makes the font and gives it to the window (no face and size 0: the
    // default font).
    using kelUserObj::SetFont;
    bool SetFont(const char* face, int16_t size, int16_t style);

    // The number of items (0 without a window).
    int32_t GetCount() const;
    // Copies the item's text when it is shorter than size.
    bool GetItemText(int32_t index, char* buffer, int16_t size) const;

  protected:
    bool AppendStrings(std::vector<std::string>* texts, const std::vector<uint32_t>& values) override;
    bool SetNativeData(int32_t index, uint32_t value) override;
};
