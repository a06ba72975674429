// kelShader: argument descriptions for editors (see kelshader.h): declared
// types from the kit's prototypes, sub-types and value labels from the
// settings' per-argument sections, ranges and choices from the kit's
// constraints and range enquiries.
#include <cstdio>
#include <cstring>
#include <string>

#include "modeling/appstate/pen.h"
#include "modeling/base/msglog.h"
#include "modeling/math/pt3d.h"
#include "modeling/photorender/kelshader.h"
#include "modeling/photorender/renderfix.h"
#include "platform/render/kit_shaders.h"

// The parts of one constraint of an argument, as the kit's constraint
// enquiries give them.
struct kelShader::Constraint {
    // A record that ReadConstraint has filled never keeps this 0: it refuses kind 0 and null
    // values.
    int32_t kind = 0;
    uint32_t count = 0;
    // Points at the array the kit answered with; nothing is copied. The kind decides how it is
    // read: lower and upper ends in turn for kind 1, int32_t items for kinds 2, 4 and 5 in
    // GetArgChoices.
    const void* values = nullptr;
    int32_t valueType = 0;
    // Set for kind 1 at most: one flag for the lower end, then one for the upper, 0 meaning that
    // the end has no limit. Null counts as no limit at either end.
    const int32_t* flags = nullptr;
};

namespace {

// Enquiries start from a fresh record, so that the type or value of the previous answer cannot
// pass for the next one.
KitArgValue Blank() {
    KitArgValue value;
    value.Clear();
    return value;
}

// Truncates rather than rounds: 0.5 scales to 127.5 and gives 127, while 1.5 is held to 255 and
// -0.2 to 0.
uint8_t ToByte(double component) {
    const double scaled = component * 255.0;
    return scaled <= 0.0 ? 0 : scaled >= 255.0 ? 255 : static_cast<uint8_t>(scaled);
}

// Value i of an array of the given kit type, as a double.
double ValueAt(const void* values, int32_t type, uint32_t i) {
    // The index counts single values, not ranges: range r has its lower end at 2 * r and its upper
    // at 2 * r + 1. An unlisted type gives 0.0, so callers check the type before they call.
    switch (type) {
        case KIT_SFLOAT:
            return static_cast<const float*>(values)[i];
        case KIT_DFLOAT:
            return static_cast<const double*>(values)[i];
        case KIT_INT32:
            return static_cast<const int32_t*>(values)[i];
        case KIT_UINT32:
            return static_cast<const uint32_t*>(values)[i];
        case KIT_INT16:
            return static_cast<const int16_t*>(values)[i];
        case KIT_UINT16:
            return static_cast<const uint16_t*>(values)[i];
        default:
            return 0.0;
    }
}

// Goes from the shader to its class and prototype name, from those to the prototype, and from
// there to the argument. The answer thus describes the declaration, not the value the shader holds
// now.
const LiArgument* FindArgument(LiShader shader, const char* name) {
    int32_t kitClass = 0;
    const char* prototype = nullptr;
    if (shader == nullptr || name == nullptr ||
        LiShaderEnquire(shader, &kitClass, &prototype, nullptr, nullptr) != LI_OK || prototype == nullptr) {
        return nullptr;
    }
    return LiShaderArgFindFromName(LiShaderPrototypeFindFromName(kitClass, prototype), name);
}

// The settings' section of the shader's argument: by class and prototype
// when the shader has a named class, else by the argument name alone.
RenderFixSettings::Chosen SectionOf(LiShader shader, const char* name) {
    int32_t kitClass = 0;
    const char* prototype = nullptr;
    const char* className = nullptr;
    if (shader != nullptr && LiShaderEnquire(shader, &kitClass, &prototype, nullptr, nullptr) == LI_OK &&
        prototype != nullptr) {
        // Names go by the low 16 bits of the class: 0x10003 is looked up as 3. Without a name
        // className stays null.
        className = kelShader::ClassIdToName(kitClass & 0xFFFF);
    }
    // The prototype is passed only together with a class name, so the lookup gets both or neither.
    return renderfix_Settings().SectionFor(className, className != nullptr ? prototype : nullptr, name);
}

}  // namespace

