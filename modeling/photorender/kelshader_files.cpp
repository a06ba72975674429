// kelShader in files: its INI section, its stream block in the typed field
// stream, texture file names and the debug dump.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "modeling/appstate/pen.h"
#include "modeling/base/fio.h"
#include "modeling/base/folder.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/math/pt3d.h"
#include "modeling/photorender/kelshader.h"

namespace {

// Sub-shaders nest at most this deep, in INI files and in streams: a section
// naming itself, or a crafted block, cannot recurse without end.
constexpr int kMaxDepth = 16;
// A block holds at most this many argument records.
constexpr int kMaxRecords = 4096;
// ReadShaderAt accepts this number and no other, and refuses a block before reading past its
// version, so a change to the record layout calls for a new number here.
constexpr int16_t kBlockVersion = 1;
// Counts the terminator, so a string argument holds at most 511 characters. Dump sizes its line
// buffer from it too.
constexpr std::size_t kTextSize = 512;
// The textures folder of the folder table.
constexpr short kTexturesFolder = 12;

// A null name equals nothing, not even another null.
bool EqualNoCase(const char* a, const char* b) {
    return a && b && FOLDER_CompareNoCase(a, b) == 0;
}

// The one argument name whose string value is treated as a file. StripFileArg and ResolveFileArg
// leave every other string argument untouched.
bool IsFileArg(const char* name) {
    return EqualNoCase(name, "file name");
}

// SHADER arguments, and POINTER arguments named as shaders, hold sub-shaders.
bool HoldsSubShader(int32_t type, const char* name) {
    // The search in a pointer's name is case-sensitive: "base shader" counts as a sub-shader,
    // "Base Shader" does not.
    return type == KIT_SHADER || (type == KIT_POINTER && std::strstr(name, "shader"));
}

// With "%g" six significant digits are kept: 0.1f becomes "0.1" and 1234567 becomes "1.23457e+06".
// The stream block writes the number itself instead of text.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Gives the comma form that LoadArg reads back through GetDFLOAT3, for example "1,0.5,0".
std::string Triple(const Pt3D& p) {
    return Format("%g", p.x) + "," + Format("%g", p.y) + "," + Format("%g", p.z);
}

// The file and line logged are those of this helper for each caller, so the text itself must say
// which section and argument it is about.
void Warn(const std::string& text) {
    LOGGER_Warning(text.c_str(), __FILE__, __LINE__);
}

// Callers pass type 0 when the type of the argument could not be found at all.
std::string Unknown(const char* name, int32_t type) {
    char text[128];
    std::snprintf(text, sizeof text, "%s UNKNOWN %lu", name, static_cast<unsigned long>(type));
    return text;
}

// The name of the section holding a sub-shader: the parent's entry of that
// name when not empty, else "<parent>.<argument>".
std::string SubSection(IniFile& ini, const char* parent, const char* arg) {
    // With parent "Wood" and argument "base shader", an entry "base shader=Oak" leads to section
    // "Oak"; without one the result is "Wood.base shader", the name SaveArg builds.
    std::string named = ini.GetText(parent, arg);
    if (!named.empty())
        return named;
    return std::string(parent) + "." + arg;
}

// Declared ahead because loading is mutually recursive: LoadSection calls LoadArg, which calls
// LoadSubShader, which comes back here one level deeper.
int LoadSection(kelShader& shader, IniFile& ini, const char* section, int depth);

// Makes the child from its own section, fills in its arguments and only then hands it to the
// parent. If no shader comes of the section, the parent's argument stays as it was.
void LoadSubShader(kelShader& parent, IniFile& ini, const char* section, const char* name, int depth) {
    // The top shader is at depth 0, so a chain may reach depth 16. A section that names itself
    // ends here with a warning, and the levels already made are kept.
    if (depth >= kMaxDepth) {
        Warn(std::string("Sub-shaders nest too deeply: ") + section + "." + name);
        return;
    }
    const std::string sub = SubSection(ini, section, name);
    kelShader child(ini, sub.c_str());
    if (!child.GetShPtr())
        return;
    // The child lets go of a sub-shader the parent refuses; one it accepts is
    // the parent's from then on.
    if (LoadSection(child, ini, sub.c_str(), depth + 1))
        parent.SetArgShader(name, child);
}

// Three components, no more: a fourth is refused rather than dropped silently.
bool ReadColour(IniFile& ini, const char* section, const char* name, Pt3D* rgb) {
    const std::string text = ini.GetText(section, name);
    if (text.empty())
        return false;
    if (std::count(text.begin(), text.end(), ',') != 2) {
        Warn(std::string("A colour needs three components: ") + section + "." + name + "=" + text);
        return false;
    }
    // Whole numbers are read as levels, so "255,0,0" gives 1,0,0. "1,1,1" comes back as 1/255
    // each; the largest times 255 is 1, below 1.5, and the triple is scaled back up to white.
    // "2,0,0" gives 2, so it stays a level, and "1.0,1,1" has a point and is left as read.
    float r = 0, g = 0, b = 0;
    if (!ini.GetRGB(section, name, &r, &g, &b))
        return false;
    *rgb = Pt3D(r, g, b);
    // Components that are all 0 or 1 are fractions ("1,1,1" is white), also
    // when written as whole numbers, which the reader takes as levels.
    if (text.find('.') == std::string::npos && std::max({r, g, b}) * 255.0f < 1.5f)
        *rgb = Pt3D(r * 255.0, g * 255.0, b * 255.0);
    return true;
}

// Moves one entry of the section into the argument of the same name. The type comes from the
// shader, not from the file, and decides which reader and which setter are used.
void LoadArg(kelShader& shader, IniFile& ini, const char* section, const char* name, int depth) {
    int32_t type = 0;
    if (!shader.GetArgType(name, &type)) {
        Warn(Unknown(name, 0));
        return;
    }
    // The readers report absence in two opposite ways: "present" turns true when the entry exists,
    // "isDefault" turns false. Both start out as absent, and an absent entry calls no setter, so
    // the shader keeps the value it had.
    bool present = false;
    bool isDefault = true;
    switch (type) {
        case KIT_INT32: {
            const int32_t v = ini.GetINT32(section, name, 0, &present);
            if (present)
                shader.SetArgInt32(name, v);
            return;
        }
        // All three are read as unsigned, as SaveArg writes them. An enum of -1 is saved as
        // 4294967295 and the cast turns it back into -1.
        case KIT_UINT32:
        case KIT_ENUM:
        case KIT_BITFIELD: {
            const uint32_t v = ini.GetUINT32(section, name, 0, &present);
            if (!present)
                return;
            if (type == KIT_UINT32)
                shader.SetArgUInt32(name, v);
            else if (type == KIT_ENUM)
                shader.SetArgEnum(name, static_cast<int32_t>(v));
            else
                shader.SetArgBitfield(name, static_cast<int32_t>(v));
            return;
        }
        case KIT_SFLOAT: {
            const float v = ini.GetFloat(section, name, 0.0f, &isDefault);
            if (!isDefault)
                shader.SetArgFloat(name, v);
            return;
        }
        case KIT_DFLOAT: {
            const double v = ini.GetDFLOAT(section, name, 0.0, &isDefault);
            if (!isDefault)
                shader.SetArgDouble(name, v);
            return;
        }
        case KIT_BOOLEAN: {
            const bool v = ini.GetBool(section, name, false, &isDefault);
            if (!isDefault)
                shader.SetArgBool(name, v ? 1 : 0);
            return;
        }
        case KIT_COLOR: {
            Pt3D rgb;
            if (ReadColour(ini, section, name, &rgb))
                shader.SetArgColorRGB(name, rgb);
            return;
        }
        case KIT_VECTOR:
        case KIT_POINT: {
            Pt3D p;
            if (!ini.GetDFLOAT3(section, name, &p.x, &p.y, &p.z))
                return;
            if (type == KIT_VECTOR)
                shader.SetArgVector(name, p);
            else
                shader.SetArgPoint(name, p);
            return;
        }
        // An empty entry counts as absent. A bare file name is looked up in the textures folder
        // before it is set, while a value that already has a path separator is passed on
        // unchanged.
        case KIT_STRING: {
            char text[kTextSize] = "";
            ini.GetString(section, name, "", text, sizeof text);
            if (text[0]) {
                kelShader::ResolveFileArg(name, text, sizeof text);
                shader.SetArgString(name, text);
            }
            return;
        }
        default:
            break;
    }
    // Pointers and shaders have no case above and arrive here together; the name then decides
    // whether a pointer is followed or reported.
    if (HoldsSubShader(type, name))
        LoadSubShader(shader, ini, section, name, depth);
    else
        Warn(Unknown(name, type));
}

// Returns 0 only when there is no shader to fill. A null or empty section name falls back to the
// shader's class name, and a missing section is no failure: it returns 1 with the arguments
// untouched.
int LoadSection(kelShader& shader, IniFile& ini, const char* section, int depth) {
    if (!shader.GetShPtr())
        return 0;
    const std::string className = shader.GetClassName();
    if (!section || !*section)
        section = className.c_str();
    if (!ini.HasSection(section))
        return 1;
    char name[64];
    // The cursor carries the position between FirstArg and NextArg, so it has to outlive each
    // round. The walk goes over the shader's arguments, not the section's entries; an entry the
    // shader does not know is therefore passed over without a warning.
    int32_t cursor = -1;
    for (bool more = shader.FirstArg(name, sizeof name, &cursor); more;
         more = shader.NextArg(name, sizeof name, &cursor)) {
        LoadArg(shader, ini, section, name, depth);
    }
    return 1;
}

// Saving recurses as loading does: SaveSection calls SaveArg, which calls SaveSection for a
// sub-shader.
int SaveSection(const kelShader& shader, IniFile& ini, const char* section, int depth);

// The mirror of LoadArg. An entry is written only if the getter succeeds, so an argument that
// cannot be read leaves no entry and loading later keeps the shader's own value for it.
void SaveArg(const kelShader& shader, IniFile& ini, const char* section, const char* name, int depth) {
    int32_t type = 0;
    if (!shader.GetArgType(name, &type)) {
        Warn(Unknown(name, 0));
        return;
    }
    switch (type) {
        case KIT_INT32: {
            int32_t v = 0;
            if (shader.GetArgInt32(name, &v))
                ini.WriteINT32(section, name, v);
            return;
        }
        case KIT_UINT32: {
            uint32_t v = 0;
            if (shader.GetArgUInt32(name, &v))
                ini.WriteUINT32(section, name, v);
            return;
        }
        // The signed value is written by its bit pattern as unsigned, to match the unsigned reader
        // in LoadArg.
        case KIT_ENUM:
        case KIT_BITFIELD: {
            int32_t v = 0;
            if (type == KIT_ENUM ? shader.GetArgEnum(name, &v) : shader.GetArgBitfield(name, &v))
                ini.WriteUINT32(section, name, static_cast<uint32_t>(v));
            return;
        }
        case KIT_SFLOAT:
        case KIT_DFLOAT: {
            double v = 0;
            float f = 0;
            const bool read =
                type == KIT_SFLOAT ? shader.GetArgFloat(name, &f) : shader.GetArgDouble(name, &v);
            if (read)
                ini.WriteString(section, name, Format("%g", type == KIT_SFLOAT ? f : v).c_str());
            return;
        }
        case KIT_BOOLEAN: {
            int16_t v = 0;
            if (shader.GetArgBool(name, &v))
                ini.WriteBool(section, name, v != 0);
            return;
        }
        case KIT_COLOR: {
            Color8 c;
            if (shader.GetArgColor(name, &c))
                ini.WriteRGB(section, name, c.red, c.green, c.blue);
            return;
        }
        case KIT_VECTOR:
        case KIT_POINT: {
            Pt3D p;
            if (type == KIT_VECTOR ? shader.GetArgVector(name, &p) : shader.GetArgPoint(name, &p))
                ini.WriteString(section, name, Triple(p).c_str());
            return;
        }
        // Only the bare file name is saved; LoadArg finds the folder again, so the section does
        // not depend on where the textures lie.
        case KIT_STRING: {
            char text[kTextSize] = "";
            if (shader.GetArgString(name, text, sizeof text)) {
                kelShader::StripFileArg(name, text);
                ini.WriteString(section, name, text);
            }
            return;
        }
        default:
            break;
    }
    // This test must stay the same as the one in LoadArg, or sub-shaders would be saved that are
    // not loaded again, or the other way round.
    if (!HoldsSubShader(type, name)) {
        Warn(Unknown(name, type));
        return;
    }
    if (depth >= kMaxDepth) {
        Warn(std::string("Sub-shaders nest too deeply: ") + section + "." + name);
        return;
    }
    kelShader child;
    // The child only borrows the sub-shader, which still belongs to its parent. As an owner it
    // would let go of it at the end of this block.
    child.SetOwned(false);
    if (shader.GetArgShader(name, child) && child.GetShPtr()) {
        // No entry is written in the parent section for the sub-shader. With none there,
        // SubSection derives this same name when loading.
        const std::string sub = std::string(section) + "." + name;
        SaveSection(child, ini, sub.c_str(), depth + 1);
    }
}

// Each check that can fail comes before the first write, so a return of 0 leaves the section in
// the file as it was.
int SaveSection(const kelShader& shader, IniFile& ini, const char* section, int depth) {
    if (!shader.GetShPtr() || !section || !*section)
        return 0;
    char prototype[32] = "";
    const ShaderClassId id = shader.GetClassId(prototype, sizeof prototype);
    const char* className = kelShader::ClassIdToName(id);
    if (id < 1 || id > SHADER_CLASS_LAST || !className)
        return 0;
    // The old section goes first; otherwise entries of arguments that are no longer written would
    // survive beside the new ones and be loaded with them.
    ini.DeleteSection(section);
    // "Class" and "Type" always go in, also when every argument is hidden:
    // without them the section could not make the shader again.
    ini.WriteString(section, "Class", className);
    ini.WriteString(section, "Type", prototype);
    char name[64];
    int32_t cursor = -1;
    // The enumeration cursor is the only state touched; the shader is not.
    auto& walker = const_cast<kelShader&>(shader);
    for (bool more = walker.FirstArg(name, sizeof name, &cursor); more;
         more = walker.NextArg(name, sizeof name, &cursor)) {
        SaveArg(shader, ini, section, name, depth);
    }
    return 1;
}

void WriteText(FILE* stream, signed char mode, const char* text) {
    FIO_WriteString(stream, mode, text);
}

void ReadText(FILE* stream, signed char mode, char* buffer, std::size_t size) {
    FIO_ReadString(stream, mode, buffer, size);
}

// The logged text has the form "<what><class>.<prototype>.<argument>".
void ArgError(const char* what, const kelShader& shader, const char* prototype, const char* name) {
    const std::string text = std::string(what) + shader.GetClassName() + "." + prototype + "." + name;
    LOGGER_Error(text.c_str(), __FILE__, __LINE__);
}

}  // namespace

