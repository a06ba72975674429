// DimenClass: the dimension entity (type 33). Every dimension, whatever it
// looks like on the sheet, is this one class; its kind is one character in
// the subtype byte (dim_kinds.h), and every operation works on a plain
// DimenClass whose kind came from a file. The kind classes at the end of this
// header only construct: they set the kind and a few defaults of their kind.
//
// A dimension holds its own style record (dim_style.h), the layout points its
// kind's builder computes, where it is attached to its parents (edge ids,
// attachment codes, curve parameters, edge references) and up to 55 text
// pieces: text entities it owns, in slots with fixed roles (DIM_PIECE_*).
// The pieces belong to the dimension alone: they are in no entity list, are
// deleted with it and are written inside its record.
//
// Lengths of the style are stored unscaled; inside a drawing view the scaled
// accessors show them multiplied by the view's display scale, each with a
// trailing raw flag that passes the stored value.
//
// The operations of this header live in dimen.cpp (fields, accessors, the
// piece store, the text box), dim_texts.cpp (the texts built from the value,
// the text pattern, kind names, the driving value, drawing the pieces) and
// dim_record.cpp (the record in documents).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dim_pieces.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/gdt_frame.h"
#include "modeling/cad_entities/entity/edgeref.h"
#include "modeling/cad_entities/entity/entdata.h"

class TextClass;

// The piece slots and their roles.
inline constexpr int DIM_PIECE_COUNT = 55;
inline constexpr int DIM_PIECE_VALUE = 0;      // the value, or the user's own text
inline constexpr int DIM_PIECE_UPPER = 1;      // the upper deviation, or the second limit
inline constexpr int DIM_PIECE_LOWER = 2;      // the lower deviation
inline constexpr int DIM_PIECE_NUMERATOR = 3;  // of a stacked fraction
inline constexpr int DIM_PIECE_DENOMINATOR = 4;
inline constexpr int DIM_PIECE_SUFFIX = 5;  // of the text pattern
inline constexpr int DIM_PIECE_PREFIX = 6;
inline constexpr int DIM_PIECE_DUAL = 7;  // the alternate-unit text of a dual-stacked dimension

// The longest text a piece keeps.
inline constexpr std::size_t DIM_PIECE_TEXT_MAX = 250;
// The longest text GetText gives and SetText takes.
inline constexpr std::size_t DIM_TEXT_OUT_MAX = 252;
inline constexpr std::size_t DIM_TEXT_IN_MAX = 255;

// The exclude mask of GetTextBox: slots left out, and the margin.
inline constexpr int DIM_BOX_NO_PREFIX = 0x01;
inline constexpr int DIM_BOX_NO_SUFFIX = 0x02;
inline constexpr int DIM_BOX_NO_NUMERATOR = 0x04;
inline constexpr int DIM_BOX_NO_DENOMINATOR = 0x08;
inline constexpr int DIM_BOX_NO_DUAL = 0x10;
inline constexpr int DIM_BOX_MARGIN = 0x20 | 0x40;
// What the kinds measure their main text with: pieces 0, 1, 2 and 8 to 54.
inline constexpr int DIM_BOX_MAIN_TEXT = 31;

// The entity flag that makes the spacing follow the text height.
inline constexpr uint32_t DIM_FLAG_SCALE_WITH_TEXT = 0x8000u;

class DimenClass : public EntData {
  public:
    // ISO's built-in style (standard code 3), kind 0: what the document
    // reader makes before the record gives kind and style.
    DimenClass();
    // A copy of the template's style (pieces are never shared) and the kind.
    DimenClass(const DimStyleRecord& style, uint8_t kind);
    ~DimenClass() override;

