// The page exports' shared entity filter, date and failure message.
#include "modeling/files/page_export.h"

#include <ctime>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/files/doc_services.h"

bool PAGE_IsDrawnKind(const EntData& entity, int16_t scope, bool meshes) {
    // Only PAGE_SCOPE_SELECTION looks at the selected flag, so with another scope value an
    // unselected entity goes on to the tests below.
    if (scope == PAGE_SCOPE_SELECTION && !entity.Flags().IsSelected())
        return false;
    // A member of a drawing view carries that view's nonzero id. Passing it here would draw it
    // twice, once alone and once through its view.
    if (!entity.IsVisible() || entity.Flags().ownerViewId != 0)
        return false;
    switch (entity.Type()) {
        case ENT_LINE:
        case ENT_CIRCLE:
        case ENT_CONIC:
        case ENT_SPLINE:
        case ENT_ELLIPSE:
        case ENT_ACURVE:
        case ENT_BSPL:
        case ENT_POLY:
        case ENT_TEXT:
        case ENT_HATCH:
        case ENT_SOLID:
        case ENT_ASURF:
        case ENT_GROUP:
        case ENT_DIMENSION:
        case ENT_AUXVIEW:
            return true;
        // Meshes depend on the caller's flag; kinds not listed are left out.
        case ENT_MESH:
            return meshes;
        default:
            return false;
    }
}

std::string PAGE_CreationDate() {
    const std::time_t now = std::time(nullptr);
    char date[64] = {};
    std::tm parts{};
    // Both failures give an empty string. %e pads the day with a blank, as in "Tue Mar  5 07:08:09
    // 2024".
    if (localtime_r(&now, &parts) == nullptr ||
        std::strftime(date, sizeof date, "%a %b %e %H:%M:%S %Y", &parts) == 0)
        return std::string();
    return date;
}

void PAGE_Refuse(const std::string& text, const std::string& path, const std::string& title) {
    const DocServices& services = DOC_Services();
    if (services.messageBox)
        services.messageBox(text + " " + path, title);
}
