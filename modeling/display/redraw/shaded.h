// Shaded OpenGL drawing of faceted entities: solids and kernel surfaces (from
// their face lists) and meshes (from their own arrays).
//
// The facets are turned once into flat triangle arrays (three floats per
// vertex and per normal, quadrilaterals split in two) that are kept on the
// entity and drawn in one vertex-array call per face (solids, each face in its
// own colour) or per entity (surfaces and meshes); they are made again only
// when the facets changed. Only when the arrays cannot be allocated are the
// facets drawn straight from the face list, face by face. Drawing never
// changes the entity's own facets: a degenerate normal is replaced in the
// arrays only.
//
// The colour of a shaded pass follows one rule on every path: the layer's
// colour when the layer overrides colours, else the entity's (a solid face's
// own painted colour first); halved when the entity is selected; then pure
// black shows as (120, 120, 120) and pure white as (150, 150, 150). Mode 7
// draws in the background colour so that faces hide what lies behind them;
// mode 9 keeps the colour the caller set.
//
// Everything draws only inside an OpenGL frame (globals->InGLFrame).
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/math/dpt3d.h"
#include "modeling/math/pt3d.h"

class EntData;
class FaceListClass;
struct FacetRec;

// Sidedness handed to the OpenGL layer.
inline constexpr int16_t SHADE_ONE_SIDED = 2;
inline constexpr int16_t SHADE_TWO_SIDED = 3;

// ---- colours ----
// The shade colour rule on an entity's own colour: halved when selected, then
// black and white substituted.
Color8 render_ShadeColorRule(const Color8& own, bool selected);
// The colour of a shaded pass of an entity whose own colour is given (the
// layer's colour replaces it when the layer overrides colours); false in
// mode 9, where the colour is left as it is.
bool render_ShadeColor(int16_t mode, const EntData& entity, const Color8& own, Color8* out);
// Sets the drawing colour for a shaded pass of the entity (its pen colour).
void render_SetShadeColor(int16_t mode, const EntData& entity);
// 3 (two-sided) for kernel surfaces and meshes while flip normals is on, else 2.
int16_t render_Sidedness(const EntData& entity);

// ---- facets and arrays ----
// A solid or kernel surface without facets, or whose facets are stale, is
// faceted again with its own parameters. Whether it has facets now.
bool render_EnsureFacets(EntData& entity);
// The flat triangles of one facet appended to the arrays: a triangle gives
// its corners 0, 1, 2, a quadrilateral also 2, 3, 0. A normal whose three
// components are all below 1e-6 in magnitude is appended as (0, 0, 1). A
// facet with an index outside the arrays appends nothing. Answers the number
// of triangles appended.
int render_AppendFacetTriangles(const FacetRec& facet, const DPt3D* vertices, int32_t vertexCount,
                                const DPt3D* normals, int32_t normalCount, std::vector<float>* outVertices,
                                std::vector<float>* outNormals);
// Whether every corner index of the facets lies within arrays of these sizes.
bool render_FacetsFit(const FacetRec* facets, int32_t count, int32_t vertexCount, int32_t normalCount);
// The cached arrays of a solid, kernel surface or mesh, made or remade when
// missing or stale: float count (0 when the entity has none), vertices and
// normals. False for other entities and when the arrays cannot be allocated.
bool render_GetShadeArrays(EntData& entity, int32_t* floatCount, const float** vertices,
                           const float** normals);

// ---- drawing ----
// The shaded faces of a solid, kernel surface or mesh in a drawing mode.
// Mode 16 draws nothing. Answers the number of triangles (facets on the
// direct path) drawn. The drawing colour is kept.
int32_t render_DrawShadedEntity(EntData* entity, int16_t mode);
// The array path; 0 outside a frame and in modes 1, 7, 8, 12. Answers -1
// when the arrays cannot be allocated.
int32_t render_DrawShadeArrays(EntData* entity, int16_t mode);
// A solid face by face, each face in its colour; cull asks for back-face
// culling. Answers the number of triangles or facets drawn.
int32_t render_DrawShadeFaces(EntData* solid, int16_t mode, int16_t cull);
// The direct path: straight from the facets, allocating nothing. Answers
// the number of facets drawn.
int32_t render_DrawShadeDirect(EntData* entity, int16_t mode);

// ---- edge offset ----
// The depth shift that keeps edges and highlights visible over shaded faces:
// 0.0035 x the view window's width, or 0.3 x |far - near| when that is less.
double render_EdgeOffsetDistance(double windowWidth, double nearDistance, double farDistance);
// The shift of a phase in world units: 0 towards the eye, 1 back, 2 towards
// the eye by 1.2 x the distance, 3 back by as much (4 is 2, 5 is 3). False
// without a current view.
bool gl_EdgeOffsetVector(int16_t phase, Pt3D* offset);
// Moves what follows by the phase's shift (phases 0 and 3 also switch
// lighting off). 0 outside a frame; nothing in modes 1, 7, 8, 12; else 1.
int16_t gl_EdgeOffset(int16_t phase, int16_t mode);
