// Wires the generator points (see program_points.h).
#include "modeling/main/program_points.h"

#include "modeling/cad_entities/points/point_generators.h"

void program_InstallPoints() {
    point_RegisterGenerators();
}

void program_RemovePoints() {
    point_UnregisterGenerators();
}
