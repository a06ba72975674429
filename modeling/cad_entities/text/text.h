// TextClass: the text entity (type 5), a piece of text placed in the model or
// on a drawing sheet, in one of four kinds (the subtype byte):
//   TEXT_HORIZONTAL  one or more lines from def point 0, drawn with a system
//                    font where the view allows it, else from glyph outlines;
//   TEXT_AT_ANGLE    the same, always drawn from outlines (rotated texts and
//                    every text in the stroke font);
//   TEXT_ALONG_CURVE each character placed along the parent curve linked by
//                    LINK_TEXT_CURVE; def points 1 and 2 give the side the
//                    characters stand toward;
//   TEXT_BOX         the long text, word-wrapped in the rectangle of def
//                    points 0 (top-left) and 1 (bottom-right).
//
// The text's own fields form one plain block (TextBlock) that undo snapshots
// and copies take whole; the glyph cache (the outline contours of every
// character in model space) is derived data, never shared and never saved.
// Line breaks inside the text are CR LF or a backslash followed by "P".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings_textfont.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/win2d/win2d_glyphs.h"

class CurveClass;
class kelList;

inline constexpr uint8_t TEXT_HORIZONTAL = 1;
inline constexpr uint8_t TEXT_AT_ANGLE = 2;
inline constexpr uint8_t TEXT_ALONG_CURVE = 3;
inline constexpr uint8_t TEXT_BOX = 4;

// The font id of the stroke font.
inline constexpr int16_t TEXT_STROKE_FONT = 32000;
// The outline flag of the header's flag word: set, the text is always drawn
// from its outlines.
inline constexpr uint32_t TEXT_FLAG_OUTLINES = 0x20000000u;
// The text field: at most 255 characters and a terminating zero.
inline constexpr std::size_t TEXT_FIELD_SIZE = 256;
// The longest long text a record can carry (its length, plus the zero, is
// written as a 16-bit number).
inline constexpr std::size_t TEXT_LONG_MAX = 32766;
// The height of a new text without application state.
inline constexpr float TEXT_DEFAULT_HEIGHT = 0.25f;

// The text's own fields, copied whole by undo snapshots and clones.
struct TextBlock {
    std::array<char, TEXT_FIELD_SIZE> text{};
    TextFontSpec font;
    Pt3D normal;
    Pt3D xAxis;  // writing direction; a length off 1 by more than 1e-4 is a width factor
    Pt3D yAxis;
    int16_t extentsViewKind = 0;  // the view subtype the extents of a horizontal text were made for
    uint8_t justification = 0;    // TEXT_BOX: 0 left, 1 centred, 2 right
    std::optional<std::string> longText;
    // The font name the record was read with and the id it resolved to: a
    // document font missing here is written back under its own name for as
    // long as the text keeps that font.
    std::string storedFontName;
    int16_t storedFontId = -1;
};

class TextClass : public EntData {
  public:
    // Defaults (SetDefaults): the active work plane's axes, the application's
    // default text font, an empty horizontal text, pen weight 1 and pattern 1.
    TextClass();
    // One def point at the position, not updated.
    explicit TextClass(const Pt3D& position);
    // The text copied in (cut to 255 characters), then updated.
    TextClass(const Pt3D& position, const char* text);
    ~TextClass() override;

    // ---- EntData operations ----
    // A text never widens the box of an entity list.
    bool HasExtents() const override { return false; }
    // The record: version 2 for save generations 6 and later, else 1. 101, or
    // 0 when the stream failed or the long text cannot be written whole.
    int WriteData(FILE* stream, signed char mode, int generation) override;
    // 100 in stream mode 4, for a version other than 1 and 2 and for a record
    // whose long text does not fit in its block (the record is kept as a
    // generic entity); 102 when the stream failed; else 101. Nothing of the
    // text changes unless 101.
    int ReadData(FILE* stream, signed char mode) override;
    int16_t Undo(int action, int32_t value) override;
    // Builds the glyph cache (a horizontal system-font text drawn with its
    // font needs none).
    void Tessellate(int kind, double a, double b) override;
    void GetExtents(int flags, Pt3D* min, Pt3D* max) override;
    void Transform(int kind, Matrix3D matrix) override;
    EntData* Clone(const Matrix3D& matrix) const override;
    int Pick(PickRequest* request, PickResult* hit, void* hitData) override;
    // Regenerates the parents (0 when that fails: the link propagation is
    // then switched off), rebuilds the cache, extents and snap data, marks
    // the dependents. 1 when done.
    int Update() override;
    void Draw(int mode) override;
    // Scales the height by new / old; 1 when it changed.
    int ScaleLineWidth(double oldScale, double newScale) override;

