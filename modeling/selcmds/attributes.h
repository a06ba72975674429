// Attribute commands on the selection: the default pen's colour, its line
// settings or the default fill colour applied to every selected entity, the
// layer (Change Layer), the display mode and faceting resolution (Object
// Resolution) and the display of defining points. Each is one undoable
// command, opened only when something is about to change.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/appstate/pen.h"

class EntData;

// What attr_ApplyPenToSelection applies.
inline constexpr int16_t ATTR_COLOR = 0;
inline constexpr int16_t ATTR_LINE = 2;
inline constexpr int16_t ATTR_FILL = 3;

// The values an apply hands out: the pen (its colour, weight, pattern and
// pattern scale) and the fill colour, and the command's name.
struct AttrValues {
    LineFont pen;
    Color8 fill;
    uint32_t undoName = 0;
};

// The default pen and fill, named by the kind's own command name (893 colour,
// 895 line settings, 896 fill colour).
AttrValues attr_DefaultValues(int16_t what);
// With a visible selected entity in the model list: one command, the value
// applied to the selection, the number changed. 0 at once when nothing is
// selected (the caller then changes the default instead). For ATTR_LINE,
// flags[0] pattern, flags[1] weight, flags[2] pattern scale (null: all three).
int32_t attr_ApplyPenToSelection(int16_t what, const int16_t* flags);
int32_t attr_ApplyPenToSelection(int16_t what, const int16_t* flags, const AttrValues& values);
// The per-entity step inside the caller's command; the count.
int32_t attr_ApplyPenWorker(int16_t what, const int16_t* flags, const AttrValues& values);

// Every selected entity goes to the layer: the number moved (0 for a layer
// the table does not have, or when every one is there already: no command).
// A hidden target layer takes the moved entities out of the selection.
int32_t layer_MoveSelectionToLayer(int16_t layer);
// The Edit menu's Change Layer: the dialog (title 3464) on the selection's layer.
void layer_ChangeLayerCommand();
// The Change Layer dialog for the caller's entities, then one command.
void layer_ChangeLayerOfList(std::vector<EntData*> entities);
// The layer of the first selected entity, else the table's current layer.
int16_t layer_DefaultForSelection();

// Object Resolution over the selection (the dialog through the services).
void res_ObjectResolutionCommand();
// 1 for a curve (1), solid (4), polygon (7) or kernel surface (15), with the
// category written out; else 0.
int16_t res_Classify(const EntData* entity, int32_t* category);

// Defining points: every visible selected entity takes the opposite of the
// first one's state; with nothing selected the default for new entities flips.
void defpts_ToggleCommand();
// Bit 0 of the first selected visible entity's display options, else the default.
bool defpts_SelectionState();
// The check mark of Edit item 19: from the selection (1) or the default.
void defpts_UpdateCheck(int16_t fromSelection);
