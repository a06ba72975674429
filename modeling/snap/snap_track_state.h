// The last cursor position SCData::Track evaluated, kept outside the object:
// (-1, -1) at start and after SCData::ForgetCursorPosition.
#pragma once

#include <cstdint>

int16_t snap_LastTrackedX();
int16_t snap_LastTrackedY();
void snap_SetLastTracked(int16_t x, int16_t y);
