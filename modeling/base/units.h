// Units of length, area, volume, density and inertia, and lengths for display.
//
// All geometry is stored in inches (densities in pounds per cubic inch, moments
// of inertia in pound square inches) and converted only to show or read values.
// Unit codes: 1 inches, 2 feet, 3 feet and inches, 4 mm, 5 cm, 6 m, 7 degrees
// (angles, never converted), 8 yards, 9 dm, 10 points; -1 stands for the
// document's unit; any other code converts and formats nothing. Unit names
// come from the string table in three forms: 1 the full name, 2 the
// abbreviation, 3 the mark written right after a value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

inline constexpr int16_t UNIT_DOCUMENT = -1;
inline constexpr int16_t UNIT_INCH = 1;
inline constexpr int16_t UNIT_FOOT = 2;
inline constexpr int16_t UNIT_FEET_INCH = 3;
inline constexpr int16_t UNIT_MM = 4;
inline constexpr int16_t UNIT_CM = 5;
inline constexpr int16_t UNIT_M = 6;
inline constexpr int16_t UNIT_DEGREE = 7;
inline constexpr int16_t UNIT_YARD = 8;
inline constexpr int16_t UNIT_DM = 9;
inline constexpr int16_t UNIT_POINT = 10;

// The byte between the feet and the inches of a feet-and-inches length.
inline constexpr char UNIT_FEET_INCH_SEPARATOR = static_cast<char>(0xAD);

// The document's unit code (the UnitType display preference); 1 until preferences exist.
int16_t UNIT_GetDocumentUnit();
bool UNIT_IsMetric(int16_t code);

// The unit's name in the given form; empty for a form other than 1..3 (degrees
// and yards aside) and for a text missing from the string table.
std::string UNIT_GetName(int16_t code, int16_t form);
// The same into a buffer of size bytes (nothing written for a null buffer or a
// size of 0), then with trim the leading blanks removed.
void UNIT_GetName(int16_t code, int16_t form, char* destination, std::size_t size, bool trim);
// The code whose full name (trimmed) is exactly text; codes tried in the order
// 3, 2, 1, 6, 9, 5, 4, 10, 7 (yards are never found). False when none matches.
bool UNIT_CodeFromName(const char* text, int16_t* code);

// Mass-property unit labels; "???" for degrees, points and codes outside 1..9.
// With a destination and a non-zero size the label is copied there (STR_CopyN)
// and the destination returned; otherwise the label itself, valid while the
// string table is loaded.
const char* UNIT_InertiaLabel(int16_t code, char* destination, std::size_t size);
const char* UNIT_DensityLabel(int16_t code, char* destination, std::size_t size);
const char* UNIT_VolumeLabel(int16_t code, char* destination, std::size_t size);

// Conversions of stored (inch-based) values to the unit and back; each
// FromDisplay is the exact inverse of its ToDisplay.
double UNIT_ToDisplay(double value, int16_t code);
double UNIT_FromDisplay(double value, int16_t code);
double UNIT_AreaToDisplay(double value, int16_t code);
double UNIT_AreaFromDisplay(double value, int16_t code);
double UNIT_VolumeToDisplay(double value, int16_t code);
double UNIT_VolumeFromDisplay(double value, int16_t code);
double UNIT_DensityToDisplay(double value, int16_t code);
double UNIT_DensityFromDisplay(double value, int16_t code);
double UNIT_InertiaToDisplay(double value, int16_t code);

// Each coordinate of a point (any type with x, y, z) with the length conversion.
template <class Point>
void UNIT_PointToDisplay(Point* out, const Point& p, int16_t code) {
    if (out != nullptr) {
        out->x = UNIT_ToDisplay(p.x, code);
        out->y = UNIT_ToDisplay(p.y, code);
        out->z = UNIT_ToDisplay(p.z, code);
    }
}
template <class Point>
void UNIT_PointFromDisplay(Point* out, const Point& p, int16_t code) {
    if (out != nullptr) {
        out->x = UNIT_FromDisplay(p.x, code);
        out->y = UNIT_FromDisplay(p.y, code);
        out->z = UNIT_FromDisplay(p.z, code);
    }
}

// A length in inches as text in the unit, followed by the unit name of the
// form: "%*.*f" with width and decimals, the exponent form for magnitudes above
// 1e9 or below 1e-10; feet and inches as feet, the 0xAD separator, inches;
// degrees unconverted with the degree sign; yards write nothing. Numbers are
// always in the C locale. At most size - 1 characters and a terminator.
// Answers 1, or 0 for a null buffer or a size of 0.
int UNIT_FormatLength(double value, int16_t code, int16_t form, int width, int decimals, char* buffer,
                      std::size_t size);
// For a 7-character field: exactly 0 is "    0.0" (no unit, answer 0); any other
// value is UNIT_FormatLength with width 7. The first '.' then becomes ',' when
// the display preferences ask for a decimal comma.
int UNIT_FormatLengthField(double value, int16_t code, int16_t form, int decimals, char* buffer,
                           std::size_t size);

// The steps run when the document's unit changed, in this order.
enum class UnitChangeStep {
    ReloadPens,        // pen settings for the new unit system
    TextSizeMenu,      // the text-size menu's sizes
    DimensionMenus,    // dimension menus and settings
    EditObjectDialog,  // the Edit Object dialog
    StatusFields,      // the status bar's value fields
};
// The module that owns a step installs it; an empty function removes it.
void UNIT_SetChangeHook(UnitChangeStep step, std::function<void()> hook);
// Called by the Units preference group after the document's unit changed.
void UNIT_AfterUnitChange();
