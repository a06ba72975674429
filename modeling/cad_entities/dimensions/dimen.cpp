// The dimension entity: construction, the scaled accessors, the piece store
// and the box around the texts.
#include "modeling/cad_entities/dimensions/dimen.h"

#include <cmath>
#include <cstring>
#include <new>

#include "modeling/cad_entities/dimensions/dim_kind_table.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/cad_entities/text/text.h"

namespace {

// The old height below which a new height gives no ratio to scale the
// spacing by (it would be infinite).
constexpr double kSmallestHeight = 1e-12;

}  // namespace

// The type code is compared first and the cast checks the class as well, so null, another entity
// type or a foreign class all give null.
DimenClass* dim_Of(EntData* entity) {
    return entity != nullptr && entity->Type() == DIM_ENTITY_TYPE ? dynamic_cast<DimenClass*>(entity)
                                                                  : nullptr;
}

const DimenClass* dim_Of(const EntData* entity) {
    return entity != nullptr && entity->Type() == DIM_ENTITY_TYPE ? dynamic_cast<const DimenClass*>(entity)
                                                                  : nullptr;
}

// ---- construction ---------------------------------------------------------------

DimenClass::DimenClass() {
    // dim_Of tests this code, so both constructors have to set it before the object can be found
    // as a dimension.
    SetType(DIM_ENTITY_TYPE);
    dim_InitStyleRecord(&Style, DIM_STD_ISO);
}

DimenClass::DimenClass(const DimStyleRecord& style, uint8_t kind) {
    SetType(DIM_ENTITY_TYPE);
    SetKind(kind);
    // The style is copied whole, so later changes to the caller's record do not reach this
    // dimension. No pieces are made here.
    Style = style;
}

DimenClass::~DimenClass() = default;

double DimenClass::GetMeasuredValue() {
    // Each kind brings its own measuring routine from the kind table; a kind without one measures
    // 0.
    const DimKindRoutines& kind = dim_KindRoutines(Kind());
    return kind.measure != nullptr ? kind.measure(*this) : 0.0;
}

void DimenClass::SetDisplayMode(int mode) {
    // The base takes the mode first, so the kind's tessellation already runs under the new one.
    EntData::SetDisplayMode(mode);
    if (const DimKindRoutines& kind = dim_KindRoutines(Kind()); kind.tessellate != nullptr)
        kind.tessellate(*this, 1);
}

bool DimenClass::SavedInGeneration(int generation) const {
    // A GDT dimension is left out of generations below 4; the other kinds are saved in all of
    // them.
    return !(Kind() == DIM_KIND_GDT && generation < 4);
}

bool DimenClass::ModelValuesInRange() const {
    if (!EntData::ModelValuesInRange())
        return false;
    // The style's lengths place the lines and texts on the next layout: one
    // beyond the model's range lays the dimension out at infinity.
    const DimStyleRecord& s = Style;
    // TolTextSizePct is a factor rather than a length, but it multiplies the font height in
    // SyncPieces, so a wild value would do the same harm.
    for (double length :
         {s.ExtensionOver, s.ExtensionGap, s.TextOffset, s.NextOffset, s.FirstOffset, s.ArrowLeader,
          s.ArrowHeight, s.ArrowLength, s.TolTextSizePct, s.UpperTolerance, s.LowerTolerance, s.FontHeight})
        if (!ent_InModelRange(length))
            return false;
    if (!ent_InModelRange(s.PlaneX) || !ent_InModelRange(s.PlaneY) || !ent_InModelRange(s.PlaneNormal))
        return false;
    for (const Pt3D& p : LayoutPts)
        if (!ent_InModelRange(p))
            return false;
    // Empty slots are skipped: a dimension without texts passes.
    for (const TextClass* piece : pieces_)
        if (piece && !piece->ModelValuesInRange())
            return false;
    // The edge references are matched against the kernel's edges.
    for (const std::unique_ptr<EdgeRef>& e : EdgeRefs)
        if (e && !(ent_InModelRange(e->StartPoint) && ent_InModelRange(e->EndPoint) &&
                   ent_InModelRange(e->StartTangent) && ent_InModelRange(e->EndTangent) &&
                   ent_InModelRange(e->Length)))
            return false;
    return true;
}

