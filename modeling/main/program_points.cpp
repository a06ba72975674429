// Wires the generator points and the point tools (see program_points.h).
#include "modeling/main/program_points.h"

#include "modeling/cad_entities/core/appsettings.h"
#include "modeling/cad_entities/points/point_generators.h"
#include "modeling/cad_entities/points/point_tools.h"

void program_InstallPoints() {
    point_RegisterGenerators();
    point_RegisterTools();
    point_ReadOptions(app_Services().PreferencesPath());
}

void program_RemovePoints() {
    point_WriteOptions(app_Services().PreferencesPath());
    point_UnregisterTools();
    point_UnregisterGenerators();
}