    // ---- fields ----
    // G0 to G9, filled by the kind's builder; only G0 to G7 are saved.
    std::array<Pt3D, 10> LayoutPts{};
    // Per attachment (first, second): the solid edge's persistent id (0 or
    // less: none), the attachment code or curve point index, the curve parameter.
    std::array<int32_t, 2> EdgeIds{};
    std::array<int32_t, 2> CurveIndex{};
    std::array<double, 2> CurveParam{};
    // The descriptions of the two model edges, null when none.
    std::array<std::unique_ptr<EdgeRef>, 2> EdgeRefs;
    DimStyleRecord Style;
    // 1 after the dimension was read: the next draw lays it out once.
    int16_t NeedsLayout = 0;
    // A feature-control frame's own record (kind 'h' only; gdt_frame.h).
    std::unique_ptr<GdtFrameRecord> GdtFrame;

    uint8_t Kind() const { return IsSubType(); }
    void SetKind(uint8_t kind) { SetSubType(kind); }

    // ---- EntData operations ----
    // The common header, then the record; 0, with nothing written, for a dimension the reader
    // would refuse (a value beyond the model's range, see ModelValuesInRange).
    int Write(FILE* stream, signed char mode, int generation) override;
    // The record (dim_record.cpp): version 2, 4, 5, 7, 8, 10 or 12 after the
    // save generation. 101 when written, 100 (nothing written) for a frame
    // below generation 4, 0 when the stream failed.
    int WriteData(FILE* stream, signed char mode, int generation) override;
    // 101 when read; 100 when the record is refused (an unknown version, a
    // piece count above 55, a piece that does not read, data past the block):
    // the dimension is then left as it was and the reader keeps the record
    // as it is; 102 when the stream failed.
    int ReadData(FILE* stream, signed char mode) override;
    // A frame is not saved below generation 4: not even its header.
    bool SavedInGeneration(int generation) const override;
    bool ModelValuesInRange() const override;
    // The display mode, then the kind's display points again (a detail
    // marker's circle takes its number of points from the mode).
    void SetDisplayMode(int mode) override;

    // ---- regeneration, display and editing (dim_ops.cpp) ----
    // Regenerates the parents, finds the solid edges again, runs the kind's
    // regeneration, records the edges it measured, tessellates and computes
    // the extents. 0 when a parent or the kind could not be built: the
    // dimension then keeps its last layout (and, when an attachment no
    // longer resolves, its last points, marked dangling).
    int Update() override;
    // DIM_TESSELLATE_KEEP_LAYOUT: called from Update or Draw, the layout is
    // not built again.
    void Tessellate(int kind, double a, double b) override;
    // Regenerates a dimension read from a file once, draws the kind's lines
    // and arrowheads and then the texts (modes 2 and -2 only measure them).
    void Draw(int mode) override;
    // The entity test, the kind's segments and the text box under the cursor.
    int Pick(PickRequest* request, PickResult* hit, void* hitData) override;
    // Widens the box by the display and def points, the text box and the kind's geometry.
    void GetExtents(int flags, Pt3D* min, Pt3D* max) override;
    // kind 1 moves the marked def points by the matrix's translation; 2 and
    // 3 transform the whole dimension (3 without propagating to dependents).
    // A matrix with a non-finite element is refused.
    void Transform(int kind, Matrix3D matrix) override;
    // A new plain dimension with copies of the points, the style and every
    // piece, transformed by the matrix; layout and edge references are made anew.
    EntData* Clone(const Matrix3D& matrix) const override;
    // Records the dimension for the open undo command; UNDO_MISC_DATA
    // records the style and a copy of every piece, restorable any number of times.
    int16_t Undo(int action, int32_t value) override;
    // The kind's name in capitals ("HORIZONTAL DIMENSION"), with "_<id>" when asked.
    const char* DefaultName(char* buffer, int size, int withId) override;
    // Scales the lengths by reference / factor (reference above 1e-6) or by
    // factor; 0 and nothing changed for a factor of 1e-6 or less, a
    // non-finite one or a ratio within 1e-8 of 1.
    int ScaleLineWidth(double factor, double reference) override;
    // Multiplies the spacing lengths, arrow sizes and font height by the
    // factor; with placeFirstOffset FirstOffset too (re-placing the
    // dimension line), with scaleTexts every piece's height.
    void ScaleLengths(double factor, bool placeFirstOffset, bool scaleTexts);
    // The dimension as plain entities for the exporters: a copy of every
    // piece, then the kind's lines with their arrowheads. The caller owns them.
    void GetDisplayPieces(std::vector<std::unique_ptr<EntData>>* out) const;
    // Mirrors the stroke-font outlines of pieces that a drawing view shows
    // from behind, so that they read the right way through that view.
    void MirrorTextForView();
    // Whether an attachment no longer resolves: the dimension stands at its
    // last points and is drawn dashed.
    bool IsDangling() const { return dangling_; }
    void SetDangling(bool on) { dangling_ = on; }

