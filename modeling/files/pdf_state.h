// The PDF writer's document state and its reset.
//
// The PDF writer keeps the state of the document it is writing in one
// process-wide record: the byte offset of the next object, the object, page,
// attachment and image counts, the embedded-file stream bounds, and the font in
// use. Its file-open operation resets the record first, so that nothing of an
// earlier document carries over into the next file. The output file and the
// object-offset table are the writer's own and are not part of this record.
#pragma once

#include <cstdint>
#include <string>

struct PdfDocumentState {
    int32_t byteCount = 0;           // bytes written so far: the offset of the next object
    int32_t objectCount = 0;         // objects written so far: the next object-offset entry
    double fontSize = 20.0;          // the size written with the text font operator
    int32_t pageCount = 0;           // pages begun: selects the current page record
    int32_t streamStart = 0;         // offset at which the current embedded-file stream began
    int32_t streamEnd = 0;           // file position at which that stream ended
    int32_t attachmentCount = 0;     // embedded files written
    int32_t imageCount = 0;          // image objects written
    int32_t fontOption = 0;          // kept by the font-option setter, read when fonts are written
    std::string currentFont = "F1";  // resource name of the font in use ("F1" to "F161")
};

// The writer's one document state.
PdfDocumentState& PDF_State();

// Puts every member of the document state back to its start value. It opens,
// closes and frees nothing.
void PDF_ResetState();
