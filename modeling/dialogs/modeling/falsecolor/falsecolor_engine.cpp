// The false-colour engine (see falsecolor_engine.h).
#include "modeling/dialogs/modeling/falsecolor/falsecolor_engine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "modeling/acis/surfaces/face_query.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/redraw/shaded.h"
#include "modeling/display/render_modes/analysis_display.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_record.h"
#include "modeling/display/window/window_table.h"

namespace {

// Ends of a range compare as different from this distance on.
constexpr double kRangeChange = 1e-8;
// A range narrower than this paints everything in the middle colour.
constexpr double kFlatRange = 1e-6;

// Written as a negated comparison so that a NaN end counts as different.
bool Differ(double a, double b) {
    return !(std::fabs(a - b) < kRangeChange);
}

// Null for a null entity and for types other than solid and surface, so the callers' single null
// test covers all these cases.
KernelBodyHolder* HolderOf(EntData* entity) {
    if (entity == nullptr || (entity->Type() != ENT_SOLID && entity->Type() != ENT_ASURF))
        return nullptr;
    return dynamic_cast<KernelBodyHolder*>(entity);
}

bool LiveAndShown(EntData* entity) {
    return entity != nullptr && entity->Flags().DeleteState() == 0 && entity->IsVisible();
}

// Three bytes per vertex: vertex 2 fills bytes 6, 7 and 8. There is no bounds check, so callers
// first compare the array's size with three times the vertex count.
void PutColor(std::vector<uint8_t>& colors, int32_t i, const Color8& c) {
    colors[3 * i] = c.red;
    colors[3 * i + 1] = c.green;
    colors[3 * i + 2] = c.blue;
}

}  // namespace

namespace {

FaceListClass* FacetsOf(EntData* entity) {
    KernelBodyHolder* holder = HolderOf(entity);
    if (holder == nullptr)
        return nullptr;
    // The facets are brought up to date before the list is fetched, so the counts and arrays read
    // from it describe the current shape.
    render_EnsureFacets(*entity);
    return holder->FacetList(false);
}

}  // namespace

// Fills the mesh with counts and arrays. The result is usable only on true; on false *mesh may be
// untouched, reset or partly filled.
bool falsecolor_Mesh(EntData* entity, FalseColorMesh* mesh) {
    FaceListClass* list = mesh != nullptr ? FacetsOf(entity) : nullptr;
    if (list == nullptr)
        return false;
    *mesh = FalseColorMesh{};
    list->GetFacetMesh(&mesh->vertexCount, &mesh->facetCount, &mesh->normalCount, &mesh->vertices,
                       &mesh->normals, &mesh->facets);
    // The facet indices are checked against the counts before anyone uses them to reach into the
    // vertex and normal arrays.
    return mesh->facetCount > 0 && mesh->vertexCount > 0 && mesh->vertices != nullptr &&
           render_FacetsFit(mesh->facets, mesh->facetCount, mesh->vertexCount, mesh->normalCount);
}

// Asks for the counts alone, so the array pointers stay unset. falsecolor_EnsureCurvatures
// recognises such a mesh by its null vertices.
bool falsecolor_MeshCounts(EntData* entity, FalseColorMesh* mesh) {
    FaceListClass* list = mesh != nullptr ? FacetsOf(entity) : nullptr;
    if (list == nullptr)
        return false;
    *mesh = FalseColorMesh{};
    list->GetFacetMesh(&mesh->vertexCount, &mesh->facetCount, &mesh->normalCount, nullptr, nullptr, nullptr);
    return mesh->facetCount > 0 && mesh->vertexCount > 0;
}

// Points into the entity's own record, so it must not be kept longer than the entity.
FacetAnalysis* falsecolor_Analysis(EntData* entity) {
    KernelBodyHolder* holder = HolderOf(entity);
    return holder != nullptr ? &holder->facetDisplay.analysis : nullptr;
}

