// Draw2DPort: the 2D drawing calls of the primitives' non-OpenGL path.
//
// Outside an OpenGL frame, and whenever printing, the primitives clip and
// project their geometry themselves and draw it through the current 2D
// drawing port, with the colour, pen and raster operation the caller set up.
// The port belongs to the user-interface toolkit built above this layer, so
// the primitives reach it through this interface, which the program fills
// with the real port at start-up. The default draws nothing.
//
// Coordinates are the 16-bit pixels of the view's screen; draw modes are the
// shared small numbers (0 erase, 1 draw, 2 and −2 invert, 10 highlight).
#pragma once

#include <cstdint>

#include "modeling/cad_entities/entity/flagdata.h"

class Draw2DPort {
  public:
    virtual ~Draw2DPort() = default;

    // Moves the pen; a line from the pen position (a line to the pen position
    // itself sets that one pixel).
    virtual void MoveTo(int16_t /*h*/, int16_t /*v*/) {}
    virtual void LineTo(int16_t /*h*/, int16_t /*v*/) {}
    // A line from the first point to the second that also sets its end pixel.
    virtual void DrawLine(int16_t /*h1*/, int16_t /*v1*/, int16_t /*h2*/, int16_t /*v2*/) {}
    // Inverts h − 3 … h + 2 × v − 1 … v, then h − 1 … h × v − 3 … v + 2.
    virtual void CrossMark(int16_t /*h*/, int16_t /*v*/) {}
    // The pixels h − 2 … h + 1 × v − 2 … v + 1: mode 0 background, 1 current
    // colour, 2 inverted, others nothing.
    virtual void SquareMark(int16_t /*h*/, int16_t /*v*/, int /*mode*/) {}
    // A polygon (alternate filling): mode 0 with pattern 20, 1 and 10 with the
    // pattern, 2 and −2 inverted, others nothing.
    virtual void FillPolygon(int /*pattern*/, int /*count*/, const int16_t* /*h*/, const int16_t* /*v*/,
                             int /*mode*/) {}
    // A triangle filled and outlined in one colour.
    virtual void FillTriangle(const Color8& /*color*/, int16_t /*h0*/, int16_t /*v0*/, int16_t /*h1*/,
                              int16_t /*v1*/, int16_t /*h2*/, int16_t /*v2*/) {}
    // The ellipse in a rectangle: kind 1 filled with the background, 2 with the
    // current colour, 5 outlined with the current pen; others nothing.
    virtual void DrawEllipse(int /*kind*/, int16_t /*left*/, int16_t /*top*/, int16_t /*right*/,
                             int16_t /*bottom*/) {}
    virtual void SetColor(const Color8& /*color*/) {}
    // System colours by code (5 button shadow, 7 button highlight).
    virtual Color8 GetSystemColor(int /*code*/) const { return Color8(); }
    // Recreates the pen with the width; answers the previous width.
    virtual int SetPenWidth(int /*width*/) { return 1; }
    // Horizontal pixels per logical inch of the current drawing window.
    virtual float GetLogPixelsX() const { return 96.0f; }
};

// The installed port (a default instance when none is installed). The caller
// keeps ownership; null restores the default.
Draw2DPort& draw_Port();
void draw_SetPort(Draw2DPort* port);

class Draw2DPortScope {
  public:
    explicit Draw2DPortScope(Draw2DPort* port);
    ~Draw2DPortScope();
    Draw2DPortScope(const Draw2DPortScope&) = delete;
    Draw2DPortScope& operator=(const Draw2DPortScope&) = delete;

  private:
    Draw2DPort* previous_;
};
