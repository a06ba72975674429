// The model's environment-map settings dialog ("LWEnvMapSet") and the command
// that runs it on the model's environment-map record.
#pragma once

#include <cstdint>

// The Render menu's environment-map command; also run from the render
// settings dialog. Returns 1.
int16_t envmap_EditModelEnvironment();
