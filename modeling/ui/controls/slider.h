// kelSliderControl: the toolkit's slider, a native trackbar or scroll bar
// whose 16-bit thumb positions map linearly onto a range of double values, so
// that dialogs set and read real quantities while the native control works in
// positions. The mapping is the pure kelSliderRange, which the dialog window
// procedure also uses (through SliderRange) to clamp a scroll bar's steps and
// to report the value of each position in its slider events.
//
// The thumb position and the line and page sizes live in the native control;
// the ranges and the clamping rule here. Without a window the getters answer
// false (the sizes 0) and the setters change only the stored ranges where
// said.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/control.h"
#include "modeling/ui/native/slidermap.h"

class kelDialog;

class kelSliderControl : public kelControl {
  public:
    // Flags: 0x1 a scroll bar (else a trackbar), 0x2 vertical, a trackbar's
    // ticks 0x4 and 0x8. With a dialog the native range is 0..10000, the line
    // size 100 and the page size 1000.
    kelSliderControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect);
    ~kelSliderControl() override;

    kelSliderRange* SliderRange() override { return &range_; }

    // Refused unless minimum < maximum; stored only when the native control took it.
    bool SetRange(uint16_t minimum, uint16_t maximum);
    bool GetRange(uint16_t* minimum, uint16_t* maximum) const;
    // Refused unless minimum < maximum value and the position range 0..maxPos is set.
    bool SetValueRange(double minimum, double maximum, uint16_t maxPos);
    bool GetValueRange(double* minimum, double* maximum) const;
    // Clamped (or refused, with clamping off); outside tells whether it was outside.
    bool SetPos(uint16_t position, bool* outside = nullptr);
    bool GetPos(uint16_t* position) const;
    bool SetValue(double value, bool* outside = nullptr);
    bool GetValue(double* value) const;
    // Refused unless smaller than the number of positions (maximum - minimum + 1).
    bool SetLineSize(uint32_t positions);
    bool SetPageSize(uint32_t positions);
    uint16_t GetLineSize() const;
    uint16_t GetPageSize() const;
    // Sizes in value units: truncate(number of positions x size / value span).
    bool SetLineSizeValue(double size);
    bool SetPageSizeValue(double size);
    bool GetLineSizeValue(double* size) const;
    bool GetPageSizeValue(double* size) const;

    double PosToValue(uint16_t position) const { return range_.PosToValue(position); }
    uint16_t ValueToPos(double value) const { return range_.ValueToPos(value); }
    bool ClampPos(uint16_t* position, bool* outside) const { return range_.ClampPos(position, outside); }
    bool ClampValue(double* value, bool* outside) const { return range_.ClampValue(value, outside); }

  private:
    bool Fits(uint32_t positions) const;

    kelSliderRange range_;
};
