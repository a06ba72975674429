// The slab page of the Edit Object window: the thickness and the draft
// angle of every selected slab, and, for a single slab, its outline's
// vertices in the point list of the point-by-point pages
// (entedit_pointlist.h) with X, Y and Z fields for the chosen one and a
// mark on it in the drawing window.
//
// A slab keeps its outline closed: the last defining point repeats the
// first. The list shows every vertex but that closing point, and moving
// vertex 1 moves the closing point with it. A thickness of magnitude below
// 0.0001 and an angle within 0.0001 of 90 modulo 180 (the side faces would
// be parallel to the outline) are refused with a message; the page's other
// values are still written. Edited vertices live in the page until Apply.
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/entedit_pointlist.h"
#include "modeling/dialogs/properties/solid/solid_page.h"

class kelEntEditDlgC;

inline constexpr int32_t SLABPAGE_THICKNESS = 1000;
inline constexpr int32_t SLABPAGE_ANGLE = 1001;
// The vertex group, fields, labels and list.
inline constexpr EntEditPointListIds SLABPAGE_POINTS{1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009};
// The refusal title of an angle.
inline constexpr uint32_t SLABPAGE_TEXT_ANGLE_TITLE = 1038;

class kelSolSlabEditPage : public kelSolidEditPage {
  public:
    kelSolSlabEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolSlabEditPage() override;
    static bool IsSlab(const EntData* object);
    // An angle the slab cannot be drafted by: within 0.0001 of 90 modulo 180.
    static bool IsUprightAngle(double degrees);

    bool Accept(EntData* object) override;
    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;

    // The rows of the single slab's vertices (not the closing point); false
    // unless exactly one slab is held.
    bool LoadPoints();
    void FillPointList();
    // The list's selection becomes the current vertex (what was typed for
    // the previous one kept) and shows in the fields and the group caption.
    void SelectPoint();
    // The fields read back into the current vertex: true when it changed.
    bool StoreEditedPoint();
    // The moved vertices into the slab's defining points, vertex 1 also into
    // the closing point; true when one was written.
    bool WritePoints(SolidClass& slab) const;
    // Shows the mark of the vertex, or takes a shown mark away.
    void MarkPoint(int32_t index);

    const EntEditPointList& Points() const { return points_; }

  private:
    bool OneSlab() const { return Objects().size() == 1; }

    SolidPageValue thickness_, angle_;
    EntEditPointList points_;
};

kelEntEditCtlPage* entedit_MakeSlabPage(kelEntEditDlgC* dialog, int16_t general);
