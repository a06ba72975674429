// IniFile typed values: integers, doubles, points, triples, rectangles,
// colours and versions, with their fixed text forms.
//
// Numbers are read through the evaluator's neutral entry, which defines no
// symbols and ignores the open document's unit, so reading a setting never
// changes anything else. A value that does not fit its type is refused (the
// default stays) with a Warning: 70000 is no unsigned short and -2 no UINT32
// (-1 reads as 4294967295, every bit set).
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "modeling/base/calc.h"
#include "modeling/base/ini_shared.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/log.h"
#include "modeling/base/msglog.h"
#include "modeling/base/path.h"
#include "modeling/base/txt_cnum.h"

namespace {

using Ini::ReportNulls;
constexpr const char* kUnit = Ini::kReportUnit;
constexpr const char* kEvaluationFailed = "Expression evaluation failed.";
constexpr const char* kOutOfRange = "Value out of range.";

// Written out instead of calling isspace, whose answer depends on the process locale.
bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// An integer literal as C reads one: leading white space, a sign, then 0x for
// hexadecimal, a leading 0 for octal, else decimal; the whole text must be used.
bool ParseIntegerLiteral(std::string_view text, int64_t* value) {
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    // One sign at most is taken. In "--5" the second sign reaches the digit loop and the text is
    // refused.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    // The prefix is skipped here, so a bare "0x" leaves no characters and is refused by the
    // emptiness test below.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    } else if (i < text.size() && text[i] == '0') {
        // The leading 0 is not skipped, which lets a plain "0" pass through the digit loop as
        // zero. "010" gives 8, and "08" is refused because 8 is no octal digit.
        base = 8;
    }
    // Empty text, white space alone and a lone sign all end here, so the loop below sees at least
    // one character.
    if (i >= text.size()) {
        return false;
    }
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return false;
        }
        // Letters are decoded up to 15 whatever the base, so this test is what refuses "1a" in
        // decimal and "9" in octal. A trailing blank has already been refused as no digit at all.
        if (digit >= base) {
            return false;
        }
        // Anything beyond 2^63 is out of every range read here.
        if (magnitude > (static_cast<uint64_t>(INT64_MAX) - static_cast<uint64_t>(digit)) / base) {
            return false;
        }
        // The test above keeps this sum at or below INT64_MAX, so neither it nor the later
        // negation can overflow. After 922337203685477580 in decimal, a 7 is still accepted and an
        // 8 is refused.
        magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    }
    *value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

bool Evaluate(const std::string& text, double* value) {
    return calc_EvaluateNeutral(text.c_str(), value);
}

// Splits value at its first `commas` separators; the last part runs to the end.
bool SplitParts(const std::string& value, char separator, std::size_t count, std::string* parts) {
    // The count must be at least 1, and parts must have room for that many strings. With count 3,
    // "1,2,3,4" splits into "1", "2" and "3,4": extra separators stay in the last part for the
    // number reader to judge.
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const std::size_t at = value.find(separator, start);
        // Too few separators fail the whole split. The parts found so far have already been
        // stored, so the caller must ignore the array after false.
        if (at == std::string::npos) {
            return false;
        }
        parts[i] = value.substr(start, at - start);
        start = at + 1;
    }
    parts[count - 1] = value.substr(start);
    return true;
}

// Evaluates parts into numbers, warning through source at the first failure.
bool EvaluateParts(const Log::Source& source, const std::string* parts, std::size_t count, double* numbers) {
    // Stopping at the first failure gives one warning for each entry, however many parts are bad.
    // The numbers before the bad part are already filled in.
    for (std::size_t i = 0; i < count; ++i) {
        if (!Evaluate(parts[i], &numbers[i])) {
            source.Warning(kEvaluationFailed);
            return false;
        }
    }
    return true;
}

// Truncates toward zero into a 16-bit value; false when it does not fit.
bool ToShort(double v, int16_t* out) {
    // The range is tested after truncation, so 32767.9 becomes 32767 while 32768 is refused. The
    // test is written negated because a NaN fails both comparisons and must be refused before the
    // cast, which is undefined for values that do not fit.
    const double t = std::trunc(v);
    if (!(t >= INT16_MIN && t <= INT16_MAX)) {
        return false;
    }
    *out = static_cast<int16_t>(t);
    return true;
}

