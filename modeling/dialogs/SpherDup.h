// The "Spherical Duplicate" dialog (kelSpherDupDlgC): the parameters of a
// spherical duplication, copies laid over a sphere in a vertical series
// (along the meridian) and a horizontal series (about the polar axis), each
// with a count that includes the original and an angle that is either the
// total span or the step between neighbours; the three points that define
// the rotations (the centre, a point on the polar axis, a point on the
// meridian plane); and whether the copies are linked instances.
//
// The parameters are remembered in section "Spherical Duplicate" of
// txDialogs.ini, read at construction and written after OK. OK is enabled
// only while the vertical count is at least 2, the horizontal count at least
// 1, their product at most 100,000 and every numeric field reads.
#pragma once

#include <cstdint>
#include <memory>

#include "modeling/math/pt3d.h"
#include "modeling/ui/dialog/dialog.h"

class kelInputSetXYZ;
class kelInputSetAngle;

// Control ids.
inline constexpr int32_t SPHERDUP_VER_COUNT = 103;
inline constexpr int32_t SPHERDUP_HOR_COUNT = 105;
inline constexpr int32_t SPHERDUP_CENTRE_X = 107;
inline constexpr int32_t SPHERDUP_REF_X = 113;
inline constexpr int32_t SPHERDUP_MER_X = 119;
inline constexpr int32_t SPHERDUP_VER_ANGLE = 127;
inline constexpr int32_t SPHERDUP_HOR_ANGLE = 129;
inline constexpr int32_t SPHERDUP_VER_TOTAL = 130;
inline constexpr int32_t SPHERDUP_VER_STEP = 131;
inline constexpr int32_t SPHERDUP_HOR_TOTAL = 132;
inline constexpr int32_t SPHERDUP_HOR_STEP = 133;
inline constexpr int32_t SPHERDUP_ASSOC = 134;
// The most positions one duplication makes (vertical x horizontal).
inline constexpr uint64_t SPHERDUP_MAX_POSITIONS = 100000;
inline constexpr uint32_t SPHERDUP_STR_TOO_MANY = 11262;

// The step between neighbouring positions: the angle itself in step mode or
// for fewer than 2 copies; in total mode the angle over count for a full
// turn (within 1e-6 of 360 either way), else over count - 1.
double spherdup_StepAngle(double angle, bool asTotal, uint32_t count);

class kelSpherDupDlgC : public kelDialog {
  public:
    kelSpherDupDlgC(int32_t helpValue, uint32_t flags, bool offerAssoc);
    ~kelSpherDupDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // False: the centre fields and labels are disabled and the vertical
    // angle's set becomes the active one.
    void SetCenterEditable(bool editable);
    double GetVerStepAngle() const;
    double GetHorStepAngle() const;
    // Step mode with the step limited to -360 .. 360 (NaN gives -360).
    void SetVerStepAngle(double step);
    void SetHorStepAngle(double step);
    // Whether OK may be pressed.
    bool IsValid();

    // The parameters, in internal units; after OK what the user confirmed.
    // The meridian point starts off the polar axis: on it, the three points
    // would define no meridian and the tool would refuse its first use.
    Pt3D rotCenter{0, 0, 0};
    Pt3D rotRef{0, 0, 1};
    Pt3D rotMer{1, 0, 0};
    uint32_t verNumCopies = 0;
    uint32_t horNumCopies = 0;
    double verAngle = 360.0;
    double horAngle = 360.0;
    int16_t verAngleAsTotal = 1;
    int16_t horAngleAsTotal = 1;
    int16_t assocDups = 0;

  private:
    void ReadSettings();
    void WriteSettings();
    void Show();
    void CountTyped(int32_t id);
    // A radio of a series: total (true) or step; converts the shown angle.
    void SeriesMode(bool vertical, bool total);
    bool Confirm();
    void UpdateOk();

    bool offerAssoc_ = false;
    std::unique_ptr<kelInputSetXYZ> centreSet_;
    std::unique_ptr<kelInputSetXYZ> refSet_;
    std::unique_ptr<kelInputSetXYZ> merSet_;
    std::unique_ptr<kelInputSetAngle> verSet_;
    std::unique_ptr<kelInputSetAngle> horSet_;
};
