// The Select tool's passes of the "Select:" palette (see select_passes.h).
#include "modeling/tools/select/select_passes.h"

#include "modeling/selcmds/eyedrop.h"
#include "modeling/tools/select/select_palette.h"
#include "modeling/tools/select/select_tool.h"

namespace {

class SelectToolItemPasses : public SelectToolPasses {
  public:
    void Select(PopUpClass* /*palette*/) override { entlist_SelectTool(); }
    void SelectDeep(PopUpClass* /*palette*/) override { entlist_SelectFaceTool(); }
    void EyeDrop(int16_t /*mode*/, int16_t /*option*/) override { eyedrop_Run(); }
};

SelectToolItemPasses g_passes;

}  // namespace

void selecttool_InstallPasses() {
    select_SetPasses(&g_passes);
}

void selecttool_RemovePasses() {
    select_SetPasses(nullptr);
}
