// The argument pages of three-component values: a colour (named colours,
// three rows of field and slider, and a swatch), a point (in display units),
// a direction vector and a box of two corners (see sharg_pages.h for the
// family).
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "modeling/appstate/pen.h"
#include "modeling/dialogs/render/material/sharg_pages.h"
#include "modeling/math/pt3d.h"
#include "modeling/ui/rect/kelrect.h"

class kelInputSetBase;

class ColorCtlPage : public ShArgCtlPage {
  public:
    ColorCtlPage(kelRenderMaterialDlgC& owner, uint32_t flags);
    void Activate(bool active, bool setFocus) override;
    void HandleControlEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;

    // Selects the name of the page colour in the name list, or none.
    void SelectMatchingName();
    const Color8& PageColor() const { return colour_; }
    // The named-colour entries in list order (byte-for-byte order of their names).
    const std::vector<int32_t>& NameOrder() const { return order_; }

  private:
    // The row (0 red, 1 green, 2 blue) of a field or slider id; -1 for none.
    static int RowOf(int32_t controlId, bool slider);
    void ShowComponents();
    void PaintSwatch(bool erase);
    uint8_t& Component(int row);

    Color8 colour_{0, 0, 0};
    kelRect swatch_{323, 158, 442, 202};
    std::vector<int32_t> order_;
    kelDropDownControl* names_;
    std::array<kelEditControl*, 3> fields_{};
    std::array<kelSliderControl*, 3> sliders_{};
    std::array<int16_t, 3> setBySlider_{};
};

// The point, vector and bounds pages: rows of decimal fields, each corner's
// three rows a numeric input set of the dialog (a point set, or a direction
// set for the vector page), so that typed and picked values reach them the
// way they reach the program's other dialogs.
class TripleCtlPage : public ShArgCtlPage {
  public:
    // firstField: the id of the first field; the rows are label, field pairs
    // with ids counting on from firstField - 1.
    TripleCtlPage(kelRenderMaterialDlgC& owner, int32_t pageId, const char* title, uint32_t flags,
                  int32_t firstField, const std::array<uint32_t, 3>& labels, int corners, bool direction);
    ~TripleCtlPage() override;

    // The corner's input set and whether it is in use (only while the page
    // shows an argument of its type).
    kelInputSetBase* InputSet(int corner) const { return sets_[corner].get(); }
    bool InputSetInUse(int corner) const { return inUse_[corner]; }

  protected:
    // The corner's set shows the point in its fields.
    void ShowPoint(int corner, const Pt3D& point);
    // Marks every set in use or out of use; in use, the first corner's set
    // becomes the dialog's active input set.
    void UseInputSets(bool inUse);
    // The fields of a corner into point; a field without a number keeps the coordinate.
    void ReadPoint(int corner, Pt3D* point) const;
    // The range text of "[x, y, z]" ends into the help line.
    void ShowRange(bool toDisplay);
    bool OwnsField(int32_t controlId) const;
    kelFloatControl* Field(int corner, int axis) const { return fields_[corner * 3 + axis]; }

  private:
    std::array<kelFloatControl*, 6> fields_{};
    std::array<std::unique_ptr<kelInputSetBase>, 2> sets_;
    std::array<bool, 2> inUse_{};
    int corners_;
    bool direction_;
};

class PointCtlPage : public TripleCtlPage {
  public:
    PointCtlPage(kelRenderMaterialDlgC& owner, uint32_t flags);
    void Activate(bool active, bool setFocus) override;
    void HandleControlEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;

  private:
    Pt3D point_;
};

class VectorCtlPage : public TripleCtlPage {
  public:
    VectorCtlPage(kelRenderMaterialDlgC& owner, uint32_t flags);
    void Activate(bool active, bool setFocus) override;
    void HandleControlEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;

  private:
    Pt3D vector_;
};

class BoundsCtlPage : public TripleCtlPage {
  public:
    BoundsCtlPage(kelRenderMaterialDlgC& owner, uint32_t flags);
    void Activate(bool active, bool setFocus) override;
    void HandleControlEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;

  private:
    Pt3D first_;
    Pt3D second_;
};
