// The Polar Duplicate dialog (kelPolarDupDlgC): the copies per ring, the
// centre, whether the copies turn with the pattern or keep their orientation
// (and then which point of the selection is placed), the angle as a total or
// per step, linked instances, and the rings: their number, their spacing and
// the grid that fills a disc.
//
// The values live in the section "Polar Duplicate" of "txDialogs.ini", read
// by the constructor and written by OK. After OK the members hold internal
// units (inches, degrees).
#pragma once

#include <cstdint>
#include <memory>

#include "modeling/math/pt3d.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/xform/xform_dup_values.h"

class kelInputSetXYZ;
class kelInputSetAngle;
class kelInputSetLength;

// Control ids.
inline constexpr int32_t POLDUP_COPIES = 103;
inline constexpr int32_t POLDUP_CENTRE_X = 105;
inline constexpr int32_t POLDUP_CENTRE_Y = 107;
inline constexpr int32_t POLDUP_CENTRE_Z = 109;
inline constexpr int32_t POLDUP_KEEP_ORIENTATION = 110;
inline constexpr int32_t POLDUP_REF_X = 112;
inline constexpr int32_t POLDUP_REF_Y = 114;
inline constexpr int32_t POLDUP_REF_Z = 116;
inline constexpr int32_t POLDUP_ANGLE = 119;
inline constexpr int32_t POLDUP_ANGLE_TOTAL = 120;
inline constexpr int32_t POLDUP_ANGLE_STEP = 121;
inline constexpr int32_t POLDUP_INSTANCES = 122;
inline constexpr int32_t POLDUP_RINGS = 126;
inline constexpr int32_t POLDUP_SPACING = 127;
inline constexpr int32_t POLDUP_GRID = 128;
inline constexpr const char* POLDUP_NAME = "Polar Duplicate";
inline constexpr uint32_t POLDUP_TEXT_TITLE = 2579;

class kelPolarDupDlgC : public kelDialog {
  public:
    // offerInstances false: the instance check box is never shown.
    kelPolarDupDlgC(int32_t helpValue, uint32_t flags, bool offerInstances);
    ~kelPolarDupDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    double GetAngleStep() const;
    double GetTotalAngle() const;
    // Clear (step) or set (total) angleAsTotal and store the angle, clamped
    // to -360..360 (a value that compares neither way counts as below).
    void SetAngleStep(double angle);
    void SetTotalAngle(double angle);
    uint32_t GetNumRings() const { return numRings; }
    void SetNumRings(uint32_t n) { numRings = n == 0 ? 1 : n; }
    double GetSpacing() const { return spacing; }
    int16_t SetSpacing(double s);
    int16_t GetDoGrid() const { return doGrid; }
    int16_t SetDoGrid(int16_t flag);
    // With false the centre fields are disabled and the angle input set is active.
    void SetCentreEditable(bool editable);
    void EnableInstances(bool enable);
    void UpdateReferenceState();
    bool Validate();
    // The dialog's values as the duplicate runs take them, and the dialog
    // filled with given ones (internal units both ways).
    PolarDupValues Values() const;
    void SetValues(const PolarDupValues& values);

    Pt3D rotCenter{0, 0, 0};
    uint32_t numCopies = 0;
    uint32_t numRings = 1;
    double spacing = 2.0;
    int16_t doGrid = 0;
    double angle = 360.0;
    int16_t angleAsTotal = 1;
    int16_t rotateDups = 1;
    Pt3D rotRef{0, 0, 1};
    int16_t assocDups = 0;
    int16_t centreEditable = 1;

  private:
    void LoadSettings();
    void Init();
    void Accept(kelEvent* event);
    void UpdateGridState();
    void CountChanged(int32_t field, uint32_t* count);
    bool Checked(int32_t id);
    void SetChecked(int32_t id, bool on);
    bool Readable(int32_t id);
    double FieldValue(int32_t id);
    void SetField(int32_t id, double value);

    bool offerInstances_;
    std::unique_ptr<kelInputSetXYZ> centreSet_;
    std::unique_ptr<kelInputSetXYZ> referenceSet_;
    std::unique_ptr<kelInputSetAngle> angleSet_;
    std::unique_ptr<kelInputSetLength> spacingSet_;
};
