// The shader-class wrappers: one class per kit shader class over kelShader.
//
// Each fixes its class for creation, names its default INI section after the
// class ("Color" ... "Light") and writes a versioned record into the typed
// field stream: a short version 1, the class's own fields, then the shader's
// stream block. The colour wrapper follows the colour of the entity it
// paints, the light wrapper manages shadows, the reflectance wrapper starts
// from an ambient factor of 1 when read from an INI section, and the
// texture-space wrapper places its texture by origin, centre, axis and scales
// whatever the prototype calls them.
//
// A record that cannot be read (a refused block, a shader of another class,
// a prototype the kit does not have) leaves the wrapper with its class's
// first prototype at the kit's defaults, and says so in the log.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <cstdio>

#include "modeling/photorender/kelshader.h"

struct Color8;
struct Pt3D;

// The members every class wrapper has; Id is its ShaderClassId.
template <ShaderClassId Id>
class kelShaderOfClass : public kelShader {
  public:
    static constexpr ShaderClassId kClassId = Id;

    explicit kelShaderOfClass(const char* prototype = nullptr) : kelShader(Id, prototype) {}

    bool Create(const char* prototype) { return kelShader::Create(Id, prototype); }
    // The class name, copied into the buffer when one is given.
    static const char* ClassName(char* buffer = nullptr, std::size_t size = 0) {
        return kelShader::ClassIdToName(Id, buffer, size);
    }
    // The section defaults to the class name.
    int LoadShaderArgsIni(IniFile& ini, const char* section = nullptr) {
        return kelShader::LoadShaderArgsIni(ini, Section(section));
    }
    int SaveShaderArgsIni(IniFile& ini, const char* section = nullptr) {
        return kelShader::SaveShaderArgsIni(ini, Section(section));
    }
    // The record without fields of its own: the version, then the block.
    int Write(FILE* stream, signed char mode) const;
    int Read(FILE* stream, signed char mode);

  protected:
    static const char* Section(const char* section) { return section && *section ? section : ClassName(); }
    // After reading the block: a shader of this class, or the class defaults.
    int Settle(int result);
};

// Reads the version of a class wrapper's record; false when the stream failed.
bool kelShader_ReadRecordVersion(FILE* stream, signed char mode, int16_t* version);

class kelShaderColor : public kelShaderOfClass<1> {
  public:
    explicit kelShaderColor(const char* prototype = nullptr) : kelShaderOfClass(prototype) {}

    int16_t UseEntityColor() const { return useEntityColor_; }
    // Sets the flag and answers the old one.
    int16_t UseEntityColor(int16_t use);
    const char* ObjColorArg(int which) const { return which == 1 ? arg1_ : arg2_; }
    double ObjColorArgMult(int which) const { return which == 1 ? mult1_ : mult2_; }
    void SetObjColorArg(int which, const char* name, double mult);

    // Gives the entity colour (components 0..1) to the named colour arguments,
    // scaled by their factors, else to "colour". Nothing unless the flag is
    // set or force is.
    bool SetEntityColor(const Pt3D& rgb, bool force);
    bool SetEntityColor(const Color8& color, bool force);
    bool GetColor(Color8* color) const;

    int LoadShaderArgsIni(IniFile& ini, const char* section = nullptr);
    int SaveShaderArgsIni(IniFile& ini, const char* section = nullptr);
    int Write(FILE* stream, signed char mode) const;
    int Read(FILE* stream, signed char mode);

  private:
    int16_t useEntityColor_ = 1;
    char arg1_[32] = "";
    double mult1_ = 1.0;
    char arg2_[32] = "";
    double mult2_ = 1.0;
};

class kelShaderRefl : public kelShaderOfClass<2> {
  public:
    explicit kelShaderRefl(const char* prototype = nullptr) : kelShaderOfClass(prototype) {}
    // "ambient factor" is 1 unless the section says otherwise.
    int LoadShaderArgsIni(IniFile& ini, const char* section = nullptr);
};

class kelShaderTrans : public kelShaderOfClass<3> {
  public:
    explicit kelShaderTrans(const char* prototype = nullptr) : kelShaderOfClass(prototype) {}
};

class kelShaderDispl : public kelShaderOfClass<4> {
  public:
    explicit kelShaderDispl(const char* prototype = nullptr) : kelShaderOfClass(prototype) {}
};

class kelShaderTxSpace : public kelShaderOfClass<5> {
  public:
    explicit kelShaderTxSpace(const char* prototype = nullptr) : kelShaderOfClass(prototype) {}

    // The placement operations: true when every set they make succeeds; false
    // for a prototype they do not know. A scale of 0 (or not a number) is
    // refused: it would make the texture infinitely large.
    bool SetOrigin(const Pt3D& point);
    bool SetCentre(const Pt3D& point);
    bool SetAxis(const Pt3D& vector);
    bool SetUScale(double value);
    bool SetVScale(double value);

    // The kinds of placement, by prototype name.
    enum class Kind { kNone, kUv, kPlane, kSpherical, kCylindrical, kArbitrary };
    // The kind of the named prototype (the shader's own when name is null).
    Kind PrototypeKind(const char* name = nullptr) const;
};

class kelShaderForeground : public kelShaderOfClass<6> {
  public:
    explicit kelShaderForeground(const char* prototype = nullptr) : kelShaderOfClass(prototype) {}
};

class kelShaderBackground : public kelShaderOfClass<7> {
  public:
    explicit kelShaderBackground(const char* prototype = nullptr) : kelShaderOfClass(prototype) {}
};

class kelShaderLight : public kelShaderOfClass<8> {
  public:
    explicit kelShaderLight(const char* prototype = nullptr);
    kelShaderLight(const kelShaderLight& other);
    kelShaderLight& operator=(const kelShaderLight& other);
    // Destroys the light's shadow data in the kit first.
    ~kelShaderLight();

    int16_t CanShadow() const { return canShadow_; }
    int16_t Shadows() const { return shadows_; }
    bool SetIntensity(double value);
    bool SetColor(const Pt3D& rgb);
    bool SetColor(const Color8& color);
    bool SetShadows(int16_t flag);
    bool SetShadowParams(int32_t resolution, double softness, int32_t quality, double tolerance);
    // Mode 1, 2 or 3: a third, two thirds or all of the maximum softness;
    // any other mode turns shadow maps off. The program-wide values come from
    // "ShadowEdgeDefaults" of "RenderFix.ini" when it asks for it.
    bool SetShadowEdge(int32_t mode);

    int LoadShaderArgsIni(IniFile& ini, const char* section = nullptr);
    int Write(FILE* stream, signed char mode) const;
    int Read(FILE* stream, signed char mode);

  private:
    void ReadShadowsFlag();

    int16_t canShadow_ = 1;
    int16_t shadows_ = 0;
};

// The program-wide shadow-edge values (for tests and the render settings).
struct ShadowEdgeValues {
    int32_t resolution = 512;
    double maxSoftness = 4.0;
    int32_t quality = 15;
    double tolerance = 0.0;
};
ShadowEdgeValues& kelShaderLight_ShadowEdgeValues();
