#include "modeling/dialogs/drafting/drawsize_sheetlist.h"

#include "modeling/printing/pagelayout/drawsize.h"
#include "modeling/ui/controls/baselist.h"

void DrawSize_SelectSheetInList(kelBaseListControl* list, double width, double height) {
    if (list == nullptr)
        return;
    char name[256] = "";
    // An empty name would clear the selection, so it counts as no match too.
    if (DrawSize_FindSheetName(width, height, name, sizeof name) == 0 || name[0] == '\0' ||
        !list->SelectString(name))
        list->SetCurSel(0);
}
