// The text's property operations: heights raw and on the sheet, point
// sizes, the split at the baseline, the angle with its kind rules and the
// long text's copy (see text.h).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/text/text_layout.h"
#include "modeling/win2d/win2d_fonts.h"

// A scale that is zero, negative or not finite counts as 1, so heights stay usable when multiplied
// by it.
double TextClass::ViewScale() const {
    const double scale = ent_GetLineWidthScale(this, nullptr);
    return std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
}

bool TextClass::SetHeight(double height, bool raw) {
    // A height the font refuses leaves the pixel size alone as well.
    if (!block_.font.SetHeight(height, raw ? 1.0 : ViewScale()))
        return false;
    UpdateSize();
    return true;
}

double TextClass::GetFontScale(bool raw) const {
    return block_.font.GetHeight() * (raw ? 1.0 : ViewScale());
}

bool TextClass::SetPointSize(double points, bool raw) {
    // There are 72 points to a unit of height, so 36 points give 0.5; the sign is dropped.
    return SetHeight(std::fabs(points) / 72.0, raw);
}

double TextClass::GetPointSize(bool raw) const {
    return GetFontScale(raw) * 72.0;
}

double TextClass::GetAscentDescent(double* ascent, double* descent, bool raw) const {
    const double h = GetFontScale(raw);
    double up = h;
    if (!IsStrokeFont()) {
        int16_t a = 0, d = 0;
        win2d_SetFont(block_.font.GetFontId(), text_HeightToPixels(h), block_.font.GetStyle());
        win2d_GetFontMetrics(&a, &d);
        // Only the ratio of the metrics counts: ascent 30 and descent 10 split a height of 4 into
        // 3 and 1. Without metrics, or with the stroke font, the whole height is ascent and the
        // descent is 0. The two parts add up to the returned height.
        if (a + d > 0)
            up = h * a / (a + d);
    }
    if (ascent != nullptr)
        *ascent = up;
    if (descent != nullptr)
        *descent = h - up;
    return h;
}

bool TextClass::SetAngle(double degrees) {
    if (!block_.font.SetAngle(degrees))
        return false;
    const uint8_t kind = Kind();
    // These kinds keep their subtype whatever the angle.
    if (kind == TEXT_ALONG_CURVE || kind == TEXT_BOX)
        return true;
    const bool turned = block_.font.GetAngle() != 0.0f;
    // A stroke-font text leaves the horizontal kind even at angle 0, and the branch below never
    // takes it back.
    if (kind == TEXT_HORIZONTAL && (turned || IsStrokeFont()))
        SetSubType(TEXT_AT_ANGLE);
    else if (kind == TEXT_AT_ANGLE && !turned && !IsStrokeFont())
        SetSubType(TEXT_HORIZONTAL);
    // Cached outlines belong to the former angle, so they are dropped.
    FreeGlyphs();
    return true;
}

bool TextClass::CopyLongText(char* buffer, std::size_t size) const {
    if (buffer == nullptr || size == 0 || !block_.longText)
        return false;
    // One byte is kept for the closing zero: a buffer of 4 receives "hel" from "hello", and the
    // result is still true.
    const std::size_t n = std::min(size - 1, block_.longText->size());
    std::memcpy(buffer, block_.longText->data(), n);
    buffer[n] = '\0';
    return true;
}
