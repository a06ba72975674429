// Feature-control frames: building the texts from the record, the column
// layout, the frame's lines and their display pieces.
#include "modeling/cad_entities/dimensions/gdt_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "modeling/base/txt_prefs.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/dim_format.h"
#include "modeling/cad_entities/dimensions/dim_kind_table.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/gdt_frame.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/win2d/win2d_fonts.h"

namespace {

// The pixel size at which a font's ascent and descent are measured.
constexpr int16_t kDesignPixels = 100;
// Symbols stand at 1.2 times the text height.
constexpr double kSymbolScale = 1.2;

// An empty slot counts as width 0, so the column maxima in gdt_Layout can add up slots of both
// rows without asking which of them hold a piece.
double Width(const DimenClass& d, int slot) {
    const TextClass* piece = d.GetPiece(slot);
    return piece != nullptr ? piece->GetTextWidth() : 0.0;
}

bool Has(const DimenClass& d, int slot) {
    return d.GetPiece(slot) != nullptr;
}

struct Frame {
    Pt3D X, Y, P0, P1, Q;
    double s = 0;  // the leader's direction along X
    double A = 0;  // ascent part of the font height
    double D = 0;  // descent part
};

// Q is the end of the landing, ArrowLeader away from the elbow P1. It goes to +X when the leader
// runs that way or straight up or down (s = 0), else to -X; gdt_Layout reads the same sign to
// choose the side of the frame. D is what remains of the font height, so A + D is FontHeight, and
// D is 0 with the stroke font.
Frame FrameOf(const DimenClass& d) {
    Frame f;
    f.X = Pt3D_Unit(d.Style.PlaneX);
    f.Y = Pt3D_Unit(d.Style.PlaneY);
    f.P0 = dim_Point(d, 0);
    f.P1 = dim_Point(d, 1);
    const Pt3D e = Pt3D_Unit(f.P1 - f.P0);
    f.s = e * f.X;
    const double leader = d.Style.ArrowLeader;
    f.Q = f.s >= 0.0 ? f.P1 + f.X * leader : f.P1 - f.X * leader;
    const double h = d.Style.FontHeight;
    f.A = gdt_AscentPart(d.Style.FontIndex, d.Style.FontStyle, h);
    f.D = h - f.A;
    return f;
}

// Tolerances and dimension values share units and precision; the flag only chooses which pair of
// leading and trailing zero settings applies.
std::string Length(const DimenClass& d, double value, bool tolerance) {
    char text[DIM_VALUE_TEXT_SIZE] = {};
    const bool leading = tolerance ? d.Style.TolLeadingZeros != 0 : d.Style.DimLeadingZeros != 0;
    const bool trailing = tolerance ? d.Style.TolTrailingZeros != 0 : d.Style.DimTrailingZeros != 0;
    dim_FormatValue(d.Style.GetUnits(true), value, false, d.Style.Precision, text, leading, trailing);
    return text;
}

// Fills a slot with a symbol and records it in SymbolSlots, the only place a bit is set. Place
// reads that bit to raise the symbol, so a symbol put in by SetPiece alone would sit too low. An
// index without a text leaves the slot as it was.
void SetSymbol(DimenClass& d, GdtFrameRecord& r, int slot, int symbol) {
    const char* text = gdt_SymbolText(symbol);
    if (text == nullptr)
        return;
    TextClass* piece = d.SetPiece(slot, text);
    if (piece == nullptr)
        return;
    piece->SetFontId(gdt_SymbolFontId(symbol));
    // The scale applies to the size the new piece already has, so it must be set once per piece: a
    // text size of 10 gives 12, and a second pass would give 14.4.
    piece->SetPointSize(kSymbolScale * piece->GetPointSize(true), true);
    r.SymbolSlots |= uint64_t{1} << slot;
}

// Any code other than 1 to 3 gives -1, which the callers test before setting a symbol.
int MatCondSymbol(int code) {
    switch (code) {
        case 1:
            return GDT_SYM_MAXMC;
        case 2:
            return GDT_SYM_LEASTMC;
        case 3:
            return GDT_SYM_RFS;
        default:
            return -1;
    }
}

// Places slot k at the cursor; the advance is max(width, minimum).
double Place(DimenClass& d, const GdtFrameRecord& r, const Frame& f, int k, Pt3D* c, double minimum = 0.0) {
    // A missing piece leaves the cursor where it is, even when a minimum is given. An absent
    // characteristic symbol therefore takes no column, in agreement with CellWidth.
    TextClass* piece = d.GetPiece(k);
    if (piece == nullptr)
        return 0.0;
    const double a = gdt_AscentPart(piece->Font().GetFontId(), piece->GetStyle(), piece->Height());
    // The cursor runs along the middle of the line, so the piece's point goes half its ascent
    // below it. Symbols are lifted by 0.15 of their ascent: with an ascent of 12, plain text goes
    // 6 below the cursor and a symbol 4.2.
    const double o = (r.SymbolSlots >> k & 1u) != 0 ? 0.15 * a : 0.0;
    const Pt3D at = *c - f.Y * (a / 2 - o);
    piece->AssignPts(&at, 1);
    const double advance = std::max(piece->GetTextWidth(), minimum);
    *c = *c + f.X * advance;
    return advance;
}

// Moves a placed piece without touching the cursor, so it works only after Place has given the
// piece its point; dx and dy run along the frame's axes.
void Shift(DimenClass& d, const Frame& f, int k, double dx, double dy) {
    TextClass* piece = d.GetPiece(k);
    if (piece == nullptr || !piece->HasPoints())
        return;
    const Pt3D at = piece->RefPts(0) + f.X * dx + f.Y * dy;
    piece->AssignPts(&at, 1);
}

// The width of a text up to and including its first decimal separator.
double SeparatorWidth(const TextClass& piece, char separator) {
    std::string text = piece.Text();
    const std::size_t at = text.find(separator);
    if (at == std::string::npos)
        text += separator;
    else
        text.resize(at + 1);
    // One probe for every measurement: a frame allocates no text for it.
    static TextClass probe;
    // The probe lives on between calls, so it takes this piece's block before each measurement to
    // measure with the right font and size.
    probe.SetBlock(piece.Block());
    probe.SetText(text);
    return probe.GetTextWidth();
}

// Sets two values above each other, half an ascent over and under the cursor's line. Unless both
// pieces exist, nothing is placed and the cursor stays.
void PlaceStacked(DimenClass& d, const GdtFrameRecord& r, const Frame& f, Pt3D* c) {
    TextClass* upper = d.GetPiece(GDT_SLOT_UPPER);
    TextClass* lower = d.GetPiece(GDT_SLOT_LOWER);
    if (upper == nullptr || lower == nullptr)
        return;
    const char separator = TXT_GetDisplayPrefs().CommaAsDecimal != 0 ? ',' : '.';
    const double v3 = SeparatorWidth(*upper, separator);
    const double v4 = SeparatorWidth(*lower, separator);
    // The value with the shorter part before its separator moves right until the separators line
    // up: with widths 12 and 8 the upper text stays and the lower one moves by 4.
    const double vmax = std::max(v3, v4);
    Pt3D c3 = *c + f.X * (vmax - v3) + f.Y * (f.A / 2);
    Pt3D c4 = *c + f.X * (vmax - v4) - f.Y * (f.A / 2);
    const double a3 = Place(d, r, f, GDT_SLOT_UPPER, &c3);
    const double a4 = Place(d, r, f, GDT_SLOT_LOWER, &c4);
    *c = *c + f.X * std::max(a3, a4);
}

// Cells are what the reader sees in a row: 0 the symbol, 1 the tolerance with its modifiers and
// projected zone, 2 to 4 the datum references. One slot with a piece is enough to make a cell
// occupied.
bool CellOccupied(const DimenClass& d, int row, int cell) {
    const int b = GDT_ROW_SLOTS * row;
    switch (cell) {
        case 0:
            // The row is left out on purpose of the layout: a composite frame's second row has no
            // symbol piece, yet its width must include the shared symbol cell.
            return Has(d, GDT_SLOT_ROW);
        case 1:
            for (int k = 9; k <= 14; ++k)
                if (Has(d, k + b))
                    return true;
            return false;
        default: {
            // Each datum reference owns four slots: letters, modifier, second letters, second
            // modifier. Cell 3 in the first row covers slots 19 to 22.
            const int first = 15 + 4 * (cell - 2) + b;
            for (int k = first; k < first + 4; ++k)
                if (Has(d, k))
                    return true;
            return false;
        }
    }
}

// Maps five cells onto seven column widths: the tolerance cell spans columns 1 to 3, and cells 2
// to 4 take columns 4 to 6. An empty cell counts as 0 even when the other row gives its column a
// width, which is how the two rows can end at different places.
double CellWidth(const DimenClass& d, const GdtFrameRecord& r, int row, int cell) {
    if (!CellOccupied(d, row, cell))
        return 0.0;
    switch (cell) {
        case 0:
            return r.ColWidth[0];
        case 1:
            return r.ColWidth[1] + r.ColWidth[2] + r.ColWidth[3];
        default:
            return r.ColWidth[static_cast<std::size_t>(cell + 2)];
    }
}

// The frame's lines in drawing order, in fixed room: drawing a frame
// allocates nothing. At most 8 outline points; dividers: the row divider,
// the symbol divider and three datum dividers per row.
struct FrameLines {
    bool leader = false;
    bool allAround = false;
    double circleSize = 0;
    std::array<Pt3D, 8> outline{};
    int outlineCount = 0;
    std::array<std::pair<Pt3D, Pt3D>, 8> dividers{};
    int dividerCount = 0;
    void Outline(std::initializer_list<Pt3D> points) {
        outlineCount = 0;
        for (const Pt3D& p : points)
            outline[static_cast<std::size_t>(outlineCount++)] = p;
    }
    // Nothing checks the count here. LinesOf adds at most 1 + 1 + 2 x 3 = 8 dividers, so a fourth
    // datum per row would need an array of 10.
    void Divider(const Pt3D& a, const Pt3D& b) {
        dividers[static_cast<std::size_t>(dividerCount++)] = {a, b};
    }
};

// Works from Corner, ColWidth and RowHeight, so gdt_Layout must have run since the record or texts
// last changed. Fewer than three display points, or no record, give no lines at all.
FrameLines LinesOf(const DimenClass& d) {
    FrameLines out;
    const GdtFrameRecord* rec = d.GdtFrame.get();
    if (rec == nullptr || d.NumDPoints() < 3)
        return out;
    const GdtFrameRecord& r = *rec;
    const Pt3D X = Pt3D_Unit(d.Style.PlaneX), Y = Pt3D_Unit(d.Style.PlaneY);
    const double H = r.RowHeight;
    // These are set before the row count is checked, so a callout without a frame below it still
    // gets its leader and landing.
    out.leader = r.Leader != 0;
    out.allAround = out.leader && r.AllAround != 0;
    out.circleSize = H / 2;
    int composite = 0;
    const int rows = gdt_RowCount(r, &composite);
    if (rows < 1)
        return out;
    const Pt3D K = r.Corner;
    double W[2] = {0, 0};
    for (int row = 0; row < rows; ++row)
        for (int cell = 0; cell < 5; ++cell)
            W[row] += CellWidth(d, r, row, cell);
    if (rows == 1) {
        out.Outline({K - Y * H, K, K + X * W[0], K + X * W[0] - Y * H, K - Y * H});
    } else {
        // The outline follows both row widths and steps where they differ: with widths 10 and 7 it
        // goes down at 10 for the first row, back to 7 along the row boundary, then down to the
        // bottom.
        out.Outline({K - Y * H, K, K + X * W[0], K + X * W[0] - Y * H, K + X * W[1] - Y * H,
                     K + X * W[1] - Y * (2 * H), K - Y * (2 * H), K - Y * H});
        // In a composite frame the row divider starts right of the symbol cell, so that cell spans
        // both rows. It stops at the narrower row because the outline already draws the rest of
        // the boundary.
        const double c0 = composite != 0 ? CellWidth(d, r, 0, 0) : 0.0;
        out.Divider(K - Y * H + X * c0, K - Y * H + X * std::min(W[0], W[1]));
    }
    const double c = CellWidth(d, r, 0, 0);
    // Runs through all rows at the right of the symbol cell. Without a symbol c is 0 and the line
    // falls on the frame's left edge.
    out.Divider(K + X * c, K - Y * (rows * H) + X * c);
    // Both rows share their columns, so the first row's tolerance cell gives the start of the
    // datum cells for the second row too.
    const double x1 = c + CellWidth(d, r, 0, 1);
    for (int row = 0; row < rows; ++row) {
        const Pt3D top = K - Y * (row * H);
        const Pt3D bottom = top - Y * H;
        double x = x1;
        for (int cell = 2; cell <= 4; ++cell) {
            // Datum cells fill from the left without gaps, so the first empty one ends the row.
            if (!CellOccupied(d, row, cell))
                break;
            out.Divider(top + X * x, bottom + X * x);
            x += CellWidth(d, r, row, cell);
        }
    }
    return out;
}

Pt3D DP(const DimenClass& d, int i) {
    const DPt3D& p = d.DPoints()[i];
    return Pt3D(p.x, p.y, p.z);
}

// The all-around circle as a closed polyline: what the screen shows and the
// exports get are the same points. It lies in the dimension's plane,
// starting on its X axis, and takes no allocation.
std::array<Pt3D, GDT_CIRCLE_POINTS> AllAroundCircle(const DimenClass& d, double diameter) {
    std::array<Pt3D, GDT_CIRCLE_POINTS> circle{};
    const Pt3D X = Pt3D_Unit(d.Style.PlaneX), Y = Pt3D_Unit(d.Style.PlaneY), c = DP(d, 1);
    const double r = diameter / 2;
    constexpr int kSteps = GDT_CIRCLE_POINTS - 1;
    for (int k = 0; k < kSteps; ++k) {
        const double t = 2.0 * M_PI * k / kSteps;
        circle[static_cast<std::size_t>(k)] = c + X * (r * std::cos(t)) + Y * (r * std::sin(t));
    }
    // The last point is copied instead of computed, so the polyline closes exactly, free of
    // rounding in the sine and cosine.
    circle.back() = circle.front();
    return circle;
}

}  // namespace

