// The rows of the mass properties report: one row per solid with the kernel's
// results for it, and a total row over several solid rows.
//
// Internally lengths are inches and densities pounds per cubic inch. The kernel
// integrates with unit density, so a row's volume is in cubic inches and its
// tensor in inches to the fifth power; they become masses and mass moments only
// when multiplied by the row's density. Every getter takes a unit code (see
// modeling/base/units.h); 0 keeps the internal units.
//
// The density and the material id of a solid live on its root solid (the
// history holder of its feature chain). Reading them never creates a root
// solid: Apply does that, inside the undo command it records into.
//
// The total row composes its children about their common centre of mass: each
// child's tensor is moved there with the parallel-axis terms, and the total's
// principal moments and axes are those of the composed tensor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "modeling/acis/queries/measure.h"
#include "modeling/appstate/pen.h"
#include "modeling/base/kellist.h"
#include "modeling/math/pt3d.h"

class EntData;

// The kernel's results for one solid (internal units, unit density).
using MassPropRecord = MassProperties;

// Densities closer than 1e-6 are the same density.
bool MassProp_DensityEqual(double a, double b);

class MassPropNode {
  public:
    // A solid row for a solid (type code 4), or a total row for none.
    // With a record already computed for the solid (by the menu that opens
    // the report) the row takes it instead of asking the kernel again.
    explicit MassPropNode(EntData* solid, const MassPropRecord* computed = nullptr);
    // Turns the highlight off, so that closing the report leaves the solid as it was.
    ~MassPropNode();
    MassPropNode(const MassPropNode&) = delete;
    MassPropNode& operator=(const MassPropNode&) = delete;

    // Takes the solid's density and material from its root solid (when it has
    // one) and computes its results.
    void Init(EntData* solid, const MassPropRecord* computed = nullptr);
    // The root solid of the row's solid; with create one is made when missing
    // (recorded in the open undo command). The solid itself when none results.
    EntData* GetRootSolid(bool create) const;
    // The kernel's results for the row's solid; a total row has none of its own.
    // A body the kernel cannot integrate (no body, an open shell, a sheet)
    // leaves the results zero and is reported once.
    void Compute();
    // Appends a solid row to the total row's children unless it is there already.
    void AddChild(MassPropNode* row);
    bool IsTotal() const { return children_.GetCount() > 1; }
    int32_t ChildCount() const { return children_.GetCount(); }
    MassPropNode* Child(int32_t i) const { return children_.GetAt(i); }
    EntData* Solid() const { return solid_; }
    // Whether the kernel gave results (for a total row: any child).
    bool HasResult() const;

    // Density in pounds per cubic inch; a total row passes both to its children.
    void SetDensity(double density);
    void SetMaterialId(int16_t id);
    // The root solid's name, or for the total row the total's text.
    const char* GetName(char* buffer, std::size_t length) const;
    // The density in the unit. For a total row the first child's, or 0 with
    // *mixed set when the children differ.
    double GetDensity(int16_t unit, bool* mixed = nullptr) const;
    // The material id (-1 none). For a total row the first child's, or -1 with
    // *mixed set when the children differ.
    int16_t GetMaterialId(bool* mixed = nullptr) const;

    double GetVolume(int16_t unit) const;
    // Pounds, or kilograms for a metric unit.
    double GetMass(int16_t unit) const;
    double GetCentroidX(int16_t unit) const;
    double GetCentroidY(int16_t unit) const;
    double GetCentroidZ(int16_t unit) const;
    const Pt3D& GetCentroid(Pt3D* out, int16_t unit) const;
    // The tensor's elements and principal moments, times the density, in the
    // unit's mass moment (pound square inches, pound square feet, kilogram
    // square units).
    double GetIxx(int16_t unit) const;
    double GetIyy(int16_t unit) const;
    double GetIzz(int16_t unit) const;
    double GetIyz(int16_t unit) const;
    double GetIzx(int16_t unit) const;
    double GetIxy(int16_t unit) const;
    double GetPrincipalMoment1(int16_t unit) const;
    double GetPrincipalMoment2(int16_t unit) const;
    double GetPrincipalMoment3(int16_t unit) const;
    // Principal axis 0, 1 or 2: a unit vector, never converted.
    Pt3D GetPrincipalAxis(int axis) const;

    // Whether the row's density or material differs from its root solid's;
    // false for a total row.
    bool IsChanged() const;
    // Writes the row's density and material to the root solid (made when
    // missing), recording the root solid in the open undo command first when
    // asked. Nothing for a total row or a row without a solid.
    void Apply(bool recordUndo);
    // Shows the row's solids with lines three times as thick instead of in the
    // selection colour, and back. Switching off restores the pen and the
    // selection exactly as they were; a total row passes the call on.
    void Highlight(bool on);
    bool IsHighlighted() const { return highlighted_ != 0; }

  private:
    // A total row's children composed with their densities (mass-scaled).
    MassPropRecord Combined() const;
    // The composed or own results of the row, mass-scaled.
    double Moment(int index, int16_t unit) const;
    double Principal(int index, int16_t unit) const;
    double Centroid(int axis, int16_t unit) const;

    EntData* solid_ = nullptr;
    LineFont savedPen_;          // the solid's pen while it is highlighted
    uint8_t savedSelected_ = 0;  // its selected byte while it is highlighted
    int16_t highlighted_ = 0;
    int16_t materialId_ = -1;
    double density_ = 0.0;
    bool computed_ = false;
    MassPropRecord results_{};
    kelPtrList<MassPropNode> children_;
};
