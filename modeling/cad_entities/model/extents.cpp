// Model extents: the box queries over the model list and over other lists, the
// application's model box, the refresh of stale view-space caches and the
// repair of far coordinates.
#include "modeling/cad_entities/model/extents.h"

#include <algorithm>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/model/extents_view.h"

namespace {

ExtentsServices g_defaultExtentsServices;
ExtentsServices* g_extentsServices = nullptr;

// Link kinds over which a drawing view's contents hang on it.
constexpr uint8_t kLinkAuxviewChild = 91;
constexpr uint8_t kLinkAuxviewViewDepend = 93;
constexpr uint8_t kLinkAuxviewCopy = 97;
// The kinds of the point marks a solid's pick leaves on it: an edge (its id
// the mark's index) and a face (its id the mark's index).
constexpr int16_t kEdgeMark = 5;
constexpr int16_t kFaceMark = 6;

// A box that starts empty and grows by merging.
struct Box {
    Pt3D min{ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT};
    Pt3D max{-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT};

    void Merge(const Pt3D& lo, const Pt3D& hi) {
        min.x = std::min(min.x, lo.x);
        min.y = std::min(min.y, lo.y);
        min.z = std::min(min.z, lo.z);
        max.x = std::max(max.x, hi.x);
        max.y = std::max(max.y, hi.y);
        max.z = std::max(max.z, hi.z);
    }
    bool Empty() const { return min.x == ENT_FAR_LIMIT || max.x == -ENT_FAR_LIMIT; }
};

bool IsEmptyBox(const Pt3D& min, const Pt3D& max) {
    return min.x == ENT_FAR_LIMIT || max.x == -ENT_FAR_LIMIT;
}

bool LayerVisible(int16_t layer) {
    return CurrentLayerTable == nullptr || CurrentLayerTable->IsVisible(layer) != 0;
}

bool IsMarked(const EntData& ent) {
    return ent.Flags().selected != 0 || !ent.PointMarks().empty();
}

void RefreshIfStale() {
    if (globals != nullptr && globals->ExtentsStale != 0)
        entlist_RefreshExtents(1);
}

// Lowers the application's model box to the entity's world box; the box is then valid.
void entlist_MergeModelBox(const EntData& ent) {
    const ExtentsCache* cache = ent.Extents();
    if (globals == nullptr || cache == nullptr)
        return;
    Box box{globals->ModelBoxMin, globals->ModelBoxMax};
    box.Merge(cache->worldMin, cache->worldMax);
    globals->ModelBoxMin = box.min;
    globals->ModelBoxMax = box.max;
    globals->ModelBoxValid = 1;
}

bool entlist_LayerAllowed(const EntData& ent, bool filter, const std::vector<int16_t>& excluded) {
    if (!filter)
        return true;
    return std::find(excluded.begin(), excluded.end(), ent.GetLayer()) == excluded.end();
}

// The view-space box of an entity's marked places: a marked def point (kind 1;
// the last one counts), a solid's marked faces (first mark a face) or its
// marked edges (first mark an edge), carried into CurrentView; otherwise the
// cached view-space box. Each mark is matched against the sub-elements of its
// own kind: a face id is never looked for among the edges, nor an edge id
// among the faces.
void entlist_GetMarkedBox(EntData& ent, Pt3D* min, Pt3D* max) {
    const std::vector<PointMark>& marks = ent.PointMarks();
    bool found = false;
    Pt3D a, b;
    const int32_t count = std::min(ent.NumDefPts(), ent.AllocatedPts());
    if (!marks.empty() && count > 0) {
        for (const PointMark& mark : marks) {
            if (mark.kind == 1 && mark.index >= 0 && mark.index < count) {
                a = b = ent.RefPts(mark.index);
                found = true;
            }
        }
    }
    if (!found && ent.Type() == ENT_SOLID && !marks.empty()) {
        ExtentsServices& s = extents_Services();
        Box marked;
        if (marks.front().kind == kFaceMark)
            found = s.MarkedFacesBox(ent, &marked.min, &marked.max) && !marked.Empty();
        else if (marks.front().kind == kEdgeMark)
            found = s.MarkedEdgesBox(ent, &marked.min, &marked.max) && !marked.Empty();
        if (found) {
            a = marked.min;
            b = marked.max;
        }
    }
    if (!found) {
        if (const ExtentsCache* cache = ent.Extents()) {
            *min = cache->viewMin;
            *max = cache->viewMax;
        }
        return;
    }
    // Every corner of the world box is carried into the view: a turned view
    // puts other corners than these two on the outside, and a mirroring one
    // swaps them.
    Pt3D corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = Pt3D((i & 1) != 0 ? b.x : a.x, (i & 2) != 0 ? b.y : a.y, (i & 4) != 0 ? b.z : a.z);
    if (CurrentView != nullptr)
        CurrentView->WorldToViewPoints(8, corners, 1);
    Box view;
    for (const Pt3D& corner : corners)
        view.Merge(corner, corner);
    *min = view.min;
    *max = view.max;
}

bool AnyNull(const double* a, const double* b, const double* c, const double* d, const double* e,
             const double* f) {
    return a == nullptr || b == nullptr || c == nullptr || d == nullptr || e == nullptr || f == nullptr;
}

void WriteOut(const Box& box, double* minX, double* minY, double* minZ, double* maxX, double* maxY,
              double* maxZ) {
    *minX = box.min.x;
    *minY = box.min.y;
    *minZ = box.min.z;
    *maxX = box.max.x;
    *maxY = box.max.y;
    *maxZ = box.max.z;
}

// Computes the cached view-space boxes of a drawing view's contents through the
// drawing view's own view.
void entlist_RefreshDrawingViewExtents() {
    if (globals == nullptr || globals->ActiveDrawingView == nullptr)
        return;
    EntData* view = nullptr;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* ent = e->GetEntity();
        if (ent == globals->ActiveDrawingView && ent->Type() == ENT_AUXVIEW &&
            ent->Flags().deleteState == 0 && ent->Flags().shown != 0 && LayerVisible(ent->GetLayer())) {
            view = ent;
            break;
        }
    }
    if (view == nullptr)
        return;
    ModelView* own = extents_Services().auxview_GetView(*view);
    if (own == nullptr)
        return;
    for (uint8_t kind : {kLinkAuxviewChild, kLinkAuxviewViewDepend, kLinkAuxviewCopy}) {
        kelPtrList<EntData> children;
        link_CollectOfType(&children, view, LINK_ROLE_PARENT, kind);
        for (int32_t i = 0; i < children.GetCount(); ++i) {
            EntData* child = children.GetAt(i);
            if (child == nullptr || child->Flags().deleteState != 0)
                continue;
            ModelViewScope scope(own);
            child->ComputeExtents(28);
        }
    }
}

}  // namespace

