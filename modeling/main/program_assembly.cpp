// Wires the assembly solids (see program_assembly.h).
#include "modeling/main/program_assembly.h"

#include "modeling/cad_entities/assembly/assembly.h"
#include "modeling/cad_entities/solids/solid_regen.h"

// Sets one builder pointer for the solid rebuild: installing stores Solid_BuildAssembly, and
// removing stores null.
void program_InstallAssembly() {
    solid_SetAssemblyBuilder(Solid_BuildAssembly);
}

void program_RemoveAssembly() {
    solid_SetAssemblyBuilder(nullptr);
}