    // ---- the text block ----
    TextBlock& Block() { return block_; }
    const TextBlock& Block() const { return block_; }
    // Copies a block in: the cache is emptied, the long text copied.
    void SetBlock(const TextBlock& block);
    std::string Text() const;
    const char* TextData() const { return block_.text.data(); }
    char* TextField() { return block_.text.data(); }
    // False (nothing changed, a message shown) for more than 255 characters.
    bool SetText(const std::string& text);
    // False (nothing changed, a message shown) for more than 32,766 characters.
    bool SetLongText(std::optional<std::string> text);
    const std::optional<std::string>& LongText() const { return block_.longText; }
    TextFontSpec& Font() { return block_.font; }
    const TextFontSpec& Font() const { return block_.font; }
    uint8_t Kind() const { return IsSubType(); }
    bool IsStrokeFont() const { return block_.font.GetFontId() == TEXT_STROKE_FONT; }
    // The height (stored, without a drawing-view scale) and its pixel size.
    double Height() const { return block_.font.GetHeight(); }
    void SetHeight(double height);
    void UpdateSize();

    // ---- properties (text_props.cpp) ----
    // The text's drawing-view scale: 1 unless it lies in a scaled drawing view.
    double ViewScale() const;
    // Height = |h| / (raw ? 1 : view scale); the pixel size follows. False
    // (nothing changed) for a height that is not a finite number.
    bool SetHeight(double height, bool raw);
    // The height on the sheet (raw: the stored height).
    double GetFontScale(bool raw) const;
    // The same in points of 1/72 inch.
    bool SetPointSize(double points, bool raw);
    double GetPointSize(bool raw) const;
    // The height on the sheet split at the baseline: in the stroke font all of
    // it above; otherwise in the proportion of the font's ascent and descent.
    double GetAscentDescent(double* ascent, double* descent, bool raw) const;
    double GetAngle() const { return block_.font.GetAngle(); }
    // Stores the angle (normalised into 0..360) and keeps the kind in step:
    // an along-curve text keeps its kind; a horizontal text turns into an
    // at-angle one when turned or in the stroke font; an at-angle text at 0
    // outside the stroke font becomes horizontal; a text box stays a box.
    // False (nothing changed) for an angle that is not a finite number.
    bool SetAngle(double degrees);
    // The font id only; the kind and the cache stay.
    void SetFontId(int16_t id) { block_.font.SetFontId(id); }
    uint8_t GetStyle() const { return block_.font.GetStyle(); }
    void SetStyle(uint8_t style) { block_.font.SetStyle(style); }
    uint8_t GetJustification() const { return block_.justification; }
    // Values above 2 are ignored.
    void SetJustification(uint8_t justification) {
        if (justification <= 2)
            block_.justification = justification;
    }
    // Copies at most size - 1 characters of the long text and a terminator;
    // false (nothing written) without a buffer, a size or a long text.
    bool CopyLongText(char* buffer, std::size_t size) const;

    // ---- outline flag and font kind ----
    bool IsSystemFontDrawn() const { return !Flags().TestBits(TEXT_FLAG_OUTLINES, 0); }
    void SetSystemFontDrawn(bool systemFont);
    // The TrueType flag of the text's font (table entries from 1 on); false
    // when no entry has the id.
    bool IsTrueTypeFont() const;

    // ---- layout and measuring (text_layout.cpp) ----
    // The width in model units of the longest line, the width factor included.
    double GetTextWidth() const;
    // The text box for an origin: bottom-left, top-left, top-right,
    // bottom-right, bottom-left again. The mode does not change the result.
    void Layout(int mode, const Pt3D& origin, Pt3D corners[5]) const;

