// The drawing point-record export (".etk", type 61): the model's outline
// geometry as plain point lists, one big-endian binary record per exportable
// entity in model-list order, no header and no count:
//
//   offset 0: 16-bit 1; 2: 16-bit flag (1 with points, 0 empty); 4: 32-bit
//   point count n; 8: n points of three 32-bit IEEE floats x, y, z.
//
// Lines of subtype 1 give their definition points, other curves the points
// they are drawn with; a line of subtype 2 gives one record per pair of
// points, a solid one record per display curve; every other exportable kind
// an empty record.
#pragma once

#include <vector>

#include "modeling/math/dpt3d.h"

class FileSpec;

inline constexpr short DRAWPTS_FILE_TYPE = 61;

// One record: its points and whether it carries them.
struct DrawingPointRecord {
    std::vector<DPt3D> points;
    bool hasPoints = false;
};

// Writes the file through a temporary renamed over the target when complete;
// with selection mode 3 only selected entities are written. 1 when written;
// 0 with a status message when the file cannot be made or a write fails
// (the target then untouched).
short drawpts_WriteFile(const FileSpec& spec, short selectionMode);

// Registers the writer of type 61 with the export entry.
void drawpts_Register();
void drawpts_Unregister();
