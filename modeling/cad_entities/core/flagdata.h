// The common header of every entity: its colour (Color8), its pen (LineFont),
// the FlagData record with type code, ids, layer, state bytes and flag word, the
// table of entity type codes, and the one global counter of entity ids.
//
// Accessor convention of the state queries: an argument of 255 asks for the
// stored value; any other value asks whether the stored value equals it.
// Setters store unconditionally. The file records ("RGB8", "tsLineFont",
// "FlagData") go through the typed field stream; the save generation selects the
// record versions written.
#pragma once

#include <cstdint>
#include <cstdio>

struct Pt3D;

// Type codes of the entity classes, as their constructors set them. No class has
// code 0 or 1; the entity lists refuse code 0.
enum EntTypeCode : int32_t {
    ENT_TYPE_NONE = 0,
    ENT_SURF = 2,
    ENT_MESH = 3,
    ENT_SOLID = 4,
    ENT_TEXT = 5,
    ENT_OLD_DIMENSION = 6,
    ENT_POLY = 7,
    ENT_POINT = 8,
    ENT_LINE = 9,
    ENT_CIRCLE = 10,
    ENT_CONIC = 11,
    ENT_SPLINE = 12,
    ENT_ELLIPSE = 13,
    ENT_MATERIAL = 14,
    ENT_ASURF = 15,
    ENT_ACURVE = 16,
    ENT_BSPL = 17,
    ENT_GENERIC = 18,
    ENT_SYMBOL = 21,
    ENT_GROUP = 22,
    ENT_VIEW = 23,
    ENT_CP = 24,
    ENT_LIGHT = 25,
    ENT_PICT = 26,
    ENT_HOTBUTTON = 28,
    ENT_SOUND = 29,
    ENT_AUXVIEW = 31,
    ENT_DIMENSION = 33,
    ENT_RENDER_PROPS = 34,
    ENT_MODEL_RENDER_PROPS = 35,
    ENT_RENDER_DECAL = 36,
    ENT_HATCH = 37,
    ENT_CALCULATION = 38,
    ENT_DCM = 39,
    ENT_ATTRIBUTE = 40,
};

// Flag-word bits with a meaning of their own; other bits are kept and stored unchanged.
inline constexpr uint32_t FLAG_PEN_UNSCALED = 0x80000000u;  // pen sizes not scaled by the drawing view
inline constexpr uint32_t FLAG_REGEN_GUARD = 0x10000000u;   // set while the entity regenerates

// Delete states.
inline constexpr uint8_t ENT_LIVE = 0;
inline constexpr uint8_t ENT_TEMPORARY = 1;  // purged by the model list
inline constexpr uint8_t ENT_DELETED = 2;    // deleted but kept for undo

// The query argument that asks for the stored value.
inline constexpr uint8_t ENT_QUERY_VALUE = 255;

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

    // Record "tsLineFont". The pen-style index is written only for generations
    // above 5 and read only for record versions above 5 (otherwise it keeps its value).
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

// The one global counter of entity ids: 1 at program start; every new or
// duplicated header takes its value and increments it.
int32_t ent_GetNextEntityId();
void ent_SetNextEntityId(int32_t next);

// The common header embedded in every entity.
class FlagData {
  public:
    // Pen defaults; the rest zero until Init.
    FlagData();

    // Fills the defaults: display mode 2, shown 1, redraw mark 1, a new entity
    // id, the current layer, the application's default pen and display options.
    // A null record does nothing.
    static void Init(FlagData* record);
    // Copies src onto dst (pen included), gives the copy a new id and clears
    // its selected byte; while a symbol is edited the copy goes onto the symbol
    // construction layer. A null src initialises dst.
    static void Duplicate(FlagData* dst, const FlagData* src);
    // Sets the id counter back to 1 (the last drawing window has closed).
    static void ResetIdCounter();

    // ---- state queries (255 = value, else equality as 0/1) and setters ----
    uint8_t DeleteState(uint8_t v = ENT_QUERY_VALUE) const { return Query(deleteState, v); }
    uint8_t IsSelected(uint8_t v = ENT_QUERY_VALUE) const { return Query(selected, v); }
    uint8_t NeedsRegen(uint8_t v = ENT_QUERY_VALUE) const { return Query(needsRegen, v); }
    void SetDeleteState(uint8_t v) { deleteState = v; }
    void SetSelected(uint8_t v) { selected = v; }
    void SetNeedsRegen(uint8_t v) { needsRegen = v; }

    void SetBits(uint32_t mask) { flags |= mask; }
    void ClearBits(uint32_t mask) { flags &= ~mask; }
    // all != 0: every bit of mask set; else any bit.
    bool TestBits(uint32_t mask, int all) const { return all ? (flags & mask) == mask : (flags & mask) != 0; }

    // Record "FlagData": version 3 (generation 0-1), 4 (2-5) or 5. Read accepts
    // versions 1..5 and clears the selected byte. 0 for a missing stream or an
    // unaccepted version; 0 too when the stream has failed.
    int Write(FILE* stream, signed char mode, int generation) const;
    int Read(FILE* stream, signed char mode);

    bool operator==(const FlagData& o) const;

    // Fields, in record order.
    int32_t typeCode = 0;
    uint8_t subType = 0;
    uint8_t displayMode = 0;
    int8_t ownerSubType = 0;
    int32_t ownerViewId = 0;
    uint8_t needsRegen = 0;
    uint8_t auxIndex = 0;
    uint8_t hiddenState = 0;
    int32_t entityId = 0;
    int16_t currentPoint = 0;  // on file: the entity's link count
    int16_t layer = 0;
    uint8_t shown = 0;
    uint8_t deleteState = 0;
    uint8_t selected = 0;
    uint8_t redrawMark = 0;
    uint8_t spare = 0;
    LineFont pen;
    uint8_t displayOptions = 0;  // bit 0: def points shown; bits 1, 2: invalidate the whole view
    uint32_t flags = 0;
    // The 16-bit pick mark: a scratch word that tools and queries use as a mark (lines
    // of hidden-line pictures: 1 when a piece of a circle or ellipse joined them). Not
    // part of the record on file.
    int16_t pickMark = 0;

  private:
    // The fields after the version of a binary record, decoded from a few block reads.
    int ReadBinaryFields(FILE* stream, int version);
    static uint8_t Query(uint8_t stored, uint8_t v) {
        return v == ENT_QUERY_VALUE ? stored : static_cast<uint8_t>(stored == v ? 1 : 0);
    }
};
