// The default drawing and view ports of the dimensions.
#include "modeling/cad_entities/dimensions/dim_draw_port.h"

#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/display/draw/arrowheads.h"

namespace {

// Each port is a static default object plus a pointer that overrides it. The accessors choose
// between the two on each call, so a newly installed port takes effect at the next request, and a
// null pointer means the default answers.
DimDrawPort g_defaultDraw;
DimDrawPort* g_draw = nullptr;
DimViewPort g_defaultView;
DimViewPort* g_view = nullptr;

}  // namespace

void DimDrawPort::PolyLine(const Pt3D* points, int count, const LineFont& pen) {
    ent_Services().draw_PolyLine3D(points, count, pen);
}

void DimDrawPort::DashedLine(const Pt3D& a, const Pt3D& b) {
    ent_Services().draw_DashedLine3D(a, b);
}

void DimDrawPort::Arrowhead(const Pt3D& tip, const Pt3D& body, const Pt3D& normal, double length,
                            double width, int16_t style, int16_t mode) {
    draw_Arrowhead(tip, body, normal, length, width, style, mode);
}

DimDrawPort& dim_DrawPort() {
    return g_draw != nullptr ? *g_draw : g_defaultDraw;
}

void dim_SetDrawPort(DimDrawPort* port) {
    // Only the address is kept, so the caller owns the port and must install null before
    // destroying it.
    g_draw = port;
}

DimViewPort& dim_ViewPort() {
    return g_view != nullptr ? *g_view : g_defaultView;
}

void dim_SetViewPort(DimViewPort* port) {
    g_view = port;
}