// Gives the part of a height that lies above the baseline. The stroke font counts as all ascent;
// other fonts scale by a ratio measured once: ascent 80 and descent 20 give 0.8, so a height of 5
// has an ascent of 4.
double gdt_AscentPart(int16_t fontId, uint8_t style, double height) {
    if (fontId == TEXT_STROKE_FONT)
        return height;
    // One measurement per font and style: a frame selects no font of its own.
    static std::map<std::pair<int16_t, uint8_t>, double> ratios;
    const auto key = std::make_pair(fontId, style);
    auto it = ratios.find(key);
    if (it == ratios.end()) {
        int16_t a = 0, dsc = 0;
        win2d_SetFont(font_IndexOfId(fontId), kDesignPixels, style);
        win2d_GetFontMetrics(&a, &dsc);
        // If the metrics add up to nothing the ratio is 1, which avoids a division by zero. That
        // ratio is kept as well, so the font is not measured again.
        const double ratio = a + dsc > 0 ? static_cast<double>(a) / (a + dsc) : 1.0;
        it = ratios.emplace(key, ratio).first;
    }
    return height * it->second;
}

// Stores leader tip, elbow and landing end as display points 0, 1 and 2, the order the line and
// drawing functions rely on. With fewer than two definition points it returns 0 and leaves the
// display points alone.
int gdt_SetDisplayPoints(DimenClass& d) {
    if (d.NumDefPts() < 2)
        return 0;
    const Frame f = FrameOf(d);
    const Pt3D points[3] = {f.P0, f.P1, f.Q};
    d.AssignDPoints(points, 1, 3);
    return 1;
}

