// What a new kernel surface takes from the display preferences: the isoline
// counts, the silhouette setting, the faceting resolution and whether it is
// transparent. The preferences lie above the entity model; the program
// installs the source. Without one the defaults 0, 0, 2, 2 and 0 hold.
#pragma once

#include <cstdint>

struct ASurfDisplayPrefs {
    int16_t isoU = 0, isoV = 0;
    uint8_t silhouette = 2, resolution = 2;
    uint8_t transparent = 0;
};
using ASurfDisplayPrefsSource = ASurfDisplayPrefs (*)();
// Answers the previous source.
ASurfDisplayPrefsSource ASurf_SetDisplayPrefsSource(ASurfDisplayPrefsSource source);
