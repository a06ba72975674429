// The "View Properties" dialog (kelViewPropsDlgC): a view's eye and target points and
// whether it projects in perspective.
//
// The dialog edits copies of the view's values; on OK they become the view's camera
// (its up direction kept unless it would lie along the new line of sight). An eye on
// the target gives no direction and keeps the dialog open.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"
#include "modeling/ui/dialog/dialog.h"

class ViewClass;

// Control ids: the eye's x, y and z, the target's, the perspective box.
inline constexpr int32_t VIEWPROPS_EYE_X = 101;
inline constexpr int32_t VIEWPROPS_TARGET_X = 104;
inline constexpr int32_t VIEWPROPS_PERSPECTIVE = 107;

class kelViewPropsDlgC : public kelDialog {
  public:
    // The view edited (not owned; null: the dialog shows the origin and edits nothing),
    // the opener's mode (kept for it) and the dialog flags.
    kelViewPropsDlgC(ViewClass* view, int16_t mode, uint32_t flags);
    ~kelViewPropsDlgC() override;

    int16_t Mode() const { return mode_; }
    const Pt3D& Eye() const { return eye_; }
    const Pt3D& Target() const { return target_; }
    bool Perspective() const { return perspective_ != 0; }

    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    void Show();
    // Reads the six fields; false (values kept) when one holds no number or the eye is
    // on the target.
    bool Read();
    // Gives the values to the view.
    void Apply();

    ViewClass* view_;
    int16_t mode_;
    Pt3D eye_, target_;
    // Bound to the perspective box.
    int16_t perspective_ = 0;
};

// Runs the dialog modally on the view: nonzero after OK (the view changed), 0 after
// Cancel or without a view.
int16_t viewprops_RunDialog(int16_t mode, ViewClass* view);
