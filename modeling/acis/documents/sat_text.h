// The SAT translator of this program: the kernel layer's own SAT text writer and
// reader (tvk::writeSat, tvk::readSat) behind the SatTranslator seam of sat.h,
// and the restore of one body from SAT text that the DXF body readers and
// ACIS_ReadSatFile share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "modeling/acis/documents/sat.h"

class EntData;

class SatTextTranslator : public SatTranslator {
  public:
    // Writes the bodies as SAT text of the session's save version (the program's
    // default where the session's is none SAT has), product id and units. The
    // text is made whole before the first byte goes to the file, so a refused
    // face writes nothing.
    tvk::Outcome Write(FILE* file, const std::vector<const tvk::Body*>& bodies) override;
    // Reads the SAT text from the file's position to its end marker and leaves
    // the file just after it; false when only blanks remain.
    bool Read(FILE* file, std::vector<tvk::BodyPtr>* bodies, double* units, tvk::Outcome* outcome) override;
};

// The entity of the one body of SAT text[0, size): a closed body as a solid
// (subtype 16), a body with faces that do not close it as a kernel surface
// (subtype 225), one with edges only as a kernel curve, each bound to the body,
// updated and in no list (the caller takes it). Exactly one of the three is set
// on success (non-zero); 0 with all three null when the text cannot be read or
// holds more or fewer than one body, or a body of points only. *units (when
// given) receives the text's units; the body is not scaled. On failure
// *reason (when given) receives why: the SAT reader's message, or the count
// of bodies.
int16_t GEI_RestoreSatText(const char* text, size_t size, double* units, EntData** solid, EntData** surface,
                           EntData** curve, std::string* reason = nullptr);

// GEI_RestoreSatText over the text of the file at `path`.
int16_t ACIS_ReadSatFile(const char* path, EntData** solid, EntData** surface, EntData** curve);