// ---- Types ----

bool kelShader::GetArgType(const char* name, int32_t* type, char* typeName, std::size_t size) const {
    // The name is looked up as it stands in the held shader's prototype: dotted paths are not
    // followed, and no mapped name is tried as DeclaredType does.
    const LiArgument* argument = FindArgument(shader_, name);
    KitArgValue value = Blank();
    if (argument == nullptr || LiParameterEnquire(argument, 1, &value) != LI_OK) {
        return false;
    }
    if (type != nullptr) {
        *type = value.v.i32;
    }
    // Both outputs are optional; a caller may ask for the code, the name, or just whether the
    // argument exists.
    if (typeName != nullptr && size > 0) {
        const char* text = TypeIdToName(value.v.i32);
        TypeIdToName(value.v.i32, typeName, size);
        // A type without a name gives an empty string and still counts as success, since the code
        // itself is known.
        if (text == nullptr) {
            typeName[0] = '\0';
        }
    }
    return true;
}

bool kelShader::IsArgType(const char* name, int32_t type) const {
    int32_t declared = 0;
    // The lookup must succeed first, so an unknown argument is not taken for one of type 0.
    return GetArgType(name, &declared) && declared == type;
}

// ---- Sub-types and labels ----

std::string kelShader::GetArgSection(const char* name) const {
    if (name == nullptr) {
        return {};
    }
    return SectionOf(shader_, name).name;
}

bool kelShader::GetArgSubType(const char* name, int32_t* subType, int32_t def, char* subTypeName,
                              std::size_t size) const {
    if (name == nullptr || subType == nullptr) {
        return false;
    }
    // A sub-type of 0 in the section means none is set, and the caller's default is used just as
    // when there is no section.
    const RenderFixSettings::Chosen chosen = SectionOf(shader_, name);
    if (chosen.section != nullptr && chosen.section->subType != 0) {
        *subType = chosen.section->subType;
        SubTypeToName(*subType, subTypeName, size);
        return true;
    }
    *subType = def;
    // With a default of 0 the output is written but the result is false. The name buffer is filled
    // only for a sub-type found in the section.
    return def != 0;
}

int32_t kelShader::SubTypeFromName(const char* name) {
    return renderfix_SubTypeFromName(name);
}

// Returns the settings' own text when there is no buffer to fill, else the buffer. An unknown code
// returns null and leaves the buffer as it was.
const char* kelShader::SubTypeToName(int32_t code, char* buffer, std::size_t size) {
    const char* text = renderfix_SubTypeName(code);
    if (text == nullptr || buffer == nullptr || size == 0) {
        return text;
    }
    std::strncpy(buffer, text, size - 1);
    // strncpy adds no terminator when the text fills the space, so the last byte is set by hand:
    // size 4 turns "abcdef" into "abc".
    buffer[size - 1] = '\0';
    return buffer;
}

// Looks for the value among the section's labels first. If there is none, fallback decides between
// a made-up label and false, which leaves label unchanged.
bool kelShader::GetArgValueLabel(const char* name, uint32_t value, bool fallback, std::string& label) const {
    if (name == nullptr) {
        return false;
    }
    const RenderFixSettings::Chosen chosen = SectionOf(shader_, name);
    if (chosen.section != nullptr) {
        const auto found = chosen.section->labels.find(value);
        if (found != chosen.section->labels.end()) {
            label = found->second;
            return true;
        }
    }
    if (!fallback) {
        return false;
    }
    // The longest text, "(4294967295)", takes 13 bytes with its terminator, so 16 are enough.
    char digits[16];
    // Pads to at least three digits: 7 gives "(007)", 1234 gives "(1234)". The section name goes
    // in front.
    std::snprintf(digits, sizeof(digits), "(%03lu)", static_cast<unsigned long>(value));
    label = chosen.name + digits;
    return true;
}

const char* kelShader::GetArgValueLabel(const char* name, uint32_t value, bool fallback, char* buffer,
                                        std::size_t size) const {
    std::string label;
    // The buffer is checked before the lookup and written only after it succeeds. A label too long
    // for it is cut and still counts as found.
    if (buffer == nullptr || size == 0 || !GetArgValueLabel(name, value, fallback, label)) {
        return nullptr;
    }
    std::strncpy(buffer, label.c_str(), size - 1);
    buffer[size - 1] = '\0';
    return buffer;
}

