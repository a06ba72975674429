// The entity-body link: the one place that knows where each entity keeps its kernel
// object, and the only way the program gives, copies, replaces and drops it.
//
// Which entities keep what, by type code:
//   4 (solid)                      the solid's body
//   15 (kernel surface)            the surface's sheet body
//   16, 17 (kernel curve, spline)  the curve's kernel object (an edge, or a wire body)
//   18 (generic)                   read through its kind byte (4, 15, 16 or 17); never set
//   other curves (category 1)      the curve's kernel edge, built on demand
//   anything else                  nothing
// A class keeps its object only when it implements KernelBodyHolder (holder.h).
//
// Replacing a body carries the persistent face and edge ids of the old body to the
// new one and makes repeated ids unique, so that features, dimensions and drawing
// views find their faces again after every rebuild. Bodies are shared and
// immutable: whatever an entity gives up is released with its last holder.
//
// Results follow the program's convention: 1 for success, 0 for failure or for an
// entity without a kernel object.
#pragma once

#include <cstdint>

#include "modeling/acis/session/holder.h"

class EntData;

// The entity's kernel object by the table above; empty for a null entity, an entity
// without one and other classes.
KernelObject GEI_GetBody(const EntData* entity);
// The entity's own kernel object: GEI_GetBody, except while a solid shows
// another body for display (then the one set aside).
KernelObject GEI_GetOwnBody(const EntData* entity);

// Stores the object in the entity's field (types 4, 15, 16, 17 and other curves);
// a generic entity and every other class store nothing. No ids or facets are
// involved. An empty object clears the field.
void GEI_SetBody(EntData* entity, KernelObject object);

// Deletes a kernel object that no entity holds any more: its facets are dropped,
// then the object is released. An empty object does nothing.
void GEI_DeleteBody(KernelObject object);

// A solid's clean-up: deletes its body and clears the field; its display data stay.
void GEI_DeleteSolidBody(EntData* solid);

// For a solid or a kernel surface: clears its display facets and render data, then
// deletes its body and clears the field. Any other entity is left alone.
void GEI_DropBody(EntData* entity);

// Gives the entity a new kernel object. When it held one, the ids of the old object's
// faces and edges are carried to the new one (filling), the old one is dropped;
// otherwise the new object's faces and edges are numbered (`renumber`: all afresh;
// else only those without ids). Repeated ids are then made unique. 1 when stored; 0
// when the entity cannot hold a kernel object (nothing changes) or the object is empty.
int16_t GEI_ReplaceBody(EntData* entity, KernelObject object, bool renumber);

// Copies the source's kernel object (the copy keeps its ids), numbers it (`renumber`
// as for GEI_ReplaceBody) and stores it in the target, whose previous object is
// released. Nothing happens when the source has none; a failed copy is reported.
void GEI_CopyBodyTo(const EntData* source, EntData* target, bool renumber);

// A copy of the entity's body for the caller: 1 with *out set when the entity holds
// a whole body; 0 (and *out untouched) for none, for an edge, or when the copy fails
// (reported).
int16_t GEI_CopyBody(const EntData* entity, tvk::BodyPtr* out);

// Makes one face of the source's body into a sheet and gives it to the target
// (GEI_ReplaceBody, renumber false). The faces are tried in kernel order: the first
// whose id equals faceId (any face when faceId is -1) that converts ends the walk.
// 0 when the source has no body or no face converts.
int16_t GEI_SheetFromFace(const EntData* source, tvk::Id faceId, EntData* target);

// Converts the entity's body into splines and gives the result back to it
// (GEI_ReplaceBody, renumber false). 0 when it has no body or the conversion fails
// (not reported).
int16_t GEI_ConvertBodyToSplines(EntData* entity);

// Makes a new entity for a kernel body, from the makers the entity classes registered
// (services.h): a body without faces but with edges becomes a kernel curve, a
// closed body a solid (subtype 16), any other body with faces a surface (subtype 225).
// The entity receives the body (renumber false) and is updated; exactly one
// out-argument is set. 0 for anything but a body, a body without faces and edges, or
// when the class's maker or the out-argument for it is missing.
int16_t GEI_EntityFromBody(const KernelObject& object, EntData** solid, EntData** surface, EntData** curve);

// SAT files hold kernel data in a text form this kernel does not read: the user
// is told so and the answer is 0.
int16_t GEI_EntityFromSatFile(const char* path, EntData** solid, EntData** surface, EntData** curve);

// The release hook of a surface's kernel handle: nothing to release; answers 0.
int16_t GEI_ReleaseSurfaceData(void* handle);
