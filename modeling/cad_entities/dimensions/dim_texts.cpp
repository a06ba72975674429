// The dimension's texts: the pieces built from the measured value after the
// tolerance mode (plain value, fractions, symmetric tolerance, deviations,
// limits), the user's text pattern (prefix, "#", suffix) and the texts of
// balloons and markers, the kind names, the value a driving dimension
// stands for, and drawing the pieces with the fraction bar.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "modeling/base/calc.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/dimensions/dim_format.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/display/view/view.h"
#include "modeling/math/lines.h"

namespace {

// Both codes are single bytes above 127, the Latin-1 plus-minus sign and crossed O. Texts are
// handled byte by byte, so one char is enough to append or to compare; as UTF-8 each sign would
// take two.
constexpr char kPlusMinus = static_cast<char>(177);
constexpr char kDiameter = static_cast<char>(216);
// The stacked fraction's numerator and denominator, to the main text's height.
constexpr double kFractionHeight = 0.6666;

// These kinds carry two texts, in the value and the upper slot, and GetText and SetText join and
// split them at '|'.
bool IsSplitBalloon(uint8_t kind) {
    return kind == 'Z' || kind == '[';
}

// The kinds that keep their text as it is, without a pattern.
bool KeepsPlainText(uint8_t kind) {
    // The range test relies on the codes from 'T' to 'Y' being consecutive. The split balloons,
    // 'Z' and '[', come right after them and stay out, because they have two texts to hand over.
    return (kind >= 'T' && kind <= 'Y') || kind == DIM_KIND_BALLOON_LEADER || kind == DIM_KIND_DETAIL ||
           (kind >= DIM_KIND_SECTION_FIRST && kind <= DIM_KIND_SECTION_LAST) ||
           kind == DIM_KIND_ALIGNED_SECTION;
}

// The limit counts bytes, without a terminator; a shorter text comes back unchanged.
std::string Cut(std::string text, std::size_t most) {
    if (text.size() > most)
        text.resize(most);
    return text;
}

// The piece's text set alone; its frame and font stay.
void SetPieceText(TextClass* piece, const std::string& text) {
    // SetPiece would also reset the font, height, color, point and plane. The builders use this
    // instead, so that a piece they have already set up changes only its words.
    if (piece != nullptr)
        piece->SetText(Cut(text, DIM_PIECE_TEXT_MAX));
}

// AssignPts replaces the whole point list, so this also serves a piece that has no point yet,
// where the SetPts calls elsewhere are guarded by HasPoints.
void SetSinglePoint(TextClass* piece, const Pt3D& at) {
    if (piece != nullptr)
        piece->AssignPts(&at, 1);
}

// A value split into the whole part and the fraction after the style's
// unit and precision, feet and inches for the units in feet.
struct Fraction {
    std::string whole;
    std::string numerator;
    std::string denominator;
};

Fraction SplitFraction(const DimStyleRecord& style, double value) {
    const int16_t unit = style.GetUnits(true);
    char whole[DIM_FRACTION_TEXT_SIZE];
    char numerator[DIM_FRACTION_TEXT_SIZE];
    char denominator[DIM_FRACTION_TEXT_SIZE];
    // The last argument asks for the split into feet and inches, which applies to the two foot
    // units alone; with the other units the value is split into whole and fraction directly.
    dim_FormatFeetInchFraction(value, unit, style.Precision, whole, numerator, denominator,
                               unit == UNIT_FOOT || unit == UNIT_FEET_INCH);
    return {whole, numerator, denominator};
}

// Under Horizontal placement, unless DimFlags 0x02 keeps them in the plane,
// a fraction's pieces face the screen, upright.
void FaceScreenUnderHorizontal(const DimStyleRecord& style, TextClass* piece) {
    if (style.TextPlacement == DIM_PLACE_HORIZONTAL && (style.DimFlags & DIMFLAG_PIECES_IN_PLANE) == 0) {
        piece->SetSubType(TEXT_HORIZONTAL);
        piece->Font().SetAngle(0.0f);
    }
}

// One row ties a kind code to the id of its string and to the English text handed to IString_Text
// as the fallback.
struct KindName {
    uint8_t kind;
    uint32_t kindNameId;
    const char* fallback;
};
// The rows are searched by code, not indexed, so a gap is allowed: 'Q' has no row and gets the
// general name. The string ids do not follow the order of the codes, so neither can be worked out
// from the other.
constexpr KindName kKindNames[] = {
    {'L', 4323, "Minimum Distance"},
    {'M', 3932, "Horizontal Dimension"},
    {'N', 3933, "Vertical Dimension"},
    {'O', 3934, "Parallel Dimension"},
    {'P', 3935, "Dimension Text"},
    {'R', 3936, "Center Mark"},
    {'S', 3937, "Angular Dimension"},
    {'T', 3938, "Balloon"},
    {'U', 3940, "Square Balloon"},
    {'V', 3942, "Triangle Balloon"},
    {'W', 3943, "Hexagon Balloon"},
    {'X', 3944, "Diamond Balloon"},
    {'Y', 3945, "Leader Note"},
    {'Z', 3939, "Split Balloon"},
    {'[', 3941, "Split Square Balloon"},
    {'\\', 3947, "Radius Dimension"},
    {']', 3948, "Radius Dimension Outside"},
    {'^', 3949, "Diameter Dimension"},
    {'_', 3950, "Diameter Dimension Outside"},
    {'`', 3951, "Ordinate Base"},
    {'a', 3952, "Horizontal Ordinate"},
    {'b', 3953, "Vertical Ordinate"},
    {'c', 3954, "Section Marker"},
    {'d', 3955, "Stepped Section Marker"},
    {'e', 3956, "Section Arrow"},
    {'f', 3957, "Detail Marker"},
    {'g', 3946, "Leader"},
    {'h', 3958, "Feature Control Frame"},
    {'i', 3959, "Length Dimension"},
    {'j', 5307, "Aligned Section Marker"},
};
constexpr const char* kNoKindName = "Dimension";

}  // namespace

