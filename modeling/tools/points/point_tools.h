// The point tools: the Point tool of the line palette with its four options
// (single points, points along curves, a grid on surfaces, previous-layer hot
// buttons), typed coordinates and counts through the edit bar, the marker
// style dialog on Control, the clicks on layer buttons and hot buttons in the
// views, and the point palette.
//
// Single points are placed with the real point input (input_PickPoints);
// typing coordinates into the edit bar moves the point attached to it or,
// with none, makes a new one. Unreadable coordinates are refused with a beep:
// the point stays where it is. The along-curve count handler redoes the last
// placement with the new count, undoing only the command that placement
// opened.
//
// Picking entities, the data-entry bar's option buttons and hot-button
// entities belong to subsystems above this one: PointToolServices reaches
// them, with defaults that pick nothing, remember the chosen option and know
// no hot buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class EntData;
class kelList;
class PopUpClass;

// The options of the Point tool.
enum PointOption : uint8_t {
    POINT_OPTION_SINGLE = 0,
    POINT_OPTION_ALONG_CURVES = 1,
    POINT_OPTION_ON_SURFACES = 2,
    POINT_OPTION_HOT_BUTTON = 3,
};

// The id of the point palette (the picture of its first item).
inline constexpr int16_t POINT_PALETTE_ID = 147;

// Text ids.
inline constexpr uint32_t POINT_TEXT_X = 134;
inline constexpr uint32_t POINT_TEXT_Y = 135;
inline constexpr uint32_t POINT_TEXT_Z = 136;
inline constexpr uint32_t POINT_TEXT_MOVE_UNDO = 329;
inline constexpr uint32_t POINT_TEXT_TYPED_UNDO = 330;
inline constexpr uint32_t POINT_TEXT_SINGLE_PROMPT = 331;
inline constexpr uint32_t POINT_TEXT_SINGLE_UNDO = 332;
inline constexpr uint32_t POINT_TEXT_HOT_PROMPT = 333;
inline constexpr uint32_t POINT_TEXT_HOT_UNDO = 334;
inline constexpr uint32_t POINT_TEXT_COUNT_LABEL = 337;
inline constexpr uint32_t POINT_TEXT_RECOUNT_UNDO = 338;
inline constexpr uint32_t POINT_TEXT_ALONG_PROMPT = 339;
inline constexpr uint32_t POINT_TEXT_ROWS_LABEL = 340;
inline constexpr uint32_t POINT_TEXT_COLUMNS_LABEL = 341;
inline constexpr uint32_t POINT_TEXT_SURFACE_PROMPT = 342;
inline constexpr uint32_t POINT_TEXT_SURFACE_UNDO = 343;
inline constexpr uint32_t POINT_TEXT_PALETTE_NAME = 344;

// ---- module state ----
// Points per curve of the along-curve option (1 to 255).
extern int16_t point_AlongCount;
// The grid of the on-surface option (each 2.0 or more).
extern double point_SurfaceRows;
extern double point_SurfaceColumns;
// The option the Point tool runs (a PointOption): the remembered tool
// option LastPointSelect (toolopt.h), kept between runs with the others.
extern uint8_t& point_LastSelect;
// The curves of the last along-curve placement.
kelList& point_AlongCurves();
// Everything back to its start values (tests, a new session).
void point_ResetTools();

// What an entity pick is for.
enum class PointPickKind {
    Curves,    // curves other than points
    Surfaces,  // surfaces (types 2 and 15)
};

class PointToolServices {
  public:
    virtual ~PointToolServices() = default;
    // Selection::PickEntities with the kind's filter: true when something was
    // picked (the picked entities are then selected), listed in pick order.
    // The default picks nothing, but it waits for the user like a pick until
    // the tool is left, so an option that picks never loops without input.
    virtual bool PickEntities(PointPickKind kind, std::vector<EntData*>* picked);
    // The data-entry bar's three option buttons: shown with the chosen one
    // marked, the option chosen in them, and taken away.
    virtual void ShowOptionButtons(uint8_t chosen) { chosen_ = chosen; }
    virtual uint8_t ChosenOption() const { return chosen_; }
    virtual void CloseOptionButtons() {}
    // A hot-button entity (type 28) hit by a click at a pixel.
    virtual bool HotButtonHit(EntData& /*entity*/, int16_t /*x*/, int16_t /*y*/) { return false; }
    // The hot-button entity's typed-coordinate handler for the edit bar.
    virtual EditBarCallback HotButtonTyping() { return {}; }
    // The marker style dialog (default: the dialog toolkit's point-style
    // chooser): true when the user chose OK (the style then in *style).
    virtual bool PointStyleDialog(int16_t* style);

  private:
    uint8_t chosen_ = POINT_OPTION_SINGLE;
};

PointToolServices& pointtool_Services();
// The caller keeps ownership; null restores the defaults.
void pointtool_SetServices(PointToolServices* services);

// ---- the tools ----
// The Point tool: runs the chosen option again and again; a leave-tool value
// of 2 (a click on an option button) switches options, any other ends it.
void point_PointTool();
void point_SingleTool();
void point_AlongCurveTool();
void point_OnSurfaceTool();
void point_HotButtonTool();

// ---- the edit bar ----
// Three coordinate fields holding the point.
void point_ShowInEditBar(const Pt3D& point);
// Typed coordinates: the attached point moves (one command), or a new point
// is made. A nonzero live flag returns it with nothing done; unreadable text
// is refused with a beep and changes nothing.
int16_t point_EditBarHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t index, int16_t live);
// A typed count: kept in 1..255 (a beep when corrected); with Enter, the last
// placement is redone with it when its command is still the last one.
int16_t point_AlongCurveCountHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t index,
                                     int16_t live);
// Typed rows and columns: stored when both are 2 or more, else a beep.
int16_t point_OnSurfaceCountHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t index,
                                    int16_t live);
// The edit bar edits a selected point.
void point_BindEditBar(EntData* point);

// The Control-key hook of the tools: with state 0 and Control down, the
// marker style dialog edits the default style (0); else 1.
int16_t point_StyleKeyHook(int16_t state);

// ---- clicks in the views ----
// A press at a pixel of the current drawing window on a layer button makes the
// next or previous layer current, ends the running tool and gives 1; else the
// answer of point_ClickHotButtons.
int16_t point_ClickLayerButtons(int16_t x, int16_t y);
int16_t point_ClickHotButtons(int16_t x, int16_t y);

// ---- the palette and the remembered option ----
// The Tools palette's Line item, under which the line palette hangs.
inline constexpr int16_t POINT_TOOLS_LINE_ITEM = 1;
// Builds the point palette (id POINT_PALETTE_ID) and opens it; true when
// open. While no palette hangs under the Tools palette's Line item (the line
// palette, whose fifth item is the Point tool, is built before it), the point
// palette hangs there as that item's flyout.
bool point_BuildPalette();
// Whether the point palette hangs under the Tools palette's Line item.
bool point_PaletteUnderTools();
// One turn of the Point tool with the option chosen in the point palette:
// the tool of the Tools palette's Line item while the point palette hangs there.
void point_RunPaletteTool();
// The palette (null before the build or after the palettes were deleted).
PopUpClass* point_Palette();
// Registers (and removes) the palette's start-up builder.
void point_RegisterTools();
void point_UnregisterTools();
