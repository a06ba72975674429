// What the harness runner tells the program it starts, and what that program
// reports back. The runner passes everything through the environment; the
// program writes its report as lines of text, each flushed at once, so a run
// that dies still leaves what it reached.
#pragma once

// ---- environment ----
// The journal to play from the end of start-up (delay 0), or the journal to
// record into; the script of input to inject while recording. The script has
// one step a line, done in order into the drawing window as real Qt input:
//   wait ms | move x y | press x y [button] | release x y [button] |
//   click x y [button] | key c | vkey Escape|Return|Left|Right|Up|Down|Delete |
//   menu m i (the menu bar's row of command m x 256 + i is triggered) |
//   quit (the model is reported and the program asked to quit).
inline constexpr const char* HARNESS_ENV_PLAY = "TORVEX_HARNESS_PLAY";
inline constexpr const char* HARNESS_ENV_RECORD = "TORVEX_HARNESS_RECORD";
inline constexpr const char* HARNESS_ENV_INPUT = "TORVEX_HARNESS_INPUT";
// The run's folder: the save dialog answers a file of it.
inline constexpr const char* HARNESS_ENV_FOLDER = "TORVEX_HARNESS_FOLDER";
inline constexpr const char* HARNESS_ENV_SAVE_NAME = "TORVEX_HARNESS_SAVE_NAME";
inline constexpr const char* HARNESS_ENV_REPORT = "TORVEX_HARNESS_REPORT";
// The watchdog's limit in ms.
inline constexpr const char* HARNESS_ENV_LIMIT = "TORVEX_HARNESS_LIMIT_MS";
// A tool made current at the end of start-up (none when unset).
inline constexpr const char* HARNESS_ENV_START_TOOL = "TORVEX_HARNESS_START_TOOL";
// The document's unit code (UNIT_* of modeling/base/units.h) while the
// preferences that keep it are not built; inches when unset.
inline constexpr const char* HARNESS_ENV_UNIT = "TORVEX_HARNESS_UNIT";
// The text of the user's shortcut file ("Shortcuts.ini"), written before
// start-up, as the shortcut manager would have left it (none when unset).
inline constexpr const char* HARNESS_ENV_SHORTCUTS = "TORVEX_HARNESS_SHORTCUTS";
// Keys of the user's preferences file written before start-up, one a line:
// "section|key|value" (none when unset).
inline constexpr const char* HARNESS_ENV_PREFERENCES = "TORVEX_HARNESS_PREFERENCES";

// ---- report lines: a keyword, a blank, the rest ----
inline constexpr const char* HARNESS_REPORT_STARTED = "started";  // the end of start-up was reached
inline constexpr const char* HARNESS_REPORT_MESSAGE = "message";  // a message box: caption | text
inline constexpr const char* HARNESS_REPORT_UNDO = "undo";        // an undo command's name, oldest first
inline constexpr const char* HARNESS_REPORT_LINE = "line";        // a line of the model: x y z of each point
inline constexpr const char* HARNESS_REPORT_SAVE = "save";        // the save dialog answered this path
inline constexpr const char* HARNESS_REPORT_END = "end-of-journal";  // the journal ended; the program quits
inline constexpr const char* HARNESS_REPORT_FAIL = "fail";           // the run failed: why
inline constexpr const char* HARNESS_REPORT_EVENTS = "events";       // journal records read or written
inline constexpr const char* HARNESS_REPORT_EXIT = "exit";           // the program's exit code

// The window-table index of the drawing window the program opens at
// start-up: the window that journals of the harness name.
inline constexpr int HARNESS_DRAWING_WINDOW = 2;
// The window-table index of the status window, which holds the data-entry bar.
inline constexpr int HARNESS_STATUS_WINDOW = 0;
// Names a journal gives the windows of the Tools palette and of the "Select:"
// palette (where it shows once torn off its flyout): as the harness plays the
// journal it puts in their window-table indices, which depend on how many
// windows the start-up opened before them.
inline constexpr int HARNESS_TOOLS_WINDOW = 1001;
inline constexpr int HARNESS_SELECT_PALETTE_WINDOW = 1002;
// The same for the "Lights" palette, which the Window menu's row shows.
inline constexpr int HARNESS_LIGHTS_PALETTE_WINDOW = 1003;
// The "XForm:" palette's window, once torn off the Tools palette's XForm button.
inline constexpr int HARNESS_XFORM_PALETTE_WINDOW = 1004;
// The constraint palette's window (the Window menu's row 20 shows it).
inline constexpr int HARNESS_CONSTRAINT_PALETTE_WINDOW = 1005;
// The "Solids:" palette's window (the Window menu's row 4 shows it) and the
// "SolFeat:" palette's, once torn off the Solids palette's Features item.
inline constexpr int HARNESS_SOLIDS_PALETTE_WINDOW = 1006;
inline constexpr int HARNESS_SOLFEAT_PALETTE_WINDOW = 1007;

