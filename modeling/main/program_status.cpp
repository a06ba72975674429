// Wires the status window and the cursor and snap state (see program_status.h).
#include "modeling/main/program_status.h"

#include <string>

#include "modeling/display/draw/draw_services.h"
#include "modeling/files/doc_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/status/status_line.h"

namespace {

// The drawing primitives' prompts go to the status line.
class StatusDrawServices : public DrawServices {
  public:
    void ShowStatus(int kind, const char* text) override {
        ui_ShowStatus(static_cast<int16_t>(kind), 0, text);
    }
};

StatusDrawServices g_drawServices;

// A document's reading and saving messages are transient; the empty text that
// ends them puts the tool's prompt back.
void DocumentStatus(const std::string& text) {
    if (text.empty())
        ui_ShowStatus(5, 0, nullptr);
    else
        ui_ShowStatus(4, 0, text.c_str());
}

}  // namespace

void program_InstallStatus() {
    // The state lives for the run; its "Drafting Assistant" settings come from
    // their provider, which answers the construction values until the
    // preferences install theirs.
    snap_CreateState();
    draw_SetServices(&g_drawServices);
    DocServices doc = DOC_Services();
    doc.status = DocumentStatus;
    DOC_SetServices(doc);
}

void program_RemoveStatus() {
    DocServices doc = DOC_Services();
    doc.status = nullptr;
    DOC_SetServices(doc);
    draw_SetServices(nullptr);
    ui_DestroyDataEntryBar();
    snap_DeleteState();
}
