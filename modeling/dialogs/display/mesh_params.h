// The "Mesh Parameters" dialog (kelMeshParamsDlgC): the four faceting values
// (grid aspect ratio, surface tolerance, normal tolerance, maximum edge
// length) and the fine refinement with which solids and surfaces are turned
// into triangles for an export. It starts from the values the entity's own
// display resolution implies, shows lengths in the document's unit and
// answers them in inches. Preview facets the entity (or, fixed, every visible
// solid and surface) and shows the polygon and node counts; a run that does
// not end with OK facets the previewed entities again with their own values,
// so that Cancel leaves the model as it was.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modeling/ui/dialog/dialog.h"

class EntData;
struct FacetParams;

// Control ids.
inline constexpr int32_t MESHPARAMS_GRID = 103;
inline constexpr int32_t MESHPARAMS_GRID_SLIDER = 104;
inline constexpr int32_t MESHPARAMS_SURFACE = 106;
inline constexpr int32_t MESHPARAMS_SURFACE_SLIDER = 107;
inline constexpr int32_t MESHPARAMS_NORMAL = 109;
inline constexpr int32_t MESHPARAMS_NORMAL_SLIDER = 110;
inline constexpr int32_t MESHPARAMS_EDGE = 112;
inline constexpr int32_t MESHPARAMS_EDGE_SLIDER = 113;
inline constexpr int32_t MESHPARAMS_PREVIEW = 115;
inline constexpr int32_t MESHPARAMS_POLYGONS = 117;
inline constexpr int32_t MESHPARAMS_NODES = 119;
inline constexpr int32_t MESHPARAMS_DEFAULTS = 120;
inline constexpr int32_t MESHPARAMS_FINE = 121;

// Facets for a preview: the entity alone, or with `all` every visible kernel
// surface and solid of the model list (with `selectedOnly` only the selected
// ones). Answers the polygons made, the nodes into *nodes, and each entity
// faceted into *faceted.
int32_t MeshParams_PreviewFacet(EntData* entity, bool all, bool selectedOnly, const FacetParams& params,
                                int16_t fine, int32_t* nodes, std::vector<EntData*>* faceted);

class kelMeshParamsDlgC : public kelDialog {
  public:
    kelMeshParamsDlgC(EntData* entity, int32_t helpValue, uint32_t flags);
    ~kelMeshParamsDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // The entity's own starting values, fine refinement off.
    void LoadEntityDefaults();
    void RefreshGridAspect(bool withCheckBox);
    // Every field reads (the grid aspect ratio only with fine refinement on).
    bool ValidateFields();
    void SetFixed() { previewAll_ = true; }
    void SetPreviewSelectedOnly() { selectedOnly_ = true; }

    // Lengths in inches, the angle in degrees; valid after OK.
    double GetParam1() const { return grid_; }
    double GetParam2() const { return surface_; }
    double GetParam3() const { return normal_; }
    double GetParam4() const { return edge_; }
    void SetParam1(double v) { grid_ = v; }
    void SetParam2(double v) { surface_ = v; }
    void SetParam3(double v) { normal_ = v; }
    void SetParam4(double v) { edge_ = v; }
    int16_t GetFlag() const { return fine_; }

  private:
    void ShowValues();
    // Reads the fields into a record (lengths in inches); false with the
    // reason when a value does not read or lies outside its range.
    bool ReadFields(FacetParams* params, std::string* refusal);
    void Preview();
    void UpdateButtons();
    // Facets every previewed entity again with its own values.
    void RestorePreviewed();

    EntData* entity_;
    double grid_ = 0.0;
    double surface_ = 0.0;
    double normal_ = 0.0;
    double edge_ = 0.0;
    int16_t fine_ = 0;
    bool previewAll_ = false;
    bool selectedOnly_ = false;
    bool changed_ = true;
    // Per field (grid, surface, normal, edge): changed by the user since the
    // dialog showed its values; a field left alone answers its exact value,
    // not the rounded text it shows.
    std::array<bool, 4> edited_{};
    double startSurface_ = 0.0;  // the surface tolerance the sliders' ranges were made for
    std::vector<EntData*> previewed_;
};
