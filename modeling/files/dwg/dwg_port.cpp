// The refusing default of the drawing exchange's port.
#include "modeling/files/dwg/dwg_port.h"

#include "modeling/files/doc_services.h"

namespace {

// Sends drawing exchange calls to the installed port or, while this pointer is null, to a plain
// DwgExchangePort whose Import and StartExport show a message and report failure.
DwgExchangePort* g_port = nullptr;

void RefuseDxf() {
    DOC_Services().messageBox(DOC_Text(DWG_STR_DXF_UNAVAILABLE, "DXF is not available yet"),
                              DOC_Text(DWG_STR_TITLE, "DXF and DWG"));
}

}  // namespace

bool DwgExchangePort::Import(const FileSpec&, int16_t, int16_t, int16_t, int16_t, bool) {
    RefuseDxf();
    return false;
}

int16_t DwgExchangePort::StartExport(const FileSpec&, int16_t, bool, int16_t, int16_t) {
    RefuseDxf();
    return 0;
}

// Only the pointer is kept: the port must outlive its installation, and the caller still owns it.
DwgExchangePort* dwg_SetPort(DwgExchangePort* port) {
    DwgExchangePort* previous = g_port;
    g_port = port;
    return previous;
}

DwgExchangePort& dwg_Port() {
    static DwgExchangePort refusing;
    return g_port != nullptr ? *g_port : refusing;
}