// ---- Constraints ----

bool kelShader::ReadConstraint(const char* name, bool set3, Constraint* constraint) const {
    // set3 chooses between the two constraints an argument can have. FindArgument turns away a
    // null shader or name, and the range methods rely on this call for that check.
    const LiArgument* argument = FindArgument(shader_, name);
    KitArgValue value = Blank();
    if (argument == nullptr || LiParameterEnquire(argument, set3 ? 3 : 4, &value) != LI_OK ||
        value.type != KIT_POINTER || value.v.ptr == nullptr) {
        return false;
    }
    const auto* handle = static_cast<const LiConstraint*>(value.v.ptr);
    // Filled step by step and handed over only at the end, so a failed enquiry leaves the caller's
    // record untouched.
    Constraint read;
    value = Blank();
    // The answer's type is checked before a field is read from it, because the type tells which
    // field of the record was set.
    if (LiParamConstraintEnquire(handle, 1, &value) != LI_OK || value.type != KIT_ENUM) {
        return false;
    }
    read.kind = value.v.i32;
    value = Blank();
    if (LiParamConstraintEnquire(handle, 6, &value) != LI_OK || value.type != KIT_UINT32) {
        return false;
    }
    read.count = value.v.u32;
    value = Blank();
    if (LiParamConstraintEnquire(handle, 7, &value) != LI_OK || value.type != KIT_POINTER) {
        return false;
    }
    read.values = value.v.ptr;
    // Only kind 1 is asked for its value type; for kinds 2 to 5 it follows from the kind.
    switch (read.kind) {
        case 1:
            value = Blank();
            if (LiParamConstraintEnquire(handle, 8, &value) != LI_OK || value.type != KIT_ENUM) {
                return false;
            }
            read.valueType = value.v.i32;
            value = Blank();
            // Missing flags are no failure here: the pointer stays null, and GetArgRangeDouble
            // then reports both ends as open.
            if (LiParamConstraintEnquire(handle, 9, &value) == LI_OK && value.type == KIT_pBOOLEAN) {
                read.flags = value.v.bools;
            }
            break;
        case 2:
        case 4:
            read.valueType = KIT_ENUM;
            break;
        case 3:
            read.valueType = KIT_STRING;
            break;
        case 5:
            read.valueType = KIT_UINT32;
            break;
        // Other kinds pass with value type 0, so HasArgConstraint still reports them, while the
        // range and choice readers turn them down.
        default:
            break;
    }
    if (read.kind == 0 || read.values == nullptr) {
        return false;
    }
    *constraint = read;
    return true;
}

// True for a constraint of any kind, so it does not promise that a particular range getter will
// succeed.
bool kelShader::HasArgConstraint(const char* name, bool set3) const {
    Constraint constraint;
    return ReadConstraint(name, set3, &constraint);
}

// ---- Ranges ----

bool kelShader::GetArgRangeDouble(const char* name, double* lower, bool* noLower, double* upper,
                                  bool* noUpper, bool set3) const {
    // Accepts exactly one range of a floating type; integer ranges are read by IntRange. The
    // stored end is written even where its flag says there is no limit, so callers must look at
    // noLower and noUpper before using the values.
    Constraint range;
    if (lower == nullptr || noLower == nullptr || upper == nullptr || noUpper == nullptr ||
        !ReadConstraint(name, set3, &range) || range.kind != 1 || range.count != 1 ||
        (range.valueType != KIT_SFLOAT && range.valueType != KIT_DFLOAT)) {
        return false;
    }
    *lower = ValueAt(range.values, range.valueType, 0);
    *upper = ValueAt(range.values, range.valueType, 1);
    *noLower = range.flags == nullptr || range.flags[0] == 0;
    *noUpper = range.flags == nullptr || range.flags[1] == 0;
    return true;
}