// ---- building the texts ------------------------------------------------------------

std::string DimenClass::FormatTolerance(double value) const {
    // The tolerance's own precision and zero settings apply here, not those of the main value. The
    // limits of modes 5 and 6 go through here too, so they also follow the tolerance precision.
    char text[DIM_VALUE_TEXT_SIZE];
    dim_FormatValue(Style.GetUnits(true), value, false, Style.TolPrecision, text, Style.TolLeadingZeros != 0,
                    Style.TolTrailingZeros != 0);
    return text;
}

// Rebuilds the pieces from the style and the measured value. With AutoText 0 the user's fixed text
// stands and nothing is touched. With a value other than 0 and 1 the frames are still reset, but
// the value's words are left alone, since the builders write those for AutoText 1.
void DimenClass::BuildTexts() {
    if (Style.AutoText == 0)
        return;
    // This has to come before the builders. Mode 10 stacks its fraction even without the style's
    // flag; its two pieces are then dropped here and made anew by BuildStackedFraction.
    if (!Style.IsStackedFraction()) {
        DeletePiece(DIM_PIECE_NUMERATOR);
        DeletePiece(DIM_PIECE_DENOMINATOR);
    }
    DeletePiece(DIM_PIECE_DUAL);
    for (TextClass* piece : pieces_) {
        if (!piece)
            continue;
        // Position, angle and plane go back to a neutral state before any text is built.
        // BuildDeviations lays out the value piece to place its neighbours, and an old point or
        // angle would shift them.
        if (piece->HasPoints())
            piece->SetPts(0, 0.0, 0.0, 0.0);
        piece->Font().SetAngle(0.0f);
        piece->Block().xAxis = Style.PlaneX;
        piece->Block().yAxis = Style.PlaneY;
        piece->Block().normal = Style.PlaneNormal;
    }
    // Each mode fills the slots it uses and empties the tolerance slots it does not, so that no
    // text of an earlier mode remains. A mode not listed leaves the texts as they are.
    switch (Style.ToleranceMode) {
        case 1:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
            BuildValueText();
            DeletePiece(DIM_PIECE_UPPER);
            DeletePiece(DIM_PIECE_LOWER);
            break;
        case 2:
            BuildValueText();
            AddSymmetricTolerance();
            DeletePiece(DIM_PIECE_UPPER);
            DeletePiece(DIM_PIECE_LOWER);
            break;
        case 3:
        case 4:
        case 13:
            BuildValueText();
            // The value has to be built first: the deviations are placed at the right end of its
            // finished text.
            BuildDeviations();
            break;
        case 5:
            // The second limit is kept in the upper slot, so only the lower slot is emptied here.
            BuildStackedLimits();
            DeletePiece(DIM_PIECE_LOWER);
            break;
        case 6:
            BuildInlineLimits();
            DeletePiece(DIM_PIECE_UPPER);
            DeletePiece(DIM_PIECE_LOWER);
            break;
        default:
            break;
    }
}