// The caller's shader is depth 0, from which the nesting limit is counted. The result is 0 only if
// this object holds no shader.
int kelShader::LoadShaderArgsIni(IniFile& ini, const char* section) {
    return LoadSection(*this, ini, section, 0);
}

int kelShader::SaveShaderArgsIni(IniFile& ini, const char* section) {
    return SaveSection(*this, ini, section, 0);
}

// The block is the version, the class id, the prototype, then one record per argument (type, name,
// value) and a closing type 0. An object without a shader writes only the version and id 0, with
// no closing 0, and returns 100; otherwise the result is 101. ReadShaderAt must follow every
// change to this order.
int kelShader::WriteShader(FILE* stream, signed char mode) const {
    char prototype[64] = "";
    const ShaderClassId id = shader_ ? GetClassId(prototype, sizeof prototype) : 0;
    FIO_WriteShort(stream, mode, kBlockVersion);
    FIO_WriteLong(stream, mode, id);
    if (id == 0)
        return 100;
    WriteText(stream, mode, prototype);
    char name[64];
    int32_t cursor = -1;
    auto& walker = const_cast<kelShader&>(*this);
    for (bool more = walker.FirstArg(name, sizeof name, &cursor); more;
         more = walker.NextArg(name, sizeof name, &cursor)) {
        int32_t type = 0;
        GetArgType(name, &type);
        // Writes the start of a record. Call it only once the value has been read: records carry
        // no length, so a head without a value would make the reader take the next record's type
        // for that value.
        auto head = [&](int32_t code) {
            FIO_WriteLong(stream, mode, code);
            WriteText(stream, mode, name);
        };
        switch (type) {
            case KIT_INT32:
            case KIT_UINT32:
            case KIT_ENUM:
            case KIT_BITFIELD: {
                // The four integer types share one 32-bit form. An unsigned 4294967295 goes out as
                // -1, and the cast in ReadShaderAt restores it.
                int32_t v = 0;
                uint32_t u = 0;
                bool read = false;
                if (type == KIT_INT32)
                    read = GetArgInt32(name, &v);
                else if (type == KIT_UINT32 && (read = GetArgUInt32(name, &u)))
                    v = static_cast<int32_t>(u);
                else if (type == KIT_ENUM)
                    read = GetArgEnum(name, &v);
                else if (type == KIT_BITFIELD)
                    read = GetArgBitfield(name, &v);
                if (read) {
                    head(type);
                    FIO_WriteLong(stream, mode, v);
                }
                continue;
            }
            case KIT_SFLOAT: {
                float v = 0;
                if (GetArgFloat(name, &v)) {
                    head(type);
                    FIO_WriteFloat(stream, mode, v);
                }
                continue;
            }
            case KIT_DFLOAT: {
                double v = 0;
                if (GetArgDouble(name, &v)) {
                    head(type);
                    FIO_WriteDouble(stream, mode, v);
                }
                continue;
            }
            case KIT_BOOLEAN: {
                int16_t v = 0;
                if (GetArgBool(name, &v)) {
                    head(type);
                    FIO_WriteChar(stream, mode, v ? 1 : 0);
                }
                continue;
            }
            case KIT_COLOR: {
                Color8 c;
                if (GetArgColor(name, &c)) {
                    head(type);
                    c.Write(stream, mode);
                }
                continue;
            }
            case KIT_VECTOR:
            case KIT_POINT: {
                Pt3D p;
                if (type == KIT_VECTOR ? GetArgVector(name, &p) : GetArgPoint(name, &p)) {
                    head(type);
                    p.Write(stream, mode);
                }
                continue;
            }
            // The folder is stripped before the value is written, so the block carries a bare file
            // name that the reader looks up in its own textures folder.
            case KIT_STRING: {
                char text[kTextSize] = "";
                if (GetArgString(name, text, sizeof text)) {
                    StripFileArg(name, text);
                    head(type);
                    WriteText(stream, mode, text);
                }
                continue;
            }
            case KIT_BOUNDS: {
                Pt3D lo, hi;
                if (GetArgBounds(name, &lo, &hi)) {
                    head(type);
                    lo.Write(stream, mode);
                    hi.Write(stream, mode);
                }
                continue;
            }
            // The sub-shader is a complete block of its own, version and closing 0 included,
            // placed where the value of the record belongs. It is written only if it exists, so
            // the reader does not meet an empty block from here.
            case KIT_SHADER: {
                kelShader child;
                child.SetOwned(false);
                if (GetArgShader(name, child) && child.GetShPtr()) {
                    head(type);
                    child.WriteShader(stream, mode);
                }
                continue;
            }
            // A type without a case, KIT_POINTER among them, leaves no record, not even a head.
            // Every type written above therefore needs a case in ReadShaderAt.
            default:
                ArgError("Could Not Write Arg: ", *this, prototype, name);
        }
    }
    // Type 0 ends the records; the reader has no count to go by.
    FIO_WriteLong(stream, mode, 0);
    return 101;
}

