// The copy and instance commands that the menu of one solid or kernel
// surface offers: a plain copy, a copy with the entity's feature history, a
// linked instance, and for an instance solid the choice of its source and its
// conversion into an independent solid. Each command that makes entities is
// one undo step: it adds them to the model, hands the source's render
// properties on, selects the result and rebuilds the Design Explorer's tree.
// The feature copies and the linked instances are made by the subsystems
// that own them, through the menu services.
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/entmenu/entmenu.h"
#include "modeling/entmenu/entmenu_internal.h"
#include "modeling/entmenu/entmenu_services.h"
#include "modeling/math/matrix3d.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/selection/selection.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

using namespace entmenu_detail;

namespace {

constexpr uint32_t kTextCopyUndo = 5275;
constexpr uint32_t kTextCopyWithHistoryUndo = 5272;
constexpr uint32_t kTextInstanceUndo = 4619;
constexpr uint32_t kTextDetachUndo = 5271;

// Appends a new entity to the model and records it so that undo removes it;
// false (the entity deleted) when the model refused it.
bool AddNew(EntData* entity) {
    if (ModelList == nullptr || !ModelList->Append(entity)) {
        delete entity;
        return false;
    }
    Record(entity, UNDO_REMOVE, 0);
    return true;
}

// The entities of a feature copy added in order; the copy stays only when
// it was added.
bool AddAll(const std::vector<EntData*>& made, EntData* copy) {
    bool copyAdded = false;
    for (EntData* e : made) {
        const bool isCopy = e == copy;
        if (AddNew(e) && isCopy)
            copyAdded = true;
    }
    return copyAdded;
}

void RefreshTree() {
    designexplorer_Port().RefreshTree(1);
}

// The copy with history, made inside the command the caller has just
// opened: the copy may change the model itself (a history holder made for a
// solid that had none, copies hidden), and those changes are recorded in
// that command. When no copy is made the command is abandoned, and the
// history is as it was before the caller opened it.
bool CopyInOpenCommand(EntData& entity, UndoList* history, std::vector<EntData*>* made, EntData** copy) {
    if (entmenu_Services().CopyWithHistory(entity, made, copy) && *copy != nullptr)
        return true;
    for (EntData* e : *made)
        delete e;
    made->clear();
    if (history != nullptr)
        history->AbortOpen();
    return false;
}

bool IsInstanceSolid(EntData& entity) {
    return entity.Type() == ENT_SOLID && entity.IsSubType() == SOLID_INSTANCE;
}

}  // namespace

void entmenu_CopyEntity(EntData* entity) {
    if (entity == nullptr || gSelect == nullptr)
        return;
    gSelect->DeselectEntity(entity, 0, true, false);
    EntData* copy = entity->Clone(Matrix3D());
    if (copy == nullptr)
        return;
    OpenCommand(kTextCopyUndo);
    entmenu_Services().PassRenderProps(*entity, *copy);
    if (AddNew(copy))
        gSelect->Select(copy, false, 1, false);
    CloseCommand();
    RefreshTree();
}

void entmenu_CopyWithHistory(EntData* entity) {
    if (entity == nullptr || gSelect == nullptr)
        return;
    std::vector<EntData*> made;
    EntData* copy = nullptr;
    UndoList* history = undo_GetCurrent();
    OpenCommand(kTextCopyWithHistoryUndo);
    if (!CopyInOpenCommand(*entity, history, &made, &copy))
        return;
    if (AddAll(made, copy)) {
        entmenu_Services().PassRenderProps(*entity, *copy);
        gSelect->Select(copy, true, 1, true);
    }
    CloseCommand();
    RefreshTree();
}

namespace {

void MakeInstance(EntData* entity) {
    EntData* instance = entmenu_Services().MakeInstance(*entity);
    if (instance != nullptr) {
        gSelect->DeselectAll(true);
        OpenCommand(kTextInstanceUndo);
        const bool added = AddNew(instance);
        if (added)
            entmenu_Services().PassRenderProps(*entity, *instance);
        CloseCommand();
        if (added)
            gSelect->Select(instance, false, 1, true);
    }
    RefreshTree();
}

}  // namespace

void entmenu_InstanceSolid(EntData* entity) {
    if (entity != nullptr && gSelect != nullptr && entity->Type() == ENT_SOLID)
        MakeInstance(entity);
}

void entmenu_InstanceSurface(EntData* entity) {
    if (entity != nullptr && gSelect != nullptr && entity->Type() == ENT_ASURF)
        MakeInstance(entity);
}

void entmenu_SelectInstanceSource(EntData* entity) {
    if (entity == nullptr || gSelect == nullptr || !IsInstanceSolid(*entity))
        return;
    if (EntData* source = entmenu_Services().InstanceSource(*entity))
        gSelect->Select(source, false, 1, true);
}

void entmenu_DetachInstance(EntData* entity) {
    if (entity == nullptr || gSelect == nullptr || !IsInstanceSolid(*entity))
        return;
    std::vector<EntData*> made;
    EntData* copy = nullptr;
    UndoList* history = undo_GetCurrent();
    OpenCommand(kTextDetachUndo);
    if (!CopyInOpenCommand(*entity, history, &made, &copy))
        return;
    if (AddAll(made, copy)) {
        entmenu_Services().PassRenderProps(*entity, *copy);
        // The independent copy takes the instance's place in the selection.
        gSelect->DeselectEntity(entity, 0, true, false);
        gSelect->Select(copy, false, 1, false);
        // The instance is deleted and kept for undo.
        if (Record(entity, UNDO_FLAG, UNDO_FLAG_DELETE) == 0)
            entity->Flags().SetDeleteState(ENT_DELETED);
    }
    CloseCommand();
    RefreshTree();
}
