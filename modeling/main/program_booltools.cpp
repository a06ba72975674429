// Wires the Boolean tools (see program_booltools.h).
#include "modeling/main/program_booltools.h"

#include "modeling/cad_entities/booltools/booltools.h"

void program_InstallBoolTools() {
    soltool_ResetBoolTools();
}

void program_RemoveBoolTools() {
    soltool_ResetBoolTools();
}
