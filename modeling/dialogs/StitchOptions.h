// The "Stitching Options" dialog (kelStitchOptsDlgC): the two tolerances of a
// stitch (stitch and heal) and its three switches (simplify the result, make
// it tolerant, and the solid stitch's own option).
//
// The dialog edits copies: the opener sets the values, runs it and after OK
// reads them back. The setters hold a tolerance to 0..5; the dialog accepts
// only tolerances of 0..1: OK is enabled while both fields hold such a
// number, checked after every edit of either field and again on OK, so that
// a value the user cannot see being refused never comes back.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/dialog.h"

// The range the setters hold a tolerance to, and the range OK accepts.
inline constexpr double STITCHOPTS_TOLERANCE_MAX = 5.0;
inline constexpr double STITCHOPTS_ACCEPTED_MAX = 1.0;
// SetSolidOption's value that hides the solid option's box (the surface stitch).
inline constexpr int16_t STITCHOPTS_HIDE_SOLID_OPTION = 2;

// Control ids.
inline constexpr int32_t STITCHOPTS_GROUP = 101;
inline constexpr int32_t STITCHOPTS_STITCH_LABEL = 102;
inline constexpr int32_t STITCHOPTS_STITCH_TOL = 103;
inline constexpr int32_t STITCHOPTS_HEAL_LABEL = 104;
inline constexpr int32_t STITCHOPTS_HEAL_TOL = 105;
inline constexpr int32_t STITCHOPTS_SIMPLIFY = 106;
inline constexpr int32_t STITCHOPTS_MAKE_TOLERANT = 107;
inline constexpr int32_t STITCHOPTS_SOLID_OPTION = 108;

class kelStitchOptsDlgC : public kelDialog {
  public:
    // The help value and the dialog flags (the stitch tools pass 0 and DLG_MODAL).
    kelStitchOptsDlgC(int32_t helpValue, uint32_t flags);
    ~kelStitchOptsDlgC() override;

    // Held to 0..5.
    void SetStitchTol(double value);
    void SetHealTol(double value);
    double GetStitchTol() const { return stitchTol_; }
    double GetHealTol() const { return healTol_; }
    // 1 for any non-zero value, else 0.
    void SetSimplify(int16_t value) { simplify_ = value != 0 ? 1 : 0; }
    void SetMakeTolerant(int16_t value) { makeTolerant_ = value != 0 ? 1 : 0; }
    int16_t GetSimplify() const { return simplify_; }
    int16_t GetMakeTolerant() const { return makeTolerant_; }
    // STITCHOPTS_HIDE_SOLID_OPTION stores 0 and hides the box; any other
    // value stores 1 when non-zero, else 0.
    void SetSolidOption(int16_t value);
    int16_t GetSolidOption() const { return solidOption_; }

    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    // Evaluates a tolerance field: whether it holds a number of 0..1; a
    // number goes into *read whatever its value.
    bool ReadTolerance(int32_t id, double* read);
    // OK enabled while both fields hold accepted tolerances; whether they do,
    // the fields' numbers in the two out-values. Nothing is stored: Cancel
    // leaves the values as the opener set them.
    bool CheckTolerances(double* stitchTol, double* healTol);

    double stitchTol_ = 0.0;
    double healTol_ = 0.0;
    int16_t simplify_ = 0;
    int16_t makeTolerant_ = 0;
    int16_t solidOption_ = 1;
    bool hideSolidOption_ = false;
};

// A tolerance held to 0..STITCHOPTS_TOLERANCE_MAX (a value that is no number: 0).
double stitchopts_Clamp(double value);
// Whether a tolerance is one OK accepts (0..1, both ends included).
bool stitchopts_Accepted(double value);
