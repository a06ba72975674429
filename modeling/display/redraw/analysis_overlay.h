// Analysis colour overlays: the curvature, draft-angle and zebra-stripe
// layers shown over the shaded faces of solids and kernel surfaces, blended
// so that each contributes its percentage (layer order bottom to top: zebra,
// curvature, draft angle), and the analysis menu (menu 204) that starts the
// zebra analyses, the plot tools and the environment-map settings.
//
// The colours themselves are computed by the plot settings (through the
// redraw services) into the entity's FacetAnalysis, over the vertices of its
// merged facet mesh; colours made for another vertex count are never read.
#pragma once

#include <cstdint>

#include "modeling/math/dpt3d.h"

class EntData;
class EntListClass;

// The analysis menu.
inline constexpr int16_t ANALYSIS_MENU = 204;
inline constexpr int16_t ANALYSIS_ITEM_ZEBRA_REFLECTION = 1;
inline constexpr int16_t ANALYSIS_ITEM_ZEBRA_NORMAL = 5;
inline constexpr int16_t ANALYSIS_ITEM_CURVATURE = 6;
inline constexpr int16_t ANALYSIS_ITEM_DRAFT_ANGLE = 7;
inline constexpr int16_t ANALYSIS_ITEM_ENVMAP = 8;

// Blending alphas of n layer weights in layer order, so that drawing the
// layers bottom up with source-alpha blending leaves each layer the share
// w / max(sum, 1) of the weights above 0. A weight of 0 or less gives alpha 0;
// n < 1 is reported ("error size!") and changes nothing.
void render_LayerAlphas(const double* weights, double* alphas, int n);

// The layers of one solid or kernel surface; other entities draw nothing.
// Answers the number of facets.
int32_t render_DrawAnalysisOverlays(EntData* entity, int16_t mode);
// Makes the surface data array of a solid or kernel surface over the vertices
// of its merged facet mesh (the kernel evaluates its faces there) when it has
// none for that many vertices; colours made for other vertices are dropped.
void render_PrepareAnalysisColors(int32_t vertexCount, const DPt3D* vertices, EntData* entity);
// With anything selected: the selected solids and kernel surfaces into
// `selected`, every other visible entity into `others`; with nothing
// selected both stay empty. 1.
int16_t render_SplitSelection(EntListClass* others, EntListClass* selected);
// The analysis menu's handler.
void render_AnalysisMenu(int16_t item);