    // The measured value of the kind's geometry (its kind routine; 0 for the
    // kinds that measure nothing or have no routine yet).
    virtual double GetMeasuredValue();

    // ---- the display scale ----
    // The drawing view's scale when the dimension belongs to one (and its pen
    // follows the view), else 1.
    double DisplayScale() const;
    DimScaledStyle Scaled() { return DimScaledStyle(Style, DisplayScale()); }

    // ---- scaled lengths (raw non-zero: the stored value) ----
    double GetArrowLength(int16_t raw = 0) const;
    double GetArrowHeight(int16_t raw = 0) const;
    double GetArrowLeader(int16_t raw = 0) const;
    double GetExtensionGap(int16_t raw = 0) const;
    double GetExtensionOver(int16_t raw = 0) const;
    double GetTextOffset(int16_t raw = 0) const;
    double GetNextOffset(int16_t raw = 0) const;
    double GetFirstOffset(int16_t raw = 0) const;
    double GetFontHeight(int16_t raw = 0) const;
    void SetArrowLength(double value, int16_t raw = 0);
    void SetArrowHeight(double value, int16_t raw = 0);
    void SetArrowLeader(double value, int16_t raw = 0);
    void SetExtensionGap(double value, int16_t raw = 0);
    void SetExtensionOver(double value, int16_t raw = 0);
    void SetTextOffset(double value, int16_t raw = 0);
    void SetNextOffset(double value, int16_t raw = 0);
    // Stores the offset; a linear dimension's text point (and so its
    // dimension line) moves to the new offset.
    void SetFirstOffset(double value, int16_t raw = 0);
    // Stores the offset without re-placing anything (the kinds' own layout uses it).
    void StoreFirstOffset(double value, int16_t raw = 0);
    // Stores the height and gives it to every piece; with spacing following
    // the text, the kind's spacing grows by new / old stored height (not
    // when the old height was below 1e-12).
    void SetFontHeight(double value, int16_t raw = 0);