// Rebuilds the pieces from the record without giving them positions; gdt_Layout does that next.
// Slots 0 to 7 belong to the size callout, and each row has 19 slots from 8 on, so slot 10 is the
// first row's tolerance and slot 29 the second row's.
void gdt_BuildTexts(DimenClass& d) {
    d.DeleteAllPieces();
    if (!d.GdtFrame)
        return;
    GdtFrameRecord& r = *d.GdtFrame;
    // SetSymbol only adds bits, so leftovers from the previous build would raise plain texts that
    // now use those slots.
    r.SymbolSlots = 0;
    const auto set = [&](int slot, const std::string& text) { d.SetPiece(slot, text.c_str()); };
    if (r.NoSizeCallout == 0) {
        // A count of 1 or less shows nothing; 4 gives "4X ". The largest int16_t value needs eight
        // bytes with its terminator, so the buffer has room.
        if (r.FeatureCount > 1) {
            char count[16];
            std::snprintf(count, sizeof count, "%dX ", r.FeatureCount);
            set(GDT_SLOT_COUNT_TEXT, count);
        }
        if (const int symbol = gdt_FeatureSymbol(r.Feature); symbol >= 0)
            SetSymbol(d, r, GDT_SLOT_FEATURE, symbol);
        // The slots filled here must match those placed for the same TolType in gdt_Layout, or a
        // piece would be left without a position.
        switch (r.TolType) {
            case 1:
                set(GDT_SLOT_VALUE, Length(d, r.SizeValue, false));
                break;
            case 2:
                set(GDT_SLOT_VALUE, Length(d, r.SizeValue, false));
                set(GDT_SLOT_UPPER, std::string(1, static_cast<char>(177)) + Length(d, r.UpperTol, true));
                break;
            // In modes 5 and 6 the two tolerance fields are full limits, so they are formatted
            // with the dimension's zero settings and get no plus or minus sign.
            case 5:
                set(GDT_SLOT_UPPER, Length(d, r.UpperTol, false));
                set(GDT_SLOT_LOWER, Length(d, r.LowerTol, false));
                break;
            case 6:
                set(GDT_SLOT_UPPER, Length(d, r.UpperTol, false));
                set(GDT_SLOT_LOWER, " - " + Length(d, r.LowerTol, false));
                break;
            // The lower tolerance is stored as a magnitude and gets its minus sign here.
            case 13:
                set(GDT_SLOT_VALUE, Length(d, r.SizeValue, false));
                set(GDT_SLOT_UPPER, "+" + Length(d, r.UpperTol, true));
                set(GDT_SLOT_LOWER, "-" + Length(d, r.LowerTol, true));
                break;
            default:
                break;
        }
        static constexpr const char* kMinMax[5] = {nullptr, " MIN", " MAX", " AVG", " THRU"};
        if (r.MinMaxAvg >= 1 && r.MinMaxAvg <= 4)
            set(GDT_SLOT_MINMAX, kMinMax[r.MinMaxAvg]);
        if (r.SizeModifier == 1)
            SetSymbol(d, r, GDT_SLOT_MODIFIER, GDT_SYM_FREESTATE);
        else if (r.SizeModifier == 2)
            SetSymbol(d, r, GDT_SLOT_MODIFIER, GDT_SYM_STATTOL);
        if (r.Reference != 0)
            set(GDT_SLOT_REF, " REF");
    }
    int composite = 0;
    const int rows = gdt_RowCount(r, &composite);
    for (int row = 0; row < rows; ++row) {
        const GdtFrameRow& fr = r.Rows[static_cast<std::size_t>(row)];
        const int b = GDT_ROW_SLOTS * row;
        // A composite second row shares the first row's symbol, so its own GeomCharac is not
        // looked at and its tolerance is built even when that is -1. In other rows -1 skips the
        // row, while 0 drops only the symbol. Codes 1 to 14 become symbols 20 to 33.
        if (row == 0 || composite == 0) {
            if (fr.GeomCharac == -1)
                continue;
            if (fr.GeomCharac >= 1 && fr.GeomCharac <= 14)
                SetSymbol(d, r, 8 + b, 19 + fr.GeomCharac);
        }
        if (fr.TolShape == 1)
            SetSymbol(d, r, 9 + b, GDT_SYM_DIAMETER);
        std::string tolerance = Length(d, fr.Tolerance, true);
        // The basis extends the tolerance text itself: a tolerance of 0.1 reads like "0.1 / 100"
        // per length and "0.1 / 100 X 50" per area, with digits as the style sets them.
        if (fr.UnitBasis.BasisKind == 1 || fr.UnitBasis.BasisKind == 2)
            tolerance += " / " + Length(d, fr.UnitBasis.BasisLength, false);
        if (fr.UnitBasis.BasisKind == 2)
            tolerance += " X " + Length(d, fr.UnitBasis.BasisWidth, false);
        set(10 + b, tolerance);
        if (const int m = MatCondSymbol(fr.TolModMatCond); m >= 0)
            SetSymbol(d, r, 11 + b, m);
        static constexpr int kOther[4] = {-1, GDT_SYM_FREESTATE, GDT_SYM_STATTOL, GDT_SYM_TANGENT};
        if (fr.TolModOther >= 1 && fr.TolModOther <= 3)
            SetSymbol(d, r, 12 + b, kOther[fr.TolModOther]);
        if (fr.ProjTolZone == 1) {
            SetSymbol(d, r, 13 + b, GDT_SYM_PROJZONE);
            set(14 + b, Length(d, fr.ProjHeight, true));
        }
        for (int i = 0; i < 3; ++i) {
            const GdtDatumRef& datum = fr.Datums[static_cast<std::size_t>(i)];
            // The first missing reference ends the list; later entries are ignored even when
            // filled, which keeps the datum cells free of gaps.
            if (datum.RefKind == -1)
                break;
            const int s = 15 + b + 4 * i;
            set(s, std::string(datum.Datum, strnlen(datum.Datum, 3)));
            if (const int m = MatCondSymbol(datum.MatCond); m >= 0)
                SetSymbol(d, r, s + 1, m);
            // The second letters carry their own " - ", so a pair reads "A - B" with the first
            // modifier, if any, before the dash.
            if (datum.RefKind == 2) {
                set(s + 2, " - " + std::string(datum.Datum2, strnlen(datum.Datum2, 3)));
                if (const int m = MatCondSymbol(datum.MatCond2); m >= 0)
                    SetSymbol(d, r, s + 3, m);
            }
        }
    }
}