// A part written as a level: digits only, blanks around them allowed.
bool IsWholeNumber(const std::string& part) {
    // " 128 " counts as whole. "1.0", "+1" and "0x10" do not, so one such part turns the whole
    // colour over to the fraction-or-level rule in GetRGB.
    const std::string t = Ini::Trim(part);
    if (t.empty()) {
        return false;
    }
    for (const char c : t) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// One colour component read as a fraction or, above 1, a level out of 255.
float CheckColorComponent(const Log::Source& source, float c) {
    // The negated comparison also catches NaN, which becomes 0 like a negative component.
    if (!(c >= 0.0f)) {
        source.Error("Color component < 0.");
        c = 0.0f;
    }
    // This comes before the division, so an excessive component is held at full intensity instead
    // of being scaled to something above 1.
    if (c > 255.0f) {
        source.Error("Color component too big.");
        c = 1.0f;
    }
    // Exactly 1 is kept as full intensity, while 2 becomes 2/255, about 0.0078, and 255 becomes 1.
    if (c > 1.0f) {
        c /= 255.0f;
    }
    return c;
}

// One component of a colour written as a level out of 255.
float CheckColorLevel(const Log::Source& source, double level) {
    // No lower bound is needed: this is used only when all three parts consist of digits, so a
    // level cannot be negative. Level 1 gives 1/255 here, where CheckColorComponent would leave it
    // at 1.
    if (level > 255.0) {
        source.Error("Color component too big.");
        return 1.0f;
    }
    return static_cast<float>(level / 255.0);
}

// Truncates each number into a 16-bit value; false when one does not fit.
bool ToShorts(const double* numbers, std::size_t count, int16_t* out) {
    for (std::size_t i = 0; i < count; ++i) {
        // Elements before the failing one are already stored in out. GetPoint and GetRect
        // therefore pass local arrays and copy to the caller's variables only after success.
        if (!ToShort(numbers[i], &out[i])) {
            return false;
        }
    }
    return true;
}

// A non-finite number has no text form that reads back; the entry is kept.
bool AllFinite(std::initializer_list<double> values) {
    // The first bad number ends the check, so a triple with several of them logs a single error.
    for (const double v : values) {
        if (!std::isfinite(v)) {
            LOGGER_Error("The value is not a finite number; the entry is left as it was.", kUnit, __LINE__);
            return false;
        }
    }
    return true;
}

// The parts with the separator between them.
std::string Join(std::initializer_list<std::string> parts, char separator) {
    std::string text;
    for (const std::string& part : parts) {
        // The address, not the text, identifies the first part, so equal parts such as "0,0" still
        // get their separator.
        if (&part != parts.begin()) {
            text += separator;
        }
        text += part;
    }
    return text;
}

}  // namespace

// Section and entry must not be null, since they are appended as C strings; the readers run
// ReportNulls before they call this. The file name comes from the path the first handle gave, not
// from m_diskPath.
std::string IniFile::SourceName(const char* prefix, const char* pSection, const char* pEntry) const {
    return std::string(prefix) + Path::FileName(m_doc->m_fn) + ":" + pSection + ":" + pEntry;
}

