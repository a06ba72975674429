// The rendering kit's argument types and the value record exchanged with it.
//
// Every kit shader argument has a declared type (KitArgType, codes 1 to 52) and
// is read and written through one 32-byte KitArgValue record: the type code at
// offset 0, four unused bytes, and up to 24 bytes of value from offset 8, laid
// out by type (integers and enumerations as 32 bits, 16-bit integers as 16
// bits, colours, points and vectors as three floats, bounds as six floats,
// texts, pointers and shader handles as one address). Callers zero-fill a
// record before an enquiry; Clear() does that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct LiShaderRec;
// A kit shader handle: opaque, never dereferenced by callers. A handle the kit
// no longer knows (a destroyed shader) is refused by every call with a status.
using LiShader = LiShaderRec*;

enum KitArgType : int32_t {
    KIT_INT32 = 1,
    KIT_UINT32 = 2,
    KIT_SFLOAT = 3,
    KIT_DFLOAT = 4,
    KIT_ENUM = 5,
    KIT_BOOLEAN = 6,
    KIT_COLOR = 7,
    KIT_VECTOR = 8,
    KIT_POINT = 9,
    KIT_STRING = 10,
    KIT_POINTER = 11,
    KIT_pINT32 = 12,
    KIT_pUINT32 = 13,
    KIT_pSFLOAT = 14,
    KIT_pDFLOAT = 15,
    KIT_pENUM = 16,
    KIT_pBOOLEAN = 17,
    KIT_pCOLOR = 18,
    KIT_pVECTOR = 19,
    KIT_pPOINT = 20,
    KIT_STATUS = 21,
    KIT_FUNCTION = 22,
    KIT_INT32_ARRAY = 23,
    KIT_UINT32_ARRAY = 24,
    KIT_SFLOAT_ARRAY = 25,
    KIT_DFLOAT_ARRAY = 26,
    KIT_ENUM_ARRAY = 27,
    KIT_DATA = 28,
    KIT_pDATA = 29,
    KIT_DATA_ARRAY = 30,
    KIT_HPOINT = 31,
    KIT_POINTER_ARRAY = 32,
    KIT_INT16 = 33,
    KIT_UINT16 = 34,
    KIT_pINT16 = 35,
    KIT_pUINT16 = 36,
    KIT_INT16_ARRAY = 37,
    KIT_UINT16_ARRAY = 38,
    KIT_BITFIELD = 39,
    KIT_pBITFIELD = 40,
    KIT_BITFIELD_ARRAY = 41,
    KIT_DPOINT = 42,
    KIT_DVECTOR = 43,
    KIT_BOUNDS = 44,
    KIT_UINT8 = 45,
    KIT_pUINT8 = 46,
    KIT_UINT8_ARRAY = 47,
    KIT_COMPLEX = 48,
    KIT_COLOR4 = 49,
    KIT_pCOMPLEX = 50,
    KIT_pCOLOR4 = 51,
    KIT_SHADER = 52,
};

inline constexpr int32_t KIT_ARG_TYPE_LAST = KIT_SHADER;

struct KitArgValue {
    int32_t type;
    int32_t unused;
    union {
        unsigned char bytes[24];
        int32_t i32;
        uint32_t u32;
        int16_t i16;
        uint16_t u16;
        float f;
        double d;
        float f3[3];  // COLOR red, green, blue; POINT and VECTOR x, y, z
        float f6[6];  // BOUNDS min x, max x, min y, max y, min z, max z
        const char* str;
        void* ptr;
        LiShader shader;
        const int32_t* bools;  // pBOOLEAN: an array of 32-bit booleans
    } v;

    void Clear() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};

static_assert(sizeof(KitArgValue) == 32, "the kit's value record is 32 bytes");
static_assert(offsetof(KitArgValue, v) == 8, "the value starts at offset 8");

// The kit's shader classes: the program's class id or-ed with KIT_CLASS_BASE.
inline constexpr int32_t KIT_CLASS_BASE = 0x50000;
inline constexpr int32_t KIT_CLASS_FIRST = 0x50001;
inline constexpr int32_t KIT_CLASS_LAST = 0x5000C;
// The interface class: render styles, made and set like shaders but never
// bound to a material.
inline constexpr int32_t KIT_CLASS_INTERFACE = 0x8C0001;

// Kit statuses: 0 is success; every other value is a refusal.
inline constexpr int32_t LI_OK = 0;
inline constexpr int32_t LI_ERR_NULL = 1;           // a required argument is null
inline constexpr int32_t LI_ERR_HANDLE = 2;         // a handle the kit does not know
inline constexpr int32_t LI_ERR_UNKNOWN_ARG = 3;    // no argument of that name
inline constexpr int32_t LI_ERR_TYPE = 4;           // a record of a type the argument does not take
inline constexpr int32_t LI_ERR_VALUE = 5;          // a value the argument refuses (a wrong class, a loop)
inline constexpr int32_t LI_ERR_NO_ANSWER = 6;      // an enquiry that has no answer for this argument
inline constexpr int32_t LI_ERR_UNKNOWN_CLASS = 7;  // a class code the kit does not have