// Measures the pieces from gdt_BuildTexts and places them, then leaves Corner, ColWidth and
// RowHeight for the frame's lines. The callout comes first since its length and depth decide where
// the frame goes; the rows come last, when the corner is final.
void gdt_Layout(DimenClass& d) {
    if (!d.GdtFrame || d.NumDefPts() < 2)
        return;
    GdtFrameRecord& r = *d.GdtFrame;
    const Frame f = FrameOf(d);
    const double A = f.A, D = f.D;
    const auto w = [&](int k) { return Width(d, k); };

    double g = 0.0, drop = 0.0;
    const Pt3D L = f.Q + f.X * ((A + D) / 3);
    if (r.NoSizeCallout == 0) {
        Pt3D c = L;
        Place(d, r, f, GDT_SLOT_COUNT_TEXT, &c);
        Place(d, r, f, GDT_SLOT_FEATURE, &c);
        switch (r.TolType) {
            case 1:
                Place(d, r, f, GDT_SLOT_VALUE, &c);
                break;
            case 2:
                Place(d, r, f, GDT_SLOT_VALUE, &c);
                Place(d, r, f, GDT_SLOT_UPPER, &c);
                break;
            case 6:
                Place(d, r, f, GDT_SLOT_UPPER, &c);
                Place(d, r, f, GDT_SLOT_LOWER, &c);
                break;
            case 13:
                Place(d, r, f, GDT_SLOT_VALUE, &c);
                PlaceStacked(d, r, f, &c);
                break;
            case 5:
                PlaceStacked(d, r, f, &c);
                break;
            default:
                break;
        }
        Place(d, r, f, GDT_SLOT_MINMAX, &c);
        Place(d, r, f, GDT_SLOT_MODIFIER, &c);
        Place(d, r, f, GDT_SLOT_REF, &c);
        // The length counts from Q, so it includes the gap of a third of the font height before
        // the first text.
        g = (c - f.Q).Length();
        // Distance from the middle of the callout line to the frame's top edge. With A = 8 and D =
        // 2 a single line needs 4 + 2 = 6; stacked values reach half an ascent lower and need 10.
        drop = A / 2 + D + ((r.TolType == 5 || r.TolType == 13) ? A / 2 : 0.0);
    }

    r.Corner = Pt3D(0, 0, 0);
    // Needed because the datum loop below stops at the first empty column and would otherwise
    // leave old widths in the columns after it.
    r.ColWidth.fill(0.0);
    r.RowHeight = 0;
    int composite = 0;
    const int rows = gdt_RowCount(r, &composite);
    // Under a callout the frame starts below the text. Without one it is centred on the landing: a
    // row is 2A high, so the corner goes A above Q, or 2A for the two rows of a composite frame.
    if (r.NoSizeCallout == 0)
        r.Corner = L - f.Y * drop;
    else
        r.Corner = f.Q + f.Y * (composite != 0 ? 2 * A : A);

    r.RowHeight = 2 * A;
    r.ColWidth[0] = 1.5 * r.RowHeight;
    // Each column takes the wider of the two rows, so cells line up; slots 28 and 29 are 9 and 10
    // in the second row. The extra A / 2 leaves a margin of A / 4 on either side of the text.
    r.ColWidth[1] = A / 2 + std::max(w(9) + w(10), w(28) + w(29));
    r.ColWidth[2] = A / 4 + std::max(w(11) + w(12), w(30) + w(31));
    // A row without a projected zone asks for no width, so the column closes up when neither row
    // shows one.
    const double p0 = r.Rows[0].ProjTolZone == 1 ? w(13) + w(14) + A / 4 : 0.0;
    const double p1 = r.Rows[1].ProjTolZone == 1 ? w(32) + w(33) + A / 4 : 0.0;
    r.ColWidth[3] = std::max(p0, p1);
    for (int col = 0; col < 3; ++col) {
        const int a = 15 + 4 * col;
        const double d0 = w(a) + w(a + 1) + w(a + 2) + w(a + 3);
        const double d1 = w(a + 19) + w(a + 20) + w(a + 21) + w(a + 22);
        // Datum columns have no gaps, so a column empty in both rows ends the list. A used one
        // gets a margin of A / 2 on each side.
        if (d0 <= 0.0 && d1 <= 0.0)
            break;
        r.ColWidth[static_cast<std::size_t>(4 + col)] = A + std::max(d0, d1);
    }
    double W = 0.0;
    for (double cw : r.ColWidth)
        W += cw;

    g = std::max(g, W);
    // Everything so far was laid out to the right of Q. For a leader that runs to -X, callout and
    // corner move left by the same amount, the greater of the two widths, and keep their
    // alignment: widths 40 and 60 move both by 60. Only slots 0 to 7 are shifted, as the row
    // pieces are placed later from the moved corner.
    if (g > 0.0 && f.s < 0.0) {
        for (int k = 0; k <= 7; ++k)
            Shift(d, f, k, -g, 0.0);
        r.Corner = r.Corner - f.X * g;
    }

    // S lies half a row below the corner, on the middle line of the first row, because Place
    // centres pieces on the cursor.
    const Pt3D S = r.Corner - f.Y * A;
    Pt3D c = S;
    for (int row = 0; row < rows; ++row) {
        const int b = GDT_ROW_SLOTS * row;
        Place(d, r, f, 8 + b, &c, r.ColWidth[0]);
        // C keeps the start of the current cell while c runs along its texts. Each new cell starts
        // from C plus the column width, so a short text in one row does not pull the next cell to
        // the left.
        Pt3D C = c;
        Shift(d, f, 8 + b, (r.ColWidth[0] - w(8 + b)) / 2, 0.0);
        // Half a row down puts the shared symbol on the boundary between the two rows, the middle
        // of its double-height cell.
        if (composite != 0 && row == 0)
            Shift(d, f, 8, 0.0, -A);
        Place(d, r, f, 9 + b, &c);
        // The margin is added to the piece alone, after Place. Added to the cursor, it would count
        // again for the tolerance text that follows.
        Shift(d, f, 9 + b, A / 4, 0.0);
        Place(d, r, f, 10 + b, &c);
        Shift(d, f, 10 + b, A / 4, 0.0);
        c = C + f.X * r.ColWidth[1];
        C = c;
        Place(d, r, f, 11 + b, &c);
        Place(d, r, f, 12 + b, &c);
        c = C + f.X * r.ColWidth[2];
        C = c;
        Place(d, r, f, 13 + b, &c);
        Place(d, r, f, 14 + b, &c);
        // A / 2 is the left margin of the first datum cell. The later steps add whole column
        // widths, so every datum text keeps that margin.
        c = C + f.X * (A / 2 + r.ColWidth[3]);
        C = c;
        for (int k = 15; k <= 18; ++k)
            Place(d, r, f, k + b, &c);
        c = C + f.X * r.ColWidth[4];
        C = c;
        for (int k = 19; k <= 22; ++k)
            Place(d, r, f, k + b, &c);
        c = C + f.X * r.ColWidth[5];
        C = c;
        for (int k = 23; k <= 26; ++k)
            Place(d, r, f, k + b, &c);
        c = S - f.Y * r.RowHeight;
        // The second row of a composite frame has no symbol piece to advance the cursor, so the
        // symbol column is skipped by hand.
        if (composite != 0)
            c = c + f.X * r.ColWidth[0];
    }
    // Comes last so that each piece is updated once, with its final point.
    for (int k = 0; k < DIM_PIECE_COUNT; ++k)
        if (TextClass* piece = d.GetPiece(k))
            piece->Update();
}

