// The hidden-line projection of drawing views (see auxview.h): the curves of the shown
// model through the view's camera, handed to the view by matched replacement.
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "modeling/acis/hidden/interactive.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curveutils/curve_convert.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkedit.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/cad_entities/views/auxview_section.h"
#include "modeling/display/view/view.h"
#include "modeling/drafting/penstyles/penstyle_list.h"
#include "modeling/hlm/d3ehl.h"

namespace {

// The flag bit of the curves a model-to-sheet view generates.
constexpr uint32_t kGeneratedCurveBit = 0x08000000u;
// The name of the pen style whose weight copies of model curves in the model's pen take.
constexpr uint32_t kThinPenStyleName = 4782;
// The solid kind that holds a feature history.
constexpr uint8_t kHistoryHolderKind = 53;
// The tolerance within which a flattened curve is replaced by a simpler one.
constexpr double kSimplifyTolerance = 0.0001;

// Whether the entity is linked to the view in any way.
bool LinkedToView(AuxViewClass& view, EntData& e) {
    bool found = false;
    struct Probe {
        EntData* wanted;
        bool* found;
    } probe{&e, &found};
    link_ForEachChild(
        view.LinkHead(), 255,
        [](EntData* other, void* p) {
            auto* wanted = static_cast<Probe*>(p);
            if (other == wanted->wanted)
                *wanted->found = true;
            return 1;
        },
        &probe);
    return found;
}

void DeleteAll(kelList& list) {
    for (int32_t i = 0; i < list.GetCount(); ++i)
        delete static_cast<EntData*>(list.GetAt(i));
    list.RemoveAll();
}

int CollectChild(EntData* child, void* list) {
    static_cast<kelList*>(list)->Add(child);
    return 1;
}

}  // namespace

int16_t auxview_BuildModelView(AuxViewClass& view) {
    AuxViewSettings& s = view.Settings();
    ViewClass* camera = view.Camera();
    kelList curves, entities;
    EntData* parent = nullptr;
    for (int n = 1; link_FindParent(view.LinkHead(), LINK_AUXVIEW_PARENT, n, &parent); ++n) {
        if (parent == nullptr || parent->Flags().deleteState != 0)
            continue;
        (ent_IsCurveType(parent->Type()) ? curves : entities).Add(parent);
    }
    kelList fresh;
    if (auxview_IsShadedMode(s.drawMode)) {
        if (entities.GetCount() > 0) {
            auxview_CopyModelForShading(view, entities, &fresh);
            auxview_ReplaceGeneratedByMatch(view, fresh);
        }
        return 1;
    }
    const bool flatten = s.hiddenLineOption != 0 && camera != nullptr && !camera->IsPerspective();
    for (int32_t i = 0; i < curves.GetCount(); ++i) {
        auto* source = static_cast<EntData*>(curves.GetAt(i));
        EntData* copy = nullptr;
        if (flatten) {
            // Model curves flattened onto the view plane: a curve that does not project
            // gives nothing.
            auto* curve = dynamic_cast<CurveClass*>(source);
            const Pt3D origin(0, 0, 0);
            const Pt3D normal = camera->ViewDirection();
            copy = curve != nullptr ? curve->ProjectToPlane(&origin, &normal, 0) : nullptr;
            if (copy != nullptr)
                copy->Pen() = source->Pen();
        } else {
            copy = source->Clone(Matrix3D());
        }
        if (copy == nullptr)
            continue;
        copy->Flags().SetBits(kGeneratedCurveBit);
        copy->SetLayer(view.GetLayer(), copy);
        auxview_PenForModelCurve(*copy, s.edgePens[0]);
        fresh.Add(copy);
    }
    int16_t r = 1;
    kelList result;
    if (s.drawMode != 0 && entities.GetCount() > 0 && camera != nullptr) {
        const int16_t perspective = camera->Data().perspectiveDistance > 0 ? 1 : 0;
        if (auxview_IsLineMode(s.drawMode)) {
            const D3ehlCamera driverCamera{camera, 1};
            r = d3ehl_ComputeHiddenLines(driverCamera, s.hiddenPatternScale, perspective, &entities, &result,
                                         s.edgePens.data());
        } else if (s.drawMode == GEI_IHL_VISIBLE_OUTPUT) {
            r = GEI_ComputeInteractiveHiddenLine(camera, s.drawMode, s.hiddenPatternScale, perspective,
                                                 &entities, &result, 0);
        }
        if (r != 0 && r != -1)
            auxview_FlattenOntoViewPlane(view, &result);
        if (r == -1)
            r = 1;
    }
    if (r == 0) {
        // The view keeps what it showed; nothing of the failed pass stays.
        DeleteAll(result);
        DeleteAll(fresh);
        return 0;
    }
    for (int32_t i = 0; i < result.GetCount(); ++i) {
        auto* curve = static_cast<EntData*>(result.GetAt(i));
        curve->Flags().SetBits(kGeneratedCurveBit);
        // The interactive hidden line's segment-pair lines are made ready to draw.
        if (s.drawMode == AUXVIEW_KERNEL_HIDDEN_LINE_MODE && curve->Type() == ENT_LINE &&
            curve->IsSubType() == 2)
            curve->Update();
        fresh.Add(curve);
    }
    if (fresh.GetCount() > 0 || entities.GetCount() > 0)
        auxview_ReplaceGeneratedByMatch(view, fresh);
    return 1;
}

