// Color8 and LineFont: the colour and the pen that entities, the application
// state and the 2D drawing layer share, with their file records ("RGB8",
// "tsLineFont"). They are plain values; the pen-style list that
// LineFont::ApplyPenStyle copies from is answered by the entity services
// (ent_PenStyle), and the program installs the look-up (pen_SetStyleLookup).
#pragma once

#include <cstdint>
#include <cstdio>

struct Pt3D;

// An RGB colour of three bytes; default black.
struct Color8 {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    Color8() = default;
    Color8(uint8_t r, uint8_t g, uint8_t b) : red(r), green(g), blue(b) {}

    bool Equal(const Color8& other) const {
        return red == other.red && green == other.green && blue == other.blue;
    }
    bool NotEqual(const Color8& other) const { return !Equal(other); }
    // Components 0..1: above 1 gives 255, 0..1 gives value * 255 truncated, below 0 gives 0.
    void FromDoubles(double r, double g, double b);
    void FromPt3D(const Pt3D& p);

    // Record "RGB8": three chars. False for a null stream (nothing touched) or a stream error.
    bool Write(FILE* stream, signed char mode) const;
    bool Read(FILE* stream, signed char mode);
};
inline bool operator==(const Color8& a, const Color8& b) {
    return a.Equal(b);
}
inline bool operator!=(const Color8& a, const Color8& b) {
    return a.NotEqual(b);
}

// The widest line a pen weight asks for: device widths (weights above 0) are
// drawn 1 to 400 pixels wide, and a world width (a weight at or below 0) of
// 400 inches is wider than any line drawn. Weights read from files are kept
// within plus and minus this many.
inline constexpr float PEN_MAX_WEIGHT = 400.0f;

// The pen of an entity.
class LineFont {
  public:
    LineFont() = default;

    uint8_t GetPenStyle() const { return penStyle_; }
    uint8_t GetPattern() const { return pattern_; }
    const Color8& GetColor() const { return color_; }
    float GetPatScale() const { return patScale_; }
    float GetWeight() const { return weight_; }
    int8_t GetArrowStart() const { return arrowStart_; }
    int8_t GetArrowEnd() const { return arrowEnd_; }
    float GetArrowLength() const { return arrowLength_; }
    float GetArrowWidth() const { return arrowWidth_; }
    uint32_t GetWorkMask() const { return workMask_; }
    void SetWorkMask(uint32_t mask) { workMask_ = mask; }

    // Single-attribute setters: no change when the value is the same; a real
    // change also clears the pen-style index (the pen no longer matches a style).
    void SetColor(const Color8& color);
    void SetPattern(uint8_t pattern);
    void SetPatScale(float scale);
    void SetWeight(float weight);
    // Stores the index without touching the other attributes (file reader, styles).
    void SetPenStyleIndex(uint8_t index) { penStyle_ = index; }
    // Copies style `index` of the pen-style list (colour, pattern, scale, weight)
    // and then stores the index; nothing when the list lacks that many entries.
    void ApplyPenStyle(uint8_t index);

    // Arrowheads: bit 7 = shown, bits 0-6 = style (point marker style for points).
    void SetArrowStartStyle(int style) {
        arrowStart_ = static_cast<int8_t>((arrowStart_ & 0x80) | (style & 0x7F));
    }
    void SetArrowEndStyle(int style) { arrowEnd_ = static_cast<int8_t>((arrowEnd_ & 0x80) | (style & 0x7F)); }
    int GetArrowStartStyle() const { return arrowStart_ & 0x7F; }
    int GetArrowEndStyle() const { return arrowEnd_ & 0x7F; }
    void SetArrowStartShow(bool show);
    void SetArrowEndShow(bool show);
    bool GetArrowStartShow() const { return (arrowStart_ & 0x80) != 0; }
    bool GetArrowEndShow() const { return (arrowEnd_ & 0x80) != 0; }
    // Values at or below 1e-6 are ignored.
    void SetArrowLength(float length);
    void SetArrowWidth(float width);
    // sqrt(length^2 + (width/2)^2).
    double GetArrowSideLength() const;
    // Full opening angle in degrees: 2 * atan2(width/2, length).
    double GetArrowAngle() const;
    // Keeps the angle; ignored at or below 1e-6.
    void SetArrowSideLength(double side);
    // Keeps the side length; ignored unless 1e-6 < degrees < 180.
    void SetArrowAngle(double degrees);

    // A weight as a pen keeps it: within plus and minus PEN_MAX_WEIGHT; a
    // value that is not a number gives the default weight 1.
    static float BoundedWeight(float weight);

    // Record "tsLineFont". The pen-style index is written only for generations
    // above 5 and read only for record versions above 5 (otherwise it keeps its
    // value). The weight read is bounded (BoundedWeight).
    bool Write(FILE* stream, signed char mode, int generation) const;
    bool Read(FILE* stream, signed char mode, int version);

    bool operator==(const LineFont& o) const;

  private:
    uint8_t penStyle_ = 0;
    uint8_t pattern_ = 0;
    int8_t arrowStart_ = 1;
    int8_t arrowEnd_ = 1;
    float arrowLength_ = 0.25f;
    float arrowWidth_ = 0.1f;
    Color8 color_;
    float patScale_ = 1.0f;
    float weight_ = 1.0f;
    uint32_t workMask_ = 0;  // scratch bits of the pen popups; never stored
};

// The pen-style list: copies style `index` into *out, false when the list has
// no such entry. Installed by the program's wiring; null (the default)
// answers that there is none.
using PenStyleLookup = bool (*)(int index, LineFont* out);
void pen_SetStyleLookup(PenStyleLookup lookup);
PenStyleLookup pen_StyleLookup();
