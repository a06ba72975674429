// The false-colour engine of the curvature and draft-angle plots, without any
// window: one scalar per facet vertex of the solids and kernel surfaces
// becomes a colour of a blue-to-red palette, stored in each entity's facet
// analysis, from which the drawing paints it over the shaded faces. The
// engine keeps the range on display and the range being edited, a histogram
// of the vertices per colour band for the legend, and the band highlighted in
// black; the drawing window's AnalysisDisplay remembers a range per quantity.
//
// A subclass supplies the values (PrepareEntity .. ColorEntity); the legend
// window drives the engine, and the drawing fills missing colours by building
// one, calling Update (false) and dropping it.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/appstate/pen.h"

class EntData;
struct AnalysisDisplay;
struct DPt3D;
struct FacetAnalysis;
struct FacetRec;

// The pair that means "no range".
inline constexpr double FALSECOLOR_NO_MIN = 1e12;
inline constexpr double FALSECOLOR_NO_MAX = -1e12;

// The merged facet mesh of a solid or kernel surface (faceted when needed);
// false for other entities or an entity without facets.
struct FalseColorMesh {
    int32_t vertexCount = 0, facetCount = 0, normalCount = 0;
    const DPt3D* vertices = nullptr;
    const DPt3D* normals = nullptr;
    const FacetRec* facets = nullptr;
};
bool falsecolor_Mesh(EntData* entity, FalseColorMesh* mesh);
// Only the counts of that mesh (the arrays stay null): cheap, for checking
// that an entity's analysis arrays still fit its facets.
bool falsecolor_MeshCounts(EntData* entity, FalseColorMesh* mesh);
// The analysis record of a solid or kernel surface; null for other entities.
FacetAnalysis* falsecolor_Analysis(EntData* entity);
// Makes the entity's principal curvatures (k1, k2 per vertex, each vertex on
// its own face) fit the mesh; colours made for other facets are dropped. A
// mesh of counts only is enough while the curvatures fit it.
void falsecolor_EnsureCurvatures(EntData* entity, const FalseColorMesh& mesh);

class FalseColorEngine {
  public:
    // rows: the colour bar's rows (at least 1), also the histogram's.
    FalseColorEngine(int rows, bool reversed, std::vector<EntData*> entities, AnalysisDisplay* settings);
    virtual ~FalseColorEngine() = default;
    FalseColorEngine(const FalseColorEngine&) = delete;
    FalseColorEngine& operator=(const FalseColorEngine&) = delete;

    // ---- what a plot supplies ----
    // Makes the entity's arrays for this plot exist for n vertices.
    virtual void PrepareEntity(const FalseColorMesh& mesh, EntData* entity) = 0;
    // Widens [*min, *max] by the entity's values.
    virtual void AccumulateRange(double* min, double* max, const FacetAnalysis& analysis) = 0;
    // The window's stored range of the current quantity (the "no range" pair without one).
    virtual void GetStoredRange(double* min, double* max) = 0;
    virtual void SetStoredRange(double min, double max, bool allQuantities) = 0;
    virtual bool IsPlotted(EntData* entity) = 0;
    // Colours the entity's vertices for the range.
    virtual void ColorEntity(EntData* entity, double min, double max) = 0;

    // ---- the colour scale ----
    const std::vector<Color8>& Palette() const { return palette_; }
    // The colour of a value in the range; counts it in its histogram band.
    Color8 ValueColor(double value, double min, double max);
    // The band a value falls into (0 the bottom, rows - 1 the top).
    int Band(double value, double min, double max) const;

    // ---- ranges ----
    // The stored range, else the data range of the entities worked on.
    void ComputeRange(double* min, double* max);
    // The live, visible, plotted solids and surfaces of the model; empty while
    // only the engine's own entities are analysed.
    std::vector<EntData*> CollectPlotted();
    // Recolours the entities for the range; nothing when max < min.
    void ApplyRange(double min, double max);
    // Takes the range again; recolours only when it changed (answers whether it
    // did). With redraw, a pending redraw of the drawing is flushed.
    bool Update(bool redraw);

    // ---- the legend's interactions ----
    // A typed end of the range; false (nothing changed) when it would pass
    // the other end or is no number.
    bool TypeMaximum(double value);
    bool TypeMinimum(double value);
    // The value column follows what the program shows (no recolouring).
    void FollowMaximum(double value) { userMax_ = value; }
    void FollowMinimum(double value) { userMin_ = value; }
    // A secondary click on bar row g (0 the top row): the upper half lowers
    // the maximum, the rest raises the minimum. Ignored while no range exists.
    bool NarrowAt(int row);
    // A primary click on bar row (0 the top); -1 (outside) clears the highlight.
    void HighlightRow(int row);
    // Buttons: the current quantity's stored range, or every quantity's, cleared.
    void Reset(bool allQuantities);
    // Forgets the ranges so that the next Update takes the range again.
    void ForgetRanges();

