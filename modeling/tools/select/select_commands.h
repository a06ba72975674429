// The selection commands and pick services of the select tool:
//   Select Connected (the Edit menu's item 10): every selected curve adds the
//     first curve of the model that shares an end with it, and each curve
//     added is walked in turn, so a chain is selected from any of its links;
//   the list pick: every entity under a point, for the entity context menu;
//   the curve pick: the curves nearest a picked point, nearest first, for the
//     corner tools;
//   the drag pick: the body under the pointer while a button is held.
// Input and the view come through the pick loop's interfaces
// (pick_loop_input.h, pick_host.h). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;
class Selection;
struct PickRequest;

// Ends of two curves closer than this in every coordinate meet.
inline constexpr double SELECT_CONNECT_TOLERANCE = 1e-6;

// Walks SelList in order, records added during the walk included: for each
// curve, the first curve of the model list that is visible, passes
// CurrentRequest (locks included), belongs to the active drawing view, has no
// record yet and shares an end with it is added with value 1. Inside an
// update bracket; always true.
bool select_SelectConnected(Selection& selection);

// One entity under a point and the id of its hit.
struct PickedEntity {
    EntData* entity = nullptr;
    int32_t id = -1;
};

// The list pick: every qualifying entity whose own pick answers the screen
// rectangle (tested at its first corner, as a click) is appended to list with
// the first id of its hit, in model-list order, however many there are. The
// selection set is left as it was; only its hit scratch is used. Always true.
bool select_PickIntoList(Selection& selection, PickRequest& request, int16_t left, int16_t top, int16_t right,
                         int16_t bottom, std::vector<PickedEntity>* list);

// One curve of the curve pick: the curve, its point nearest the picked point
// as the view shows it, and their distance in the view plane.
struct CurveAtPoint {
    EntData* curve = nullptr;
    Pt3D point;
    double distance = 0.0;
};

// The curve pick: reads points until one is delivered (or the tool is left,
// or Shift is let go while its handler is installed), then lists every
// qualifying curve by the view-plane distance of its nearest point from the
// picked point, nearest first (equal distances keep model order). The list
// grows with the model; the selection set is left as it was. True when a
// curve was listed, the tool was not left and Shift did not stop it.
bool select_PickCurvesAtPoint(Selection& selection, PickRequest& request, std::vector<CurveAtPoint>* curves);

// The point of an entity nearest to a point as the current view shows it:
// its drawn points (else its definition points) taken as a polyline in the
// view plane. False when the entity has no points.
bool select_ClosestPointInView(EntData& entity, const Pt3D& point, Pt3D* nearest);

// The drag pick's question: the first solid, surface, mesh, group or render
// decal of the model whose own pick answers the square of the aperture
// centred on the pixel; null for none. The selection is not changed.
EntData* select_DragPickAt(Selection& selection, int16_t h, int16_t v, int16_t aperture);
