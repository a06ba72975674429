// The legacy export of texts with their style records, groups (clumps) with
// their members, hatches as groups of their lines, and linear and radial
// dimensions with their text bodies.
#include <algorithm>
#include <cmath>
#include <memory>

#include "modeling/acis/documents/collect.h"
#include "modeling/acis/surfaces/trims.h"
#include "modeling/appstate/appstate.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/legacy/legacy_export_state.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/geometry/face_trims.h"
#include "platform/kernel/geometry/geom_surface.h"

namespace {

// Each version goes out beside its class id through LegacyStream_ClassVersion, ahead of the fields
// of that class. The field lists below belong to these numbers, so a change to one needs a
// matching change to the other.
inline constexpr int16_t kVersionStyle = 4;
inline constexpr int16_t kVersionText = 1;
inline constexpr int16_t kVersionClump = 3;
inline constexpr int16_t kVersionDimen = 4;
inline constexpr int16_t kVersionLinear = 5;
inline constexpr int16_t kVersionRadial = 6;
// The record classes of a solid's faces and of the solid.
inline constexpr int16_t kClassSurface = 72;
inline constexpr int16_t kClassVolume = 74;
inline constexpr int16_t kVersionVolume = 1;
inline constexpr int16_t kVersionSurface = 4;
// Flags of a text that stands as its own record; the text body inside a dimension is written with
// 0 instead.
inline constexpr int16_t kTextFlags = 0x100;

// The text, cut at the format's field with a log line.
std::string FieldText(const LegacyExportContext& context, const TextClass& text) {
    // The long text wins whenever it has a value, even an empty one; the plain text is only the
    // fallback.
    std::string s = text.LongText().has_value() ? *text.LongText() : text.Text();
    // A string of exactly LEGACY_TEXT_FIELD passes whole and without a note; the cut starts one
    // past it.
    if (s.size() > LEGACY_TEXT_FIELD) {
        context.Note("a text of " + std::to_string(s.size()) + " characters was cut at " +
                     std::to_string(LEGACY_TEXT_FIELD));
        s.resize(LEGACY_TEXT_FIELD);
    }
    return s;
}

// The textEd layout after a record header: placement, box, one paragraph of
// one run in the text's font and height.
void WriteTextBody(const LegacyExportContext& context, LegacyStream& s, const EntData& source,
                   TextClass& text, int16_t flags) {
    // No record is opened or closed here, so the caller must have one open: a text record of its
    // own, or the dimension record the body lies in. The header comes from source and the geometry
    // from text, which differ when a text was cloned into a view.
    LegacyStream_ClassVersion(s, LEGACY_CLASS_TEXT, kVersionText);
    LegacyHeaderRec header = LegacyExport_FillHeader(context, source);
    LegacyRec_HeaderFields(s, header);
    const TextBlock& block = text.Block();
    Pt3D X = block.xAxis;
    Pt3D Y = block.yAxis;
    Pt3D N = block.normal;
    X.Normalize();
    Y.Normalize();
    N.Normalize();
    const double height = text.Height();
    const Pt3D first = text.RefPts(0);
    // The origin written is the first reference point moved one text height along Y. With the
    // point at (10, 5, 0), Y at (0, 1, 0) and a height of 2, it becomes (10, 7, 0); the unmoved
    // point goes out separately as the anchor.
    const Pt3D O = first + Y * height;
    // Row by row, with the three axes as columns and the origin in the fourth column, so the shift
    // sits at m[3], m[7] and m[11]. The axes were brought to unit length first, so the matrix
    // carries no scale and the height travels in its own field.
    double m[16] = {X.x, Y.x, N.x, O.x, X.y, Y.y, N.y, O.y, X.z, Y.z, N.z, O.z, 0, 0, 0, 1};
    Pt3D box[5];
    text.Layout(0, first, box);
    const std::string font = app_Services().font_GetName(text.Font().GetFontId());
    // The box across the top of the laid-out text, wider by a fifth in the
    // plotter font.
    double width = (box[2] - box[1]).Length() * (font == "Plotter" ? 1.2 : 1.0);
    int16_t textFlags = flags;
    Pt3D anchor = first;
    int32_t zero = 0;
    int32_t paragraphs = 1;
    double textHeight = height;
    // Each code of the format takes one entry of the list in order: 16d the matrix, x and x the
    // width and height, s the flags, 3d the anchor, then the two integers. Adding a field means
    // changing both sides.
    LegacyStream_Fields(s, "16dxxs3dii", {m, width, textHeight, textFlags, anchor, zero, paragraphs});
    // Two style records of kinds 1 and 2 come before the characters, and the font record of kind 0
    // follows the run's length. The order is part of the layout.
    Legacy_WriteStyleRef(s, 1, width);
    Legacy_WriteStyleRef(s, 2, 0.0);
    // The cut has to come before the length is taken, so that the count written and the characters
    // that follow it agree.
    std::string chars = FieldText(context, text);
    int32_t minus = -1;
    int32_t runs = 1;
    int32_t length = static_cast<int32_t>(chars.size());
    LegacyStream_Fields(s, "iiii", {minus, minus, runs, length});
    // The font name is held to the same field size as the text, here without a log line.
    Legacy_WriteStyleRef(s, 0, height, font.substr(0, LEGACY_TEXT_FIELD), text.Font().GetFontId(),
                         text.GetStyle());
    LegacyStream_Fields(s, "i", {zero});
    LegacyStream_Fields(s, "C", {LegacyField(chars, length)});
}

// Placements 3 and 4 become 1 and 2; every other value falls to 0.
uint8_t PlacementCode(uint8_t placement) {
    return placement == 3 ? 1 : placement == 4 ? 2 : 0;
}

// The modes are renumbered one by one because the two orders differ: mode 3 becomes 7 while mode 5
// becomes 3. Modes without a case, such as 1 or 9, go out as 0.
uint8_t ToleranceCode(int16_t mode) {
    switch (mode) {
        case 2:
            return 1;
        case 3:
            return 7;
        case 4:
            return 8;
        case 5:
            return 3;
        case 6:
            return 4;
        case 7:
            return 5;
        case 8:
            return 6;
        case 13:
            return 2;
        default:
            return 0;
    }
}

// Packs four switches into one byte: 1 and 2 for leading and trailing zeros of the dimension, 4
// and 8 for those of the tolerance. Leading zeros on the dimension and trailing zeros on the
// tolerance give 1 + 8 = 9.
uint8_t ZerosBits(const DimenClass& d) {
    return static_cast<uint8_t>(
        (d.GetDimLeadingZeros() != 0 ? 1 : 0) | (d.GetDimTrailingZeros() != 0 ? 2 : 0) |
        (d.GetTolLeadingZeros() != 0 ? 4 : 0) | (d.GetTolTrailingZeros() != 0 ? 8 : 0));
}

// A piece that does not exist counts as an empty string, so the pieces can be joined without a
// test for each.
std::string PieceText(const DimenClass& d, int i) {
    const TextClass* piece = d.GetPiece(i);
    return piece != nullptr ? piece->Text() : std::string();
}

// The dimen fields and the text body of piece 0.
void WriteDimenFields(const LegacyExportContext& context, LegacyStream& s, DimenClass& d) {
    // The part shared by linear and radial dimensions. It must come first in the open record,
    // before WriteLinear or WriteRadial adds its own class version and fields.
    LegacyStream_ClassVersion(s, LEGACY_CLASS_DIMEN, kVersionDimen);
    LegacyHeaderRec header = LegacyExport_FillHeader(context, d);
    LegacyRec_HeaderFields(s, header);
    // The order is piece 6, the middle, piece 5. With AutoText set, "#" stands in for the measured
    // value: pieces "2x " and " mm" give "2x # mm". Without it the text of piece 0 is the middle.
    std::string text =
        PieceText(d, 6) + (d.Style.AutoText != 0 ? std::string("#") : PieceText(d, 0)) + PieceText(d, 5);
    if (text.size() > LEGACY_TEXT_FIELD) {
        context.Note("a dimension text was cut at " + std::to_string(LEGACY_TEXT_FIELD) + " characters");
        text.resize(LEGACY_TEXT_FIELD);
    }
    float upper = static_cast<float>(d.GetUpperTolerance());
    float lower = static_cast<float>(d.GetLowerTolerance());
    uint8_t precision = static_cast<uint8_t>(d.GetPrecision());
    uint8_t tolerance = ToleranceCode(d.GetToleranceMode());
    // Arrow types are stored one lower, so type 1 goes out as 0.
    uint8_t arrow = static_cast<uint8_t>(d.GetArrowType() - 1);
    uint8_t zero = 0;
    TextClass* piece = d.GetPiece(0);
    // This flag announces the text body, so it must follow the same test as the write below it.
    int32_t hasText = piece != nullptr ? 1 : 0;
    LegacyStream_Fields(s, "Sffbbbbi",
                        {LegacyField(text), upper, lower, precision, tolerance, arrow, zero, hasText});
    // The body lies inside the dimension's record without a record header of its own, and takes
    // its entity header from the dimension, not from the piece.
    if (piece != nullptr)
        WriteTextBody(context, s, d, *piece, 0);
}

// A dimension with fewer points than asked for yields a default point, which keeps the three point
// fields of the records filled whatever the entity holds.
Pt3D DefPoint(const EntData& e, int32_t i) {
    return i < e.NumDefPts() ? e.RefPts(i) : Pt3D();
}

// The display group and the fields after it, which linear and radial
// records end with: "bbbbffb" (text placement, zeros bits, arrowheads,
// tolerance precision), then "fSS".
void WriteDisplayTail(LegacyStream& s, const DimenClass& d) {
    uint8_t placement = PlacementCode(d.GetTextPlacement());
    uint8_t unused = 0;
    uint8_t zeros = ZerosBits(d);
    uint8_t hundred = 100;
    float arrowHeight = static_cast<float>(d.GetArrowHeight(1));
    float arrowLength = static_cast<float>(d.GetArrowLength(1));
    uint8_t tolPrecision = static_cast<uint8_t>(d.GetTolPrecision());
    float last = 0.75f;
    // The two S fields at the end go out as empty strings.
    std::string none[2];
    LegacyStream_Fields(s, "bbbbffbfSS",
                        {placement, unused, zeros, hundred, arrowHeight, arrowLength, tolPrecision, last,
                         LegacyField(none[0]), LegacyField(none[1])});
}

// Writes the linear part after the shared dimension fields. Only the points, the orientation, the
// plane axes and the display tail come from the entity; the other fields are fixed values.
void WriteLinear(LegacyStream& s, DimenClass& d) {
    LegacyStream_ClassVersion(s, LEGACY_CLASS_LDIMEN, kVersionLinear);
    Pt3D p[3] = {DefPoint(d, 0), DefPoint(d, 1), DefPoint(d, 2)};
    float f45[2] = {0.0f, 0.5f};
    const uint8_t kind = d.Kind();
    // Kind 77 gives 1, 78 gives 0, and 79, the only other kind the caller lets through, gives 2.
    int16_t orientation = kind == 77 ? 1 : kind == 78 ? 0 : 2;
    uint8_t c7 = 0;
    Pt3D normal(0, 0, 1);
    Pt3D direction;
    Pt3D planeX = d.Style.PlaneX;
    Pt3D planeY = d.Style.PlaneY;
    float gap = 0.4f;
    uint8_t witness = 3;
    float over = 0.4f;
    int16_t inside = 0;
    float six[6] = {-1, -1, 1, -1, -1, -1};
    // The orientation is written twice, once before the normal and once after it, so both places
    // carry the same value.
    LegacyStream_Fields(s, "VVVffsc3dsVVVfbfsffffff",
                        {p[0],   p[1],        p[2],      f45[0], f45[1], orientation, LegacyField(&c7, 1),
                         normal, orientation, direction, planeX, planeY, gap,         witness,
                         over,   inside,      six[0],    six[1], six[2], six[3],      six[4],
                         six[5]});
    WriteDisplayTail(s, d);
}

void WriteRadial(LegacyStream& s, DimenClass& d) {
    LegacyStream_ClassVersion(s, LEGACY_CLASS_RDIMEN, kVersionRadial);
    Pt3D p[3] = {DefPoint(d, 0), DefPoint(d, 1), DefPoint(d, 2)};
    float f[2] = {0.0f, 0.0f};
    // The caller admits kinds 92 to 95 only, so this runs from 0 to 3 and cannot wrap.
    uint8_t kindBits = static_cast<uint8_t>(d.Kind() - 92);
    // The plane as its normal and X axis, from which the import takes it back.
    Pt3D normal = d.Style.PlaneX ^ d.Style.PlaneY;
    Pt3D planeX = d.Style.PlaneX;
    // Plane axes that are zero or parallel have no usable normal. Normal and X axis are then
    // replaced together, never one alone, so that the pair stays perpendicular.
    if (!normal.Normalize() || !planeX.Normalize()) {
        normal = Pt3D(0, 0, 1);
        planeX = Pt3D(1, 0, 0);
    }
    // Tolerance precision and zeros bits go out here and again in the display tail; both places
    // are part of the radial layout.
    uint8_t tolPrecision = static_cast<uint8_t>(d.GetTolPrecision());
    uint8_t zeros = ZerosBits(d);
    LegacyStream_Fields(s, "VVVffbVVbb",
                        {p[0], p[1], p[2], f[0], f[1], kindBits, normal, planeX, tolPrecision, zeros});
    WriteDisplayTail(s, d);
}

// One curve group of a trim loop: its count, then each curve (the count
// taken from what was written).
void WriteTrimGroup(LegacyExportContext& context, LegacyStream& s, const EntData& source,
                    const TrimLoop& loop) {
    // The callback writes into a side stream and returns how many curves it put there. The count
    // is thus known only after the curves are written, and a curve that yields no record does not
    // upset it.
    LegacyExport_WriteCounted(s, "i", [&](LegacyStream& side) {
        int32_t written = 0;
        for (EntData* curve : loop) {
            // The loop's curves take the attributes of the source entity before they are written.
            // The outer loop passes through here twice, which only sets the same attributes again.
            EntData::CopyAttributes(&source, curve);
            written += LegacyExport_WriteTrimCurve(context, side, source, *curve);
        }
        return written;
    });
}

// The trim block of a face: the loop of the parameter square around the
// outer loop, the face's own loops, and the inner loops alone; the first and
// last are flagged as the readers' construction loops. The outer loop is the
// last one.
void WriteTrimBlock(LegacyExportContext& context, LegacyStream& s, const EntData& source,
                    const std::vector<TrimLoop>& loops) {
    // Needs at least one loop, which the caller checks. A single loop has no inner ones, so the
    // third block is dropped. With an outer loop and two holes the three blocks hold 2, 3 and 2
    // groups.
    int32_t blocks = loops.size() == 1 ? 2 : 3;
    LegacyStream_Fields(s, "i", {blocks});
    int16_t construction = 1;
    int16_t own = 0;
    int32_t two = 2;
    // The first block is flagged 1 and holds two groups: the square written next and the outer
    // loop after it.
    LegacyStream_Fields(s, "si", {construction, two});
    LegacyExport_WriteCounted(s, "i", [&](LegacyStream& side) {
        // The corners run counter-clockwise from (1, 0). The index modulo 4 joins the last corner,
        // (0, 0), back to the first, so four lines close the square.
        const Pt3D corners[4] = {Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 0)};
        int32_t written = 0;
        for (int i = 0; i < 4; ++i)
            written += LegacyExport_WriteLine(context, side, source, corners[i], corners[(i + 1) % 4]);
        return written;
    });
    WriteTrimGroup(context, s, source, loops.back());
    // The second block is flagged 0 and repeats all loops, the outer one last, as they lie in the
    // vector.
    int32_t all = static_cast<int32_t>(loops.size());
    LegacyStream_Fields(s, "si", {own, all});
    for (const TrimLoop& loop : loops)
        WriteTrimGroup(context, s, source, loop);
    if (blocks == 3) {
        // Stops one short of the end to leave out the outer loop. This relies on the outer loop
        // being last in the vector.
        int32_t inner = all - 1;
        LegacyStream_Fields(s, "si", {construction, inner});
        for (int32_t i = 0; i < inner; ++i)
            WriteTrimGroup(context, s, source, loops[static_cast<size_t>(i)]);
    }
}

}  // namespace

