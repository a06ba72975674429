// The About box of Help > About (Help item 128): the program's icon, its
// name and version, the date it was built, the user's name and organisation
// when the preferences know them, and an OK button. A modal dialog of the
// toolkit, so journals record and play it like every other dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/ui/controls/ownerdrawctl.h"
#include "modeling/ui/dialog/dialog.h"

// Control ids of the box.
inline constexpr int32_t HELP_ABOUT_ID_ICON = 201;
inline constexpr int32_t HELP_ABOUT_ID_FIRST_LINE = 202;

// The lines the box shows, top to bottom: the program's name with its
// version, the build date, then "Licensed to" lines for a non-empty user name
// and organisation.
std::vector<std::string> help_AboutLines(const std::string& userName, const std::string& organisation);

// The icon, drawn from the bitmap resource with its key colour left out.
class kelAboutIconControl : public kelOwnerDrawControl {
  public:
    kelAboutIconControl(kelDialog* dialog, int32_t id, const kelRect& rect);
    void OnPaint(kelDialog* dialog, kelEvent* event) override;
    // A picture takes no keys: Return and Escape reach the dialog.
    void OnKey(kelDialog* dialog, kelEvent* event) override;
};

class kelAboutDlgC : public kelDialog {
  public:
    explicit kelAboutDlgC(const std::vector<std::string>& lines);
    // The start centres the box over the frame; OK (or Escape) ends it.
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    const std::vector<std::string>& Lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
};

// Runs the box modally over the frame with the lines of help_AboutLines.
void help_ShowAboutBox(const std::string& userName, const std::string& organisation);
