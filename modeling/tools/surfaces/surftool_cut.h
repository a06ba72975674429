// The sectioning tools of the "SurfUtls:" palette: Cut (planes through solids,
// kernel surfaces, meshes and curves), Surf/Surf Intersect and Curve/Surf
// Intersect. Every section stays associative through a hidden holder linked from
// its inputs and linking to its results (section_holders.h for the kernel
// surface holders; a hidden generator point for the points where a curve crosses
// a plane). Each pass is one undo command; a pass that finds nothing leaves the
// model and the undo history as they were and says so on the status line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/tools/surfaces/surftools.h"

class ASurfClass;
class DrawCommand;
class EntData;

// Texts: undo names, prompts, the layer names of the sections-on-layers mode, the
// mode's messages, and what a pass that made nothing says.
inline constexpr uint32_t SURFCUT_TEXT_INTERSECT = 1450;
inline constexpr uint32_t SURFCUT_TEXT_CUT = 1452;
inline constexpr uint32_t SURFCUT_TEXT_CURVE_INTERSECT = 1453;
inline constexpr uint32_t SURFCUT_TEXT_PICK_TWO = 1484;
inline constexpr uint32_t SURFCUT_TEXT_PICK_PLANES = 1491;
inline constexpr uint32_t SURFCUT_TEXT_PICK_OBJECTS = 1492;
inline constexpr uint32_t SURFCUT_TEXT_PICK_CURVES = 1493;
inline constexpr uint32_t SURFCUT_TEXT_PICK_TARGETS = 1494;
inline constexpr uint32_t SURFCUT_TEXT_LAYER_X = 1526;
inline constexpr uint32_t SURFCUT_TEXT_LAYER_Y = 1527;
inline constexpr uint32_t SURFCUT_TEXT_LAYER_Z = 1528;
inline constexpr uint32_t SURFCUT_TEXT_LAYER_PLANE = 1529;
inline constexpr uint32_t SURFCUT_TEXT_LAYERS_PLANES = 1530;
inline constexpr uint32_t SURFCUT_TEXT_LAYERS_OBJECTS = 1531;
inline constexpr uint32_t SURFCUT_TEXT_PARENT_LAYER = 4804;
inline constexpr uint32_t SURFCUT_TEXT_NO_SECTION = 6436;
inline constexpr uint32_t SURFCUT_TEXT_NO_INTERSECTION = 6437;
inline constexpr uint32_t SURFCUT_TEXT_SAME_OBJECT = 6438;

// The kind of the generator point that keeps a curve's crossings with a plane.
inline constexpr uint8_t SURFCUT_CURVE_HOLDER = 20;

// ---- Cut ----
void surftool_Cut();
// Sections each object by the plane (a plane surface of subtype 10), in the
// open command: solids and kernel surfaces give section curves, meshes a section
// line, curves crossing points, each under a holder of its own. Answers how many
// holders were made.
int32_t surftool_CutWithPlane(EntData* plane, const std::vector<EntData*>& objects, DrawCommand& command);
// The plane's layer of the sections-on-layers mode under `parent`, made current
// (and recorded in the command); with movePlane the plane goes onto the parent
// layer (recorded). The layer's index, or -1 without a parent or a layer table.
int16_t surftool_MakePlaneLayer(EntData* plane, int16_t parent, bool movePlane, DrawCommand& command);
// The name of that layer (see the tool's file).
std::string surftool_PlaneLayerName(EntData* plane);
// The Control-key handler: Control held switches the sections-on-layers mode
// on, its release off. Always 0.
int16_t surftool_CutControlKey(int16_t flag);
// Whether the mode is on.
bool surftool_CutLayersMode();

// ---- the intersections ----
void surftool_SurfSurfIntersect();
void surftool_CurveSurfIntersect();
// One surface/surface intersection in one undo command; the holder or null
// when the two do not meet (nothing is made then).
ASurfClass* surftool_IntersectSurfaces(EntData* first, EntData* second);
// The curve against every target, in the open command: one holder per target
// it meets. Answers how many holders were made.
int32_t surftool_IntersectCurve(EntData* curve, const std::vector<EntData*>& targets, DrawCommand& command);
