// Wires the "Show:" palette to the subsystems that exist (see program_visibility.h).
#include "modeling/main/program_visibility.h"

#include "modeling/main/program_pick.h"

#include "modeling/display/view/view_services.h"
#include "modeling/input/input_services.h"
#include "modeling/tools/show/visibility.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/ui/msgbox/msgbox.h"

namespace {

// Picking runs the pick loop.
class ProgramShowServices : public ShowServices {
  public:
    bool PickEntities(const ShowPickRequest& request, std::vector<EntData*>* picked) override {
        return program_PickForShow(request, picked);
    }
    void ResetToSelect() override { tool_ResetToSelect(); }
};

ProgramShowServices g_showServices;

}  // namespace

void program_InstallVisibility() {
    show_SetServices(&g_showServices);
    show_Register();
}

void program_RemoveVisibility() {
    show_Unregister();
    show_SetServices(nullptr);
}
