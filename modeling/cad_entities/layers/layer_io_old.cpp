// The fixed layer table of save generations 5 and older: 256 slots, the layer
// of an entity stored as its slot number. Writing prepares the slots and the
// id -> slot map from the tree without touching any entity; reading adds the
// named slots to the table and maps slot numbers to the new ids.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/layers/layer_io_internal.h"
#include "modeling/ports/beep_port.h"

namespace {

// A slot name's stored length counts its terminating zero and is a Short.
constexpr int kMaxNameBytes = 32767;
constexpr int kLastLayerSlot = 254;  // slot 255 holds a system layer

bool IsBinary(signed char mode) {
    return mode == FIO_MODE_BINARY_DOC || mode == FIO_MODE_BINARY;
}

}  // namespace

int16_t LayerOldTable::FileLayerOf(int16_t layer) const {
    int16_t slot = layer;
    return slots.Find(layer, &slot) ? slot : layer;
}

LayerOldTable layer_PrepareOldTable(const LayerClass& table, bool beepForUnmapped) {
    LayerOldTable old;
    std::fill(std::begin(old.freeSlot), std::end(old.freeSlot), uint8_t{1});
    std::fill(std::begin(old.colorIndex), std::end(old.colorIndex), uint8_t{255});
    int16_t next = 0;
    for (int16_t id = table.GetFirst(LAYER_ALL_KINDS, 1, -1); id != -1;
         id = table.GetNext(id, LAYER_ALL_KINDS, 1, -1)) {
        const LayerItem* item = table.GetItem(id);
        if (item->Kind() != LAYER_KIND_LAYER) {
            old.slots.Add(id, LAYER_OLD_SYSTEM_SLOT);
            continue;
        }
        if (next >= LAYER_OLD_USABLE_SLOTS) {
            // No room: the layer shares the one slot that stays unused.
            old.slots.Add(id, LAYER_OLD_USABLE_SLOTS);
            continue;
        }
        const int j = next++;
        old.visible[j] = table.IsVisible(id) != 0 ? 1 : 0;
        old.freeSlot[j] = 0;
        old.locked[j] = table.IsLocked(id) != 0 ? 1 : 0;
        int index = 255;
        if (table.HasColorOverride(id) != 0)
            table.GetColorIndex(id, &index);
        old.colorIndex[j] = static_cast<uint8_t>(index >= 0 && index <= 255 ? index : 255);
        old.names[j] = table.GetPath(id, '\\');
        if (old.names[j].size() >= static_cast<std::size_t>(kMaxNameBytes))
            old.names[j].resize(kMaxNameBytes - 1);
        old.slots.Add(id, static_cast<int16_t>(j));
    }
    int16_t currentSlot = 0;
    if (table.GetCurrentIndex() >= 0 && old.slots.Find(table.GetCurrentIndex(), &currentSlot) &&
        currentSlot < LAYER_OLD_SLOTS)
        old.currentSlot = currentSlot;
    if (beepForUnmapped) {
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            const EntData* entity = e->GetEntity();
            if (entity == nullptr || old.slots.Find(entity->GetLayer(), nullptr))
                continue;
            if (entity->Flags().deleteState == ENT_LIVE && entity->Flags().hiddenState == 0) {
                beep_Port().win_Beep();
                break;
            }
        }
    }
    return old;
}

bool layer_WriteOldTable(const LayerOldTable& old, FILE* stream, signed char mode) {
    if (stream == nullptr)
        return false;
    FIO_WriteChar(stream, mode, 0);
    FIO_WriteChar(stream, mode, 0);
    FIO_WriteShort(stream, mode, old.currentSlot);
    FIO_WriteShort(stream, mode, 0);
    FIO_WriteShort(stream, mode, 0);
    for (uint8_t v : old.visible)
        FIO_WriteChar(stream, mode, v);
    for (uint8_t v : old.freeSlot)
        FIO_WriteChar(stream, mode, v);
    for (const std::string& name : old.names)
        FIO_WriteHex(stream, mode, name.empty() ? 0 : 1);
    for (uint8_t v : old.locked)
        FIO_WriteChar(stream, mode, v);
    for (uint8_t v : old.colorIndex)
        FIO_WriteChar(stream, mode, v);
    for (const std::string& name : old.names) {
        const int16_t n = name.empty() ? 0 : static_cast<int16_t>(name.size() + 1);
        FIO_WriteShort(stream, mode, n);
        if (n > 0)
            FIO_WriteBytes(stream, mode, name.c_str(), static_cast<std::size_t>(n));
    }
    return !FIO_Failed(stream);
}

