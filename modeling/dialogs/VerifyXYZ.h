// The "Verify XYZ" dialog (kelVerifyXYZDlgC): the coordinates of one point in
// the document's unit, which the user may edit or pick; the caller moves the
// point afterwards when WasChanged says so.
//
// Only the fields the user changed are stored back (converted to inches),
// so an untouched coordinate keeps its exact value even when its display was
// rounded. OK follows the field edited last: it is disabled while that
// field's text is no number. A field left without a number elsewhere is
// harmless: it reports no change and its coordinate stays.
#pragma once

#include <cstdint>
#include <memory>

#include "modeling/math/pt3d.h"
#include "modeling/ui/dialog/dialog.h"

class kelInputSetXYZ;

// Control ids.
inline constexpr int32_t VERIFYXYZ_X = 202;
inline constexpr int32_t VERIFYXYZ_Y = 204;
inline constexpr int32_t VERIFYXYZ_Z = 206;
inline constexpr int32_t VERIFYXYZ_GROUP = 207;

class kelVerifyXYZDlgC : public kelDialog {
  public:
    // The point (inches) the dialog shows and may change; the group's
    // caption (null: its own text). Every opener passes help value 0 and
    // DLG_MODAL.
    kelVerifyXYZDlgC(Pt3D* point, const char* caption, int32_t helpValue, uint32_t flags);
    ~kelVerifyXYZDlgC() override;

    // Whether OK stored a changed coordinate.
    int16_t WasChanged() const { return changed_; }

    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    void StoreChanged();

    Pt3D* point_;
    int16_t changed_ = 0;
    std::unique_ptr<kelInputSetXYZ> pointSet_;
};
