// The shader-class wrappers (see kelshadercolor.h).
#include "modeling/photorender/kelshadercolor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "modeling/appstate/pen.h"
#include "modeling/base/fio.h"
#include "modeling/base/folder.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/math/pt3d.h"
#include "modeling/photorender/renderfix.h"
#include "platform/render/kit_shaders.h"

namespace {

// Each Write here puts this number first, and the colour and light readers take their own fields
// only when it matches. Changing the fields of a record means changing this number and those
// checks together.
constexpr int16_t kRecordVersion = 1;

// The parameter is a reference to the array, so sizeof gives 32 and not the size of a pointer.
// Longer names are cut to 31 characters plus the terminator; null becomes an empty name.
void CopyName(char (&field)[32], const char* text) {
    std::snprintf(field, sizeof field, "%s", text ? text : "");
}

// NaN needs its own test because every comparison in std::clamp is false for it, so it would come
// back unchanged. 1.7 gives 1, -0.2 gives 0 and NaN gives 0.
double Clamp01(double value) {
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

// Scales bytes to the 0..1 range the Pt3D overloads take: 255 becomes 1.0 and 51 becomes 0.2.
Pt3D FromColor8(const Color8& c) {
    return Pt3D(c.red / 255.0, c.green / 255.0, c.blue / 255.0);
}

}  // namespace

// The value is stored even when the stream has failed, so callers test the result before they look
// at the version.
bool kelShader_ReadRecordVersion(FILE* stream, signed char mode, int16_t* version) {
    *version = FIO_ReadShort(stream, mode);
    return !FIO_Failed(stream);
}

template <ShaderClassId Id>
int kelShaderOfClass<Id>::Write(FILE* stream, signed char mode) const {
    FIO_WriteShort(stream, mode, kRecordVersion);
    return WriteShader(stream, mode);
}

template <ShaderClassId Id>
int kelShaderOfClass<Id>::Read(FILE* stream, signed char mode) {
    int16_t version = 0;
    kelShader_ReadRecordVersion(stream, mode, &version);
    return Settle(ReadShader(stream, mode));
}

// Judges the slot by what it holds after the block was read, not by the result code alone. The
// code is returned unchanged even when a default shader was put in, so the caller can still tell
// that the record was not taken as written.
template <ShaderClassId Id>
int kelShaderOfClass<Id>::Settle(int result) {
    char prototype[64] = "";
    const ShaderClassId id = GetClassId(prototype, sizeof prototype);
    // Success also needs the class to match: a block that was read well but holds, say, a light
    // shader is not accepted in a colour slot.
    if (result == 101 && id == Id)
        return result;
    // This result is accepted only for a truly empty slot, with neither a shader nor a prototype
    // name.
    if (result == 100 && !GetShPtr() && !std::strcmp(prototype, ""))
        return result;
    // A shader of another class, or one the kit would not make: this slot
    // takes its class's defaults rather than a shader it cannot use.
    char first[64] = "";
    int32_t cursor = -1;
    // Looked up before the slot is cleared, since both the replacement and the log message need
    // the name. When the class has no prototype, the slot is emptied and stays empty.
    const bool known = kelShader::FirstType(Id, first, sizeof first, &cursor);
    if (id != Id || !GetShPtr()) {
        SetShPtr(nullptr, true);
        if (known)
            kelShader::Create(Id, first);
    }
    const std::string text =
        std::string("A ") + ClassName() + " shader of the document could not be read; it" +
        (known ? std::string(" takes the defaults of \"") + first + "\"" : " is left out");
    LOGGER_Warning(text.c_str(), __FILE__, __LINE__);
    return result;
}

// The template bodies above are visible only in this source file, so these lines give other
// sources something to link against. A wrapper for a further class id needs its own line here.
template class kelShaderOfClass<1>;
template class kelShaderOfClass<2>;
template class kelShaderOfClass<3>;
template class kelShaderOfClass<4>;
template class kelShaderOfClass<5>;
template class kelShaderOfClass<6>;
template class kelShaderOfClass<7>;
template class kelShaderOfClass<8>;

// ---- Colour -----------------------------------------------------------------

int16_t kelShaderColor::UseEntityColor(int16_t use) {
    const int16_t old = useEntityColor_;
    useEntityColor_ = use;
    return old;
}

// Any value of which other than 1 addresses the second slot, as in the getters. The factor is
// clamped, so an argument can dim the entity colour but not brighten it.
void kelShaderColor::SetObjColorArg(int which, const char* name, double mult) {
    CopyName(which == 1 ? arg1_ : arg2_, name);
    (which == 1 ? mult1_ : mult2_) = Clamp01(mult);
}

bool kelShaderColor::SetEntityColor(const Pt3D& rgb, bool force) {
    if (!useEntityColor_ && !force)
        return false;
    bool result = false;
    for (const auto& [name, mult] : {std::pair<const char*, double>{arg1_, mult1_}, {arg2_, mult2_}}) {
        // An empty name marks an unused slot. With both slots unused, result stays false and the
        // colour goes to "colour" below.
        if (!*name)
            continue;
        // Each slot scales the original colour on its own: a factor of 0.5 turns (0.8, 0.4, 0.2)
        // into (0.4, 0.2, 0.1).
        result = SetArgColorRGB(name, Pt3D(rgb.x * mult, rgb.y * mult, rgb.z * mult));
    }
    if (result)
        return true;
    // The type is tested first so that a prototype without such an argument gives only an
    // information line; the warning below is kept for a set that fails on an argument that exists.
    if (!IsArgType("colour", KIT_COLOR)) {
        LOGGER_Info("Shader Color Arg Not Found", __FILE__, __LINE__);
        return false;
    }
    result = SetArgColorRGB("colour", rgb);
    if (!result)
        LOGGER_Warning("SetColor.SetArg() failed", __FILE__, __LINE__);
    return result;
}

bool kelShaderColor::SetEntityColor(const Color8& color, bool force) {
    return SetEntityColor(FromColor8(color), force);
}

// Reads "colour" only; a colour that SetEntityColor gave to the named arguments is not looked up
// here.
bool kelShaderColor::GetColor(Color8* color) const {
    return GetArgColor("colour", color);
}

int kelShaderColor::LoadShaderArgsIni(IniFile& ini, const char* section) {
    // Resolved once, so that the wrapper's own keys and the base class's arguments come from the
    // same section.
    section = Section(section);
    useEntityColor_ = ini.GetBool(section, "UseEntityColor", true) ? 1 : 0;
    if (useEntityColor_) {
        for (int which = 1; which <= 2; ++which) {
            const std::string key = "ObjColorArg" + std::to_string(which);
            char name[32] = "";
            ini.GetString(section, key.c_str(), "", name, sizeof name);
            CopyName(which == 1 ? arg1_ : arg2_, name);
            // The factor is read only for a named slot; an empty name leaves the old factor in
            // place, where SetEntityColor does not use it.
            if (*name)
                (which == 1 ? mult1_ : mult2_) = Clamp01(ini.GetDFLOAT(section, (key + "Mult").c_str(), 1.0));
        }
    }
    return kelShader::LoadShaderArgsIni(ini, section);
}

int kelShaderColor::SaveShaderArgsIni(IniFile& ini, const char* section) {
    section = Section(section);
    // The base class saves first, and a zero result ends the call before any of the wrapper's own
    // keys are written.
    const int result = kelShader::SaveShaderArgsIni(ini, section);
    if (!result)
        return result;
    if (useEntityColor_)
        ini.WriteString(section, "UseEntityColor", "");
    else
        ini.WriteBool(section, "UseEntityColor", false);
    // With the flag off, the ObjColorArg keys in the section are left alone. Loading reads the
    // flag first and skips them too.
    if (!useEntityColor_)
        return result;
    for (int which = 1; which <= 2; ++which) {
        const std::string key = "ObjColorArg" + std::to_string(which);
        const char* name = which == 1 ? arg1_ : arg2_;
        // Written even when empty, so that a name from an earlier save does not stay behind.
        ini.WriteString(section, key.c_str(), name);
        if (*name)
            ini.WriteDFLOAT(section, (key + "Mult").c_str(), which == 1 ? mult1_ : mult2_);
        else
            ini.WriteString(section, (key + "Mult").c_str(), "");
    }
    return result;
}

int kelShaderColor::Write(FILE* stream, signed char mode) const {
    FIO_WriteShort(stream, mode, kRecordVersion);
    FIO_WriteChar(stream, mode, useEntityColor_ ? 1 : 0);
    // The names and factors are in the record only when the flag is set. Read branches on the same
    // flag and must take the fields in the same order, or the shader block would start at the
    // wrong place.
    if (useEntityColor_) {
        FIO_WriteString(stream, mode, arg1_);
        FIO_WriteDouble(stream, mode, mult1_);
        FIO_WriteString(stream, mode, arg2_);
        FIO_WriteDouble(stream, mode, mult2_);
    }
    return WriteShader(stream, mode);
}

int kelShaderColor::Read(FILE* stream, signed char mode) {
    int16_t version = 0;
    if (kelShader_ReadRecordVersion(stream, mode, &version) && version == kRecordVersion) {
        useEntityColor_ = FIO_ReadChar(stream, mode) ? 1 : 0;
        if (useEntityColor_) {
            FIO_ReadString(stream, mode, arg1_, sizeof arg1_);
            // Factors from the stream pass through the same clamp as those from SetObjColorArg and
            // the INI section, which keeps the members within 0..1.
            mult1_ = Clamp01(FIO_ReadDouble(stream, mode));
            FIO_ReadString(stream, mode, arg2_, sizeof arg2_);
            mult2_ = Clamp01(FIO_ReadDouble(stream, mode));
        }
    }
    return Settle(ReadShader(stream, mode));
}

// ---- Reflectance ------------------------------------------------------------

int kelShaderRefl::LoadShaderArgsIni(IniFile& ini, const char* section) {
    // Set before the section is loaded, so that a value given there replaces it; in the other
    // order the 1 would overwrite the section's value.
    SetArgFloat("ambient factor", 1.0f);
    return kelShaderOfClass::LoadShaderArgsIni(ini, section);
}

// ---- Texture space ------------------------------------------------------------

kelShaderTxSpace::Kind kelShaderTxSpace::PrototypeKind(const char* name) const {
    // The local string keeps the shader's own type name alive while name points into it during the
    // search.
    const std::string own = name ? std::string() : GetTypeName();
    if (!name)
        name = own.c_str();
    static const struct {
        const char* name;
        Kind kind;
    } kKinds[] = {
        {"uv", Kind::kUv},
        {"x plane", Kind::kPlane},
        {"y plane", Kind::kPlane},
        {"z plane", Kind::kPlane},
        {"auto axis", Kind::kPlane},
        {"spherical", Kind::kSpherical},
        {"cylindrical", Kind::kCylindrical},
        {"arbitrary plane", Kind::kArbitrary},
    };
    // Compared by name: different names never stand for one another.
    for (const auto& entry : kKinds) {
        if (!std::strcmp(name, entry.name))
            return entry.kind;
    }
    return Kind::kNone;
}

// The "uv" and plane prototypes fall to the default: nothing is set and the answer is false.
bool kelShaderTxSpace::SetOrigin(const Pt3D& point) {
    switch (PrototypeKind()) {
        case Kind::kSpherical:
        case Kind::kCylindrical:
        case Kind::kArbitrary:
            return SetArgPoint("origin", point);
        default:
            return false;
    }
}

bool kelShaderTxSpace::SetCentre(const Pt3D& point) {
    switch (PrototypeKind()) {
        case Kind::kSpherical:
        case Kind::kCylindrical:
            return SetArgPoint("centre point", point);
        case Kind::kArbitrary: {
            Pt3D origin;
            if (!GetArgPoint("origin", &origin))
                return false;
            // An arbitrary plane is turned rather than moved: its normal runs from the given point
            // towards the stored origin. With the origin at (0, 0, 5) and the point at (0, 0, 2)
            // it is (0, 0, 1). Call SetOrigin first, since a later origin does not update the
            // normal.
            Pt3D normal(origin.x - point.x, origin.y - point.y, origin.z - point.z);
            normal.Normalize();
            return SetArgVector("normal vector", normal);
        }
        default:
            return false;
    }
}

bool kelShaderTxSpace::SetAxis(const Pt3D& vector) {
    switch (PrototypeKind()) {
        case Kind::kSpherical:
        case Kind::kCylindrical:
            return SetArgVector("axis direction", vector);
        case Kind::kArbitrary:
            return SetArgVector("up", vector);
        default:
            return false;
    }
}

namespace {

// Infinity is refused along with zero and NaN; negative scales pass.
bool UsableScale(double value) {
    return std::isfinite(value) && value != 0.0;
}

}  // namespace

bool kelShaderTxSpace::SetUScale(double value) {
    if (!UsableScale(value))
        return false;
    switch (PrototypeKind()) {
        case Kind::kUv:
            return SetArgDouble("u scale", value);
        case Kind::kPlane:
            // The plane prototypes have one scale for both directions, so SetUScale and SetVScale
            // write the same argument and the later call wins.
            return SetArgDouble("scale", value);
        case Kind::kSpherical:
            return SetArgDouble("longitude scale", value);
        case Kind::kCylindrical:
            return SetArgDouble("scale along axis", value);
        case Kind::kArbitrary: {
            double scale = 0;
            // The stored scale becomes the divisor, so it must be usable as well. With a scale of
            // 2, a U scale of 3 gives an aspect ratio of 1.5.
            if (!GetArgDouble("scale", &scale) || !UsableScale(scale))
                return false;
            return SetArgDouble("aspect ratio", value / scale);
        }
        default:
            return false;
    }
}

bool kelShaderTxSpace::SetVScale(double value) {
    if (!UsableScale(value))
        return false;
    switch (PrototypeKind()) {
        case Kind::kUv:
            return SetArgDouble("v scale", value);
        case Kind::kPlane:
            return SetArgDouble("scale", value);
        case Kind::kSpherical:
            return SetArgDouble("latitude scale", value);
        case Kind::kCylindrical:
            return SetArgDouble("scale around axis", value);
        case Kind::kArbitrary: {
            double aspect = 0;
            double scale = 0;
            if (!GetArgDouble("aspect ratio", &aspect) || !GetArgDouble("scale", &scale))
                return false;
            // The first extent (scale times aspect ratio) stays as it was.
            const double width = scale * aspect;
            // Changing the scale alone would also change the first extent, so the ratio is worked
            // out again. From scale 2 and ratio 1.5 the width is 3; a V scale of 4 then gives a
            // ratio of 0.75, and 4 times 0.75 is still 3.
            return SetArgDouble("scale", value) && SetArgDouble("aspect ratio", width / value);
        }
        default:
            return false;
    }
}

// ---- Light ----------------------------------------------------------------------

ShadowEdgeValues& kelShaderLight_ShadowEdgeValues() {
    // Built on first use, so a light constructed during static initialisation finds it ready.
    // Callers get a reference, and a change made through it affects later SetShadowEdge calls for
    // all lights.
    static ShadowEdgeValues values;
    return values;
}

kelShaderLight::kelShaderLight(const char* prototype) : kelShaderOfClass(prototype) {
    // Only the "ambient" prototype is marked as unable to cast shadows; a null prototype counts as
    // able.
    canShadow_ = prototype && !std::strcmp(prototype, "ambient") ? 0 : 1;
    if (canShadow_) {
        SetShadowEdge(0);
        ReadShadowsFlag();
    }
}

kelShaderLight::kelShaderLight(const kelShaderLight& other) : kelShaderOfClass(other) {
    canShadow_ = other.canShadow_;
    ReadShadowsFlag();
}

kelShaderLight& kelShaderLight::operator=(const kelShaderLight& other) {
    if (this != &other) {
        // The shadow data goes while the old shader pointer is still held, because the base
        // assignment replaces it. The self-assignment test above keeps a light from destroying its
        // own shadows.
        if (GetShPtr() && IsOwned())
            LiLightDestroyShadow(GetShPtr());
        kelShader::operator=(other);
        canShadow_ = other.canShadow_;
        ReadShadowsFlag();
    }
    return *this;
}

// Runs before the base destructor, while the shader pointer is still there to name the shadow
// data.
kelShaderLight::~kelShaderLight() {
    if (GetShPtr())
        LiLightDestroyShadow(GetShPtr());
}

// Brings the cached shadows_ in line with the shader's "shadows" argument; a shader that cannot
// supply it counts as having none. Called wherever the shader may have changed underneath, as
// after a copy or an INI load.
void kelShaderLight::ReadShadowsFlag() {
    int16_t flag = 0;
    shadows_ = GetArgBool("shadows", &flag) ? flag : 0;
}

bool kelShaderLight::SetIntensity(double value) {
    return SetArgFloat("intensity", static_cast<float>(value));
}

bool kelShaderLight::SetColor(const Pt3D& rgb) {
    return SetArgColorRGB("colour", rgb);
}

bool kelShaderLight::SetColor(const Color8& color) {
    return SetColor(FromColor8(color));
}

bool kelShaderLight::SetShadows(int16_t flag) {
    shadows_ = flag;
    return SetArgBool("shadows", flag);
}

bool kelShaderLight::SetShadowParams(int32_t resolution, double softness, int32_t quality, double tolerance) {
    if (!GetShPtr())
        return false;
    // The resolution also picks the shadow type: any nonzero value selects 1, and zero selects 2.
    // With zero, softness, quality and tolerance are not touched.
    if (!SetArgInt32("shadow resolution", resolution) || !SetArgEnum("shadow type", resolution ? 1 : 2))
        return false;
    if (resolution == 0)
        return true;
    if (!SetArgDouble("shadow softness", softness) || !SetArgInt32("shadow quality", quality))
        return false;
    return SetArgDouble("shadow tolerance", tolerance);
}

bool kelShaderLight::SetShadowEdge(int32_t mode) {
    if (!GetShPtr())
        return false;
    ShadowEdgeValues& values = kelShaderLight_ShadowEdgeValues();
    const std::string& path = renderfix_Settings().Path();
    if (!path.empty()) {
        IniFile ini(path, false);
        const char* section = "ShadowEdgeDefaults";
        if (ini.GetBool(section, "UseIniDefaults", false)) {
            // The current value serves as the fallback, so a missing key keeps what was set
            // earlier in the run. The results stay in the shared values and reach lights set up
            // later.
            values.resolution = ini.GetINT32(section, "Resolution", values.resolution);
            values.maxSoftness = ini.GetDFLOAT(section, "MaxSoftness", values.maxSoftness);
            values.quality = ini.GetINT32(section, "Quality", values.quality);
            values.tolerance = ini.GetDFLOAT(section, "Tolerance", values.tolerance);
        }
    }
    if (mode < 1 || mode > 3)
        return SetShadowParams(0, 0.0, 0, 0.0);
    // With a maximum softness of 4.0, mode 1 gives about 1.33, mode 2 about 2.67 and mode 3 the
    // full 4.0.
    return SetShadowParams(values.resolution, values.maxSoftness * mode / 3.0, values.quality,
                           values.tolerance);
}

int kelShaderLight::LoadShaderArgsIni(IniFile& ini, const char* section) {
    const int result = kelShaderOfClass::LoadShaderArgsIni(ini, section);
    ReadShadowsFlag();
    return result;
}

int kelShaderLight::Write(FILE* stream, signed char mode) const {
    FIO_WriteShort(stream, mode, kRecordVersion);
    // The flag is stored as 0 or 1 between the version and the shader block, and Read expects it
    // there.
    FIO_WriteChar(stream, mode, shadows_ ? 1 : 0);
    return WriteShader(stream, mode);
}

int kelShaderLight::Read(FILE* stream, signed char mode) {
    int16_t version = 0;
    if (kelShader_ReadRecordVersion(stream, mode, &version) && version == kRecordVersion)
        shadows_ = FIO_ReadChar(stream, mode) ? 1 : 0;
    return Settle(ReadShader(stream, mode));
}
