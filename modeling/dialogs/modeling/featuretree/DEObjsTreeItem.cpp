// One row of the Feature Tree (see DEObjsTreeItem.h).
#include "modeling/dialogs/modeling/featuretree/DEObjsTreeItem.h"

#include <algorithm>
#include <cstring>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/constraints/dcm_dimension_names.h"
#include "modeling/dialogs/modeling/featuretree/DEObjectsCtlPg.h"
#include "modeling/dialogs/modeling/featuretree/FeatureTreeMenu.h"
#include "modeling/dialogs/modeling/featuretree/FeatureTreeTexts.h"
#include "modeling/display/window/window_table.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/treectl/treectl.h"
#include "modeling/windows/winevents.h"

namespace {

constexpr int kButtonPollLimit = 10000;

// The name the entity shows, read into the buffer.
std::string NameOf(EntData* entity) {
    char name[256] = {};
    entity->GetName(name, sizeof name);
    return name;
}

}  // namespace

kelDEObjsTreeItem::kelDEObjsTreeItem(EntData* entity, const char* text)
    : kelDETreeItem(text, reinterpret_cast<uintptr_t>(entity)),
      entityId_(entity != nullptr ? entity->GetId() : 0) {}

int16_t kelDEObjsTreeItem::OnDoubleClick(uint32_t* flags, const kelPoint& /*point*/,
                                         const kelRect& /*zone*/) {
    EntData* entity = Entity();
    if (entity == nullptr || flags == nullptr || (*flags & KEL_TREE_ZONE_LABEL) == 0)
        return 0;
    if (globals != nullptr && globals->CurDrawWindow != -1)
        win_ActivateWindow(globals->CurDrawWindow, 0);
    FeatureTree_ShowProperties(entity);
    for (int polls = 0; polls < kButtonPollLimit && win_PollMouseButton() != 0; ++polls) {
    }
    return 1;
}

int16_t kelDEObjsTreeItem::OnContextMenu(uint32_t* flags, int16_t screenX, int16_t screenY) {
    if (flags != nullptr)
        *flags |= FEATURETREE_HANDLED;
    return context_ != nullptr ? context_(this, screenX, screenY) : 0;
}

void kelDEObjsTreeItem::OnSelectChange() {
    if (IsSelected() == 0 || select_ == nullptr)
        return;
    EntData* entity = Entity();
    select_(this, 0);
    // Every row of one entity is selected together; selecting a row runs its
    // own handler in turn. The list is copied: handlers do not change the
    // table, but a copy keeps the walk safe whatever they do.
    const std::vector<kelDEObjsTreeItem*>* rows = FeatureTree_ItemsOf(entity);
    if (rows == nullptr)
        return;
    const std::vector<kelDEObjsTreeItem*> others = *rows;
    for (kelDEObjsTreeItem* other : others)
        if (other != this && other->IsSelected() == 0)
            other->SetSelected(1);
}

void kelDEObjsTreeItem::SetText(const char* text) {
    EntData* entity = Entity();
    if (entity == nullptr || text == nullptr)
        return;
    if (entity->Type() == ENT_DIMENSION)
        dcm_RenameDimension(entity, text);
    entity->SetName(text);
    // Every row of the entity keeps the new name as its own text: rows are
    // measured on it, and show it once the entity is gone.
    const std::vector<kelDEObjsTreeItem*>* rows = FeatureTree_ItemsOf(entity);
    if (rows == nullptr || std::find(rows->begin(), rows->end(), this) == rows->end())
        kelDETreeItem::SetText(text);
    if (rows != nullptr)
        for (kelDEObjsTreeItem* row : *rows)
            row->kelDETreeItem::SetText(text);
}

const char* kelDEObjsTreeItem::GetDisplayText() {
    EntData* entity = Entity();
    if (entity == nullptr)
        return nullptr;
    // Read on every measure and paint of the row: into a buffer left
    // uninitialised, since the name ends where the entity writes its end.
    char name[256];
    name[0] = 0;
    entity->GetName(name, sizeof name);
    name_.assign(name);
    return name_.c_str();
}

int16_t kelDEObjsTreeItem::GetLabelWidth() {
    const char* made = GetStoredText();
    return made != nullptr ? MeasureLabel(made) : kelDETreeItem::GetLabelWidth();
}

FeatureTreeRename kelDEObjsTreeItem::CheckRename(const char* text) {
    EntData* entity = Entity();
    if (entity == nullptr)
        return FeatureTreeRename::NoEntity;
    const std::string wanted = text != nullptr ? text : "";
    if (wanted == NameOf(entity))
        return FeatureTreeRename::Unchanged;
    if (wanted.empty())
        return FeatureTreeRename::Empty;
    if (wanted.size() > static_cast<size_t>(FEATURETREE_NAME_LIMIT))
        return FeatureTreeRename::TooLong;
    if (kelTree* list = GetParentTree())
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            auto* sibling = dynamic_cast<kelDEObjsTreeItem*>(list->GetItem(i));
            if (sibling != nullptr && sibling != this && sibling->Entity() != nullptr &&
                sibling->Entity() != entity && NameOf(sibling->Entity()) == wanted)
                return FeatureTreeRename::SiblingHasName;
        }
    return FeatureTreeRename::Accept;
}

int16_t kelDEObjsTreeItem::RenameLabel(const char* text) {
    uint32_t message = 0;
    switch (CheckRename(text)) {
        case FeatureTreeRename::Accept:
            break;
        case FeatureTreeRename::Unchanged:
            return 1;
        case FeatureTreeRename::NoEntity:
            return 0;
        case FeatureTreeRename::Empty:
            message = FEATURETREE_TEXT_NAME_EMPTY;
            break;
        case FeatureTreeRename::TooLong:
            message = FEATURETREE_TEXT_NAME_TOO_LONG;
            break;
        case FeatureTreeRename::SiblingHasName:
            message = FEATURETREE_TEXT_NAME_TAKEN;
            break;
    }
    if (message != 0) {
        if (GetDialog() != nullptr)
            msgbox_Show(1, IString_Text(message).c_str(),
                        IString_Text(FEATURETREE_TEXT_RENAME_CAPTION).c_str());
        else
            beep_Port().win_Beep();
        return 0;
    }
    SetText(text);
    if (kelTreeControl* tree = GetTreeControl())
        tree->Redraw(true);
    editobject_Port().Refresh(0);
    return 1;
}
