// Wires the generator points and the point tools (see program_points.h).
#include "modeling/main/program_points.h"

#include "modeling/cad_entities/points/point_generators.h"
#include "modeling/cad_entities/points/point_tools.h"

void program_InstallPoints() {
    point_RegisterGenerators();
    point_RegisterTools();
}

void program_RemovePoints() {
    point_UnregisterTools();
    point_UnregisterGenerators();
}
