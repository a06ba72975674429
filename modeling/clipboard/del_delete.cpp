// Delete and Cut of the selection (see del_delete.h).
#include "modeling/clipboard/del_delete.h"

#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/clipboard/clip_copy.h"
#include "modeling/clipboard/clip_services.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr uint8_t kProtectedSubType = 204;
constexpr uint8_t kHistoryHolder = 53;
constexpr uint8_t kLookThroughSurface = 36;
constexpr uint32_t kTextDependants = 904;
constexpr uint32_t kTextDeleteCaption = 905;
constexpr int16_t kEditMenu = 130;
constexpr int16_t kPasteItem = 7;

bool IsRenderAttachment(const EntData* entity) {
    return entity->Type() == ENT_RENDER_DECAL || entity->Type() == ENT_RENDER_PROPS;
}

bool Live(const EntData* entity) {
    return entity != nullptr && entity->Flags().deleteState == ENT_LIVE;
}

// A flag change recorded in the open command, applied directly when nothing
// records it (no history).
void SetFlag(EntData* entity, int32_t code) {
    if (entity->Undo(UNDO_FLAG, code) != 0)
        return;
    if (code == UNDO_FLAG_DELETE)
        entity->Flags().SetDeleteState(ENT_DELETED);
    else if (code == UNDO_FLAG_HIDE)
        entity->Flags().hiddenState = 1;
}

// The verdict on one entity's dependants: 0 none, 1 a live dependant the user
// must confirm, 2 only history holders (or hidden surfaces without dependants).
int DependantVerdict(EntData* entity) {
    int verdict = 0;
    const bool solid = entity->Type() == ENT_SOLID;
    if (!solid && entity->LinkHead() == nullptr)
        return 0;
    if (solid) {
        if (EntData* root = link_Services().Solid_GetRootSolid(entity, false, nullptr)) {
            EntData* child = nullptr;
            for (int n = 1; link_FindChild(root->LinkHead(), 255, n, &child); ++n)
                if (Live(child) && !IsRenderAttachment(child) && child != entity)
                    return 1;
        }
    }
    EntData* child = nullptr;
    for (int n = 1; link_FindChild(entity->LinkHead(), 255, n, &child); ++n) {
        if (!Live(child) || IsRenderAttachment(child))
            continue;
        if (child->IsSubType() == kHistoryHolder) {
            verdict = 2;
            continue;
        }
        if (child->Type() == ENT_ASURF && child->IsSubType() == kLookThroughSurface &&
            child->Flags().hiddenState != 0) {
            EntData* grandChild = nullptr;
            for (int m = 1; link_FindChild(child->LinkHead(), 255, m, &grandChild); ++m)
                if (Live(grandChild))
                    return 1;
            verdict = 2;
            continue;
        }
        return 1;
    }
    return verdict;
}

// The delete command's own command: opened here, and taken back alone when
// the regeneration after it fails (never the user's previous command).
struct DeleteCommand {
    UndoList* history = undo_GetCurrent();
    uint32_t sequence = 0;
    bool kept = false;

    void Open() {
        if (history == nullptr)
            return;
        history->InitList(clip_Services().Text(DEL_TEXT_DELETE).c_str(), 1);
        if (history->OpenCmd() != nullptr)
            sequence = history->OpenCmd()->Sequence();
    }
    void Close() {
        if (history == nullptr || history->OpenCmd() == nullptr)
            return;
        kept = history->CloseList() != 0 && history->TopUndoCmd() != nullptr &&
               history->TopUndoCmd()->Sequence() == sequence;
    }
    void TakeBack() {
        if (kept && history == undo_GetCurrent() && history->TopUndoCmd() != nullptr &&
            history->TopUndoCmd()->Sequence() == sequence)
            undo_Undo(1);
    }
};

// What one walk of the model learns besides the selection.
struct SelectionFacts {
    // Some entity is temporary (the purge before the deletion takes it away).
    bool anyTemporary = false;
    // Some selected entity may have dependants: a solid, a surface or an
    // entity with links. Without one, the dependants' handling has nothing to do.
    bool anyDependants = false;
};