// Replaces the view's generated children by the new entities. An old curve whose new
// counterpart has the same geometry stays (with the new pen) and the counterpart goes:
// its links, the dimensions on it among them, are untouched. The rest goes through the
// link graph's matched replacement: old curves without a counterpart lose their links
// (but during the hidden-line pass, when the shading pass's curves stay), new ones are
// linked to the view.
int32_t auxview_DropOutOfModelRange(const AuxViewClass& view, kelList& fresh) {
    kelList kept;
    int32_t dropped = 0;
    for (int32_t i = 0; i < fresh.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(fresh.GetAt(i));
        if (e->ModelValuesInRange()) {
            kept.Add(e);
            continue;
        }
        ++dropped;
        delete e;
    }
    if (dropped == 0)
        return 0;
    fresh.RemoveAll();
    for (int32_t i = 0; i < kept.GetCount(); ++i)
        fresh.Add(kept.GetAt(i));
    const std::string message = "The drawing view " + std::to_string(view.GetId()) + " leaves out " +
                                std::to_string(dropped) +
                                " of the curves its projection made: they lie beyond the model's range.";
    LOGGER_Error(message.c_str(), __FILE__, __LINE__);
    return dropped;
}

void auxview_ReplaceGeneratedByMatch(AuxViewClass& view, kelList& fresh) {
    auxview_DropOutOfModelRange(view, fresh);
    kelList old;
    link_ForEachChild(view.LinkHead(), LINK_AUXVIEW_CHILD, CollectChild, &old);
    for (int32_t i = 0; i < fresh.GetCount(); ++i)
        static_cast<EntData*>(fresh.GetAt(i))->Flags().currentPoint = 0;
    kelList oldLeft, freshLeft;
    std::vector<EntData*> kept;
    for (int32_t i = 0; i < old.GetCount(); ++i) {
        auto* o = static_cast<EntData*>(old.GetAt(i));
        EntData* match = auxview_FindCounterpart(*o, fresh);
        if (match == nullptr) {
            oldLeft.Add(o);
            continue;
        }
        match->Flags().currentPoint = 1;
        o->Pen() = match->Pen();
        o->Flags().SetBits(match->Flags().flags & kGeneratedCurveBit);
        o->Flags().ownerViewId = view.GetId();
        kept.push_back(match);
    }
    for (int32_t i = 0; i < fresh.GetCount(); ++i) {
        auto* f = static_cast<EntData*>(fresh.GetAt(i));
        if (f->Flags().currentPoint == 0)
            freshLeft.Add(f);
    }
    for (EntData* duplicate : kept)
        delete duplicate;
    // The link graph's replacement matches curves only: an old entity of another kind (a
    // shaded copy of a solid) goes here, unless the hidden-line pass keeps the shading
    // pass's entities.
    if (view.Settings().hiddenLinePass == 0) {
        for (int32_t i = 0; i < oldLeft.GetCount(); ++i) {
            auto* o = static_cast<EntData*>(oldLeft.GetAt(i));
            if (link_Services().IsCurve(*o))
                continue;
            link_RemoveAll(o, 0, 0);
            o->Flags().SetDeleteState(ENT_TEMPORARY);
        }
    }
    link_ReplaceCurves(&oldLeft, &freshLeft, &view, 2, LINK_AUXVIEW_CHILD);
    for (int32_t i = 0; i < freshLeft.GetCount(); ++i)
        static_cast<EntData*>(freshLeft.GetAt(i))->Flags().ownerViewId = view.GetId();
    auxview_LinkViewDimensions(view);
}

