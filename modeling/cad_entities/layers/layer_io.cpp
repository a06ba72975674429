// The "LayerClass" and "LayerItem" records: writing the tree in walk order and
// reading it back into a table, without recursion (a file may nest items as
// deep as it likes), then handing the id map to the placement step.
#include "modeling/cad_entities/layers/layer_io.h"

#include <unordered_set>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/layers/layer_io_internal.h"

namespace {

constexpr unsigned char kNewTableMarker = 255;

}  // namespace

bool layer_Fail(std::string* error, const char* message) {
    if (error != nullptr && error->empty())
        *error = message;
    LOGGER_Error(message, __FILE__, __LINE__);
    return false;
}

bool IdMapper::Find(int16_t fileId, int16_t* tableId) const {
    auto it = map_.find(fileId);
    if (it == map_.end())
        return false;
    if (tableId != nullptr)
        *tableId = it->second;
    return true;
}

int16_t layer_ItemVersionFor(int generation) {
    return generation >= 9 ? 4 : 1;
}

bool layer_WriteItem(FILE* stream, signed char mode, const LayerItem& item, int generation) {
    if (stream == nullptr)
        return false;
    const int16_t version = layer_ItemVersionFor(generation);
    FIO_WriteRecordStart(stream, mode, "LayerItem");
    FIO_WriteShort(stream, mode, version);
    FIO_WriteStdString(stream, mode, item.hasName ? item.name : std::string());
    FIO_WriteLong(stream, mode, item.id);
    // The tree links: only whether each is present.
    FIO_WriteHex(stream, mode, item.parent != nullptr ? 1 : 0);
    FIO_WriteHex(stream, mode, item.prev != nullptr ? 1 : 0);
    FIO_WriteHex(stream, mode, item.next != nullptr ? 1 : 0);
    FIO_WriteHex(stream, mode, item.firstChild != nullptr ? 1 : 0);
    item.color.Write(stream, mode);
    FIO_WriteRecordStart(stream, mode, "kelBitField");
    FIO_WriteShort(stream, mode, 1);
    FIO_WriteLong(stream, mode, static_cast<int32_t>(item.flags));
    FIO_WriteRecordEnd(stream, mode);
    FIO_WriteStdString(stream, mode, item.text2);
    if (version >= 2)
        item.pen.Write(stream, mode, generation);
    if (version >= 3)
        FIO_WriteBool(stream, mode, item.penFlag != 0);
    if (version >= 4)
        FIO_WriteShort(stream, mode, item.inherited);
    FIO_WriteRecordEnd(stream, mode);
    return !FIO_Failed(stream);
}

bool layer_ReadItem(FILE* stream, signed char mode, LayerItemRecord* out, std::string* error) {
    LayerItemRecord r;
    FIO_ReadRecordStart(stream, mode);
    r.version = FIO_ReadShort(stream, mode);
    if (FIO_Failed(stream))
        return layer_Fail(error, "Layer table: a layer record is cut short");
    if (r.version <= 0)
        return layer_Fail(error, "Layer table: a layer record has no valid version");
    r.name = FIO_ReadStdString(stream, mode);
    r.id = FIO_ReadLong(stream, mode);
    r.hasParent = FIO_ReadHex(stream, mode) != 0;
    r.hasPrev = FIO_ReadHex(stream, mode) != 0;
    r.hasNext = FIO_ReadHex(stream, mode) != 0;
    r.hasFirstChild = FIO_ReadHex(stream, mode) != 0;
    r.color.Read(stream, mode);
    FIO_ReadRecordStart(stream, mode);
    const int16_t bitsVersion = FIO_ReadShort(stream, mode);
    if (bitsVersion == 1) {
        r.flags = static_cast<uint32_t>(FIO_ReadLong(stream, mode));
    } else {
        r.flags = LAYER_VISIBLE | LAYER_SELECTABLE;
    }
    FIO_ReadRecordEnd(stream, mode);
    r.text2 = FIO_ReadStdString(stream, mode);
    if (r.version >= 2)
        r.pen.Read(stream, mode, 8);
    if (r.version >= 3)
        r.penFlag = FIO_ReadBool(stream, mode);
    if (r.version >= 4)
        r.inherited = static_cast<uint8_t>(FIO_ReadShort(stream, mode));
    FIO_ReadRecordEnd(stream, mode);
    if (FIO_Failed(stream))
        return layer_Fail(error, "Layer table: a layer record is damaged");
    if (out != nullptr)
        *out = std::move(r);
    return true;
}

