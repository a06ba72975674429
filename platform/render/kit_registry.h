// The rendering kit's shader registry: every shader class, its named
// prototypes and each prototype's declared, typed arguments.
//
// A prototype is what a shader is made from: a class code (0x50001 to
// 0x50008 for the eight classes the program knows, up to 0x5000C accepted,
// the interface class KIT_CLASS_INTERFACE of render styles and the
// post-process class KIT_CLASS_POSTPROCESS), a
// name, and an ordered list of arguments. Each argument has a name, a declared
// KitArgType, a default value and up to two constraints (set 4 the value
// constraint, set 3 a second one). A constraint is a range set (kind 1: one
// range, or one per component, with their bound flags) or a list of allowed
// values (kinds 2 and 4 enumerations, 3 texts, 5 unsigned integers). A SHADER
// argument may name the class its sub-shader must have.
//
// The registry is filled with the built-in prototypes on first use and is the
// one store every kit user renders from: later subsystems add prototypes with
// kit_AddPrototype, never a store of their own. Entries are never removed, so
// the handles kit_FindPrototype and kit_FindArgument give stay valid for the
// life of the process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/kit_args.h"

// The post-process class: passes run over the current screen buffer after a
// render ("ffaa seed" and "ffaa propagator"), never bound to a material.
inline constexpr int32_t KIT_CLASS_POSTPROCESS = 0x440001;

struct LiConstraint {
    std::string name;       // code 0
    int32_t kind = 0;       // code 1: 1 ranges, 2 and 4 ENUM lists, 3 STRING list, 5 UINT32 list
    int32_t valueType = 0;  // code 8 (ranges): the KitArgType of the range values
    uint32_t count = 0;     // code 6: the number of ranges or values
    // code 7: two values per range (lower, upper) of valueType, or the list values.
    std::vector<unsigned char> values;
    std::vector<const char*> texts;      // the STRING list's values (code 7 for kind 3)
    std::vector<std::string> textStore;  // what texts point into
    // code 9 (ranges): two 32-bit booleans per range, lower then upper, true
    // when that bound applies; empty when the kit gives no bound flags.
    std::vector<int32_t> boundFlags;
};

struct LiArgument {
    std::string name;
    int32_t type = 0;       // the declared KitArgType
    KitArgValue initial{};  // the default value (STRING: initialText; SHADER: none)
    std::string initialText;
    int32_t shaderClass = 0;  // SHADER arguments: the sub-shader's kit class, 0 for any
    std::unique_ptr<LiConstraint> set3;
    std::unique_ptr<LiConstraint> set4;
};

struct LiPrototype {
    int32_t classCode = 0;
    std::string name;
    std::vector<std::unique_ptr<LiArgument>> args;
    std::vector<const char*> argNames;  // the names in order, as LiShaderEnquire gives them

    // The position of the argument of that name (exact spelling); -1 when none.
    int32_t Find(const char* argName) const;
};

// Adds a prototype to the registry. Refused (false) for a class code outside
// 0x50001 to 0x5000C other than KIT_CLASS_INTERFACE and KIT_CLASS_POSTPROCESS, an empty name, a name the
// class already has, two arguments of one name, an argument name holding '.' (the separator of argument
// paths), or an argument of a type outside 1 to 52.
bool kit_AddPrototype(std::unique_ptr<LiPrototype> prototype);
// The prototype of the class with that name (exact spelling), null when none.
const LiPrototype* kit_FindPrototype(int32_t classCode, const char* name);
// The names of the class's prototypes in the order they were added; null with
// a count of 0 for a class without any. Valid until the next kit_AddPrototype.
const char* const* kit_PrototypeNames(int32_t classCode, uint32_t* count);

// Building blocks for declaring arguments.
namespace kitdecl {

std::unique_ptr<LiArgument> Arg(const char* name, int32_t type);
std::unique_ptr<LiArgument> Float(const char* name, float value);
std::unique_ptr<LiArgument> Double(const char* name, double value);
std::unique_ptr<LiArgument> Int32(const char* name, int32_t value);
std::unique_ptr<LiArgument> Bool(const char* name, bool value);
std::unique_ptr<LiArgument> Enum(const char* name, int32_t value, std::vector<int32_t> choices);
std::unique_ptr<LiArgument> Color(const char* name, float r, float g, float b);
std::unique_ptr<LiArgument> Triple(const char* name, int32_t type, float x, float y, float z);
std::unique_ptr<LiArgument> Text(const char* name, const char* value);
std::unique_ptr<LiArgument> Shader(const char* name, int32_t shaderClass);

// One range (kind 1) of SFLOAT values; a null flags pointer gives no bound flags.
std::unique_ptr<LiConstraint> FloatRange(float lower, float upper, const int32_t* flags = nullptr);
// One range per component (kind 1, count 3) of SFLOAT values, all bounds applying.
std::unique_ptr<LiConstraint> ComponentRanges(float lower, float upper);
// One range (kind 1) of INT32 values, both bounds applying.
std::unique_ptr<LiConstraint> IntRange(int32_t lower, int32_t upper);

}  // namespace kitdecl

// Fills the registry with the built-in prototypes (kit_builtin.cpp); run once
// by the registry on first use.
void kit_RegisterBuiltins();
