// The making half of the legacy NURBS surfaces and volumes: a kernel
// surface of a described net, a surface trimmed by curves of its parameter
// box, and a solid stitched from the faces of a volume.
#pragma once

#include <vector>

#include "modeling/files/legacy/legacy_reader.h"

class EntData;

// The untrimmed surface of a described net (kind 225, in no list): through
// the trimmed-surface round trip, else built directly and checked. Null when
// the kernel makes nothing of the data.
EntData* Legacy_MakeSurface(const LegacyEntity& e);
// The surface trimmed by the curves, which lie in fractions of its parameter
// box (u, v as x, y): true with *out a new surface (in no list); the source
// and the curves stay the caller's, the curves changed (mapped onto the
// box). False, *out null, when no trimmed surface was made.
bool Legacy_TrimSurface(EntData* surface, const std::vector<EntData*>& curves, EntData** out);
// A stitched solid (kind 223, linked to its faces, which it then draws) when
// the faces close: in no list, the first face's colour. Null, nothing
// changed, when they do not close.
EntData* Legacy_SolidFromFaces(const std::vector<EntData*>& faces);