// Brings points, texts and layout up to date, in that order, since the layout measures the texts.
// The style's ToleranceMode replaces the record's TolType on each call, so a change made to
// TolType alone does not last. Returns 0 only when there is no frame record.
int gdt_Regenerate(DimenClass& d, bool) {
    if (!d.GdtFrame)
        return 0;
    d.GdtFrame->TolType = d.Style.ToleranceMode;
    gdt_SetDisplayPoints(d);
    gdt_BuildTexts(d);
    gdt_Layout(d);
    return 1;
}

// Gives the straight lines as point lists: leader, landing, outline, dividers. The arrowhead and
// the all-around circle are not among them.
std::vector<std::vector<Pt3D>> gdt_FrameLines(const DimenClass& d) {
    std::vector<std::vector<Pt3D>> lines;
    const FrameLines f = LinesOf(d);
    if (d.NumDPoints() < 3 || !d.GdtFrame)
        return lines;
    if (f.leader) {
        lines.push_back({DP(d, 1), DP(d, 0)});
        lines.push_back({DP(d, 1), DP(d, 2)});
    }
    if (f.outlineCount > 0)
        lines.emplace_back(f.outline.begin(), f.outline.begin() + f.outlineCount);
    for (int i = 0; i < f.dividerCount; ++i)
        lines.push_back(
            {f.dividers[static_cast<std::size_t>(i)].first, f.dividers[static_cast<std::size_t>(i)].second});
    return lines;
}

