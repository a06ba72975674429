// Wires the constraint entity and the sketch queries (see program_constraints.h).
#include "modeling/main/program_constraints.h"

#include <memory>

#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/dimensions/dim_constraint_port.h"
#include "modeling/files/doc_factory.h"

namespace {

class ProgramDimConstraintPort : public DimConstraintPort {
  public:
    EntData* FindOwnerSolid(EntData* entity) override { return sketch_OwnerSolid(entity); }
};

ProgramDimConstraintPort g_dimPort;
DocEntityKind g_docBefore;

std::unique_ptr<EntData> MakeConstraintForDocument(int) {
    return std::make_unique<DCMClass>();
}

}  // namespace

void program_InstallConstraints() {
    g_docBefore = DOC_RegisterEntityKind(ENT_DCM, {&MakeConstraintForDocument, {}});
    dim_SetConstraintPort(&g_dimPort);
}

void program_RemoveConstraints() {
    dim_SetConstraintPort(nullptr);
    DOC_RegisterEntityKind(ENT_DCM, g_docBefore);
}
