// The Group menu's commands (see group_menu.h).
#include "modeling/cad_entities/groups/group_menu.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

void ShowStatus(int16_t kind, uint32_t text) {
    status_Port().ui_ShowStatus(kind, 0, IString_GetString(text));
}

bool Ask(uint32_t text) {
    // Any nonzero answer from the message box counts as yes; only 0 makes Ungroup skip a group or
    // leave the layers alone.
    return message_Port().MessageBox(2, IString_GetString(text), IString_GetString(GROUP_TEXT_ASK_CAPTION)) !=
           0;
}

// An undo command of the current history, closed (and dropped when it
// recorded nothing) when the scope ends.
class Command {
  public:
    // The history is looked up once and kept, so the destructor closes the same list the
    // constructor opened. Without a current history neither does anything and the command still
    // runs.
    explicit Command(uint32_t name) : list_(undo_GetCurrent()) {
        if (list_ != nullptr)
            list_->InitList(IString_GetString(name), 1);
    }
    ~Command() {
        if (list_ != nullptr)
            list_->CloseList();
    }
    // A copy would close the same list a second time.
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

  private:
    UndoList* list_;
};

// The visible selected entities of the model list, in its order.
std::vector<EntData*> VisibleSelected() {
    // The result is a separate list, so callers may deselect or regroup entities while they go
    // through it.
    std::vector<EntData*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && entity->IsVisible() && entity->Flags().selected != 0)
            out.push_back(entity);
    }
    return out;
}

bool NothingSelected() {
    // A null gSelect counts as nothing selected, so callers may use gSelect unchecked once this
    // returns false.
    if (gSelect != nullptr && gSelect->CountSelected(false) != 0)
        return false;
    ShowStatus(4, GROUP_TEXT_NOTHING_SELECTED);
    return true;
}

void GroupSelection() {
    if (NothingSelected() || ModelList == nullptr)
        return;
    // Made before the undo command opens, so a failed allocation leaves the history untouched.
    std::unique_ptr<GroupClass> group(new (std::nothrow) GroupClass());
    if (!group)
        return;
    Command command(GROUP_TEXT_GROUP);
    group->SetSubType(GROUP_SUBTYPE_LIVE);
    group->SetText("");
    kelList selected;
    gSelect->CollectSelected(true, &selected);
    std::vector<EntData*> joined;
    for (int32_t i = 0; i < selected.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(selected.GetAt(i));
        if (e == nullptr || e == group.get() || !e->IsVisible() || e->Flags().selected == 0 ||
            !e->PointMarks().empty())
            continue;
        // An entity listed twice joins once; a second pass would record its already changed flags
        // and links.
        if (std::find(joined.begin(), joined.end(), e) != joined.end())
            continue;
        // Both records must come before the deselection and AddMember, which change the flags and
        // links being saved.
        e->Undo(UNDO_FLAGS, 0);
        undo_SaveLinks(e);  // so that undo takes the member's link to the group away again
        gSelect->DeselectEntity(e, 0, true, true);
        group->AddMember(e);
        joined.push_back(e);
    }
    // Leaving here closes the empty command and then frees the group, which is still owned by the
    // unique_ptr.
    if (joined.empty())
        return;
    Color8 first;
    joined.front()->GetColor(&first);
    bool same = true;
    uint8_t transparent = 0;
    // Members with transparencies 0, 40 and 80 give the group 40. One differing colour clears same
    // for good, and the group's pen then keeps the colour it was made with.
    for (EntData* e : joined) {
        Color8 c;
        e->GetColor(&c);
        same = same && c == first;
        if (transparent == 0)
            transparent = e->Transparent();
    }
    if (same)
        group->Pen().SetColor(first);
    group->SetTransparent(transparent);
    group->GetExtents(17, nullptr, nullptr);
    // Ownership is given up just before the model list takes the group, so the unique_ptr no
    // longer deletes it.
    GroupClass* g = group.release();
    ModelList->Append(g);
    gSelect->Select(g, true, 1, true);
    g->Undo(UNDO_REMOVE, 0);
}

