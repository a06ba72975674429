// TextFontSpec: the font record of a text (pixel size, font id, style bits,
// height in model units, angle in degrees) that texts, the application's
// default text font and the text tool pass by value.
#pragma once

#include <cstdint>

class TextFontSpec {
  public:
    TextFontSpec() = default;
    // The pixel size first, then font id, style and height; angle 0.
    TextFontSpec(int16_t pixelSize, int16_t fontId, uint8_t style, float height)
        : pixelSize_(pixelSize), fontId_(fontId), style_(style), height_(height) {}

    int16_t GetFontId() const { return fontId_; }
    void SetFontId(int16_t id) { fontId_ = id; }
    uint8_t GetStyle() const { return style_; }
    void SetStyle(uint8_t style) { style_ = style; }
    // The size for system-font output: the height in pixels in the current view.
    int16_t GetPixelSize() const { return pixelSize_; }
    void SetPixelSize(int16_t size) { pixelSize_ = size; }
    // Stores |height| / scale. False, with nothing changed, when the result is
    // not a finite number (a zero scale). The pixel size is the text
    // subsystem's to derive (UpdateSize); it is left as it is here.
    bool SetHeight(float height, float scale);
    bool SetHeight(double height, double scale) {
        return SetHeight(static_cast<float>(height), static_cast<float>(scale));
    }
    // The stored height times the scale, also into *out when given.
    float GetHeight(float* out = nullptr, float scale = 1.0f) const;
    // Stores |points| / 72 / scale (72 points to the inch); the height in points.
    bool SetHeightPoints(float points, float scale) { return SetHeight(points / 72.0f, scale); }
    float GetHeightPoints(float scale) const { return height_ * scale * 72.0f; }
    // The rotation about the text's normal, kept within 0 to 360 inclusive:
    // -30 is stored as 330, 720 as 360 and 360 stays 360. A value that is not a
    // finite number is refused (false, nothing changed).
    bool SetAngle(float degrees);
    bool SetAngle(double degrees) { return SetAngle(static_cast<float>(degrees)); }
    float GetAngle() const { return angle_; }

  private:
    int16_t pixelSize_ = 12;
    int16_t fontId_ = 0;
    uint8_t style_ = 0;
    float height_ = 5.0f;
    float angle_ = 0.0f;
};