// Keeps two curvatures per vertex, k1 at 2 * i and k2 at 2 * i + 1, and computes them only when
// the kept array does not fit. The fit is judged by the vertex count and the array size alone.
void falsecolor_EnsureCurvatures(EntData* entity, const FalseColorMesh& mesh) {
    FacetAnalysis* a = falsecolor_Analysis(entity);
    if (a == nullptr || mesh.vertexCount <= 0)
        return;
    const size_t n = static_cast<size_t>(mesh.vertexCount);
    if (a->vertexCount == mesh.vertexCount && a->values.size() == 2 * n)
        return;
    // Only the counts came: the vertices are fetched now that they are needed.
    FalseColorMesh full = mesh;
    // Gives up if the fetched mesh has another vertex count than the caller's, because the caller
    // sizes its arrays by its own count.
    if (full.vertices == nullptr && (!falsecolor_Mesh(entity, &full) || full.vertexCount != mesh.vertexCount))
        return;
    // Both colour arrays were made from the old mesh. Emptying them makes the PrepareEntity
    // methods allocate them anew.
    a->curvatureColors.clear();
    a->draftColors.clear();
    // The array must have its full size before the call, which writes through a plain pointer.
    a->values.assign(2 * n, 0.0);
    a->vertexCount = mesh.vertexCount;
    GEI_CurvatureAtPoints(entity, full.vertexCount, full.vertices, full.facetCount, full.facets,
                          a->values.data());
}

// ---- the engine ----

FalseColorEngine::FalseColorEngine(int rows, bool reversed, std::vector<EntData*> entities,
                                   AnalysisDisplay* settings)
    : entities_(std::move(entities)), settings_(settings) {
    // At least one row, so the palette and the histogram are never empty and band 0 always exists.
    rows = std::max(rows, 1);
    palette_.resize(static_cast<size_t>(rows));
    histogram_.assign(static_cast<size_t>(rows), 0);
    BuildPalette(reversed);
    if (settings_ != nullptr)
        ownObjectsOnly_ = settings_->checkFlag;
}

// Builds four ramps: blue to cyan, to green, to yellow, to red. Reversed fills the same colours
// from the other end, so red stands at the minimum.
void FalseColorEngine::BuildPalette(bool reversed) {
    const int h = Rows();
    int k = 0;
    for (int q = 0; q < 4; ++q) {
        // The first h % 4 ramps get one extra band, so the four add up to exactly h: 10 rows split
        // into 3, 3, 2 and 2. With fewer than four rows some ramps have n = 0 and their loop never
        // reaches the division by n.
        const int n = h / 4 + (q < h % 4 ? 1 : 0);
        for (int i = 0; i < n; ++i, ++k) {
            // Stops short of 255, giving 0, 85 and 170 for n = 3. The next ramp starts with the
            // full value, so no colour appears twice at the joint.
            const int t = i * 255 / n;
            Color8 c;
            switch (q) {
                case 0:
                    c = Color8(0, static_cast<uint8_t>(t), 255);
                    break;
                case 1:
                    c = Color8(0, 255, static_cast<uint8_t>(255 - t));
                    break;
                case 2:
                    c = Color8(static_cast<uint8_t>(t), 255, 0);
                    break;
                default:
                    c = Color8(255, static_cast<uint8_t>(255 - t), 0);
                    break;
            }
            palette_[static_cast<size_t>(reversed ? h - 1 - k : k)] = c;
        }
    }
}

// Maps a value to a band from 0 at the minimum to Rows() - 1 at the maximum, clamping values
// outside. With 101 rows and a range of 0 to 10, the value 2.5 gives 100 * 2.5 / 10 = band 25. A
// NaN value fails both comparisons and lands in band 0.
int FalseColorEngine::Band(double value, double min, double max) const {
    const int last = Rows() - 1;
    // The middle band also catches a NaN range, and the early return keeps the division below away
    // from a width near zero.
    if (!(std::fabs(max - min) >= kFlatRange))
        return last / 2;
    if (value >= max)
        return last;
    if (value > min)
        return std::clamp(static_cast<int>(last * (value - min) / (max - min)), 0, last);
    return 0;
}

// Counts the vertex as a side effect, so it has to be called once per vertex in each recolouring,
// after ApplyRange has cleared the histogram.
Color8 FalseColorEngine::ValueColor(double value, double min, double max) {
    const int band = Band(value, min, max);
    const int last = Rows() - 1;
    const uint32_t count = ++histogram_[static_cast<size_t>(band)];
    // The end bands gather every clamped value: they never set the histogram's scale.
    if (count > peak_ && band != 0 && band != last)
        peak_ = count;
    // A highlighted band is painted black but still counted, so its histogram line remains.
    return band == highlighted_ ? Color8(0, 0, 0) : palette_[static_cast<size_t>(band)];
}