// ---- scaled lengths ---------------------------------------------------------------

double DimenClass::DisplayScale() const {
    return ent_GetLineWidthScale(this, nullptr);
}

// The getters only read: a scaled view of a copy keeps them const.
#define DIM_SCALED_GETTER(Name)                                     \
    double DimenClass::Get##Name(int16_t raw) const {               \
        DimStyleRecord copy = Style;                                \
        return DimScaledStyle(copy, DisplayScale()).Get##Name(raw); \
    }
// The setter works on the dimension's own Style through Scaled(), while the getter above uses a
// copy.
#define DIM_SCALED_SETTER(Name)                             \
    void DimenClass::Set##Name(double value, int16_t raw) { \
        Scaled().Set##Name(value, raw);                     \
    }
// FirstOffset and FontHeight have a getter here but no generated setter, because setting them also
// affects the placement or the pieces; those setters are written out below.
DIM_SCALED_GETTER(ArrowLength)
DIM_SCALED_GETTER(ArrowHeight)
DIM_SCALED_GETTER(ArrowLeader)
DIM_SCALED_GETTER(ExtensionGap)
DIM_SCALED_GETTER(ExtensionOver)
DIM_SCALED_GETTER(TextOffset)
DIM_SCALED_GETTER(NextOffset)
DIM_SCALED_GETTER(FirstOffset)
DIM_SCALED_GETTER(FontHeight)
DIM_SCALED_SETTER(ArrowLength)
DIM_SCALED_SETTER(ArrowHeight)
DIM_SCALED_SETTER(ArrowLeader)
DIM_SCALED_SETTER(ExtensionGap)
DIM_SCALED_SETTER(ExtensionOver)
DIM_SCALED_SETTER(TextOffset)
DIM_SCALED_SETTER(NextOffset)
#undef DIM_SCALED_GETTER
#undef DIM_SCALED_SETTER

void DimenClass::StoreFirstOffset(double value, int16_t raw) {
    // Stores the offset and does nothing more. A placing routine has to store through here, since
    // SetFirstOffset would call that routine again without end.
    Scaled().SetFirstOffset(value, raw);
}

void DimenClass::SetFirstOffset(double value, int16_t raw) {
    StoreFirstOffset(value, raw);
    // The new offset is stored before the kind's routine runs, so the routine places the dimension
    // by the new value.
    if (const DimKindRoutines& kind = dim_KindRoutines(Kind()); kind.placeFirstOffset != nullptr)
        kind.placeFirstOffset(*this);
}

void DimenClass::SetFontHeight(double value, int16_t raw) {
    const double old = Style.FontHeight;
    // The old height has to be read before it is overwritten, as the spacing scales by new over
    // old: from 2 to 3 the factor is 1.5. A height of about 0 gives no usable ratio, and the
    // spacing then stays.
    const bool follows = GetScaleWithText() && std::fabs(old) >= kSmallestHeight;
    Scaled().SetFontHeight(value, raw, Kind(), follows);
    for (TextClass* piece : pieces_)
        if (piece)
            piece->SetHeight(Style.FontHeight);
}

// ---- plain fields -----------------------------------------------------------------

void DimenClass::SetFontIndex(int16_t id) {
    Style.FontIndex = id;
    for (TextClass* piece : pieces_)
        if (piece) {
            piece->Font().SetFontId(id);
            // Another font has other character widths, so the size of the text is worked out
            // again.
            piece->UpdateSize();
        }
}

void DimenClass::SetFontStyle(uint8_t style) {
    Style.FontStyle = style;
    for (TextClass* piece : pieces_)
        if (piece)
            piece->Font().SetStyle(style);
}

// Changes the flag alone; the numerator and denominator pieces appear or go at the next
// BuildTexts.
void DimenClass::SetStackedFraction(bool on) {
    if (on)
        Style.DimFlags |= DIMFLAG_STACKED_FRACTION;
    else
        Style.DimFlags &= static_cast<uint16_t>(~DIMFLAG_STACKED_FRACTION);
}

