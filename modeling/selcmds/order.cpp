// Draw order of the selection (see order.h).
//
// The moves to the front and back run in one pass over the model list, each
// selected element relinked as the walk reaches it, which gives the result of
// moving them one by one from the head without searching the list again for
// each.
#include "modeling/selcmds/order.h"

#include <utility>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/selcmds/selcmd_services.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr uint32_t kTextSelectFirst = 696;
// The Order menu's texts, which name the commands: Bring to Front, Send to
// Back, Bring Forward, Send Backward.
constexpr uint32_t kTextToFront = 1850;
constexpr uint32_t kTextToBack = 1851;
constexpr uint32_t kTextForward = 1852;
constexpr uint32_t kTextBackward = 1853;

EntListElement* ElementOf(EntData* entity) {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (e->GetEntity() == entity)
            return e;
    return nullptr;
}

// The command names by mode (1 to 4).
constexpr uint32_t kNames[5] = {kTextToBack, kTextForward, kTextToFront, kTextBackward, kTextToBack};

// The first element whose entity's selected byte is non-zero (any) or exactly 1.
EntListElement* FirstSelected() {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (e->GetEntity() != nullptr && e->GetEntity()->Flags().selected != 0)
            return e;
    return nullptr;
}

// Moves every selected entity not yet placed to the back (the head, in the
// reverse of their order) or to the front (the tail, in their order) in one
// walk of the model list, and gives the order before the moves for the undo
// record (empty when nothing moved). Each element moves as the walk reaches
// it, while it and its neighbours are fresh in the cache: a second pass over
// the moved elements would read them from memory again. Moved elements are
// never met again: the head lies behind the walk, and the walk ends at the
// element that was the tail before it began.
std::vector<EntData*> MoveUnplaced(bool toBack) {
    std::vector<EntData*> order;
    bool moved = false;
    EntListElement* const last = EntListClass::GetTail(ModelList);
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr;) {
        EntListElement* const next = e == last ? nullptr : e->Next();
        EntData* entity = e->GetEntity();
        order.push_back(entity);
        if (entity != nullptr && entity->Flags().selected == 1) {
            entity->Flags().selected = ORDER_PLACED;
            moved = true;
            if (toBack)
                ModelList->MoveToHead(e);
            else
                ModelList->MoveToTail(e);
        }
        e = next;
    }
    if (!moved)
        order.clear();
    return order;
}

// Opens the command and records the order before the first change.
class OrderCommand {
  public:
    explicit OrderCommand(int16_t mode)
        : name_(selcmd_Services().Text(kNames[mode >= ORDER_FORWARD && mode <= ORDER_TO_BACK ? mode : 0])) {}
    ~OrderCommand() {
        if (opened_ && undo_GetCurrent() != nullptr)
            undo_GetCurrent()->CloseList();
    }
    OrderCommand(const OrderCommand&) = delete;
    OrderCommand& operator=(const OrderCommand&) = delete;
    void BeforeChange(std::vector<EntData*>&& order = {}) {
        if (opened_)
            return;
        opened_ = true;
        if (UndoList* history = undo_GetCurrent(); history != nullptr && history->InitList(name_.c_str(), 1))
            undo_SaveListOrder(std::move(order));
    }

  private:
    std::string name_;
    bool opened_ = false;
};

}  // namespace

int16_t order_ModeOfItem(int16_t item) {
    switch (item) {
        case 1:
            return ORDER_TO_FRONT;
        case 2:
            return ORDER_TO_BACK;
        case 3:
            return ORDER_FORWARD;
        case 4:
            return ORDER_BACKWARD;
        default:
            return 0;
    }
}

void order_Command(int16_t mode) {
    bool any = false;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr && !any; e = e->Next())
        any =
            e->GetEntity() != nullptr && e->GetEntity()->Flags().selected != 0 && e->GetEntity()->IsVisible();
    if (!any) {
        selcmd_Services().Status(selcmd_Services().Text(kTextSelectFirst));
        return;
    }
    order_Apply(mode);
}

void order_Apply(int16_t mode) {
    if (ModelList != nullptr) {
        OrderCommand command(mode);
        switch (mode) {
            case ORDER_FORWARD:
                if (EntListElement* e = FirstSelected(); e != nullptr && e->Next() != nullptr) {
                    command.BeforeChange();
                    ModelList->SwapWithNext(e);
                }
                break;
            case ORDER_BACKWARD:
                if (EntListElement* e = FirstSelected(); e != nullptr && e->Prev() != nullptr) {
                    command.BeforeChange();
                    ModelList->SwapWithNext(e->Prev());
                }
                break;
            case ORDER_TO_FRONT:
            case ORDER_TO_BACK: {
                // The order is recorded after the moves, as it was before them.
                std::vector<EntData*> order = MoveUnplaced(mode == ORDER_TO_BACK);
                if (!order.empty())
                    command.BeforeChange(std::move(order));
                break;
            }
            default:
                break;
        }
    }
    selcmd_Services().RedrawActive();
}

void order_MoveToTail(EntData* entity) {
    if (ModelList != nullptr)
        ModelList->MoveToTail(ElementOf(entity));
}

void order_MoveToHead(EntData* entity) {
    if (ModelList != nullptr)
        ModelList->MoveToHead(ElementOf(entity));
}

void order_MoveBack(EntData* entity) {
    EntListElement* e = ElementOf(entity);
    if (ModelList != nullptr && e != nullptr && e->Prev() != nullptr)
        ModelList->SwapWithNext(e->Prev());
}

void order_MoveForward(EntData* entity) {
    if (ModelList != nullptr)
        ModelList->SwapWithNext(ElementOf(entity));
}
