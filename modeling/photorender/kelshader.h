// kelShader: the program's wrapper of one rendering-kit shader.
//
// A wrapper holds one kit shader (or none) of one of the shader classes, made
// from a prototype the kit names, and reaches its arguments by a dotted path
// ("texture.scale": the argument scale of the sub-shader held in the argument
// texture) through typed setters and getters that convert between the
// program's values and the kit's argument types. It lists a class's
// prototypes and a shader's arguments, filtered by the settings of
// "RenderFix.ini" (renderfix.h), and describes arguments for editors: type,
// sub-type, value labels, ranges and choices. Argument values live in the kit
// alone; the wrapper keeps none of its own.
//
// Ownership. The kit counts references (kit_shaders.h). A wrapper that made
// its shader (Create, the copy constructor, assignment) holds the shader's
// first reference; a wrapper given a handle (SetShPtr, GetArgShader) only
// views it. The owned flag says whether letting go of the shader (the
// destructor, Create, assignment, SetShPtr) gives that reference back: only
// an owned wrapper's own reference is ever given back, so a shader that a
// parent, a material or another wrapper holds is never destroyed under it.
// SetArgShader hands the child's reference to the parent and sets the child
// not owned: the child then views a sub-shader the parent keeps alive.
// Assigning a wrapper to itself keeps its shader.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/render/kit_args.h"

class IniFile;
struct Pt3D;
struct Color8;

// The class of a kit shader: 1 "Color", 2 "Reflectance", 3 "Transparency",
// 4 "Displacement", 5 "TextureSpace", 6 "Foreground", 7 "Background",
// 8 "Light"; 9 to 12 are accepted without a name; 0 is no shader. The kit's
// class code is the id or-ed with 0x50000.
using ShaderClassId = int32_t;
inline constexpr ShaderClassId SHADER_CLASS_LAST_NAMED = 8;
inline constexpr ShaderClassId SHADER_CLASS_LAST = 12;

class kelShader {
  public:
    // Owned, empty label, both cursors -1, then Create (id, prototype); with
    // id 0 or no prototype the wrapper holds no shader.
    explicit kelShader(ShaderClassId id = 0, const char* prototype = nullptr);
    // As above from the "Class" and "Type" entries of the section.
    kelShader(IniFile& ini, const char* section);
    // An owned wrapper of a kit copy of the source's shader; cursors -1.
    kelShader(const kelShader& other);
    ~kelShader();
    // Copies the label and the cursors, lets go of the held shader and holds a
    // kit copy of the source's; the owned flag keeps its value.
    kelShader& operator=(const kelShader& other);

    // ---- Lifetime ----

    // Makes a new kit shader of the class and prototype; false (nothing
    // changed) for an id outside 1 to 12 or no prototype, false without a
    // shader when the kit refuses. The owned flag keeps its value.
    bool Create(ShaderClassId id, const char* prototype);
    LiShader GetShPtr() const { return shader_; }
    // Views the given handle; with destroyOld the held shader is let go of
    // first (given back when owned), without it the held reference passes to
    // the caller.
    void SetShPtr(LiShader handle, bool destroyOld);
    void SetOwned(bool owned) { owned_ = owned; }
    bool IsOwned() const { return owned_; }
    // Keeps up to 31 characters.
    void SetLabel(const char* label);
    const std::string& GetLabel() const { return label_; }
    // Copies the label into the buffer (cut to size - 1, terminated); null for no buffer.
    const char* GetLabel(char* buffer, std::size_t size) const;

    // ---- Identity (0, null or empty while no shader is held) ----

    // The class of the held shader; the prototype name into the buffer when given.
    ShaderClassId GetClassId(char* name = nullptr, std::size_t size = 0) const;
    std::string GetTypeName() const;
    const char* GetTypeName(char* buffer, std::size_t size) const;
    std::string GetClassName() const;
    bool IsClassId(ShaderClassId id) const { return GetClassId() == id && id != 0; }

    // The class names, copied into the buffer when one is given (then the
    // buffer is returned), else the constant text; null for other ids.
    static const char* ClassIdToName(ShaderClassId id, char* buffer = nullptr, std::size_t size = 0);
    // The first id 1 to 12 whose name equals the text ignoring case; 0 when none.
    static ShaderClassId ClassIdFromName(const char* name);
    // The name of a KitArgType code 1 to 52 ("INT32" ... "SHADER"); null otherwise.
    static const char* TypeIdToName(int32_t code, char* buffer = nullptr, std::size_t size = 0);

    // ---- Enumeration ----

    // The prototypes of a class that the settings offer: FirstType sets the
    // cursor to -1 and returns NextType; NextType gives the next one's name
    // and true, or false at the end with the cursor back at -1.
    static bool FirstType(ShaderClassId id, char* buffer, std::size_t size, int32_t* cursor);
    static bool NextType(ShaderClassId id, char* buffer, std::size_t size, int32_t* cursor);
    // The same for the held shader's class, on the wrapper's cursor when none is given.
    bool FirstType(char* buffer, std::size_t size, int32_t* cursor = nullptr);
    bool NextType(char* buffer, std::size_t size, int32_t* cursor = nullptr);
    // The held shader's arguments that the settings do not hide, in the same manner.
    bool FirstArg(char* buffer, std::size_t size, int32_t* cursor = nullptr);
    bool NextArg(char* buffer, std::size_t size, int32_t* cursor = nullptr);