std::string ExtentsServices::ExcludedLayerText() const {
    const char* text = IString_GetString(EXTENTS_STR_EXCLUDED_LAYER);
    std::string result = text != nullptr ? text : "";
    IString_ReleaseString(EXTENTS_STR_EXCLUDED_LAYER);
    return result;
}

ExtentsServices& extents_Services() {
    return g_extentsServices != nullptr ? *g_extentsServices : g_defaultExtentsServices;
}
void extents_SetServices(ExtentsServices* services) {
    g_extentsServices = services;
}

void entlist_CollectExcludedLayers(std::vector<int16_t>* layers) {
    if (layers == nullptr)
        return;
    layers->clear();
    const std::string text = extents_Services().ExcludedLayerText();
    // An empty text would be found in every name and leave every layer out.
    if (text.empty() || CurrentLayerTable == nullptr)
        return;
    const LayerClass& table = *CurrentLayerTable;
    for (int16_t id = table.GetFirst(LAYER_KIND_LAYER, 1, 0); id != -1;
         id = table.GetNext(id, LAYER_KIND_LAYER, 1, 0)) {
        if (table.IsVisible(id) != 0 && table.GetName(id).find(text) != std::string::npos)
            layers->push_back(id);
    }
}

void entlist_GetExtents(int16_t mode, double* minX, double* minY, double* minZ, double* maxX, double* maxY,
                        double* maxZ, int16_t layerFilter) {
    if (AnyNull(minX, minY, minZ, maxX, maxY, maxZ))
        return;
    Box result;
    WriteOut(result, minX, minY, minZ, maxX, maxY, maxZ);

    const bool skipClipSurfaces = mode == EXTENTS_WORLD_NO_CLIP;
    if (skipClipSurfaces)
        mode = EXTENTS_WORLD;
    RefreshIfStale();
    if (mode == EXTENTS_WORLD && globals != nullptr) {
        // The box the application keeps while nothing is shown.
        globals->ModelBoxMin = Pt3D(-10, -10, -10);
        globals->ModelBoxMax = Pt3D(10, 10, 10);
    }
    std::vector<int16_t> excluded;
    if (layerFilter != 0)
        entlist_CollectExcludedLayers(&excluded);

    bool firstForModelBox = true;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* ent = e->GetEntity();
        if (ent == nullptr)
            continue;
        if (skipClipSurfaces && ent->Type() == ENT_SURF && ent->IsSubType(10) != 0)
            continue;
        // Reference lines (lines of subtype 3) widen only the selection's view box.
        if (ent->Type() == ENT_LINE && ent->IsSubType(3) != 0 && mode != EXTENTS_SELECTED_VIEW)
            continue;
        const ExtentsCache* cache = ent->Extents();
        if (ent->Flags().ownerViewId != 0 || cache == nullptr)
            continue;
        if (!entlist_LayerAllowed(*ent, layerFilter != 0, excluded))
            continue;

        Pt3D lo, hi;
        bool takes = false;
        switch (mode) {
            case EXTENTS_WORLD:
            case EXTENTS_VIEW:
                if (!ent->IsVisible())
                    break;
                takes = true;
                if (mode == EXTENTS_VIEW) {
                    lo = cache->viewMin;
                    hi = cache->viewMax;
                    break;
                }
                lo = cache->worldMin;
                hi = cache->worldMax;
                if (globals != nullptr && !IsEmptyBox(lo, hi)) {
                    if (firstForModelBox) {
                        // Inverted, so that the merge below makes it exactly this entity's box.
                        globals->ModelBoxMin = hi;
                        globals->ModelBoxMax = lo;
                        firstForModelBox = false;
                    }
                    entlist_MergeModelBox(*ent);
                }
                break;
            case EXTENTS_SELECTED_WORLD:
            case EXTENTS_MARKED_VIEW:
            case EXTENTS_SELECTED_VIEW:
                if (!IsMarked(*ent))
                    break;
                takes = true;
                if (mode == EXTENTS_SELECTED_WORLD) {
                    lo = cache->worldMin;
                    hi = cache->worldMax;
                } else if (mode == EXTENTS_MARKED_VIEW && !ent->PointMarks().empty()) {
                    lo = cache->viewMin;
                    hi = cache->viewMax;
                    entlist_GetMarkedBox(*ent, &lo, &hi);
                } else {
                    lo = cache->viewMin;
                    hi = cache->viewMax;
                }
                break;
            case EXTENTS_ALL_WORLD:
                takes = true;
                lo = cache->worldMin;
                hi = cache->worldMax;
                break;
            default:
                break;
        }
        if (takes && !IsEmptyBox(lo, hi))
            result.Merge(lo, hi);
    }
    WriteOut(result, minX, minY, minZ, maxX, maxY, maxZ);
}

