// The hole tools' remembered lengths (inches, kept by the hole tools), which
// the boss tool shares (its radius is the hole radius) and the metric
// defaults adjust: gHoleDepth2 is never made metric.
#pragma once

#include "modeling/tools/holes/hole_state.h"

// Every one back to its inch default.
void soltool_ResetHoleDefaults();