// The setting is kept twice, in the style's flags and in the entity's, and both have to change
// together.
void DimenClass::SetScaleWithText(bool on) {
    if (on) {
        Style.DimFlags |= DIMFLAG_SCALE_WITH_TEXT;
        Flags().SetBits(DIM_FLAG_SCALE_WITH_TEXT);
    } else {
        Style.DimFlags &= static_cast<uint16_t>(~DIMFLAG_SCALE_WITH_TEXT);
        Flags().ClearBits(DIM_FLAG_SCALE_WITH_TEXT);
    }
}

bool DimenClass::GetScaleWithText() const {
    // The entity's flag decides, not the copy in the style, so writing Style.DimFlags directly
    // does not change the answer.
    return Flags().TestBits(DIM_FLAG_SCALE_WITH_TEXT, 0);
}

bool DimenClass::UsesStrokeFont() const {
    if (Kind() == DIM_KIND_GDT) {
        // A frame's symbols may come from another font than its texts.
        bool any = false;
        // One piece in another font is enough for a no, and a frame without any pieces also
        // answers no.
        for (int i = 0; i < DIM_PIECE_COUNT; ++i)
            if (const TextClass* piece = GetPiece(i)) {
                if (piece->Font().GetFontId() != DIM_STROKE_FONT)
                    return false;
                any = true;
            }
        return any;
    }
    const TextClass* value = GetPiece(DIM_PIECE_VALUE);
    return value != nullptr && value->Font().GetFontId() == DIM_STROKE_FONT;
}

// ---- the piece store ----------------------------------------------------------------

TextClass* DimenClass::GetPiece(int i) const {
    // An index out of range and an empty slot look the same to the caller: both give null.
    return i >= 0 && i < DIM_PIECE_COUNT ? pieces_.Get(i) : nullptr;
}

// Null text empties the slot, whereas "" keeps or makes a piece with no words. A piece already
// there is reused, so pointers to it stay valid, but its font, height, color, point and plane are
// set anew.
TextClass* DimenClass::SetPiece(int i, const char* text) {
    if (i < 0 || i >= DIM_PIECE_COUNT)
        return nullptr;
    if (text == nullptr) {
        pieces_.Put(i, nullptr);
        return nullptr;
    }
    TextClass* piece = pieces_.Get(i);
    if (piece == nullptr) {
        piece = new (std::nothrow) TextClass();
        if (piece == nullptr || !pieces_.Put(i, piece))
            return nullptr;
        // Only a new piece takes the font style from here; one that is reused keeps the style it
        // has.
        piece->Font().SetStyle(Style.FontStyle);
    }
    ConfigurePiece(*piece, text);
    return piece;
}

void DimenClass::ConfigurePiece(TextClass& piece, const char* text) {
    // Only the Horizontal placement is looked at here. The fuller rule in SubtypeForPieces is
    // applied by SetPieceAngle and SyncPieces.
    piece.SetSubType(Style.TextPlacement == DIM_PLACE_HORIZONTAL ? TEXT_HORIZONTAL : TEXT_AT_ANGLE);
    piece.Font().SetFontId(Style.FontIndex);
    piece.Font().SetAngle(0.0f);
    piece.SetHeight(Style.FontHeight);
    Color8 color;
    GetColor(&color);
    piece.SetColor(color);
    const Pt3D origin(0, 0, 0);
    piece.AssignPts(&origin, 1);
    // strnlen stops at the limit, so a longer text is cut and never read beyond it.
    piece.SetText(std::string(text, strnlen(text, DIM_PIECE_TEXT_MAX)));
    piece.Block().xAxis = Style.PlaneX;
    piece.Block().yAxis = Style.PlaneY;
    piece.Block().normal = Style.PlaneNormal;
}

void DimenClass::DeletePiece(int i) {
    if (i >= 0 && i < DIM_PIECE_COUNT)
        pieces_.Put(i, nullptr);
}

void DimenClass::DeleteAllPieces() {
    pieces_.Clear();
}

