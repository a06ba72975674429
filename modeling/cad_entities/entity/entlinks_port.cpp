// The installed link port of the entity base and its stand-in.
#include "modeling/cad_entities/entity/entlinks_port.h"

namespace {
constinit EntLinkPort g_port;
}  // namespace

const EntLinkPort& ent_LinkPort() {
    return g_port;
}
void ent_SetLinkPort(const EntLinkPort& port) {
    g_port = port;
}
