// The preference page base (see prefs_page.h).
#include "modeling/dialogs/preferences/prefs_page.h"

#include <string>

#include "modeling/dialogs/dialog_units.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/preferences/prefs_group.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/dialog/control.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "platform/win/winpaint.h"

namespace {

// Ties a control page to its preference group and gives derived pages their shared placing, colour
// naming and painting helpers. The page id holds the vendor id in the upper 16 bits, so vendor 1
// with group 2 gives 65538. A derived page must call Join before Place, because Place adds
// controls through the list that Join remembers.
int32_t PageId(const kelPrefsGroup& group) {
    return static_cast<int32_t>(static_cast<uint32_t>(group.VendorId()) << 16 | group.GroupId());
}

}  // namespace

kelPrefsCtlPage::kelPrefsCtlPage(kelPrefsGroup& group, kelDialog* dialog, uint32_t flags)
    : kelCtlPage(dialog, PageId(group), group.GetName(), flags), group_(group) {}

void kelPrefsCtlPage::Save() {
    group_.Save();
}

bool kelPrefsCtlPage::Join(kelListPgMgrControl* list) {
    // The list is remembered only once it has accepted the page, so after a failure Place and
    // PageArea act as if there were none.
    if (list == nullptr || !list->AddPage(this))
        return false;
    list_ = list;
    return true;
}

// On false the control may already be deleted, so callers must drop their pointer.
bool kelPrefsCtlPage::Place(kelControl* control) {
    if (control == nullptr)
        return false;
    if (list_ != nullptr && list_->PageManager().AddControlTo(GetPageId(), control))
        return true;
    // Only a control that no list holds may go; one the page lists is the dialog's.
    if (IndexOf(control) == 0)
        delete control;
    return false;
}

kelRect kelPrefsCtlPage::UnitRect(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    return dlg_UnitRect(left, top, right, bottom);
}

std::string kelPrefsCtlPage::ColourName(const Color8& colour) {
    if (gColorTable != nullptr) {
        char name[COLORTABLE_NAME_SIZE] = {};
        return gColorTable->GetName(colour, name, sizeof name, 0);
    }
    // Without a colour table, pure red reads "255,0,0".
    return std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
           std::to_string(colour.blue);
}

kelRect kelPrefsCtlPage::PageArea() const {
    kelRect area;
    if (list_ != nullptr)
        list_->GetPageRect(&area, true);
    return area;
}

void kelPrefsCtlPage::InvalidateArea(kelDialog* dialog, const kelRect& r) {
    if (dialog == nullptr || dialog->GetHwnd() == nullptr || !r.IsValid())
        return;
    // InvalidateRect leaves out the right and bottom edges, so one is added: a right edge of 88 is
    // passed as 89.
    const RECT area{r.left, r.top, r.right + 1, r.bottom + 1};
    InvalidateRect(dialog->GetHwnd(), &area, true);
}

void kelPrefsCtlPage::PaintSwatch(const kelRect& r, const Color8& colour) {
    win2d_SetColor(colour);
    win2d_FillRect(2, r.left, r.top, r.right, r.bottom, 0);
    // The frame is drawn after the fill, which would otherwise cover it, and black stays the
    // current colour.
    win2d_SetColor(Color8(0, 0, 0));
    win2d_FillRect(5, r.left, r.top, r.right, r.bottom, 0);
}
