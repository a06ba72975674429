// Unit conversions, unit names and labels, and length display (see units.h).
#include "modeling/base/units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/base/txt_cnum.h"
#include "modeling/base/txt_prefs.h"

namespace {

// Converts inch- and pound-based values to and from display units, and supplies unit names, labels
// and length texts. UNIT_DOCUMENT is first resolved to the unit in the display preferences;
// lengths, areas and volumes then share Convert with powers 1, 2 and 3, while densities and
// inertias also change pounds to kilograms for metric units. UNIT_FormatLength goes through
// FormatLengthText, which splits feet and inches and lets FormatPlain convert each part and append
// its name. The change hooks are the only state kept here.
constexpr double kPoundKg = 0.45359237;

// The preference is asked on each call, so a changed document unit takes effect at the next
// conversion.
int16_t Resolve(int16_t code) {
    return code == UNIT_DOCUMENT ? UNIT_GetDocumentUnit() : code;
}

// Length factor from inches, and whether it divides (imperial) or multiplies.
// Answers false for codes that convert nothing.
bool LengthFactor(int16_t code, double* factor, bool* divides) {
    // Imperial factors divide because 1/12 and 1/36 have no exact binary form: 36 / 12 is exactly
    // 3 feet.
    switch (code) {
        case UNIT_FOOT:
        case UNIT_FEET_INCH:
            *factor = 12.0;
            *divides = true;
            return true;
        case UNIT_YARD:
            *factor = 36.0;
            *divides = true;
            return true;
        case UNIT_MM:
            *factor = 25.4;
            *divides = false;
            return true;
        case UNIT_CM:
            *factor = 2.54;
            *divides = false;
            return true;
        case UNIT_M:
            *factor = 0.0254;
            *divides = false;
            return true;
        case UNIT_DM:
            *factor = 0.254;
            *divides = false;
            return true;
        // Inches land here too, and Convert then returns the value unchanged.
        default:
            return false;
    }
}

// Converts with the length factor to the given power; points convert lengths only.
double Convert(double value, int16_t code, int power, bool toDisplay) {
    code = Resolve(code);
    if (code == UNIT_POINT) {
        // Point areas and volumes pass through unchanged; a length of 0.5 inch shows as 36 points.
        if (power != 1) {
            return value;
        }
        return toDisplay ? value * 72.0 : value / 72.0;
    }
    double factor = 1;
    bool divides = false;
    if (!LengthFactor(code, &factor, &divides)) {
        return value;
    }
    const double f = std::pow(factor, power);
    // The two flags cancel when both are set. To feet, 288 square inches are divided by 12 squared
    // = 144, giving 2; back from feet, 2 is multiplied by 144. Millimetres do the reverse:
    // multiplied going to display, divided coming back.
    return (toDisplay != divides) ? value * f : value / f;
}

// The metric length factor of a code (f: inches -> unit), 0 when not metric.
double MetricFactor(int16_t code) {
    // The 0 marks a code that is not metric, so callers must test for it before dividing.
    switch (code) {
        case UNIT_MM:
            return 25.4;
        case UNIT_CM:
            return 2.54;
        case UNIT_M:
            return 0.0254;
        case UNIT_DM:
            return 0.254;
        default:
            return 0;
    }
}

// Yards count as feet for densities and inertias, in step with Label, which picks the foot entry
// for a yard.
bool IsFootCode(int16_t code) {
    return code == UNIT_FOOT || code == UNIT_FEET_INCH || code == UNIT_YARD;
}

// The string table text of an id; "" when the table or the text is missing.
std::string TableText(uint32_t id) {
    return IString_Text(id);
}

// String ids of the unit names, forms 1 and 2, by code (0: none).
struct NameIds {
    uint32_t full;
    uint32_t abbreviation;
};
NameIds NameIdsOf(int16_t code) {
    switch (code) {
        case UNIT_INCH:
            return {4078, 4079};
        case UNIT_FOOT:
            return {4076, 4077};
        case UNIT_FEET_INCH:
            return {4074, 4075};
        case UNIT_MM:
            return {4086, 4087};
        case UNIT_CM:
            return {4084, 4085};
        case UNIT_M:
            return {4080, 4081};
        case UNIT_DM:
            return {4082, 4083};
        case UNIT_POINT:
            return {4088, 4089};
        // Codes not listed get the inch abbreviation for both forms.
        default:
            return {4079, 4079};
    }
}

// Label ids in the order inch, foot, mm, cm, m, dm.
using LabelIds = std::array<uint32_t, 6>;
// The positions must match the index chosen in Label. The ids themselves run in another order
// (foot, inch, m, dm, cm, mm), so they cannot simply be sorted.
constexpr LabelIds kInertiaIds = {4091, 4090, 4095, 4094, 4092, 4093};
constexpr LabelIds kDensityIds = {4097, 4096, 4101, 4100, 4098, 4099};
constexpr LabelIds kVolumeIds = {4103, 4102, 4107, 4106, 4104, 4105};

const char* Label(const LabelIds& ids, int16_t code, char* destination, std::size_t size) {
    code = Resolve(code);
    int index = -1;
    switch (code) {
        case UNIT_INCH:
            index = 0;
            break;
        case UNIT_FOOT:
        case UNIT_FEET_INCH:
        case UNIT_YARD:
            index = 1;
            break;
        case UNIT_MM:
            index = 2;
            break;
        case UNIT_CM:
            index = 3;
            break;
        case UNIT_M:
            index = 4;
            break;
        case UNIT_DM:
            index = 5;
            break;
        default:
            break;
    }
    const char* label = "???";
    if (index >= 0) {
        const uint32_t id = ids[static_cast<std::size_t>(index)];
        label = IString_GetString(id);
        IString_ReleaseString(id);
        if (label == nullptr) {
            label = "";
        }
    }
    if (destination != nullptr && size != 0) {
        STR_CopyN(destination, label, size);
        return destination;
    }
    return label;
}

// Length text without the feet-and-inches case (codes other than 3).
std::string FormatPlain(double x, int16_t code, int16_t form, int width, int decimals) {
    // Degrees are shown as given, without conversion; 0xB0 is the degree sign in Windows-1252.
    if (code == UNIT_DEGREE) {
        if (decimals < 0) {
            return "";
        }
        return txt::PadLeft(txt::Fixed(x, decimals), width) + static_cast<char>(0xB0);
    }
    std::string name = UNIT_GetName(code, form);
    if (name.size() > 31) {
        name.resize(31);
    }
    const double v = UNIT_ToDisplay(x, code);
    if (decimals < 0) {
        return "";
    }
    // Zero itself is shown in fixed form: "0.00mm", not "0.00E+00mm".
    const double magnitude = std::fabs(v);
    // The limits apply to the converted value, not to the inches: with two decimals 2e9 shows as
    // 2.00E+09, while exactly 1e9 stays in fixed form.
    const bool exponent = v != 0 && (magnitude > 1e9 || magnitude < 1e-10);
    const std::string number = exponent ? txt::Exponent(v, decimals, true) : txt::Fixed(v, decimals);
    // The width covers the number only. 12.5 at width 7 with two decimals becomes two blanks and
    // "12.50", and the name then adds to the length.
    return txt::PadLeft(number, width) + name;
}

std::string FormatLengthText(double x, int16_t code, int16_t form, int width, int decimals) {
    code = Resolve(code);
    // The range test depends on the numeric order of the unit codes: a new code outside UNIT_INCH
    // to UNIT_POINT would give an empty text.
    if (code < UNIT_INCH || code > UNIT_POINT || code == UNIT_YARD) {
        return "";
    }
    if (code != UNIT_FEET_INCH) {
        return FormatPlain(x, code, form, width, decimals);
    }
    std::string text;
    // The sign is set aside because the split below needs a positive length; it then stands once,
    // before the feet.
    if (x < 0) {
        text = "-";
        x = -x;
    }
    // The small addition keeps a length just under a whole foot from losing it: 35.9999999999
    // inches counts as 3 feet. The inches left over are then slightly negative and are skipped
    // below.
    double feet = std::trunc(x / 12.0 + 1e-8);
    double inches = x - 12.0 * feet;
    // 11.5 inches or more short of the next foot show as that foot.
    if (inches > 11.5) {
        // 23.7 inches splits into 1 foot and 11.7 inches and so shows as 2 feet, whatever decimals
        // were asked. Exactly 11.5 inches stays as inches.
        inches = 0;
        feet += 1;
    }
    if (feet < 1e-8 && inches < 1e-8) {
        return text + FormatPlain(0, UNIT_FOOT, form, 0, 0);
    }
    bool separator = false;
    if (feet > 1e-8) {
        // The feet go back to inches because FormatPlain converts from inches. 30 inches gives 2
        // feet here and 6 inches below; only the inches use the caller's decimals, and the width
        // is not applied to either part.
        text += FormatPlain(12.0 * feet, UNIT_FOOT, form, 0, 0);
        separator = true;
    }
    // Whole feet show no inches, and a length under one foot shows inches alone without the
    // separator.
    if (inches > 1e-8) {
        if (separator) {
            text.push_back(UNIT_FEET_INCH_SEPARATOR);
        }
        text += FormatPlain(inches, UNIT_INCH, form, 0, decimals);
    }
    return text;
}

// The size must be at least 1, or size - 1 wraps round; the callers test this first. A longer text
// is cut to fit.
void StoreText(const std::string& text, char* buffer, std::size_t size) {
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// One slot for each step, indexed by the step's value. A further step needs a larger array, since
// the index is not checked.
std::array<std::function<void()>, 5>& ChangeHooks() {
    static std::array<std::function<void()>, 5> hooks;
    return hooks;
}

}  // namespace

int16_t UNIT_GetDocumentUnit() {
    return TXT_GetDisplayPrefs().UnitType;
}

bool UNIT_IsMetric(int16_t code) {
    return code == UNIT_MM || code == UNIT_CM || code == UNIT_M || code == UNIT_DM;
}

std::string UNIT_GetName(int16_t code, int16_t form) {
    code = Resolve(code);
    if (code == UNIT_DEGREE) {
        return std::string(1, static_cast<char>(0xB0));
    }
    if (code == UNIT_YARD) {
        return TableText(4079);
    }
    if (form < 1 || form > 3) {
        return "";
    }
    if (form == 3) {
        // The marks of the imperial units never depend on the string table.
        switch (code) {
            case UNIT_INCH:
                return "\"";
            case UNIT_FOOT:
                return "'";
            case UNIT_FEET_INCH:
                return " ' ";
            // Metric units and points have no mark of their own; form 3 falls through to their
            // abbreviation.
            default:
                break;
        }
    }
    const NameIds ids = NameIdsOf(code);
    return TableText(form == 1 ? ids.full : ids.abbreviation);
}

void UNIT_GetName(int16_t code, int16_t form, char* destination, std::size_t size, bool trim) {
    if (destination == nullptr || size == 0) {
        return;
    }
    STR_CopyN(destination, UNIT_GetName(code, form).c_str(), size);
    if (trim) {
        TXT_TrimLeft(destination);
    }
}

bool UNIT_CodeFromName(const char* text, int16_t* code) {
    // A name missing from the table is empty and must not match an empty text.
    if (text == nullptr || text[0] == '\0') {
        return false;
    }
    // The first match wins, so the order decides when two names read the same. UNIT_YARD is not in
    // the list and is never answered.
    static constexpr int16_t kOrder[] = {UNIT_FEET_INCH, UNIT_FOOT, UNIT_INCH,  UNIT_M,     UNIT_DM,
                                         UNIT_CM,        UNIT_MM,   UNIT_POINT, UNIT_DEGREE};
    for (const int16_t candidate : kOrder) {
        char name[64];
        // Full names are compared, without their leading blanks, and strcmp makes case matter. The
        // name is cut at 63 bytes, so a longer text cannot match.
        UNIT_GetName(candidate, 1, name, sizeof name, true);
        if (std::strcmp(name, text) == 0) {
            if (code != nullptr) {
                *code = candidate;
            }
            return true;
        }
    }
    return false;
}

const char* UNIT_InertiaLabel(int16_t code, char* destination, std::size_t size) {
    return Label(kInertiaIds, code, destination, size);
}
const char* UNIT_DensityLabel(int16_t code, char* destination, std::size_t size) {
    return Label(kDensityIds, code, destination, size);
}
const char* UNIT_VolumeLabel(int16_t code, char* destination, std::size_t size) {
    return Label(kVolumeIds, code, destination, size);
}

double UNIT_ToDisplay(double value, int16_t code) {
    return Convert(value, code, 1, true);
}
double UNIT_FromDisplay(double value, int16_t code) {
    return Convert(value, code, 1, false);
}
double UNIT_AreaToDisplay(double value, int16_t code) {
    return Convert(value, code, 2, true);
}
double UNIT_AreaFromDisplay(double value, int16_t code) {
    return Convert(value, code, 2, false);
}
double UNIT_VolumeToDisplay(double value, int16_t code) {
    return Convert(value, code, 3, true);
}
double UNIT_VolumeFromDisplay(double value, int16_t code) {
    return Convert(value, code, 3, false);
}

// Density is weight per volume, so the cubed length factor works the other way round from a
// volume. Feet stay in pounds, times 12 cubed = 1728; metric units turn to kilograms: 0.1 pound
// per cubic inch is about 2768 per cubic metre. Inches and points pass unchanged.
double UNIT_DensityToDisplay(double value, int16_t code) {
    code = Resolve(code);
    if (IsFootCode(code)) {
        return value * 1728.0;
    }
    const double f = MetricFactor(code);
    return f != 0 ? value * kPoundKg / (f * f * f) : value;
}

double UNIT_DensityFromDisplay(double value, int16_t code) {
    code = Resolve(code);
    if (IsFootCode(code)) {
        return value / 1728.0;
    }
    const double f = MetricFactor(code);
    return f != 0 ? value * (f * f * f) / kPoundKg : value;
}

// Inertia is mass times length squared, so the factor counts twice: 144 for feet, and for
// centimetres 1 becomes 0.45359237 * 2.54 * 2.54, about 2.926.
double UNIT_InertiaToDisplay(double value, int16_t code) {
    code = Resolve(code);
    if (IsFootCode(code)) {
        return value / 144.0;
    }
    const double f = MetricFactor(code);
    return f != 0 ? value * kPoundKg * f * f : value;
}

// The answer is 0 only when there is no buffer to write to; 1 does not tell whether the text was
// cut.
int UNIT_FormatLength(double value, int16_t code, int16_t form, int width, int decimals, char* buffer,
                      std::size_t size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    // Resolving first lets the test below also catch a document unit that is itself a yard or
    // unknown.
    const int16_t resolved = Resolve(code);
    if (resolved == UNIT_YARD || resolved < UNIT_INCH || resolved > UNIT_POINT) {
        // Yards and unknown codes write nothing; the buffer stays as it was.
        return 1;
    }
    // Padding beyond the buffer would be cut anyway; bounding it bounds the work.
    const int shownWidth = static_cast<int>(std::min<std::size_t>(width < 0 ? 0 : width, size));
    StoreText(FormatLengthText(value, resolved, form, shownWidth, decimals), buffer, size);
    return 1;
}

int UNIT_FormatLengthField(double value, int16_t code, int16_t form, int decimals, char* buffer,
                           std::size_t size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    int answer = 0;
    // Zero shows as "0.0" padded to seven characters, without a unit name and whatever decimals
    // were asked; the answer stays 0 although the buffer is written.
    if (value == 0) {
        StoreText(txt::PadLeft(txt::Fixed(0, 1), 7), buffer, size);
    } else {
        answer = UNIT_FormatLength(value, code, form, 7, decimals, buffer, size);
    }
    // UNIT_FormatLength always writes a decimal point; the comma preference is applied only in
    // this field form.
    if (TXT_GetDisplayPrefs().CommaAsDecimal != 0) {
        if (char* point = std::strchr(buffer, '.')) {
            *point = ',';
        }
    }
    return answer;
}

// A later hook for the same step replaces the earlier one, and an empty function clears the slot.
void UNIT_SetChangeHook(UnitChangeStep step, std::function<void()> hook) {
    ChangeHooks()[static_cast<std::size_t>(step)] = std::move(hook);
}

void UNIT_AfterUnitChange() {
    // Hooks run in the order of the step values, not of their installation. Empty slots are
    // skipped because calling an empty std::function throws. Each hook is called in place, so it
    // must not replace its own slot while it runs.
    for (const auto& hook : ChangeHooks()) {
        if (hook) {
            hook();
        }
    }
}