    // ---- Arguments by path: true only when the kit accepts ----
    //
    // Numeric setters send the type the argument declares: to SFLOAT and
    // DFLOAT the value as a number, to the integers the value (a float
    // truncated toward zero and held to the target's range), to COLOR a grey
    // (integers / 255); to any other type nothing (false). A value that is not
    // a number is refused.

    bool SetArgBool(const char* path, int16_t flag);
    bool SetArgEnum(const char* path, int32_t value);
    bool SetArgBitfield(const char* path, int32_t value);
    bool SetArgPoint(const char* path, const Pt3D& point);
    bool SetArgVector(const char* path, const Pt3D& vector);
    bool SetArgColor(const char* path, const Color8& color);
    bool SetArgColorRGB(const char* path, const Pt3D& rgb);
    bool SetArgString(const char* path, const char* text);
    bool SetArgPointer(const char* path, void* pointer);
    bool SetArgBounds(const char* path, const Pt3D& a, const Pt3D& b);
    // Gives the argument (a plain name, no path) the child's shader, or none;
    // on success the parent holds it and the child is set not owned.
    bool SetArgShader(const char* name, kelShader& child);
    bool SetArgInt32(const char* path, int32_t value);
    bool SetArgUInt32(const char* path, uint32_t value);
    bool SetArgInt16(const char* path, int16_t value);
    bool SetArgUInt16(const char* path, uint16_t value);
    bool SetArgFloat(const char* path, float value);
    bool SetArgDouble(const char* path, double value);

    // Getters write their outputs only on success, from a record of exactly
    // their type; GetArgFloat and GetArgDouble also convert (see the source).
    bool GetArgBool(const char* path, int16_t* flag) const;
    bool GetArgEnum(const char* path, int32_t* value) const;
    bool GetArgBitfield(const char* path, int32_t* value) const;
    bool GetArgInt32(const char* path, int32_t* value) const;
    bool GetArgUInt32(const char* path, uint32_t* value) const;
    bool GetArgInt16(const char* path, int16_t* value) const;
    bool GetArgUInt16(const char* path, uint16_t* value) const;
    bool GetArgPoint(const char* path, Pt3D* point) const;
    bool GetArgVector(const char* path, Pt3D* vector) const;
    // Components times 255, truncated toward zero and held to 0..255.
    bool GetArgColor(const char* path, Color8* color) const;
    bool GetArgColorRGB(const char* path, Pt3D* rgb) const;
    bool GetArgString(const char* path, char* buffer, std::size_t size) const;
    // A POINTER or SHADER value; null on failure.
    bool GetArgHandle(const char* path, void** handle) const;
    bool GetArgBounds(const char* path, Pt3D* min, Pt3D* max) const;
    // The target views the sub-shader the path names (every segment a
    // sub-shader argument); the parent keeps it alive.
    bool GetArgShader(const char* path, kelShader& target) const;
    bool GetArgFloat(const char* path, float* value) const;
    bool GetArgDouble(const char* path, double* value) const;

    // ---- Argument descriptions (plain argument names of the held shader) ----

    // The declared type of the prototype's argument, its name into the buffer when given.
    bool GetArgType(const char* name, int32_t* type, char* typeName = nullptr, std::size_t size = 0) const;
    bool IsArgType(const char* name, int32_t type) const;
    // The settings' sub-type of the argument, else the default (true when non-zero).
    bool GetArgSubType(const char* name, int32_t* subType, int32_t def, char* subTypeName = nullptr,
                       std::size_t size = 0) const;
    static int32_t SubTypeFromName(const char* name);
    static const char* SubTypeToName(int32_t code, char* buffer = nullptr, std::size_t size = 0);
    // The label of one value of the argument from its section; with fallback
    // "<section>(<value, 3 digits>)" when there is none; else false.
    bool GetArgValueLabel(const char* name, uint32_t value, bool fallback, std::string& label) const;
    // The same into the caller's buffer; null for none or no buffer.
    const char* GetArgValueLabel(const char* name, uint32_t value, bool fallback, char* buffer,
                                 std::size_t size) const;
    // The section the argument's description is read from.
    std::string GetArgSection(const char* name) const;

