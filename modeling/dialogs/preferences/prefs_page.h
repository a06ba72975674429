// kelPrefsCtlPage: the base of every preference page, a control page bound
// to one preference group and shown on the right of the preferences dialog
// when its group is chosen in the list. Its id is the group's vendor id << 16
// | group id and its title the group's title, which is also the group's entry
// in the dialog's list.
//
// A page keeps working copies of its group's values: Revert shows the
// group's current values, Factory the page's built-in factory values, and
// Save takes the controls into the group and saves the group. Pages made
// without a dialog (no page list) make no controls.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/appstate/pen.h"

#include "modeling/ui/controls/ctlpage.h"
#include "modeling/ui/rect/kelrect.h"

class kelControl;
class kelDialog;
class kelListPgMgrControl;
class kelPrefsGroup;

class kelPrefsCtlPage : public kelCtlPage {
  public:
    kelPrefsCtlPage(kelPrefsGroup& group, kelDialog* dialog, uint32_t flags);

    // The group's save.
    void Save() override;

    kelPrefsGroup& Group() const { return group_; }

    // A colour's name in the named-colour table, else its "red,green,blue" text.
    static std::string ColourName(const Color8& colour);

  protected:
    // Adds the page to the list (which owns it from then on); false without a list.
    bool Join(kelListPgMgrControl* list);
    // A control made at a rectangle relative to the page area's corner, moved
    // onto the page area and added hidden to this page and to the dialog.
    // False when it could not be added (a control no list holds is deleted).
    bool Place(kelControl* control);
    // A rectangle of the page in dialog units, relative to the page area.
    static kelRect UnitRect(int16_t left, int16_t top, int16_t right, int16_t bottom);
    // The page area's corner in the dialog (0, 0 without a list).
    kelRect PageArea() const;
    // Marks a rectangle of the dialog window for repainting (erased first).
    static void InvalidateArea(kelDialog* dialog, const kelRect& rect);
    // Fills a swatch with a colour in the current port and frames it in black.
    static void PaintSwatch(const kelRect& rect, const Color8& colour);

  private:
    kelPrefsGroup& group_;
    kelListPgMgrControl* list_ = nullptr;
};
