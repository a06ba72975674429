// The redraw pipeline's services and the hidden-line source (see redraw_services.h).
#include "modeling/display/redraw/redraw_services.h"

#include "modeling/cad_entities/entity/entdata.h"

namespace {

RedrawServices g_default;
// Not owned: whoever installs an object keeps it alive until it is replaced.
RedrawServices* g_installed = nullptr;
HiddenLineSource* g_hiddenLines = nullptr;

}  // namespace

// Defined here because the header only forward-declares EntData.
void RedrawServices::DrawDrawingViewPass(EntData& drawingView) {
    drawingView.Draw(1);
}

void RedrawServices::DrawSolidTreeSelected(EntData& solid) {
    solid.Draw(1);
}

RedrawServices& redraw_Services() {
    return g_installed != nullptr ? *g_installed : g_default;
}

void redraw_SetServices(RedrawServices* services) {
    g_installed = services;
}

// The previous pointer is saved before it is replaced, so scopes can nest, provided they end in
// reverse order. A null argument selects the default services for the scope's life.
RedrawServicesScope::RedrawServicesScope(RedrawServices* services) : previous_(g_installed) {
    g_installed = services;
}

RedrawServicesScope::~RedrawServicesScope() {
    g_installed = previous_;
}

HiddenLineSource* redraw_HiddenLines() {
    return g_hiddenLines;
}

void redraw_SetHiddenLines(HiddenLineSource* source) {
    g_hiddenLines = source;
}
