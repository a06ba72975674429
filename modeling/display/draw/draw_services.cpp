// The installable port and services of the drawing primitives, with their defaults.
#include "modeling/display/draw/draw_services.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/display/draw/draw_port.h"

namespace {

Draw2DPort* gPort = nullptr;
DrawServices* gServices = nullptr;

}  // namespace

Draw2DPort& draw_Port() {
    static Draw2DPort defaults;
    return gPort != nullptr ? *gPort : defaults;
}

void draw_SetPort(Draw2DPort* port) {
    gPort = port;
}

Draw2DPortScope::Draw2DPortScope(Draw2DPort* port) : previous_(gPort) {
    gPort = port;
}

Draw2DPortScope::~Draw2DPortScope() {
    gPort = previous_;
}

DrawServices& draw_Services() {
    static DrawServices defaults;
    return gServices != nullptr ? *gServices : defaults;
}

void draw_SetServices(DrawServices* services) {
    gServices = services;
}

DrawServicesScope::DrawServicesScope(DrawServices* services) : previous_(gServices) {
    gServices = services;
}

DrawServicesScope::~DrawServicesScope() {
    gServices = previous_;
}

// The capture flags are the application state's output flags, which the EPS
// export and the plotter output set around their redraws.
bool DrawServices::EPSCapturing() const {
    return globals != nullptr && globals->PostScriptOutput != 0;
}

bool DrawServices::PlotCapturing() const {
    return globals != nullptr && globals->PlotterOutput != 0;
}