    bool HasArgConstraint(const char* name, bool set3) const;
    // The single range of a float argument (constraint set 3 or 4).
    bool GetArgRangeDouble(const char* name, double* lower, bool* noLower, double* upper, bool* noUpper,
                           bool set3) const;
    bool GetArgRangeFloat(const char* name, float* lower, bool* noLower, float* upper, bool* noUpper,
                          bool set3) const;
    // The single range of an integer argument.
    bool GetArgRangeInt32(const char* name, int32_t* lower, bool* noLower, int32_t* upper,
                          bool* noUpper) const;
    bool GetArgRangeInt16(const char* name, int16_t* lower, bool* noLower, int16_t* upper,
                          bool* noUpper) const;
    bool GetArgRangeUInt16(const char* name, uint16_t* lower, bool* noLower, uint16_t* upper,
                           bool* noUpper) const;
    // The per-component ranges of a float argument: their number (1 to max) or 0.
    int32_t GetArgRanges(const char* name, double* lower, bool* noLower, double* upper, bool* noUpper,
                         int32_t max) const;
    bool GetArgColorRange(const char* name, Color8* lower, bool noLower[3], Color8* upper,
                          bool noUpper[3]) const;
    bool GetArgColorRangeRGB(const char* name, Pt3D* lower, bool noLower[3], Pt3D* upper,
                             bool noUpper[3]) const;
    bool GetArgPointRanges(const char* name, Pt3D* lower, bool noLower[3], Pt3D* upper,
                           bool noUpper[3]) const;
    // The allowed values of a list constraint; their number with no array or max 0.
    int32_t GetArgChoices(const char* name, bool set3, int32_t* values, int32_t max) const;

    // ---- Files: INI sections and stream blocks ----

    // Sets the held shader's arguments from the section (the class name when
    // none is given); sub-shaders come from their own sections. 0 when no
    // shader is held, else 1, whether or not any entry was found.
    int LoadShaderArgsIni(IniFile& ini, const char* section);
    // Rewrites the section from the held shader: "Class", "Type" and one entry
    // per visible argument, sub-shaders in sections "<section>.<argument>".
    // 0 when no shader is held or its class has no name (nothing touched).
    int SaveShaderArgsIni(IniFile& ini, const char* section);
    // The stream block: version 1, class, prototype, typed records, end 0.
    // 101 when a shader was written, 100 for a wrapper without one.
    int WriteShader(FILE* stream, signed char mode) const;
    // 101 when a block with a shader was read (also when the kit refused to
    // make it), 100 for no shader or another version. A record of an unknown
    // type stops the block with a fault on the stream, so that the enclosing
    // record is stepped over by its length; nesting is bounded.
    int ReadShader(FILE* stream, signed char mode);
    // A "file name" argument keeps its bare file name: the part after the last
    // '\' or '/'.
    static void StripFileArg(const char* name, char* text);
    // A bare "file name" becomes the path of that file in the textures folder
    // (found ignoring case, else where it would be). Nothing for size 0.
    static void ResolveFileArg(const char* name, char* text, std::size_t size);
    // Every visible argument to the debug log, between "BEG_DUMP" and "END_DUMP".
    void Dump(const char* title) const;

  private:
    struct Constraint;

    // Gives the held shader's reference back when this wrapper owns one, and
    // holds none after.
    void LetGo();
    // Resolves a path to the shader and argument name the kit is asked
    // about; true when every sub-shader segment was reached and the last one
    // is not empty.
    bool Resolve(const char* path, LiShader* shader, char (&name)[64]) const;
    // The declared type of the argument, trying the "AttributeMap" name when
    // the kit does not know it (the name is then replaced); 0 when unknown.
    int32_t DeclaredType(LiShader shader, char (&name)[64]) const;
    bool Send(const char* path, const KitArgValue& value);
    bool Fetch(const char* path, KitArgValue* value) const;
    // A getter of one record type: out from make(record) when the kit answers with that type.
    template <typename T, typename Make>
    bool Get(const char* path, int32_t type, T* out, Make make) const;
    // Fetch past its first try: the path resolved, then the "AttributeMap" name.
    bool FetchPath(const char* path, KitArgValue* value) const;
    bool SendNumber(const char* path, bool integral, int64_t whole, double number);
    bool ReadConstraint(const char* name, bool set3, Constraint* constraint) const;
    bool InstanceRanges(const char* name, int32_t kind, int32_t* valueType, uint32_t* count,
                        const int32_t** flags, const void** values) const;
    bool IntRange(const char* name, int32_t* lower, bool* noLower, int32_t* upper, bool* noUpper) const;
    bool ComponentRanges(const char* name, Pt3D* lower, bool noLower[3], Pt3D* upper, bool noUpper[3]) const;
    // The class name and prototype name of a shader; false when it has no class name.
    static bool Names(LiShader shader, const char** className, const char** prototype);
    int ReadShaderAt(FILE* stream, signed char mode, int depth);

    std::string label_;
    LiShader shader_ = nullptr;
    bool owned_ = true;
    // Whether this wrapper holds a kit reference of shader_ (it made it).
    bool holdsRef_ = false;
    int32_t typeCursor_ = -1;
    int32_t argCursor_ = -1;
    // The argument list NextArg read last: the shader it belongs to, the
    // kit's names and the hidden flags under the settings they came from.
    LiShader listedShader_ = nullptr;
    uint32_t listedCount_ = 0;
    const char* const* listedNames_ = nullptr;
    const std::vector<char>* listedHidden_ = nullptr;
    uint64_t listedGeneration_ = 0;
};