void entlist_GetListExtents(const kelList* list, int16_t mode, double* minX, double* minY, double* minZ,
                            double* maxX, double* maxY, double* maxZ) {
    if (AnyNull(minX, minY, minZ, maxX, maxY, maxZ))
        return;
    Box result;
    WriteOut(result, minX, minY, minZ, maxX, maxY, maxZ);
    if (list == nullptr || !list->IsPointerList())
        return;
    RefreshIfStale();
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        const EntData* ent = static_cast<const EntData*>(list->GetAt(i));
        if (ent == nullptr || !ent->HasExtents())
            continue;
        const ExtentsCache* cache = ent->Extents();
        if (cache == nullptr)
            continue;
        if (mode == EXTENTS_WORLD && !IsEmptyBox(cache->worldMin, cache->worldMax)) {
            result.Merge(cache->worldMin, cache->worldMax);
        } else if (mode == EXTENTS_VIEW && !IsEmptyBox(cache->viewMin, cache->viewMax)) {
            result.Merge(cache->viewMin, cache->viewMax);
        }
    }
    WriteOut(result, minX, minY, minZ, maxX, maxY, maxZ);
}

int16_t entlist_GetModelBox(int16_t kind, Pt3D* centre, Pt3D* min, Pt3D* max) {
    if (centre == nullptr || min == nullptr || max == nullptr)
        return 0;
    Box result;
    *centre = Pt3D(0, 0, 0);
    RefreshIfStale();

    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* ent = e->GetEntity();
        if (ent == nullptr)
            continue;
        const FlagData& f = ent->Flags();
        const ExtentsCache* cache = ent->Extents();
        const bool takes = f.deleteState == 0 && f.hiddenState == 0 && f.shown != 0 &&
                           LayerVisible(ent->GetLayer()) && cache != nullptr &&
                           (kind != MODELBOX_MARKED_VIEW || IsMarked(*ent));
        if (takes) {
            Pt3D lo, hi;  // other kinds count the origin
            bool counts = true;
            switch (kind) {
                case MODELBOX_WORLD:
                    lo = cache->worldMin;
                    hi = cache->worldMax;
                    break;
                case MODELBOX_VIEW:
                    lo = cache->viewMin;
                    hi = cache->viewMax;
                    break;
                case MODELBOX_MARKED_VIEW:
                    lo = cache->viewMin;
                    hi = cache->viewMax;
                    if (!ent->PointMarks().empty())
                        entlist_GetMarkedBox(*ent, &lo, &hi);
                    break;
                case MODELBOX_IN_WINDOW: {
                    double left = 0, right = 0, top = 0, bottom = 0;
                    lo = cache->viewMin;
                    hi = cache->viewMax;
                    counts = CurrentView != nullptr;
                    if (counts) {
                        CurrentView->GetViewWindow(&left, &right, &top, &bottom);
                        counts = hi.x >= left && lo.x <= right && lo.y <= top && hi.y >= bottom;
                    }
                    break;
                }
                default:
                    break;
            }
            if (counts && !IsEmptyBox(lo, hi))
                result.Merge(lo, hi);
        }
        ent->Flags().redrawMark = 1;
    }
    *min = result.min;
    *max = result.max;
    if (!result.Empty()) {
        *centre = Pt3D((min->x + max->x) / 2, (min->y + max->y) / 2, (min->z + max->z) / 2);
    }
    return 1;
}

