// The drawing view (see auxview.h): construction, copies, moves, undo records, what it
// shows and the window geometry between its camera and its frame.
#include "modeling/cad_entities/views/auxview.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linkedit.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/views/auxview_display.h"
#include "modeling/cad_entities/views/auxview_move.h"
#include "modeling/display/view/view.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/ports/status_port.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

// Every drawing view that exists, in any list or none: auxview_FindById runs for each
// drawn entity a view owns, so it looks here rather than walking the model list.
std::vector<AuxViewClass*>& LiveViews() {
    static std::vector<AuxViewClass*> views;
    return views;
}

// The message of a regeneration whose hidden lines failed: the view keeps its curves.
constexpr uint32_t kHiddenLinesFailed = 6031;
// Scales below this count as 1 when the window is sized.
constexpr double kScaleFloor = 1e-6;

std::unique_ptr<ViewClass> cloneCamera(const ViewClass& camera, const Matrix3D& m) {
    EntData* copy = camera.Clone(m);
    auto* view = dynamic_cast<ViewClass*>(copy);
    if (view == nullptr) {
        delete copy;
        return nullptr;
    }
    view->Data().drawingViewFlag = 1;
    return std::unique_ptr<ViewClass>(view);
}

// The view's own data in the history: its settings and, when it has one, its camera's
// data, so that one undo also turns the camera back after a change of orientation.
static_assert(std::is_trivially_copyable_v<AuxViewSettings> && std::is_trivially_copyable_v<ViewData>,
              "recorded bytewise");
constexpr int32_t kSettingsBytes = static_cast<int32_t>(sizeof(AuxViewSettings));
constexpr int32_t kWithCameraBytes = kSettingsBytes + static_cast<int32_t>(sizeof(ViewData));

void RestoreSettings(EntData* entity, void* block, int32_t size) {
    AuxViewClass* view = auxview_Of(entity);
    if (view == nullptr || block == nullptr || (size != kSettingsBytes && size != kWithCameraBytes))
        return;
    std::memcpy(&view->Settings(), block, sizeof(AuxViewSettings));
    if (size == kWithCameraBytes && view->Camera() != nullptr)
        std::memcpy(&view->Camera()->Data(), static_cast<unsigned char*>(block) + kSettingsBytes,
                    sizeof(ViewData));
    // A restored view is never the active one: the active view is the application's.
    view->Settings().active = 0;
}

bool CaptureSettings(EntData* entity, std::vector<unsigned char>* out) {
    AuxViewClass* view = auxview_Of(entity);
    if (view == nullptr || out == nullptr)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&view->Settings());
    out->assign(bytes, bytes + sizeof(AuxViewSettings));
    if (view->Camera() != nullptr) {
        const auto* camera = reinterpret_cast<const unsigned char*>(&view->Camera()->Data());
        out->insert(out->end(), camera, camera + sizeof(ViewData));
    }
    return true;
}

struct Collect {
    kelList* out;
};

bool IsLiveNonView(EntData* e) {
    return e != nullptr && e->Flags().deleteState == 0 && e->Type() != ENT_AUXVIEW;
}

}  // namespace

AuxViewClass* auxview_Of(EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_AUXVIEW ? dynamic_cast<AuxViewClass*>(entity) : nullptr;
}

const AuxViewClass* auxview_Of(const EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_AUXVIEW ? dynamic_cast<const AuxViewClass*>(entity)
                                                              : nullptr;
}

AuxViewClass::AuxViewClass() {
    LiveViews().push_back(this);
    SetType(ENT_AUXVIEW);
    SetSubType(AUXVIEW_DETAIL);
}

AuxViewClass::AuxViewClass(const ViewClass& window, const Pt3D& corner0, const Pt3D& corner1) {
    LiveViews().push_back(this);
    SetType(ENT_AUXVIEW);
    SetSubType(AUXVIEW_DETAIL);
    camera_ = cloneCamera(window, Matrix3D());
    SetPtsArray({corner0, corner1});
    Pt3D c[2] = {corner0, corner1};
    window.WorldToViewPoints(2, c);
    settings_.frameMinX = c[0].x;
    settings_.frameMaxX = c[1].x;
    settings_.frameMinY = c[1].y;
    settings_.frameMaxY = c[0].y;
    if (camera_) {
        ViewData& d = camera_->Data();
        d.viewMin.x = std::min(c[0].x, c[1].x);
        d.viewMin.y = std::min(c[0].y, c[1].y);
        d.viewMax.x = std::max(c[0].x, c[1].x);
        d.viewMax.y = std::max(c[0].y, c[1].y);
    }
}

