// The harness's test tools. They exist only for tests, so that the input
// layer, the journals and the documents are exercised the way drawing tools
// and dialogs exercise them, before those exist:
//   - the two-point tool takes two points through the input layer and makes
//     a line of them in one undo command, again and again until the program
//     leaves it;
//   - the modal tool runs a modal dialog of the dialog toolkit until it is
//     closed;
//   - the edit-bar tool shows X, Y and Z of a point in the tool edit bar and,
//     for each point the user types and commits, makes a line from the origin
//     to it in one undo command, while it waits for clicks in point tracking;
//   - the input-set tool runs a modal dialog whose length set takes two
//     clicks in the drawing window, ends the dialog after that pick and makes
//     a line from (length, 0, 0) to (dx, dy, dz) as the fields show them;
//   - the entry-bar tool shows a picture button and a number field (the
//     length, 10 at start) on the data-entry bar and makes a line of each two
//     points clicked; once the picture has ended its wait, the line starts at
//     the first point and runs towards the second for the field's length;
//   - the pick tool runs the pick loop with the selection mask (clicks and
//     boxes until something is picked), then waits for points with the Shift
//     pick installed, so that Shift-clicks add to the selection;
//   - the list-pick tool lists every entity under the next click, as the
//     entity context menu will, and the curve-pick tool every curve by its
//     distance from the next point, as the corner tools will; each reports
//     what it found and then waits until the program leaves it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The tool ids the harness registers them under: ids the dispatcher has no
// loop of its own for, so that making one current runs its handler (250 and
// 251 are the colour palettes', which run the Tools palette's loop).
inline constexpr int16_t HARNESS_TOOL_TWO_POINTS = 245;
inline constexpr int16_t HARNESS_TOOL_MODAL = 246;
inline constexpr int16_t HARNESS_TOOL_EDIT_BAR = 247;
inline constexpr int16_t HARNESS_TOOL_INPUT_SET = 248;
inline constexpr int16_t HARNESS_TOOL_ENTRY_BAR = 249;
inline constexpr int16_t HARNESS_TOOL_PICK = 244;
inline constexpr int16_t HARNESS_TOOL_LIST_PICK = 243;
inline constexpr int16_t HARNESS_TOOL_CURVE_PICK = 242;
// The entry-bar tool's fields: the picture button and the length.
inline constexpr uint8_t HARNESS_BAR_PICTURE = 0;
inline constexpr uint8_t HARNESS_BAR_LENGTH = 1;
// The undo command of the two-point tool.
inline constexpr const char* HARNESS_TOOL_UNDO_NAME = "Test Line";

// One turn of each tool, until gLeaveTool is set.
void harness_TwoPointTool(int16_t subTool);
void harness_ModalTool(int16_t subTool);
void harness_EditBarTool(int16_t subTool);
void harness_InputSetTool(int16_t subTool);
void harness_EntryBarTool(int16_t subTool);
void harness_PickTool(int16_t subTool);
void harness_ListPickTool(int16_t subTool);
void harness_CurvePickTool(int16_t subTool);
// Where the list-pick and curve-pick tools report (a keyword and the rest of
// the line); null reports nothing.
void harness_SetReporter(void (*report)(const std::string& keyword, const std::string& rest));
// Registers the tools with the shell (and removes them again).
void harness_RegisterTools();
void harness_UnregisterTools();

// Where a journal clicks field `index` of a data-entry bar whose fields, in
// index order, are of the kinds given (ENTRYBAR_..., labels empty): a point
// inside the field as the bar itself lays it out, in status-window
// coordinates.
void harness_BarFieldPoint(const std::vector<uint8_t>& kinds, uint8_t index, int32_t* x, int32_t* y);

class CircleClass;
// The report values of an arc or circle: centre x y z, radius, start x y z,
// end x y z and the point halfway along it x y z.
std::vector<double> harness_ArcValues(const CircleClass& arc);
