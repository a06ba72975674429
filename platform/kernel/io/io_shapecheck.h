// A bounds-checked walk over OpenCASCADE's binary shape form before OpenCASCADE
// reads it.
//
// Kernel blocks come inside documents that other people send, and OpenCASCADE's
// binary reader trusts its input: a count is allocated before the bytes behind it
// are read, an orientation indexes a table, a sub-shape index is taken as given.
// This walk reads the whole form the way that reader does and refuses it unless
// every part stands up on its own:
//   - the header is the one our writer writes (topology format version 3);
//   - every count fits in the bytes left, so nothing OpenCASCADE allocates for the
//     form can be larger than a small multiple of the form itself;
//   - every reference to a location, curve, surface, polygon, triangulation or
//     sub-shape names one that exists (a sub-shape only one read before it), and
//     every node index of a triangle or polygon a node of its triangulation;
//   - every number is finite, within the modelling range and zero or normal (not
//     subnormal), but for OpenCASCADE's own infinite bound (Precision::Infinite) in
//     a trimmed surface's bounds along a direction its basis surface runs without
//     end (so OpenCASCADE writes the walls a Boolean splits);
//   - every flag, kind and orientation is one of its values, degrees and nesting
//     within OpenCASCADE's limits, every parameter on a periodic B-spline
//     within a bounded number of periods of its knots (OpenCASCADE brings it into
//     the first period one period at a time);
//   - sub-shapes are of a kind their owner may hold, and the shape expanded through
//     its shared sub-shapes stays within a fixed multiple of its records (a form that
//     reuses one sub-shape in every record would otherwise expand exponentially);
//   - nothing follows the root shape.
// It checks the form, not the model: whether the geometry and topology read make a
// valid body is for BRepCheck after the read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/kernel/bodies/core.h"

namespace tvk {

// Success when `data` holds one shape in OpenCASCADE's binary form, version 3, that
// OpenCASCADE's reader can read within bounds; otherwise Code::badData with what is
// wrong and where.
Outcome checkShapeBytes(const uint8_t* data, size_t size);

}  // namespace tvk
