// The circle and arc edit bars: six layouts of typed-value fields (the
// centre and diameter, the two ends of a diameter, three points, a diameter
// alone, the arc centre with radius, start and sweep, the tangent arc's
// start, angle and end), the routines that fill them from a circle and the
// handlers that apply typed values.
//
// A handler changes the circle attached to the bar, or makes a new one when
// none is attached. Every accepted change is one undo command with the
// circle's fields and points recorded first; a new circle is its own command
// (147). A typed value that makes no circle is refused with a beep and
// changes nothing.
#pragma once

#include <cstdint>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class CircleClass;
class EntData;

void circle_FillCenterBar(CircleClass* circle);
void circle_ShowCenterAt(const Pt3D& point);
void circle_FillOppositeBar(CircleClass* circle);
void circle_FillThreePointBar(CircleClass* circle);
void circle_FillDiameterBar(CircleClass* circle);
void arc_FillCenterBar(CircleClass* arc, const Pt3D* point);
void arc_FillTangentBar(CircleClass* arc);

int16_t circle_CenterBarApply(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t mode);
int16_t circle_OppositeBarApply(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t mode);
int16_t circle_ThreePointBarApply(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                  int16_t mode);
int16_t circle_DiameterBarApply(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t mode);
int16_t arc_CenterBarApply(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t mode);
int16_t arc_TangentBarApply(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t mode);

// Shows the bar that fits a circle's subtype with its handler and attaches
// the circle (the selection holds it already); subtypes without a bar leave
// the bar as it is. Answers whether a bar was attached.
bool circle_AttachToBar(EntData* circle);

// A point turned by degrees about the axis through `centre`.
Pt3D circle_TurnAbout(const Pt3D& point, const Pt3D& centre, const Pt3D& axis, double degrees);
