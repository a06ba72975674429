// The light tools: the "Light:" palette (tool 112) and its seven tools, which
// place distant, spot and point lights from picked points, line lights along
// two points or an existing curve, area lights as a picked rectangle or on an
// existing surface; and the ambient light command. Each tool creates a
// LightClass of the right kind, adds it to the model, selects it and records
// the creation as one undo command.
//
// What the tools need of subsystems above them (message boxes, the ambient
// light dialog, the photorender emitter material and the emitter pipe solid)
// goes through LightToolServices, which the program installs; every method
// has a harmless default.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/math/pt3d.h"

class EntData;
class LightClass;
class PopUpClass;

inline constexpr int16_t LIGHT_PALETTE_ID = 112;
// The palette slot of the application state, and so the Window menu's row
// (item 6, "Lights"), that shows and hides the palette.
inline constexpr int LIGHT_PALETTE_SLOT = 6;
inline constexpr int16_t LIGHT_ITEM_COUNT = 7;
enum LightToolItem : int16_t {
    LIGHT_ITEM_DISTANT = 0,
    LIGHT_ITEM_SPOT = 1,
    LIGHT_ITEM_POINT = 2,
    LIGHT_ITEM_LINE_POINTS = 3,
    LIGHT_ITEM_LINE_CURVE = 4,
    LIGHT_ITEM_AREA_RECTANGLE = 5,
    LIGHT_ITEM_AREA_SURFACE = 6,
};
// The intensity of every light the tools place.
inline constexpr double LIGHT_TOOL_INTENSITY = 0.75;

class LightToolServices {
  public:
    virtual ~LightToolServices() = default;
    // The "Ambient Light Settings" dialog on a colour and an intensity; false
    // when cancelled (the default: there is no dialog).
    virtual bool AmbientDialog(Color8* /*colour*/, double* /*intensity*/) { return false; }
    // Makes the emitter material of a line or area light, links it to the
    // light, adds it to the model and records its creation.
    virtual void AddEmitterMaterial(LightClass& /*light*/) {}
    // A new emitter pipe solid of the outer size along a line light (not yet in
    // the model); null when none can be made.
    virtual EntData* MakeEmitterPipe(LightClass& /*light*/, double /*outerSize*/) { return nullptr; }
    // Redraws the current drawing window's view in a pass mode.
    virtual void RedrawView(int16_t /*passMode*/) {}
};

LightToolServices& lighttool_Services();
// The caller keeps ownership; null restores the default.
void lighttool_SetServices(LightToolServices* services);

// ---- the palette and the tool ----
// Builds the palette (build non-zero); answers 1.
int16_t lighttool_BuildPalette(int16_t build);
PopUpClass* lighttool_Palette();
// Runs the tool of the palette's selected item; any other selection waits for a click.
void lighttool_PaletteLoop();
// Registers the palette's build step and tool 112; and removes them.
void lighttool_Register();
void lighttool_Unregister();

// ---- the tools ----
void lighttool_Distant();
void lighttool_Spot();
void lighttool_Point();
void lighttool_LineTwoPoints();
void lighttool_LineAlongCurve();
void lighttool_AreaRectangle();
void lighttool_AreaOnSurface();
// The ambient light command; answers 1.
int16_t lighttool_AmbientSettings();
// The first live ambient light of the model, or null.
LightClass* lighttool_FindAmbient();
// Adds an area light to the model in one undo command: 1, or 0 for a missing
// light or one without def points.
int16_t lighttool_FinishArea(LightClass* light);
// |a - b| below 1e-6 in every coordinate.
bool geo_PointsEqual(const Pt3D& a, const Pt3D& b);

// ---- the line tools' option ----
// Whether the line tools also make the emitter solid (and, for two points,
// the line through them).
bool lighttool_CreateSolid();
void lighttool_SetCreateSolid(bool on);
// The option is the remembered tool option gLightCreateSolid (toolopt.h),
// kept between runs with the other tools' options.
// The outer size of an emitter pipe in model units: 0.2 inches, or 2 mm in a
// millimetre document and 0.2 cm in a centimetre document.
double lighttool_PipeOuterSize(int16_t documentUnit);
