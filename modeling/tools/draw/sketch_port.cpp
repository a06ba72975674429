// The drawing tools' constraint port (see sketch_port.h).
#include "modeling/tools/draw/sketch_port.h"

namespace {
// Forwards the drawing tools' sketch requests to the installed port, or to a shared default that
// does nothing while this pointer is null.
SketchConstraintPort* g_port = nullptr;
}

SketchConstraintPort& sketch_ConstraintPort() {
    static SketchConstraintPort defaults;
    return g_port != nullptr ? *g_port : defaults;
}

void sketch_SetConstraintPort(SketchConstraintPort* port) {
    // Only the pointer is stored, so a port must be uninstalled with null before it is destroyed.
    g_port = port;
}

void sketch_AddDistanceConstraint(EntData* source, int32_t edgeId, EntData* curve, double distance) {
    sketch_ConstraintPort().AddDistanceConstraint(source, edgeId, curve, distance);
}

void sketch_OnCornerCurve(EntData* first, EntData* second, EntData* arc, int16_t mode) {
    sketch_ConstraintPort().OnCornerCurve(first, second, arc, mode);
}