bool kelShader::GetArgRangeFloat(const char* name, float* lower, bool* noLower, float* upper, bool* noUpper,
                                 bool set3) const {
    // Read as doubles first, so lower and upper change only on success. Null flag pointers are
    // refused by GetArgRangeDouble.
    double low = 0.0;
    double high = 0.0;
    if (lower == nullptr || upper == nullptr ||
        !GetArgRangeDouble(name, &low, noLower, &high, noUpper, set3)) {
        return false;
    }
    *lower = static_cast<float>(low);
    *upper = static_cast<float>(high);
    return true;
}

// The instance enquiries of a range: kind, value type, count, flags and values.
bool kelShader::InstanceRanges(const char* name, int32_t kind, int32_t* valueType, uint32_t* count,
                               const int32_t** flags, const void** values) const {
    // Asks the held shader itself, not its prototype. shader_ and name are not checked here, so
    // callers run ReadConstraint first. Outputs are written as the answers arrive and may be
    // partly set on failure, so callers pass locals.
    KitArgValue value = Blank();
    if (LiShaderParameterEnquire(shader_, name, LI_ENQ_RANGE_KIND, &value) != LI_OK ||
        value.type != KIT_ENUM || value.v.i32 != kind) {
        return false;
    }
    value = Blank();
    if (LiShaderParameterEnquire(shader_, name, LI_ENQ_RANGE_TYPE, &value) != LI_OK ||
        value.type != KIT_ENUM) {
        return false;
    }
    *valueType = value.v.i32;
    value = Blank();
    if (LiShaderParameterEnquire(shader_, name, LI_ENQ_RANGE_COUNT, &value) != LI_OK ||
        value.type != KIT_UINT32) {
        return false;
    }
    *count = value.v.u32;
    value = Blank();
    // Flags are required here, unlike in ReadConstraint, so callers index them without a null
    // check.
    if (LiShaderParameterEnquire(shader_, name, LI_ENQ_RANGE_FLAGS, &value) != LI_OK ||
        value.type != KIT_pBOOLEAN || value.v.bools == nullptr) {
        return false;
    }
    *flags = value.v.bools;
    value = Blank();
    // The pointer itself may be null in a successful answer; callers test it before reading.
    if (LiShaderParameterEnquire(shader_, name, LI_ENQ_RANGE_VALUES, &value) != LI_OK ||
        value.type != KIT_POINTER) {
        return false;
    }
    *values = value.v.ptr;
    return true;
}

bool kelShader::IntRange(const char* name, int32_t* lower, bool* noLower, int32_t* upper,
                         bool* noUpper) const {
    Constraint constraint;
    int32_t type = 0;
    uint32_t count = 0;
    const int32_t* flags = nullptr;
    const void* values = nullptr;
    // The constraint's contents are not used: reading it only confirms that shader, name and
    // prototype constraint exist. It must stay ahead of InstanceRanges, which does not check them.
    if (!ReadConstraint(name, false, &constraint) ||
        !InstanceRanges(name, 1, &type, &count, &flags, &values) ||
        (type != KIT_INT32 && type != KIT_UINT32 && type != KIT_INT16 && type != KIT_UINT16) || count != 1) {
        return false;
    }
    *noLower = flags[0] == 0;
    *noUpper = flags[1] == 0;
    if (values == nullptr) {
        return false;
    }
    switch (type) {
        case KIT_INT32:
        // Unsigned 32-bit ends keep their bits: 4294967295 comes out as -1, and a cast back to
        // uint32_t restores it.
        case KIT_UINT32:
            *lower = static_cast<const int32_t*>(values)[0];
            *upper = static_cast<const int32_t*>(values)[1];
            break;
        // 16-bit ends are widened by value, so a signed -1 stays -1 and, in the default case, an
        // unsigned 65535 stays 65535.
        case KIT_INT16:
            *lower = static_cast<const int16_t*>(values)[0];
            *upper = static_cast<const int16_t*>(values)[1];
            break;
        // Only KIT_UINT16 is left here, as other types were refused above.
        default:
            *lower = static_cast<const uint16_t*>(values)[0];
            *upper = static_cast<const uint16_t*>(values)[1];
            break;
    }
    return true;
}

