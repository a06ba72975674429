// Re-solving the sketches that equations drive (see sketch_equations.h).
#include "modeling/sketch/sketch_equations.h"

#include <string>
#include <vector>

#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/constraints/dcm_dimension_names.h"
#include "modeling/constraints/dcm_driver.h"
#include "modeling/constraints/dcm_driving.h"
#include "modeling/constraints/dcm_equation.h"
#include "modeling/sketch/sketch_state.h"

namespace {

// The buffer starts zeroed, so an entity whose GetName writes nothing yields an empty string;
// equations_SketchUsesEntity tests for that.
std::string NameOf(EntData* entity) {
    char name[DCM_NAME_FIELD + 1] = {0};
    entity->GetName(name, static_cast<int>(sizeof name));
    return name;
}

}  // namespace

void equations_UpdateDriven(EntData* entity) {
    // Read before the loop, because each forced equations_ResolveSketch makes another sketch
    // active. It is put back even when no sketch matched.
    EntData* active = sketch_GetActive();
    std::vector<EntData*> sketches;
    dcm_CollectSketches(&sketches);
    for (EntData* sketch : sketches)
        if (equations_SketchUsesEntity(sketch, entity))
            equations_ResolveSketch(sketch, true);
    sketch_SetActive(active, true);
}

void equations_ResolveSketch(EntData* sketch, bool force) {
    if (sketch == nullptr)
        return;
    sketch_SetActive(sketch, force);
    sketch_SyncDimensionTexts(sketch);
    sketch_SolveActive(false);
    sketch_SyncDimensionTexts(sketch);
    link_Propagate(1, sketch);
}

bool equations_SketchUsesEntity(EntData* sketch, EntData* entity) {
    if (entity == nullptr)
        return true;
    if (sketch == nullptr)
        return false;
    const std::string name = NameOf(entity);
    EntUniqueList members, dimensions;
    sketch_CollectEntities(sketch, &members, false);
    // Takes the members gathered just above, so the two collections must stay in this order.
    sketch_CollectDimensions(sketch, members, &dimensions);
    for (int32_t i = 0; i < dimensions.GetCount(); ++i) {
        EntData* d = dimensions.GetAt(i);
        if (d == entity)
            return true;
        // The lookup takes the sketch's id as well as the dimension's name.
        const DCMEquation* eq = equation_FindByNameNoBlanks(NameOf(d).c_str(), sketch->GetId());
        // A plain text search: the name D1 is found in D1*2. An empty name would be found at
        // position 0 of any expression and so match every equation, hence the emptiness test.
        if (eq != nullptr && !name.empty() && eq->Expression().find(name) != std::string::npos)
            return true;
    }
    return false;
}
