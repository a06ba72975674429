// PointClass: the curve entity of type code 8, one position drawn as a marker of
// fixed screen size.
//
// The subtype tells the kind: 0 a plain point; 20, 21 and 52 generators (hidden
// points that keep child points at the intersections of a curve with a plane,
// spaced along a curve, or on a grid over a surface); 50 and 51 layer buttons
// (small labelled buttons in the view that make the next or the previous layer
// current); 53 a point drawn like a plain one through OpenGL.
//
// A point has no record of its own: the entity header stores it (type, subtype,
// the point count and hidden bytes, layer, shown byte, pen with the marker style
// in its start-arrowhead style bits, and the def point). A generator keeps its
// point count in the header byte after the needs-regeneration byte. An
// on-surface generator keeps its column count in a field of its own, which
// documents store in the layer field of its header: layer commands, which
// change layers, cannot change the count.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/curves/curve.h"

// Kinds of point.
inline constexpr uint8_t POINT_PLAIN = 0;
inline constexpr uint8_t POINT_PLANE_CURVE_GENERATOR = 20;
inline constexpr uint8_t POINT_ALONG_CURVE_GENERATOR = 21;
inline constexpr uint8_t POINT_NEXT_LAYER_BUTTON = 50;
inline constexpr uint8_t POINT_PREVIOUS_LAYER_BUTTON = 51;
inline constexpr uint8_t POINT_ON_SURFACE_GENERATOR = 52;
inline constexpr uint8_t POINT_GL_PLAIN = 53;

// Marker styles: plus, cross, circle, square; any other draws a circle with a cross.
inline constexpr int POINT_STYLE_PLUS = 10;
inline constexpr int POINT_STYLE_CROSS = 11;
inline constexpr int POINT_STYLE_CIRCLE = 12;
inline constexpr int POINT_STYLE_SQUARE = 13;

// Labels of the layer buttons.
inline constexpr int POINT_TEXT_NEXT_LAYER = 327;
inline constexpr int POINT_TEXT_PREVIOUS_LAYER = 328;

// The marker style of new points (the point-style dialog changes it).
extern int16_t point_DefaultStyle;

class PointClass : public CurveClass {
  public:
    // No def point until a position is assigned; no update.
    PointClass();
    // With a position when one is given, then Update.
    explicit PointClass(const Pt3D* point);
    explicit PointClass(const Pt3D& point);
    ~PointClass() override;

    int16_t Undo(int action, int32_t value) override;
    // Widens the box by the point and the model size of three pixels around it.
    void GetExtents(int flags, Pt3D* min, Pt3D* max) override;
    EntData* Clone(const Matrix3D& matrix) const override;
    // Regenerates a generator's children, then refreshes caches and propagates.
    int Update() override;
    void Draw(int mode) override;

    // An on-surface generator's column count goes into the header's layer
    // field on file and comes back from it.
    int Write(FILE* stream, signed char mode, int generation) override;
    int Read(FILE* stream, signed char mode) override;

    int MarkerStyle() const { return Pen().GetArrowStartStyle(); }
    // The column count of an on-surface generator.
    int16_t SurfaceColumns() const { return surfaceColumns_; }
    void SetSurfaceColumns(int16_t columns) { surfaceColumns_ = columns; }

  private:
    int16_t surfaceColumns_ = 0;
};

// A generator's regeneration: 1 on success, 0 when its parent is gone. The point
// tools register the three kinds; a generator without one keeps its children.
using PointRegenerator = int16_t (*)(PointClass* generator);
// Registers (or, with null, removes) the regeneration of a generator subtype;
// gives the previous one.
PointRegenerator point_SetRegenerator(uint8_t subType, PointRegenerator regenerate);

// Draws a layer button of subtype 50 or 51 centred on a screen position.
void point_DrawLayerButton(int16_t x, int16_t y, uint8_t subType, int16_t mode);
