// Formats listed for import without a reader on this platform.
#include "modeling/files/filters/unreadablefilter.h"

#include <utility>

#include "modeling/files/doc_services.h"

namespace {

// Stands in for a format that can be listed but not read: the refusal text is fixed when the
// filter is made, and an import only shows it.
constexpr uint32_t kText3DMRefused = 8369;
constexpr uint32_t kTextImport = 8370;

}  // namespace

kelUnreadableFilterC::kelUnreadableFilterC(kelDialog* owner, int16_t type, const char* name,
                                           const char* extension, std::string refusal)
    : kelFileFilterC(owner, type, name, extension, 1, 0, 0), refusal_(std::move(refusal)) {}

int16_t kelUnreadableFilterC::Import(const FileSpec*) {
    DOC_Services().messageBox(refusal_, DOC_Text(kTextImport, "Import"));
    return 0;
}

std::unique_ptr<kelFileFilterC> filter_Make3DMFilter(kelDialog* ownerDialog, FilterList list) {
    // The list kind decides just the display text: the pattern for a list by pattern, the
    // program's name otherwise. Type, extension and refusal stay the same.
    return std::make_unique<kelUnreadableFilterC>(
        ownerDialog, FILTER_3DM_TYPE, list == FilterList::ByPattern ? "*.3DM" : "Rhinoceros 3d", "3dm",
        DOC_Text(kText3DMRefused, "3DM files cannot be read: no reader is available on this platform"));
}
