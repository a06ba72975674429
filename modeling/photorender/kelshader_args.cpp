// kelShader: argument paths and the typed setters and getters (see kelshader.h).
//
// Conversions into a narrower type hold the value to the target's range: a
// double beyond the 32-bit range gives the nearest 32-bit value, one beyond
// the float range the largest float of its sign, a colour component outside
// 0 to 1 the byte 0 or 255. In C++ such conversions are undefined otherwise.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "modeling/appstate/pen.h"
#include "modeling/math/pt3d.h"
#include "modeling/photorender/kelshader.h"
#include "modeling/photorender/renderfix.h"
#include "platform/render/kit_shaders.h"

namespace {

float ToFloat(double value) {
    return static_cast<float>(std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// Truncated toward zero and held to [low, high]; not a number gives low.
int64_t ToInteger(double value, int64_t low, int64_t high) {
    const double whole = std::trunc(value);
    if (!(whole > static_cast<double>(low))) {
        return low;
    }
    if (whole >= static_cast<double>(high)) {
        return high;
    }
    return static_cast<int64_t>(whole);
}

uint8_t ToByte(float component) {
    return static_cast<uint8_t>(ToInteger(static_cast<double>(component) * 255.0, 0, 255));
}

// A record for a getter to receive into: only its type is set until the kit answers.
KitArgValue Answer() {
    KitArgValue value;
    value.type = 0;
    return value;
}

KitArgValue Record(int32_t type) {
    KitArgValue value;
    value.Clear();
    value.type = type;
    return value;
}

void PutTriple(KitArgValue& value, const Pt3D& p) {
    value.v.f3[0] = ToFloat(p.x);
    value.v.f3[1] = ToFloat(p.y);
    value.v.f3[2] = ToFloat(p.z);
}

Pt3D Triple(const KitArgValue& value) {
    return Pt3D(value.v.f3[0], value.v.f3[1], value.v.f3[2]);
}

double ColourMean(const KitArgValue& value) {
    return (static_cast<double>(value.v.f3[0]) + value.v.f3[1] + value.v.f3[2]) / 3.0;
}

// The argument's sub-shader when the record holds one: a SHADER record, or a
// POINTER record of a segment whose name says "shader".
LiShader SubShader(const KitArgValue& value, const char* segment) {
    if (value.type == KIT_SHADER) {
        return value.v.shader;
    }
    if (value.type == KIT_POINTER && std::strstr(segment, "shader") != nullptr) {
        return static_cast<LiShader>(value.v.ptr);
    }
    return nullptr;
}

// Copies a segment of up to 63 characters; false for a longer one, which no
// kit argument is called.
bool Segment(const char* begin, std::size_t length, char (&out)[64]) {
    if (length >= sizeof(out)) {
        return false;
    }
    std::memcpy(out, begin, length);
    out[length] = '\0';
    return true;
}

}  // namespace

bool kelShader::Names(LiShader shader, const char** className, const char** prototype) {
    int32_t kitClass = 0;
    if (LiShaderEnquire(shader, &kitClass, prototype, nullptr, nullptr) != LI_OK || *prototype == nullptr) {
        return false;
    }
    *className = ClassIdToName(kitClass & 0xFFFF);
    return *className != nullptr;
}

bool kelShader::Resolve(const char* path, LiShader* shader, char (&name)[64]) const {
    if (shader_ == nullptr || path == nullptr) {
        return false;
    }
    LiShader current = shader_;
    const char* begin = path;
    for (const char* dot = std::strchr(begin, '.'); dot != nullptr; dot = std::strchr(begin, '.')) {
        char segment[64];
        KitArgValue value = Record(0);
        if (!Segment(begin, static_cast<std::size_t>(dot - begin), segment) ||
            LiShaderGetArg(current, segment, &value) != LI_OK) {
            return false;
        }
        current = SubShader(value, segment);
        if (current == nullptr) {
            return false;
        }
        begin = dot + 1;
    }
    if (*begin == '\0' || !Segment(begin, std::strlen(begin), name)) {
        return false;
    }
    *shader = current;
    return true;
}

int32_t kelShader::DeclaredType(LiShader shader, char (&name)[64]) const {
    KitArgValue value = Record(0);
    int32_t status = LiShaderParameterEnquire(shader, name, LI_ENQ_TYPE, &value);
    if (status != LI_OK) {
        const char* className = nullptr;
        const char* prototype = nullptr;
        if (!Names(shader, &className, &prototype)) {
            return 0;
        }
        const std::string mapped = renderfix_Settings().MappedArg(className, prototype, name);
        if (mapped.empty() || !Segment(mapped.c_str(), mapped.size(), name)) {
            return 0;
        }
        value = Record(0);
        status = LiShaderParameterEnquire(shader, name, LI_ENQ_TYPE, &value);
    }
    return status == LI_OK && value.type == KIT_ENUM ? value.v.i32 : 0;
}

bool kelShader::Send(const char* path, const KitArgValue& value) {
    LiShader shader = nullptr;
    char name[64];
    if (!Resolve(path, &shader, name) || DeclaredType(shader, name) == 0) {
        return false;
    }
    return LiShaderSetArg(shader, name, &value) == LI_OK;
}

// Getters skip the declared-type enquiry: the kit's answer carries the type,
// and the "AttributeMap" name is tried only when the kit does not know the
// argument, so that reading an argument costs one kit call.
bool kelShader::Fetch(const char* path, KitArgValue* value) const {
    // A plain name of the held shader needs no resolving: asked as it stands
    // first (kit argument names hold no '.', so a dotted path is never
    // answered here; the kit writes the record only when it answers).
    if (shader_ != nullptr && path != nullptr && LiShaderGetArg(shader_, path, value) == LI_OK) {
        return true;
    }
    return FetchPath(path, value);
}

bool kelShader::FetchPath(const char* path, KitArgValue* value) const {
    LiShader shader = nullptr;
    char name[64];
    if (!Resolve(path, &shader, name)) {
        return false;
    }
    KitArgValue answer = Record(0);
    int32_t status = LiShaderGetArg(shader, name, &answer);
    if (status == LI_ERR_UNKNOWN_ARG && DeclaredType(shader, name) != 0) {
        answer = Record(0);
        status = LiShaderGetArg(shader, name, &answer);
    }
    if (status != LI_OK) {
        return false;
    }
    *value = answer;
    return true;
}

// ---- Setters of one kit type ----

bool kelShader::SetArgBool(const char* path, int16_t flag) {
    KitArgValue value = Record(KIT_BOOLEAN);
    value.v.i32 = flag;  // sign-extended
    return Send(path, value);
}

bool kelShader::SetArgEnum(const char* path, int32_t enumValue) {
    KitArgValue value = Record(KIT_ENUM);
    value.v.i32 = enumValue;
    return Send(path, value);
}

bool kelShader::SetArgBitfield(const char* path, int32_t bits) {
    KitArgValue value = Record(KIT_BITFIELD);
    value.v.i32 = bits;
    return Send(path, value);
}

bool kelShader::SetArgPoint(const char* path, const Pt3D& point) {
    KitArgValue value = Record(KIT_POINT);
    PutTriple(value, point);
    return Send(path, value);
}

bool kelShader::SetArgVector(const char* path, const Pt3D& vector) {
    KitArgValue value = Record(KIT_VECTOR);
    PutTriple(value, vector);
    return Send(path, value);
}

bool kelShader::SetArgColor(const char* path, const Color8& color) {
    KitArgValue value = Record(KIT_COLOR);
    value.v.f3[0] = static_cast<float>(color.red / 255.0);
    value.v.f3[1] = static_cast<float>(color.green / 255.0);
    value.v.f3[2] = static_cast<float>(color.blue / 255.0);
    return Send(path, value);
}

bool kelShader::SetArgColorRGB(const char* path, const Pt3D& rgb) {
    KitArgValue value = Record(KIT_COLOR);
    PutTriple(value, rgb);
    return Send(path, value);
}

bool kelShader::SetArgString(const char* path, const char* text) {
    KitArgValue value = Record(KIT_STRING);
    value.v.str = text;
    return Send(path, value);
}

bool kelShader::SetArgPointer(const char* path, void* pointer) {
    KitArgValue value = Record(KIT_POINTER);
    value.v.ptr = pointer;
    return Send(path, value);
}

bool kelShader::SetArgBounds(const char* path, const Pt3D& a, const Pt3D& b) {
    KitArgValue value = Record(KIT_BOUNDS);
    const double lows[3] = {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    const double highs[3] = {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    for (int axis = 0; axis < 3; ++axis) {
        value.v.f6[2 * axis] = ToFloat(lows[axis]);
        value.v.f6[2 * axis + 1] = ToFloat(highs[axis]);
    }
    return Send(path, value);
}

bool kelShader::SetArgShader(const char* name, kelShader& child) {
    if (shader_ == nullptr || name == nullptr) {
        return false;
    }
    KitArgValue value = Record(KIT_SHADER);
    value.v.shader = child.shader_;
    if (LiShaderSetArg(shader_, name, &value) != LI_OK) {
        return false;
    }
    // The parent now holds its own reference: the child's goes back, and the
    // child only views the sub-shader from here on.
    if (child.holdsRef_ && child.shader_ != nullptr) {
        LiShaderDestroy(child.shader_);
        child.holdsRef_ = false;
    }
    child.owned_ = false;
    return true;
}

// ---- Numeric setters ----

bool kelShader::SendNumber(const char* path, bool integral, int64_t whole, double number) {
    if (!integral && std::isnan(number)) {
        return false;
    }
    LiShader shader = nullptr;
    char name[64];
    if (!Resolve(path, &shader, name)) {
        return false;
    }
    const int32_t type = DeclaredType(shader, name);
    KitArgValue value = Record(type);
    switch (type) {
        case KIT_SFLOAT:
            value.v.f = integral ? static_cast<float>(whole) : ToFloat(number);
            break;
        case KIT_DFLOAT:
            value.v.d = integral ? static_cast<double>(whole) : number;
            break;
        case KIT_INT32:
            value.v.i32 = integral ? static_cast<int32_t>(whole)
                                   : static_cast<int32_t>(ToInteger(number, INT32_MIN, INT32_MAX));
            break;
        case KIT_UINT32:
            value.v.u32 = integral ? static_cast<uint32_t>(whole)
                                   : static_cast<uint32_t>(ToInteger(number, 0, UINT32_MAX));
            break;
        case KIT_INT16:
            value.v.i16 = integral ? static_cast<int16_t>(whole)
                                   : static_cast<int16_t>(ToInteger(number, INT16_MIN, INT16_MAX));
            break;
        case KIT_UINT16:
            value.v.u16 = integral ? static_cast<uint16_t>(whole)
                                   : static_cast<uint16_t>(ToInteger(number, 0, UINT16_MAX));
            break;
        case KIT_COLOR: {
            const float grey =
                integral ? static_cast<float>(static_cast<double>(whole) / 255.0) : ToFloat(number);
            value.v.f3[0] = value.v.f3[1] = value.v.f3[2] = grey;
            break;
        }
        default:
            return false;
    }
    return LiShaderSetArg(shader, name, &value) == LI_OK;
}

// Integer setters pass the value with the bits of their own type: a signed
// 16-bit -1 reaches a UINT32 argument as 0xFFFFFFFF, an unsigned 65535 as 65535.
bool kelShader::SetArgInt32(const char* path, int32_t value) {
    return SendNumber(path, true, value, 0.0);
}

bool kelShader::SetArgUInt32(const char* path, uint32_t value) {
    return SendNumber(path, true, value, 0.0);
}

bool kelShader::SetArgInt16(const char* path, int16_t value) {
    return SendNumber(path, true, value, 0.0);
}

bool kelShader::SetArgUInt16(const char* path, uint16_t value) {
    return SendNumber(path, true, value, 0.0);
}

bool kelShader::SetArgFloat(const char* path, float value) {
    return SendNumber(path, false, 0, value);
}

bool kelShader::SetArgDouble(const char* path, double value) {
    return SendNumber(path, false, 0, value);
}

// ---- Getters ----

namespace {

// The plain value fields of the records, as getters give them.
int32_t Int32Of(const KitArgValue& v) {
    return v.v.i32;
}

}  // namespace

// The getter's output from a record of exactly its type; make reads the
// record only once the kit has answered with that type.
template <typename T, typename Make>
bool kelShader::Get(const char* path, int32_t type, T* out, Make make) const {
    KitArgValue value = Answer();
    if (out == nullptr || !Fetch(path, &value) || value.type != type) {
        return false;
    }
    *out = make(value);
    return true;
}

bool kelShader::GetArgBool(const char* path, int16_t* flag) const {
    return Get(path, KIT_BOOLEAN, flag,
               [](const KitArgValue& v) { return static_cast<int16_t>(v.v.i32 & 0xFFFF); });
}

bool kelShader::GetArgEnum(const char* path, int32_t* out) const {
    return Get(path, KIT_ENUM, out, Int32Of);
}

bool kelShader::GetArgBitfield(const char* path, int32_t* out) const {
    return Get(path, KIT_BITFIELD, out, Int32Of);
}

bool kelShader::GetArgInt32(const char* path, int32_t* out) const {
    return Get(path, KIT_INT32, out, Int32Of);
}

bool kelShader::GetArgUInt32(const char* path, uint32_t* out) const {
    return Get(path, KIT_UINT32, out, [](const KitArgValue& v) { return v.v.u32; });
}

bool kelShader::GetArgInt16(const char* path, int16_t* out) const {
    return Get(path, KIT_INT16, out, [](const KitArgValue& v) { return v.v.i16; });
}

bool kelShader::GetArgUInt16(const char* path, uint16_t* out) const {
    return Get(path, KIT_UINT16, out, [](const KitArgValue& v) { return v.v.u16; });
}

bool kelShader::GetArgPoint(const char* path, Pt3D* point) const {
    return Get(path, KIT_POINT, point, Triple);
}

bool kelShader::GetArgVector(const char* path, Pt3D* vector) const {
    return Get(path, KIT_VECTOR, vector, Triple);
}

bool kelShader::GetArgColor(const char* path, Color8* color) const {
    return Get(path, KIT_COLOR, color, [](const KitArgValue& v) {
        return Color8(ToByte(v.v.f3[0]), ToByte(v.v.f3[1]), ToByte(v.v.f3[2]));
    });
}

bool kelShader::GetArgColorRGB(const char* path, Pt3D* rgb) const {
    return Get(path, KIT_COLOR, rgb, Triple);
}

bool kelShader::GetArgString(const char* path, char* buffer, std::size_t size) const {
    KitArgValue value = Answer();
    if (buffer == nullptr || size == 0 || !Fetch(path, &value) || value.type != KIT_STRING ||
        value.v.str == nullptr) {
        return false;
    }
    std::strncpy(buffer, value.v.str, size - 1);
    buffer[size - 1] = '\0';
    return true;
}

bool kelShader::GetArgHandle(const char* path, void** handle) const {
    KitArgValue value = Answer();
    const bool fetched = Fetch(path, &value) && (value.type == KIT_POINTER || value.type == KIT_SHADER);
    if (handle != nullptr) {
        *handle = fetched ? value.v.ptr : nullptr;
    }
    return fetched && handle != nullptr;
}

bool kelShader::GetArgBounds(const char* path, Pt3D* min, Pt3D* max) const {
    KitArgValue value = Answer();
    if (min == nullptr || max == nullptr || !Fetch(path, &value) || value.type != KIT_BOUNDS) {
        return false;
    }
    const float* f = value.v.f6;
    *min = Pt3D(f[0], f[2], f[4]);
    *max = Pt3D(f[1], f[3], f[5]);
    return true;
}

bool kelShader::GetArgShader(const char* path, kelShader& target) const {
    if (shader_ == nullptr || path == nullptr || path[0] == '\0') {
        return false;
    }
    // Every segment names a sub-shader argument: resolve all but the last,
    // then take the last as a sub-shader too.
    LiShader parent = nullptr;
    char name[64];
    KitArgValue value = Answer();
    if (!Resolve(path, &parent, name) || LiShaderGetArg(parent, name, &value) != LI_OK) {
        return false;
    }
    const LiShader sub = SubShader(value, name);
    if (sub == nullptr) {
        return false;
    }
    target.SetShPtr(sub, true);
    return true;
}

bool kelShader::GetArgFloat(const char* path, float* out) const {
    KitArgValue value = Answer();
    if (out == nullptr || !Fetch(path, &value)) {
        return false;
    }
    switch (value.type) {
        case KIT_SFLOAT:
            *out = value.v.f;
            return true;
        case KIT_DFLOAT:
            *out = ToFloat(value.v.d);
            return true;
        case KIT_COLOR:
            *out = static_cast<float>(ColourMean(value));
            return true;
        default:
            return false;
    }
}

bool kelShader::GetArgDouble(const char* path, double* out) const {
    KitArgValue value = Answer();
    if (out == nullptr) {
        return false;
    }
    // The plain name first, as Fetch does, without the call: the argument
    // pages read every argument this way.
    if ((shader_ == nullptr || path == nullptr || LiShaderGetArg(shader_, path, &value) != LI_OK) &&
        !FetchPath(path, &value)) {
        return false;
    }
    switch (value.type) {
        case KIT_SFLOAT:
            *out = value.v.f;
            return true;
        case KIT_DFLOAT:
            *out = value.v.d;
            return true;
        case KIT_INT32:
            *out = value.v.i32;
            return true;
        case KIT_UINT32:
            *out = value.v.u32;
            return true;
        case KIT_INT16:
            *out = value.v.i16;
            return true;
        case KIT_UINT16:
            *out = value.v.u16;
            return true;
        case KIT_COLOR:
            *out = ColourMean(value);
            return true;
        default:
            return false;
    }
}