    // ---- plain fields ----
    void SetUpperTolerance(double v) { Style.UpperTolerance = v; }
    double GetUpperTolerance() const { return Style.UpperTolerance; }
    void SetLowerTolerance(double v) { Style.LowerTolerance = v; }
    double GetLowerTolerance() const { return Style.LowerTolerance; }
    void SetPrecision(int16_t v) { Style.Precision = v; }
    int16_t GetPrecision() const { return Style.Precision; }
    void SetTolPrecision(int16_t v) { Style.TolPrecision = v; }
    int16_t GetTolPrecision() const { return Style.TolPrecision; }
    void SetToleranceMode(int16_t v) { Style.ToleranceMode = v; }
    int16_t GetToleranceMode() const { return Style.ToleranceMode; }
    // Keeps the low 8 bits.
    void SetArrowType(uint16_t v) { Style.ArrowType = static_cast<uint16_t>(v & 0xFF); }
    uint16_t GetArrowType() const { return Style.ArrowType; }
    void SetDimLeadingZeros(int16_t v) { Style.DimLeadingZeros = v; }
    int16_t GetDimLeadingZeros() const { return Style.DimLeadingZeros; }
    void SetDimTrailingZeros(int16_t v) { Style.DimTrailingZeros = v; }
    int16_t GetDimTrailingZeros() const { return Style.DimTrailingZeros; }
    void SetTolLeadingZeros(int16_t v) { Style.TolLeadingZeros = v; }
    int16_t GetTolLeadingZeros() const { return Style.TolLeadingZeros; }
    void SetTolTrailingZeros(int16_t v) { Style.TolTrailingZeros = v; }
    int16_t GetTolTrailingZeros() const { return Style.TolTrailingZeros; }
    void SetDimLineInside(int16_t v) { Style.DimLineInside = v; }
    int16_t GetDimLineInside() const { return Style.DimLineInside; }
    void SetWitnessStart(int16_t v) { Style.WitnessStart = v; }
    int16_t GetWitnessStart() const { return Style.WitnessStart; }
    void SetWitnessEnd(int16_t v) { Style.WitnessEnd = v; }
    int16_t GetWitnessEnd() const { return Style.WitnessEnd; }
    void SetTextPlacement(uint8_t v) { Style.TextPlacement = v; }
    uint8_t GetTextPlacement() const { return Style.TextPlacement; }
    void SetTolTextSizePct(double v) { Style.TolTextSizePct = v; }
    double GetTolTextSizePct() const { return Style.TolTextSizePct; }
    void SetAppliedScale(double v) { Style.AppliedScale = v; }
    double GetAppliedScale() const { return Style.AppliedScale; }
    // The field; -1 (the document's unit) resolved to the document's unit when asked.
    int16_t GetUnits(bool resolve) const { return Style.GetUnits(resolve); }
    void SetUnits(int16_t v) { Style.Units = v; }
    // Both copied into every piece.
    void SetFontIndex(int16_t id);
    int16_t GetFontIndex() const { return Style.FontIndex; }
    void SetFontStyle(uint8_t style);
    uint8_t GetFontStyle() const { return Style.FontStyle; }
    // The axes as given; the normal their cross product, not normalised.
    void SetPlane(const Pt3D& xAxis, const Pt3D& yAxis) { Style.SetPlane(xAxis, yAxis); }
    void SetStackedFraction(bool on);
    bool IsStackedFraction() const { return Style.IsStackedFraction(); }
    // DimFlags 0x08 and the entity flag 0x8000 together; the getter reads the entity flag.
    void SetScaleWithText(bool on);
    bool GetScaleWithText() const;
    // The whole record (the pieces stay the dimension's).
    void SetStyleRecord(const DimStyleRecord& record) { Style = record; }
    // The list's standard of the code, without its font.
    void SetStandard(uint16_t code) { dim_ApplyStandard(&Style, code, false); }
    uint16_t GetMatchingStandard() const { return dim_FindMatchingStandard(Style); }
    // Piece 0 exists and is in the stroke font; for a frame, it has pieces
    // and every one is in the stroke font (our GD&T glyph set draws there).
    bool UsesStrokeFont() const;

    // ---- the piece store ----
    // The piece in slot i, or null (outside 0..54, or empty).
    TextClass* GetPiece(int i) const;
    // With a text: fills slot i (a new piece when empty), configures it after
    // the style (font, height, plane, pen colour, one point at the origin,
    // angle 0, screen-aligned under Horizontal placement) and copies the text
    // (at most 250 characters); answers the piece. Without a text: deletes
    // the piece and answers null. Null for a slot outside 0..54 or when no
    // piece can be made.
    TextClass* SetPiece(int i, const char* text);
    // Puts the piece (owned from now on; null empties the slot) into slot i,
    // deleting the one there; a slot outside 0..54 deletes the piece.
    void AdoptPiece(int i, TextClass* piece);
    // Deletes the piece in slot i; nothing for an empty slot.
    void DeletePiece(int i);
    void DeleteAllPieces();
    // Moves def point 0 of piece i (every piece for -1) by the vector and
    // updates each moved piece.
    void MovePiece(int i, double dx, double dy, double dz);
    // Gives every piece the angle and its orientation (screen-aligned or in
    // the plane, see SubtypeForPieces).
    void SetPieceAngle(double angle);
    // Copies the first piece's angle, the orientation, the font, style and
    // height into every piece; tolerance pieces of modes 3, 4 and 13 take
    // FontHeight x TolTextSizePct.
    void SyncPieces();
    // The text subtype the pieces take: screen-aligned (1) under Horizontal
    // placement, or Over and Under on a horizontal dimension, unless DimFlags
    // 0x02 keeps them in the plane; else in the plane (2).
    uint8_t SubtypeForPieces() const;
    // The box around the texts: lower-left, upper-left, upper-right,
    // lower-right (in the text's reading direction) and lower-left again.
    // exclude leaves out slots (DIM_BOX_NO_*) and with DIM_BOX_MARGIN grows
    // the box by half the first piece's height. Piece 0 always counts, other
    // pieces when they have a text. 1, or 0 when no piece counted.
    int GetTextBox(int exclude, Pt3D box[5]) const;