bool kelShader::GetArgRangeInt32(const char* name, int32_t* lower, bool* noLower, int32_t* upper,
                                 bool* noUpper) const {
    // IntRange writes its outputs unchecked, so the null tests must come first. Range16 relies on
    // them for its flag pointers.
    return lower != nullptr && noLower != nullptr && upper != nullptr && noUpper != nullptr &&
           IntRange(name, lower, noLower, upper, noUpper);
}

namespace {

// The integer range cut to a 16-bit type.
template <typename T>
bool Range16(const kelShader& shader, const char* name, T* lower, bool* noLower, T* upper, bool* noUpper) {
    // Read at full width, then cut to the low 16 bits: an upper end of 70000 would come out as
    // 4464.
    int32_t low = 0;
    int32_t high = 0;
    if (lower == nullptr || upper == nullptr ||
        !shader.GetArgRangeInt32(name, &low, noLower, &high, noUpper)) {
        return false;
    }
    *lower = static_cast<T>(low);
    *upper = static_cast<T>(high);
    return true;
}

}  // namespace

bool kelShader::GetArgRangeInt16(const char* name, int16_t* lower, bool* noLower, int16_t* upper,
                                 bool* noUpper) const {
    return Range16(*this, name, lower, noLower, upper, noUpper);
}

bool kelShader::GetArgRangeUInt16(const char* name, uint16_t* lower, bool* noLower, uint16_t* upper,
                                  bool* noUpper) const {
    return Range16(*this, name, lower, noLower, upper, noUpper);
}

int32_t kelShader::GetArgRanges(const char* name, double* lower, bool* noLower, double* upper, bool* noUpper,
                                int32_t max) const {
    Constraint constraint;
    int32_t type = 0;
    uint32_t count = 0;
    const int32_t* flags = nullptr;
    const void* values = nullptr;
    // More ranges than max give 0, not a shortened list. Testing max <= 0 first keeps the later
    // cast to unsigned from turning a negative max into a huge one.
    if (lower == nullptr || noLower == nullptr || upper == nullptr || noUpper == nullptr || max <= 0 ||
        !ReadConstraint(name, false, &constraint) ||
        !InstanceRanges(name, 2, &type, &count, &flags, &values) ||
        (type != KIT_SFLOAT && type != KIT_DFLOAT) || count < 1 || count > static_cast<uint32_t>(max) ||
        values == nullptr) {
        return 0;
    }
    // Ends and flags lie in pairs: range 1 takes its lower end from index 2 and its upper from
    // index 3.
    for (uint32_t i = 0; i < count; ++i) {
        lower[i] = ValueAt(values, type, 2 * i);
        upper[i] = ValueAt(values, type, 2 * i + 1);
        noLower[i] = flags[2 * i] == 0;
        noUpper[i] = flags[2 * i + 1] == 0;
    }
    return static_cast<int32_t>(count);
}

bool kelShader::ComponentRanges(const char* name, Pt3D* lower, bool noLower[3], Pt3D* upper,
                                bool noUpper[3]) const {
    double low[3];
    double high[3];
    bool lowFree[3];
    bool highFree[3];
    // One range per component, in the order x, y, z. One or two ranges are refused here, and more
    // than three already make GetArgRanges return 0.
    if (GetArgRanges(name, low, lowFree, high, highFree, 3) != 3) {
        return false;
    }
    *lower = Pt3D(low[0], low[1], low[2]);
    *upper = Pt3D(high[0], high[1], high[2]);
    for (int i = 0; i < 3; ++i) {
        noLower[i] = lowFree[i];
        noUpper[i] = highFree[i];
    }
    return true;
}

bool kelShader::GetArgColorRangeRGB(const char* name, Pt3D* lower, bool noLower[3], Pt3D* upper,
                                    bool noUpper[3]) const {
    Pt3D low;
    Pt3D high;
    if (lower == nullptr || upper == nullptr || noLower == nullptr || noUpper == nullptr ||
        !ComponentRanges(name, &low, noLower, &high, noUpper)) {
        return false;
    }
    // Lets one loop reach the three components by index.
    double* lows[3] = {&low.x, &low.y, &low.z};
    double* highs[3] = {&high.x, &high.y, &high.z};
    // Open ends get the usual colour limits 0 and 1, but their flags stay true, so a caller can
    // still tell a filled-in end from a declared one.
    for (int i = 0; i < 3; ++i) {
        if (noLower[i]) {
            *lows[i] = 0.0;
        }
        if (noUpper[i]) {
            *highs[i] = 1.0;
        }
    }
    *lower = low;
    *upper = high;
    return true;
}