// Draws the lines through the port with the dimension's pen; the texts are not drawn here. Only
// the size of mode matters, not its sign, and only the arrowhead receives it.
void gdt_Draw(DimenClass& d, int mode) {
    if (d.NumDPoints() < 3 || !d.GdtFrame)
        return;
    DimDrawPort& port = dim_DrawPort();
    const DimStyleRecord& s = d.Style;
    const int16_t absMode = static_cast<int16_t>(std::abs(mode));
    const FrameLines f = LinesOf(d);
    if (f.leader) {
        const Pt3D leader[2] = {DP(d, 1), DP(d, 0)};
        port.PolyLine(leader, 2, d.Pen());
        port.Arrowhead(DP(d, 0), DP(d, 1), s.PlaneNormal, s.ArrowLength, s.ArrowHeight,
                       static_cast<int16_t>(s.ArrowType), absMode);
        const Pt3D landing[2] = {DP(d, 1), DP(d, 2)};
        port.PolyLine(landing, 2, d.Pen());
        if (f.allAround && f.circleSize > 0.0) {
            const auto circle = AllAroundCircle(d, f.circleSize);
            port.PolyLine(circle.data(), GDT_CIRCLE_POINTS, d.Pen());
        }
    }
    if (f.outlineCount > 0)
        port.PolyLine(f.outline.data(), f.outlineCount, d.Pen());
    for (int i = 0; i < f.dividerCount; ++i) {
        const Pt3D line[2] = {f.dividers[static_cast<std::size_t>(i)].first,
                              f.dividers[static_cast<std::size_t>(i)].second};
        port.PolyLine(line, 2, d.Pen());
    }
}