void DimenClass::BuildValueText() {
    TextClass* value = GetPiece(DIM_PIECE_VALUE);
    if (value == nullptr)
        value = SetPiece(DIM_PIECE_VALUE, "");
    if (value == nullptr)
        return;
    // The measured value is written for AutoText 1 alone; otherwise the piece keeps its words and
    // just returns to the origin below.
    if (Style.AutoText == 1) {
        const double v = GetMeasuredValue();
        // The inline fraction is tested first, so it wins when the style asks for both forms or
        // when mode 10 is set.
        if (Style.IsFraction()) {
            BuildInlineFraction(v);
        } else if (Style.IsStackedFraction() || Style.ToleranceMode == 10) {
            BuildStackedFraction(v);
        } else {
            char text[DIM_VALUE_TEXT_SIZE];
            const bool angular = Kind() == DIM_KIND_ANGULAR;
            // An angle does not take the style's length unit; it is passed with the angular flag
            // and a fixed unit instead.
            dim_FormatValue(angular ? UNIT_INCH : Style.GetUnits(true), v, angular, Style.Precision, text,
                            Style.DimLeadingZeros != 0, Style.DimTrailingZeros != 0);
            SetPieceText(value, text);
        }
    }
    if (value->HasPoints())
        value->SetPts(0, 0.0, 0.0, 0.0);
}

void DimenClass::BuildStackedFraction(double value) {
    TextClass* pieces[3] = {GetPiece(DIM_PIECE_VALUE), GetPiece(DIM_PIECE_NUMERATOR),
                            GetPiece(DIM_PIECE_DENOMINATOR)};
    // The slots run parallel to the pieces above: index 0 is the whole part, 1 the numerator, 2
    // the denominator.
    const int slots[3] = {DIM_PIECE_VALUE, DIM_PIECE_NUMERATOR, DIM_PIECE_DENOMINATOR};
    for (int i = 0; i < 3; ++i)
        if (pieces[i] == nullptr)
            pieces[i] = SetPiece(slots[i], "");
    // All three pieces or none: if one cannot be made, no part of the new value is written, so a
    // whole number never appears without its fraction.
    if (pieces[0] == nullptr || pieces[1] == nullptr || pieces[2] == nullptr)
        return;
    const Fraction f = SplitFraction(Style, value);
    SetPieceText(pieces[0], f.whole);
    SetPieceText(pieces[1], f.numerator);
    SetPieceText(pieces[2], f.denominator);
    // The main text keeps the full height. With a font height of 3.0 the numerator and the
    // denominator get 3.0 * 0.6666 = 1.9998.
    pieces[1]->SetHeight(Style.FontHeight * kFractionHeight);
    pieces[2]->SetHeight(Style.FontHeight * kFractionHeight);
    for (TextClass* piece : pieces) {
        // All three start at the origin; nothing here sets them side by side. Update comes last,
        // after the text, height and angle have changed.
        SetSinglePoint(piece, Pt3D(0, 0, 0));
        FaceScreenUnderHorizontal(Style, piece);
        piece->Update();
    }
}