// Writes a zero reference and then a whole style record nested in the current one. The kind picks
// the layout: 0 for a font, 1 for four copies of the value, anything else for a short and five
// copies. Font name, font id and style byte matter only for kind 0.
void Legacy_WriteStyleRef(LegacyStream& s, int16_t kind, double value, const std::string& font,
                          int16_t fontId, uint8_t styleByte) {
    int32_t reference = 0;
    LegacyStream_Fields(s, "l", {reference});
    LegacyStream_BeginRecord(s, LEGACY_CLASS_STYLE);
    LegacyStream_ClassVersion(s, LEGACY_CLASS_STYLE, kVersionStyle);
    int32_t nameLength = 0;
    LegacyStream_Fields(s, "si", {kind, nameLength});
    if (kind == 0) {
        float height = static_cast<float>(value);
        float second = 0.0f;
        int16_t styleWord = styleByte;
        std::string name = font;
        int16_t length = static_cast<int16_t>(name.size());
        uint8_t raw = 0;
        // The name field is one longer than the length written before it: "Plotter" goes out with
        // length 7 and a field of 8.
        LegacyStream_Fields(
            s, "ffsssCc",
            {height, second, styleWord, fontId, length, LegacyField(name, length + 1), LegacyField(&raw, 1)});
    } else if (kind == 1) {
        double v[4] = {value, value, value, value};
        LegacyStream_Fields(s, "xxxx", {v[0], v[1], v[2], v[3]});
    } else {
        int16_t align = 0;
        double v[5] = {value, value, value, value, value};
        LegacyStream_Fields(s, "sxxxxx", {align, v[0], v[1], v[2], v[3], v[4]});
    }
    LegacyStream_EndRecord(s, true);
}