// Starts the nesting count at 0; sub-shaders go straight to ReadShaderAt so that the depth is
// carried along.
int kelShader::ReadShader(FILE* stream, signed char mode) {
    return ReadShaderAt(stream, mode, 0);
}

// Returns 100 when there is no shader block to read and 101 once the records have been entered. A
// result of 101 does not mean that a shader was made or that the stream is intact: that takes
// GetShPtr and FIO_Failed.
int kelShader::ReadShaderAt(FILE* stream, signed char mode, int depth) {
    const int16_t version = FIO_ReadShort(stream, mode);
    // A wrong version leaves the present shader in place, unlike id 0 below, which clears it.
    if (version != kBlockVersion || FIO_Failed(stream))
        return 100;
    const int32_t id = FIO_ReadLong(stream, mode);
    if (id == 0 || FIO_Failed(stream)) {
        SetShPtr(nullptr, true);
        return 100;
    }
    char prototype[64] = "";
    ReadText(stream, mode, prototype, sizeof prototype);
    // The shader has to exist before the records are read, since each value is set on it as soon
    // as it arrives.
    if (!Create(id, prototype)) {
        SetShPtr(nullptr, true);
        const std::string text = std::string("A shader of the document could not be made: ") +
                                 std::to_string(id) + " \"" + prototype + "\"";
        LOGGER_Error(text.c_str(), __FILE__, __LINE__);
    }
    // The records are read whether or not the shader was made, so that the
    // stream stays in step; the setters then refuse.
    for (int count = 0;; ++count) {
        // The closing 0 is tested before the limit, so a block of exactly 4096 records still ends
        // normally; a 4097th marks the stream as failed. A failed read also ends the loop here,
        // including one that happened inside a sub-shader.
        const int32_t type = FIO_ReadLong(stream, mode);
        if (type == 0 || FIO_Failed(stream))
            break;
        if (count >= kMaxRecords) {
            FIO_MarkFailed(stream, FIO_ERR_MALFORMED, "a shader block holds too many arguments");
            break;
        }
        char name[64] = "";
        ReadText(stream, mode, name, sizeof name);
        // In this switch "continue" goes on to the next record, while "break" falls through to the
        // break after the switch and gives up the block. A new case must read its whole value and
        // end with "continue".
        switch (type) {
            case KIT_INT32:
                // The value is read while the call's arguments are evaluated, so the stream moves
                // on even if the setter refuses it. The cases below keep to the same rule.
                SetArgInt32(name, FIO_ReadLong(stream, mode));
                continue;
            case KIT_UINT32:
                SetArgUInt32(name, static_cast<uint32_t>(FIO_ReadLong(stream, mode)));
                continue;
            case KIT_ENUM:
                SetArgEnum(name, FIO_ReadLong(stream, mode));
                continue;
            case KIT_BITFIELD:
                SetArgBitfield(name, FIO_ReadLong(stream, mode));
                continue;
            case KIT_SFLOAT:
                SetArgFloat(name, FIO_ReadFloat(stream, mode));
                continue;
            case KIT_DFLOAT:
                SetArgDouble(name, FIO_ReadDouble(stream, mode));
                continue;
            case KIT_BOOLEAN:
                SetArgBool(name, FIO_ReadChar(stream, mode) != 0 ? 1 : 0);
                continue;
            case KIT_COLOR: {
                Color8 c;
                if (c.Read(stream, mode))
                    SetArgColor(name, c);
                continue;
            }
            case KIT_VECTOR:
            case KIT_POINT: {
                Pt3D p;
                if (p.Read(stream, mode)) {
                    if (type == KIT_VECTOR)
                        SetArgVector(name, p);
                    else
                        SetArgPoint(name, p);
                }
                continue;
            }
            case KIT_STRING: {
                char text[kTextSize] = "";
                ReadText(stream, mode, text, sizeof text);
                // Stripping has to come first because ResolveFileArg leaves anything with a
                // separator alone. A stored "maps/oak.png" becomes "oak.png" and then the path
                // found for it in the textures folder; if none is found, the bare name is set.
                StripFileArg(name, text);
                ResolveFileArg(name, text, sizeof text);
                SetArgString(name, text);
                continue;
            }
            case KIT_BOUNDS: {
                Pt3D lo, hi;
                if (lo.Read(stream, mode) && hi.Read(stream, mode))
                    SetArgBounds(name, lo, hi);
                continue;
            }
            case KIT_SHADER: {
                // The top block is depth 0 and the deepest one read is depth 15, so a chain holds
                // at most 16 shaders. The nested block is left unread and the position after it is
                // unknown, hence the stream is marked as failed and not merely skipped.
                if (depth + 1 >= kMaxDepth) {
                    FIO_MarkFailed(stream, FIO_ERR_MALFORMED, "sub-shaders nest too deeply");
                    break;
                }
                // The child is read in full even when the parent itself could not be made, because
                // its records stand between this one and the next.
                kelShader child;
                if (child.ReadShaderAt(stream, mode, depth + 1) == 101 && child.GetShPtr())
                    SetArgShader(name, child);
                continue;
            }
            default:
                // The value's length is unknown: the rest of this block cannot be
                // found, so reading stops and the enclosing record is stepped
                // over by its length.
                ArgError("Could Not Read Arg: ", *this, prototype, name);
                FIO_MarkFailed(stream, FIO_ERR_MALFORMED, "a shader argument of an unknown type");
                break;
        }
        // Reached only by the cases that gave up after marking the stream as failed.
        break;
    }
    return 101;
}