    // ---- texts (dim_texts.cpp) ----
    // Rebuilds the pieces from the measured value after ToleranceMode, when
    // AutoText is set.
    void BuildTexts();
    void BuildValueText();
    void BuildInlineFraction(double value);
    void BuildStackedFraction(double value);
    void AddSymmetricTolerance();
    void BuildDeviations();
    void BuildStackedLimits();
    void BuildInlineLimits();
    // The text as the user sees and edits it: by kind, piece 0; the two texts
    // of a split balloon joined by "|"; or prefix, "#" (automatic) or the
    // frozen main text, and suffix. Cut to DIM_TEXT_OUT_MAX characters.
    std::string GetText() const;
    // The same into out (at most size - 1 characters, and never more than
    // DIM_TEXT_OUT_MAX); nothing for a null buffer or a size of 0.
    void GetText(char* out, std::size_t size) const;
    // Stores a user text (at most DIM_TEXT_IN_MAX characters) by kind; a text
    // pattern with "#" makes the dimension automatic. Null does nothing.
    void SetText(const char* text);
    // The value a driving dimension stands for: the first line of the main
    // text that evaluates (its digits and operators only; radius and diameter
    // marks dropped), in inches for lengths, halved for diameters when asked;
    // the measured value (halved likewise) when the typed-value flag is clear,
    // piece 0 is absent or no line evaluates. mainPiece (when given) receives
    // piece 0.
    double GetDrivingValue(TextClass** mainPiece, bool halveDiameter);
    // Draws every piece in the dimension's layer and pen colour, and the bar
    // of a stacked fraction.
    void DrawPieces(int mode);
    // The anchor of a piece under the placement that follows the screen.
    Pt3D ScreenTextOrigin(const TextClass& piece) const;

  private:
    void ConfigurePiece(TextClass& piece, const char* text);
    // Formats a length with the tolerance precision and zero flags.
    std::string FormatTolerance(double value) const;

    DimPieceStore pieces_;
    bool dangling_ = false;
};

// The tessellation mode of Update and Draw: the layout stays as it is.
inline constexpr int DIM_TESSELLATE_KEEP_LAYOUT = 900;

// The entity as a dimension (type 33), or null.
DimenClass* dim_Of(EntData* entity);
const DimenClass* dim_Of(const EntData* entity);

// Splits a text pattern at its last "#": prefix before it, suffix after it,
// main "#"; a text without "#" is all main (prefix and suffix empty).
void dim_SplitTextPattern(const char* text, std::string* main, std::string* prefix, std::string* suffix);
// The kind's name from the language table; "Dimension" for a kind without one.
std::string dim_GetKindName(uint8_t kind);
// The same into out (at most length - 1 characters); with no buffer the
// constant "Dimension" is answered.
const char* dim_GetKindName(uint8_t kind, char* out, std::size_t length);
// The kind whose name equals the text exactly (the first in kind order), or 0.
uint8_t dim_KindFromName(const char* text);

// ---- the kind classes: each sets its kind and its defaults ----