void entlist_SetExtentsStale(uint8_t flag) {
    if (globals != nullptr)
        globals->ExtentsStale = flag;
}

void entlist_RefreshExtents(int16_t force) {
    if (ModelList != nullptr) {
        if (force == 0 && (globals == nullptr || globals->ExtentsStale == 0))
            return;
        bool drawingViews = false;
        for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
            EntData* ent = e->GetEntity();
            if (ent == nullptr)
                continue;
            const FlagData& f = ent->Flags();
            if (f.deleteState != 0 || (f.hiddenState != 0 && f.hiddenState != 2) || f.shown == 0 ||
                !LayerVisible(ent->GetLayer()))
                continue;
            if (ent->Type() == ENT_AUXVIEW)
                drawingViews = true;
            if (f.ownerViewId == 0) {
                ModelViewScope scope(WindowView);
                ent->ComputeExtents(28);
            }
        }
        if (drawingViews)
            entlist_RefreshDrawingViewExtents();
    }
    if (globals != nullptr)
        globals->ExtentsStale = 0;
}

int32_t entlist_ClampFarPoints() {
    int32_t repaired = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        if (EntData* ent = e->GetEntity())
            repaired += ent_ClampFarPoints(ent);
    }
    if (repaired > 0) {
        const std::string message = "entlist_ClampFarPoints -- " + std::to_string(repaired) +
                                    " coordinates beyond the far limit set to 0";
        LOGGER_Warning(message.c_str(), __FILE__, __LINE__);
    }
    return repaired;
}