void DimenClass::BuildInlineFraction(double value) {
    TextClass* piece = GetPiece(DIM_PIECE_VALUE);
    if (piece == nullptr)
        piece = SetPiece(DIM_PIECE_VALUE, "");
    if (piece == nullptr)
        return;
    const Fraction f = SplitFraction(Style, value);
    std::string text = f.whole;
    // The parts "3", "1" and "4" give "3 1/4 ", with a space at the end. Without a whole part the
    // text is "1/4 ", and without a numerator it is just "3".
    if (!f.whole.empty() && !f.numerator.empty())
        text += ' ';
    if (!f.numerator.empty())
        text += f.numerator + "/" + f.denominator + " ";
    SetPieceText(piece, text);
    SetSinglePoint(piece, Pt3D(0, 0, 0));
    FaceScreenUnderHorizontal(Style, piece);
    piece->Update();
}

void DimenClass::AddSymmetricTolerance() {
    TextClass* piece = GetPiece(DIM_PIECE_VALUE);
    // The tolerance is appended to whatever the piece holds, so BuildValueText must have rewritten
    // the text just before. It does that for AutoText 1 alone; in other cases each rebuild would
    // add one more tolerance.
    if (Style.AutoText != 1 || piece == nullptr)
        return;
    std::string text = piece->Text();
    text += ' ';
    text += kPlusMinus;
    // Only the upper tolerance counts in this mode, and its sign is dropped because the plus-minus
    // sign stands for both directions.
    text += FormatTolerance(std::fabs(Style.UpperTolerance));
    SetPieceText(piece, text);
}

// Unlike the limits, the deviations do not depend on the measured value, so they are also written
// when AutoText is neither 0 nor 1.
void DimenClass::BuildDeviations() {
    TextClass* upper = GetPiece(DIM_PIECE_UPPER);
    if (upper == nullptr)
        upper = SetPiece(DIM_PIECE_UPPER, "");
    TextClass* lower = GetPiece(DIM_PIECE_LOWER);
    if (lower == nullptr)
        lower = SetPiece(DIM_PIECE_LOWER, "");
    if (upper == nullptr || lower == nullptr)
        return;
    // A negative deviation carries its own minus sign.
    const auto signedText = [&](double v) { return (v >= 0.0 ? "+" : "") + FormatTolerance(v); };
    SetPieceText(upper, signedText(Style.UpperTolerance));
    SetPieceText(lower, signedText(Style.LowerTolerance));
    const TextClass* value = GetPiece(DIM_PIECE_VALUE);
    if (value == nullptr)
        return;
    Pt3D box[5];
    // The corners run from the baseline's left end (0) up to 1, across to 2 and down to 3. For a
    // text 40 wide and 10 high at the origin, corner 3 is (40, 0) and corner 2 is (40, 10), which
    // puts the upper deviation at (40, 7.5) and the lower one at (40, 10 - 13.5) = (40, -3.5).
    value->Layout(0, value->HasPoints() ? value->RefPts(0) : Pt3D(0, 0, 0), box);
    // 0.75 of the main text's height above and 0.35 below its baseline, at its right end.
    SetSinglePoint(upper, box[3] + (box[2] - box[3]) * 0.75);
    SetSinglePoint(lower, box[2] + (box[3] - box[2]) * 1.35);
}

void DimenClass::BuildStackedLimits() {
    if (Style.AutoText != 1)
        return;
    // The names give the limits, not the slots: the upper limit goes into the value slot and the
    // lower limit into the upper slot.
    TextClass* upper = GetPiece(DIM_PIECE_VALUE);
    if (upper == nullptr)
        upper = SetPiece(DIM_PIECE_VALUE, "");
    TextClass* lower = GetPiece(DIM_PIECE_UPPER);
    if (lower == nullptr)
        lower = SetPiece(DIM_PIECE_UPPER, "");
    if (upper == nullptr || lower == nullptr)
        return;
    const double v = GetMeasuredValue();
    // Both tolerances are added with their signs. A measured 10 with +0.2 and -0.1 gives the
    // limits 10.2 and 9.9.
    SetPieceText(upper, FormatTolerance(v + Style.UpperTolerance));
    SetPieceText(lower, FormatTolerance(v + Style.LowerTolerance));
    const Pt3D origin(0, 0, 0);
    SetSinglePoint(upper, origin);
    Pt3D box[5];
    upper->Layout(0, origin, box);
    SetSinglePoint(lower, origin + (box[2] - box[3]));
}

