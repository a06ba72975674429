// Installs the real services of the built subsystems behind the interfaces
// that lower layers declare. Each subsystem adds its installation here when it
// lands, and its removal in reverse order in program_RemoveServices.
#include "modeling/main/program_services.h"

void program_InstallServices() {}

void program_RemoveServices() {}