// Appends the lines of gdt_Draw as separate line entities owned by the list; what the list already
// holds stays.
void gdt_GetDisplayLines(const DimenClass& d, std::vector<std::unique_ptr<EntData>>* out) {
    if (d.NumDPoints() < 3 || !d.GdtFrame || out == nullptr)
        return;
    const DimStyleRecord& s = d.Style;
    const FrameLines f = LinesOf(d);
    // The returned reference stays good while the list grows, because the list moves its pointers
    // and not the lines they own.
    const auto add = [&](const Pt3D* points, int count) -> LineClass& {
        auto line = count == 2 ? std::make_unique<LineClass>(&points[0], &points[1])
                               : std::make_unique<LineClass>(points, count);
        EntData::CopyAttributes(&d, line.get());
        // Arrows are switched off after the attributes are copied, so the copy cannot bring them
        // back. The leader alone turns its end arrow on again; it runs from elbow to tip, so its
        // end is the tip.
        line->Pen().SetArrowStartShow(false);
        line->Pen().SetArrowEndShow(false);
        LineClass& ref = *line;
        out->push_back(std::move(line));
        return ref;
    };
    if (f.leader) {
        const Pt3D leader[2] = {DP(d, 1), DP(d, 0)};
        LineFont& pen = add(leader, 2).Pen();
        pen.SetArrowEndShow(true);
        pen.SetArrowEndStyle(s.ArrowType);
        pen.SetArrowLength(static_cast<float>(s.ArrowLength));
        pen.SetArrowWidth(static_cast<float>(s.ArrowHeight));
        const Pt3D landing[2] = {DP(d, 1), DP(d, 2)};
        add(landing, 2);
        // What the screen shows at the elbow goes out too.
        if (f.allAround && f.circleSize > 0.0) {
            const auto circle = AllAroundCircle(d, f.circleSize);
            add(circle.data(), GDT_CIRCLE_POINTS);
        }
    }
    if (f.outlineCount > 0)
        add(f.outline.data(), f.outlineCount);
    for (int i = 0; i < f.dividerCount; ++i) {
        const Pt3D line[2] = {f.dividers[static_cast<std::size_t>(i)].first,
                              f.dividers[static_cast<std::size_t>(i)].second};
        add(line, 2);
    }
}