// Collects the model's live, visible entities that have this plot switched on. With own objects
// only, or without a model, the list is empty and Targets falls back to the engine's own entities.
std::vector<EntData*> FalseColorEngine::CollectPlotted() {
    std::vector<EntData*> out;
    if (ownObjectsOnly_ || ModelList == nullptr)
        return out;
    for (EntListElement* el = ModelList->GetHead(); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (LiveAndShown(e) && HolderOf(e) != nullptr && IsPlotted(e))
            out.push_back(e);
    }
    return out;
}

// Chooses the entities to work on; allPlotted asks for the whole model even when the user limited
// the plot to its own objects. If nothing in the model is plotted, the engine's own entities are
// used.
std::vector<EntData*> FalseColorEngine::Targets(bool allPlotted) {
    std::vector<EntData*> plotted;
    if (allPlotted && ownObjectsOnly_) {
        // CollectPlotted returns an empty list while the flag is set, so it is lifted for this one
        // call and then restored.
        ownObjectsOnly_ = false;
        plotted = CollectPlotted();
        ownObjectsOnly_ = true;
    } else {
        plotted = CollectPlotted();
    }
    return plotted.empty() ? entities_ : plotted;
}

void FalseColorEngine::ComputeRange(double* min, double* max) {
    *min = FALSECOLOR_NO_MIN;
    *max = FALSECOLOR_NO_MAX;
    double storedMin = FALSECOLOR_NO_MIN, storedMax = FALSECOLOR_NO_MAX;
    GetStoredRange(&storedMin, &storedMax);
    // A stored range takes precedence. Otherwise min and max keep their inverted start values, so
    // the first value gathered replaces both.
    const bool fromData = !HasRange(storedMin, storedMax);
    if (!fromData) {
        *min = storedMin;
        *max = storedMax;
    }
    for (EntData* e : Targets(false)) {
        // The counts are enough while the entity's arrays fit them: the range
        // comes from the kept values, without merging the facets again.
        FalseColorMesh mesh;
        if (!LiveAndShown(e) || !falsecolor_MeshCounts(e, &mesh))
            continue;
        // Has to come before AccumulateRange, which reads the values this step computes.
        PrepareEntity(mesh, e);
        if (fromData)
            if (const FacetAnalysis* a = falsecolor_Analysis(e))
                AccumulateRange(min, max, *a);
    }
}

// Recolours the targets for a range and rebuilds the histogram with them. An inverted or NaN range
// is refused and leaves colours and histogram as they were.
void FalseColorEngine::ApplyRange(double min, double max) {
    if (!(max >= min))
        return;
    std::fill(histogram_.begin(), histogram_.end(), 0u);
    peak_ = 0.0;
    // With a redraw coming every plotted entity of the model is recoloured.
    for (EntData* e : Targets(redrawPending_))
        if (LiveAndShown(e))
            ColorEntity(e, min, max);
    ++recolorings_;
}

// Compares the computed range with the one last computed, not with the user's. If the model gives
// -2 to 5 and the user types a maximum of 3, the next call again finds 5 equal to shownMax_ and
// leaves the 3 in force. Only a change in the computed range replaces the user's range.
bool FalseColorEngine::Update(bool redraw) {
    double min = 0.0, max = 0.0;
    ComputeRange(&min, &max);
    bool changed = false;
    if (Differ(min, shownMin_) || Differ(max, shownMax_)) {
        // Set before ApplyRange, which reads it to decide whether all plotted entities are
        // recoloured.
        redrawPending_ = redraw;
        shownMin_ = min;
        shownMax_ = max;
        userMin_ = min;
        userMax_ = max;
        ApplyRange(min, max);
        changed = true;
    }
    // Typing, narrowing and highlighting only set the pending flag, so several of them between two
    // updates share one redraw here.
    if (redrawPending_ && redraw)
        RedrawDrawing();
    redrawPending_ = false;
    return changed;
}

void FalseColorEngine::RedrawDrawing() {
    if (globals == nullptr || globals->CurDrawWindow < 0)
        return;
    // The view is read only after the activation, so the redraw uses the view that is current
    // then.
    win_ActivateWindow(globals->CurDrawWindow, 0);
    if (gCurView != nullptr && gRenderOptions != nullptr)
        view_Redraw(gCurView, gRenderOptions->staticMode, 1, 1, nullptr);
}

// A maximum equal to the minimum is allowed and paints everything in the middle colour. True means
// the value was accepted, even when it was too close to the old one to recolour.
bool FalseColorEngine::TypeMaximum(double value) {
    if (!std::isfinite(value) || value < userMin_)
        return false;
    if (Differ(value, userMax_)) {
        userMax_ = value;
        ApplyRange(userMin_, userMax_);
        redrawPending_ = true;
    }
    return true;
}

