// EdgeRef: the description of a solid's model edge that an annotation stands
// on, kept so that the edge can be found again after the solid was rebuilt
// and its edge ids changed.
//
// A dimension or a constraint attached to a model edge keeps one per parent
// edge: the edge's ends and end tangents, its length and curve type, the ids
// of the two faces that meet at it, and its persistent id. When the id no
// longer names an edge of the body, the edge that matches the ends, tangents
// and length is taken in its place. Plain data, copied by value.
#pragma once

#include <cstdint>
#include <cstdio>

#include "modeling/math/pt3d.h"

struct EdgeRef {
    Pt3D StartPoint;
    Pt3D EndPoint;
    Pt3D StartTangent;
    Pt3D EndTangent;
    int32_t FaceId1 = 0;  // the ids of the two faces that meet at the edge
    int32_t FaceId2 = 0;
    double Length = 0.0;
    int32_t CurveType = 0;  // the kernel's curve type code of the edge
    int32_t EdgeId = 0;     // the persistent edge id
    // The number of edges the kernel's query reported with this one; kept
    // with the description, not otherwise used.
    int32_t EdgeCount = 0;
};

// The EdgeRef record that every annotation standing on model edges writes in
// its own record (dimensions and constraints alike): a short 1, the four
// vectors, both face ids, the length, the curve type, the edge id and the
// edge count. A record read without its leading 1 holds nothing more and
// leaves the reference as it was. Stream failures show in FIO_Failed.
void edgeref_Write(FILE* stream, signed char mode, const EdgeRef& edge);
void edgeref_Read(FILE* stream, signed char mode, EdgeRef* edge);
