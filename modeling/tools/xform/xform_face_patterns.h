// The pattern parameters of the face pattern features, copied from the values
// of the duplicate dialogs. Each kind keeps them in the array fields its
// rebuild reads (the SolidClass counts S1 to S4, values D1 to D4, vectors P1
// to P4):
//
//   253 linear: S1 NumCols, S2 NumRows; D1 |DeltaCol|, D2 |DeltaRow|; P1 the
//       first direction, P2 the second.
//   254 polar: S1 NumCopies, S2 NumRings, S3 RotateDups, S4 DoGrid; D1 the
//       angle between copies, D2 the total angle, D3 Spacing; P1 the
//       work-plane normal, P2 its X axis, P3 RotCenter, P4 RotRef.
//   251 cylindrical: S1 NumCopies, S2 NumRings, S4 DoGrid; D1 the angle
//       between copies, D2 the total angle, D3 Spacing, D4 TurnAngle; P1 the
//       work-plane normal, P2 RotCenter (the point on the axis).
//   252 spherical: S1 VerNumCopies, S2 HorNumCopies; D1 the vertical, D2 the
//       horizontal angle between copies; P2 RotMer, P3 RotCenter, P4 RotRef
//       (the rebuild turns S2 times about P4, the polar axis, and S1 times
//       about the normal of P3, P4 and P2, as the Spherical duplicate tool
//       turns its copies about C -> R and the normal of C, R and M).
//
// The linear kind's second value is negative when DeltaRow points against its
// second direction (the work-plane normal x the first direction, or DeltaRow's
// own direction when that product is zero). The angles are the ones the
// dialogs derive from their angle and its total-or-step flag
// (dup_AngleStep, dup_TotalAngle): the angle between copies and the total.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"
#include "modeling/xform/xform_dup_values.h"
#include "modeling/xform/xform_services.h"

class SolidClass;

inline constexpr uint8_t XFORM_PATTERN_CYLINDRICAL = 251;
inline constexpr uint8_t XFORM_PATTERN_SPHERICAL = 252;
inline constexpr uint8_t XFORM_PATTERN_LINEAR = 253;
inline constexpr uint8_t XFORM_PATTERN_POLAR = 254;

// The parameters of each kind from its dialog's values (counts below 1 read
// as 1), the directions from the current work plane.
XFormFacePattern xform_LinearPattern(const LinearDupValues& dialog);
XFormFacePattern xform_PolarPattern(const PolarDupValues& dialog);
XFormFacePattern xform_CylindricalPattern(const CylindricalDupValues& dialog);
XFormFacePattern xform_SphericalPattern(const SphericalDupValues& dialog);
// xform_LinearPatternFromDialog: the linear parameters written into the feature.
void xform_LinearPatternFromDialog(const LinearDupValues& dialog, SolidClass* feature);
// The exchanges between a dialog's values and a pattern feature. From the
// dialog (toDialog false) each value the feature holds is compared with the
// dialog's (points within 1e-6 per coordinate, doubles within 1e-8) and only
// what differs is written; with `initial` the directions are also set from
// the current work plane (its normal and its X axis, normalised). To the
// dialog the feature's values are copied back. True when anything was
// written, and always with `initial`.
bool xform_PolarPatternExchange(PolarDupValues* dialog, SolidClass* feature, bool toDialog, bool initial);
bool xform_CylindricalPatternExchange(CylindricalDupValues* dialog, SolidClass* feature, bool toDialog,
                                      bool initial);
bool xform_SphericalPatternExchange(SphericalDupValues* dialog, SolidClass* feature, bool toDialog,
                                    bool initial);

// The parameters as a feature of the kind holds them, and a new feature of the
// kind holding them (not linked or appended; null for a subtype that is no
// face pattern).
XFormFacePattern xform_FacePatternOf(const SolidClass& feature);
void xform_SetFacePattern(SolidClass* feature, const XFormFacePattern& values);
SolidClass* xform_NewFacePattern(const XFormFacePattern& values);