// The four integer readers share this path and differ in range and log prefix. The two flags are
// optional and are set to "not converted, default" first, so that every early return leaves them
// right; only a value that passed its range check flips them.
int64_t IniFile::GetInteger(const char* prefix, const char* pSection, const char* pEntry, int64_t def,
                            int64_t min, int64_t max, bool* pConverted, bool* pIsDefault) {
    if (pConverted != nullptr) {
        *pConverted = false;
    }
    if (pIsDefault != nullptr) {
        *pIsDefault = true;
    }
    if (ReportNulls({{pSection, "pSection"}, {pEntry, "pEntry"}}, __LINE__)) {
        return def;
    }
    std::string value;
    // A missing entry and an empty value both yield the default without a log message.
    if (!FindEntry(pSection, pEntry, value) || value.empty()) {
        return def;
    }
    const Log::Source source(SourceName(prefix, pSection, pEntry));
    int64_t result = 0;
    double number = 0;
    if (Evaluate(value, &number)) {
        const double t = std::trunc(number);
        // The fraction is dropped before the range is tested, so 65535.9 still fits an unsigned
        // short. The callers' limits all lie within 32 bits and are exact as doubles, and the
        // negated form refuses NaN before the cast to an integer.
        if (!(t >= static_cast<double>(min) && t <= static_cast<double>(max))) {
            source.Warning(kOutOfRange);
            return def;
        }
        result = static_cast<int64_t>(t);
    } else {
        // A failed evaluation is not final: the text gets a second chance as a plain C literal.
        // The warning is logged even when that succeeds, and the result then counts as converted.
        source.Warning(kEvaluationFailed);
        if (!ParseIntegerLiteral(value, &result)) {
            return def;
        }
        // The literal reader accepts anything up to 63 bits, so the caller's range has to be
        // applied again on this path.
        if (result < min || result > max) {
            source.Warning(kOutOfRange);
            return def;
        }
    }
    if (pConverted != nullptr) {
        *pConverted = true;
    }
    if (pIsDefault != nullptr) {
        *pIsDefault = false;
    }
    return result;
}

uint32_t IniFile::GetUINT32(const char* pSection, const char* pEntry, uint32_t def, bool* pConverted,
                            bool* pIsDefault) {
    // -1 is the one negative value taken: the customary "every bit" value.
    const int64_t n =
        GetInteger("IniFile:GetUINT32:", pSection, pEntry, def, -1, UINT32_MAX, pConverted, pIsDefault);
    // A stored -1, or -1.5 after truncation, maps to 4294967295. A default of 4294967295 arrives
    // as a positive 64-bit number and passes through the cast unchanged.
    return n == -1 ? UINT32_MAX : static_cast<uint32_t>(n);
}

int32_t IniFile::GetINT32(const char* pSection, const char* pEntry, int32_t def, bool* pConverted,
                          bool* pIsDefault) {
    // The narrowing loses nothing: the result is either the caller's own default or a number
    // already checked against these limits.
    return static_cast<int32_t>(
        GetInteger("IniFile:GetINT32:", pSection, pEntry, def, INT32_MIN, INT32_MAX, pConverted, pIsDefault));
}

uint16_t IniFile::GetUShort(const char* pSection, const char* pEntry, uint16_t def, bool* pConverted,
                            bool* pIsDefault) {
    // With a lower limit of 0, -1 is refused here, unlike in GetUINT32.
    return static_cast<uint16_t>(
        GetInteger("IniFile:GetUINT32:", pSection, pEntry, def, 0, UINT16_MAX, pConverted, pIsDefault));
}

int16_t IniFile::GetShort(const char* pSection, const char* pEntry, int16_t def, bool* pConverted,
                          bool* pIsDefault) {
    return static_cast<int16_t>(
        GetInteger("IniFile:GetINT32:", pSection, pEntry, def, INT16_MIN, INT16_MAX, pConverted, pIsDefault));
}

// Unlike the integer readers, this one has no literal fallback: text the evaluator refuses gives
// the default.
double IniFile::GetDFLOAT(const char* pSection, const char* pEntry, double def, bool* pIsDefault) {
    if (pIsDefault != nullptr) {
        *pIsDefault = true;
    }
    if (ReportNulls({{pSection, "pSection"}, {pEntry, "pEntry"}}, __LINE__)) {
        return def;
    }
    std::string value;
    if (!FindEntry(pSection, pEntry, value) || value.empty()) {
        return def;
    }
    const Log::Source source(SourceName("IniFile:GetDFLOAT:", pSection, pEntry));
    double number = 0;
    if (!Evaluate(value, &number)) {
        source.Warning(kEvaluationFailed);
        return def;
    }
    if (pIsDefault != nullptr) {
        *pIsDefault = false;
    }
    return number;
}

