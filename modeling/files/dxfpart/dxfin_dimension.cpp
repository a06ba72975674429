// The part reader's dimensions: each DIMENSION kind as the program's
// dimension of that kind from its definition points, its style from the
// drawing's dimension style and the entity's own "DSTYLE" overrides, and its
// text split around the measured value.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "modeling/base/txt.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/dxfimport/dwgin_annotation.h"
#include "modeling/files/dxfpart/dxfin_context.h"
#include "modeling/math/lines.h"
#include "platform/dwg/dxf_database.h"

namespace {

// Override values beyond this are taken for damaged ones and refused.
constexpr double kLargestValue = 1e6;
// The decimals of a style are clamped to this limit, while an override's decimals outside 0 to 8
// are ignored.
constexpr int kMostDecimals = 8;
// Characters an override's text value keeps.
constexpr size_t kOverrideTextChars = 19;

constexpr char kDiameterPrefix[] = "\xD8 ";
constexpr char kRadiusPrefix[] = "R ";

// The drawing's style values and their defaults when the record lacks them.
struct StyleValue {
    int code;
    double fallback;
};
constexpr StyleValue kDimScale{40, 1.0}, kDimAsz{41, 0.18}, kDimExo{42, 0.0625}, kDimExe{44, 0.18},
    kDimTp{47, 0.0}, kDimTm{48, 0.0}, kDimTol{71, 0.0}, kDimSe1{75, 0.0}, kDimSe2{76, 0.0}, kDimTad{77, 0.0},
    kDimTxt{140, 0.18}, kDimTfac{146, 1.0}, kDimGap{147, 0.09}, kDimDec{271, 4.0}, kDimTdec{272, 4.0},
    kDimTzin{284, 0.0};

// The limit itself still passes: 1000000 is kept, while 1000001, an infinity or a NaN gives the
// fallback.
double Bounded(double v, double fallback) {
    return std::isfinite(v) && std::fabs(v) <= kLargestValue ? v : fallback;
}

// Without a record the default is the answer, which is how the walker's dimensions get a complete
// style. A record's damaged value ends at the same default, so callers need no check of their own.
double StyleReal(const dwg::Record* style, const StyleValue& value) {
    if (style == nullptr)
        return value.fallback;
    return Bounded(style->Real(value.code, value.fallback), value.fallback);
}

// The cast to int is in range because StyleReal has already limited the value to a million.
// Fractions are cut and the result is clamped: with a highest of 8, 2.9 gives 2, -3 gives 0 and 12
// gives 8.
int16_t StyleInt(const dwg::Record* style, const StyleValue& value, int16_t highest) {
    const double v = StyleReal(style, value);
    return static_cast<int16_t>(std::clamp(static_cast<int>(v), 0, static_cast<int>(highest)));
}

// One per-dimension override: the variable's group code and its value.
struct DxfDimOverride {
    // ReadOverrides fills one of the three value members, chosen by the group code of the value
    // (1040, 1070 or 1000), and the other two keep their zero or empty start. A variable that
    // comes with the wrong sort of value is therefore read as zero.
    int32_t code = 0;
    double real = 0.0;
    int32_t integer = 0;
    char text[kOverrideTextChars + 1] = {};
};

// The overrides after the entity's last "DSTYLE"; false when the list is
// refused: a variable without its value, or a list opened and never closed.
bool ReadOverrides(const dwg::Record& e, std::vector<DxfDimOverride>* out) {
    std::vector<DxfDimOverride> list;
    bool started = false, open = false;
    const auto& g = e.groups;
    for (size_t i = 0; i < g.size(); ++i) {
        if (g[i].code == 1000) {
            if (g[i].text == "DSTYLE") {
                // A further "DSTYLE" drops what was gathered and the open state with it, so an
                // unclosed earlier list does not get the later one refused.
                list.clear();
                started = true;
                open = false;
            }
            continue;
        }
        if (started && g[i].code == 1002) {
            open = g[i].text == "{";
            continue;
        }
        if (!started || g[i].code != 1070)
            continue;
        DxfDimOverride entry;
        entry.code = static_cast<int32_t>(g[i].number);
        size_t k = i + 1;
        // Groups of other codes between a variable and its value are passed over. Running off the
        // end means the last variable has no value.
        while (k < g.size() && g[k].code != 1000 && g[k].code != 1040 && g[k].code != 1070)
            ++k;
        if (k >= g.size())
            return false;
        if (g[k].code == 1000)
            std::snprintf(entry.text, sizeof entry.text, "%s", g[k].text.c_str());
        else if (g[k].code == 1040)
            entry.real = g[k].number;
        else
            entry.integer = static_cast<int16_t>(g[k].number);
        list.push_back(entry);
        // Moves on to the value just used. Otherwise an integer value, itself a 1070, would be
        // taken for the next variable's code.
        i = k;
    }
    if (open)
        return false;
    out->swap(list);
    return true;
}

// The comparison is exact, and a name that is not in the table gives type 1.
uint16_t ArrowTypeOf(const char* name) {
    static const struct {
        const char* name;
        uint16_t type;
    } kArrows[] = {{"_NONE", 4},        {"_CLOSED", 3},   {"_CLOSEDBLANK", 3}, {"_OPEN", 3},
                   {"_OPEN90", 3},      {"_OPEN30", 3},   {"_DATUMBLANK", 3},  {"_CLOSEDFILLED", 2},
                   {"_DATUMFILLED", 2}, {"_OBLIQUE", 6},  {"_ARCHTICK", 6},    {"_INTEGRAL", 5},
                   {"_DOT", 7},         {"_DOTSMALL", 7}, {"_BOXFILLED", 7},   {"_ORIGIN", 8},
                   {"_DOTBLANK", 8},    {"_BOXBLANK", 8}};
    for (const auto& arrow : kArrows)
        if (std::string(name) == arrow.name)
            return arrow.type;
    return 1;
}

// Applies one override; a value out of bounds changes nothing.
void ApplyOverride(DimenClass& d, const DxfDimOverride& o, double* scale, double* lengthFactor) {
    const double v = o.real;
    const bool realOk = std::isfinite(v) && std::fabs(v) <= kLargestValue;
    const bool decimalsOk = o.integer >= 0 && o.integer <= kMostDecimals;
    switch (o.code) {
        case 40:
            if (realOk)
                *scale = v;
            break;
        case 6:
        case 7:
            d.SetArrowType(ArrowTypeOf(o.text));
            break;
        case 41:
            if (realOk) {
                d.SetArrowHeight(v, 1);
                // The length is twice the height, the same proportion DXFIN_ApplyDimStyle uses for
                // the style's own arrow size.
                d.SetArrowLength(2.0 * v, 1);
            }
            break;
        case 42:
            if (realOk)
                d.SetExtensionGap(v, 1);
            break;
        case 44:
            if (realOk)
                d.SetExtensionOver(v, 1);
            break;
        case 47:
            if (realOk)
                d.SetUpperTolerance(v);
            break;
        case 48:
            if (realOk) {
                // Overrides run in list order and the last one to set the mode wins: 71 and then
                // 48 ends at mode 3, while 48 and then a nonzero 71 ends at mode 2.
                d.SetToleranceMode(3);
                d.SetLowerTolerance(v);
            }
            break;
        case 71:
            d.SetToleranceMode(o.integer != 0 ? 2 : 1);
            break;
        case 75:
            // The variable suppresses the line and the setter turns it on, so the value is
            // inverted.
            d.SetWitnessStart(o.integer == 0 ? 1 : 0);
            break;
        case 76:
            d.SetWitnessEnd(o.integer == 0 ? 1 : 0);
            break;
        case 140:
            // A height of zero or less is ignored, and the dimension keeps the height the style
            // gave it.
            if (realOk && v > 0.0)
                d.SetFontHeight(v, 1);
            break;
        case 144:
            // The sign is dropped and a zero is ignored, so the factor that reaches RescaleValue
            // is positive.
            if (realOk && v != 0.0)
                *lengthFactor = std::fabs(v);
            break;
        case 146:
            if (realOk)
                d.SetTolTextSizePct(v);
            break;
        case 147:
            if (!(v >= 0.0))
                d.SetToleranceMode(7);
            break;
        case 270:
        case 271:
            if (decimalsOk)
                d.SetPrecision(static_cast<int16_t>(o.integer));
            break;
        case 272:
            if (decimalsOk)
                d.SetTolPrecision(static_cast<int16_t>(o.integer));
            break;
        case 284:
            d.SetTolLeadingZeros(static_cast<int16_t>(o.integer));
            d.SetTolTrailingZeros(static_cast<int16_t>(o.integer));
            break;
        default:
            break;
    }
}

// The measured value shown times the length factor, at the dimension's precision.
void RescaleValue(DimenClass& d, double factor) {
    // The value piece must be laid out before its text can be read.
    d.Update();
    const TextClass* value = d.GetPiece(DIM_PIECE_VALUE);
    if (value == nullptr)
        return;
    double number = 0.0;
    // The scan stops at the first character that cannot belong to the number, so a unit behind the
    // digits does no harm.
    if (std::sscanf(value->Block().text.data(), "%lf", &number) != 1)
        return;
    char text[256];
    const int decimals = d.GetPrecision();
    if (decimals > 0)
        TXT_FormatNumber(number * factor, text, sizeof text, true, decimals);
    else
        std::snprintf(text, sizeof text, "%.0f", number * factor);
    d.SetText(text);
}

// The coordinates of a point lie ten codes apart: for 13 they are 13, 23 and 33.
Pt3D PointOf(const dwg::Record& e, int xCode) {
    return Pt3D(e.Real(xCode), e.Real(xCode + 10), e.Real(xCode + 20));
}

// With none of the three groups present the normal is the Z axis. When only some are given, a
// missing Z component counts as 1.
Pt3D NormalOf(const dwg::Record& e) {
    if (e.Find(210) == nullptr && e.Find(220) == nullptr && e.Find(230) == nullptr)
        return Pt3D(0, 0, 1);
    return Pt3D(e.Real(210), e.Real(220), e.Real(230, 1.0));
}

// Used to recognise a text point the drawing left unset, with a small tolerance on each
// coordinate.
bool NearOrigin(const Pt3D& p) {
    return std::fabs(p.x) <= 1e-6 && std::fabs(p.y) <= 1e-6 && std::fabs(p.z) <= 1e-6;
}

Pt3D Mid(const Pt3D& a, const Pt3D& b) {
    return Pt3D(0.5 * (a.x + b.x), 0.5 * (a.y + b.y), 0.5 * (a.z + b.z));
}

// The dimension style of the entity: by name or handle, else the table's
// only record; null when neither (the walker, which has no tables, uses the
// drawing's defaults: `defaults` set).
const dwg::Record* FindStyle(const dwg::Record& e, bool* defaults) {
    DxfReadContext& c = *dxfin_Context();
    *defaults = false;
    if (c.database == nullptr) {
        *defaults = true;
        return nullptr;
    }
    // The index is built when the first dimension asks for it. It holds pointers into the
    // database's records, so the database must stay in place while the context is used. emplace
    // keeps the first of two styles with the same name.
    if (c.dimStyles.empty())
        for (const dwg::Record& style : c.database->Records("DIMSTYLE")) {
            c.dimStyles.emplace(style.Text(2), &style);
            if (!style.Handle().empty())
                c.dimStyles.emplace(style.Handle(), &style);
        }
    // An entity without a style name asks for "Standard".
    if (const auto found = c.dimStyles.find(e.Text(3, "Standard")); found != c.dimStyles.end())
        return found->second;
    const auto& records = c.database->Records("DIMSTYLE");
    return records.size() == 1 ? &records.front() : nullptr;
}

// The two points a rotated dimension measures between: the second moved
// along the rotation's normal so that the two lie along the rotation.
void AlongRotation(Pt3D* first, Pt3D* second, double degrees) {
    const double r = degrees * 3.14159265358979323846 / 180.0;
    const Pt3D u(std::cos(r), std::sin(r), 0.0);
    const Pt3D d = *second - *first;
    const double along = d.x * u.x + d.y * u.y;
    *second = Pt3D(first->x + along * u.x, first->y + along * u.y, second->z);
}

// Half turns are folded away: 180 counts as 0 and gives horizontal, -90 and 270 count as 90 and
// give vertical. The comparison is exact, so 89.9 is a parallel dimension, whose points MakeLinear
// then moves along the rotation.
uint8_t LinearKind(double degrees, bool aligned) {
    if (aligned)
        return DIM_KIND_PARALLEL;
    const double turn = std::fmod(std::fabs(degrees), 180.0);
    if (turn == 0.0)
        return DIM_KIND_HORIZONTAL;
    if (turn == 90.0)
        return DIM_KIND_VERTICAL;
    return DIM_KIND_PARALLEL;
}

// Builds the dimension from the two measured points (13 and 14) and the text point (11); the point
// on the dimension line (10) serves only to find a missing text point.
DimenClass* MakeLinear(const dwg::Record& e, const dwg::Record* style, bool aligned) {
    const std::string text = e.Text(1);
    Pt3D p13 = PointOf(e, 13), p14 = PointOf(e, 14), p10 = PointOf(e, 10);
    Pt3D at = PointOf(e, 11);
    // With no text and no text point, the text goes midway between p10 and its foot on the
    // extension line through p13. The step from p10 to p14 gives the direction of the extension
    // lines, so this has to happen before AlongRotation moves p14.
    if (NearOrigin(at) && text.empty()) {
        const Pt3D d = p14 - p10;
        Pt3D foot;
        Pt3D_ProjectOnSegment(p10, p13, p13 + d, &foot);
        at = Mid(p10, foot);
    }
    const double degrees = e.Real(50);
    const uint8_t kind = LinearKind(degrees, aligned);
    // The horizontal and vertical kinds fix the measuring direction by themselves; a slanted
    // rotation has only the points to express it. An aligned dimension measures straight between
    // its points, which must stay where they are.
    if (kind == DIM_KIND_PARALLEL && !aligned)
        AlongRotation(&p13, &p14, degrees);
    // The allocation gives null when memory runs out, and the null travels back to
    // DXFIN_ConvertDimension as "not converted". The other Make functions do the same.
    auto* d = new (std::nothrow) HVPDim(DefaultDimStyle, kind);
    if (d == nullptr)
        return nullptr;
    const Pt3D points[3] = {p13, p14, at};
    d->AssignPts(points, 3);
    d->SetKind(kind);
    DXFIN_ApplyDimStyle(d, style, e);
    DXFIN_SetDimensionText(d, text);
    return d;
}

// The angle between two lines, in the sector of the arc location point.
DimenClass* MakeAngularFromLines(const dwg::Record& e, const dwg::Record* style) {
    Pt3D legs[4];
    if (!DWGIN_AngularPoints(e, legs))
        return nullptr;
    auto* d = new (std::nothrow) AngularDimen(DefaultDimStyle);
    if (d == nullptr)
        return nullptr;
    // The arc passes through the drawing's arc point; the text stands where
    // the drawing put it.
    const Pt3D points[6] = {legs[0], legs[1], legs[2], legs[3], DWGIN_AngularArcPoint(e), PointOf(e, 11)};
    d->AssignPts(points, 6);
    DXFIN_ApplyDimStyle(d, style, e);
    static const int16_t kAngularDecimals[] = {0, 3, 4};
    // Has to follow the style, which sets the precision read here. The dimension's angular
    // precision is a code of its own: 0 stays 0, 1 becomes 3, 2 becomes 4, and 3 or more becomes
    // 5.
    const int16_t p = d->GetPrecision();
    d->SetPrecision(p >= 0 && p <= 2 ? kAngularDecimals[p] : 5);
    DXFIN_SetDimensionText(d, e.Text(1));
    Pt3D xAxis, yAxis;
    // The dimension keeps its own plane when the normal yields no axes.
    if (Pt3D_MakeFrameAxes(NormalOf(e), &xAxis, &yAxis))
        d->SetPlane(xAxis, yAxis);
    return d;
}

// The angle at a vertex (15) between the points (13) and (14); refused when
// the two legs give no vertex.
DimenClass* MakeAngularFromPoints(const dwg::Record& e, const dwg::Record* style) {
    Pt3D legs[4];
    if (!DWGIN_AngularPoints(e, legs))
        return nullptr;
    auto* d = new (std::nothrow) AngularDimen(DefaultDimStyle);
    if (d == nullptr)
        return nullptr;
    // The arc passes through the drawing's arc point; the text stands where
    // the drawing put it.
    const Pt3D points[6] = {legs[0], legs[1], legs[2], legs[3], DWGIN_AngularArcPoint(e), PointOf(e, 11)};
    d->AssignPts(points, 6);
    DXFIN_ApplyDimStyle(d, style, e);
    DXFIN_SetDimensionText(d, e.Text(1));
    return d;
}

// For a radius, point 10 is the centre. For a diameter, 10 and 15 are opposite points of the
// circle, so the centre lies midway: (0,0) and (10,0) give (5,0).
DimenClass* MakeRadial(const dwg::Record& e, const dwg::Record* style, bool diameter) {
    const uint8_t kind = diameter ? '^' : DIM_KIND_RADIAL_FIRST;
    auto* d = new (std::nothrow) RadialDimen(DefaultDimStyle, kind);
    if (d == nullptr)
        return nullptr;
    d->SetPiece(DIM_PIECE_PREFIX, diameter ? kDiameterPrefix : kRadiusPrefix);
    const Pt3D p10 = PointOf(e, 10), p15 = PointOf(e, 15);
    const Pt3D points[3] = {diameter ? Mid(p10, p15) : p10, p15, PointOf(e, 11)};
    d->AssignPts(points, 3);
    d->SetKind(kind);
    DXFIN_ApplyDimStyle(d, style, e);
    return d;
}

DimenClass* MakeOrdinate(const dwg::Record& e, const dwg::Record* style) {
    // The flag sits above the kind bits of group 70: a value of 102 is 64 + 32 + 6, an ordinate
    // dimension with this flag set.
    const uint8_t kind = (e.Int(70) & 64) != 0 ? DIM_KIND_ORDINATE_FIRST : 'a';
    auto* d = new (std::nothrow) OrdinateDim(DefaultDimStyle, kind);
    if (d == nullptr)
        return nullptr;
    const Pt3D points[3] = {PointOf(e, 10), PointOf(e, 13), PointOf(e, 14)};
    d->AssignPts(points, 3);
    d->SetKind(kind);
    DXFIN_ApplyDimStyle(d, style, e);
    DXFIN_SetDimensionText(d, e.Text(1));
    return d;
}

// Codes 10 to 36 hold the X, Y and Z values of the definition points. One NaN or infinity there
// would spread through the projections and midpoints, so the whole entity is refused.
bool FinitePoints(const dwg::Record& e) {
    for (const dwg::Group& g : e.groups)
        if (g.code >= 10 && g.code <= 36 && !std::isfinite(g.number))
            return false;
    return true;
}

}  // namespace

