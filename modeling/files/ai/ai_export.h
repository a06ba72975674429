// The Illustrator export: the shown entities of the model as one
// Illustrator-flavoured EPS text (file type 32), a fixed header, one layer
// block per visible layer with its entities as CMYK paths and point texts,
// and a fixed trailer. Lines end with CR LF, as the format's files do.
// Solids, surfaces and meshes go out as the display mode shows them (wire
// curves, hidden-line pieces or lit facets far ones first), a group as a
// compound group of its members, a dimension as its pieces with their
// arrowheads, a drawing view as what it shows on the sheet.
//
// The page is the active window's view: a world point goes into view space
// and is scaled so that one screen pixel is 72/dpi points, the lower-left
// corner of the shown entities' view-space box at the page origin. The
// bounding box is the mapped box of the shown entities.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "modeling/math/pt3d.h"

class EntData;
class FileSpec;
struct Color8;

inline constexpr int16_t AI_SCOPE_SELECTION = 3;

// The mapping of one export.
struct AiPage {
    double xScale = 1.0;  // points per view unit
    double yScale = 1.0;
    double xOffset = 0.0;
    double yOffset = 0.0;
    double width = 0.0;  // the mapped box, points
    double height = 0.0;
};

// The screen resolution the page is measured in (win_GetScreenDpi by
// default); tests install a fixed one. Empty restores the default.
void AI_SetDpiSource(std::function<float()> source);

// Writes the shown entities (scope 3: the selected ones). 1 when written; 0
// after one message naming the file, the target untouched.
int16_t AI_ExportFile(const FileSpec& spec, int16_t scope);
// The file's text for the scope over a view-space box of the shown entities,
// mapped through the current drawing view.
std::string AI_ExportText(int16_t scope, double minX, double minY, double maxX, double maxY);

bool AI_IsExported(const EntData& entity, int16_t scope);
// A world point to page points.
Pt3D AI_ToPage(const AiPage& page, const Pt3D& world);
// " c m y 0 K" (stroke) or "k" (fill) of an RGB colour.
std::string AI_ColorLine(const Color8& colour, bool fill);
// The same of a shade given as 0..1 components.
std::string AI_ShadeLine(double red, double green, double blue, bool fill);
// " w" of a pen weight: weight / 36 above 0, else |weight| x 36.
std::string AI_WidthLine(float weight);
// A text as the inside of an Illustrator string: "(", ")" and backslash escaped.
std::string AI_Escape(const std::string& text);