AuxViewClass::~AuxViewClass() {
    std::vector<AuxViewClass*>& views = LiveViews();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

AuxViewClass* auxview_FindById(int32_t id) {
    if (ModelList == nullptr || id == 0)
        return nullptr;
    bool elsewhere = false;
    for (AuxViewClass* view : LiveViews()) {
        if (view->GetId() != id || view->Type() != ENT_AUXVIEW)
            continue;
        if (view->OwningList() == ModelList)
            return view;
        elsewhere = true;
    }
    if (!elsewhere)
        return nullptr;
    // A view of that id held by no owning model list may still be one the model list
    // names without owning it.
    for (EntListElement* at = ModelList->GetHead(); at != nullptr; at = EntListClass::Next(at)) {
        EntData* e = at->GetEntity();
        if (e != nullptr && e->GetId() == id && e->Type() == ENT_AUXVIEW)
            return auxview_Of(e);
    }
    return nullptr;
}

void AuxViewClass::SetCamera(std::unique_ptr<ViewClass> camera) {
    camera_ = std::move(camera);
    if (camera_)
        camera_->Data().drawingViewFlag = 1;
}

void AuxViewClass::CopySettingsFrom(const AuxViewClass& other) {
    settings_ = other.settings_;
}

void AuxViewClass::SetHiddenPatternScale(double scale) {
    kelList children;
    CollectChildren(LINK_AUXVIEW_CHILD, &children);
    const int16_t hidden = pattern_HiddenPattern();
    for (int32_t i = 0; i < children.GetCount(); ++i) {
        auto* child = static_cast<EntData*>(children.GetAt(i));
        LineFont& pen = child->Pen();
        if (pen.GetPenStyle() == 0 && hidden >= 0 && pen.GetPattern() == hidden)
            pen.SetPatScale(static_cast<float>(scale));
    }
    settings_.hiddenPatternScale = scale;
}

static int AddLiveNonView(EntData* e, void* list) {
    if (IsLiveNonView(e))
        static_cast<kelList*>(list)->Add(e);
    return 1;
}

void AuxViewClass::CollectChildren(uint8_t linkType, kelList* out) {
    if (out != nullptr)
        link_ForEachChild(LinkHead(), linkType, AddLiveNonView, out);
}

void AuxViewClass::CollectParents(uint8_t linkType, kelList* out) {
    if (out != nullptr)
        link_ForEachParent(this, linkType, AddLiveNonView, out);
}

void AuxViewClass::CollectShown(kelList* out) {
    if (out == nullptr)
        return;
    CollectChildren(LINK_AUXVIEW_CHILD, out);
    CollectChildren(LINK_AUXVIEW_COPY, out);
    CollectChildren(LINK_AUXVIEW_VIEWDEPEND, out);
    kelList parents;
    CollectParents(LINK_AUXVIEW_PARENT, &parents);
    for (int32_t i = 0; i < parents.GetCount(); ++i) {
        auto* parent = static_cast<EntData*>(parents.GetAt(i));
        if (parent->Type() != ENT_SOLID)
            out->Add(parent);
    }
}

AuxViewClass* AuxViewClass::CloneAs(const Matrix3D& m, uint8_t kind) const {
    auto* copy = new (std::nothrow) AuxViewClass();
    if (copy == nullptr)
        return nullptr;
    copy->CopySettingsFrom(*this);
    copy->settings_.regenHold = 0;
    copy->settings_.active = 0;
    // The clone's camera is its own: a copy sharing this one would die with either view.
    if (camera_)
        copy->camera_ = cloneCamera(*camera_, m);
    FlagData::Duplicate(&copy->Flags(), &Flags());
    copy->Flags().selected = 0;
    if (kind != 0)
        copy->SetSubType(kind);
    if (HasPoints()) {
        std::vector<Pt3D> pts(AccessPts(ENT_PTS_START), AccessPts(ENT_PTS_START) + NumDefPts());
        Pt3D_TransformArray(static_cast<int>(pts.size()), pts.data(), m);
        copy->SetPtsArray(std::move(pts));
    }
    char name[256] = {};
    const_cast<AuxViewClass*>(this)->GetName(name, sizeof name);
    copy->SetName(name);
    if (copy->IsSubType() == AUXVIEW_MODEL) {
        EntData* parent = nullptr;
        for (int n = 1;
             link_FindParent(const_cast<AuxViewClass*>(this)->LinkHead(), LINK_AUXVIEW_PARENT, n, &parent);
             ++n) {
            if (parent != nullptr && parent->Flags().deleteState == 0)
                link_Add(parent, copy, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
        }
        copy->Regenerate(false);
    }
    return copy;
}

EntData* AuxViewClass::Clone(const Matrix3D& matrix) const {
    return CloneAs(matrix, 0);
}

int16_t AuxViewClass::Undo(int action, int32_t value) {
    return undo_SaveEntityAction(this, action, value, "modeling/cad_entities/views/auxview", [&] {
        UndoMiscCallbacks callbacks;
        callbacks.restore = RestoreSettings;
        callbacks.capture = CaptureSettings;
        std::vector<unsigned char> block;
        CaptureSettings(this, &block);
        return undo_SaveMiscData(this, block.data(), static_cast<int32_t>(block.size()), callbacks);
    });
}

void AuxViewClass::ComputeExtents(int flags) {
    // The frame's two corners alone give the extents: the points after them (a detail
    // circle, a fold line) lie on the parent view.
    if (NumDefPts() <= 2) {
        EntData::ComputeExtents(flags);
        return;
    }
    std::vector<Pt3D> all(AccessPts(ENT_PTS_START), AccessPts(ENT_PTS_START) + NumDefPts());
    SetPtsArray({all[0], all[1]});
    EntData::ComputeExtents(flags);
    SetPtsArray(std::move(all));
}

namespace {

// Whether the matrix only translates (no turn, no scale).
bool OnlyTranslates(const Matrix3D& m) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (std::abs(m.m[r][c] - (r == c ? 1.0 : 0.0)) > 1e-12)
                return false;
    return true;
}

}  // namespace

void AuxViewClass::Transform(int kind, Matrix3D matrix) {
    if (PointMarks().empty() || !HasPoints())
        kind = kind == 1 ? 2 : kind;
    if (kind == 2 && NumDefPts() >= 2 && OnlyTranslates(matrix)) {
        // A move on the sheet (a drag or a nudge of the selection): the frame and what it
        // shows go where they are taken, nothing is projected again, and the views
        // projected from this one stay lined up with it. The cutting line or detail circle
        // (points after the frame) lies in the parent's model space and stays; a selected
        // view moves on its own, and one projected from a view that is not selected slides
        // along its line only.
        std::vector<const AuxViewClass*> selected;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (const AuxViewClass* v = auxview_Of(e->GetEntity());
                v != nullptr && v != this && v->Flags().IsSelected() != 0)
                selected.push_back(v);
        auxview_MoveOnSheet(*this, Pt3D(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]), true, true,
                            selected);
        return;
    }
    if (kind == 1) {
        for (const auto& mark : PointMarks()) {
            if (Pt3D* p = AccessPts(mark.index); p != nullptr && CheckPtIndex(mark.index))
                *p += Pt3D(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        }
    } else if ((kind == 2 || kind == 3) && HasPoints()) {
        Pt3D_TransformArray(NumDefPts(), AccessPts(ENT_PTS_START), matrix);
    }
    Update();
    if (kind != 3)
        link_Propagate(0, this);
}

int AuxViewClass::Update() {
    return Regenerate(true) ? 1 : 0;
}

namespace {

std::unordered_set<const EntData*> MarkedEntities() {
    std::unordered_set<const EntData*> marked;
    for (EntListElement* at = EntListClass::GetHead(ModelList); at != nullptr; at = EntListClass::Next(at)) {
        const EntData* e = at->GetEntity();
        if (e != nullptr && e->Flags().needsRegen != 0)
            marked.insert(e);
    }
    return marked;
}

int AddChild(EntData* child, void* list) {
    static_cast<std::vector<EntData*>*>(list)->push_back(child);
    return 1;
}

// Outside a regeneration batch nothing rebuilds what a view's regeneration marks on the
// way: the rebuild of a parent (a solid opened without its body gets it now) marks every
// dependent of that parent, the view's generated curves and what hangs on them among
// them. The view has just rebuilt its curves, so their marks go; a dependent further
// down that this regeneration marked is brought up to date now and its mark goes with
// it. What was marked before stays marked.
void SettleMarksAfter(AuxViewClass& view, const std::unordered_set<const EntData*>& before) {
    std::unordered_set<const EntData*> seen{&view};
    std::vector<EntData*> stack;
    link_ForEachChild(view.LinkHead(), 255, AddChild, &stack);
    std::vector<EntData*> generated;
    link_ForEachChild(view.LinkHead(), LINK_AUXVIEW_CHILD, AddChild, &generated);
    const std::unordered_set<const EntData*> own(generated.begin(), generated.end());
    while (!stack.empty()) {
        EntData* e = stack.back();
        stack.pop_back();
        if (e == nullptr || !seen.insert(e).second || e->Flags().deleteState != 0 || e->Type() == ENT_AUXVIEW)
            continue;
        if (e->Flags().needsRegen != 0 && before.count(e) == 0) {
            if (own.count(e) != 0 || e->Update() != 0)
                e->Flags().SetNeedsRegen(0);
        }
        link_ForEachChild(e->LinkHead(), 255, AddChild, &stack);
    }
}

}  // namespace

bool AuxViewClass::Regenerate(bool photoAllowed) {
    // Inside a batch the batch rebuilds what is marked and clears the marks at its end.
    const bool batch = link_GetRegenPhase() != 0;
    const std::unordered_set<const EntData*> markedBefore =
        batch ? std::unordered_set<const EntData*>{} : MarkedEntities();
    keptLastCurves_ = false;
    settings_.drawMode = settings_.shadeMode;
    settings_.hiddenLinePass = 0;
    const bool first = RegenerationPass(false);
    settings_.drawMode = settings_.hiddenLineMode;
    settings_.hiddenLinePass = 1;
    const bool second = RegenerationPass(photoAllowed);
    settings_.hiddenLinePass = 0;
    if (!batch && first && second)
        SettleMarksAfter(*this, markedBefore);
    // Said once for the regeneration, whichever pass failed.
    if (keptLastCurves_)
        status_Port().ui_ShowStatus(0, 0, IString_Text(kHiddenLinesFailed).c_str());
    return first && second;
}

namespace {
AuxViewPhotoRenderer g_photoRenderer;
}  // namespace

AuxViewPhotoRenderer auxview_SetPhotoRenderer(AuxViewPhotoRenderer renderer) {
    AuxViewPhotoRenderer previous = std::move(g_photoRenderer);
    g_photoRenderer = std::move(renderer);
    return previous;
}

bool AuxViewClass::RenderPhoto() {
    FitFrame(false);
    SyncCamera();
    const bool made = g_photoRenderer && g_photoRenderer(*this);
    settings_.photoValid = made ? 1 : 0;
    return made;
}

bool AuxViewClass::RegenerationPass(bool photoAllowed) {
    if (!link_RegenerateParents(this)) {
        link_SetRegenPhase(0);
        return false;
    }
    if (settings_.regenHold > 0) {
        settings_.regenHold = 2.0;
        Flags().SetNeedsRegen(0);
        return true;
    }
    RefreshCopies();
    Flags().SetNeedsRegen(0);
    const bool built = auxview_BuildProjection(*this);
    if (!built)
        keptLastCurves_ = true;
    if (built) {
        ComputeExtents(17);
        if (link_GetRegenPhase() == 1) {
            link_Propagate(0, this);
            link_SetRegenPhase(0);
        }
        Flags().SetNeedsRegen(0);
        if (settings_.autoFrame != 0) {
            // Fitting may change the active view; the one active before stays active.
            AuxViewClass* active = auxview_FindById(ent_Services().ActiveDrawingViewId());
            FitFrame(false);
            if (active != nullptr && active->Settings().active == 0)
                auxview_SetActive(*active, true);
            AutoFrame();
        }
    }
    // The photo-rendered picture no longer matches the model (a print keeps it); it is
    // made again for the photo modes, and for the shaded modes while printing.
    const bool printing = auxview_DrawPort().Printing();
    if (!printing)
        settings_.photoValid = 0;
    const int16_t mode = settings_.drawMode;
    if ((photoAllowed && mode >= 17 && mode <= 19) || (printing && mode >= 2 && mode <= 6))
        RenderPhoto();
    return built;
}

void AuxViewClass::RefreshCopies() {
    EntData* copy = nullptr;
    for (int n = 1; link_FindChild(LinkHead(), LINK_AUXVIEW_COPY, n, &copy); ++n) {
        EntData* source = nullptr;
        if (copy == nullptr || !link_FindParent(copy->LinkHead(), LINK_AUXVIEW_COPY, 2, &source) ||
            source == nullptr || source->Type() != copy->Type())
            continue;
        if (copy->Type() == ENT_LINE && copy->NumDefPts() == source->NumDefPts()) {
            // A line follows its source point by point and keeps its identity.
            for (int32_t k = 0; k < source->NumDefPts(); ++k) {
                const Pt3D* p = source->AccessPts(k);
                copy->SetPts(k, p->x, p->y, p->z);
            }
            copy->Update();
            continue;
        }
        // Any other copy is made again from its source and takes over the old one's links.
        EntData* fresh = source->Clone(Matrix3D());
        if (fresh == nullptr)
            continue;
        fresh->SetLayer(copy->GetLayer(), fresh);
        link_ReplaceEntity(copy, fresh);
        fresh->Flags().ownerViewId = GetId();
        if (ModelList != nullptr)
            ModelList->Append(fresh);
        copy->Flags().SetDeleteState(ENT_TEMPORARY);
    }
}

void AuxViewClass::ScaledWindow(Pt3D* topLeft, Pt3D* bottomRight) const {
    const double s = std::abs(settings_.scale) <= kScaleFloor ? 1.0 : settings_.scale;
    const double cx = (settings_.frameMinX + settings_.frameMaxX) / 2;
    const double cy = (settings_.frameMinY + settings_.frameMaxY) / 2;
    const double hw = std::abs(settings_.frameMaxX - settings_.frameMinX) / 2 / s;
    const double hh = std::abs(settings_.frameMaxY - settings_.frameMinY) / 2 / s;
    if (topLeft != nullptr)
        *topLeft = Pt3D(cx - hw, cy + hh, 0);
    if (bottomRight != nullptr)
        *bottomRight = Pt3D(cx + hw, cy - hh, 0);
}

void AuxViewClass::SyncCamera() {
    if (!camera_)
        return;
    Pt3D w0, w1;
    ScaledWindow(&w0, &w1);
    ViewData& d = camera_->Data();
    d.viewMin.x = std::min(w0.x, w1.x);
    d.viewMax.x = std::max(w0.x, w1.x);
    d.viewMin.y = std::min(w0.y, w1.y);
    d.viewMax.y = std::max(w0.y, w1.y);
}

Pt3D AuxViewClass::WindowToSheet(const Pt3D& p) const {
    if (NumDefPts() < 2)
        return p;
    Pt3D w0, w1;
    ScaledWindow(&w0, &w1);
    const Pt3D* pts = const_cast<AuxViewClass*>(this)->AccessPts(ENT_PTS_START);
    const double ww = std::abs(w1.x - w0.x), wh = std::abs(w1.y - w0.y);
    const double sw = std::abs(pts[1].x - pts[0].x), sh = std::abs(pts[1].y - pts[0].y);
    const double x = ww > 0 ? (p.x - w0.x) / ww * sw + pts[0].x : pts[0].x;
    const double y = wh > 0 ? pts[0].y - (w0.y - p.y) / wh * sh : pts[0].y;
    return Pt3D(x, y, 0);
}
