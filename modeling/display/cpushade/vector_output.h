// Shaded vector output: the shown model as flat-filled triangles painted back
// to front, for printing and vector export where neither OpenGL nor a pixel
// renderer can be used.
//
// Facets are taken to view space and split until no edge is longer than 5 % of
// the view window's width, so that one colour per triangle reads as smooth
// shading on paper. Triangles reaching past the view window are clipped to it
// (a triangle cut by the window edge leaves no gap there); the rest are sorted
// by depth, farthest first, and painted with the colour of render_ShadePoint.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class EntData;
class QPainter;
struct Color8;

struct VectorFacet {
    double corners[6] = {0, 0, 0, 0, 0, 0};  // view-plane x0, y0, x1, y1, x2, y2
    double depth = 0.0;                      // mean view depth; larger is nearer
    float normal[3] = {0, 0, 0};             // of the undivided facet, world space
    uint8_t colour[3] = {0, 0, 0};
    int16_t edges = 0;  // 1: the outline is drawn too
};

// Collects the lights and the shown model's facets, sorts and paints them on
// the output painter when one is set, else on the current 2D port; the facet
// list is released afterwards.
void render_VectorOutput(int16_t mode);
// The facets of one entity (mode 5, its colour; pure black and white become
// grey 128), sorted, for the exporters: valid until the next collection. False
// when no list could be made.
bool render_CollectEntityFacets(EntData* entity, int32_t capacity, const std::vector<VectorFacet>** facets,
                                int32_t* count);
// Twice the facet count of the shown model entities, at least 1.
int32_t render_EstimateFacets();
// The painter vector output paints on (a PDF writer's or a printer's, set for
// the duration of an output); null paints on the current 2D port.
void render_SetOutputPainter(QPainter* painter);
// Paints a sorted facet list through the painter in the current view's screen
// coordinates, antialiasing off.
void render_PaintFacets(QPainter& painter, const std::vector<VectorFacet>& facets);

// The writer of shaded facets while a vector export captures the drawing:
// each sorted facet's shaded colour and view-plane corners (x0, y0, x1, y1,
// x2, y2). A facet the writer handled (AppSettings::DrawHandled set) is not
// painted on the port. Empty: none, the default.
using VectorFacetWriter = std::function<void(const Color8& colour, const double corners[6])>;
void render_SetFacetWriter(VectorFacetWriter writer);