// The selected entities in model-list order, the temporaries left out.
std::vector<EntData*> CollectSelectedEntities(SelectionFacts* facts = nullptr) {
    std::vector<EntData*> chosen;
    SelectionFacts found;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr)
            continue;
        if (entity->Flags().deleteState == ENT_TEMPORARY) {
            found.anyTemporary = true;
        } else if (entity->Flags().selected != 0) {
            chosen.push_back(entity);
            const int32_t type = entity->Type();
            found.anyDependants = found.anyDependants || type == ENT_SOLID || type == ENT_ASURF ||
                                  type == ENT_SURF || entity->LinkHead() != nullptr;
        }
    }
    if (facts != nullptr)
        *facts = found;
    return chosen;
}

int32_t SelectLinkedDependantsOf(const std::vector<EntData*>& chosen, kelList* list);
int16_t ConfirmDeleteOf(const std::vector<EntData*>& chosen, bool* prepared);
void PrepareDependantsOf(const std::vector<EntData*>& chosen);

}  // namespace

bool del_IsProtectedFeature(EntData* entity) {
    if (entity == nullptr || entity->Type() != ENT_SOLID)
        return false;
    if (entity->IsSubType() == kProtectedSubType)
        return true;
    EntData* top = link_Services().Solid_FindTopSolid(entity);
    return top != nullptr && top->Type() == ENT_SOLID && top->IsSubType() == kProtectedSubType;
}

int32_t del_SelectLinkedDependants(kelList* list) {
    return SelectLinkedDependantsOf(CollectSelectedEntities(), list);
}

int16_t del_ConfirmDelete() {
    bool prepared = false;
    return ConfirmDeleteOf(CollectSelectedEntities(), &prepared);
}

void del_PrepareDependants() {
    PrepareDependantsOf(CollectSelectedEntities());
}

void del_DeleteSelection(int16_t cut) {
    if (ModelList == nullptr || selection_Port().CountSelected(false) == 0)
        return;
    ClipServices& s = clip_Services();
    SelectionPort& selection = selection_Port();
    selection.BeginEndUpdate(1);
    DeleteCommand command;
    command.Open();
    // One walk of the model finds the selection; it is walked again only
    // when the dependants' handling selected more entities.
    SelectionFacts facts;
    std::vector<EntData*> chosen = CollectSelectedEntities(&facts);
    bool prepared = false;
    bool confirmed = true;
    if (facts.anyDependants) {
        if (SelectLinkedDependantsOf(chosen, nullptr) > 0)
            chosen = CollectSelectedEntities();
        confirmed = ConfirmDeleteOf(chosen, &prepared) == 1;
    }
    if (confirmed) {
        if (cut == 1)
            clip_Copy(1);
        // The purge walks the model again; it is spared when the walk above
        // saw no temporary entity and nothing since can have made one.
        if (facts.anyTemporary || prepared || cut == 1)
            entlist_PurgeTemporary();
        if (prepared)
            chosen = CollectSelectedEntities();
        // Many entities are not erased one by one: the view is redrawn once.
        const bool each = chosen.size() <= DEL_ERASE_EACH_MAX;
        // The flag records of so many entities share one compact action.
        if (!each && command.history != nullptr && command.history->OpenCmd() != nullptr)
            command.history->OpenCmd()->GroupFlagRecords();
        for (EntData* entity : chosen) {
            if (entity->Flags().selected == 0)
                continue;
            if (each)
                entity->DrawAs(0);
            else
                entity->Flags().redrawMark = 1;
            if (del_IsProtectedFeature(entity)) {
                SetFlag(entity, UNDO_FLAG_HIDE);
            } else {
                s.DeleteAttached(*entity, ENT_DELETED, true);
                SetFlag(entity, UNDO_FLAG_DELETE);
                // An entity without links takes nothing with it.
                if (entity->LinkHead() != nullptr)
                    link_DeleteLinked(entity, 1, 1);
            }
            // The recorded deletion has taken it out of the selection already.
            if (entity->Flags().selected != 0)
                selection.SetEntitySelected(*entity, false);
        }
        if (!each && !chosen.empty())
            s.RedrawActive();
        if (cut == 1)
            s.MenuEnable(kEditMenu, kPasteItem, true);
    } else if (command.history != nullptr && command.history->OpenCmd() != nullptr) {
        // Declined: nothing is recorded, the history is as it was.
        command.history->AbortOpen();
    }
    command.Close();
    selection.BeginEndUpdate(2);
    if (command.kept && s.AutoRegen() && !s.RegenerateDirty(0))
        command.TakeBack();
}

