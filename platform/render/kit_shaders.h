// The rendering kit's calls: shaders, their arguments and enquiries, materials,
// lights' shadows and the tone-operator list.
//
// Status rules: every call answers a status, 0 (LI_OK) on success, except the
// creating and copying calls and the finders, which answer a handle that is
// null on failure. Handles the kit has let go of are refused with a status,
// never followed.
//
// Lifetime: shaders are reference-counted. LiShaderCreate and LiShaderCopy
// give a shader holding one reference, the caller's; LiShaderDestroy gives one
// reference back and the shader goes when its last one does. A SHADER argument
// takes a reference of its sub-shader (and gives back the one it held), a
// material one of each bound shader and a reference list one of each shader it
// names, so a sub-shader lives as long as any parent, material or list holds
// it. A shader can never become its own sub-shader, directly or further down.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "platform/render/kit_args.h"

struct LiPrototype;
struct LiArgument;
struct LiConstraint;
struct LiMaterialRec;
struct LiReferenceRec;
using LiMaterial = LiMaterialRec*;
using LiShaderReference = LiReferenceRec*;

// ---- Shaders ----

// A new shader of the prototype with its arguments at their defaults; null
// for an unknown class code or prototype name.
LiShader LiShaderCreate(int32_t kitClass, const char* prototypeName);
// An independent copy: sub-shaders are copied too, so changing the copy's
// arguments at any depth leaves the source as it was. Null for a bad handle.
LiShader LiShaderCopy(LiShader shader);
// Gives back one reference; the caller drops its handle either way.
int32_t LiShaderDestroy(LiShader shader);
// The shader's kit class, prototype name and argument names (the kit's own
// texts, valid while the shader lives). Any output may be null.
int32_t LiShaderEnquire(LiShader shader, int32_t* kitClass, const char** prototypeName, uint32_t* argCount,
                        const char* const** argNames);
// The class's prototype names, valid until a prototype is added.
int32_t LiShaderGetPrototypes(int32_t kitClass, uint32_t* count, const char* const** names);
// Sets an argument from a record of its declared type. A STRING text is
// copied. A SHADER record holds a sub-shader handle (null clears the
// argument); the sub-shader must have the class the argument asks for.
int32_t LiShaderSetArg(LiShader shader, const char* argName, const KitArgValue* value);
// The argument's value as a record of its declared type; a STRING text stays
// the kit's, valid until the argument changes.
int32_t LiShaderGetArg(LiShader shader, const char* argName, KitArgValue* value);
// The enquiry codes of LiShaderParameterEnquire.
inline constexpr int32_t LI_ENQ_TYPE = 0x9B0000;          // ENUM: the declared type
inline constexpr int32_t LI_ENQ_RANGE_KIND = 0x9B0001;    // ENUM: 1 one range, 2 one range per component
inline constexpr int32_t LI_ENQ_RANGE_TYPE = 0x9B0002;    // ENUM: the type of the range values
inline constexpr int32_t LI_ENQ_RANGE_COUNT = 0x9B0003;   // UINT32: the number of ranges
inline constexpr int32_t LI_ENQ_RANGE_FLAGS = 0x9B0004;   // pBOOLEAN: lower and upper flag per range
inline constexpr int32_t LI_ENQ_RANGE_VALUES = 0x9B0005;  // POINTER: lower and upper value per range
// An enquiry about one argument of the shader; the range enquiries answer for
// arguments whose value constraint is a range set, LI_ERR_NO_ANSWER otherwise.
int32_t LiShaderParameterEnquire(LiShader shader, const char* argName, int32_t code, KitArgValue* value);

// ---- Prototypes, arguments and constraints ----

const LiPrototype* LiShaderPrototypeFindFromName(int32_t kitClass, const char* prototypeName);
const LiArgument* LiShaderArgFindFromName(const LiPrototype* prototype, const char* argName);
// Code 1: ENUM, the declared type; 3 and 4: POINTER, the handle of constraint
// set 3 or 4 (LI_ERR_NO_ANSWER when the argument has none).
int32_t LiParameterEnquire(const LiArgument* argument, int32_t code, KitArgValue* value);
// Code 0: STRING, the name; 1: ENUM, the kind; 6: UINT32, the count; 7:
// POINTER, the values; for ranges (kind 1) 8: ENUM, the value type, and 9:
// pBOOLEAN, the bound flags (a null address when there are none).
int32_t LiParamConstraintEnquire(const LiConstraint* constraint, int32_t code, KitArgValue* value);

// ---- Materials ----

// A material has one slot per shader class; binding references the shader.
LiMaterial LiMaterialCreate();
int32_t LiMaterialDestroy(LiMaterial material);
// Binds the shader to the slot of its class, giving back the one it held.
int32_t LiMaterialSetShader(LiMaterial material, LiShader shader);
// The shader bound for the class, null when none.
LiShader LiMaterialGetShader(LiMaterial material, int32_t kitClass);

// ---- Lights ----

// Drops the shadow data of a light shader; called before it is destroyed.
int32_t LiLightDestroyShadow(LiShader light);

// ---- The tone-operator list ----

// A reference list naming one shader (it takes a reference of it).
LiShaderReference LiShaderReferenceCreate(LiShader shader);
// Moves the shaders of reference onto the end of list; reference is gone after.
int32_t LiShaderReferenceAppend(LiShaderReference list, LiShaderReference reference);
// Destroys a list (with a non-zero whole flag) and gives back its references;
// an installed tone list is uninstalled first.
int32_t LiShaderReferenceDestroy(LiShaderReference list, int32_t whole);
// The shaders a list names, in order; valid until the list changes.
int32_t LiShaderReferenceEnquire(LiShaderReference list, uint32_t* count, const LiShader** shaders);
// The installed tone-operator list, null when none.
LiShaderReference LiToneListGet();
// Installs a list, or none with null; the caller keeps the list's ownership.
int32_t LiToneListSet(LiShaderReference list);

// ---- Accounting ----

// The number of live shaders: what tests compare before and after.
int64_t LiShaderLiveCount();

// A count that moves on at every change of a shader's arguments, of a
// material's shaders and at every shader or material made or let go of: what
// was read from shaders and materials is still right while it stays.
uint64_t kit_ShaderEdits();