void DimenClass::BuildInlineLimits() {
    if (Style.AutoText != 1)
        return;
    TextClass* piece = GetPiece(DIM_PIECE_VALUE);
    if (piece == nullptr)
        piece = SetPiece(DIM_PIECE_VALUE, "");
    if (piece == nullptr)
        return;
    const double v = GetMeasuredValue();
    // Both limits share the value piece, the larger tolerance field's result first as the style
    // gives them: 10 with +0.2 and -0.1 reads "10.2 - 9.9", to the tolerance precision.
    SetPieceText(
        piece, FormatTolerance(v + Style.UpperTolerance) + " - " + FormatTolerance(v + Style.LowerTolerance));
    if (piece->HasPoints())
        piece->SetPts(0, 0.0, 0.0, 0.0);
}

// ---- the user's text ----------------------------------------------------------------

void dim_SplitTextPattern(const char* text, std::string* main, std::string* prefix, std::string* suffix) {
    std::string m = "#", p, s;
    const std::string all = text != nullptr ? text : "";
    // The last "#" is the mark, and earlier ones stay in the prefix: "2x # TYP" gives "2x " and "
    // TYP", while "A#B#C" gives "A#B" and "C". Without a mark the whole text is the main part and
    // both ends are empty; a null text counts as empty.
    const std::size_t mark = all.rfind('#');
    if (mark == std::string::npos) {
        m = all;
    } else {
        p = all.substr(0, mark);
        s = all.substr(mark + 1);
    }
    if (main != nullptr)
        *main = m;
    if (prefix != nullptr)
        *prefix = p;
    if (suffix != nullptr)
        *suffix = s;
}

// Gives the text in the form SetText takes: plain, two halves joined by '|', or prefix, main part
// and suffix. A missing piece counts as an empty text.
std::string DimenClass::GetText() const {
    const uint8_t kind = Kind();
    const auto textOf = [&](int slot) {
        const TextClass* piece = GetPiece(slot);
        return piece != nullptr ? piece->Text() : std::string();
    };
    std::string text;
    if (KeepsPlainText(kind)) {
        text = textOf(DIM_PIECE_VALUE);
    } else if (IsSplitBalloon(kind)) {
        text = textOf(DIM_PIECE_VALUE) + "|" + textOf(DIM_PIECE_UPPER);
    } else {
        text = textOf(DIM_PIECE_PREFIX);
        // The "#" is returned instead of the built digits. Handing the digits back to SetText
        // would turn a measured dimension into one with fixed text.
        text += Style.AutoText == 1 ? std::string("#") : textOf(DIM_PIECE_VALUE);
        text += textOf(DIM_PIECE_SUFFIX);
    }
    return Cut(std::move(text), DIM_TEXT_OUT_MAX);
}

void DimenClass::GetText(char* out, std::size_t size) const {
    if (out == nullptr || size == 0)
        return;
    STR_CopyN(out, GetText().c_str(), size);
}