// Kind 1 moves just the marked points, kinds 2 and 3 the whole dimension with its plane; any other
// kind only updates.
void gdt_Transform(DimenClass& d, int kind, const Matrix3D& matrix) {
    const std::vector<PointMark>& marks = d.PointMarks();
    // With nothing marked to move, a kind 1 request applies to the whole dimension.
    if (kind == 1 && (!d.HasPoints() || marks.empty()))
        kind = 2;
    if (kind == 1) {
        // Only the matrix's translation, its fourth row, is used for marked points: a row starting
        // 5, 0, 0 moves them by 5 along x. The plane keeps its directions.
        const Pt3D offset(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        for (const PointMark& mark : marks)
            if (mark.index >= 0 && mark.index < d.NumDefPts())
                dim_SetPoint(d, mark.index, d.RefPts(mark.index) + offset);
    } else if (kind == 2 || kind == 3) {
        if (d.HasPoints())
            Pt3D_TransformArray(d.NumDefPts(), d.AccessPts(ENT_PTS_START), matrix);
        Pt3D axes[3] = {d.Style.PlaneNormal, d.Style.PlaneX, d.Style.PlaneY};
        // The axes are transformed as directions, apart from the points, and made unit length
        // again because a scaling matrix would stretch them.
        Pt3D_TransformDirections(3, axes, matrix);
        d.Style.PlaneNormal = Pt3D_Unit(axes[0]);
        d.Style.PlaneX = Pt3D_Unit(axes[1]);
        d.Style.PlaneY = Pt3D_Unit(axes[2]);
    }
    d.Update();
}
