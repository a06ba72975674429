// The environment-map settings command (see LwEnvMapSettings.h).
#include "modeling/dialogs/render/envmap/LwEnvMapSettings.h"

int16_t envmap_EditModelEnvironment() {
    return 1;
}
