// The smart dimension tool (item 0 of the "Dimen:" palette): one or two
// picks, and the dimension the geometry calls for. A circle or an ellipse
// gets a diameter (a full one) or a radius; two crossing lines picked
// without a snap get an angle; a curve or two snapped points get a linear
// dimension whose kind follows where the cursor goes while it is placed
// (horizontal above or below, vertical beside, aligned inside or beyond the
// box of the two ends). Each dimension is one undo step; Escape while placing
// leaves nothing.
//
// The placement is shared with nothing else: the dimension follows the
// cursor projected onto its plane until the click that places it.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class CurveClass;
class DimenClass;
class EntData;
class SolidClass;

// Text ids of the tool.
inline constexpr uint32_t DIMTOOL_TEXT_SMART_FIRST = 5769;
inline constexpr uint32_t DIMTOOL_TEXT_SMART_SECOND = 4664;
inline constexpr uint32_t DIMTOOL_TEXT_PLACE_LINEAR = 4994;
inline constexpr uint32_t DIMTOOL_TEXT_PLACE_RADIAL = 5102;

// The tool; runs until gLeaveTool is set.
int16_t dimtool_SmartDimension(int16_t argument);

// The result of the last point input: the snap entity, the curve it snapped
// to (a point entity on a solid wins over the solid; a solid's edge through
// the point when the snap gave no curve) and the snapped point.
void dimtool_ResolvePick(EntData** entity, EntData** curve, Pt3D* point);
// The pick of the point input just finished (or of the point just entered)
// into the first (which 1) or the second pick set: dimtool_ResolvePick, then
// a picked curve, point entity or surface is itself what the dimension
// measures (a solid stays the entity of the edge curve found on it).
void dimtool_TakePick(int which);
// The first of the solid's edge curves that passes within 1e-4 of the point; null when none does.
CurveClass* dimtool_EdgeCurveAt(SolidClass* solid, const Pt3D& point);
// Both are lines and not parallel.
bool dimtool_LinesCross(EntData* first, EntData* second);
// The linear kind for the cursor c about the measured points (see the .cpp).
uint8_t dimtool_LinearKindAt(const Pt3D& p0, const Pt3D& p1, const Pt3D& c);

// Make and place one dimension; the dimension (in the model list, not yet
// recorded for undo) or null.
DimenClass* dimtool_SmartRadial(EntData* curve, const Pt3D& point);
DimenClass* dimtool_SmartLinear(EntData* first, EntData* second, bool firstSnapped, bool secondSnapped,
                                const Pt3D& p0, const Pt3D& p1);
DimenClass* dimtool_SmartAngular(EntData* first, EntData* second, const Pt3D& p0, const Pt3D& p1);

// Whether a pick snapped in the sense of the tool (end points, centres, key points).
bool dimtool_SnappedKind(int16_t snapKind);

// The placement step of a new dimension that is in the model list and not
// yet in the undo history: the text point (and with it the dimension line)
// follows the cursor until the click that places it. Leaving the tool or
// cancelling removes and deletes the dimension and gives null.
DimenClass* dimtool_PlaceLinear(DimenClass* dimension);
// The same for an angle between two lines: the quadrant follows the cursor;
// the placed angle keeps its quadrant.
DimenClass* dimtool_PlaceAngular(DimenClass* dimension, EntData* first, EntData* second);
// One undo step, named by the text id, that takes the placed dimension away;
// in sketch mode the dimension joins the sketch in that step
// (dimtool_JoinSketch).
void dimtool_RecordPlaced(DimenClass* dimension, uint32_t undoName);
