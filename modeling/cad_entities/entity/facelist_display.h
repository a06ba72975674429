// What every faceted entity (solids, kernel surfaces) shows and picks of its
// face list: the outline of every facet, an arrow along each corner's normal,
// and the pick ray against every triangle, the nearest hit of each face.
//
// Corners and normals are looked up by the indices the facets store; an index
// outside its face's arrays leaves that facet (or corner) out instead of
// reading past the array.
#pragma once

#include "modeling/cad_entities/entity/facelist.h"

class EntData;
struct LineFont;
struct PickResult;

// Every facet as a closed polyline of its three or four corners (draw_PolyLine3D).
void facelist_DrawOutlines(const FaceListClass* faces, const LineFont& pen);

// An arrow of `length` from each corner of every facet along that corner's
// normal (draw_Vector3D), with line width 1.
void facelist_DrawNormals(const FaceListClass* faces, double length);

// The pick ray under the box (the hit-test port's PickRay) against every
// triangle of the facets; the faces hit, nearest first (at most 98), are stored
// in the result through the port's Selection_StoreFaceHits with the owner.
// In a parallel view the ray starts behind everything the facets hold. False
// when nothing is hit or there is no ray.
bool facelist_PickByRay(EntData& owner, const FaceListClass* faces, PickResult* hit, void* box);
