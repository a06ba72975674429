// The "CURVE" record of every curve: a length-prefixed block holding the record
// version and the edge id, read and written by the entity core (the same record
// is kept by a generic entity standing for a curve).
#include <cstdio>

#include "modeling/cad_entities/curves/curve.h"

int16_t CurveClass::WriteEdgeId(FILE* stream, signed char mode) {
    return ent_WriteEdgeIdRecord(stream, mode, edgeId_);
}

int16_t CurveClass::ReadEdgeId(FILE* stream, signed char mode) {
    return ent_ReadEdgeIdRecord(stream, mode, &edgeId_);
}
