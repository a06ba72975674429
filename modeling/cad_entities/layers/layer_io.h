// The layer table in the native document: the "LayerClass" record with one
// "LayerItem" record per item of the tree (save generations 6 and later), the
// fixed table of 256 slots of generations 5 and older, and the reading of both,
// which adds the file's items to a table, maps the file's layer ids to the ids
// the items receive (IdMapper) and moves the entities of the read onto them,
// also when the file is merged into an open document.
//
// Nothing in memory changes while a table is written: a save for an old
// generation prepares a map from layer ids to slot numbers that the document
// writer applies to each entity's header record as it writes it. The tree
// links of an item are written as 0 or 1, never as addresses.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "modeling/cad_entities/entity/flagdata.h"

class EntData;
class LayerClass;
class LayerItem;

// String ids of the read: the lost-layer group and the layer made when a file
// leaves no layer to make current.
inline constexpr uint32_t LAYER_STR_LOST = 745;
inline constexpr uint32_t LAYER_STR_NEW_CURRENT = 3001;

// The slot number that system layers and items of the fourth kind carry in an
// old table, and the one slot that layers beyond the table's room share.
inline constexpr int16_t LAYER_OLD_SYSTEM_SLOT = 30000;
inline constexpr int LAYER_OLD_SLOTS = 256;
inline constexpr int LAYER_OLD_USABLE_SLOTS = 253;

// The pairs (id in the file, id in the table) of one read. The first pair
// added for a file id is the one found.
class IdMapper {
  public:
    void Add(int16_t fileId, int16_t tableId) { map_.emplace(fileId, tableId); }
    bool Find(int16_t fileId, int16_t* tableId) const;
    bool Empty() const { return map_.empty(); }

  private:
    std::unordered_map<int16_t, int16_t> map_;
};

// What a "LayerItem" record holds, as read; `kind` is the low byte of flags.
struct LayerItemRecord {
    int16_t version = 0;
    std::string name;
    int32_t id = 0;
    bool hasParent = false, hasPrev = false, hasNext = false, hasFirstChild = false;
    Color8 color;
    uint32_t flags = 0;
    std::string text2;
    LineFont pen;
    bool penFlag = false;
    uint8_t inherited = 0;
};

// ---- records ----

// The record version written for a save generation: 4 from generation 9, else 1.
int16_t layer_ItemVersionFor(int generation);
// One "LayerItem" record (not its children).
bool layer_WriteItem(FILE* stream, signed char mode, const LayerItem& item, int generation);
// One record; false (with *error) for a version of 0 or less or a damaged record.
bool layer_ReadItem(FILE* stream, signed char mode, LayerItemRecord* out, std::string* error);

// ---- current generations ----

// Char 255, then the "LayerClass" record with every item below the root in
// walk order. For generations 6 and later.
bool layer_WriteTable(const LayerClass& table, FILE* stream, signed char mode, int generation);

// ---- generations 5 and older ----

// The fixed table a save for an old generation writes, and the map from layer
// ids to slot numbers that the entities' headers carry in that file.
struct LayerOldTable {
    int16_t currentSlot = 0;
    uint8_t visible[LAYER_OLD_SLOTS] = {};
    uint8_t freeSlot[LAYER_OLD_SLOTS] = {};
    uint8_t locked[LAYER_OLD_SLOTS] = {};
    uint8_t colorIndex[LAYER_OLD_SLOTS] = {};
    std::string names[LAYER_OLD_SLOTS];
    IdMapper slots;  // layer id -> slot number

    // The layer number an entity on `layer` carries in the file: its slot, or
    // the id itself when the layer has none.
    int16_t FileLayerOf(int16_t layer) const;
};

// Builds the old table of a layer table. beepForUnmapped: beeps once when a
// live shown entity of the model list lies on a layer without slot.
LayerOldTable layer_PrepareOldTable(const LayerClass& table, bool beepForUnmapped = true);
bool layer_WriteOldTable(const LayerOldTable& old, FILE* stream, signed char mode);

// ---- reading ----

// Called for each sketch solid of a read (solid subtype 237) to map the layer
// ids it keeps in its own data; `map` gives the table id of a file id (0 when
// the file's table has none). The solid module installs it; none by default.
using LayerIdRemap = std::function<void(EntData& sketch, const std::function<int16_t(int16_t)>& map)>;
void layer_SetSketchLayerRemap(LayerIdRemap remap);

// What a read of the table was asked and what it found.
struct LayerReadOptions {
    EntData* lastBefore = nullptr;  // the entities after it in the model list are the read's
    int masterVersion = 5;
    bool merge = false;         // the file joins an open document
    std::string mergeBaseName;  // a merge's layers go under a new layer of this name
    bool keepLayers = true;     // false: everything goes to the current layer (template merge)
};
struct LayerReadReport {
    int32_t itemsRead = 0;
    int32_t lostEntities = 0;  // entities put on a lost-layer place
    int16_t targetParent = 0;  // the merge's new layer, or the root
    std::string error;
};

// Reads either form of the table into `table` and places the read's entities.
// 1 on success; 0 (with report->error) on a damaged table. The caller discards
// a failed read; items added before the failure stay in the table.
int16_t layer_ReadTable(LayerClass& table, FILE* stream, signed char mode, const LayerReadOptions& options,
                        LayerReadReport* report = nullptr);

// The placement step of a read (also used by tests): given the mapper filled
// from the file and the stored current layer, moves the read's entities and
// sets the current layer of an open.
void layer_PlaceEntities(LayerClass& table, const IdMapper& mapper, int16_t storedCurrent,
                         int16_t targetParent, const LayerReadOptions& options, LayerReadReport* report);