// Returns the number of records written, 0 or 1, which callers add to their counts. A return of 0
// must therefore leave the stream untouched, and all tests come before the record is begun.
int32_t LegacyExport_WriteText(LegacyExportContext& context, LegacyStream& s, EntData& entity) {
    auto* text = dynamic_cast<TextClass*>(&entity);
    if (text == nullptr)
        return 0;
    if (context.drafting == 0) {
        LegacyStream_BeginRecord(s, LEGACY_CLASS_TEXT);
        WriteTextBody(context, s, entity, *text, kTextFlags);
        LegacyStream_EndRecord(s, true);
        return 1;
    }
    // In a drafting export a text is left out unless its normal passes the view test; testing
    // first also spares the clone.
    if (!LegacyExport_Faces(context, text->Block().normal))
        return 0;
    // The clone belongs to this function and is freed on return.
    std::unique_ptr<EntData> flat(LegacyExport_CloneInView(context, entity));
    auto* copy = dynamic_cast<TextClass*>(flat.get());
    if (copy == nullptr)
        return 0;
    LegacyStream_BeginRecord(s, LEGACY_CLASS_TEXT);
    // Geometry comes from the clone in the view, while the header is still filled from the
    // original entity.
    WriteTextBody(context, s, entity, *copy, kTextFlags);
    LegacyStream_EndRecord(s, true);
    return 1;
}

