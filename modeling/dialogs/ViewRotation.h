// The "View Rotation Options" dialog (kelViewRotationDlgC): the trackball
// panel's options, edited as copies and handed back after OK: about which
// axes a step rotation turns the view (the world's or the view's own), by
// which step angle, and about which centre (a given point or the centre of
// the shown model's box).
//
// The centre is shown and read in the document's length unit: the panel
// converts its centre to that unit before and back after, and the model's
// centre is converted the same way when the dialog shows it. In the compact
// style (1) the axes choice and the angle are left as they were passed in.
#pragma once

#include <cstdint>
#include <memory>

#include "modeling/math/pt3d.h"
#include "modeling/ui/dialog/dialog.h"

class kelInputSet;
class kelInputSetXYZ;

// Control ids.
inline constexpr int32_t VIEWROT_WORLD_AXES = 102;
inline constexpr int32_t VIEWROT_VIEW_AXES = 103;
inline constexpr int32_t VIEWROT_ANGLE = 105;
inline constexpr int32_t VIEWROT_CENTRE_POINT = 106;
inline constexpr int32_t VIEWROT_MODEL_CENTRE = 107;
inline constexpr int32_t VIEWROT_CENTRE_X = 109;
inline constexpr int32_t VIEWROT_CENTRE_Y = 111;
inline constexpr int32_t VIEWROT_CENTRE_Z = 113;

class kelViewRotationDlgC : public kelDialog {
  public:
    // axesMode 1 world, 2 view; centreMode 1 the point, 2 the model's centre;
    // the centre in the document's unit; the step angle in degrees; the
    // panel's style (1 compact, 2 full) and the dialog flags.
    kelViewRotationDlgC(int16_t axesMode, int16_t centreMode, const Pt3D& centre, double angle, int32_t style,
                        uint32_t flags);
    ~kelViewRotationDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // The centre mode from the radios; the model's centre shown in mode 2.
    void UpdateCenter();

    int16_t axesMode;
    int16_t centreMode;
    Pt3D centre;
    double angle;

  private:
    // OK: the radios and fields into the options; false when a field fails.
    bool ReadBack();
    // OK follows whether the shown fields read.
    void CheckFields();

    int32_t style_;
    std::unique_ptr<kelInputSetXYZ> centreSet_;
    std::unique_ptr<kelInputSet> noFieldsSet_;
};