// The harness's menu on the program's menu bar: its row selects the two-point tool.
inline constexpr int16_t HARNESS_MENU = 252;
inline constexpr int16_t HARNESS_MENU_TWO_POINTS = 1;
inline constexpr const char* HARNESS_MENU_TITLE = "Harness";
inline constexpr const char* HARNESS_MENU_TWO_POINTS_TEXT = "Two-Point Test Tool";
// Select All in its always-run mode over every category, and the pen of the
// selection's records: colour HARNESS_SELECTION_PEN_* and width 3.
inline constexpr int16_t HARNESS_MENU_SELECT_ALL = 2;
inline constexpr int16_t HARNESS_MENU_SELECTION_PEN = 3;
inline constexpr const char* HARNESS_MENU_SELECT_ALL_TEXT = "Select All Test";
inline constexpr const char* HARNESS_MENU_SELECTION_PEN_TEXT = "Pen of the Selection";
inline constexpr uint8_t HARNESS_SELECTION_PEN_RED = 10;
inline constexpr uint8_t HARNESS_SELECTION_PEN_GREEN = 140;
inline constexpr uint8_t HARNESS_SELECTION_PEN_BLUE = 250;
inline constexpr float HARNESS_SELECTION_PEN_WEIGHT = 3.0f;
// The pick tool made current; every record of the selection set moved to a
// new layer of this name.
inline constexpr int16_t HARNESS_MENU_PICK = 4;
inline constexpr int16_t HARNESS_MENU_SELECTION_LAYER = 5;
inline constexpr const char* HARNESS_MENU_PICK_TEXT = "Pick Test Tool";
inline constexpr const char* HARNESS_MENU_SELECTION_LAYER_TEXT = "Layer of the Selection";
inline constexpr const char* HARNESS_SELECTION_LAYER_NAME = "Picked Lines";
// The list-pick and curve-pick tools made current: the first lists every
// entity under the next click ("listed" lines), the second every curve by its
// distance from the next point, nearest first ("curve" lines), each with the
// points of a line as the model's lines are reported.
inline constexpr int16_t HARNESS_MENU_LIST_PICK = 6;
inline constexpr int16_t HARNESS_MENU_CURVE_PICK = 7;
inline constexpr const char* HARNESS_MENU_LIST_PICK_TEXT = "List Pick Test Tool";
inline constexpr const char* HARNESS_MENU_CURVE_PICK_TEXT = "Curve Pick Test Tool";
inline constexpr const char* HARNESS_REPORT_LISTED = "listed";
inline constexpr const char* HARNESS_REPORT_CURVE = "curve";
// The arc row: a real arc in one undo command, centre (1, 2, 0) in the XY
// plane, radius 3, from 0 to 90 degrees; the model report gives each live arc
// or circle as "arc cx cy cz r sx sy sz ex ey ez mx my mz" (centre, radius,
// start, end and the point halfway along it).
inline constexpr int16_t HARNESS_MENU_ARC = 8;
inline constexpr const char* HARNESS_MENU_ARC_TEXT = "Arc Test";
inline constexpr const char* HARNESS_ARC_UNDO_NAME = "Test Arc";
inline constexpr double HARNESS_ARC_CENTRE_X = 1.0;
inline constexpr double HARNESS_ARC_CENTRE_Y = 2.0;
inline constexpr double HARNESS_ARC_RADIUS = 3.0;
inline constexpr double HARNESS_ARC_START = 0.0;
inline constexpr double HARNESS_ARC_END = 90.0;
inline constexpr const char* HARNESS_REPORT_ARC = "arc";

// The sketch row: the constraint palette's "Sketch Mode" item (sketch_ToolStart),
// which the palette does not offer yet; the model report gives "sketch n m on":
// the live sketches, the members of the first and whether sketch mode is on.
inline constexpr int16_t HARNESS_MENU_SKETCH = 27;
inline constexpr const char* HARNESS_MENU_SKETCH_TEXT = "Sketch Mode Test";
inline constexpr const char* HARNESS_REPORT_SKETCH = "sketch";
// The projected-edge row: the constraint palette's projection tool
// (sketch_ProjectEdgeTool) on the open sketch, until Escape.
inline constexpr int16_t HARNESS_MENU_PROJECT_EDGE = 28;
inline constexpr const char* HARNESS_MENU_PROJECT_EDGE_TEXT = "Project Edge Test";
// "sketchframe ox oy oz nx ny nz": the origin and normal of the first live sketch.
inline constexpr const char* HARNESS_REPORT_SKETCH_FRAME = "sketchframe";
// The constraint tool row: tool 206 with the sub-tool of the constraint
// palette's Horizontal item, as a shortcut would choose it (also outside
// sketch mode, where the palette shows only Sketch Mode and Animate).
inline constexpr int16_t HARNESS_MENU_CONSTRAINT_TOOL = 29;
inline constexpr const char* HARNESS_MENU_CONSTRAINT_TOOL_TEXT = "Constraint Tool Test";
inline constexpr int16_t HARNESS_CONSTRAINT_TOOL_ITEM = 3;
// "constraint kind value g1 g2 ...": every live constraint entity of the
// model: its kind, its value and the type codes of its geometries.
inline constexpr const char* HARNESS_REPORT_CONSTRAINT = "constraint";
// "sketchsolve ok": whether the open sketch solves (1) at the report.
inline constexpr const char* HARNESS_REPORT_SKETCH_SOLVE = "sketchsolve";

// Exit codes of a failed run.
inline constexpr int HARNESS_EXIT_TIMEOUT = 90;
inline constexpr int HARNESS_EXIT_MODAL = 91;
inline constexpr int HARNESS_EXIT_SETUP = 92;
