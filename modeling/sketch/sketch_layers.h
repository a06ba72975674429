// The layers of sketches: one container layer for all sketches, inside it
// one group layer per sketch holding the sketch's geometry, constraint,
// dimension and construction layers. Creating a sketch creates them;
// entering sketch mode makes them the only visible layers with the geometry
// layer current; leaving restores the user's layers and settles which of the
// sketch's layers stay visible; leaving an emptied sketch deletes them.
#pragma once

#include <cstdint>
#include <string>

class EntData;

// String ids of the layer names (the group layers' base is SKETCH_STR_GROUP_LAYER).
inline constexpr uint32_t SKETCH_STR_CONTAINER = 6130;
inline constexpr uint32_t SKETCH_STR_GEOMETRY_LAYER = 6131;
inline constexpr uint32_t SKETCH_STR_CONSTRAINT_LAYER = 6132;
inline constexpr uint32_t SKETCH_STR_DIMENSION_LAYER = 6133;
inline constexpr uint32_t SKETCH_STR_CONSTRUCTION_LAYER = 6134;

// The text of a sketch string id, or its English form when the table has none.
std::string sketch_Text(uint32_t textId);
// "%s %d" from the text of the string id and n.
std::string sketch_LayerName(uint32_t textId, int32_t n);

struct SketchLayerIds {
    int16_t group = -1;
    int16_t geometry = -1;
    int16_t constraint = -1;
    int16_t dimension = -1;
    int16_t construction = -1;
};

// The container layer, created at the root when missing; -1 without a layer table.
int16_t sketch_LayersContainer();
// Creates a new sketch's five layers for sketch number n (a clash of the
// group name gives all five names the suffix of the next entity id);
// answers the container layer (-1 without a layer table).
int16_t sketch_CreateLayers(int32_t n, SketchLayerIds* out);

// Saves the current layer and every visible layer-tree item into the state.
void sketch_SaveLayerState();
// Makes the saved current layer current and shows it and every saved visible layer.
void sketch_RestoreLayerState();
// 1 when the layer is not in the saved visible list.
int16_t sketch_LayerWasHidden(int16_t id);
// The sketch solid's stored dimension- and constraint-layer visibility.
void sketch_StoreLayerVisibility(EntData* sketch);
void sketch_ApplyLayerVisibility(EntData* sketch);
// Shows only the sketch's layers (the container, its group, geometry and,
// by rule, constraint and dimension layers) and makes the geometry layer current.
void sketch_IsolateLayers();
// Hides the group layers of sketches 1, 2, ... (up to the first missing
// number) other than `group`.
void sketch_HideOtherGroups(int16_t group);
// Makes an existing sketch ready to be entered: the state reset, its layer
// ids and base body loaded, the plane surface locked, the layers saved and
// isolated.
void sketch_PrepareEdit(EntData* sketch);
// The layer steps of leaving (the stored visibility, the restored layers,
// the locks cleared, the sketch's layers settled); with deleteLayers the
// sketch's five layers are deleted.
void sketch_LeaveLayers(EntData* sketch, bool deleteLayers);
// The layer steps of creating a new sketch: the layers made and put into the
// state and the sketch solid, the other groups hidden, the sketch's entities
// put on its group layer. `showConstraints` is the show-constraint-layer preference.
void sketch_NewSketchLayers(EntData* sketch, EntData* planeSurface, bool showConstraints);
