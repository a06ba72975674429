// The installed render data and its stand-in.
#include "modeling/dialogs/properties/render/entedit_render_data.h"

#include <cstring>

#include "modeling/base/txt.h"

namespace {
// An object of the base class itself: its virtuals find no record and ignore writes, so callers of
// entedit_RenderData get a usable object without a null test.
EntEditRenderData g_standIn;
// Borrowed, not deleted here: the installer keeps the object alive until another pointer or null
// replaces it.
EntEditRenderData* g_installed = nullptr;

struct ModeName {
    int code;
    const char* name;
};
constexpr ModeName kWrapNames[] = {
    {1, "Shader"}, {2, "Planar"}, {3, "Cylindrical"}, {4, "Spherical"}, {5, "Normal"}};
constexpr ModeName kMaskNames[] = {{101, "Shader"}, {103, "Stencil"}, {104, "Factor"}};
constexpr ModeName kLogoNames[] = {{1001, "Shader"}, {1002, "Image"}, {1003, "Color"}};

template <std::size_t N>
const char* NameOf(const ModeName (&table)[N], int code) {
    for (const ModeName& m : table)
        if (m.code == code)
            return m.name;
    return nullptr;
}

// Returns 0 for a null or unknown name, which works because no table uses 0 as a code. Lengths are
// compared first, so "planar" gives 2 while the shorter "plan" gives 0.
template <std::size_t N>
int CodeOf(const ModeName (&table)[N], const char* name) {
    if (name == nullptr)
        return 0;
    for (const ModeName& m : table)
        if (std::strlen(name) == std::strlen(m.name) &&
            STR_EqualNoCase(name, m.name, static_cast<int>(std::strlen(m.name)) + 1))
            return m.code;
    return 0;
}
}  // namespace

// These lists repeat the codes of the name tables above, so a new mode goes into both. The extern
// declarations in the header give the const arrays external linkage.
const int kDecalWrapModes[] = {1, 2, 3, 4, 5, 0};
const int kDecalMaskModes[] = {101, 103, 104, 0};
const int kDecalLogoModes[] = {1001, 1002, 1003, 0};

const char* decal_WrapModeName(int code) {
    return NameOf(kWrapNames, code);
}
int decal_WrapModeFromName(const char* name) {
    return CodeOf(kWrapNames, name);
}
const char* decal_MaskModeName(int code) {
    return NameOf(kMaskNames, code);
}
int decal_MaskModeFromName(const char* name) {
    return CodeOf(kMaskNames, name);
}
const char* decal_LogoModeName(int code) {
    return NameOf(kLogoNames, code);
}
int decal_LogoModeFromName(const char* name) {
    return CodeOf(kLogoNames, name);
}

EntEditRenderData& entedit_RenderData() {
    return g_installed != nullptr ? *g_installed : g_standIn;
}

void entedit_SetRenderData(EntEditRenderData* data) {
    g_installed = data;
}

bool entedit_RenderDataInstalled() {
    return g_installed != nullptr;
}