namespace {

int32_t SelectLinkedDependantsOf(const std::vector<EntData*>& chosen, kelList* list) {
    int32_t count = 0;
    kelList found;
    for (EntData* entity : chosen) {
        if (!Live(entity))
            continue;
        EntData* anchor = nullptr;
        if (entity->Type() == ENT_SOLID)
            anchor = link_Services().Solid_GetRootSolid(entity, false, nullptr);
        else if (entity->Type() == ENT_ASURF || entity->Type() == ENT_SURF)
            anchor = entity;
        if (anchor == nullptr)
            continue;
        for (uint8_t type : {LINK_RENDER_DECAL, LINK_RENDER_PROPS}) {
            link_CollectOfType(&found, anchor, LINK_ROLE_PARENT, type);
            for (int32_t i = 0; i < found.GetCount(); ++i) {
                auto* dependant = static_cast<EntData*>(found.GetAt(i));
                if (dependant == nullptr)
                    continue;
                selection_Port().SetEntitySelected(*dependant, true);
                if (list != nullptr)
                    list->Add(dependant);
                ++count;
            }
        }
    }
    return count;
}

int16_t ConfirmDeleteOf(const std::vector<EntData*>& chosen, bool* prepared) {
    int verdict = 0;
    for (EntData* entity : chosen) {
        if (verdict == 1)
            break;
        if (!Live(entity) || IsRenderAttachment(entity) ||
            (entity->Type() == ENT_SOLID && entity->IsSubType() == kProtectedSubType))
            continue;
        const int own = DependantVerdict(entity);
        if (own > verdict)
            verdict = own;
    }
    if (verdict == 0)
        return 1;
    ClipServices& s = clip_Services();
    if (verdict == 1 && !s.MessageBox(2, s.Text(kTextDependants), s.Text(kTextDeleteCaption)))
        return 0;
    PrepareDependantsOf(chosen);
    *prepared = true;
    return 1;
}

void PrepareDependantsOf(const std::vector<EntData*>& chosen) {
    ClipServices& s = clip_Services();
    for (EntData* entity : chosen) {
        entity->DrawAs(0);
        if (entity->Type() == ENT_SOLID && entity->IsSubType() == kProtectedSubType)
            continue;
        if (entity->Type() == ENT_SOLID)
            if (EntData* root = link_Services().Solid_GetRootSolid(entity, false, nullptr))
                root->RelinkDrawingViews(1, 0);
        // Recorded: a deletion the user takes back brings the attached
        // dimensions and constraints back with it.
        s.DeleteAttached(*entity, ENT_DELETED, true);
        if (entity->Type() == ENT_DIMENSION && entity->Flags().ownerViewId != 0) {
            EntData* view = nullptr;
            if (link_FindChild(entity->LinkHead(), LINK_AUXVIEW_DIMENSION, 1, &view) && view != nullptr)
                selection_Port().SetEntitySelected(*view, true);
        }
        entity->RelinkDrawingViews(1, 0);
    }
    if (EntListElement* head = EntListClass::GetHead(ModelList);
        head != nullptr && head->GetEntity() != nullptr)
        s.DemoteOrphanFeatures(head->GetEntity());
}

}  // namespace