// The mirror of TypeMaximum: the minimum may reach the maximum but not pass it.
bool FalseColorEngine::TypeMinimum(double value) {
    if (!std::isfinite(value) || value > userMax_)
        return false;
    if (Differ(value, userMin_)) {
        userMin_ = value;
        ApplyRange(userMin_, userMax_);
        redrawPending_ = true;
    }
    return true;
}

bool FalseColorEngine::NarrowAt(int row) {
    const int h = Rows();
    // Before any range exists the ends are the "no range" pair: narrowing
    // them would store garbage as the window's range.
    if (row < 0 || row >= h || !HasRange(userMin_, userMax_) || userMax_ < userMin_)
        return false;
    // The value at the clicked row becomes the nearer end of the range. With 100 rows and a range
    // of 0 to 10, row 19 gives g = 20 and lowers the maximum by 20 * 10 / 100 to 8. Row 79 gives g
    // = 80 and raises the minimum by 20 * 10 / 100 to 2.
    const int g = row + 1;
    const double d = userMax_ - userMin_;
    if (h / 2 > g)
        userMax_ -= g * d / h;
    else
        userMin_ += (h - g) * d / h;
    ApplyRange(userMin_, userMax_);
    redrawPending_ = true;
    return true;
}

// Turns the row into a band counted from the bottom; a row outside the bar gives -1, no highlight.
// The black is part of the vertex colours, so a new band needs a full recolouring, while the same
// band again changes nothing.
void FalseColorEngine::HighlightRow(int row) {
    const int band = row >= 0 && row < Rows() ? Rows() - 1 - row : -1;
    if (band == highlighted_)
        return;
    highlighted_ = band;
    ApplyRange(userMin_, userMax_);
    redrawPending_ = true;
}

// The stored range goes first, so that Update computes from the data. Forgetting the shown range
// as well makes Update see a change and recolour even if the result equals the old range.
void FalseColorEngine::Reset(bool allQuantities) {
    SetStoredRange(FALSECOLOR_NO_MIN, FALSECOLOR_NO_MAX, allQuantities);
    ForgetRanges();
    Update(true);
}

void FalseColorEngine::ForgetRanges() {
    userMin_ = shownMin_ = FALSECOLOR_NO_MIN;
    userMax_ = shownMax_ = FALSECOLOR_NO_MAX;
}

// ---- the curvature plot ----

double falsecolor_CurvatureValue(int quantity, double k1, double k2, double fallback) {
    // For k1 = 0.5 and k2 = -0.1 the product is -0.05 and the mean 0.2.
    switch (quantity) {
        case 0:
            return k1 * k2;
        case 1:
            return (k1 + k2) / 2.0;
        case 2:
            return k1;
        case 3:
            return k2;
        default:
            return fallback;
    }
}

// The clamp keeps an out-of-range quantity from the window's settings away from the ranges stored
// per quantity.
CurvaturePlotEngine::CurvaturePlotEngine(int rows, std::vector<EntData*> entities, AnalysisDisplay* settings,
                                         int quantity)
    : FalseColorEngine(rows, false, std::move(entities), settings), quantity_(std::clamp(quantity, 0, 3)) {}

// Zeroes the colours only when their size does not fit the mesh; colours that fit stay until
// ColorEntity replaces them.
void CurvaturePlotEngine::PrepareEntity(const FalseColorMesh& mesh, EntData* entity) {
    falsecolor_EnsureCurvatures(entity, mesh);
    FacetAnalysis* a = falsecolor_Analysis(entity);
    if (a != nullptr && a->curvatureColors.size() != 3 * static_cast<size_t>(mesh.vertexCount))
        a->curvatureColors.assign(3 * static_cast<size_t>(mesh.vertexCount), 0);
}

// Reads no further than the values actually present, so missing curvatures add nothing.
void CurvaturePlotEngine::AccumulateRange(double* min, double* max, const FacetAnalysis& a) {
    const size_t n = std::min(static_cast<size_t>(std::max(a.vertexCount, 0)), a.values.size() / 2);
    for (size_t i = 0; i < n; ++i) {
        const double v = falsecolor_CurvatureValue(quantity_, a.values[2 * i], a.values[2 * i + 1], 0.0);
        // Two separate tests, because the first value has to set both ends. A NaN fails both, and
        // values at or beyond the start values are left out.
        if (v > *max && v < FALSECOLOR_NO_MIN)
            *max = v;
        if (v < *min && v > FALSECOLOR_NO_MAX)
            *min = v;
    }
}

