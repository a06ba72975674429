// The transform machinery's services and their defaults (see xform_services.h).
#include "modeling/xform/xform_services.h"

#include <string>

#include "modeling/base/istring.h"
#include "modeling/ports/message_port.h"

namespace {

// Routes service calls through one unowned pointer, falling back to defaults that decline to make
// face features with a message.
XFormServices* g_services = nullptr;

}  // namespace

EntData* XFormServices::MakeFaceCarrier() {
    message_Port().MessageBox(1, IString_Text(XFORM_TEXT_NO_FACE_FEATURES), "");
    return nullptr;
}

EntData* XFormServices::MakeFacePattern(const XFormFacePattern& /*values*/) {
    message_Port().MessageBox(1, IString_Text(XFORM_TEXT_NO_FACE_FEATURES), "");
    return nullptr;
}

XFormServices& xform_Services() {
    // Built on the first call, even with services installed.
    static XFormServices defaults;
    return g_services != nullptr ? *g_services : defaults;
}

// Only the pointer is kept, so the object must outlive its installation.
void xform_SetServices(XFormServices* services) {
    g_services = services;
}