// Writes a clump even when no member could be written; its count is then 0 and the group itself
// still counts as one record. The members stay owned by the caller.
int32_t LegacyExport_WriteGroup(LegacyExportContext& context, LegacyStream& s, const EntData& source,
                                const std::vector<EntData*>& members, bool bypass) {
    LegacyStream_BeginRecord(s, LEGACY_CLASS_CLUMP);
    LegacyStream_ClassVersion(s, LEGACY_CLASS_CLUMP, kVersionClump);
    LegacyHeaderRec header = LegacyExport_FillHeader(context, source);
    LegacyRec_HeaderFields(s, header);
    // The depth is raised only while the members are written and must be lowered again on the way
    // out, or later entities would be taken as nested.
    ++context.depth;
    LegacyExport_WriteCounted(s, "i", [&](LegacyStream& side) {
        int32_t written = 0;
        // Members go through the general entity writer, which may return 0 for one it does not
        // write; the sum, not members.size(), becomes the count.
        for (EntData* member : members)
            written += LegacyExport_WriteEntity(context, side, *member, bypass);
        return written;
    });
    --context.depth;
    // Three rows of four numbers, an identity without shift: the members are written at their own
    // coordinates and need no further placing.
    double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    LegacyStream_Fields(s, "12d", {identity});
    LegacyStream_EndRecord(s, true);
    return 1;
}

