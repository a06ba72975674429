// The marker style dialog of the point tools.
#pragma once

#include <cstdint>

// Runs the point-style chooser on *style; true (the chosen style stored) for OK.
bool point_ChooseStyle(int16_t* style);
