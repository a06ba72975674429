// The ellipse and conic palette ("Ellipse:", under the Tools palette's
// Ellipse button) and its tools: ellipses from the centre and a corner
// (Center), two opposite corners (Diag), the centre and two points of the
// circumscribed parallelogram (3-Pts) or three of its corners (Major); conic
// arcs from two ends with the tangents along the work plane's X direction
// (Conic-2:Pts), two ends and the apex (Conic-3:Pts) or two ends, the apex
// and a shoulder point (Conic-4:Pts).
//
// Every tool is one point input whose rubber band shows the shape; a cursor
// position that makes no shape is refused and the rubber band stays as it
// was. The finished shape is one undo command (260 an ellipse, 263 a conic).
// A press of Control repeats the last shape: each click while Control is
// held drops a copy with its first def point on the click, each copy its own
// command. The ellipse bar types the centre and radii; the rho bar types the
// conics' shape value (clamped to 0.501 to 0.999), applied at once to the
// conic attached to the bar.
#pragma once

#include <cstdint>

#include "modeling/editbar/editbar.h"
#include "modeling/input/input_event.h"

class EllipseClass;
class EntData;
class PopUpClass;

inline constexpr int16_t ELLIPSE_PALETTE_ID = 4;
enum EllipsePaletteItem : int16_t {
    ELLIPSE_ITEM_CENTER = 0,
    ELLIPSE_ITEM_DIAG = 1,
    ELLIPSE_ITEM_THREE = 2,
    ELLIPSE_ITEM_MAJOR = 3,
    ELLIPSE_ITEM_CONIC2 = 4,
    ELLIPSE_ITEM_CONIC3 = 5,
    ELLIPSE_ITEM_CONIC4 = 6,
    ELLIPSE_ITEM_COUNT = 7,
};

inline constexpr uint32_t ELLIPSE_TEXT_RHO = 254;
inline constexpr uint32_t ELLIPSE_TEXT_UNDO_RHO = 255;
inline constexpr uint32_t ELLIPSE_TEXT_UNDO = 260;
inline constexpr uint32_t ELLIPSE_TEXT_REPEAT_CONIC = 261;
inline constexpr uint32_t ELLIPSE_TEXT_UNDO_CONIC = 263;
inline constexpr uint32_t CONIC_TEXT_NONE_CAPTION = 268;
inline constexpr uint32_t CONIC_TEXT_NONE = 269;
inline constexpr uint32_t ELLIPSE_TEXT_NONE_CAPTION = 277;
inline constexpr uint32_t ELLIPSE_TEXT_NONE = 278;
inline constexpr uint32_t ELLIPSE_TEXT_PALETTE_NAME = 287;
inline constexpr uint32_t ELLIPSE_TEXT_REPEAT = 5259;

struct EllipseToolState {
    int16_t currentItem = 1;
    // The shape finished last (not owned; handed out only while live).
    EntData* lastShape = nullptr;
    double xRadius = 0.5;
    double yRadius = 0.5;
    double firstAngle = 0.0;
    double secondAngle = 90.0;
    double rho = 0.707;
    int32_t keySeen = -2;
};

EllipseToolState& ellipse_State();
void ellipse_ResetState();
// The last shape while the model list holds it live.
EntData* ellipse_LastShape();

bool ellipse_BuildPalette();
// The radii's start values: 20 and 10 mm (2 and 1 cm) in metric documents,
// 0.5 inch otherwise.
void ellipse_InitDefaults();
PopUpClass* ellipse_Palette();
void ellipse_PaletteLoop();
void ellipse_RunItem(int16_t item);
void ellipse_RegisterPalette();
void ellipse_UnregisterPalette();

void ellipse_CenterTool();
void ellipse_DiagTool();
void ellipse_ThreePtsTool();
void ellipse_MajorTool();
void conic_TwoPointTool();
void conic_ThreePointTool();
void conic_FourPointTool();

// The rubber band of every tool of the palette (the tool's item is the
// record's variant).
int16_t ellipse_RubberBand(InputEvent* record, Pt3D point, int16_t phase);
// A finished shape into the model as one command; false (the caller still
// owns it) when it is missing or has no def points.
bool ellipse_Finish(EntData* entity);

void ellipse_FillBar(EllipseClass* ellipse);
int16_t ellipse_BarApply(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t mode);
void conic_FillRhoBar(EntData* conic);
int16_t conic_RhoBarApply(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t mode);
// Whether a Conic-2:Pts conic with the X axis can run from p0 to p1 (neither
// end on the other end's tangent).
bool conic_TwoPointValid(const Pt3D& xAxis, const Pt3D& p0, const Pt3D& p1);

// The Control hook: a new press drops copies of the last shape at the clicks
// while Control is held.
int16_t ellipse_KeyHook(int16_t value);

// The polar angle (degrees, about the normal from the X axis) of the point
// of the ellipse at a parameter angle: 1 with *angle set, else 0 with *angle
// the parameter (the point above the parameter's circle point lies off the
// ellipse when its Y radius is the larger).
int16_t ellipse_AngleFromParam(const EllipseClass& ellipse, double parameter, double* angle);
