// Dimension value formatting: the unit formatter's field, trimmed and with
// its zeros suppressed, and the whole-and-fraction split of the fractional
// standards.
#include "modeling/cad_entities/dimensions/dim_format.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "modeling/base/txt.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/dimensions/dim_style.h"

namespace {

constexpr char kDegreeSign = static_cast<char>(0xB0);

// The field the unit formatter writes has 7 characters or more; a value in
// exponent form with its unit text still fits in this.
constexpr std::size_t kFieldSize = 64;

int16_t ClampPrecision(int16_t precision) {
    return precision < 0 || precision > 6 ? int16_t{0} : precision;
}

int16_t Resolve(int16_t unit) {
    return unit == UNIT_DOCUMENT ? UNIT_GetDocumentUnit() : unit;
}

bool IsDecimalPoint(char c) {
    return c == '.' || c == ',';
}

// Copies text into buffer (size bytes), cut to size - 1 characters.
void CopyText(const char* text, char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) {
        return;
    }
    std::size_t n = std::strlen(text);
    if (n > size - 1) {
        n = size - 1;
    }
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}

// Appends a whole number's digits at *end, which must leave room for 21 characters.
char* AppendInt(char* end, long long value) {
    return std::to_chars(end, end + 21, value).ptr;
}

}  // namespace

void dim_SuppressZeros(int16_t unit, bool keepLeading, bool keepTrailing, char* text) {
    if (text == nullptr || text[0] == '\0') {
        return;
    }
    std::size_t length = std::strlen(text);
    auto eraseAt = [&](std::size_t at, std::size_t count) {
        std::memmove(text + at, text + at + count, length - at - count + 1);
        length -= count;
    };
    if (!keepLeading) {
        // Only a zero before the point is a leading zero: a lone "0" or "0°"
        // is the number itself and losing it would leave a blank or a bare sign.
        if (text[0] == '0' && IsDecimalPoint(text[1])) {
            eraseAt(0, 1);
        } else if (text[0] == '-' && text[1] == '0' && IsDecimalPoint(text[2])) {
            eraseAt(1, 1);
        }
    }
    const char* pointAt = std::strpbrk(text, ".,");
    const char point = pointAt != nullptr ? *pointAt : '.';
    if (!keepTrailing && pointAt != nullptr && length > 1) {
        // The number ends at the last character, or before a trailing degree sign.
        const std::size_t end = text[length - 1] == kDegreeSign ? length - 2 : length - 1;
        std::size_t i = end;
        // The first character is never taken away, so ".0" stays a point.
        while (i >= 1 && text[i] == '0') {
            --i;
        }
        std::size_t from = i + 1;
        if (i >= 1 && IsDecimalPoint(text[i])) {
            from = i;
        }
        if (end + 1 > from) {
            eraseAt(from, end + 1 - from);
        }
    }
    // A number left without a digit (a bare point, or the sign of a negative
    // value that rounded to zero) is shown as the unit's zero; a trailing
    // degree sign stays behind it.
    const bool degree = length > 0 && text[length - 1] == kDegreeSign;
    const std::size_t digits = degree ? length - 1 : length;
    if (digits == 1 && (IsDecimalPoint(text[0]) || text[0] == '-')) {
        // The unit's zero: "0" for a metric unit, else the point and a zero.
        const bool metric = UNIT_IsMetric(Resolve(unit));
        const std::size_t n = metric ? 1 : 2;
        if (degree) {
            text[n] = kDegreeSign;
        }
        text[0] = metric ? '0' : point;
        text[n - 1] = '0';
        text[n + (degree ? 1 : 0)] = '\0';
    }
}