int32_t LegacyExport_WriteHatch(LegacyExportContext& context, LegacyStream& s, EntData& entity) {
    auto* hatch = dynamic_cast<HatchClass*>(&entity);
    if (hatch == nullptr)
        return 0;
    // Explode hands back raw pointers. The second vector takes them over, so they are freed at the
    // end, while this one passes them on; both must live until the group is written.
    std::vector<EntData*> lines;
    hatch->Explode(&lines);
    std::vector<std::unique_ptr<EntData>> own;
    for (EntData* line : lines) {
        own.emplace_back(line);
        // The lines take the hatch's attributes, since they are written as entities with headers
        // of their own.
        EntData::CopyAttributes(&entity, line);
    }
    return LegacyExport_WriteGroup(context, s, entity, lines, true);
}

int32_t LegacyExport_WriteDimension(LegacyExportContext& context, LegacyStream& s, EntData& entity) {
    auto* d = dynamic_cast<DimenClass*>(&entity);
    if (d == nullptr)
        return 0;
    const uint8_t kind = d->Kind();
    // Kinds 77 to 79 are linear and 92 to 95 radial. Other kinds return 0 before anything is
    // written.
    const bool linear = kind >= 77 && kind <= 79;
    const bool radial = kind >= 92 && kind <= 95;
    if (!linear && !radial)
        return 0;
    // Declared outside the branch because d points into the clone from there on; it has to live
    // until the record is closed.
    std::unique_ptr<EntData> flat;
    if (context.drafting != 0) {
        if (!LegacyExport_Faces(context, d->Style.PlaneNormal))
            return 0;
        flat.reset(LegacyExport_CloneInView(context, entity));
        d = dynamic_cast<DimenClass*>(flat.get());
        if (d == nullptr)
            return 0;
    }
    // The class opened here must match the one whose version WriteLinear or WriteRadial writes
    // later, so both choices hang on the same flag.
    LegacyStream_BeginRecord(s, linear ? LEGACY_CLASS_LDIMEN : LEGACY_CLASS_RDIMEN);
    WriteDimenFields(context, s, *d);
    if (linear)
        WriteLinear(s, *d);
    else
        WriteRadial(s, *d);
    LegacyStream_EndRecord(s, true);
    return 1;
}

