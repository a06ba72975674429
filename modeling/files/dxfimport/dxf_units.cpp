/*
 * Works out how many inches one drawing unit is, the factor the import scales its entities by. A
 * units code given by the caller is answered directly, while -1 defers to the unit the drawing
 * itself declares, looked up in a table. That lookup may also write a note to the import log, so
 * the log should be open by then.
 */
#include "modeling/files/dxfimport/dxf_units.h"

#include "modeling/base/msglog.h"
#include "platform/dwg/dxf_database.h"

namespace {

constexpr double kMetresPerInch = 0.0254;

struct InsUnitsRow {
    int code;
    // Multiplies a coordinate: for code 4 it is 1 / 25.4, so a length of 254 comes out as 10
    // inches.
    double inches;     // inches per unit
    const char* note;  // written to the import log, or null
};

// Every unit at its true size; the very small and very large ones are noted
// so the user knows the drawing's coordinates were scaled that far.
constexpr InsUnitsRow kInsUnits[] = {
    {1, 1.0, nullptr},
    {2, 12.0, nullptr},
    {3, 63360.0, nullptr},
    {4, 1.0 / (kMetresPerInch * 1000.0), nullptr},
    {5, 1.0 / (kMetresPerInch * 100.0), nullptr},
    {6, 1.0 / kMetresPerInch, nullptr},
    {7, 1000.0 / kMetresPerInch, "Kilometer units are converted to inches\n"},
    {8, 1e-6, "Microinch units are converted to inches\n"},
    {9, 0.001, nullptr},
    {10, 36.0, nullptr},
    {11, 1e-10 / kMetresPerInch, "Angstrom units are converted to inches\n"},
    {12, 1e-9 / kMetresPerInch, "Nanometer units are converted to inches\n"},
    {13, 1e-6 / kMetresPerInch, "Micron units are converted to inches\n"},
    {14, 1.0 / (kMetresPerInch * 10.0), nullptr},
    {15, 10.0 / kMetresPerInch, nullptr},
    {16, 100.0 / kMetresPerInch, nullptr},
    {17, 1e9 / kMetresPerInch, "Gigameter units are converted to inches\n"},
    {18, 149597870700.0 / kMetresPerInch, "Astronomical units are converted to inches\n"},
    {19, 9460730472580800.0 / kMetresPerInch, "Light year units are converted to inches\n"},
    {20, 3.0856775814913673e16 / kMetresPerInch, "Parsec units are converted to inches\n"},
};

}  // namespace

// A code that has no row, 0 included, leaves the factor at 1.0 and logs nothing.
void DXFR_InsUnitsFactor(int insUnits, double* factor) {
    if (factor == nullptr)
        return;
    *factor = 1.0;
    for (const InsUnitsRow& row : kInsUnits) {
        if (row.code != insUnits)
            continue;
        *factor = row.inches;
        if (row.note != nullptr)
            LOGGER_Write(row.note);
        return;
    }
}

// These codes are not the table's: 3 gives 12 here but 63360 there.
void DXFR_UnitFactor(const dwg::Database& database, int16_t unitsCode, double* factor) {
    if (factor == nullptr)
        return;
    switch (unitsCode) {
        case -1:
            DXFR_InsUnitsFactor(database.insUnits, factor);
            break;
        // Exactly 1.0 lets ScaleEntity skip the transform.
        case 1:
            *factor = 1.0;
            break;
        case 2:
        case 3:
            *factor = 12.0;
            break;
        case 4:
            *factor = 1.0 / (kMetresPerInch * 1000.0);
            break;
        case 5:
            *factor = 1.0 / (kMetresPerInch * 100.0);
            break;
        case 6:
            *factor = 1.0 / kMetresPerInch;
            break;
        // The factor keeps the caller's value, so it must be set beforehand; the import starts it
        // at 1.0.
        default:
            break;
    }
}
