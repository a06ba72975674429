// The Feature Tree's context menu: its entries by the kind of the row's
// entity and the row's place in the tree, and the commands it runs. The
// history and input commands belong to their own module, which installs
// them here; an entry whose command is not installed is not offered.
// Whatever is chosen, the selection tool is current afterwards.
#pragma once

#include <cstdint>
#include <vector>

class EntData;
class kelDEObjsTreeItem;

// The popup's base: its items carry the command numbers.
inline constexpr int32_t FEATURETREE_MENU_BASE = 30;

// The command numbers.
enum FeatureTreeCommand : int16_t {
    FT_CMD_SEPARATOR = 0,
    FT_CMD_RENAME = 1,
    FT_CMD_SUPPRESS = 3,
    FT_CMD_MOVE_FEATURE = 4,
    FT_CMD_MOVE_HOLE = 5,
    FT_CMD_DELETE = 6,
    FT_CMD_PROPERTIES = 7,
    FT_CMD_REGENERATE = 9,
    FT_CMD_REPLACE_PROFILE = 12,
    FT_CMD_INSERT_SECTION = 13,
    FT_CMD_REMOVE_SECTION = 14,
    FT_CMD_EDIT_SKETCH = 15,
    FT_CMD_ADD_TO_LIBRARY = 18,
    FT_CMD_EDIT_MATERIAL = 19,
    FT_CMD_REFRESH = 20,
    FT_CMD_ADD_CURVES = 22,
    FT_CMD_REPLACE_CURVES = 23,
    FT_CMD_ADD_HOLE_POINTS = 24,
    FT_CMD_REMOVE_HOLE_POINT = 25,
    FT_CMD_REPLACE_HOLE_POINT = 26,
};

// One entry: a command and its label's text id (a separator has neither).
struct FeatureTreeMenuEntry {
    int16_t command = FT_CMD_SEPARATOR;
    uint32_t label = 0;
    bool operator==(const FeatureTreeMenuEntry& other) const {
        return command == other.command && label == other.label;
    }
};

// A command installed from outside: the row, its entity and the entity of the
// row above it (null at the top level); its result.
using FeatureTreeCommandFn = int16_t (*)(kelDEObjsTreeItem* item, EntData* entity, EntData* above);
void FeatureTree_SetCommand(int16_t command, FeatureTreeCommandFn function);
bool FeatureTree_HasCommand(int16_t command);

// Every entry the menu has for the entity under the entity above, installed or not.
std::vector<FeatureTreeMenuEntry> FeatureTree_MenuEntries(EntData* entity, EntData* above);
// The entries offered: those whose command runs, without empty separators.
std::vector<FeatureTreeMenuEntry> FeatureTree_OfferedEntries(EntData* entity, EntData* above);
// The kind-specific entries; each answers whether a separator follows them.
bool FeatureTree_AddCurveEntries(EntData* entity, std::vector<FeatureTreeMenuEntry>* menu, EntData* above);
bool FeatureTree_AddSolidEntries(EntData* solid, std::vector<FeatureTreeMenuEntry>* menu);
bool FeatureTree_AddSurfaceEntries(EntData* surface, std::vector<FeatureTreeMenuEntry>* menu);
bool FeatureTree_SurfaceTakesCurves(const EntData* surface);

// The context handler of every entity row: shows the menu at the screen
// point and runs the choice; the command's result, or 0.
int16_t FeatureTree_OnContextClick(kelDEObjsTreeItem* item, int16_t x, int16_t y);
// Runs one command on the row (the menu's dispatch, also for tests).
int16_t FeatureTree_RunCommand(kelDEObjsTreeItem* item, int16_t command);
// The Edit Object window on the entity alone; 0 while a call runs already.
int16_t FeatureTree_ShowProperties(EntData* entity);
