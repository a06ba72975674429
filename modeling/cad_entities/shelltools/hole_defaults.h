// The hole tools' remembered lengths (inches), which the boss tool shares
// (its radius is the hole radius) and the metric defaults adjust. The hole
// tools read and write them; they are defined here, below both.
#pragma once

extern double gHoleRadius;         // 0.5: the hole's and the boss's radius
extern double gHoleDepth;          // 0.5: depth of the hole's first end
extern double gHoleDepth2;         // 0.5: depth of the hole's second end (never made metric)
extern double gCounterboreDepth;   // 0.25
extern double gCounterboreRadius;  // 0.75
extern double gCountersinkRadius;  // 0.75
extern double gHoleOffset;         // 2.0

// Every one back to its inch default.
void soltool_ResetHoleDefaults();
