// The render settings record: the values of one preset and the three model
// switches (sun light, environment map, wireframe overlay) that it mirrors.
//
// The program keeps one record from start-up to exit. It starts as the
// custom preset's section of "RenderPresets.ini" and follows what the render
// settings window confirms, so the settings are there to edit even while
// the rendering kit has not been started. The switches belong to the model;
// the record only shows them.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/photorender/settings/render_presets.h"

struct RenderSettingsRecord {
    RenderPresetValues values;
    int16_t sunLightOn = 0;
    int16_t environmentMapOn = 0;
    int16_t wireframeOn = 0;
};

// The name of the preset that holds the user's own settings (text 5739).
std::string rensettings_CustomPresetName();

// The program's record; null before rensettings_Load and after rensettings_Free.
RenderSettingsRecord* rensettings_Record();
// Makes the record from the custom preset's section (defaults for what the
// file does not give); a second call reads it again.
void rensettings_Load();
void rensettings_Free();
