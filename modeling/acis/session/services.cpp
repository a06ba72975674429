// The installable services of the kernel interface and the entity makers.
#include "modeling/acis/session/services.h"

#include <array>

namespace {
// Stands in whenever g_services is null, so acis_Services has an object to answer even before
// anything is installed.
AcisServices g_defaultServices;
// Borrowed, not owned: an installed object must outlive its installation.
AcisServices* g_services = nullptr;
std::array<AcisEntityMaker, 4> g_makers{};
}  // namespace

AcisServices& acis_Services() {
    return g_services != nullptr ? *g_services : g_defaultServices;
}

void acis_SetServices(AcisServices* services) {
    g_services = services;
}

// Scopes nest as long as they end in reverse order. A change made by acis_SetServices inside a
// scope is undone when the scope ends.
AcisServicesScope::AcisServicesScope(AcisServices* services) : previous_(g_services) {
    g_services = services;
}

AcisServicesScope::~AcisServicesScope() {
    g_services = previous_;
}

AcisEntityMaker acis_SetEntityMaker(AcisEntityKind kind, AcisEntityMaker maker) {
    // A kind outside 0 to 3 makes at() throw std::out_of_range instead of touching memory past the
    // table.
    AcisEntityMaker& slot = g_makers.at(static_cast<size_t>(kind));
    AcisEntityMaker previous = slot;
    slot = maker;
    return previous;
}

AcisEntityMaker acis_EntityMaker(AcisEntityKind kind) {
    return g_makers.at(static_cast<size_t>(kind));
}
