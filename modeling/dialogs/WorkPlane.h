// The "Define Work Plane" dialog (kelWorkPlnDlgC): a work plane typed as a
// name, an origin and two axis vectors.
//
// The dialog edits copies only: the opener writes the name, the origin (in
// the display unit) and the axes, runs it, and after OK reads them back and
// builds or changes the plane itself. OK is refused with a message while the
// axes span no plane (either is zero, or they are parallel): the dialog stays
// open and nothing is read back. Otherwise it normalises the two axes. The origin and the axes are numeric
// input sets, so each can also be picked in a drawing window while the
// dialog is open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "modeling/math/pt3d.h"
#include "modeling/ui/dialog/dialog.h"

class kelInputSetXYZ;
class kelInputSetVector;

// Mode flags.
inline constexpr int16_t WORKPLN_HAS_NAME = 1;     // the name row exists
inline constexpr int16_t WORKPLN_NAME_LOCKED = 2;  // the name field is disabled
inline constexpr int16_t WORKPLN_EDIT = 4;         // titled as an edit of an existing plane
// The name holds at most this many characters.
inline constexpr std::size_t WORKPLN_NAME_MAX = 127;

// Control ids.
inline constexpr int32_t WORKPLN_NAME_LABEL = 101;
inline constexpr int32_t WORKPLN_NAME = 102;
inline constexpr int32_t WORKPLN_ORIGIN_LABEL = 103;
inline constexpr int32_t WORKPLN_ORIGIN_X = 104;
inline constexpr int32_t WORKPLN_XAXIS_LABEL = 109;
inline constexpr int32_t WORKPLN_XAXIS_X = 110;
inline constexpr int32_t WORKPLN_YAXIS_LABEL = 115;
inline constexpr int32_t WORKPLN_YAXIS_X = 116;

// Whether two axes span a plane: both at least 1e-9 long and their cross
// product too.
bool workpln_AxesSpanPlane(const Pt3D& xAxis, const Pt3D& yAxis);

class kelWorkPlnDlgC : public kelDialog {
  public:
    // The mode flags above; the dialog flags (the work-plane commands pass
    // DLG_MODAL). The mode word is also the help value.
    kelWorkPlnDlgC(int16_t mode, uint32_t flags);
    ~kelWorkPlnDlgC() override;

    // Copies at most 127 characters of the text into the name.
    void SetPlaneName(const char* text);
    // Copies the name into the buffer (at most size - 1 characters and a
    // terminator) and answers it; without a buffer or size the dialog's own name.
    const char* GetPlaneName(char* buffer, std::size_t size) const;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // What the opener writes before running the dialog and reads after OK.
    Pt3D origin;  // in the display unit
    Pt3D xAxis;
    Pt3D yAxis;

  private:
    // Reads the fields back; false (nothing read, the user told) when the
    // typed axes span no plane.
    bool ReadBack();

    int16_t hasName_ = 0;
    int16_t nameLocked_ = 0;
    char name_[WORKPLN_NAME_MAX + 1] = {};
    std::unique_ptr<kelInputSetXYZ> originSet_;
    std::unique_ptr<kelInputSetVector> xAxisSet_;
    std::unique_ptr<kelInputSetVector> yAxisSet_;
};