    int Rows() const { return static_cast<int>(palette_.size()); }
    int HighlightedBand() const { return highlighted_; }
    const std::vector<uint32_t>& Histogram() const { return histogram_; }
    double HistogramPeak() const { return peak_; }
    double UserMin() const { return userMin_; }
    double UserMax() const { return userMax_; }
    double ShownMin() const { return shownMin_; }
    double ShownMax() const { return shownMax_; }
    bool RedrawPending() const { return redrawPending_; }
    void SetRedrawPending(bool pending) { redrawPending_ = pending; }
    bool OwnObjectsOnly() const { return ownObjectsOnly_; }
    void SetOwnObjectsOnly(bool own) { ownObjectsOnly_ = own; }
    AnalysisDisplay* Settings() const { return settings_; }
    const std::vector<EntData*>& Entities() const { return entities_; }
    // Counts the recolourings (each ApplyRange that ran).
    int Recolorings() const { return recolorings_; }

  protected:
    // The entities a range or a recolouring works on.
    std::vector<EntData*> Targets(bool allPlotted);
    static bool HasRange(double min, double max) {
        return min != FALSECOLOR_NO_MIN && max != FALSECOLOR_NO_MAX;
    }

  private:
    void BuildPalette(bool reversed);
    // Redraws the drawing window (its current view in its static mode).
    void RedrawDrawing();

    std::vector<EntData*> entities_;
    AnalysisDisplay* settings_;
    std::vector<Color8> palette_;
    std::vector<uint32_t> histogram_;
    double peak_ = 0.0;
    int highlighted_ = -1;
    double userMin_ = FALSECOLOR_NO_MIN, userMax_ = FALSECOLOR_NO_MAX;
    double shownMin_ = FALSECOLOR_NO_MIN, shownMax_ = FALSECOLOR_NO_MAX;
    bool redrawPending_ = false;
    bool ownObjectsOnly_ = false;
    int recolorings_ = 0;
};

// The draft angle's index in the window's AnalysisDisplay ranges; 0 to 3 are
// the curvature quantities.
inline constexpr int FALSECOLOR_DRAFT_INDEX = 4;
// The value of a curvature quantity from the principal curvatures: 0 the
// Gaussian k1 k2, 1 the mean (k1 + k2) / 2, 2 k1, 3 k2; any other index the
// fallback (the middle of the range).
double falsecolor_CurvatureValue(int quantity, double k1, double k2, double fallback);

class CurvaturePlotEngine : public FalseColorEngine {
  public:
    CurvaturePlotEngine(int rows, std::vector<EntData*> entities, AnalysisDisplay* settings, int quantity);
    void PrepareEntity(const FalseColorMesh& mesh, EntData* entity) override;
    void AccumulateRange(double* min, double* max, const FacetAnalysis& analysis) override;
    void GetStoredRange(double* min, double* max) override;
    void SetStoredRange(double min, double max, bool allQuantities) override;
    bool IsPlotted(EntData* entity) override;
    void ColorEntity(EntData* entity, double min, double max) override;

    int Quantity() const { return quantity_; }
    // Switches the quantity: the one left keeps the range last shown (or what
    // the fields hold), and the new one starts from its stored or data range.
    void SwitchQuantity(int quantity, double typedMin, double typedMax);

  private:
    int quantity_;
};

class DraftAnglePlotEngine : public FalseColorEngine {
  public:
    // pull: the pull direction (the active work plane's normal).
    DraftAnglePlotEngine(int rows, std::vector<EntData*> entities, AnalysisDisplay* settings,
                         const double pull[3]);
    void PrepareEntity(const FalseColorMesh& mesh, EntData* entity) override;
    void AccumulateRange(double* min, double* max, const FacetAnalysis& analysis) override;
    void GetStoredRange(double* min, double* max) override;
    void SetStoredRange(double min, double max, bool allQuantities) override;
    bool IsPlotted(EntData* entity) override;
    void ColorEntity(EntData* entity, double min, double max) override;

  private:
    float pull_[3];
};

// The current drawing window's analysis settings; null without one.
AnalysisDisplay* falsecolor_WindowSettings();
// The rows of the colour bar of the curvature (or draft-angle) legend: the
// drawing's own use paints with as many colours as the legend shows.
int falsecolor_LegendRows(bool draftAngle);
// The drawing's own use, without a window: the colours of the entities'
// curvature (or draft-angle) plot for the range stored in the current
// drawing window, else their data range, in the legend's colours.
void falsecolor_ComputeColors(const std::vector<EntData*>& entities, bool draftAngle);
// The principal curvatures (k1, k2) of the entity's facet vertices, each on
// its own face; count and vertices must be the entity's merged mesh.
void falsecolor_EvalFacePoints(EntData& entity, int32_t count, const DPt3D* vertices, double* values);

// The draft angle in degrees of a unit normal against a unit pull direction:
// +90 along it, 0 across it, -90 against it.
double falsecolor_DraftAngle(const float normal[3], const float pull[3]);