bool layer_WriteTable(const LayerClass& table, FILE* stream, signed char mode, int generation) {
    if (stream == nullptr)
        return false;
    const int16_t first = table.GetFirst(LAYER_ALL_KINDS, 1, -1);
    FIO_WriteChar(stream, mode, kNewTableMarker);
    FIO_WriteRecordStart(stream, mode, "LayerClass");
    if (first == -1) {
        // A reader takes at least one item after the header fields; a tree
        // without items is stored as the record of version 0, which holds none.
        FIO_WriteShort(stream, mode, 0);
        FIO_WriteRecordEnd(stream, mode);
        return !FIO_Failed(stream);
    }
    const int16_t version = generation >= 9 ? 2 : 1;
    FIO_WriteShort(stream, mode, version);
    FIO_WriteLong(stream, mode, table.GetCurrentIndex());
    if (version >= 2)
        FIO_WriteLong(stream, mode, table.GetDimensionLayer());
    // Walk order is the order of the records: an item, its subtree, its next siblings.
    for (int16_t id = first; id != -1 && !FIO_Failed(stream);
         id = table.GetNext(id, LAYER_ALL_KINDS, 1, -1)) {
        if (const LayerItem* item = table.GetItem(id))
            layer_WriteItem(stream, mode, *item, generation);
    }
    FIO_WriteRecordEnd(stream, mode);
    return !FIO_Failed(stream);
}

namespace {

// Adds one read item under parent; its table id, or -1. An item of the same
// kind and name that the table held before the read (a default layer of a new
// document) stands for the first record of that name under the parent; every
// other record gets an item of its own, named as in the file or not at all,
// so that two records never share one item. `taken` holds the items the read
// has given to records so far.
int16_t AddReadItem(LayerClass& table, const LayerItemRecord& r, int16_t parent,
                    std::unordered_set<int16_t>& taken) {
    uint32_t kind = r.flags & LAYER_KIND_MASK;
    // A record without kind (an unreadable flag record) cannot be a second
    // root: it becomes a plain layer.
    if (kind == LAYER_KIND_ROOT)
        kind = LAYER_KIND_LAYER;
    const LineFont* pen = r.version >= 2 ? &r.pen : nullptr;
    const char* name = r.name.empty() ? nullptr : r.name.c_str();
    int16_t id = table.FindItem(name, static_cast<int>(kind), 0, parent);
    if (id != -1 && taken.count(id) != 0)
        id = -1;
    if (id == -1) {
        id = table.AddItemAsRead(kind, name, parent, r.penFlag ? 1 : 0, pen, r.inherited);
    } else if (LayerItem* reused = table.GetItem(id); reused != nullptr && pen != nullptr) {
        reused->pen = *pen;
        reused->penFlag = r.penFlag ? 1 : 0;
    }
    LayerItem* item = table.GetItem(id);
    if (item == nullptr)
        return -1;
    taken.insert(id);
    item->color = r.color;
    // The current bit stays with the table's current layer only.
    const uint32_t current = id == table.GetCurrentIndex() ? LAYER_CURRENT : 0u;
    item->flags = (r.flags & ~(LAYER_KIND_MASK | LAYER_CURRENT)) | item->Kind() | current;
    return id;
}

// The items of the "LayerClass" record, depth first. Each level remembers
// whether the item that opened it has next siblings to read after its subtree.
bool ReadItems(LayerClass& table, FILE* stream, signed char mode, int16_t targetParent, IdMapper& mapper,
               LayerReadReport& report) {
    struct Level {
        int16_t parent;
        bool parentHasNext;
    };
    std::vector<Level> levels{{targetParent, false}};
    std::unordered_set<int16_t> taken;
    while (!levels.empty()) {
        LayerItemRecord r;
        if (!layer_ReadItem(stream, mode, &r, &report.error))
            return false;
        const int16_t id = AddReadItem(table, r, levels.back().parent, taken);
        if (id < 0)
            return layer_Fail(&report.error, "Layer table: a layer cannot be added");
        mapper.Add(static_cast<int16_t>(r.id), id);
        ++report.itemsRead;
        if (r.hasFirstChild) {
            levels.push_back({id, r.hasNext});
            continue;
        }
        if (r.hasNext)
            continue;
        // The level is complete: climb until a level whose opener has siblings.
        bool resume = false;
        while (!levels.empty() && !resume) {
            resume = levels.back().parentHasNext;
            levels.pop_back();
        }
    }
    return true;
}

int16_t Failed(LayerReadReport& report, const char* message) {
    layer_Fail(&report.error, message);
    return 0;
}

}  // namespace

