// Installs the real services of the built subsystems behind the interfaces
// that lower layers declare. Each subsystem adds its installation here when it
// lands, and its removal in reverse order in program_RemoveServices.
#include "modeling/main/program_services.h"

#include "modeling/acis/acisgei_link.h"
#include "modeling/cad_entities/core/linkservices.h"

namespace {

// The link code's services: each method a built subsystem answers forwards to it;
// the others keep the interface's defaults until their subsystem lands.
class ProgramLinkServices : public LinkServices {
  public:
    // The entity-body link knows which entities keep a kernel object.
    bool HasKernelBody(const EntData& entity) override { return static_cast<bool>(GEI_GetBody(&entity)); }
};

ProgramLinkServices g_linkServices;

}  // namespace

void program_InstallServices() {
    link_SetServices(&g_linkServices);
}

void program_RemoveServices() {
    link_SetServices(nullptr);
}
