// The CGM export of the model: the shown entities of the active window's view
// as one binary metafile picture (file type 36).
//
// Points go into view space, are multiplied by the view's pixel scales and
// shifted so that the shown entities' view-space box, widened by 10 % on each
// side, fills the picture from (0, 0); a picture that would pass 32767 units
// (16-bit coordinates) is scaled down to fit. Curves become polylines, or one
// CIRCLE or arc when they face the viewer; lines and hatches line segments,
// clipped to the picture (a clipped segment is logged as a warning);
// polygons filled polygons; texts facing the viewer CGM texts in one of
// twelve fonts, a turned one under its character orientation; solids and surfaces their edge, isoline and
// silhouette curves in their colour; groups their members; dimensions their pieces; drawing views what they
// show on the sheet. Nine fixed colours come first: white, black, red, green, blue, cyan, magenta, yellow,
// grey.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/files/cgm/cgm_writer.h"
#include "modeling/math/pt3d.h"

class EntData;
class FileSpec;
struct Color8;

inline constexpr int16_t CGM_SCOPE_SELECTION = 3;
inline constexpr int CGM_FIXED_COLOURS = 9;

// The mapping of one export: view space times the scales plus the offsets.
struct CgmMapping {
    double xScale = 1.0;
    double yScale = 1.0;
    double xOffset = 0.0;
    double yOffset = 0.0;
};

// The picture being written and its mapping, handed to every writer.
struct CgmExport {
    std::unique_ptr<CgmPicture> picture;
    CgmMapping mapping;
    int clipped = 0;  // segments shortened or left out at the picture's edge
};

// Writes the shown entities (scope 3: the selected ones) of the active
// window's view. 1 when the file was written; 0 after one message naming the
// file (no view, nothing to map, a failed write), the target untouched.
int16_t CGM_ExportFile(const FileSpec& spec, int16_t scope);

// The picture of the given entities over a view-space box (before widening),
// mapped through the current drawing view; null when there is no view or the
// box is empty.
std::unique_ptr<CgmExport> CGM_ExportEntities(const std::vector<EntData*>& entities, double minX, double minY,
                                              double maxX, double maxY);

// Whether an entity is written with the scope.
bool CGM_IsExported(const EntData& entity, int16_t scope);
// Writes one entity; 1, 0 on a refusal, or a count.
int CGM_WriteEntity(CgmExport& out, EntData& entity);
// A world point to picture coordinates.
void CGM_ToPicture(const CgmExport& out, Pt3D* point);
// The colour index of an entity's colour (fixed, found or newly allocated;
// black when the table is full).
int CGM_ColourIndex(CgmPicture& picture, const Color8& colour);
// The CGM font index (1..12) of a font name, and its name in that list.
int CGM_FontIndex(const std::string& fontName);