// Writes one face as a spline surface with its trim loops and returns 1, or 0 with a note if no
// usable spline is to be had. Both early returns come before the record is begun.
int32_t LegacyExport_WriteFace(LegacyExportContext& context, LegacyStream& s, const EntData& source,
                               const tvk::Body& body, int face, int16_t isoU, int16_t isoV) {
    tvk::geom::SurfaceSplineRecord r;
    // The pole count must equal countU times countV, because the readers get only the two counts
    // and no separate number of poles.
    if (!tvk::geom::faceSplineData(body, face, r).ok() || r.countU < 1 || r.countV < 1 ||
        r.poles.size() != static_cast<size_t>(r.countU) * static_cast<size_t>(r.countV)) {
        context.Note("a face without spline data was left out");
        return 0;
    }
    const bool rational = r.rationalU || r.rationalV;
    std::vector<Pt3D> poles(r.poles.size());
    for (size_t i = 0; i < poles.size(); ++i)
        poles[i] = Pt3D(r.poles[i].x, r.poles[i].y, r.poles[i].z);
    // The clamping works on one weight per pole, so plain surfaces, and rational ones whose
    // weights do not match in number, get weights of 1.
    std::vector<double> weights =
        rational && r.weights.size() == poles.size() ? r.weights : std::vector<double>(poles.size(), 1.0);
    // Copies, because the clamping may change the counts along with poles, weights and knots. From
    // here on these are the valid ones, not those in r.
    int32_t countU = r.countU;
    int32_t countV = r.countV;
    // A periodic surface comes opened at its seam with knots that run past its
    // domain at both ends; the readers make a surface of clamped knots, so
    // both directions are clamped at the ends of the domain first.
    if (!LegacyExport_ClampNet(r.degreeU, r.degreeV, &countU, &countV, &poles, &weights, &r.knotsU,
                               &r.knotsV) ||
        r.knotsU.size() < 2 || r.knotsV.size() < 2) {
        context.Note("a face without spline data was left out");
        return 0;
    }
    // The face's loops in fractions of the surface's knot range, the
    // parameter square the import carries them back from.
    const double du = r.knotsU.back() - r.knotsU.front();
    const double dv = r.knotsV.back() - r.knotsV.front();
    std::vector<TrimLoop> loops;
    // A knot range without length would divide by zero; such a face gets no loops and is written
    // untrimmed.
    if (du > 0.0 && dv > 0.0) {
        // Scale and offset for each direction. Knots from 2 to 6 give du = 4, a scale of 0.25 and
        // an offset of -0.5, so 2 maps to 0, 4 to 0.5 and 6 to 1.
        const tvk::ParamMap map{1.0 / du, -r.knotsU.front() / du, 1.0 / dv, -r.knotsV.front() / dv};
        // The second call, with the flag set, is made only if the first one returns 0. If both do,
        // the face is still written, but without trims.
        if (GEI_GetFaceTrimLoopsMapped(body, face, map, false, &loops) == 0 &&
            GEI_GetFaceTrimLoopsMapped(body, face, map, true, &loops) == 0)
            context.Note("a face whose loops could not be had was written untrimmed");
    }
    // Takes over the loop curves so that they are freed on return. The loops keep plain pointers
    // to them, which the trim block still needs.
    std::vector<std::unique_ptr<EntData>> owned;
    for (const TrimLoop& loop : loops)
        for (EntData* curve : loop)
            owned.emplace_back(curve);

    LegacyStream_BeginRecord(s, kClassSurface);
    LegacyStream_ClassVersion(s, kClassSurface, kVersionSurface);
    LegacyHeaderRec header = LegacyExport_FillHeader(context, source);
    LegacyRec_HeaderFields(s, header);
    // The format stores orders, one more than the degree: a cubic direction goes out as 4.
    int32_t orderU = r.degreeU + 1;
    int32_t orderV = r.degreeV + 1;
    // A setting of 0 gives 3 lines, otherwise two are added to it: 1 gives 3 and 4 gives 6.
    int32_t linesU = isoU == 0 ? 3 : isoU + 2;
    int32_t linesV = isoV == 0 ? 3 : isoV + 2;
    // Bit 1 tells that each point carries a weight, bit 2 that a trim block follows the knots.
    // Both must agree with what is written below, or the fields after them would be read out of
    // step.
    uint8_t flags = static_cast<uint8_t>((rational ? 1 : 0) | (loops.empty() ? 0 : 2));
    LegacyStream_Fields(s, "iiiiiib", {orderU, orderV, countU, countV, linesU, linesV, flags});
    // The points as they lie, each with its weight: the import makes the
    // surface from them as they stand.
    for (size_t i = 0; i < poles.size(); ++i) {
        uint8_t mark = 0;
        LegacyStream_Fields(s, "b3d", {mark, poles[i]});
        if (rational)
            LegacyStream_Fields(s, "d", {weights[i]});
    }
    // The U knots come first, then the V knots, each list led by its own count.
    for (std::vector<double>* knots : {&r.knotsU, &r.knotsV}) {
        const int32_t n = static_cast<int32_t>(knots->size());
        LegacyStream_Fields(s, "*d", {LegacyField::Count(n), LegacyField(knots->data(), n)});
    }
    if (!loops.empty())
        WriteTrimBlock(context, s, source, loops);
    LegacyStream_EndRecord(s, true);
    return 1;
}

