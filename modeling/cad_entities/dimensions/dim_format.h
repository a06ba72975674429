// Dimension values as drafters write them: the number-to-text rules of every
// dimension kind.
//
// A measured length (in inches) or angle (in degrees) becomes text with a
// unit, a precision code and zero suppression; fractional standards split it
// into a whole part and a fraction, with feet and inches for architectural
// units. Every value a dimension shows goes through these functions; they keep
// no state, allocate nothing and write only into the caller's buffers, and
// their digits never depend on the process locale (the decimal comma of the
// display preferences is applied by the unit formatter).
//
// Precision codes 0..6 (anything else counts as 0): for lengths the number of
// decimals; for angles 0 whole degrees, 1 degrees and minutes, 2 degrees,
// minutes and seconds, 3..6 decimal degrees with code - 2 decimals; for
// fractions the denominator 2^code (0: no fraction).
#pragma once

#include <cstddef>
#include <cstdint>

// The working field of one formatted value and the size the callers' buffers have.
inline constexpr std::size_t DIM_VALUE_TEXT_SIZE = 64;
// The size of each of the three texts of a fraction.
inline constexpr std::size_t DIM_FRACTION_TEXT_SIZE = 100;

// The display text of one value into text (size bytes, at most size - 1
// characters and a terminator). unit is a resolved unit code; angular false
// formats a length in inches, true an angle in degrees. Feet and inches (unit
// 3) show their marks from a foot up. keepLeading and keepTrailing keep the
// zeros dim_SuppressZeros would remove. Answers 0 (nothing written) for a null
// buffer or a size of 0, else 1.
int dim_FormatValue(int16_t unit, double value, bool angular, int16_t precision, char* text, bool keepLeading,
                    bool keepTrailing, std::size_t size = DIM_VALUE_TEXT_SIZE);

// Edits a formatted value in place. Without keepLeading a zero standing just
// before the decimal point goes (0.5 -> .5, -0.25 -> -.25); a lone 0 or 0° is
// the whole number and stays. Without keepTrailing the zeros at the end of a
// number with a decimal point (or a decimal comma) go, and the point too when
// nothing is left behind it; a trailing degree sign stays. A text left as the
// bare point becomes "0" for a metric unit and ".0" (",0") for any other, so
// text's buffer holds at least 3 bytes.
void dim_SuppressZeros(int16_t unit, bool keepLeading, bool keepTrailing, char* text);

// Splits a length (inches) into the three texts of a fractional dimension:
// whole part, numerator and denominator (plain digits; empty when there is no
// fraction). The value is first converted to the unit (feet and inches stay in
// inches). feetInches, which callers set when the resolved unit is 2 or 3,
// writes the whole part of a feet-and-inches length as 2' 6, 1' or 11 (empty
// below an inch); a length in feet (unit 2) stays decimal feet. A negative
// value shows its sign before the whole part. Each non-null buffer holds size bytes.
void dim_FormatFeetInchFraction(double value, int16_t unit, int16_t precision, char* whole, char* numerator,
                                char* denominator, bool feetInches,
                                std::size_t size = DIM_FRACTION_TEXT_SIZE);

struct DimStyleRecord;

// Appends the second text of a dual-unit dimension, " [" alternate "]", to
// text (size bytes; a text that would not fit is left as it was): the value
// (inches) in the alternate unit of the style's resolved unit, with the
// style's Precision and value zero flags. Dual-side dimensions append it to
// their main text, dual-stacked ones to a text of their own.
void dim_AppendAlternateValue(const DimStyleRecord& style, double value, char* text, std::size_t size);

// The unit of the second text of a dual-unit dimension: inches beside a metric
// unit, millimetres beside any other. unit is a resolved unit code.
int16_t dim_AlternateUnit(int16_t unit);
