// The reading half of the legacy import: a legacy file in memory becomes
// plain descriptions of layers and entities (LegacyImport), with no file,
// program state or user interface involved, so a damaged file can be refused
// whole before the open drawing is touched (Legacy_Import in legacy_import.h
// then makes the entities). Legacy_ReadBuffer is also the fuzzing entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/files/legacy/legacy_stream.h"

// The filter's import options (without an option block: use layers, keep
// empty layers, nothing else).
struct LegacyImportOptions {
    bool given = false;
    int16_t useLayers = 1;
    int16_t keepEmptyLayers = 1;
    int16_t showHiddenLayers = 0;
    int16_t makeSolids = 0;
    int16_t fifth = 0;
};

enum class LegacyShape : uint8_t {
    Point,
    Line,
    ConstructionLine,
    Arc,
    Ellipse,
    View,
    Text,
    Group,
    Symbol,
    Instance,
    Light,
    Spline,
    Dimension,
    SheetView,
    Surface,
    Volume
};

// What a dimension takes from its record, set through the dimension setters.
struct LegacyDimensionStyle {
    double lower = 0.0;
    double upper = 0.0;
    int16_t precision = 3;
    int16_t tolPrecision = 3;
    uint16_t arrowType = 1;
    double arrowHeight = 1.0;
    double arrowLength = 1.0;
    uint8_t zeros = 0;  // bits 0 to 3: dimension leading, trailing, tolerance leading, trailing
    bool hasFont = false;
    double fontHeight = 0.0;
    int16_t fontIndex = -1;
    uint8_t fontStyle = 0;
    std::string prefix;  // piece 6, before the first "#"
    std::string suffix;  // piece 5, after it
    uint8_t textPlacement = 1;
    int16_t toleranceMode = 1;
    // Linear dimensions of kind 4: witness lines, extension gap and over,
    // dimension line inside.
    bool extras = false;
    int16_t witnessStart = 0;
    int16_t witnessEnd = 0;
    double extensionGap = 0.0;
    double extensionOver = 0.0;
    int16_t lineInside = 0;
};

struct LegacyEntity {
    LegacyShape shape = LegacyShape::Point;
    // Point: [0]. Lines: [0] to [1]. Arc: centre, start, end, normal, fifth
    // point. Ellipse: its three defining points, then the X and Y axis
    // directions. View: eye, target, up. Text: its position before the
    // alignment shift, then the direction of that shift. Symbol: the base
    // point. Instance: position, then scale. Light: position, target, colour.
    Pt3D points[5];
    uint8_t arcKind = 9;              // the construction kind of an arc
    uint8_t subtype = 0;              // of an ellipse: 1 corners, 4 three corners, 6 centre and corner
    double angles[2] = {0.0, 360.0};  // of an ellipse, degrees
    Color8 colour;
    int16_t pattern = -1;  // the line-pattern index, -1 for none
    double weight = 0.0;
    uint8_t stateFlags = 0;  // header flag bits 0 and 2
    int32_t tag = 0;         // (level index << 16) | the header's tag byte
    int32_t layer = -1;      // index into LegacyImport::layers; -1 the current layer
    bool arrowStart = false;
    bool arrowEnd = false;
    int arrowKind = 1;
    double arrowWidth = 0.0;
    double arrowLength = 0.0;
    std::string name;  // of a view, group or symbol; the text of a text; an instance's symbol
    // The entity index of the group or symbol that holds this one, -1 none.
    int32_t owner = -1;

    // Text: the height and font (negative: the defaults), the style byte, the
    // alignment (1 right, 2 centred) within the box width, the angle in
    // degrees, and whether an unturned text takes the default font.
    double height = -1.0;
    int16_t font = -1;
    uint8_t textStyle = 0;
    uint8_t align = 0;
    double boxWidth = 0.0;
    double angle = 0.0;
    bool defaultFont = false;

    // Sheet view: its name, eye, target and up (points 0 to 2), its level and
    // tag in tag, its sheet rectangle x0 y0 x1 y1 (matrix 0 to 3), its scale
    // and pan point (matrix 4 to 6).
    // Group: transformed by the matrix (rows, the last column 0 0 0 1) when set.
    bool transformed = false;
    double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Light: its kind and intensity.
    uint8_t lightKind = 0;
    double intensity = 0.5;
    // Spline (its kind in subtype: 1 through the points, 3 of control points
    // and knots, 20 a rational kernel curve): the order, the control points,
    // the weights (rational) and the n + order knots.
    // A spline through its points that is kept only as the conic it traces.
    int16_t order = 0;
    bool conic = false;
    std::vector<Pt3D> controlPoints;
    std::vector<double> weights;
    std::vector<double> knots;
    // Surface: the orders (order in u), the control-point counts, the
    // points u outer and v inner (controlPoints), the weights when rational,
    // the u knots (knots) and the v knots. Its trim curves are the curve
    // descriptions it owns, in fractions of its parameter box (u, v as x, y).
    // A surface owned by a volume is one of its faces.
    int16_t orderV = 0;
    int32_t countU = 0;
    int32_t countV = 0;
    std::vector<double> knotsV;

    // Dimension: 'L' linear, 'R' radial or 'A' angular in arcKind, its kind
    // (in subtype), its def points (in controlPoints), its
    // plane's two axes (points[0] and points[1]) and its style values.
    LegacyDimensionStyle dimension;
};

struct LegacyImportLayer {
    std::string name;
    bool visible = true;
    uint8_t colourValue = 255;  // the program's named-colour index, 255 none
    bool makeCurrent = false;
    int32_t objects = 0;
};

struct LegacyImport {
    std::vector<LegacyImportLayer> layers;
    std::vector<LegacyEntity> entities;
    bool flavour1 = false;
    int32_t levels = 0;
};

// The line-pattern names by index (13 of them); "" selects pattern 0.
const char* Legacy_PatternName(int index);
// The palette colour of a header colour index (above 64: black).
Color8 Legacy_PaletteColour(int index);
// A layer-table colour code as the program's colour value (255 for none).
uint8_t Legacy_LayerColourValue(int code);

// Reads the file's bytes: 1 with *out filled, or 0 with the reason the file
// was refused as the last diagnostic. Diagnostics also collect the records
// skipped and why.
int Legacy_ReadBuffer(const uint8_t* data, size_t size, const LegacyImportOptions& options, LegacyImport* out,
                      std::vector<std::string>* diagnostics);
