// The lighting model of the CPU renderers: one colour for a surface point
// from the lights of the light table.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

// A colour of three components 0 to 1.
struct ShadeColour {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

// The colour of point P with normal N seen along V (towards the viewer) for a
// base colour: diffuse from every light of the table (ambient lights add their
// colour whole), a specular highlight, an ambient coefficient of 0.3, each
// component limited to 1; a fully saturated white is shown as 0.9 grey so that
// it stays distinct from the paper. Reads gLightTable as the last
// light_CollectLights left it. Every light answers the factor 1, so spot cones
// and distance fall-off do not dim the CPU picture.
ShadeColour render_ShadePoint(const Pt3D& point, const Pt3D& normal, const Pt3D& viewDirection,
                              const ShadeColour& base);
// The lights of the table as the lighting model reads them, taken once for a
// whole picture: the same values render_ShadePoint asks of each light, so the
// colours are the same to the last bit.
struct ShadeLight {
    bool ambient = false;
    bool positional = false;  // point and spot lights: towards the position
    double colour[3] = {0, 0, 0};
    double intensity = 0.0;
    Pt3D towards;  // distant lights: against their direction
    Pt3D position;
};
std::vector<ShadeLight> render_ShadeLights();
ShadeColour render_ShadePointWith(const std::vector<ShadeLight>& lights, const Pt3D& point,
                                  const Pt3D& normal, const Pt3D& viewDirection, const ShadeColour& base);
// The 8-bit component of a 0 to 1 value (clamped, scaled by 255, truncated).
uint8_t render_ToByte(double value);
