// TextFontSpec: the text font record (point size, font id, style, height) that
// the application state keeps for new texts and for the text tool.
#pragma once

#include <cstdint>

class TextFontSpec {
  public:
    TextFontSpec() = default;
    TextFontSpec(int16_t pointSize, int16_t fontId, uint8_t style, float height)
        : pointSize_(pointSize), fontId_(fontId), style_(style), height_(height) {}

    int16_t GetFontId() const { return fontId_; }
    void SetFontId(int16_t id) { fontId_ = id; }
    uint8_t GetStyle() const { return style_; }
    void SetStyle(uint8_t style) { style_ = style; }
    int16_t GetPointSize() const { return pointSize_; }
    void SetPointSize(int16_t size) { pointSize_ = size; }
    // Stores |height| / scale. False, with nothing changed, when the result is
    // not a finite number (a zero scale). The point size that goes with a
    // height is the text subsystem's to derive; it is left as it is here.
    bool SetHeight(float height, float scale);
    // The stored height times the scale, also into *out when given.
    float GetHeight(float* out = nullptr, float scale = 1.0f) const;

  private:
    int16_t pointSize_ = 12;
    int16_t fontId_ = 0;
    uint8_t style_ = 0;
    float height_ = 5.0f;
};