// "<>" stands for the measured value: "2x <> TYP" gives the prefix "2x " and the suffix " TYP",
// and "<>" alone changes nothing. Text without a "<" goes into the prefix as a whole. An empty
// part leaves the piece it would have replaced.
void DXFIN_SetDimensionText(DimenClass* d, const std::string& text) {
    if (d == nullptr || text.empty())
        return;
    const size_t cut = text.find('<');
    std::string before = text.substr(0, cut);
    if (!before.empty()) {
        DXFIN_TranslateTextCodes(before);
        d->SetPiece(DIM_PIECE_PREFIX, before.c_str());
    }
    if (cut == std::string::npos)
        return;
    std::string rest = text.substr(cut + 1);
    if (!rest.empty() && rest[0] == '>')
        rest.erase(0, 1);
    if (!rest.empty()) {
        DXFIN_TranslateTextCodes(rest);
        d->SetPiece(DIM_PIECE_SUFFIX, rest.c_str());
    }
}

// Works in layers whose order matters: first the style's values, then the entity's overrides on
// top, then the override scale, and last the length factor. A null style gives the defaults.
void DXFIN_ApplyDimStyle(DimenClass* d, const dwg::Record* style, const dwg::Record& e) {
    if (d == nullptr)
        return;
    d->SetArrowLeader(0.0, 1);
    // The walker's dimensions show the document's unit at once; the reader's
    // return to it when the whole drawing was read.
    const DxfReadContext& c = *dxfin_Context();
    d->SetUnits(c.forWalker ? -1 : c.unitCode);
    d->SetDimLineInside(-1);
    d->SetTextPlacement(StyleReal(style, kDimTad) != 0.0 ? 3 : 2);
    const int16_t zeros = StyleInt(style, kDimTzin, 15);
    d->SetTolLeadingZeros(zeros);
    d->SetTolTrailingZeros(zeros);
    d->SetPrecision(StyleInt(style, kDimDec, kMostDecimals));
    d->SetTolPrecision(StyleInt(style, kDimTdec, kMostDecimals));
    d->SetExtensionGap(StyleReal(style, kDimExo), 1);
    const double arrow = StyleReal(style, kDimAsz);
    d->SetArrowHeight(arrow, 1);
    d->SetArrowLength(2.0 * arrow, 1);
    d->SetArrowType(2);
    d->SetExtensionOver(StyleReal(style, kDimExe), 1);
    d->SetWitnessStart(StyleReal(style, kDimSe1) == 0.0 ? 1 : 0);
    d->SetWitnessEnd(StyleReal(style, kDimSe2) == 0.0 ? 1 : 0);
    d->SetUpperTolerance(StyleReal(style, kDimTp));
    d->SetLowerTolerance(StyleReal(style, kDimTm));
    d->SetTolTextSizePct(StyleReal(style, kDimTfac));
    const double scale = StyleReal(style, kDimScale);
    // A scale of zero counts as 1. With a text size of 0.18 and a scale of 2 the height is 0.36.
    const double height = StyleReal(style, kDimTxt) * (scale != 0.0 ? scale : 1.0);
    if (height > 0.0)
        d->SetFontHeight(height, 1);
    // The first match decides: tolerances off give 1, a negative gap 7, a positive lower tolerance
    // 13, and 2 is left for the rest. The gap is tested before the lower tolerance, so a style
    // with both gets 7.
    int16_t mode = 2;
    if (StyleReal(style, kDimTol) == 0.0)
        mode = 1;
    else if (StyleReal(style, kDimGap) < 0.0)
        mode = 7;
    else if (StyleReal(style, kDimTm) > 0.0)
        mode = 13;
    d->SetToleranceMode(mode);

    double overrideScale = 1.0, lengthFactor = 1.0;
    std::vector<DxfDimOverride> overrides;
    // A refused list leaves `overrides` empty and both factors at 1, so the style stands alone.
    if (ReadOverrides(e, &overrides))
        for (const DxfDimOverride& o : overrides)
            ApplyOverride(*d, o, &overrideScale, &lengthFactor);
    // Done after the whole list so that sizes from the overrides are scaled too, wherever the
    // scale stood: an arrow size of 0.2 and a scale of 2 give 0.4.
    if (overrideScale != 1.0 && overrideScale != 0.0) {
        d->SetArrowHeight(d->GetArrowHeight(1) * overrideScale, 1);
        d->SetArrowLength(d->GetArrowLength(1) * overrideScale, 1);
        d->SetFontHeight(d->GetFontHeight(1) * overrideScale, 1);
        d->SetExtensionGap(d->GetExtensionGap(1) * overrideScale, 1);
    }
    // Comes last because it lays the dimension out and formats the number with the final
    // precision.
    if (lengthFactor != 1.0)
        RescaleValue(*d, lengthFactor);
}