void CurvaturePlotEngine::GetStoredRange(double* min, double* max) {
    *min = FALSECOLOR_NO_MIN;
    *max = FALSECOLOR_NO_MAX;
    if (Settings() != nullptr)
        analysis_GetRange(*Settings(), quantity_, min, max);
}

void CurvaturePlotEngine::SetStoredRange(double min, double max, bool allQuantities) {
    if (Settings() == nullptr)
        return;
    if (!allQuantities) {
        analysis_SetRange(Settings(), quantity_, min, max);
        return;
    }
    // Covers the four curvature quantities only.
    for (int q = 0; q < 4; ++q)
        analysis_SetRange(Settings(), q, min, max);
}

bool CurvaturePlotEngine::IsPlotted(EntData* entity) {
    const FacetAnalysis* a = falsecolor_Analysis(entity);
    return a != nullptr && a->showCurvature;
}

void CurvaturePlotEngine::ColorEntity(EntData* entity, double min, double max) {
    FalseColorMesh mesh;
    if (!falsecolor_Mesh(entity, &mesh) || mesh.normalCount < 1)
        return;
    // Needed again here: with a redraw pending, ApplyRange may reach entities that ComputeRange
    // did not visit.
    PrepareEntity(mesh, entity);
    FacetAnalysis* a = falsecolor_Analysis(entity);
    const size_t n = static_cast<size_t>(mesh.vertexCount);
    // If the curvatures could not be fitted to this mesh the entity keeps its colours, since the
    // loop below relies on these sizes.
    if (a == nullptr || a->values.size() != 2 * n || a->curvatureColors.size() != 3 * n)
        return;
    for (size_t i = 0; i < n; ++i) {
        const double v =
            falsecolor_CurvatureValue(quantity_, a->values[2 * i], a->values[2 * i + 1], (min + max) / 2.0);
        PutColor(a->curvatureColors, static_cast<int32_t>(i), ValueColor(v, min, max));
    }
}

// Stores the range of the quantity being left, then shows the new one. An unreadable end arrives
// as NAN and is taken from the stored range.
void CurvaturePlotEngine::SwitchQuantity(int quantity, double typedMin, double typedMax) {
    quantity = std::clamp(quantity, 0, 3);
    if (Settings() != nullptr) {
        double storedMin = FALSECOLOR_NO_MIN, storedMax = FALSECOLOR_NO_MAX;
        analysis_GetRange(*Settings(), quantity_, &storedMin, &storedMax);
        double min = std::isfinite(typedMin) ? typedMin : storedMin;
        double max = std::isfinite(typedMax) ? typedMax : storedMax;
        // A typed end may not match a stored one: a minimum of 3 with no stored maximum gives an
        // inverted pair, and then the stored pair is kept as a whole.
        if (min > max) {
            min = storedMin;
            max = storedMax;
        }
        analysis_SetRange(Settings(), quantity_, min, max);
    }
    // Changed only after the old quantity's range has been stored, and before Update, which looks
    // up the range by this number.
    quantity_ = quantity;
    ForgetRanges();
    Update(true);
}

// ---- the draft-angle plot ----

double falsecolor_DraftAngle(const float normal[3], const float pull[3]) {
    // Gives the angle between the face and the pull direction in degrees, for unit vectors: a wall
    // along the pull has a dot product of 0 and gives 0, a dot of 0.5 gives 30, and a face looking
    // along the pull gives 90, or -90 when it looks the other way. The clamp matters because
    // rounding can push the dot just past 1, where acos returns NaN.
    const float dot = normal[0] * pull[0] + normal[1] * pull[1] + normal[2] * pull[2];
    return 90.0 - std::acos(std::clamp(static_cast<double>(dot), -1.0, 1.0)) * 57.29577951308232;
}

DraftAnglePlotEngine::DraftAnglePlotEngine(int rows, std::vector<EntData*> entities,
                                           AnalysisDisplay* settings, const double pull[3])
    : FalseColorEngine(rows, true, std::move(entities), settings),
      pull_{static_cast<float>(pull[0]), static_cast<float>(pull[1]), static_cast<float>(pull[2])} {}

