// The "Arrow Sizes" dialog (kelArrowSizeDlgC): the arrowhead of a pen record
// as its length and width, as the length of its slanted sides and its full
// opening angle, and once more as the size of a dot arrowhead. Typing any of
// them writes the pen at once and rewrites the others from it, so the five
// fields always describe the same triangle. Cancel puts back the whole pen
// as it was when the dialog started.
//
// The caller sets the pen's work mask before running: bit 1 when the
// arrowhead lengths of the entities it collected differ, bit 2 when their
// widths differ; the fields that depend on a mixed value start empty.
#pragma once

#include <cstdint>

#include "modeling/appstate/pen.h"
#include "modeling/ui/dialog/dialog.h"

// Control ids.
inline constexpr int32_t ARROWSIZE_DOT = 101;
inline constexpr int32_t ARROWSIZE_LENGTH = 102;
inline constexpr int32_t ARROWSIZE_WIDTH = 103;
inline constexpr int32_t ARROWSIZE_SIDE = 104;
inline constexpr int32_t ARROWSIZE_ANGLE = 105;

// The pictures beside the fields.
inline constexpr int16_t ARROWSIZE_BITMAP_DOT = 10080;
inline constexpr int16_t ARROWSIZE_BITMAP_SIDE = 10081;
inline constexpr int16_t ARROWSIZE_BITMAP_LENGTH = 10082;

class kelArrowSizeDlgC : public kelDialog {
  public:
    // The pen edited in place (kept by the caller); a title prefix (null or
    // empty: the title alone).
    kelArrowSizeDlgC(LineFont* pen, const char* titlePrefix, int32_t helpValue, uint32_t flags);
    ~kelArrowSizeDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // The field's value in internal units (degrees for the angle); false for
    // an empty or unreadable text. Id 0 succeeds without reading.
    bool ArrowSize_ReadField(int32_t id, double* value);
    // Writes the field's value into the pen and rewrites the other fields
    // from it; id 0 fills every field from the pen (the start).
    void ArrowSize_UpdateFields(int32_t id);

  private:
    void ShowLength(int32_t id, double inches);
    void ShowAngle(double degrees);

    LineFont* pen_;
    LineFont kept_;
    int16_t updating_ = 0;
};

// Runs the dialog modally on the pen: true after OK (the pen holds the new
// sizes), false after Cancel (the pen as it came).
bool ArrowSize_Run(LineFont* pen, const char* titlePrefix);
