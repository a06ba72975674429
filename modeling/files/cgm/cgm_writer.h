// A Computer Graphics Metafile in the binary encoding of ISO/IEC 8632-3,
// built in memory and written whole at the end.
//
// One picture whose VDC extent is the picture size, on integer picture
// coordinates; every value uses the standard's default precisions (16-bit
// VDC, indices and enumerations) except colours and colour indices, which
// the header sets to 8 bits. Attributes are written only when they change.
//
// Each element is a header word (class in bits 15-12, id in bits 11-5, the
// parameter length in bits 4-0; 31 there and a second word with the length
// for a long form), its parameters big-endian, a zero octet after an odd
// parameter list, and for some elements zero octets up to a multiple of four
// (a NO-OP element).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr int CGM_MAX_COLOURS = 256;
inline constexpr int CGM_FONT_COUNT = 12;
inline constexpr int CGM_MAX_POINTS = 8190;
inline constexpr int CGM_MAX_TEXT = 32700;
inline constexpr int CGM_MAX_DESCRIPTION = 250;

// A picture point; the third value is not used by the elements.
struct CgmPoint {
    int x = 0;
    int y = 0;
    int z = 0;
};

struct CgmColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool free = true;
};

struct CgmPicture {
    int state = 0;                   // 0 created, 1 inside a picture body, 2 picture ended
    std::vector<CgmColour> colours;  // the slots in use (at most 256)
    int pictureNumber = 0;
    std::string description;
    std::string fontList;
    int fontCount = CGM_FONT_COUNT;
    int lineWidthMode = 1;
    int markerWidthMode = 1;
    int edgeWidthMode = 1;
    int width = 0;
    int height = 0;
    // The current attributes.
    int lineColour = 1;
    int interiorStyle = 0;
    int fillColour = 1;
    int edgeType = 1;
    int edgeWidth = 1;
    int edgeColour = 1;
    int edgeVisibility = 0;
    int textFont = 1;
    int textColour = 1;
    int textHeight = -1;
    std::array<int, 4> textOrientation = {0, 1, 1, 0};  // up x, y, base x, y
    // The metafile so far.
    std::string bytes;
};

// The text copied into the description of every metafile created after it is set.
void CGM_SetDescription(const std::string& text);

// A new metafile of the given picture size with its header and the start of
// picture 1; null for a size below 1 or above 32767.
std::unique_ptr<CgmPicture> CGM_Create(int width, int height);
// The header elements (only in state 0). 1 when written.
int CGM_WriteHeader(CgmPicture& picture);
// The next picture (state 0 or 2): its name, colour mode, extent and body;
// the attributes take their defaults and the colour slots are freed.
int CGM_BeginPicture(CgmPicture& picture);

// A colour slot and its COLOUR TABLE entry; -1 when all 256 are in use or a
// component is outside 0..255.
int cdImageColorAllocate(CgmPicture& picture, int red, int green, int blue);
// The index of an allocated slot of that colour; -1 when there is none.
int CGM_FindColour(const CgmPicture& picture, int red, int green, int blue);

// Attribute setters: -1 or the current value writes nothing and succeeds;
// a value out of range fails (0) and writes nothing.
int cdSetLineColor(CgmPicture& picture, int index);
int cdSetFillColor(CgmPicture& picture, int index);
int CGM_SetInteriorStyle(CgmPicture& picture, int style);
int cdSetShapeEdgeAttrib(CgmPicture& picture, int type, int width, int colour, int visibility);
int cdSetTextFont(CgmPicture& picture, int font);
int cdSetTextColor(CgmPicture& picture, int index);
int cdSetTextHeight(CgmPicture& picture, int height);
// CHARACTER ORIENTATION: the up and base vectors of the texts that follow
// (VDC); a zero vector fails.
int CGM_SetTextOrientation(CgmPicture& picture, int upX, int upY, int baseX, int baseY);

// Whether a point lies in the picture: 0 <= x < width and 0 <= y < height.
bool CGM_InPicture(const CgmPicture& picture, int x, int y);

// The graphic elements; 1 when written, 0 (nothing written) when refused.
int cdLine(CgmPicture& picture, int x1, int y1, int x2, int y2);
int cdPolyLine(CgmPicture& picture, const CgmPoint* points, int count);
int cdPolygon(CgmPicture& picture, const CgmPoint* points, int count);
int cdCircle(CgmPicture& picture, int cx, int cy, int radius);
int cdArc3Pt(CgmPicture& picture, int sx, int sy, int mx, int my, int ex, int ey);
int cdEllipse(CgmPicture& picture, int cx, int cy, int d1x, int d1y, int d2x, int d2y);
int cdText(CgmPicture& picture, int x, int y, const std::string& text);

// Ends the open picture and the metafile; the bytes are then whole.
void CGM_Finish(CgmPicture& picture);
// Ends the metafile and writes it beside the target, renamed over it. 1 when
// written; 0 (errno set, the target untouched) when any step failed.
int CGM_WriteFile(CgmPicture& picture, const std::string& target);