float IniFile::GetFloat(const char* pSection, const char* pEntry, float def, bool* pIsDefault) {
    // A local flag is used because the caller may pass null, and because the range check below
    // needs to know whether the number came from the file.
    bool isDefault = true;
    const double number = GetDFLOAT(pSection, pEntry, def, &isDefault);
    // A double such as 1e39 exceeds the float range and is turned back into the default before the
    // narrowing cast. The default itself is not tested, so it never causes a warning.
    if (!isDefault && std::fabs(number) > std::numeric_limits<float>::max()) {
        const Log::Source source(SourceName("IniFile:GetDFLOAT:", pSection, pEntry));
        source.Warning(kOutOfRange);
        isDefault = true;
    }
    if (pIsDefault != nullptr) {
        *pIsDefault = isDefault;
    }
    // The caller's own def is returned, not its copy that went through the double.
    return isDefault ? def : static_cast<float>(number);
}

// False covers a missing or empty entry, too few commas, a refused empty part and a failed
// evaluation; only the last logs a warning. Both arrays need room for count items and may be
// partly filled after false. The parts are handed back because GetRGB inspects their text.
bool IniFile::GetNumbers(const Log::Source& source, const char* pSection, const char* pEntry,
                         std::size_t count, EmptyParts emptyParts, std::string* parts,
                         double* numbers) const {
    std::string value;
    if (!FindEntry(pSection, pEntry, value) || value.empty()) {
        return false;
    }
    if (!SplitParts(value, ',', count, parts)) {
        return false;
    }
    // Under kRefuse, "10," fails quietly here. Under kEvaluate the empty part goes on to the
    // evaluator, whose answer decides.
    if (emptyParts == EmptyParts::kRefuse) {
        for (std::size_t i = 0; i < count; ++i) {
            if (parts[i].empty()) {
                return false;
            }
        }
    }
    return EvaluateParts(source, parts, count, numbers);
}

bool IniFile::GetShorts(const char* prefix, const char* pSection, const char* pEntry, std::size_t count,
                        EmptyParts emptyParts, int16_t* out) const {
    std::string parts[4];
    double numbers[4];
    const Log::Source source(SourceName(prefix, pSection, pEntry));
    // The count is compared with the size of the local arrays before GetNumbers writes into them,
    // so the order of this condition matters.
    if (count > 4 || !GetNumbers(source, pSection, pEntry, count, emptyParts, parts, numbers)) {
        return false;
    }
    if (!ToShorts(numbers, count, out)) {
        source.Warning(kOutOfRange);
        return false;
    }
    return true;
}

bool IniFile::GetPoint(const char* pSection, const char* pEntry, int16_t* pX, int16_t* pY) {
    if (ReportNulls({{pSection, "pSection"}, {pEntry, "pEntry"}, {pX, "pX"}, {pY, "pY"}}, __LINE__)) {
        return false;
    }
    // Both coordinates are read into a local pair first, so a bad second one cannot leave the
    // caller with a half-updated point.
    int16_t xy[2];
    if (!GetShorts("IniFile:GetPoint:", pSection, pEntry, 2, EmptyParts::kRefuse, xy)) {
        return false;
    }
    *pX = xy[0];
    *pY = xy[1];
    return true;
}

bool IniFile::GetDFLOAT3(const char* pSection, const char* pEntry, double* pX, double* pY, double* pZ) {
    if (ReportNulls({{pSection, "pSection"}, {pEntry, "pEntry"}, {pX, "pX"}, {pY, "pY"}, {pZ, "pZ"}},
                    __LINE__)) {
        return false;
    }
    std::string parts[3];
    double numbers[3];
    const Log::Source source(SourceName("IniFile:GetDFLOAT3:", pSection, pEntry));
    // The caller's three doubles are assigned only after the whole triple has evaluated, so
    // defaults stored in them beforehand survive any failure.
    if (!GetNumbers(source, pSection, pEntry, 3, EmptyParts::kEvaluate, parts, numbers)) {
        return false;
    }
    *pX = numbers[0];
    *pY = numbers[1];
    *pZ = numbers[2];
    return true;
}

