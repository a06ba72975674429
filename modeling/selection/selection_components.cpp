// Sub-element records turned into records of their component entities, for
// tools that work on whole entities, and the ids of an entity's records (see
// selection.h).
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"

namespace {

// A record of a component entity as a whole.
PickResult ComponentRecord(EntData* entity, bool firstOfRecord) {
    PickResult record;
    record.entity = entity;
    record.kind = PICK_KIND_SEGMENT;
    if (firstOfRecord)
        record.ids.push_back(0);
    return record;
}

}  // namespace

bool Selection::ExpandToComponents(int32_t type) {
    if (type != ENT_SOLID && type != ENT_ASURF && type != ENT_GROUP)
        return true;
    Compact();
    Index();
    SelectionModel& model = selection_Model();
    bool complete = true;
    const auto existing = static_cast<uint32_t>(live_);
    std::vector<EntData*> sources;
    for (uint32_t slot = 0; slot < existing; ++slot) {
        EntData* entity = records_[slot].entity;
        if (entity == nullptr || entity->Type() != type)
            continue;
        const uint8_t kind = records_[slot].kind;
        std::vector<EntData*> components;
        if (type == ENT_GROUP) {
            std::vector<EntData*> members;
            model.GroupMembers(*entity, &members);
            for (EntData* member : members) {
                if (member != nullptr && member->Category() == 1)
                    components.push_back(member);
            }
        } else if (kind == PICK_KIND_EDGE || (type == ENT_ASURF && kind == PICK_KIND_SEGMENT)) {
            for (int32_t id : records_[slot].ids) {
                if (EntData* edge = model.EdgeEntity(*entity, id))
                    components.push_back(edge);
            }
        }
        if (components.empty())
            continue;
        // The first component takes the record over in place.
        IndexRemove(entity, slot);
        ComponentRecord(components.front(), true).CopyTo(records_[slot]);
        IndexAdd(components.front(), slot);
        components.front()->Flags().SetSelected(1);
        sources.push_back(entity);
        for (size_t i = 1; i < components.size(); ++i) {
            // Room is made before each append, so no component is dropped
            // while the set can still grow.
            if ((live_ >= capacity_ - 2 && !Grow()) || !Append(ComponentRecord(components[i], false))) {
                complete = false;
                break;
            }
            components[i]->Flags().SetSelected(1);
        }
    }
    // A source left without records is no longer selected itself; its
    // components are.
    for (EntData* source : sources) {
        if (!Index().Contains(source))
            source->Flags().SetSelected(0);
    }
    GrowIfNearlyFull();
    return complete;
}

bool Selection::SplitSubRecords() {
    Compact();
    bool complete = true;
    const auto existing = static_cast<uint32_t>(live_);
    for (uint32_t slot = 0; slot < existing && complete; ++slot) {
        const std::vector<int32_t> ids = records_[slot].ids;
        for (size_t i = 1; i < ids.size(); ++i) {
            PickResult part;
            part.entity = records_[slot].entity;
            part.kind = records_[slot].kind;
            part.ids.push_back(ids[i]);
            if (i < static_cast<size_t>(PICK_POINTS))
                part.SetPoint(0, records_[slot].Point(static_cast<int>(i)));
            if ((live_ >= capacity_ - 2 && !Grow()) || !Append(part)) {
                complete = false;
                break;
            }
        }
    }
    GrowIfNearlyFull();
    return complete;
}

int32_t Selection::CollectSelectedIds(const EntData* entity, std::vector<int32_t>* list) {
    std::vector<uint32_t> slots;
    if (entity == nullptr || !Index().Slots(entity, &slots))
        return 0;
    int32_t appended = 0;
    for (uint32_t slot : slots) {
        for (int32_t id : records_[slot].ids) {
            if (id <= 0)
                continue;
            if (list != nullptr)
                list->push_back(id);
            ++appended;
        }
    }
    return appended;
}