// Clones of the shown solids for the camera to shade.
void auxview_CopyModelForShading(AuxViewClass& view, kelList& entities, kelList* fresh) {
    for (int32_t i = 0; i < entities.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(entities.GetAt(i));
        if (e->Type() == ENT_SOLID && e->IsSubType() == kHistoryHolderKind) {
            // A feature history's holder shows as the solid its history ends in.
            EntData* history = nullptr;
            EntData* owner = nullptr;
            if (link_FindParent(e->LinkHead(), LINK_SOLID_HISTORY, 1, &history) && history != nullptr)
                owner = link_Services().Solid_FindFeatureOwner(history, false, false);
            if (owner != nullptr)
                e = owner;
            else
                LOGGER_Error("error", nullptr, -1);
        }
        EntData* copy = e->Clone(Matrix3D());
        if (copy == nullptr)
            continue;
        EntData::CopyAttributes(e, copy);
        copy->SetLayer(view.GetLayer(), copy);
        copy->Flags().hiddenState = 0;
        copy->Flags().ownerViewId = view.GetId();
        fresh->Add(copy);
    }
}

void auxview_PenForModelCurve(EntData& curve, uint8_t penByte) {
    if (penByte != 255) {
        if (penByte != 0)
            curve.Pen().ApplyPenStyle(penByte);
        return;
    }
    // The model's pen, drawn with the weight of the thin pen style when there is one.
    const PenStyleList* styles = penstyle_List();
    if (styles == nullptr)
        return;
    const std::string name = IString_Text(kThinPenStyleName);
    if (name.empty())
        return;
    const uint8_t thin = styles->FindByName(name.c_str());
    if (const PenStyle* style = thin != 0 ? styles->Get(thin) : nullptr)
        curve.Pen().SetWeight(style->weight);
}

void auxview_LinkViewDimensions(AuxViewClass& view) {
    if (ModelList == nullptr)
        return;
    for (EntListElement* at = ModelList->GetHead(); at != nullptr; at = EntListClass::Next(at)) {
        EntData* e = at->GetEntity();
        if (e == nullptr || e->Type() != ENT_DIMENSION || e->Flags().deleteState != 0 ||
            e->Flags().ownerViewId != view.GetId() || LinkedToView(view, *e))
            continue;
        link_Add(&view, e, LINK_AUXVIEW_VIEWDEPEND, 0, LINK_STATE_NORMAL);
        e->Pen().SetColor(Color8(255, 0, 0));
    }
}

void auxview_FlattenOntoViewPlane(const AuxViewClass& view, kelList* curves) {
    const ViewClass* camera = view.Camera();
    const AuxViewSettings& s = view.Settings();
    if (curves == nullptr || camera == nullptr || s.hiddenLineOption == 0 || camera->IsPerspective())
        return;
    const Pt3D origin(0, 0, 0);
    const Pt3D normal = camera->ViewDirection();
    kelList flat;
    for (int32_t i = 0; i < curves->GetCount(); ++i) {
        auto* e = static_cast<EntData*>(curves->GetAt(i));
        auto* curve = dynamic_cast<CurveClass*>(e);
        EntData* projected = curve != nullptr ? curve->ProjectToPlane(&origin, &normal, 0) : nullptr;
        if (projected != nullptr) {
            // The projection stands in for the driver's curve: its pen, flags and edge.
            projected->Pen() = e->Pen();
            projected->Flags().SetBits(e->Flags().flags);
            if (auto* c = dynamic_cast<CurveClass*>(projected); c != nullptr && curve != nullptr)
                c->SetEdgeId(curve->EdgeId());
        }
        delete e;
        if (projected == nullptr)
            continue;
        if (s.hiddenLineParameter != 0) {
            EntData* simpler = nullptr;
            if (curve_Simplify(projected, &simpler, kSimplifyTolerance) == 1 && simpler != nullptr) {
                auto* from = dynamic_cast<CurveClass*>(projected);
                if (auto* c = dynamic_cast<CurveClass*>(simpler); c != nullptr && from != nullptr)
                    c->SetEdgeId(from->EdgeId());
                simpler->Flags().SetBits(projected->Flags().flags);
                delete projected;
                projected = simpler;
            }
        }
        flat.Add(projected);
    }
    curves->RemoveAll();
    for (int32_t i = 0; i < flat.GetCount(); ++i)
        curves->Add(flat.GetAt(i));
}

