// Entities from kernel objects restored from a file: what the SAT import (and the
// STEP and IGES importers) make of each object they read.
//
// A closed body becomes a solid (subtype 16) with fresh face and edge ids kept in
// its id lists; the faces of an open body become kernel surfaces (subtype 225),
// gathered in one group when there are several (with one message saying so); a
// body without faces gives a curve per edge, and one with neither faces nor edges
// a point per vertex. Every entity is appended to the model list and takes the
// colour of the object it came from. Objects that are never entities on their own
// (wires, lumps, shells, loops, coedges at the top of a file) are named in a
// message and make nothing. A failure on one object makes nothing for it and is
// not reported; the others are still made.
#pragma once

#include <cstdint>

#include "modeling/acis/session/holder.h"
#include "modeling/acis/session/services.h"

class EntData;

// What a restored object is at the top of a file.
enum class KernelObjectKind : int { body, face, edge, point, vertex, wire, lump, shell, loop, coedge, other };

// The kind of a kernel object: a whole body, or the face, edge or vertex it names.
KernelObjectKind GEI_KindOf(const KernelObject& object);

// Makes the entities for one object (its kind from GEI_KindOf, or as the reader of
// the file says): 1 when the last maker called made an entity, else 0.
int16_t GEI_EntityFromKernel(const KernelObject& object);
int16_t GEI_EntityFromKernel(const KernelObject& object, KernelObjectKind kind);

// The one entity a whole body makes, bound to it and in no list (the caller owns
// it): a solid (subtype 16) for a closed body, a kernel surface (subtype 225) for
// one with faces that do not close it, a kernel curve for one with edges only;
// null for a body of points only or when it cannot be made. *kind says which.
EntData* GEI_EntityOfWholeBody(const tvk::BodyPtr& body, AcisEntityKind* kind);

// The makers behind it, each appending what it made to the model list.
int16_t GEI_EntitiesFromBody(const tvk::BodyPtr& body);
int16_t GEI_SolidFromBody(const tvk::BodyPtr& body);
// A surface of one face (an object naming a face of a body), linked into the group
// when one is given.
int16_t GEI_SurfaceFromFace(const KernelObject& face, EntData* group);
int16_t GEI_CurveFromEdge(const KernelObject& edge);
// A point entity at the vertex (an object naming a vertex, or a body's first one).
// Positions whose coordinates add up to 1e9 or more in absolute value make none.
int16_t GEI_PointFromVertex(const KernelObject& vertex);