int32_t LegacyExport_WriteVolume(LegacyExportContext& context, LegacyStream& s, EntData& entity) {
    auto* solid = dynamic_cast<SolidClass*>(&entity);
    // A solid not built yet (saved compact, not drawn) is built first.
    GEI_EnsureBuilt(solid);
    // A solid that has no body even now writes nothing, so it does not count in the list of its
    // caller.
    if (solid == nullptr || solid->Body() == nullptr)
        return 0;
    const tvk::Body& body = *solid->Body();
    const int16_t isoU = solid->data.IsoU;
    const int16_t isoV = solid->data.IsoV;
    LegacyStream_BeginRecord(s, kClassVolume);
    LegacyStream_ClassVersion(s, kClassVolume, kVersionVolume);
    LegacyHeaderRec header = LegacyExport_FillHeader(context, entity);
    LegacyRec_HeaderFields(s, header);
    // The volume record holds at least 4 in each direction: 0 goes out as 4 and 7 as 7. The faces
    // get the solid's own values instead.
    int32_t u = std::max<int32_t>(isoU, 4);
    int32_t v = std::max<int32_t>(isoV, 4);
    LegacyStream_Fields(s, "ii", {u, v});
    // The edge curves as they stand, each flagged 1, then the faces flagged 0.
    ++context.depth;
    // One count covers edges and faces together, so both loops add to the same number.
    LegacyExport_WriteCounted(s, "i", [&](LegacyStream& side) {
        int32_t written = 0;
        for (const std::unique_ptr<CurveClass>& curve : solid->EdgeCurves()) {
            uint8_t one = 1;
            // The flag byte goes out before it is known whether the curve can be written. If it
            // cannot, the side stream is cut back to this size: from 120 the flag makes 121, and
            // the cut returns to 120, so no stray flag remains.
            const size_t before = side.out.size();
            LegacyStream_Fields(side, "b", {one});
            if (LegacyExport_WriteEntity(context, side, *curve, true) == 1)
                ++written;
            else
                side.out.resize(before);
        }
        for (int f = 0; f < body.faceCount(); ++f) {
            uint8_t zero = 0;
            // The same rollback as for the edges; a face left out takes its flag byte with it.
            const size_t before = side.out.size();
            LegacyStream_Fields(side, "b", {zero});
            // The solid is passed as the source, so its faces and their trim curves carry the
            // solid's attributes.
            if (LegacyExport_WriteFace(context, side, entity, body, f, isoU, isoV) == 1)
                ++written;
            else
                side.out.resize(before);
        }
        return written;
    });
    // Ends the nesting begun before the counted list, so that the depth is the same after the
    // volume as before it.
    --context.depth;
    LegacyStream_EndRecord(s, true);
    return 1;
}
