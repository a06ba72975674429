// Wires the hit tests (see program_hittest.h).
#include "modeling/main/program_hittest.h"

#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/selection/hittest/hittest_provider.h"

namespace {
HitTestProvider g_hitTests;
}  // namespace

void program_InstallHitTests() {
    hittest_SetPort(&g_hitTests);
}

void program_RemoveHitTests() {
    hittest_SetPort(nullptr);
}
