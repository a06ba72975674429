// Construction lines through a point: the horizontal or vertical (the active
// work plane's X or Y axis) auxiliary lines on the layer "Construction",
// spanning the current view. A mouse gesture places one through the point
// under it at once; the menu command lets one follow the cursor until a
// click places it. Each is one undo command; the layer is made when it is
// missing, in the same command.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class DrawCommand;
class LineClass;

inline constexpr const char* LINE_CONSTRUCTION_LAYER = "Construction";
// The modes of the gesture command and the items of the menu command.
inline constexpr int16_t LINE_AXIS_HORIZONTAL = 1;
inline constexpr int16_t LINE_AXIS_VERTICAL = 2;
inline constexpr int16_t LINE_MENU_HORIZONTAL = 2;
inline constexpr int16_t LINE_MENU_VERTICAL = 3;

// The gesture's command: mode 1 horizontal, 2 vertical, through the snapped
// point under the screen point; the line goes to the head of the model list.
void line_ConstructionAtScreenPoint(int16_t mode, int16_t x, int16_t y);
// The menu command (menu 166, item 2 horizontal, 3 vertical); a second start
// while it runs, or a start without a drawing window, returns at once.
// Answers 1 when a line was placed.
int16_t line_DragConstructionLine(int16_t item);
// A new construction line, in no list.
LineClass* line_NewConstructionLine();
// The two points of a line through points[0] spanning the view: mode 2
// along the work plane's X axis, 3 along its Y axis.
void line_SpanView(Pt3D points[2], int16_t mode);
// The layer "Construction", made (and recorded in the command) when missing;
// -1 without a layer table.
int16_t line_ConstructionLayer(DrawCommand* command);
