// CATIA v4 files refused (see catia.h).
#include "modeling/files/xlat/catia.h"

#include "modeling/files/doc_services.h"

namespace {

// Both entries end here without looking at the file spec or mode; the 0 becomes their result after
// the one message box.
int16_t Refuse() {
    DOC_Services().messageBox(
        DOC_Text(CATIA_STR_UNAVAILABLE, "CATIA v4 files cannot be read or written by this program"),
        DOC_Text(CATIA_STR_TITLE, "CATIA v4"));
    return 0;
}

}  // namespace

int16_t CATIA_Import(const FileSpec&) {
    return Refuse();
}

int16_t CATIA_Export(const FileSpec&, int16_t) {
    return Refuse();
}