// The curvature step is also what empties draftColors when the vertex count changes, so it comes
// first here too.
void DraftAnglePlotEngine::PrepareEntity(const FalseColorMesh& mesh, EntData* entity) {
    falsecolor_EnsureCurvatures(entity, mesh);
    FacetAnalysis* a = falsecolor_Analysis(entity);
    if (a != nullptr && a->draftColors.size() != 3 * static_cast<size_t>(mesh.vertexCount))
        a->draftColors.assign(3 * static_cast<size_t>(mesh.vertexCount), 0);
}

// Ignores the data and sets the same range for each entity. It runs only for an entity that has a
// mesh; without one the range stays inverted and ApplyRange does nothing.
void DraftAnglePlotEngine::AccumulateRange(double* min, double* max, const FacetAnalysis&) {
    // Only the nearly vertical walls show a gradient; the rest takes an end colour.
    *min = -1.0;
    *max = 1.0;
}

// Leaves the ends alone without settings; ComputeRange has already set them to the no-range pair.
void DraftAnglePlotEngine::GetStoredRange(double* min, double* max) {
    if (Settings() != nullptr)
        analysis_GetRange(*Settings(), FALSECOLOR_DRAFT_INDEX, min, max);
}

// There is a single draft range, so the choice between one and all quantities does not matter.
void DraftAnglePlotEngine::SetStoredRange(double min, double max, bool) {
    if (Settings() != nullptr)
        analysis_SetRange(Settings(), FALSECOLOR_DRAFT_INDEX, min, max);
}

bool DraftAnglePlotEngine::IsPlotted(EntData* entity) {
    const FacetAnalysis* a = falsecolor_Analysis(entity);
    return a != nullptr && a->showDraft;
}

void DraftAnglePlotEngine::ColorEntity(EntData* entity, double min, double max) {
    FalseColorMesh mesh;
    // Normals are matched to vertices by index, so there must be exactly one per vertex.
    if (!falsecolor_Mesh(entity, &mesh) || mesh.normals == nullptr || mesh.vertexCount != mesh.normalCount)
        return;
    PrepareEntity(mesh, entity);
    FacetAnalysis* a = falsecolor_Analysis(entity);
    const size_t n = static_cast<size_t>(mesh.vertexCount);
    if (a == nullptr || a->draftColors.size() != 3 * n)
        return;
    for (size_t i = 0; i < n; ++i) {
        const float normal[3] = {static_cast<float>(mesh.normals[i].x), static_cast<float>(mesh.normals[i].y),
                                 static_cast<float>(mesh.normals[i].z)};
        PutColor(a->draftColors, static_cast<int32_t>(i),
                 ValueColor(falsecolor_DraftAngle(normal, pull_), min, max));
    }
}

// ---- the drawing's own use ----

AnalysisDisplay* falsecolor_WindowSettings() {
    // Points into the window's record, so engines only borrow it; null when there is no current
    // window.
    TableWindowRecord* record = nullptr;
    return win_GetCurrentWindow(&record) && record != nullptr ? &record->analysis : nullptr;
}

// Colours entities without a legend, using a temporary engine with the legend's row count, so the
// bands match those of the dialog.
void falsecolor_ComputeColors(const std::vector<EntData*>& entities, bool draftAngle) {
    AnalysisDisplay* settings = falsecolor_WindowSettings();
    if (draftAngle) {
        Pt3D n(0, 0, 1);
        if (ActivePlane != nullptr)
            n = ActivePlane->GetNormal();
        const double pull[3] = {n.x, n.y, n.z};
        DraftAnglePlotEngine engine(falsecolor_LegendRows(true), entities, settings, pull);
        engine.SetOwnObjectsOnly(true);
        // Passing false colours the entities without starting a redraw of the drawing. The
        // own-objects choice comes first, because it limits the work to the entities given here.
        engine.Update(false);
        return;
    }
    const int quantity = settings != nullptr ? settings->curvatureKind : 0;
    CurvaturePlotEngine engine(falsecolor_LegendRows(false), entities, settings, quantity);
    engine.SetOwnObjectsOnly(true);
    engine.Update(false);
}

void falsecolor_EvalFacePoints(EntData& entity, int32_t count, const DPt3D* vertices, double* values) {
    FalseColorMesh mesh;
    // The facets index the entity's own vertices, so they are passed on only when the caller's
    // points match that mesh in number; otherwise the points are evaluated without facets. The
    // values array needs room for two numbers per point.
    const bool fits = falsecolor_Mesh(&entity, &mesh) && mesh.vertexCount == count;
    GEI_CurvatureAtPoints(&entity, count, vertices, fits ? mesh.facetCount : 0, fits ? mesh.facets : nullptr,
                          values);
}
