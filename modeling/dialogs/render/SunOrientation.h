// The "Sunlight orientation" dialog (kelOrientationSunLightDlgC): how the
// model lies on the ground, as a north and an east direction in model
// coordinates; the up direction the sun light needs is east x north.
//
// Neither vector is normalised: the record keeps the components as typed.
// OK is enabled while both vectors have a length and are perpendicular, the
// test allowing for the rounding of typed decimals (|n.e| <= 1e-9 |n||e|), and
// while every field reads as a number.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"
#include "modeling/ui/dialog/dialog.h"

class SunSkyRecord;

// Control ids.
inline constexpr int32_t SUNORIENT_NORTH_GROUP = 101;
inline constexpr int32_t SUNORIENT_NORTH_X = 103;
inline constexpr int32_t SUNORIENT_NORTH_Y = 105;
inline constexpr int32_t SUNORIENT_NORTH_Z = 107;
inline constexpr int32_t SUNORIENT_EAST_GROUP = 108;
inline constexpr int32_t SUNORIENT_EAST_X = 110;
inline constexpr int32_t SUNORIENT_EAST_Y = 112;
inline constexpr int32_t SUNORIENT_EAST_Z = 114;

// Whether two vectors are perpendicular within the rounding of typed decimals.
bool sunorient_Perpendicular(const Pt3D& a, const Pt3D& b);

class kelOrientationSunLightDlgC : public kelDialog {
  public:
    kelOrientationSunLightDlgC(int32_t helpValue, uint32_t flags);
    ~kelOrientationSunLightDlgC() override;

    void SetNorth(const Pt3D& north) { north_ = north; }
    // East = north x up when up is perpendicular to north; else east stays.
    // Call after SetNorth.
    void SetUp(const Pt3D& up);
    Pt3D GetNorth() const { return north_; }
    Pt3D GetEast() const { return east_; }
    // East x north when the two are perpendicular, else (0, 0, 1).
    Pt3D GetUp() const;
    // Enables OK exactly when the vectors are usable; answers whether they are.
    bool CheckValues();

    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    double* Component(int32_t id);

    Pt3D north_;
    Pt3D east_;
    // Bit per field that does not read as a number.
    uint32_t unreadable_ = 0;
};

// Runs the dialog on the record's north and up directions; after OK both are
// written into the record (SetNorth, SetUp). True after OK.
bool SunOrientation_Run(SunSkyRecord* record);