// Whether a live solid or kernel surface depends on the entity.
bool BodyDependsOn(EntData* group) {
    for (LinkRecord* r = group->LinkHead(); r != nullptr; r = r->next) {
        // A group is the child of its members, so the records where it plays the parent lead to
        // what was built from it. The link type is not checked.
        if (r->role != LINK_ROLE_PARENT || r->other == nullptr || r->other->Flags().deleteState != ENT_LIVE)
            continue;
        if (r->other->Type() == ENT_SOLID || r->other->Type() == ENT_ASURF)
            return true;
    }
    return false;
}

void Ungroup() {
    if (NothingSelected())
        return;
    std::vector<GroupClass*> groups;
    for (EntData* e : VisibleSelected())
        if (GroupClass* g = group_Of(e))
            groups.push_back(g);
    // Created at the first group that is really dissolved: if every question is refused, no undo
    // command opens. It outlives the loop, so all groups share one undo step.
    std::unique_ptr<Command> command;
    bool moveLayers = false;
    for (GroupClass* g : groups) {
        if (BodyDependsOn(g) && !Ask(GROUP_TEXT_ASK_DEPENDENTS))
            continue;
        if (!command) {
            gSelect->BeginEndUpdate(1);
            command = std::make_unique<Command>(GROUP_TEXT_UNGROUP);
        }
        // Taken as a copy because the loop below removes the links that make these entities
        // members.
        const std::vector<EntData*> members = g->LiveMembers();
        bool offLayer = false;
        for (EntData* m : members)
            offLayer = offLayer || m->GetLayer() != g->GetLayer();
        // With three groups that have members on other layers and the answers no, then yes, the
        // first keeps its layers, the second moves and the third moves without a question.
        if (offLayer && !moveLayers)
            moveLayers = Ask(GROUP_TEXT_ASK_LAYERS);
        if (offLayer && moveLayers) {
            for (EntData* m : members) {
                m->Undo(UNDO_FLAG, UNDO_FLAG_LAYER);
                m->SetLayer(g->GetLayer(), m);
            }
        }
        g->Undo(UNDO_FLAG, UNDO_FLAG_DELETE);
        gSelect->DeselectEntity(g, 1, true, true);
        // Released before they are selected: a member drawn through its group
        // is not visible, and the selection takes visible entities only.
        for (EntData* m : members) {
            GroupClass::ReleaseMember(m);
            link_Unlink(m, g);
            undo_SaveUngroup(g, m);
            gSelect->Select(m, false, 1, true);
        }
        // Comes after the members are unlinked, so these calls meet only the links left over, such
        // as those to dependents.
        link_DeleteLinked(g, 0, 0);
        link_RemoveAll(g, 0, 0);
    }
    if (command) {
        // Closes the undo list before the selection update ends; left to the destructor, that
        // order would be reversed.
        command.reset();
        gSelect->BeginEndUpdate(2);
    }
}

void Lock() {
    if (NothingSelected())
        return;
    Command command(GROUP_TEXT_LOCK);
    for (EntData* e : VisibleSelected()) {
        e->Undo(UNDO_FLAGS, 0);
        // On a group this also covers its members, since group_LockedByGroup reads the flag from
        // every owning group.
        e->Flags().pickLock = 1;
        gSelect->DeselectEntity(e, 0, true, true);
    }
}

void Unlock() {
    if (gSelect == nullptr)
        return;
    // Changed on a copy, so later picks through CurrentRequest do not start admitting locked
    // entities.
    PickRequest request = CurrentRequest;
    request.includeLocked = 1;
    ShowStatus(1, GROUP_TEXT_UNLOCK_PROMPT);
    if (pick_PickEntities(*gSelect, request, false)) {
        Command command(GROUP_TEXT_UNLOCK);
        // Works on the visible selection as it stands after the pick; a pick that returns false
        // opens no undo command.
        for (EntData* e : VisibleSelected()) {
            e->Undo(UNDO_FLAGS, 0);
            e->Flags().pickLock = 0;
        }
    }
    status_Port().ui_ShowStatus(5, 0, "");
}

}  // namespace

void group_MenuCommand(int16_t item) {
    switch (item) {
        case GROUP_ITEM_GROUP:
            GroupSelection();
            break;
        case GROUP_ITEM_UNGROUP:
            Ungroup();
            break;
        case GROUP_ITEM_LOCK:
            Lock();
            break;
        case GROUP_ITEM_UNLOCK:
            Unlock();
            break;
        default:
            break;
    }
}