// Picks the style, builds the dimension by its kind and places it. An early return leaves the
// entity in the count of those not converted.
void DXFIN_ConvertDimension(const dwg::Record& e) {
    DxfReadContext& c = *dxfin_Context();
    bool defaults = false;
    const dwg::Record* style = FindStyle(e, &defaults);
    if ((style == nullptr && !defaults) || !FinitePoints(e))
        return;
    const int64_t type = e.Int(70);
    DimenClass* made = nullptr;
    // The low three bits hold the kind and the higher ones are flags: 160 is 128 + 32 and kind 0,
    // a rotated dimension. Kind 7 has no counterpart and makes nothing.
    switch (type & 7) {
        case 0:
        case 1:
            made = MakeLinear(e, style, (type & 7) == 1);
            break;
        case 2:
            made = MakeAngularFromLines(e, style);
            break;
        case 3:
        case 4:
            made = MakeRadial(e, style, (type & 7) == 3);
            break;
        case 5:
            made = MakeAngularFromPoints(e, style);
            break;
        case 6:
            made = MakeOrdinate(e, style);
            break;
        default:
            break;
    }
    if (made == nullptr)
        return;
    // Laid out once, where the entity stands after its extrusion and scaling.
    --c.counters[DXFK_DIMENSION];
    DXFIN_FinishEntity(made, e, false, true);
    // The offset follows from the points, so it is derived after DXFIN_FinishEntity has put them
    // in their final place and before the layout that uses it.
    if (auto* linear = dynamic_cast<HVPDim*>(made))
        linear->DeriveOffset();
    made->Update();
}