// Cuts the text in place after its last slash of either kind: "a\b/oak.png" becomes "oak.png", and
// "maps/" becomes empty. Text without a separator stays as it is.
void kelShader::StripFileArg(const char* name, char* text) {
    if (!text || !IsFileArg(name))
        return;
    const char* last = nullptr;
    for (const char* c = text; *c; ++c) {
        if (*c == '\\' || *c == '/')
            last = c;
    }
    // Source and target overlap, which memmove allows and memcpy does not. The extra 1 moves the
    // terminator along.
    if (last)
        std::memmove(text, last + 1, std::strlen(last + 1) + 1);
}

// Replaces a bare file name by its full path from the textures folder. On every early return the
// text stays exactly as it was, blanks included, so the caller can use it either way.
void kelShader::ResolveFileArg(const char* name, char* text, std::size_t size) {
    if (!text || size == 0 || !IsFileArg(name) || std::strpbrk(text, "\\/"))
        return;
    const char* start = text;
    while (*start == ' ' || *start == '\t')
        ++start;
    // At most 63 characters are looked up; blanks at both ends are dropped first from the front,
    // then from the back, so "  oak.png " is searched as "oak.png".
    std::string bare(start, strnlen(start, 63));
    while (!bare.empty() && (bare.back() == ' ' || bare.back() == '\t'))
        bare.pop_back();
    // "." and ".." name folders, not files, and an empty name has nothing to look up.
    if (bare.empty() || bare == "." || bare == "..")
        return;
    kelFolder folder(kTexturesFolder, "", "", 1, 31);
    std::string path;
    // GetEntryPath is asked only if Find fails, and the text is kept when both fail.
    if (!folder.Find(bare, path) && !folder.GetEntryPath(bare, path))
        return;
    // The path needs room for its terminator: with a size of 512, one of 511 characters fits and
    // one of 512 does not. A path too long is given up, not cut, since a cut path would name
    // another file.
    if (path.size() >= size)
        return;
    std::memcpy(text, path.c_str(), path.size() + 1);
}

