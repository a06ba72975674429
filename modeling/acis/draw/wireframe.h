// Wireframe of kernel bodies: every edge sampled into a polyline, lone vertices as
// point marks, and per entity the isolines and silhouettes of its faces; either
// drawn into the current view or appended to the entity's display polyline buffer.
// On top: one face or edge found by its persistent id drawn in the selection
// colour, and face isolines turned into program curves.
//
// Edges are sampled at equal parameter steps with a count fixed by the kind of
// their curve (2 straight, 32 elliptical, 42 for any other curve) and scaled by
// the entity's display mode; no curve is tessellated adaptively. Every call samples
// into storage of its own, sized to the edge.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class EntData;
class kelList;

// Curve type codes of the sample-count table.
inline constexpr int GEI_CURVE_STRAIGHT = 1;
inline constexpr int GEI_CURVE_ELLIPSE = 2;
inline constexpr int GEI_CURVE_SPLINE = 11;

// The number of samples of an edge whose curve has the type code: 2, 32 or 42 (any
// other type takes the B-spline count). With an entity and a base other than 2,
// its display mode scales the count: 0 gives 4, 1 half, 2 the base, 3 twice, 4 and
// 5 three times.
int GEI_EdgeSampleCount(int curveType, const EntData* entity);
// The same count for a display mode given by itself.
int GEI_EdgeSampleCountForMode(int curveType, int displayMode);

// Makes the current window the target and draws the object's wireframe. Answers 0.
int16_t GEI_DrawEntity(const KernelObject& object, EntData* entity);
// The wireframe of a body, face, edge or vertex in model space (the transform is not
// used: bodies carry their placement). With an entity the polylines go into its
// display polyline buffer and its wire options add isolines and silhouettes;
// without one, edges and vertices are drawn into the current view.
void GEI_DrawWire(const KernelObject& object, const Matrix3D* transform, EntData* entity);
// Samples one edge and draws it or appends it; 0 for an edge without a curve.
int16_t GEI_DrawEdge(const KernelObject& edge, const Matrix3D* transform, EntData* entity);
// The entity's silhouette mode (its setting less 100 when 100 or more) and, for a
// surface, its isoline counts. The counts are set to 0 first; the mode is left for
// other entities.
void GEI_GetWireOptions(EntData* entity, int* silhouette, int16_t* u, int16_t* v);
// Appends a polyline to the entity's display polyline buffer: the first float
// counts the polylines, then each holds its point count and its points.
void GEI_AppendDisplayPolyline(EntData* entity, const Pt3D* points, int count);
// The most isolines drawn or made in each parameter direction of a face. The
// counts of a solid or surface record are any 16-bit numbers a file holds;
// counts above this many (or below 0) are drawn as this many (or none), so a
// damaged count cannot make the display work without end.
inline constexpr int GEI_MAX_ISOLINES = 100;
// A count as the isolines are drawn and made with it: 0 to GEI_MAX_ISOLINES.
int GEI_BoundedIsolines(int count);

// The face parts of GEI_DrawWire; the counts are bounded (GEI_BoundedIsolines).
void GEI_DrawIsolines(const KernelObject& face, const Matrix3D* transform, EntData* entity, int u, int v);
// Mode 1: only cone (and cylinder), sphere and torus faces; any other non-zero mode:
// every face. The view is the current view's.
void GEI_DrawSilhouettes(const KernelObject& face, const Matrix3D* transform, EntData* entity, int mode);
// Draws the face, else the edge, of the entity's body that carries the id (the
// first in kernel order), in the selection colour when `highlight` is set. 1 when
// one was drawn.
int16_t GEI_HighlightSubEntity(int32_t id, EntData* entity, int16_t highlight);
// Draws one edge in the selection colour.
void GEI_HighlightEdge(const KernelObject& edge);
// Appends program curves for the u and v isolines of every face of the entity's
// body (the entity's display mode and attributes on each), the counts bounded
// (GEI_BoundedIsolines). 0 when both counts are 0 or less or the entity has no body.
int16_t GEI_MakeIsolineCurves(EntData* entity, int u, int v, kelList* list);
// Draws the entity's body with GEI_DrawEntity. Answers 0.
int16_t GEI_DrawBody(EntData* entity);
