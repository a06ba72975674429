// What a solid's drawing asks of the display: the current drawing state and
// the few drawing calls that are its own (shaded facets, the depth offset
// around its curves, transparency, colour plots, one display curve, the
// selection highlight). The default answers with the redraw pipeline and the
// OpenGL layer; tests install a recorder to see what a solid draws and in
// which order.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/entity/flagdata.h"

class CurveClass;
class EntData;
class SolidClass;

// The drawing state a solid reacts to.
struct SolidDrawState {
    int mode = 1;  // the pass's drawing mode: 1 wireframe, 2..6 shaded, 7 and 8 hidden lines, 16 render
    bool facetEdges = false;    // the outline of every facet is drawn too
    bool transparency = false;  // transparent entities are drawn blended
    bool renderMix = false;     // the colour plots of the render-mix record are shown
};

// Drawing-state mode codes a solid tests.
inline constexpr int SOLID_STATE_WIREFRAME = 1;
inline constexpr int SOLID_STATE_HIDDEN = 7;
inline constexpr int SOLID_STATE_HIDDEN_DIMMED = 8;
inline constexpr int SOLID_STATE_RENDER = 16;
// The draw mode of shaded faces alone.
inline constexpr int SOLID_DRAW_FACES_ONLY = 33;

// What fills a section cap once the solid has chosen its pen: the cutting plane.
class SolidCapSource {
  public:
    virtual ~SolidCapSource() = default;
    virtual void DrawCapQuad() = 0;
};

class SolidDrawServices {
  public:
    virtual ~SolidDrawServices() = default;
    virtual SolidDrawState State() const;
    // The shaded faces of the solid's facets in the state's mode (nothing in wireframe modes).
    virtual void DrawShadedFacets(SolidClass& solid, int stateMode);
    // gl_EdgeOffset: 0 before and 1 after curves drawn over shaded faces, 4 and 5 around one curve.
    virtual void EdgeOffset(int phase, int stateMode);
    // gl_SetTransparency: on blends what follows (depth writes off), off draws opaque.
    virtual void SetTransparency(bool on);
    // gl_DrawColorPlots (solid, 38): the analysis colours over the solid's faces.
    virtual void DrawColorPlots(SolidClass& solid);
    // One display curve in a drawing mode.
    virtual void DrawCurve(CurveClass& curve, int mode);
    // The display preferences' colour for an unselected solid of this pen colour.
    virtual Color8 EntityColor(const Color8& penColor) const;
    // Selection::HighlightEntity.
    virtual void HighlightEntity(EntData& solid, int mode);
};

// The installed services (the display's own when none is installed); null restores them.
SolidDrawServices& solid_DrawServices();
void solid_SetDrawServices(SolidDrawServices* services);