    // ---- glyph outlines (text_glyphs.cpp) ----
    const std::vector<GlyphSlot>& Glyphs() const { return glyphs_; }
    // Whoever may change the outlines here has the walked contours made again
    // from them when next asked for.
    std::vector<GlyphSlot>& Glyphs() {
        ForgetWalked();
        return glyphs_;
    }
    bool HasGlyphs() const { return !glyphs_.empty(); }
    void FreeGlyphs() {
        std::vector<GlyphSlot>().swap(glyphs_);
        ForgetWalked();
    }
    // The contours walked into the points a drawing hands on. They are walked
    // from the outlines when first asked for after Tessellate (an import of
    // thousands of texts, most never drawn, pays for none of them), in the
    // kind of fill Tessellate found, and walked again when a print asks for
    // them after the screen did or the other way round (a print draws curves
    // finer).
    struct WalkedContour {
        std::vector<Pt3D> points;
        uint8_t hole = 0;
        int kind = 0;
    };
    const std::vector<WalkedContour>& Walked() const;
    // Fills slots from firstSlot on with the outlines of the string, placed in
    // model space from the def point. False when no outline could be had.
    bool BuildOutlines(const char* string, const Pt3D& definitionPoint, int firstSlot);
    // Moves the outlines of every line after the first onto its own line.
    void ArrangeOutlineLines();
    // The move that brings the first outlined character from the slot on back
    // to the text's left edge.
    Pt3D LineStartOffset(int slot) const;
    // The number of contours of character i and the point counts of its
    // contours as the walk gives them (0 without cache).
    int GetContourCounts(int character, std::vector<int>* counts) const;

    // ---- drawing (text_draw.cpp) ----
    void DrawParagraph(int mode);
    void DrawText(int mode);

    // ---- on a curve, into curves (text_curve.cpp) ----
    // Fills the cache with the characters placed along the curve.
    void PlaceOnCurve(CurveClass& curve);
    // Appends curve entities (lines and B-splines) made from the outlines to
    // `curves`, and with `groups` one group of them per character that made
    // any. The new entities are in no list; the caller owns them.
    void ToCurves(kelList* curves, kelList* groups);
    // The same curves, one run per character that made any.
    std::vector<std::vector<EntData*>> CurveRuns();
    // The glyph contours of every character in model space, as the curves
    // above are made from them (a horizontal text laid in its plane); the
    // text itself is left as it was.
    std::vector<GlyphSlot> ModelGlyphs();
    // The text's outlines as new entities appended to the list (the
    // conversion that the dimensions use for their texts).
    void CollectOutlines(kelList* list);

    // Sets the defaults every constructor sets.
    void SetDefaults();

  private:
    // The parent curve of an along-curve text, or null.
    CurveClass* ParentCurve() const;
    // Fills the glyph cache (Tessellate also walks it for drawing).
    void TessellateOutlines();

    void ForgetWalked() {
        walked_.clear();
        walkedFor_ = kNotWalked;
    }

    // What walked_ was walked for: not yet, the screen or a print.
    static constexpr int8_t kNotWalked = -1;

    TextBlock block_;
    std::vector<GlyphSlot> glyphs_;
    mutable std::vector<WalkedContour> walked_;
    mutable int8_t walkedFor_ = kNotWalked;
    // The fill the outlines are walked for, as Tessellate found it.
    int walkKind_ = 0;
};

// The entity as a text (type 5), or null.
TextClass* text_Of(EntData* entity);
const TextClass* text_Of(const EntData* entity);

// The staging area of undo snapshots: copies the saved block (a snapshot made
// by the text's Undo) over the entity's block. 0 for an entity that is not a
// text or a block that is not a snapshot; 1 when restored.
int text_RestoreUndoBlock(EntData* entity, const void* block, int32_t size);
// A snapshot of a text block as bytes.
std::vector<unsigned char> text_SnapshotBlock(const TextBlock& block);

// Turns a new text toward the viewer: when the current view's normal and the
// text's normal point the same way, the normal and the X axis are reversed.
void text_FaceView(TextBlock* block);
