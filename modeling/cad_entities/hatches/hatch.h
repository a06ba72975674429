// The hatch entity (type 37): families of parallel, optionally dashed lines
// filling the area that its boundary curves enclose. The boundaries are
// other entities linked to the hatch (LINK_HATCH parents); the hatch makes
// its lines again whenever it is updated, so it follows them. The lines are
// no entities: they are the hatch's display points, in pairs, drawn as
// separate segments. A fixed hatch (subtype 3) keeps its lines as its
// definition points and no longer follows any boundary.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/hatches/hatch_def.h"

class kelList;

// Subtypes: where the boundaries come from.
inline constexpr uint8_t HATCH_CURVES = 1;   // every LINK_HATCH parent
inline constexpr uint8_t HATCH_VIEW = 2;     // the children of a drawing view
inline constexpr uint8_t HATCH_FIXED = 3;    // none: the lines are the def points
inline constexpr uint8_t HATCH_SECTION = 4;  // as HATCH_CURVES, made by section views

class HatchClass : public EntData {
  public:
    // The defaults (no name, no families) or a copy of a definition.
    explicit HatchClass(const HatchDef* definition = nullptr);
    ~HatchClass() override;

    void SetDefinition(const HatchDef& definition);
    const HatchDef& Definition() const { return def_; }
    HatchDef& Definition() { return def_; }
    // The pattern scale times the entity's line-width scale unless raw.
    double GetScale(bool raw) const;
    void SetScale(double value, bool raw);
    double GetRotation() const { return def_.rotation; }
    void SetRotation(double degrees) { def_.rotation = degrees; }
    void AddLayer(const HLayer& layer) { def_.layers.push_back(layer); }
    const HLayer* GetLayer(int index) const;
    int LayerCount() const { return static_cast<int>(def_.layers.size()); }

    // Links the entity as a boundary (LINK_HATCH, state 1); false for null.
    bool AddBoundary(EntData* entity);
    // The boundaries of the subtype, in link order; false when there are none.
    bool CollectBoundaries(std::vector<EntData*>* out) const;
    // The lines as new line entities (not in any list; the caller owns them).
    int Explode(std::vector<EntData*>* out);

    // ---- EntData operations ----
    int WriteData(FILE* stream, signed char mode, int generation) override;
    int ReadData(FILE* stream, signed char mode) override;
    int16_t Undo(int action, int32_t value) override;
    void Tessellate(int kind, double a, double b) override;
    int Update() override;
    void Draw(int mode) override;
    EntData* Clone(const Matrix3D& matrix) const override;
    void Transform(int kind, Matrix3D matrix) override;
    int ScaleLineWidth(double oldScale, double newScale) override;
    bool ModelValuesInRange() const override;

  private:
    HatchDef def_;
};

// Whether an entity can bound a hatch: a curve or a polygon, or a group
// with such a member.
bool hatch_IsHatchable(EntData* entity);
