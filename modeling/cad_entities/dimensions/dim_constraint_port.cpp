// The dimensions' constraint port (see dim_constraint_port.h).
#include "modeling/cad_entities/dimensions/dim_constraint_port.h"

#include "modeling/cad_entities/links/linkservices.h"

namespace {
// Not owned: an installed port must outlive its use here, or be replaced by null first.
DimConstraintPort* g_port = nullptr;
}

DimConstraintPort& dim_ConstraintPort() {
    // Built on the first call, so the port can be asked before anything is installed, even during
    // static initialisation.
    static DimConstraintPort defaults;
    return g_port != nullptr ? *g_port : defaults;
}

void dim_SetConstraintPort(DimConstraintPort* port) {
    g_port = port;
}

int16_t equations_SetFromDimension(EntData* dimension) {
    return dim_ConstraintPort().SetFromDimension(dimension);
}

void equations_ReformatUnits() {
    dim_ConstraintPort().ReformatUnits();
}

void sketch_AddDimension(EntData* dimension, int16_t flag) {
    dim_ConstraintPort().AddDimension(dimension, flag);
}

EntData* sketch_FindOwnerSolid(EntData* entity) {
    return dim_ConstraintPort().FindOwnerSolid(entity);
}

// Goes to the link services, so installing a constraint port does not change this answer.
bool sketch_IsActive() {
    return link_Services().SketchIsActive();
}
