// The installed link port of the entity base and its stand-in.
#include "modeling/cad_entities/entity/entlinks_port.h"

namespace {
constinit EntLinkPort g_port;
constinit bool g_installed = false;
}  // namespace

const EntLinkPort& ent_LinkPort() {
    return g_port;
}
void ent_SetLinkPort(const EntLinkPort& port) {
    g_port = port;
    g_installed = true;
}
void ent_RemoveLinkPort() {
    g_port = EntLinkPort();
    g_installed = false;
}
bool ent_LinkPortInstalled() {
    return g_installed;
}
