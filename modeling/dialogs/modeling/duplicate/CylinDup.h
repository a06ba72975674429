// The "Cylindrical Duplicate" dialog (kelCylinDupDlgC): the parameters of a
// cylindrical duplication, copies turned about an axis through a centre
// along the work plane's normal, in rings stacked along that axis. Each ring
// holds NumCopies positions (the selection counts as the first) spread by a
// step angle, or over a total angle; each ring turns TurnAngle further than
// the one below it, or in the hexagon pattern every second ring by half a
// step. The record is held in the model's internal unit throughout; the
// fields show and read the document's unit.
//
// The parameters are remembered in section "Cylindrical Duplicate" of the
// dialogs' settings file, read at construction and written by OK only. OK is
// enabled while there are at least 2 copies and 1 ring, at most 100,000
// positions in all, every numeric field reads and the spacing is above 0.
#pragma once

#include <cstdint>
#include <memory>

#include "modeling/math/pt3d.h"
#include "modeling/ui/dialog/dialog.h"

class kelInputSetXYZ;
class kelInputSetAngle;
class kelInputSetLength;

// Control ids.
inline constexpr int32_t CYLINDUP_COPIES = 103;
inline constexpr int32_t CYLINDUP_CENTRE_X = 105;
inline constexpr int32_t CYLINDUP_CENTRE_Y = 107;
inline constexpr int32_t CYLINDUP_CENTRE_Z = 109;
inline constexpr int32_t CYLINDUP_TURN = 111;
inline constexpr int32_t CYLINDUP_ANGLE = 114;
inline constexpr int32_t CYLINDUP_TOTAL = 115;
inline constexpr int32_t CYLINDUP_STEP = 116;
inline constexpr int32_t CYLINDUP_ASSOC = 117;
inline constexpr int32_t CYLINDUP_RINGS = 121;
inline constexpr int32_t CYLINDUP_SPACING = 122;
inline constexpr int32_t CYLINDUP_HEXAGON = 123;
// The most positions one duplication makes (copies x rings).
inline constexpr uint64_t CYLINDUP_MAX_POSITIONS = 100000;

class kelCylinDupDlgC : public kelDialog {
  public:
    kelCylinDupDlgC(int32_t helpValue, uint32_t flags, bool showAssoc);
    ~kelCylinDupDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // The step between neighbouring copies of a ring: the angle in step mode
    // or below 2 copies; in total mode the angle over the copies for a full
    // turn, else over one less.
    double GetStepAngle() const;
    // Step mode (or total mode) with the angle limited to -360 .. 360.
    void SetStepAngle(double degrees);
    // The span of a ring: (copies - 1) x the step in step mode, else the angle.
    double GetTotalAngle() const;
    void SetTotalAngle(double degrees);
    double GetTurnAngle() const { return TurnAngle; }
    void SetTurnAngle(double degrees);
    uint32_t GetNumRings() const { return NumRings; }
    // 0 becomes 1.
    void SetNumRings(uint32_t rings);
    double GetSpacing() const { return Spacing; }
    // False, and the spacing kept, unless the value is above 0.
    bool SetSpacing(double length);
    int16_t GetDoGrid() const { return DoGrid; }
    void SetDoGrid(int16_t flag) { DoGrid = flag != 0 ? 1 : 0; }
    // False: the centre fields are disabled and the angle's set becomes the
    // active one (the caller gave the centre).
    void SetCenterEditable(bool editable);
    // Whether OK may be pressed.
    bool CanAccept();

    // The record, in the model's internal unit; after OK what the user confirmed.
    Pt3D RotCenter{0, 0, 0};
    uint32_t NumCopies = 10;
    uint32_t NumRings = 1;
    double Spacing = 2.0;
    int16_t DoGrid = 0;
    double Angle = 360.0;
    double TurnAngle = 0.0;
    int16_t AngleAsTotal = 1;
    int16_t AssocDups = 0;

  private:
    void LoadSettings();
    void SaveSettings();
    void InitControls();
    void CountTyped(int32_t id);
    void AngleMode(bool total);
    void OnHexagonCheck();
    bool OnOK();
    void UpdateOk();

    bool showAssoc_ = false;
    std::unique_ptr<kelInputSetXYZ> centreSet_;
    std::unique_ptr<kelInputSetAngle> angleSet_;
    std::unique_ptr<kelInputSetLength> spacingSet_;
};
