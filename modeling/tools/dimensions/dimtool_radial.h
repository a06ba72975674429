// The radial, diameter, angular and center-mark tools of the "Dimen:"
// palette. The four radial tools put a radius or diameter dimension on each
// circle clicked (a line of a drawing view that stands for a circular model
// edge counts as a circle); Angular measures the angle between two lines in
// the quadrant that holds the midpoint of the two picks; CenterMark marks
// every circle of a pick, one undo step per mark. A pick the tool cannot
// measure shows a message in the status line and the prompt again.
#pragma once

#include <cstdint>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class DimenClass;
class EntData;
class InputEvent;

// Status texts of picks a tool cannot measure.
inline constexpr uint32_t DIMTOOL_TEXT_NO_CIRCLE = 6400;
inline constexpr uint32_t DIMTOOL_TEXT_PARALLEL = 6401;
inline constexpr uint32_t DIMTOOL_TEXT_NOT_LINES = 3267;

void dimtool_RadialIn();
void dimtool_RadialOut();
void dimtool_DiameterOut();
void dimtool_DiameterIn();
void dimtool_Angular();
void dimtool_CenterMark();

// Whether the entity is a circle, or a drawing-view line standing for a
// circular model edge.
bool dimtool_IsAcceptableCircle(EntData* entity);
// Waits for a click on an acceptable circle (other clicks say so and wait
// again); null once the tool is left. *point receives the pick point.
EntData* dimtool_PickCircle(Pt3D* point);
// The input callback of the circle pick: the text of the selected last
// dimension can be dragged meanwhile. 0.
int16_t dimtool_PickCircleInput(InputEvent* record, Pt3D point, int16_t phase);
// The center-mark size field: |value| becomes the default size (below 1e-6
// nothing), and once entered the attached mark's size, one undo step.
int16_t dimtool_CenterMarkTyped(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
// The angular dimension between the two lines in the quadrant that holds
// the reference point, one undo step; null when the lines give no quadrant.
DimenClass* dimtool_MakeAngular(EntData* first, EntData* second, const Pt3D& reference);
// One center mark on the circle, one undo step; null when it could not be made.
DimenClass* dimtool_MakeCenterMark(EntData* circle);
