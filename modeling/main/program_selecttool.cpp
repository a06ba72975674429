// Wires the Select tool (see program_selecttool.h).
#include "modeling/main/program_selecttool.h"

#include "modeling/selection/selecttool/select_passes.h"

void program_InstallSelectTool() {
    selecttool_InstallPasses();
}

void program_RemoveSelectTool() {
    selecttool_RemovePasses();
}