bool kelShader::GetArgColorRange(const char* name, Color8* lower, bool noLower[3], Color8* upper,
                                 bool noUpper[3]) const {
    // shader_ and name are tested here as well because the fallback below uses both, and must not
    // run for a missing shader.
    if (lower == nullptr || upper == nullptr || noLower == nullptr || noUpper == nullptr ||
        shader_ == nullptr || name == nullptr) {
        return false;
    }
    Pt3D low;
    Pt3D high;
    if (GetArgColorRangeRGB(name, &low, noLower, &high, noUpper)) {
        *lower = Color8(ToByte(low.x), ToByte(low.y), ToByte(low.z));
        *upper = Color8(ToByte(high.x), ToByte(high.y), ToByte(high.z));
        return true;
    }
    const char* className = nullptr;
    const char* prototype = nullptr;
    // The result is not needed: whatever could not be named stays null and goes into the message
    // as an empty part.
    Names(shader_, &className, &prototype);
    const std::string text = std::string(className != nullptr ? className : "") + "." +
                             (prototype != nullptr ? prototype : "") + "." + name +
                             ":COLOR arg without range";
    LOGGER_Warning(text.c_str(), __FILE__, __LINE__);
    *lower = Color8(0, 0, 0);
    *upper = Color8(255, 255, 255);
    // The fallback returns true with 0 as a real lower limit and 255 marked as no limit; only the
    // logged warning tells it from a declared range.
    for (int i = 0; i < 3; ++i) {
        noLower[i] = false;
        noUpper[i] = true;
    }
    return true;
}

bool kelShader::GetArgPointRanges(const char* name, Pt3D* lower, bool noLower[3], Pt3D* upper,
                                  bool noUpper[3]) const {
    int32_t type = 0;
    if (lower == nullptr || upper == nullptr || noLower == nullptr || noUpper == nullptr ||
        !GetArgType(name, &type)) {
        return false;
    }
    Pt3D low;
    Pt3D high;
    // Needed for vectors too: without three declared ranges the call fails before the fixed limits
    // below apply.
    if (!ComponentRanges(name, &low, noLower, &high, noUpper)) {
        return false;
    }
    // A vector's declared ends are replaced by -1 to 1 per component, both marked as real limits;
    // other types keep the ends they declare.
    if (type == KIT_VECTOR) {
        low = Pt3D(-1.0, -1.0, -1.0);
        high = Pt3D(1.0, 1.0, 1.0);
        for (int i = 0; i < 3; ++i) {
            noLower[i] = false;
            noUpper[i] = false;
        }
    }
    *lower = low;
    *upper = high;
    return true;
}

// ---- Choices ----

int32_t kelShader::GetArgChoices(const char* name, bool set3, int32_t* values, int32_t max) const {
    Constraint list;
    if (!ReadConstraint(name, set3, &list)) {
        return 0;
    }
    // Without an array the call only counts, so a caller can size one first. This count is given
    // for any kind, even those that the filling call below answers with 0.
    if (values == nullptr || max <= 0) {
        return static_cast<int32_t>(list.count);
    }
    if (list.kind != 2 && list.kind != 4 && list.kind != 5) {
        return 0;
    }
    // A longer list is cut, not refused: 12 choices with max 5 write and return 5.
    const uint32_t n = list.count < static_cast<uint32_t>(max) ? list.count : static_cast<uint32_t>(max);
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t raw = static_cast<const int32_t*>(list.values)[i];
        // Kind 5 keeps the low 16 bits of an item: 0x00020007 gives 7. Kinds 2 and 4 are passed on
        // whole.
        values[i] = list.kind == 5 ? (raw & 0xFFFF) : raw;
    }
    return static_cast<int32_t>(n);
}
