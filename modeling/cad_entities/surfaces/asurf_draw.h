// What a kernel surface's drawing asks of the display: the drawing state it
// reacts to and the few drawing calls that are its own (shaded facets, the
// depth offset around its curves, transparency, one wire curve, the colour of
// the display preferences, the selection highlight). The default answers with
// the redraw pipeline and the OpenGL layer; tests install a recorder to see
// what a surface draws and in which order.
#pragma once

#include "modeling/cad_entities/entity/flagdata.h"

class ASurfClass;
class CurveClass;
class EntData;

struct ASurfDrawState {
    int mode = 1;                 // the pass's drawing mode: 1 wireframe, 2..6 shaded, 7 and 8 hidden lines
    bool staticWireframe = true;  // the views' static mode is the wireframe (silhouettes follow the view)
    bool facetEdges = false;      // every facet's outline instead of the wire
    bool transparency = false;    // transparent entities are drawn blended
};

class ASurfDrawServices {
  public:
    virtual ~ASurfDrawServices() = default;
    virtual ASurfDrawState State() const;
    virtual void DrawShadedFacets(ASurfClass& surface, int stateMode);
    // gl_EdgeOffset: 0 before and 1 after the wire, 4 and 5 around one edge curve.
    virtual void EdgeOffset(int phase, int stateMode);
    // gl_SetTransparency: on blends what follows (depth writes off), off draws opaque.
    virtual void SetTransparency(bool on);
    // Depth-tested curves on or off; answers the previous setting.
    virtual bool SetDepthBufferedCurves(bool on);
    virtual void DrawCurve(CurveClass& curve, int mode);
    virtual Color8 EntityColor(const Color8& penColor) const;
    virtual void HighlightEntity(EntData& surface, int mode);
};

// The installed services (the display's own when none is installed); null restores them.
ASurfDrawServices& asurf_DrawServices();
void asurf_SetDrawServices(ASurfDrawServices* services);
