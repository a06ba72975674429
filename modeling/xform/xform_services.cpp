// The transform machinery's services and their defaults (see xform_services.h).
#include "modeling/xform/xform_services.h"

#include <string>

#include "modeling/base/istring.h"
#include "modeling/ports/message_port.h"

namespace {

XFormServices* g_services = nullptr;

std::string Text(uint32_t id) {
    const char* text = IString_GetString(id);
    std::string out = text != nullptr ? text : "";
    IString_ReleaseString(id);
    return out;
}

}  // namespace

EntData* XFormServices::MakeFaceCarrier() {
    message_Port().MessageBox(1, Text(XFORM_TEXT_NO_FACE_FEATURES), "");
    return nullptr;
}

EntData* XFormServices::MakeFacePattern(const XFormFacePattern& /*values*/) {
    message_Port().MessageBox(1, Text(XFORM_TEXT_NO_FACE_FEATURES), "");
    return nullptr;
}

XFormServices& xform_Services() {
    static XFormServices defaults;
    return g_services != nullptr ? *g_services : defaults;
}

void xform_SetServices(XFormServices* services) {
    g_services = services;
}
