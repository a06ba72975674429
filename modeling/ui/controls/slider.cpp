// The slider control (see slider.h).
#include "modeling/ui/controls/slider.h"

#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/nativectl.h"

namespace {

constexpr uint16_t kKeep = 0xFFFF;  // a step size the native control keeps

}  // namespace

kelSliderControl::kelSliderControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect)
    : kelControl(dialog, KEL_KIND_SLIDER, id, flags) {
    if (!dialog)
        return;
    HWND h = win_CreateSlider(dialog->GetHwnd(), id, rect, flags);
    SetHwnd(h);
    // The steps come from the upper position: with the default 0..10000 a line is 10000 / 100 =
    // 100 positions and a page 10000 / 10 = 1000. SetRange does not recompute them.
    win_SliderSetRange(h, range_.minPos, range_.maxPos);
    win_SliderSetSteps(h, static_cast<uint16_t>(range_.maxPos / 100),
                       static_cast<uint16_t>(range_.maxPos / 10));
}

kelSliderControl::~kelSliderControl() = default;

bool kelSliderControl::SetRange(uint16_t minimum, uint16_t maximum) {
    // The native control is asked before the fields change, so a refused range leaves range_, and
    // with it the clamping limits, as they were.
    if (minimum >= maximum || !win_SliderSetRange(GetHwnd(), minimum, maximum))
        return false;
    range_.minPos = minimum;
    range_.maxPos = maximum;
    return true;
}

bool kelSliderControl::GetRange(uint16_t* minimum, uint16_t* maximum) const {
    return win_SliderGetRange(GetHwnd(), minimum, maximum) != 0;
}

bool kelSliderControl::SetValueRange(double minimum, double maximum, uint16_t maxPos) {
    // The negated less-than also refuses a NaN limit. SetRange runs before the value limits are
    // stored, so its failure, for instance with maxPos 0, leaves the old mapping whole.
    if (!(minimum < maximum) || !SetRange(0, maxPos))
        return false;
    range_.minValue = minimum;
    range_.maxValue = maximum;
    return true;
}

bool kelSliderControl::GetValueRange(double* minimum, double* maximum) const {
    if (minimum)
        *minimum = range_.minValue;
    if (maximum)
        *maximum = range_.maxValue;
    return true;
}

bool kelSliderControl::SetPos(uint16_t position, bool* outside) {
    if (!range_.ClampPos(&position, outside))
        return false;
    return win_SliderSetPos(GetHwnd(), position) != 0;
}

bool kelSliderControl::GetPos(uint16_t* position) const {
    return win_SliderGetPos(GetHwnd(), position) != 0;
}

bool kelSliderControl::SetValue(double value, bool* outside) {
    // With clamping on over 0.0 to 50.0, a value of 60 becomes 50 and lands on the last position.
    // The span test keeps an empty value range away from ValueToPos. outside is settled here on
    // the value, so SetPos is called without it.
    if (!range_.ClampValue(&value, outside) || !(range_.maxValue > range_.minValue))
        return false;
    return SetPos(range_.ValueToPos(value));
}

bool kelSliderControl::GetValue(double* value) const {
    uint16_t position = 0;
    if (!GetPos(&position))
        return false;
    if (value)
        *value = range_.PosToValue(position);
    return true;
}

bool kelSliderControl::Fits(uint32_t positions) const {
    // The range 0..10000 has 10001 positions, so 10000 passes and 10001 does not. A count that
    // passes is below 65536, so the callers' casts to 16 bits lose nothing.
    return positions < uint32_t{range_.maxPos} - range_.minPos + 1;
}

bool kelSliderControl::SetLineSize(uint32_t positions) {
    return Fits(positions) && win_SliderSetSteps(GetHwnd(), static_cast<uint16_t>(positions), kKeep);
}

bool kelSliderControl::SetPageSize(uint32_t positions) {
    return Fits(positions) && win_SliderSetSteps(GetHwnd(), kKeep, static_cast<uint16_t>(positions));
}

uint16_t kelSliderControl::GetLineSize() const {
    uint16_t line = 0;
    return win_SliderGetSteps(GetHwnd(), &line, nullptr) ? line : 0;
}

uint16_t kelSliderControl::GetPageSize() const {
    uint16_t page = 0;
    return win_SliderGetSteps(GetHwnd(), nullptr, &page) ? page : 0;
}

bool kelSliderControl::SetLineSizeValue(double size) {
    // For positions 0..10000 over a value span of 50, a size of 0.5 gives 10001 x 0.5 / 50 =
    // 100.01, cut to 100.
    return SetLineSize(range_.SizeToPositions(size));
}

bool kelSliderControl::SetPageSizeValue(double size) {
    return SetPageSize(range_.SizeToPositions(size));
}

bool kelSliderControl::GetLineSizeValue(double* size) const {
    // GetLineSize answers 0 without a window, which would pass for a real size of zero, so the
    // window is tested first.
    if (!GetHwnd())
        return false;
    if (size)
        *size = range_.PositionsToSize(GetLineSize());
    return true;
}

bool kelSliderControl::GetPageSizeValue(double* size) const {
    if (!GetHwnd())
        return false;
    if (size)
        *size = range_.PositionsToSize(GetPageSize());
    return true;
}