bool IniFile::GetRect(const char* pSection, const char* pEntry, int16_t* pLeft, int16_t* pTop,
                      int16_t* pRight, int16_t* pBottom) {
    if (ReportNulls({{pSection, "pSection"},
                     {pEntry, "pEntry"},
                     {pLeft, "pLeft"},
                     {pTop, "pTop"},
                     {pRight, "pRight"},
                     {pBottom, "pBottom"}},
                    __LINE__)) {
        return false;
    }
    int16_t r[4];
    // Four signed 16-bit numbers are read in the order left, top, right, bottom, the same order
    // WriteRect uses. Nothing here requires left to be below right or top below bottom.
    if (!GetShorts("IniFile:GetRect:", pSection, pEntry, 4, EmptyParts::kEvaluate, r)) {
        return false;
    }
    *pLeft = r[0];
    *pTop = r[1];
    *pRight = r[2];
    *pBottom = r[3];
    return true;
}

bool IniFile::GetRGB(const char* pSection, const char* pEntry, float* pRed, float* pGrn, float* pBlu) {
    if (ReportNulls(
            {{pSection, "pSection"}, {pEntry, "pEntry"}, {pRed, "pRed"}, {pGrn, "pGrn"}, {pBlu, "pBlu"}},
            __LINE__)) {
        return false;
    }
    std::string parts[3];
    double numbers[3];
    // The source stays current through the range checks, so their Errors name
    // the file, section and entry too.
    const Log::Source source(SourceName("IniFile:GetRGB:", pSection, pEntry));
    if (!GetNumbers(source, pSection, pEntry, 3, EmptyParts::kEvaluate, parts, numbers)) {
        return false;
    }
    // Three whole numbers are the levels WriteRGB writes: "255,1,0" is one level
    // of green, not full green. Any other form keeps the fraction-or-level rule.
    const bool levels = IsWholeNumber(parts[0]) && IsWholeNumber(parts[1]) && IsWholeNumber(parts[2]);
    float c[3];
    // Out-of-range components are corrected and logged, not refused, so from here on the call
    // succeeds. "300,0,0" gives 1, 0, 0 with one error.
    for (int i = 0; i < 3; ++i) {
        c[i] = levels ? CheckColorLevel(source, numbers[i])
                      : CheckColorComponent(source, static_cast<float>(numbers[i]));
    }
    *pRed = c[0];
    *pGrn = c[1];
    *pBlu = c[2];
    return true;
}

bool IniFile::GetRGB8(const char* pSection, const char* pEntry, uint8_t* red, uint8_t* green, uint8_t* blue) {
    float c[3];
    // Only the output pointers are checked here; GetRGB checks the section and entry. The order
    // keeps a null output from being reached after a successful read.
    if (ReportNulls({{red, "pRed"}, {green, "pGrn"}, {blue, "pBlu"}}, __LINE__) ||
        !GetRGB(pSection, pEntry, &c[0], &c[1], &c[2])) {
        return false;
    }
    uint8_t* out[3] = {red, green, blue};
    for (int i = 0; i < 3; ++i) {
        // The small allowance keeps a level that went through a float (128/255)
        // from truncating to the level below it.
        const double level = std::trunc(static_cast<double>(c[i]) * 255.0 + 1e-3);
        *out[i] = static_cast<uint8_t>(level < 0 ? 0 : (level > 255 ? 255 : level));
    }
    return true;
}

