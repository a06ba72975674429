// Helix: a helix, flat spiral or tapered coil on two clicked axis points,
// shaped by the pitch, diameter, length and taper typed in the edit bar.
// A positive length makes the next helix as long as its axis (and becomes
// that length); 0 makes a flat spiral. Control held makes it left-handed.
// The helix made last stays attached to the bar: typed values change it, one
// undo command each.
#pragma once

#include <cstdint>

#include "modeling/editbar/editbar.h"

void spline_HelixTool();
// The Control-key hook while Helix runs: a new press makes the next helix
// left-handed, the release right-handed again.
int16_t spline_HelixKeyHook(int16_t value);
// Shows the four helix values in the edit bar and installs its handler.
void spline_FillHelixBar();
// The edit bar's handler for the helix values.
int16_t spline_HelixBarApply(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
