// Kernel geometry services the interface's measures, drawing and curves build on:
// program curves from kernel edges, the circle data of an edge, wire bodies of
// curve entities and planar faces covering them.
//
// Program curves of elliptical and B-spline edges are made by the curve classes
// that own those kinds: each registers a maker for its family of edges
// (GEI_SetEdgeToCurveMaker). Straight edges become lines here; a family without
// a maker falls back to the general maker of aciscrv.h.
#pragma once

#include <cstdint>

#include "modeling/acis/acis_holder.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"
#include "platform/kernel/faceting.h"

class EntData;

// Makes a program curve of the only edge of a wire body; `mode` chooses a spline's
// form (3, 4 and 6). Null when it cannot.
using EdgeToCurveMaker = EntData* (*)(const tvk::BodyPtr& wire, int mode);
// Registers the maker of one family of edges (ellipse for circles and ellipses,
// spline for every other curved kind); null removes it. Answers the previous one.
EdgeToCurveMaker GEI_SetEdgeToCurveMaker(tvk::EdgeCurveKind family, EdgeToCurveMaker maker);

// A new program curve for a kernel edge (an edge object, or a body's first edge),
// moved by the transform when one is given: a line for a straight edge, the
// family's curve for others. The curve receives the display mode. 1 with *out set,
// else 0 and *out null.
int16_t GEI_EdgeToCurve(const KernelObject& edge, const Matrix3D* transform, int mode, int displayMode,
                        EntData** out);

// For a circular edge (a circle, or an ellipse whose radius ratio lies within 1e-5
// of 1): its centre and normal moved by the transform (when given), its radius and
// sweep (end less start parameter, or 360 for a closed edge). 0 for other edges.
int16_t GEI_GetArcData(const KernelObject& edge, const Matrix3D* transform, Pt3D* centre, double* radius,
                       double* sweep, Pt3D* normal);

// A new kernel wire body for an entity made of curves (a curve entity; polygons and
// sketch solids when their classes build one). 1 with *out set; the caller owns it.
int16_t GEI_MakeWireBody(EntData* entity, tvk::BodyPtr* out);

// Covers a planar closed wire body with a face oriented along the normal and hands
// out that face (of a new sheet). 1 on success.
int16_t GEI_CoverPlanarWire(const tvk::BodyPtr& wire, const Pt3D& normal, KernelObject* face);
