// The drawing sheet a drawing shows (see auxview.h): its box as a view sees it and the
// sheet units that stand for a paper inch.
#include <algorithm>
#include <cmath>

#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/model/extents_view.h"
#include "modeling/cad_entities/views/auxview.h"

namespace {

// The shorter side of a letter page (ANSI A), in inches.
constexpr double kLetterShortSide = 8.5;
// Boxes reaching this far are no boxes.
constexpr double kFar = 1e12;

// Only x and y are tested, so a far z passes. A NaN coordinate fails the comparison and counts as
// not near.
bool Near(const Pt3D& p) {
    return std::abs(p.x) < kFar && std::abs(p.y) < kFar;
}

}  // namespace

// One undeleted, unhidden model view on a visible layer and with no owner view is enough.
// auxview_SheetBox applies the same conditions, so it fails whenever this answers false.
bool auxview_ShowsSheet() {
    if (ModelList == nullptr || CurrentLayerTable == nullptr)
        return false;
    for (EntListElement* el = ModelList->GetHead(); el != nullptr; el = el->Next()) {
        const AuxViewClass* v = auxview_Of(el->GetEntity());
        if (v != nullptr && v->Flags().subType == AUXVIEW_MODEL && v->Flags().deleteState == 0 &&
            v->Flags().hiddenState == 0 && v->Flags().ownerViewId == 0 &&
            CurrentLayerTable->IsVisible(v->GetLayer()) != 0)
            return true;
    }
    return false;
}

// Fills box as min x, min y, max x, max y in view coordinates. On false, box is left unwritten.
bool auxview_SheetBox(const ModelView& view, double box[4]) {
    if (ModelList == nullptr || CurrentLayerTable == nullptr || box == nullptr)
        return false;
    bool views = false;
    double b[4] = {1e300, 1e300, -1e300, -1e300};
    // p is taken by value because the conversion overwrites it in place.
    const auto widen = [&](Pt3D p) {
        view.WorldToViewPoints(1, &p, 0);
        b[0] = std::min(b[0], p.x), b[1] = std::min(b[1], p.y);
        b[2] = std::max(b[2], p.x), b[3] = std::max(b[3], p.y);
    };
    for (EntListElement* el = ModelList->GetHead(); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (e == nullptr || e->Flags().deleteState != 0 || e->Flags().hiddenState != 0 ||
            e->Flags().ownerViewId != 0 || CurrentLayerTable->IsVisible(e->GetLayer()) == 0)
            continue;
        // A view counts by its first two points, not its extents. Views of other subtypes widen
        // the box but do not make it a sheet.
        if (AuxViewClass* v = auxview_Of(e)) {
            views = views || v->Flags().subType == AUXVIEW_MODEL;
            for (int32_t i = 0; i < 2 && i < v->NumDefPts(); ++i)
                widen(*v->AccessPts(i));
            continue;
        }
        Pt3D lo, hi;
        e->GetExtents(1, &lo, &hi);
        if (!Near(lo) || !Near(hi))
            continue;
        widen(lo);
        widen(hi);
        // In a view turned 45 degrees, lo and hi of a square can fall on one vertical line, so the
        // other two corners are needed for the width.
        widen(Pt3D(lo.x, hi.y, lo.z));
        widen(Pt3D(hi.x, lo.y, hi.z));
    }
    // The inverted start values fail here too, so a box that nothing widened is refused.
    if (!views || !(b[2] > b[0]) || !(b[3] > b[1]))
        return false;
    std::copy(b, b + 4, box);
    return true;
}

// The largest power of ten not above longer / 8.5, and at least 1: a side of 1100 gives 129.4,
// hence 100; a side of 5 gives 0.1, raised to 1.
double auxview_PaperFactor(const double box[4]) {
    const double longer = std::max(std::abs(box[2] - box[0]), std::abs(box[3] - box[1]));
    if (!(longer > 0) || !std::isfinite(longer))
        return 1.0;
    return std::max(1.0, std::pow(10.0, std::floor(std::log10(longer / kLetterShortSide))));
}
