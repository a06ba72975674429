// The geometry calls of the OpenGL layer: shaded facet lists, triangle lists
// in vertex arrays, polylines, points, rows of grid dots, bitmap point
// markers, quads, triangles, solid arrows (straight and circular), tubes,
// cones and sphere-mapped window textures. They draw inside a frame begun by
// gl_Frame and use its state (gl_layer.h).
//
// Operations marked "gated" return 0 at once, without any OpenGL call, while
// the layer is inert; the others assume the caller is inside a frame.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/math/dpt3d.h"
#include "modeling/math/pt3d.h"

// The indices of one facet of an indexed facet list: four vertex indices (the
// fourth −1 for a triangle) and four normal indices, one per corner. Facet
// records with more fields start with these and pass their size as stride.
struct GLFacet {
    int32_t vertex[4];
    int32_t normal[4];
};

// Gated. Lit facets: triangles and quads in immediate mode. normalMode 3 flips
// normals that point away from the viewer; displayMode 2 uses one facet normal,
// 7 the background colour, 38 the per-vertex colours (lighting then off). A
// corner normal of zero length is replaced, in what is sent only, by the
// facet's normal; the caller's arrays are never changed. 1 when facets were
// drawn. stride: bytes from one facet record to the next (0 = sizeof(GLFacet)).
int16_t gl_DrawFacets(const GLFacet* facets, int facetCount, const DPt3D* vertices, int vertexCount,
                      const DPt3D* normals, int16_t normalMode, int16_t displayMode, const Color8* colors,
                      int16_t cull, int stride = 0);
// Triangles from flat arrays (3 floats per vertex and normal, 3 bytes per
// colour, colours may be null) in one draw. Triangles that cover no pixel
// centre, and back faces when culling, are left out before the draw: they
// would produce no fragment. 1.
int16_t gl_DrawTriangleArrays(int vertexCount, const float* vertices, const float* normals,
                              const uint8_t* colors, int16_t cull);
// The triangles of such arrays that gl_DrawTriangleArrays hands to OpenGL
// under the current matrices and viewport, by index in kept (emptied first):
// those that may cover a pixel centre and, when culling, face the viewer.
void gl_TrianglesThatMayShow(int vertexCount, const float* vertices, int16_t cull, std::vector<int>& kept);
// Gated. A line strip through the points (nothing for fewer than 2). Runs of
// consecutive points that fall in one pixel are drawn as one point of the
// strip. 1, 0 only when inert.
int16_t gl_PolyLine(const Pt3D* points, int count);
int16_t gl_PolyLineF(const DPt3D* points, int count);
// Gated. count separate segments (ends[2k], ends[2k + 1]) in one draw, as
// gl_PolyLine draws lines. 1, 0 only when inert.
int16_t gl_Segments(const Pt3D* ends, int count);
// Gated. A point of size pixels; 1, 0 when inert.
int16_t gl_Point(int16_t size, const Pt3D& point);
// Gated. count points of size pixels in one draw; 1, 0 when inert.
int16_t gl_Points(int16_t size, const Pt3D* points, int count);
// Inside a frame only: n grid dots from start, stepping by (dx, dy, dz); start
// ends at start + n × step. Nothing when the start lies left or right of the
// view's screen rectangle.
void gl_PointRow(int n, Pt3D* start, double dx, double dy, double dz);
// A bitmap marker at the point: 10 plus, 11 cross, 12 ring, 13 square; other
// styles draw nothing (the raster position is still set). 1.
int16_t gl_PointMarker(int16_t style, const Pt3D& point);
// Gated. glTranslated by the offset, or by its negative when forward is 0.
int16_t gl_Translate(const Pt3D& offset, uint8_t forward);
// One quad or triangle with an optional normal, face culling off meanwhile.
void gl_Quad(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& d, const Pt3D* normal);
void gl_Triangle(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D* normal);
// A solid arrow from P along V of radius r, oriented by A; the head (radius
// 2r, length 3r) starts at the tip P + V.
void gl_Arrow(const Pt3D& P, const Pt3D& A, const Pt3D& V, double r);
// Three quarters of a circle of radius a about the axis through C along N,
// starting at C + a·R/|R|, as a tube of radius a/6 with a cone at its end.
void gl_CircularArrow(const Pt3D& C, const Pt3D& N, const Pt3D& R, double a);
// A tube of the radius along the first n − n/4 segments of the points.
// tangents may be null (then every tangent is the chord direction).
void gl_Tube(const Pt3D* points, int n, double radius, const Pt3D* tangents);
// A cone of the radius on the base centre B with its tip at T.
void gl_Cone(const Pt3D& B, const Pt3D& T, const Pt3D& R, double radius);
// Sphere-mapped texturing with the current window's picture; false when the
// window has none.
bool gl_WindowEnvironmentMapOn();
bool gl_WindowEnvironmentMapOff();

// The byte the surface drawing sets when it chose the cull face itself.
void gl_SetCullByCaller(uint8_t on);
