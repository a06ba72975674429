// Regenerating a sketch whose driving value changed (see sketch_regen.h).
#include "modeling/sketch/sketch_regen.h"

#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/features/feature_chain.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/constraints/dcm_solve.h"

int16_t sketch_Regenerate(EntData* sketch, int16_t rebuild) {
    if (!sketch_IsSketchSolid(sketch))
        return 0;
    EntUniqueList members;
    if (sketch_CollectEntities(sketch, &members, true) == 0)
        return 0;
    if (dcm_Solve(sketch, members) == 0)
        return 0;
    // The solids on the sketch rebuild only what is marked.
    link_Propagate(1, sketch);
    if (rebuild != 0)
        feat_RegenerateDependents(sketch);
    return 1;
}