bool IniFile::GetVersion(const char* pSection, const char* pEntry, uint32_t* pMajor, uint32_t* pMinor,
                         uint32_t* pIncr) {
    if (ReportNulls({{pSection, "pSection"},
                     {pEntry, "pEntry"},
                     {pMajor, "pMajor"},
                     {pMinor, "pMinor"},
                     {pIncr, "pIncr"}},
                    __LINE__)) {
        return false;
    }
    std::string value;
    if (!FindEntry(pSection, pEntry, value) || value.empty()) {
        return false;
    }
    std::string parts[3];
    if (!SplitParts(value, '.', 3, parts)) {
        return false;
    }
    uint32_t numbers[3];
    for (int i = 0; i < 3; ++i) {
        int64_t n = 0;
        // An empty part skips the parser and stays 0, so "1..3" reads as 1, 0, 3. The evaluator is
        // not used for versions.
        if (!parts[i].empty() && !ParseIntegerLiteral(parts[i], &n)) {
            return false;
        }
        // The literal reader allows a sign and 63 bits, so negative and oversized parts are caught
        // here. Of the refusals in this method, this one logs a warning.
        if (n < 0 || n > static_cast<int64_t>(UINT32_MAX)) {
            const Log::Source source(SourceName("IniFile:GetVersion:", pSection, pEntry));
            source.Warning(kOutOfRange);
            return false;
        }
        numbers[i] = static_cast<uint32_t>(n);
    }
    *pMajor = numbers[0];
    *pMinor = numbers[1];
    *pIncr = numbers[2];
    return true;
}

void IniFile::WriteUShort(const char* pSection, const char* pEntry, uint16_t value) {
    // The decimal digits written carry no leading zero, so the literal reader cannot take them for
    // octal.
    SetEntry(pSection, pEntry, std::to_string(value));
}

void IniFile::WriteShort(const char* pSection, const char* pEntry, int16_t value) {
    SetEntry(pSection, pEntry, std::to_string(value));
}

void IniFile::WriteUINT32(const char* pSection, const char* pEntry, uint32_t value) {
    SetEntry(pSection, pEntry, std::to_string(value));
}

void IniFile::WriteINT32(const char* pSection, const char* pEntry, int32_t value) {
    SetEntry(pSection, pEntry, std::to_string(value));
}

void IniFile::WriteDFLOAT(const char* pSection, const char* pEntry, double value) {
    // Infinity and NaN are stopped before SetEntry, which leaves the stored text alone.
    if (AllFinite({value})) {
        SetEntry(pSection, pEntry, txt::Fixed(value, 16));
    }
}

void IniFile::WriteFloat(const char* pSection, const char* pEntry, float value) {
    if (AllFinite({value})) {
        SetEntry(pSection, pEntry, txt::Fixed(static_cast<double>(value), 8));
    }
}

void IniFile::WritePoint(const char* pSection, const char* pEntry, int16_t x, int16_t y) {
    // The comma must match the separator GetNumbers splits at; -5 and 20 become "-5,20" with no
    // blanks.
    SetEntry(pSection, pEntry, Join({std::to_string(x), std::to_string(y)}, ','));
}

void IniFile::WriteDFLOAT3(const char* pSection, const char* pEntry, double x, double y, double z) {
    // One non-finite coordinate blocks the whole triple, so the entry never mixes old and new
    // numbers.
    if (AllFinite({x, y, z})) {
        SetEntry(pSection, pEntry, Join({txt::Fixed(x, 16), txt::Fixed(y, 16), txt::Fixed(z, 16)}, ','));
    }
}

void IniFile::WriteRect(const char* pSection, const char* pEntry, int16_t left, int16_t top, int16_t right,
                        int16_t bottom) {
    SetEntry(pSection, pEntry,
             Join({std::to_string(left), std::to_string(top), std::to_string(right), std::to_string(bottom)},
                  ','));
}

void IniFile::WriteRGB(const char* pSection, const char* pEntry, uint8_t red, uint8_t green, uint8_t blue) {
    // to_string promotes each uint8_t to int, so 65 is written as "65" and not as a character.
    // Writing plain digits is what makes GetRGB treat the parts as levels.
    SetEntry(pSection, pEntry, Join({std::to_string(red), std::to_string(green), std::to_string(blue)}, ','));
}

void IniFile::WriteVersion(const char* pSection, const char* pEntry, uint32_t major, uint32_t minor,
                           uint32_t increment) {
    // Dots separate the parts here, as GetVersion expects; 1, 2 and 3 give "1.2.3".
    SetEntry(pSection, pEntry,
             Join({std::to_string(major), std::to_string(minor), std::to_string(increment)}, '.'));
}
