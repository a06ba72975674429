// The three model switches the render settings window shows beside the
// render settings: the current model's sun light, environment map and
// wireframe overlay, each with its check mark in the Render menu.
#pragma once

#include <cstdint>

enum class RenderModelSwitch { sunLight, environmentMap, wireframe };

// The current model's switch (0 while the model has no render settings).
int16_t rensettings_ModelSwitch(RenderModelSwitch which);
// Writes the switch into the current model's render settings (made when
// missing) and sets the Render menu's check mark to match. A switch that
// changes marks the current window changed, so that closing the drawing asks
// to save it. True when the switch changed.
bool rensettings_SetModelSwitch(RenderModelSwitch which, bool on);