// Linear: 'M' horizontal, 'N' vertical, 'L' and 'O' along the measured points.
class HVPDim : public DimenClass {
  public:
    HVPDim(const DimStyleRecord& style, uint8_t kind) : DimenClass(style, kind) {}
    // FirstOffset from the text point (hvpdim_DeriveFirstOffset).
    void DeriveOffset();
    // With three def points: the dimension line's signed offset set so that
    // the line passes through def point 2 (the text point).
    void PlaceDimLine();
};
// A new mark's size is 1 whatever the template's NextOffset (cmark.cpp).
class CenterMark : public DimenClass {
  public:
    explicit CenterMark(const DimStyleRecord& style);
    // |size| / the display scale into NextOffset (|size| when raw); the size times the scale.
    void SetSize(double size, int raw = 0);
    double GetSize(int raw = 0) const;
};
class AngularDimen : public DimenClass {
  public:
    explicit AngularDimen(const DimStyleRecord& style) : DimenClass(style, DIM_KIND_ANGULAR) {}
};
// Balloons and leader notes: 'T' to '[' and 'g'.
class BalloonDim : public DimenClass {
  public:
    BalloonDim(const DimStyleRecord& style, uint8_t kind) : DimenClass(style, kind) {}
    // The balloon size (FirstOffset), as stored: no drawing-view scale (balloon.cpp).
    void SetSize(double size);
    double GetSize() const;
};
// Radius and diameter, text inside or outside: '\\' to '_'.
class RadialDimen : public DimenClass {
  public:
    RadialDimen(const DimStyleRecord& style, uint8_t kind) : DimenClass(style, kind) {}
};
// Ordinates: '`' the base, 'a' and 'b' the ordinates of a run.
class OrdinateDim : public DimenClass {
  public:
    // Kind '`' in the XY plane, the default style (orddim.cpp).
    OrdinateDim();
    // The template's style; spacing follows the text as the template says.
    OrdinateDim(const DimStyleRecord& style, uint8_t kind);
    // A new ordinate with copies of the points, the style and every piece,
    // moved whole by the matrix.
    EntData* Clone(const Matrix3D& matrix) const override;
};
// Section-view markers: 'c' to 'e'.
// ToleranceMode holds the reversed flag: a new marker is not reversed (secdim.cpp).
class SectionDimen : public DimenClass {
  public:
    SectionDimen(const DimStyleRecord& style, uint8_t kind) : DimenClass(style, kind) {
        Style.ToleranceMode = 0;
    }
    // Stores 1 for any non-zero flag.
    void SetReversed(int flag);
    bool IsReversed() const;
};
class DetailDimen : public DimenClass {
  public:
    explicit DetailDimen(const DimStyleRecord& style) : DimenClass(style, DIM_KIND_DETAIL) {}
};
// The feature-control frame: a record of its own, with the defaults or a
// copy of the given one (gdt_frame.h).
class GDTDim : public DimenClass {
  public:
    explicit GDTDim(const DimStyleRecord& style, const GdtFrameRecord* frame = nullptr)
        : DimenClass(style, DIM_KIND_GDT) {
        GdtFrame =
            frame != nullptr ? std::make_unique<GdtFrameRecord>(*frame) : std::make_unique<GdtFrameRecord>();
    }
};
class LengthDimen : public DimenClass {
  public:
    explicit LengthDimen(const DimStyleRecord& style) : DimenClass(style, DIM_KIND_LENGTH) {}
    // The dimension of an imported arc length between two points of the curve
    // (lendim.cpp); a point 0.001 or more off the curve leaves it empty. The
    // caller links the curve (LINK_DIM_TEXT) and updates.
    LengthDimen(EntData* curve, const Pt3D& point1, const Pt3D& point2, const Pt3D& arcPoint,
                const Pt3D& normal);
};
// A new aligned section marker is reversed (ToleranceMode 1).
class AlignedSectionDimen : public DimenClass {
  public:
    explicit AlignedSectionDimen(const DimStyleRecord& style) : DimenClass(style, DIM_KIND_ALIGNED_SECTION) {
        Style.ToleranceMode = 1;
    }
};
