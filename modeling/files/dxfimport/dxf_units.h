// Inches per drawing unit for a DXF import: from the unit the user chose, or
// from the drawing's own INSUNITS.
#pragma once

#include <cstdint>

namespace dwg {
struct Database;
}

// The factor for the import's unit code (1 inches, 2 or 3 feet, 4
// millimetres, 5 centimetres, 6 metres, -1 the drawing's INSUNITS); a code
// outside that list leaves *factor as the caller set it.
void DXFR_UnitFactor(const dwg::Database& database, int16_t unitsCode, double* factor);
// The factor of an INSUNITS value; units far from inches add a note to the
// import log. 0 (unitless) and unknown values read as inches.
void DXFR_InsUnitsFactor(int insUnits, double* factor);