void DimenClass::MovePiece(int i, double dx, double dy, double dz) {
    const Pt3D by(dx, dy, dz);
    for (int slot = 0; slot < DIM_PIECE_COUNT; ++slot) {
        // An index of -1 moves every piece; any other index outside the slots matches none and
        // moves nothing.
        if (i != -1 && slot != i)
            continue;
        TextClass* piece = GetPiece(slot);
        if (piece == nullptr || !piece->HasPoints())
            continue;
        const Pt3D p = piece->RefPts(0) + by;
        piece->SetPts(0, p.x, p.y, p.z);
        piece->Update();
    }
}

uint8_t DimenClass::SubtypeForPieces() const {
    const uint8_t placement = Style.TextPlacement;
    // Over and Under face the screen for a horizontal dimension only: the same placement on a
    // vertical one gives TEXT_AT_ANGLE. DIMFLAG_PIECES_IN_PLANE overrules all of it.
    const bool screen =
        placement == DIM_PLACE_HORIZONTAL ||
        ((placement == DIM_PLACE_OVER || placement == DIM_PLACE_UNDER) && Kind() == DIM_KIND_HORIZONTAL);
    return screen && (Style.DimFlags & DIMFLAG_PIECES_IN_PLANE) == 0 ? TEXT_HORIZONTAL : TEXT_AT_ANGLE;
}

namespace {

// The angle and orientation of one piece; TrueType pieces are then drawn
// from their outlines.
void OrientPiece(TextClass& piece, float angle, uint8_t subtype) {
    piece.Font().SetAngle(angle);
    piece.SetSubType(subtype);
    if (piece.IsTrueTypeFont())
        piece.Flags().SetBits(TEXT_FLAG_OUTLINES);
}

}  // namespace

void DimenClass::SetPieceAngle(double angle) {
    const uint8_t subtype = SubtypeForPieces();
    for (TextClass* piece : pieces_)
        if (piece)
            OrientPiece(*piece, static_cast<float>(angle), subtype);
}

// Brings existing pieces back in line with the style after it has changed, without touching their
// words or points.
void DimenClass::SyncPieces() {
    if (pieces_.Empty())
        return;
    const TextClass* first = *pieces_.begin();
    // The style holds no angle for the pieces, so the first piece's angle is spread to the others.
    const float angle = first->Font().GetAngle();
    const uint8_t subtype = SubtypeForPieces();
    for (TextClass* piece : pieces_) {
        if (!piece)
            continue;
        OrientPiece(*piece, angle, subtype);
        piece->Font().SetFontId(Style.FontIndex);
        piece->Font().SetStyle(Style.FontStyle);
        piece->SetHeight(Style.FontHeight);
    }
    const int16_t mode = Style.ToleranceMode;
    // This has to follow the loop, which gives every piece the full height. A font height of 2.5
    // with a factor of 0.6 makes the deviations 1.5 high. The modes are those with deviations; in
    // mode 5 the upper slot holds a limit, which keeps its full size.
    if (std::fabs(Style.TolTextSizePct - 1.0) >= 1e-8 && (mode == 3 || mode == 4 || mode == 13) &&
        GetPiece(DIM_PIECE_VALUE) != nullptr && GetPiece(DIM_PIECE_UPPER) != nullptr &&
        GetPiece(DIM_PIECE_LOWER) != nullptr) {
        GetPiece(DIM_PIECE_UPPER)->SetHeight(Style.FontHeight * Style.TolTextSizePct);
        GetPiece(DIM_PIECE_LOWER)->SetHeight(Style.FontHeight * Style.TolTextSizePct);
    }
}

// ---- the text box -------------------------------------------------------------------

namespace {

// Moves the box's edges out so that it holds the point: along the baseline
// (c0 -> c3) and along the height (c0 -> c1).
void Widen(Pt3D box[4], const Pt3D& p) {
    const Pt3D along[2] = {box[3] - box[0], box[1] - box[0]};
    for (int d = 0; d < 2; ++d) {
        const double length2 = along[d] * along[d];
        // An edge without length gives no direction to measure along and would divide by zero.
        if (length2 < 1e-24)
            continue;
        // The point's place along the edge, 0 at the start and 1 at the end. On a baseline 10 long
        // a point at 12 gives t = 1.2, and corners 3 and 2 move out by 0.2 * 10 = 2. The edges are
        // taken to be at right angles, so widening one direction does not change the place along
        // the other.
        const double t = ((p - box[0]) * along[d]) / length2;
        // The edge at the start of the direction, and the one at its end.
        const int start[2] = {0, d == 0 ? 1 : 3};
        const int end[2] = {d == 0 ? 3 : 1, 2};
        if (t < 0.0) {
            const Pt3D by = along[d] * t;
            box[start[0]] += by;
            box[start[1]] += by;
        } else if (t > 1.0) {
            const Pt3D by = along[d] * (t - 1.0);
            box[end[0]] += by;
            box[end[1]] += by;
        }
    }
}

}  // namespace

