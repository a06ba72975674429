// The installed page-output port and its refusing default.
#include "modeling/files/filters/pageoutput_port.h"

#include "modeling/files/doc_services.h"

namespace {

// Answers the installed page-output port or, without one, a built-in port that shows a message and
// reports 0; the pointer to the installed port is not owned here.
constexpr uint32_t kTextNoReader = 8371;
constexpr uint32_t kTextTitle = 8372;

PageOutputPort* g_installed = nullptr;

}  // namespace

int16_t PageOutputPort::ai_ReadFile(const FileSpec&, const kelAIFilterC*) {
    DOC_Services().messageBox(
        DOC_Text(kTextNoReader, "Illustrator files cannot be read yet: no Illustrator reader is installed."),
        DOC_Text(kTextTitle, "Illustrator"));
    return 0;
}

PageOutputPort& pageoutput_Port() {
    // Made at the first call and kept until the program ends, so the answered reference outlives
    // the call.
    static PageOutputPort refusing;
    return g_installed != nullptr ? *g_installed : refusing;
}

PageOutputPort* pageoutput_SetPort(PageOutputPort* port) {
    PageOutputPort* previous = g_installed;
    g_installed = port;
    return previous;
}
