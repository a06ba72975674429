// Wires the duplicate tools (see program_duplicate.h).
#include "modeling/main/program_duplicate.h"

#include "modeling/tools/duplicate/dup_register.h"

void program_InstallDuplicate() {
    xform_RegisterDuplicateTools();
}

void program_RemoveDuplicate() {
    xform_UnregisterDuplicateTools();
}