void kelShader::Dump(const char* title) const {
    char name[64];
    int32_t cursor = -1;
    auto& walker = const_cast<kelShader&>(*this);
    // Without a shader or arguments nothing is logged, not even the title. This call already
    // stands on the first argument, which is why the loop below tests at its end.
    if (!shader_ || !walker.FirstArg(name, sizeof name, &cursor))
        return;
    auto line = [](const std::string& text) { LOGGER_Debug(text.c_str(), __FILE__, __LINE__); };
    // Room for the longest string line: 2 blanks, a name of 63, 9 characters for " STRING '", a
    // value of 511, the closing quote and the terminator make 587 of the 608 available.
    char text[kTextSize + 96];
    if (title)
        line(title);
    line("BEG_DUMP: " + GetTypeName());
    do {
        int32_t type = 0;
        GetArgType(name, &type);
        // Cleared each round, so that text still empty after the switch shows that the getter
        // refused.
        text[0] = '\0';
        int32_t i = 0;
        uint32_t u = 0;
        int16_t b = 0;
        float f = 0;
        double d = 0;
        Color8 c;
        Pt3D p;
        char s[kTextSize] = "";
        switch (type) {
            case KIT_INT32:
                if (GetArgInt32(name, &i))
                    std::snprintf(text, sizeof text, "  %s INT32 %ld", name, static_cast<long>(i));
                break;
            case KIT_UINT32:
                if (GetArgUInt32(name, &u))
                    std::snprintf(text, sizeof text, "  %s UINT32 %lu", name, static_cast<unsigned long>(u));
                break;
            case KIT_SFLOAT:
                if (GetArgFloat(name, &f))
                    std::snprintf(text, sizeof text, "  %s SFLOAT %f", name, f);
                break;
            case KIT_DFLOAT:
                if (GetArgDouble(name, &d))
                    std::snprintf(text, sizeof text, " %s DFLOAT %lf", name, d);
                break;
            case KIT_ENUM:
                if (GetArgEnum(name, &i))
                    std::snprintf(text, sizeof text, "  %s ENUM %lu", name, static_cast<unsigned long>(i));
                break;
            case KIT_BOOLEAN:
                if (GetArgBool(name, &b))
                    std::snprintf(text, sizeof text, "  %s BOOL %s", name, b ? "TRUE" : "FALSE");
                break;
            case KIT_COLOR:
                if (GetArgColor(name, &c))
                    std::snprintf(text, sizeof text, "  %s RGB(%d, %d, %d)", name, c.red, c.green, c.blue);
                break;
            case KIT_VECTOR:
            case KIT_POINT:
                if (type == KIT_VECTOR ? GetArgVector(name, &p) : GetArgPoint(name, &p))
                    std::snprintf(text, sizeof text, "  %s %s(%lf,%lf,%lf)", name,
                                  type == KIT_VECTOR ? "VECTOR" : "POINT", p.x, p.y, p.z);
                break;
            case KIT_STRING:
                if (GetArgString(name, s, sizeof s))
                    std::snprintf(text, sizeof text, "  %s STRING '%s'", name, s);
                break;
            // Pointers and sub-shaders are only named; the dump does not descend into them.
            case KIT_POINTER:
                std::snprintf(text, sizeof text, "  %s POINTER", name);
                break;
            case KIT_BITFIELD:
                if (GetArgBitfield(name, &i))
                    std::snprintf(text, sizeof text, "  %s BITFIELD 0x%08lX", name,
                                  static_cast<unsigned long>(i));
                break;
            case KIT_SHADER:
                std::snprintf(text, sizeof text, "  %s SHADER", name);
                break;
            default:
                std::snprintf(text, sizeof text, "%s UNKNOWN %lu", name, static_cast<unsigned long>(type));
        }
        // An argument whose value cannot be read is named with no value.
        line(text[0] ? std::string(text) : "  " + std::string(name) + " ?");
    } while (walker.NextArg(name, sizeof name, &cursor));
    line("END_DUMP");
}
