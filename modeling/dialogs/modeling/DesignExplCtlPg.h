// The bases shared by the two pages of the Design Explorer window and by the
// rows of their trees. kelDesignExplCtlPg lets the window lay out every page
// through one operation (Layout); kelDETreeItem lets code shared by both trees
// find the tree control and the dialog that show a row.
#pragma once

#include <cstdint>

#include "modeling/ui/controls/ctlpage.h"
#include "modeling/ui/rect/kelrect.h"
#include "modeling/ui/tree/tree.h"

class kelDialog;
class kelTreeControl;

class kelDesignExplCtlPg : public kelCtlPage {
  public:
    // The title is the text of the string id (empty when the language file lacks it).
    kelDesignExplCtlPg(kelDialog* dialog, int32_t pageId, uint32_t titleId, uint32_t flags);
    ~kelDesignExplCtlPg() override = default;

    // Places the page's content in the rectangle (the dialog's client
    // coordinates). Nothing in this base.
    virtual void Layout(const kelRect& /*rect*/) {}
};

class kelDETreeItem : public kelTreeItem {
  public:
    kelDETreeItem(const char* text, uintptr_t data) : kelTreeItem(text, data, 0, 0) {}
    ~kelDETreeItem() override = default;

    // The control that shows the item: the control of the root list above it;
    // null while the item is in no tree or the root list belongs to no control.
    kelTreeControl* GetTreeControl() const;
    // The dialog of that control; null without one.
    kelDialog* GetDialog() const;
};
