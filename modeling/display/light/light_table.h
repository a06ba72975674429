// The light table: the lights that take part in shading a view.
//
// light_CollectLights fills one program-wide table with the model's lights that
// are on (in model-list order, at most LIGHT_TABLE_SIZE), then adds a dim
// ambient light when no ambient light entered and a head light shining from
// the eye of the current view when no other light entered. The OpenGL frame
// calls it with setup (each light becomes an OpenGL light); the software
// renderers call it without and read the table right after.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class LightClass;

inline constexpr int LIGHT_TABLE_SIZE = 32;

struct LightTable {
    LightClass* lights[LIGHT_TABLE_SIZE] = {};  // not owned; valid until the next collection
    int16_t count = 0;
};

extern LightTable gLightTable;
// The index at which the default ambient light was last added; -1 before.
extern int32_t gAmbientLightIndex;
// The default ambient light's intensity (the photorender setting
// "ambient_light_intensity" once loaded); read on every collection.
extern double gDefaultAmbientIntensity;

// Rebuilds the table; with a non-zero flag also sets up the OpenGL lights.
void light_CollectLights(int16_t setup);
// The unit vector from the point towards table light `index` (distant: against
// its direction; point and spot: towards its position; other kinds leave out
// unchanged); the answer is the factor 1.0.
double light_GetLightVector(int16_t index, const Pt3D& point, Pt3D* out);
// Destroys the two default lights (program exit).
void light_FreeDefaultLights();
