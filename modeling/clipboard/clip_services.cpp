// The defaults of the clipboard commands' services (see clip_services.h).
#include "modeling/clipboard/clip_services.h"

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/win2d/win2d_records.h"

namespace {

// Forwards the default clipboard services to the regeneration, view, message box, text, window and
// menu functions, and keeps the pointer that decides which services object callers get.
// clip_SetServices stores it and clip_Services reads it on each call, so a replacement counts from
// the next call, while a reference fetched earlier still names the old object.
ClipServices* gServices = nullptr;

}  // namespace

bool ClipServices::RegenerateDirty(int strict) {
    return link_RegenerateDirty(strict);
}

void ClipServices::RedrawActive() {
    refresh_Port().RedrawCurrentView();
}

bool ClipServices::MessageBox(int16_t kind, const std::string& text, const std::string& caption) {
    return msgbox_Show(kind, text.c_str(), caption.c_str());
}

std::string ClipServices::Text(uint32_t id) {
    return app_Text(id);
}

void ClipServices::LeaveTool() {
    gLeaveTool = 1;
}

void ClipServices::CopyRectToClipboard(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    win_CopyRectToClipboard(left, top, right, bottom);
}

void ClipServices::MenuEnable(int16_t menu, int16_t item, bool on) {
    shell_Services().MenuEnable(menu, item, on);
}

ClipServices& clip_Services() {
    static ClipServices defaults;
    return gServices != nullptr ? *gServices : defaults;
}

// The pointer is only borrowed, so an installed object must be replaced, or reset with null,
// before it is destroyed.
void clip_SetServices(ClipServices* services) {
    gServices = services;
}
