// The linear and ordinate dimension tools of the "Dimen:" palette:
// Horizontal and Vertical (one dimension, a baseline series stepping out
// from a common first point, or a chain continuing each dimension where the
// previous one ended), Oblique (along the two points) and Ordinates
// (every click measured from the base made by the first click).
//
// The modes are chosen on the option bar and remembered with the other tool
// options. The dimensions of a series are kept as checked references
// between clicks, so an Undo while the tool waits ends the series instead of
// building on a deleted dimension.
#pragma once

#include <cstdint>
#include <functional>

#include "modeling/math/pt3d.h"

class DimenClass;
class InputEvent;

// The tools of palette items 1 to 4; each runs until gLeaveTool is set.
void dimtool_Horizontal();
void dimtool_Vertical();
void dimtool_Oblique();
void dimtool_Ordinates();

// Two points of a linear kind; false when the input was cancelled.
bool dimtool_PickTwoPoints(uint8_t kind, Pt3D out[2]);
// n (1 or 2) points with the chain prompts, or with the baseline prompts.
bool dimtool_PickLinearPoints(uint8_t kind, Pt3D* out, int n);
bool dimtool_PickBaselinePoints(uint8_t kind, Pt3D* out, int n);
// The input callback of every linear point input (the record's ClientData is
// the kind): the second point's prompt once the first is in, and the drag of
// the selected dimension's text, after which the input starts over.
int16_t dimtool_LinearInput(InputEvent* record, Pt3D point, int16_t phase);

void dimtool_ChainLinear(uint8_t kind);
void dimtool_BaselineLinear(uint8_t kind);
// The FirstOffset of the next baseline dimension through p: 0 when p lies on
// the far side of the latest dimension line (the new one then keeps the
// style's own offset), else first's NextOffset plus either p's distance from
// that line (when it is closer than the latest measured point) or the
// latest's own FirstOffset.
double dimtool_BaselineOffset(DimenClass& first, DimenClass& latest, const Pt3D& p);

// One ordinate run: 'M' X ordinates, 'N' Y ordinates.
void dimtool_OrdinateRun(uint8_t kind);
// An ordinate from three points (origin, measured point, unused): kind '`'
// along the plane's Y axis, or 'a' along its X axis; null when it could not
// be made.
DimenClass* dimtool_MakeOrdinateX(const Pt3D points[3]);
DimenClass* dimtool_MakeOrdinateY(const Pt3D points[3]);