int dim_FormatValue(int16_t unit, double value, bool angular, int16_t precision, char* text, bool keepLeading,
                    bool keepTrailing, std::size_t size) {
    if (text == nullptr || size == 0) {
        return 0;
    }
    precision = ClampPrecision(precision);
    char field[kFieldSize] = {};
    if (angular) {
        if (precision <= 2) {
            const int form = precision == 2 ? TXT_DMS_SECONDS : (precision == 1 ? TXT_DMS_MINUTES : 0);
            TXT_FormatAngleDMS(value, form | TXT_DMS_DROP_ZERO, field, sizeof field);
        } else {
            UNIT_FormatLengthField(value, UNIT_DEGREE, -1, static_cast<int16_t>(precision - 2), field,
                                   sizeof field);
        }
    } else {
        // Feet and inches carry their marks from a foot up; every other unit
        // shows the bare number (form -1 asks for no unit text).
        const bool marks = Resolve(unit) == UNIT_FEET_INCH && std::fabs(value) >= 12.0;
        UNIT_FormatLengthField(value, unit, marks ? int16_t{3} : int16_t{-1}, precision, field, sizeof field);
    }
    const char* start = field;
    while (*start == ' ') {
        ++start;
    }
    // Zero suppression may write ".0" over a bare point: room for one more character.
    char trimmed[kFieldSize + 1];
    CopyText(start, trimmed, sizeof trimmed);
    dim_SuppressZeros(unit, keepLeading, keepTrailing, trimmed);
    CopyText(trimmed, text, size);
    return 1;
}

void dim_FormatFeetInchFraction(double value, int16_t unit, int16_t precision, char* whole, char* numerator,
                                char* denominator, bool feetInches, std::size_t size) {
    if (size == 0) {
        return;
    }
    precision = ClampPrecision(precision);
    const int16_t resolved = Resolve(unit);
    if (resolved != UNIT_FEET_INCH) {
        value = UNIT_ToDisplay(value, resolved);
    }
    // The fraction is that of the magnitude: split as it stands, -2.5 would
    // give no fraction and a whole part of -3.
    const bool negative = value < 0;
    value = std::fabs(value);
    if (!std::isfinite(value) || value > 1e15) {
        value = 0;
    }
    char num[DIM_FRACTION_TEXT_SIZE];
    char den[DIM_FRACTION_TEXT_SIZE];
    char rounded[DIM_FRACTION_TEXT_SIZE];
    TXT_SplitFraction(value, precision, num, den, rounded, sizeof num);
    const bool roundsUp = num[0] == '\0' && rounded[0] != '\0';

    char text[64];
    char* end = text;
    if (negative) {
        *end++ = '-';
    }
    char* const digits = end;
    // A length in feet is decimal feet: splitting it again into feet and
    // inches would read its feet as inches.
    if (feetInches && resolved != UNIT_FOOT) {
        const long long inches = static_cast<long long>(value + 0.000001) + (roundsUp ? 1 : 0);
        if (inches >= 12) {
            end = AppendInt(end, inches / 12);
            *end++ = '\'';
            if (inches % 12 != 0) {
                *end++ = ' ';
                end = AppendInt(end, inches % 12);
            }
        } else if (inches > 0) {
            end = AppendInt(end, inches);
        }
    } else if (num[0] == '\0') {
        end = AppendInt(end, std::llround(value));
    } else {
        end = AppendInt(end, static_cast<long long>(value));
    }
    *end = '\0';
    // A value that shows as nothing or as 0 carries no sign.
    if (negative && num[0] == '\0' && (*digits == '\0' || std::strcmp(digits, "0") == 0)) {
        std::memmove(text, digits, std::strlen(digits) + 1);
    }
    CopyText(text, whole, size);
    CopyText(num, numerator, size);
    CopyText(den, denominator, size);
}

int16_t dim_AlternateUnit(int16_t unit) {
    return UNIT_IsMetric(Resolve(unit)) ? UNIT_INCH : UNIT_MM;
}

void dim_AppendAlternateValue(const DimStyleRecord& style, double value, char* text, std::size_t size) {
    if (text == nullptr || size == 0) {
        return;
    }
    char alternate[DIM_VALUE_TEXT_SIZE];
    dim_FormatValue(dim_AlternateUnit(style.GetUnits(true)), value, false, style.Precision, alternate,
                    style.DimLeadingZeros != 0, style.DimTrailingZeros != 0);
    const std::size_t length = std::strlen(text);
    const std::size_t added = std::strlen(alternate) + 3;
    if (length + added > size - 1) {
        return;
    }
    char* end = text + length;
    *end++ = ' ';
    *end++ = '[';
    std::memcpy(end, alternate, added - 3);
    end += added - 3;
    *end++ = ']';
    *end = '\0';
}
