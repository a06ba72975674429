// The polygon tools: the "Polygon:" palette under the Tools palette's
// Polygon button and its six tools (Rectangle, Inscribed, Circumscribed,
// Star, Arbitrary Points, From Curves), with what they share: the current
// polygon that typed values and Control copies act on, the one-command
// commit, the smart-line option that makes a new polygon's edges separate
// lines, and the size defaults.
//
// In smart-line mode the committed polygon is kept by the tools as the
// template of typed changes and copies, out of the model: the user sees, and
// Undo takes back, its lines.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class EntData;
class InputEvent;
class PolyClass;

// The palette's id, which is also its item of the Tools palette.
inline constexpr int16_t POLYGON_PALETTE_ID = 5;

enum PolygonPaletteItem : int16_t {
    POLYGON_ITEM_RECTANGLE = 0,
    POLYGON_ITEM_INSCRIBED = 1,
    POLYGON_ITEM_CIRCUMSCRIBED = 2,
    POLYGON_ITEM_STAR = 3,
    POLYGON_ITEM_FREE = 4,
    POLYGON_ITEM_CURVES = 5,
    POLYGON_ITEM_COUNT = 6,
};

// String ids the tools show.
inline constexpr uint32_t POLYTOOL_TEXT_UNDO = 644;
inline constexpr uint32_t POLYTOOL_TEXT_SIDES = 645;
inline constexpr uint32_t POLYTOOL_TEXT_RESIZE = 646;
inline constexpr uint32_t POLYTOOL_TEXT_WIDTH = 647;
inline constexpr uint32_t POLYTOOL_TEXT_HEIGHT = 648;
inline constexpr uint32_t POLYTOOL_TEXT_RECT_RESIZE = 649;
inline constexpr uint32_t POLYTOOL_TEXT_COPY_MODE = 650;
inline constexpr uint32_t POLYTOOL_TEXT_NONE = 654;
inline constexpr uint32_t POLYTOOL_TEXT_NONE_CAPTION = 655;
inline constexpr uint32_t POLYTOOL_TEXT_CURVES_UNDO = 657;
inline constexpr uint32_t POLYTOOL_TEXT_PALETTE_NAME = 676;
inline constexpr uint32_t POLYTOOL_TEXT_NO_TOOL = 687;
inline constexpr uint32_t POLYTOOL_TEXT_NOT_CLOSED = 6122;

// The smart-line choice: separate lines, or the polygon itself.
inline constexpr int16_t POLYTOOL_SMART_LINES = 1;
inline constexpr int16_t POLYTOOL_ONE_POLYGON = 2;

struct PolyToolState {
    // The polygon the running tool committed last (a model entity, or the
    // template in smart-line mode).
    PolyClass* current = nullptr;
    // The template of smart-line mode, owned here.
    std::unique_ptr<PolyClass> smartTemplate;
    // The lines made for the last polygon in smart-line mode.
    std::vector<EntData*> lines;
    InputEvent* pointInput = nullptr;
    double rectWidth = 3.0;
    double rectHeight = 3.0;
    double regularRadius = 5.0;
    double starOuter = 5.0;
    double starInner = 5.0;
    int16_t sides = 6;
    uint8_t kind = 8;
    int32_t lastControl = -2;
};

PolyToolState& polytool_State();
// Everything back to the start (the template deleted).
void polytool_ResetState();

// ---- palette ----
bool polytool_BuildPalette();
// The size defaults by the document unit: 10 mm or 1 cm in metric documents.
void polytool_InitDefaults();
void polytool_Run();
void polytool_RunItem(int16_t item);
void polytool_RegisterPalette();
void polytool_UnregisterPalette();

// ---- shared steps ----
// Commits a finished polygon in one undo command (string 644): 1, or 0 for a
// null polygon or one without def points (nothing changes; the caller keeps it).
// In smart-line mode the polygon becomes the template and its edges lines.
int16_t polytool_Commit(PolyClass* polygon);
// After a typed change: the remembered lines made again from the polygon.
void polytool_RebuildLines(PolyClass* polygon);
void polytool_DeselectLines();
// Whether the remembered lines follow (smart-line mode).
bool polytool_SmartLines();
// The smart-line choice from the data-entry bar's field (1 without a value).
void polytool_ReadSmartField(uint8_t field);
// Sets up the smart-line choice field of the data-entry bar (nothing while a
// sketch is edited, which forces separate lines).
void polytool_SmartBar(uint8_t field, uint32_t help);
// The Control hook: a new press drops copies of the current polygon at the
// clicks while Control is held.
int16_t polytool_OnControlKey(int16_t value);
// A new preview polygon of a subtype on the snap plane or the work plane.
PolyClass* polytool_NewPreview(uint8_t subType);
// The polygon the edit bar holds, else the current polygon.
PolyClass* polytool_Target();
// Reads a typed number in the C locale; false when the text is no number.
bool polytool_ReadNumber(const std::string& text, double* value);
void polytool_TellNone();
// The point input's preview taken out of it.
PolyClass* polytool_TakePreview(InputEvent& record);
// Erases and deletes a preview.
void polytool_DropPreview(PolyClass* preview);
bool polytool_SketchActive();

// ---- the rectangle ----
void polytool_Rectangle();
void polytool_SetupRectangleBar(uint8_t method);
void polytool_ShowRectangle(PolyClass* polygon);
int16_t polytool_OnRectangleTyped(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                  int16_t live);
PolyClass* polytool_NewRectangle(const Pt3D& at, double width, double height);

// ---- regular polygons and stars ----
void polytool_RegularPolygon(uint8_t kind);
void polytool_Star(uint8_t kind);
void polytool_ShowRegular(PolyClass* polygon);
void polytool_ShowStar(PolyClass* polygon);
int16_t polytool_OnRegularTyped(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
int16_t polytool_OnStarTyped(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);

// ---- free polygons and polygons from curves ----
void polytool_ArbitraryPoints();
void polytool_ShowPoint(const Pt3D* point);
int16_t polytool_OnPointTyped(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
void polytool_FromCurves();
// The polygon of the curves in one undo command (string 657), selected
// alone; null, with a message and nothing changed, when they do not close
// one outline.
PolyClass* polytool_PolygonFromCurves(const std::vector<EntData*>& curves);