AuxViewClass* auxview_ParentView(AuxViewClass& view) {
    EntData* parent = nullptr;
    for (int n = 1; link_FindParent(view.LinkHead(), LINK_AUXVIEW_PARENT, n, &parent); ++n) {
        if (parent != nullptr && parent != &view && parent->Flags().deleteState == 0) {
            if (AuxViewClass* v = auxview_Of(parent))
                return v;
        }
    }
    return nullptr;
}

EntData* auxview_ViewMark(AuxViewClass& view) {
    EntData* mark = nullptr;
    if (link_FindParent(view.LinkHead(), LINK_AUXVIEW_DIMENSION, 1, &mark) && mark != nullptr &&
        mark->Flags().deleteState == 0)
        return mark;
    return nullptr;
}

namespace {

// The candidates of a new generation by edge id, made once per generation: a rebuild
// asks for the counterpart of every old curve against the same new list.
struct CounterpartIndex {
    const kelList* list = nullptr;
    int32_t count = 0;
    const void* first = nullptr;
    const void* last = nullptr;
    std::unordered_map<int32_t, std::vector<int32_t>> byEdge;

    const std::vector<int32_t>& Candidates(kelList& fresh, int32_t edgeId) {
        const int32_t n = fresh.GetCount();
        const void* head = n > 0 ? fresh.GetAt(0) : nullptr;
        const void* tail = n > 0 ? fresh.GetAt(n - 1) : nullptr;
        if (list != &fresh || count != n || first != head || last != tail) {
            list = &fresh;
            count = n;
            first = head;
            last = tail;
            byEdge.clear();
            for (int32_t i = 0; i < n; ++i) {
                auto* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(fresh.GetAt(i)));
                byEdge[curve != nullptr ? curve->EdgeId() : 0].push_back(i);
            }
        }
        static const std::vector<int32_t> none;
        const auto found = byEdge.find(edgeId);
        return found != byEdge.end() ? found->second : none;
    }
};

bool SamePoints(EntData& a, EntData& b) {
    constexpr double kSamePoint = 1e-9;
    if (a.Type() != b.Type() || a.NumDefPts() != b.NumDefPts())
        return false;
    for (int32_t k = 0; k < a.NumDefPts(); ++k) {
        const Pt3D* p = a.AccessPts(k);
        const Pt3D* q = b.AccessPts(k);
        if (p == nullptr || q == nullptr || std::abs(p->x - q->x) > kSamePoint ||
            std::abs(p->y - q->y) > kSamePoint || std::abs(p->z - q->z) > kSamePoint)
            return false;
    }
    return true;
}

}  // namespace

EntData* auxview_FindCounterpart(EntData& old, kelList& fresh) {
    static CounterpartIndex index;
    // Only curves are matched by their geometry: a shaded copy of a solid carries its
    // shape in its body, so a new copy always replaces the old one.
    auto* oldCurve = dynamic_cast<CurveClass*>(&old);
    if (oldCurve == nullptr)
        return nullptr;
    for (int32_t i : index.Candidates(fresh, oldCurve->EdgeId())) {
        auto* candidate = static_cast<EntData*>(fresh.GetAt(i));
        // A new curve already taken by another old one is marked by its current point.
        if (candidate != nullptr && candidate->Flags().currentPoint == 0 && SamePoints(old, *candidate))
            return candidate;
    }
    return nullptr;
}

namespace {
int64_t g_projections = 0;
}  // namespace

int64_t auxview_ProjectionCount() {
    return g_projections;
}

bool auxview_BuildProjection(AuxViewClass& view) {
    ++g_projections;
    switch (view.IsSubType()) {
        case AUXVIEW_MODEL:
            return auxview_BuildModelView(view) != 0;
        case AUXVIEW_AUXILIARY:
            auxview_BuildAuxiliaryView(view);
            return true;
        case AUXVIEW_DETAIL:
            auxview_BuildDetailView(view);
            return true;
        case AUXVIEW_SECTION:
        case AUXVIEW_ALIGNED_SECTION:
            // A hidden-line pass in a mode that draws no lines builds nothing, so that the
            // shading pass's curves are not made a second time.
            if (view.Settings().hiddenLinePass != 0 && !auxview_IsLineMode(view.Settings().drawMode) &&
                !auxview_IsShadedMode(view.Settings().drawMode) &&
                view.Settings().drawMode != AUXVIEW_KERNEL_HIDDEN_LINE_MODE)
                return true;
            if (view.IsSubType() == AUXVIEW_SECTION)
                auxview_BuildSectionView(view);
            else
                auxview_BuildAlignedSectionView(view);
            return true;
        default:
            return true;
    }
}