int16_t layer_ReadTable(LayerClass& table, FILE* stream, signed char mode, const LayerReadOptions& options,
                        LayerReadReport* report) {
    LayerReadReport local;
    LayerReadReport& out = report != nullptr ? *report : local;
    if (stream == nullptr)
        return Failed(out, "Layer table: no stream");

    int16_t targetParent = 0;
    const bool merge = options.merge;
    if (merge) {
        const std::string name =
            options.mergeBaseName.empty()
                ? std::string()
                : table.MakeUniqueName(-1, options.mergeBaseName.c_str(), LAYER_KIND_LAYER, 0, 0, nullptr);
        targetParent = table.AddLayer(name.empty() ? nullptr : name.c_str(), 0, 0);
        if (targetParent <= 0)
            return layer_Fail(&out.error, "Layer table: the layer of the merged document cannot be added")
                       ? 1
                       : 0;
    }
    out.targetParent = targetParent;

    IdMapper mapper;
    int16_t storedCurrent = -1;
    bool place = true;
    const unsigned char marker = FIO_ReadChar(stream, mode);
    if (FIO_Failed(stream))
        return Failed(out, "Layer table: missing");
    if (marker != kNewTableMarker || options.masterVersion < 2) {
        if (!layer_ReadOldTable(table, stream, mode, merge, targetParent, mapper, &storedCurrent, &out))
            return 0;
    } else {
        FIO_ReadRecordStart(stream, mode);
        const int16_t version = FIO_ReadShort(stream, mode);
        if (FIO_Failed(stream))
            return Failed(out, "Layer table: the table record is cut short");
        if (version <= 0) {
            // An empty record: no layers stored, the entities keep their ids.
            place = false;
        } else {
            if (merge)
                mapper.Add(0, targetParent);
            storedCurrent = static_cast<int16_t>(FIO_ReadLong(stream, mode));
            int16_t storedDimension = -1;
            if (version >= 2)
                storedDimension = static_cast<int16_t>(FIO_ReadLong(stream, mode));
            if (FIO_Failed(stream))
                return Failed(out, "Layer table: the table record is cut short");
            if (!ReadItems(table, stream, mode, targetParent, mapper, out))
                return 0;
            // The dimension layer is a layer id of the file like any other.
            int16_t dimension = -1;
            if (!merge && version >= 2 && mapper.Find(storedDimension, &dimension) &&
                table.HasLayer(dimension))
                table.SetDimensionLayer(dimension);
        }
        FIO_ReadRecordEnd(stream, mode);
        if (FIO_Failed(stream))
            return Failed(out, "Layer table: the table record is damaged");
    }
    if (place)
        layer_PlaceEntities(table, mapper, storedCurrent, targetParent, options, &out);
    layer_RedrawStatus(table);
    return 1;
}
