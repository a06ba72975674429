// Wires the generator points and the point tools (see program_points.h).
#include "modeling/main/program_points.h"

#include "modeling/cad_entities/points/point_generators.h"
#include "modeling/input/input_services.h"
#include "modeling/tools/points/point_tools.h"

namespace {

// The first child of a generator placed goes to the edit bar through the
// input layer, which makes it the only selection.
class ProgramPointGenerators : public PointGeneratorServices {
  public:
    void AttachToEditBar(EntData* entity) override { input_Services().EditBarSetEntity(entity); }
};

ProgramPointGenerators g_generators;

}  // namespace

void program_InstallPoints() {
    pointgen_SetServices(&g_generators);
    point_RegisterGenerators();
    point_RegisterTools();
}

void program_RemovePoints() {
    point_UnregisterTools();
    point_UnregisterGenerators();
    pointgen_SetServices(nullptr);
}
