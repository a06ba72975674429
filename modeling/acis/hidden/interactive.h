// The interactive hidden line: pictures of solids and surfaces with their hidden edges
// removed (modes 7 and 20) or dimmed (mode 8), drawn into the current view or turned
// into line entities, one per model edge.
//
// A picture gathers the bodies to show (the caller's entities, or the shown solids and
// surfaces of the model list), colours a copy of each body's edges for the picture (the
// entity's pen colour, or the selection colour for selected entities and marked faces
// and edges), meshes it with the entity's faceting parameters and asks the kernel's
// hidden line (tvk, platform/kernel/hlr/hlr.h) for the visible and hidden pieces of every
// edge as seen from the view's eye. The entities' own bodies are never changed.
//
// Pieces of one model edge are gathered into one line entity: a line that receives more
// than one piece becomes a segment-pair line (subtype 2), and its pick mark says whether
// a circle's or an ellipse's piece joined it. Lines grow without limit, and a map from
// edge id to line finds the line of an edge at once.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "modeling/cad_entities/entity/flagdata.h"

class EntData;
class KernelView;
class kelList;

// Display modes the picture understands.
inline constexpr int16_t GEI_IHL_VISIBLE = 7;          // visible pieces only
inline constexpr int16_t GEI_IHL_DIMMED = 8;           // visible pieces, and hidden ones dimmed
inline constexpr int16_t GEI_IHL_VISIBLE_OUTPUT = 20;  // visible pieces only (page output)
// The share of its colour a hidden piece keeps against the background.
inline constexpr double GEI_IHL_DIM_FACTOR = 0.2;

// Sets up the kernel's interactive hidden line on its first call in the run; later
// calls do nothing. Answers whether it had been done before.
int16_t GEI_InitInteractiveHiddenLine();

// One picture of the entities (a pointer list; null takes the shown solids and surfaces
// of the model list) seen through the view in a display mode, with the view's
// perspective camera when `perspective` is set. Without an output list the pieces are
// drawn into the current view; with one, new line entities are appended to it. The
// double and the last value are not used. 1 when the picture was computed; 0 when there
// was nothing to show, the kernel failed (reported) or a line could not be made (the
// lines made so far stay in the output list). The highlighted-edge list is empty after
// every call.
int16_t GEI_ComputeInteractiveHiddenLine(const KernelView* view, int16_t mode, double unused,
                                         int16_t perspective, kelList* entities, kelList* output,
                                         int32_t unused2);

// Colours a copy of the entity's body for a picture and puts the ids of its highlighted
// edges on the highlighted-edge list: the entity's pen colour on the body and every edge,
// the selection colour on the marked faces' edges and the marked edges (point marks of
// kinds 6 and 5, when the first mark is of one of them), or on everything when the entity
// is selected without marks. Answers 1 with *body replaced by the coloured copy; 0 for
// no body.
int16_t GEI_ColorHiddenLineBody(EntData* entity, tvk::BodyPtr* body);

// The edge ids of the picture being made whose pieces draw highlighted.
const std::vector<tvk::Id>& GEI_HighlightedEdgeIds();
void GEI_ClearHighlightedEdges();

// A hidden piece's colour: each channel of the background moved towards the colour by
// GEI_IHL_DIM_FACTOR, truncated.
Color8 GEI_DimmedColor(const Color8& color, const Color8& background);