void DimenClass::SetText(const char* text) {
    // Null changes nothing, whereas an empty text is a real value: for the pattern kinds it clears
    // the main part and turns AutoText off.
    if (text == nullptr)
        return;
    const std::string given = Cut(text, DIM_TEXT_IN_MAX);
    const uint8_t kind = Kind();
    if ((kind >= 'T' && kind <= 'Y') || kind == DIM_KIND_BALLOON_LEADER || kind == DIM_KIND_DETAIL) {
        SetPiece(DIM_PIECE_VALUE, given.c_str());
    } else if (IsSplitBalloon(kind)) {
        const std::string taken = Cut(given, 254);
        // The first bar divides, so "A|B|C" gives "A" and "B|C". Without a bar only the first half
        // is replaced and the second keeps its text.
        const std::size_t bar = taken.find('|');
        if (bar == std::string::npos) {
            SetPiece(DIM_PIECE_VALUE, taken.c_str());
        } else {
            SetPiece(DIM_PIECE_VALUE, taken.substr(0, bar).c_str());
            SetPiece(DIM_PIECE_UPPER, taken.substr(bar + 1).c_str());
        }
    } else if ((kind >= DIM_KIND_SECTION_FIRST && kind <= DIM_KIND_SECTION_LAST) ||
               kind == DIM_KIND_ALIGNED_SECTION) {
        // A section's two pieces carry the same text, which is why GetText reads back just one of
        // them.
        SetPiece(DIM_PIECE_VALUE, given.c_str());
        SetPiece(DIM_PIECE_UPPER, given.c_str());
    } else {
        std::string main, prefix, suffix;
        dim_SplitTextPattern(given.c_str(), &main, &prefix, &suffix);
        // A "#" in the main part makes the value follow the measurement. The value piece then
        // holds the bare "#" until BuildTexts replaces it.
        Style.AutoText = main.find('#') != std::string::npos ? 1 : 0;
        SetPiece(DIM_PIECE_VALUE, main.c_str());
        // An empty end is passed as null, which empties the slot and so also removes a prefix or
        // suffix set earlier.
        SetPiece(DIM_PIECE_PREFIX, prefix.empty() ? nullptr : prefix.c_str());
        SetPiece(DIM_PIECE_SUFFIX, suffix.empty() ? nullptr : suffix.c_str());
    }
}

// ---- kind names -------------------------------------------------------------------

std::string dim_GetKindName(uint8_t kind) {
    for (const KindName& k : kKindNames)
        if (k.kind == kind)
            return IString_Text(k.kindNameId, k.fallback);
    return kNoKindName;
}

const char* dim_GetKindName(uint8_t kind, char* out, std::size_t length) {
    // Without a buffer the general name is returned, whatever the kind. With a length of 0 the
    // buffer comes back unwritten.
    if (out == nullptr)
        return kNoKindName;
    if (length > 0)
        STR_CopyN(out, dim_GetKindName(kind).c_str(), length);
    return out;
}

uint8_t dim_KindFromName(const char* text) {
    if (text == nullptr)
        return 0;
    // The match is exact, case included, against the names dim_GetKindName gives now, so a name
    // from another string table may not be found. Zero means no match.
    for (int kind = DIM_KIND_LINEAR; kind <= DIM_KIND_ALIGNED_SECTION; ++kind)
        if (dim_GetKindName(static_cast<uint8_t>(kind)) == text)
            return static_cast<uint8_t>(kind);
    return 0;
}

// ---- the driving value -------------------------------------------------------------

double DimenClass::GetDrivingValue(TextClass** mainPiece, bool halveDiameter) {
    const bool halve = halveDiameter && (Kind() == '^' || Kind() == '_');
    // A diameter measures across; asked for its half, the measured value is
    // halved too, or a dimension that is not driving would hand the solver a
    // radius twice the size of its circle.
    const double measured = halve ? 0.5 * GetMeasuredValue() : GetMeasuredValue();
    TextClass* value = GetPiece(DIM_PIECE_VALUE);
    if (mainPiece != nullptr)
        *mainPiece = value;
    if ((Style.DimFlags & DIMFLAG_TYPED_VALUE) == 0 || value == nullptr)
        return measured;
    std::string text = value->Text();
    std::replace(text.begin(), text.end(), 'R', ' ');
    std::replace(text.begin(), text.end(), kDiameter, ' ');
    // Every line of the text, however many and however long; empty lines do not count.
    std::vector<std::string> lines;
    std::string line;
    // The added line end flushes the last line inside the loop. A "\r\n" pair leaves an empty line
    // between its two characters, which is dropped.
    for (char c : text + "\n") {
        if (c == '\n' || c == '\r') {
            if (!line.empty())
                lines.push_back(std::move(line));
            // The string may just have been moved from, and its content is then unspecified;
            // clearing it makes it usable for the next line.
            line.clear();
        } else {
            line += c;
        }
    }
    // A typed text with no line at all counts as 0, while lines that hold no usable number fall
    // back to the measured value at the end.
    if (lines.empty())
        return 0.0;
    for (const std::string& l : lines) {
        std::string number;
        // Only digits, separators and operators pass, so "R12.5 mm" is evaluated as "12.5".
        for (char c : l)
            if ((c >= '0' && c <= '9') || std::strchr(".-+,/*", c) != nullptr)
                number += c;
        if (number.empty())
            continue;
        double result = measured;
        const char* end = nullptr;
        // Zero means the expression could not be evaluated; the next line gets its turn, and the
        // first one that works decides.
        if (calc_Evaluate(number.c_str(), &end, &result, false) == 0)
            continue;
        // Typed lengths are in display units and must be converted; an angle is taken as typed.
        if (Kind() != DIM_KIND_ANGULAR)
            result = UNIT_FromDisplay(result, UNIT_DOCUMENT);
        // The typed number is a diameter too: 20 typed on a '^' dimension is returned as 10, in
        // step with the measured value halved above.
        if (halve)
            result *= 0.5;
        return result;
    }
    return measured;
}

