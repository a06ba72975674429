// A sheet body made of one face of another body.
//
// Features, drawing views and the surface tools take a single face out of a solid
// or a sheet as a surface of its own. The sheet is an independent copy of the face
// (its surface, its boundary and any holes in it); the face and its edges keep
// their ids and attributes, since they continue the face and edges they were taken
// from.
#pragma once

#include "platform/kernel/bodies/ops.h"

namespace tvk {

// The face at position `face` as a sheet body (one shell holding one face). Fails
// with Code::invalidArgument for a position out of range.
OpResult sheetFromFace(const Body& body, int face);

}  // namespace tvk
