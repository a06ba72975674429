// Wires the assembly tools (see program_assemblytools.h).
#include "modeling/main/program_assemblytools.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/tools/assembly/assemblytools.h"

// Registers the assembly tools between two resets, so their state is cleared on both sides.
void program_InstallAssemblyTools() {
    assemblytool_Reset();
    assemblytool_Register();
}

void program_RemoveAssemblyTools() {
    assemblytool_Unregister();
    // Only the assembly tools' own handler is cleared; one set by another tool stays.
    if (globals != nullptr && globals->GetControlKeyHook() == assemblytool_OnControlKey)
        globals->SetControlKeyHook(nullptr);
    assemblytool_Reset();
}
