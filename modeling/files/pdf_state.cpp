// The PDF writer's document state and its reset to the start values.
#include "modeling/files/pdf_state.h"

namespace {
PdfDocumentState gState;
}  // namespace

PdfDocumentState& PDF_State() {
    return gState;
}

void PDF_ResetState() {
    gState = PdfDocumentState();
}