// Returns 1 with four corners and the first one repeated, or 0 with the box left as it was. The
// exclude bits can leave out the prefix, suffix, fraction parts and dual text, but not the value
// or the tolerances.
int DimenClass::GetTextBox(int exclude, Pt3D box[5]) const {
    if (box == nullptr)
        return 0;
    bool any = false;
    bool marginSet = false;
    double margin = 0.0;
    for (int slot = 0; slot < DIM_PIECE_COUNT; ++slot) {
        if ((slot == DIM_PIECE_PREFIX && (exclude & DIM_BOX_NO_PREFIX) != 0) ||
            (slot == DIM_PIECE_SUFFIX && (exclude & DIM_BOX_NO_SUFFIX) != 0) ||
            (slot == DIM_PIECE_NUMERATOR && (exclude & DIM_BOX_NO_NUMERATOR) != 0) ||
            (slot == DIM_PIECE_DENOMINATOR && (exclude & DIM_BOX_NO_DENOMINATOR) != 0) ||
            (slot == DIM_PIECE_DUAL && (exclude & DIM_BOX_NO_DUAL) != 0))
            continue;
        TextClass* piece = GetPiece(slot);
        if (piece == nullptr)
            continue;
        if (!marginSet) {
            // The first piece found sets the margin, half its height, even if its text is empty
            // and it is skipped below.
            margin = piece->Height() * 0.5;
            marginSet = true;
        }
        // An empty value piece still counts, since it gives the box a position; other empty pieces
        // would only stretch it.
        if (slot != DIM_PIECE_VALUE && piece->TextData()[0] == '\0')
            continue;
        // A screen-aligned piece outside drawing views is measured as one
        // that belongs to none at all.
        FlagData& flags = piece->Flags();
        // The piece is changed for the length of the Layout call even though this method is const,
        // so the id must be put back before anything can leave the loop.
        const int32_t ownerView = flags.ownerViewId;
        if (piece->Kind() == TEXT_HORIZONTAL && ownerView == 0)
            flags.ownerViewId = -1;
        Pt3D corners[5];
        piece->Layout(0, piece->HasPoints() ? piece->RefPts(0) : Pt3D(0, 0, 0), corners);
        flags.ownerViewId = ownerView;
        if (!any) {
            // The first piece also fixes the directions of the box. Later pieces, even turned
            // ones, only push its edges outwards.
            for (int c = 0; c < 4; ++c)
                box[c] = corners[c];
            any = true;
        } else {
            for (int c = 0; c < 4; ++c)
                Widen(box, corners[c]);
        }
    }
    if (!any)
        return 0;
    // A first piece of zero height would leave no margin at all, so a small fixed one takes its
    // place.
    if (margin == 0.0)
        margin = 0.07;
    if ((exclude & DIM_BOX_MARGIN) != 0) {
        Pt3D across = box[3] - box[0];
        Pt3D up = box[1] - box[0];
        // An edge without length has no direction; with a zero vector the box simply does not grow
        // that way.
        if (!across.Normalize())
            across = Pt3D(0, 0, 0);
        if (!up.Normalize())
            up = Pt3D(0, 0, 0);
        const Pt3D a = across * margin;
        const Pt3D u = up * margin;
        // Each corner moves outwards along both directions. With a margin of 1, a box of 10 by 2
        // at the origin becomes 12 by 4 and starts at (-1, -1).
        box[0] = box[0] - a - u;
        box[1] = box[1] - a + u;
        box[2] = box[2] + a + u;
        box[3] = box[3] + a - u;
    }
    // The repeated corner closes the outline and is set last, after the margin has moved the first
    // one.
    box[4] = box[0];
    return 1;
}
