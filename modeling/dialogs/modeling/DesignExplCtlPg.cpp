// The Design Explorer's page and tree-item bases (see DesignExplCtlPg.h).
#include "modeling/dialogs/modeling/DesignExplCtlPg.h"

#include "modeling/base/istring.h"
#include "modeling/ui/treectl/treectl.h"

kelDesignExplCtlPg::kelDesignExplCtlPg(kelDialog* dialog, int32_t pageId, uint32_t titleId, uint32_t flags)
    : kelCtlPage(dialog, pageId, IString_Text(titleId).c_str(), flags) {}

kelTreeControl* kelDETreeItem::GetTreeControl() const {
    kelTree* list = GetParentTree();
    if (list == nullptr)
        return nullptr;
    // An item taken out of its list keeps the list pointer, so the walk
    // starts from the list only while the item is still one of its items.
    if (!list->FindItem(this, nullptr))
        return nullptr;
    auto* root = dynamic_cast<kelTreeCtrlData*>(list->GetRoot());
    return root != nullptr ? root->GetControl() : nullptr;
}

kelDialog* kelDETreeItem::GetDialog() const {
    kelTreeControl* control = GetTreeControl();
    return control != nullptr ? control->GetDialog() : nullptr;
}
