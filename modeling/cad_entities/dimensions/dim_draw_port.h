// Where the dimensions draw their own lines and arrowheads. The default sends
// them to the drawing layer (the entity services' polylines and dashed lines,
// the arrowheads of the draw layer); tests install a recorder, and anything
// that wants the dimensions' strokes (a benchmark, an export) can too. The
// texts are drawn by their pieces.
#pragma once

#include <cstdint>

#include "modeling/appstate/pen.h"
#include "modeling/math/pt3d.h"

class DimDrawPort {
  public:
    virtual ~DimDrawPort() = default;
    virtual void PolyLine(const Pt3D* points, int count, const LineFont& pen);
    // A dashed segment (the lines of a dimension that lost its attachment).
    virtual void DashedLine(const Pt3D& a, const Pt3D& b);
    virtual void Arrowhead(const Pt3D& tip, const Pt3D& body, const Pt3D& normal, double length, double width,
                           int16_t style, int16_t mode);
    // The colour a solid's faces show in the view being drawn; false when the
    // view draws no shaded faces (and by default).
    virtual bool ShadedFaceColour(const class EntData& /*solid*/, Color8* /*out*/) const { return false; }
};

// The installed port (the drawing layer when none is installed); null restores it.
DimDrawPort& dim_DrawPort();
void dim_SetDrawPort(DimDrawPort* port);

// What a dimension in a drawing view asks of that view: the matrix of the
// view through which it is seen. The drawing views answer; the default knows
// no view.
class DimViewPort {
  public:
    virtual ~DimViewPort() = default;
    // The view matrix of the drawing view entity; false when it has none.
    virtual bool ViewMatrix(const class EntData& /*drawingView*/, class Matrix3D* /*out*/) const {
        return false;
    }
    // For a line of a drawing view (subtype 2) that stands for a circular
    // model edge: that circle. centre, radius and normal come in holding the
    // caller's values; the view overwrites what it knows. False (nothing
    // changed) when the line stands for no circle.
    virtual bool EdgeCircle(class EntData& /*line*/, Pt3D* /*centre*/, double* /*radius*/,
                            Pt3D* /*normal*/) const {
        return false;
    }
    // A section marker's label (at most 3 characters) names the section view
    // made from it; the default names nothing.
    virtual void NameViewFromLabel(class EntData& /*sectionView*/, const char* /*label*/) const {}
};
DimViewPort& dim_ViewPort();
void dim_SetViewPort(DimViewPort* port);
