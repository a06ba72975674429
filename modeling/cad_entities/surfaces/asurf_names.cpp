// Default names of kernel surfaces by kind, and the hooks the instance machinery
// and the renderer install (see asurf.h).
#include <algorithm>
#include <cstring>
#include <string>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/surfaces/asurf.h"

namespace {

struct KindText {
    uint8_t kind;
    uint32_t text;
};

// The kinds named by a text of their own; every other kind is named by number.
constexpr KindText kKindTexts[] = {
    {10, 3864},  {11, 4707},  {12, 3865},  {13, 3866},  {14, 3860}, {15, 3892}, {16, 3895}, {17, 3893},
    {20, 3867},  {21, 3869},  {23, 3870},  {24, 3873},  {25, 3887}, {26, 3894}, {27, 3886}, {28, 3871},
    {29, 3874},  {30, 3888},  {31, 3872},  {32, 3868},  {33, 3875}, {34, 3876}, {35, 3877}, {36, 3878},
    {50, 3879},  {51, 3880},  {52, 3881},  {53, 3882},  {55, 3883}, {56, 3891}, {57, 3859}, {58, 3863},
    {59, 3890},  {60, 4380},  {62, 3889},  {63, 4384},  {64, 4384}, {65, 4458}, {66, 38},   {223, 3858},
    {225, 3884}, {227, 3885}, {250, 3862}, {251, 3861},
};

ASurfNameSource g_instanceNames = nullptr;
ASurfPrimitiveHook g_destroyPrimitive = nullptr;

}  // namespace

uint32_t asurf_KindTextId(uint8_t kind) {
    for (const KindText& k : kKindTexts) {
        if (k.kind == kind)
            return k.text;
    }
    return 0;
}

ASurfNameSource asurf_SetInstanceNameSource(ASurfNameSource source) {
    const ASurfNameSource old = g_instanceNames;
    g_instanceNames = source;
    return old;
}

ASurfPrimitiveHook asurf_SetDestroyPrimitiveHook(ASurfPrimitiveHook hook) {
    const ASurfPrimitiveHook old = g_destroyPrimitive;
    g_destroyPrimitive = hook;
    return old;
}

void ren_DestroyPrimitive(ASurfClass& surface) {
    if (g_destroyPrimitive != nullptr)
        g_destroyPrimitive(surface);
}

const char* ASurfClass::DefaultName(char* buffer, int size, int withId) {
    // The name answered without a buffer lives until the next default name is asked for.
    static std::string shared;
    const auto kind = static_cast<uint8_t>(IsSubType());
    std::string name;
    if (kind == ASURF_INSTANCE) {
        name = g_instanceNames != nullptr ? g_instanceNames(*this) : std::string();
    } else if (const uint32_t text = asurf_KindTextId(kind); text != 0) {
        name = IString_Text(text);
    } else {
        name = IString_Text(ASURF_TEXT_OTHER_KIND) + " " + std::to_string(kind);
    }
    if (withId != 0)
        name += "_" + std::to_string(GetId());
    if (buffer != nullptr && size > 0) {
        const size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, name.data(), n);
        buffer[n] = '\0';
        return buffer;
    }
    shared = std::move(name);
    return shared.c_str();
}
