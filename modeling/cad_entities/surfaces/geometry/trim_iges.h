// The trimmed-surface round trip: a NURBS surface record and its trim loops
// written as a small IGES 5.2 text (one rational B-spline surface 128, a
// rational B-spline curve 126 per trim curve, a composite curve 102 for every
// loop of more than one curve, a curve on the surface 142 per boundary and one
// trimmed surface 144), then read back through the kernel's IGES reader, so that
// importers get a trimmed surface entity without building its topology
// themselves. With no loops the file holds the surface alone.
//
// The text is assembled in memory: 80-column lines ending in LF (72 columns of
// data, the section letter and a seven-digit sequence number), the directory
// entries patched with their parameter lines once those are known, then
// written once into a unique temporary file that is removed after the read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class EntData;
class kelList;
struct TrimData;

// A trimmed surface carries at most this many boundaries (an outer one and up to
// 15 holes).
inline constexpr int TRIMIGES_MAX_BOUNDARIES = 16;
// Data columns of a parameter line (the rest up to column 64 stays blank).
inline constexpr size_t TRIMIGES_PARAM_COLUMNS = 62;
// The message when the text does not read back as a surface, and its title.
inline constexpr uint32_t TRIMIGES_TEXT_NOT_READ = 6422;
inline constexpr uint32_t TRIMIGES_TEXT_TITLE = 6423;
// The largest sequence number a section can carry ("%7d").
inline constexpr int32_t TRIMIGES_MAX_LINES = 9999999;

// The loops of one space: each loop its curve entities in chain order.
using TrimIgesLoops = std::vector<std::vector<EntData*>>;

// The round trip. `paramCurves` are curves in the surface's parameter plane (u, v as
// x, y), `modelCurves` the same boundaries in model space; either may be null or
// empty, and neither need be ordered (both are chained into loops here). The curves
// stay the caller's; only their pick marks change (each ends up holding its
// directory number). `preferParam` chooses which curve of each boundary the reader
// takes. Sets *result to null first; 1 with *result a new surface entity (kind 225,
// in no list, the caller's); 0 when the data cannot be written (loop counts that
// differ, more than 16 boundaries, a curve without spline data, a section over
// TRIMIGES_MAX_LINES) or do not read back as a surface.
int16_t TRIMIGES_MakeTrimmedSurface(const TrimData* surface, kelList* paramCurves, kelList* modelCurves,
                                    EntData** result, int16_t preferParam);

// The whole IGES text of the surface and its loops (loops already chained). 1 with
// *text set; 0 (text empty) for the refusals listed above.
int16_t TRIMIGES_WriteFile(const TrimData& surface, const TrimIgesLoops& paramLoops,
                           const TrimIgesLoops& modelLoops, int16_t preferParam, std::string* text);

// Reads the IGES file back: the first face it holds as a new surface entity (kind
// 225, in no list), or null after a message (6422 with the reader's reason).
EntData* TRIMIGES_ReadBack(const std::string& path, int16_t preferParam);

// ---- the pieces of the text ----
// A real item: "1.0," for exactly 1.0, "0.0," for either zero, "%15.8f," otherwise,
// the exponent form ("%.15E,") for values whose fixed item would exceed 19
// characters. `last` ends the entity: "%15.8f;" (also for 1.0 and 0).
std::string TRIMIGES_FormatReal(double value, bool last = false);
// The parameter lines of one entity's items, each line padded to 64 columns and
// ending in the entity's directory number ("%8dP": readers match parameter lines
// to their entries by it) and the sequence number from *sequence on (advanced). 0
// when an item is longer than the data columns or the section would pass
// TRIMIGES_MAX_LINES; else the number of lines written.
int32_t TRIMIGES_PutParamLines(const std::vector<std::string>& items, int32_t directory, int32_t* sequence,
                               std::string* out);
// Writes the first parameter line (columns 9-16) and the line count (columns 25-32
// of its second line) into the k-th directory entry (k from 1) of the type in the
// text. 1 when the entry was found.
int16_t TRIMIGES_PatchDirEntry(std::string* text, int type, int k, int32_t firstLine, int32_t lineCount);
// Position in the u-fastest order of the element k of a v-fastest net (nu x nv).
inline int32_t TRIMIGES_GridIndex(int32_t k, int32_t nu, int32_t nv) {
    return k / nv + nu * (k % nv);
}
