// Facet arrays in the typed field stream: runs of float points (three floats
// each, as DPt3D::Write spells them) and runs of facet indices (eight longs per
// facet: points 0 to 3, then normals 0 to 3; the owning face id is not stored).
// The face-list record and the mesh facet stream both write their arrays
// through these. In the binary encodings a run goes to the file as large blocks
// of big-endian words rather than one call per value, so a mesh of a million
// facets is a few hundred writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/math/dpt3d.h"

// The fewest bytes one point and one facet take in a stream mode: four bytes a
// number in binary; in text at least a digit and a separator.
int64_t facet_PointBytes(signed char mode);
int64_t facet_IndexBytes(signed char mode);

// Writes the entries; stream failures show in FIO_Failed. Nothing for a null array.
void facet_WritePoints(FILE* stream, signed char mode, const DPt3D* points, std::size_t count);
void facet_WriteIndices(FILE* stream, signed char mode, const FacetRec* facets, std::size_t count);

// Reads count entries into the array (facets get faceId 0). False when the
// stream has failed afterwards (it ended early or held something else); the
// entries not read are then 0.
bool facet_ReadPoints(FILE* stream, signed char mode, DPt3D* points, std::size_t count);
bool facet_ReadIndices(FILE* stream, signed char mode, FacetRec* facets, std::size_t count);

// Whether bytes more bytes can follow the stream's position inside the owner's
// block, which ends at the file offset blockEnd; with blockEnd -1, inside the
// file. Negative counts never fit.
bool facet_FitsBefore(FILE* stream, long blockEnd, int64_t bytes);