bool layer_ReadOldTable(LayerClass& table, FILE* stream, signed char mode, bool merge, int16_t targetParent,
                        IdMapper& mapper, int16_t* storedCurrent, LayerReadReport* report) {
    std::string* error = report != nullptr ? &report->error : nullptr;
    (void)FIO_ReadChar(stream, mode);
    const int16_t currentSlot = FIO_ReadShort(stream, mode);
    (void)FIO_ReadShort(stream, mode);
    (void)FIO_ReadShort(stream, mode);
    uint8_t visible[LAYER_OLD_SLOTS], locked[LAYER_OLD_SLOTS], color[LAYER_OLD_SLOTS];
    uint32_t named[LAYER_OLD_SLOTS];
    for (uint8_t& v : visible)
        v = FIO_ReadChar(stream, mode);
    for (int i = 0; i < LAYER_OLD_SLOTS; ++i)
        (void)FIO_ReadChar(stream, mode);  // free flags
    for (uint32_t& v : named)
        v = FIO_ReadHex(stream, mode);
    for (uint8_t& v : locked)
        v = FIO_ReadChar(stream, mode);
    for (uint8_t& v : color)
        v = FIO_ReadChar(stream, mode);
    if (FIO_Failed(stream))
        return layer_Fail(error, "Layer table: the old layer table is cut short");

    std::vector<char> buffer;
    std::unordered_set<int16_t> taken;  // the items given to slots so far
    for (int i = 0; i < LAYER_OLD_SLOTS; ++i) {
        const int16_t n = FIO_ReadShort(stream, mode);
        if (FIO_Failed(stream) || n < 0)
            return layer_Fail(error, "Layer table: a layer name of the old table is damaged");
        std::string name;
        if (n > 0) {
            buffer.assign(static_cast<std::size_t>(n) + 1, '\0');
            const long got = FIO_ReadBytes(stream, mode, buffer.data(), static_cast<std::size_t>(n));
            if (got < 0 || FIO_Failed(stream) || (IsBinary(mode) && got != n))
                return layer_Fail(error, "Layer table: a layer name of the old table is damaged");
            name.assign(buffer.data());  // up to its terminating zero
        }
        if (named[i] == 0)
            continue;
        // An item of the table before the read stands for the first slot of its
        // name; a later slot of the same name, or one without a name, gets an
        // item of its own, so that every slot keeps its own switches.
        int16_t id = -1;
        if (!merge && !name.empty())
            id = table.FindItem(name.c_str(), LAYER_ALL_KINDS, 1, -1);
        if (id != -1 && taken.count(id) != 0)
            id = -1;
        if (id == -1) {
            const uint32_t kind = i <= kLastLayerSlot ? LAYER_KIND_LAYER : LAYER_KIND_SYSTEM;
            id =
                table.AddItemAsRead(kind, name.empty() ? nullptr : name.c_str(), targetParent, 0, nullptr, 0);
        }
        if (id <= 0)
            return layer_Fail(error, "Layer table: a layer of the old table cannot be added");
        taken.insert(id);
        table.SetFlags(id, visible[i] != 0 ? 1 : 0, LAYER_VISIBLE);
        table.SetFlags(id, locked[i] != 0 ? 1 : 0, LAYER_LOCKED);
        table.SetColorIndex(id, color[i]);
        mapper.Add(static_cast<int16_t>(i), id);
        if (report != nullptr)
            ++report->itemsRead;
    }
    if (storedCurrent != nullptr)
        *storedCurrent = currentSlot;
    return true;
}