// ---- drawing the pieces ------------------------------------------------------------

Pt3D DimenClass::ScreenTextOrigin(const TextClass& /*piece*/) const {
    Pt3D box[5];
    // Without a text box all corners are zeroed, so the half length is 0 and the origin stays at
    // the middle of the two layout points.
    if (GetTextBox(0, box) == 0)
        for (Pt3D& p : box)
            p = Pt3D(0, 0, 0);
    const double half = (box[3] - box[0]).Length() * 0.5;
    Pt3D up = Style.PlaneY;
    // The view's up direction in the model is the difference of two mapped points, which cancels
    // the view's own offset. Without a current view the style's plane gives the direction.
    if (gCurView != nullptr)
        up = gCurView->ViewToWorld(Pt3D(0, 1, 0)) - gCurView->ViewToWorld(Pt3D(0, 0, 0));
    if (!up.Normalize())
        up = Pt3D(0, 0, 0);
    const Pt3D middle = (LayoutPts[5] + LayoutPts[7]) * 0.5;
    return middle - up * half;
}

void DimenClass::DrawPieces(int mode) {
    Color8 color;
    GetColor(&color);
    for (TextClass* piece : pieces_) {
        if (!piece)
            continue;
        // The origin depends on the current view, so it is worked out again on every draw and
        // written into the piece's point.
        if (Style.TextPlacement == DIM_PLACE_SCREEN && piece->HasPoints()) {
            const Pt3D at = ScreenTextOrigin(*piece);
            piece->SetPts(0, at.x, at.y, at.z);
        }
        piece->Flags().layer = GetLayer();
        piece->SetColor(color);
        piece->Flags().displayOptions &= static_cast<uint8_t>(~0x01u);
        piece->Draw(mode);
    }
    const TextClass* denominator = GetPiece(DIM_PIECE_DENOMINATOR);
    // The bar belongs to a stacked fraction with something below it; a whole value has an empty
    // denominator and gets no bar.
    if (!(Style.IsStackedFraction() || Style.ToleranceMode == 10) || denominator == nullptr ||
        denominator->TextData()[0] == '\0')
        return;
    Pt3D box[5];
    if (GetTextBox(0, box) == 0)
        return;
    // The bar lies on the line through the middles of the box's left and right edges and is as
    // long as the denominator. In a box 40 wide and 10 high, a denominator from x = 28 to 38 gives
    // a bar from (28, 5) to (38, 5).
    const Pt3D m1 = (box[0] + box[1]) * 0.5;
    const Pt3D m2 = (box[3] + box[2]) * 0.5;
    Pt3D d[5];
    denominator->Layout(0, denominator->HasPoints() ? denominator->RefPts(0) : Pt3D(0, 0, 0), d);
    Pt3D bar[2];
    Pt3D_ProjectOnSegment(d[0], m1, m2, &bar[0]);
    Pt3D_ProjectOnSegment(d[3], m1, m2, &bar[1]);
    ent_Services().draw_PolyLine3D(bar, 2, Pen());
}
