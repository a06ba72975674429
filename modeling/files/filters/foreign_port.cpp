// The refusing default of the foreign-format translators' port.
#include "modeling/files/filters/foreign_port.h"

#include "modeling/files/doc_services.h"

namespace {

// Keeps the installed translator port and supplies a default whose methods show a message and
// answer 0. foreign_Port chooses between the two at each call, so a newly set port serves the next
// lookup. This pointer is not owned here: nothing deletes it, and the installer must keep its port
// alive until it is replaced.
ForeignFormatPort* g_port = nullptr;

// The 0 is the answer for not read or not written, so a refusal cannot pass for a success.
int16_t Refuse(uint32_t id, const char* fallback) {
    DOC_Services().messageBox(DOC_Text(id, fallback), DOC_Text(FOREIGN_STR_TITLE, "Foreign formats"));
    return 0;
}

}  // namespace

int16_t ForeignFormatPort::IGES_Import(const FileSpec&, kelIGSFilterC*) {
    return Refuse(FOREIGN_STR_IGES_UNAVAILABLE, "IGES is not available yet");
}

int16_t ForeignFormatPort::IGES_Export(const FileSpec&, int16_t, kelIGSFilterC*) {
    return Refuse(FOREIGN_STR_IGES_UNAVAILABLE, "IGES is not available yet");
}

int16_t ForeignFormatPort::tds_ReadFile(const FileSpec*, kelFileFilterC*) {
    return Refuse(FOREIGN_STR_3DS_UNAVAILABLE, "3D Studio files are not available yet");
}

int16_t ForeignFormatPort::STEP_Import(const FileSpec&, kelSTEPFilterC*) {
    return Refuse(FOREIGN_STR_STEP_UNAVAILABLE, "STEP is not available yet");
}

int16_t ForeignFormatPort::STEP_Export(const FileSpec&, int16_t, kelSTEPFilterC*) {
    return Refuse(FOREIGN_STR_STEP_UNAVAILABLE, "STEP is not available yet");
}

int16_t ForeignFormatPort::Legacy_Import(const FileSpec&, kelTRKFilterC*) {
    return Refuse(FOREIGN_STR_LEGACY_UNAVAILABLE, "Halvard files are not available yet");
}

int16_t ForeignFormatPort::Legacy_Export(const FileSpec&, int16_t, kelTRKFilterC*) {
    return Refuse(FOREIGN_STR_LEGACY_UNAVAILABLE, "Halvard files are not available yet");
}

ForeignFormatPort* foreign_SetPort(ForeignFormatPort* port) {
    // The old pointer is taken before it is overwritten, so a caller can put it back later.
    ForeignFormatPort* previous = g_port;
    g_port = port;
    return previous;
}

ForeignFormatPort& foreign_Port() {
    static ForeignFormatPort refusing;
    return g_port != nullptr ? *g_port : refusing;
}
