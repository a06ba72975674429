// Wires the status window and the cursor and snap state (see program_status.h).
#include "modeling/main/program_status.h"

#include <string>

#include "modeling/files/doc_services.h"
#include "modeling/ports/status_port.h"
#include "modeling/snap/scdata.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"

namespace {

// Every layer's prompts, messages and progress go to the status window.
class ProgramStatusPort : public StatusPort {
  public:
    void ui_ShowStatus(int16_t kind, int16_t level, const char* text) override {
        ::ui_ShowStatus(kind, level, text);
    }
    void ui_SpinBusy(const std::string& text, int32_t total, int32_t position) override {
        ::ui_SpinBusy(1, text.c_str(), total, 1, position);
    }
    void ui_EndProgress() override { ::ui_EndProgress(1); }
};

ProgramStatusPort g_statusPort;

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
    status_SetPort(&g_statusPort);
    DocServices doc = DOC_Services();
    doc.status = DocumentStatus;
    DOC_SetServices(doc);
}

void program_RemoveStatus() {
    DocServices doc = DOC_Services();
    doc.status = nullptr;
    DOC_SetServices(doc);
    status_SetPort(nullptr);
    ui_DestroyDataEntryBar();
    snap_DeleteState();
}
