// The import's dimension converters: each DIMENSION kind as the program's
// dimension of that kind, made from the drawing's definition points and laid
// out again by the program, with the text height of its style (or its own
// override), its text override and its pen. A rotated dimension that is
// neither horizontal nor vertical has no kind of ours that measures along its
// rotation: its drawn block comes in instead, as a group of lines and text.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/files/dxfimport/dbdumper.h"
#include "modeling/files/dxfimport/dwgin_annotation.h"
#include "modeling/math/angles.h"
#include "modeling/math/lines.h"
#include "platform/dwg/dxf_database.h"

namespace {

constexpr char kRadiusPrefix[] = "R ";
constexpr char kDiameterPrefix[] = "\xD8 ";
constexpr uint8_t kBreakIn = 2;
// Text heights beyond this are taken for damaged values.
constexpr double kLargestHeight = 1e6;
// Rotations this close to a multiple of 90 degrees count as that multiple.
constexpr double kRightAngleTolerance = 1e-9;

// The text point (11); the dimension line point (10) when the drawing gives none.
Pt3D TextPoint(const dwg::Record& e) {
    return DWGIN_Point(e, e.Find(11) != nullptr ? 11 : 10);
}

const dwg::Record* DimStyle(const dwg::Record& e) {
    const dwg::Database* database = dbdump_CurrentDatabase();
    if (database == nullptr)
        return nullptr;
    const std::string name = e.Text(3, "Standard");
    for (const dwg::Record& style : database->Records("DIMSTYLE"))
        if (strcasecmp(style.Text(2).c_str(), name.c_str()) == 0)
            return &style;
    return nullptr;
}

bool UsableHeight(double h) {
    return std::isfinite(h) && h > 0.0 && h <= kLargestHeight;
}

// Which of our kinds a rotated dimension is: 'M' along x (0 or 180
// degrees), 'N' along y (90 or 270), 0 for any other rotation.
uint8_t RotatedKind(double degrees) {
    if (!std::isfinite(degrees))
        return 0;
    double turn = std::fmod(std::fabs(degrees), 180.0);
    if (turn > 90.0 + kRightAngleTolerance)
        turn = 180.0 - turn;
    if (turn <= kRightAngleTolerance)
        return DIM_KIND_HORIZONTAL;
    if (std::fabs(turn - 90.0) <= kRightAngleTolerance)
        return DIM_KIND_VERTICAL;
    return 0;
}

// A linear dimension from its two extension points through its text point.
DimenClass* Linear(const dwg::Record& e, EntListClass& made, uint8_t kind) {
    auto* d = new (std::nothrow) HVPDim(DefaultDimStyle, kind);
    if (d == nullptr)
        return nullptr;
    const Pt3D points[3] = {DWGIN_Point(e, 13), DWGIN_Point(e, 14), TextPoint(e)};
    d->AssignPts(points, 3);
    d->SetKind(kind);
    d->DeriveOffset();
    d->Update();
    DWGIN_ApplyDimensionProps(e, made, d);
    d->DeriveOffset();
    d->Update();
    return d;
}

class AlignedConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        return Linear(e, made, DIM_KIND_PARALLEL);
    }
};

class RotatedConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        const uint8_t kind = RotatedKind(e.Real(50));
        if (kind != 0)
            return Linear(e, made, kind);
        // Measured along a slant: what the drawing shows of it comes in.
        EntData* drawn = DWGIN_BlockToGroup(e, e.Text(2), Pt3D(0, 0, 0), 0.0, made);
        DWGIN_Skip(e, drawn != nullptr ? DWGIN_STR_SLANTED : DWGIN_STR_NO_DRAWN_BLOCK,
                   drawn != nullptr ? "measured along a slant, brought in as its drawn lines and text"
                                    : "measured along a slant and its drawn block is not in the drawing");
        return drawn;
    }
};

// The angle of two lines or of three points.
class AngularConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        Pt3D points[4];
        if (!DWGIN_AngularPoints(e, points)) {
            DWGIN_Skip(e, DWGIN_STR_LINES_DO_NOT_MEET, "its lines do not meet");
            return nullptr;
        }
        auto* d = new (std::nothrow) AngularDimen(DefaultDimStyle);
        if (d == nullptr)
            return nullptr;
        const Pt3D all[6] = {points[0],   points[1], points[2], points[3], DWGIN_AngularArcPoint(e),
                             TextPoint(e)};
        d->AssignPts(all, 6);
        const bool twoLines = (e.Int(70) & 7) == 2;
        if (twoLines) {
            // The drawing's angular precision codes against ours.
            static constexpr int16_t kDecimals[] = {0, 3, 4};
            const int16_t p = d->GetPrecision();
            d->SetPrecision(p >= 0 && p <= 2 ? kDecimals[p] : 5);
            Pt3D xAxis, yAxis;
            if (Pt3D_MakeFrameAxes(DWGIN_Normal(e), &xAxis, &yAxis))
                d->SetPlane(xAxis, yAxis);
            d->Update();
        }
        DWGIN_ApplyDimensionProps(e, made, d);
        d->Update();
        return d;
    }
};

// The length along an arc: measured on a temporary arc, which goes again
// once the dimension has its layout.
class ArcLengthConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        const Pt3D centre = DWGIN_Point(e, 15), from = DWGIN_Point(e, 13), to = DWGIN_Point(e, 14);
        const Pt3D normal = DWGIN_Normal(e);
        int32_t status = 0;
        EntData* arc = nullptr;
        entapi_CreateArc(&status, CIRCLE_ARC_ANGLES, &centre, &from, &to, &normal, 0.0, &arc);
        std::unique_ptr<EntData> curve(arc);
        std::unique_ptr<LengthDimen> d;
        if (curve != nullptr) {
            curve->Update();
            d.reset(new (std::nothrow) LengthDimen(curve.get(), from, to, DWGIN_Point(e, 10), normal));
        }
        if (d == nullptr || d->NumDefPts() < 2) {
            DWGIN_Skip(e, DWGIN_STR_NO_ARC, "Critical error, arc or dimension is not created");
            return nullptr;
        }
        link_Add(curve.get(), d.get(), LINK_DIM_TEXT, 0, 2);
        d->Update();
        DWGIN_ApplyDimensionProps(e, made, d.get());
        // The dimension keeps its layout and no longer depends on the arc.
        link_RemoveAll(d.get(), 0, 0);
        return d.release();
    }
};

class RadialConverter : public OdDbEntity_Dumper {
  public:
    explicit RadialConverter(bool large) : large_(large) {}
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        auto* d = new (std::nothrow) RadialDimen(DefaultDimStyle, DIM_KIND_RADIAL_FIRST);
        if (d == nullptr)
            return nullptr;
        DWGIN_RadialPoints(e, d);
        DWGIN_ApplyDimensionProps(e, made, d);
        if (large_)
            d->Update();
        return d;
    }

  private:
    bool large_;
};

class DiametricConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        auto* d = new (std::nothrow) RadialDimen(DefaultDimStyle, '^');
        if (d == nullptr)
            return nullptr;
        d->SetPiece(DIM_PIECE_PREFIX, kDiameterPrefix);
        const Pt3D chord = DWGIN_Point(e, 15), opposite = DWGIN_Point(e, 10);
        const Pt3D points[3] = {(chord + opposite) * 0.5, chord, TextPoint(e)};
        d->AssignPts(points, 3);
        d->SetKind('^');
        d->Update();
        DWGIN_ApplyDimensionProps(e, made, d);
        d->Update();
        return d;
    }
};

// An ordinate keeps the style's text settings: only its pen is the drawing's.
class OrdinateConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        const uint8_t kind = (e.Int(70) & 64) != 0 ? DIM_KIND_ORDINATE_FIRST : 'a';
        auto* d = new (std::nothrow) OrdinateDim(DefaultDimStyle, kind);
        if (d == nullptr)
            return nullptr;
        const Pt3D points[3] = {DWGIN_Point(e, 10), DWGIN_Point(e, 13), DWGIN_Point(e, 14)};
        d->AssignPts(points, 3);
        d->SetKind(kind);
        d->Update();
        DWGIN_ApplyCommonProps(e, made, d);
        return d;
    }
};

}  // namespace

std::vector<DwgDimOverride> DWGIN_DimensionOverrides(const dwg::Record& e) {
    std::vector<DwgDimOverride> overrides;
    const std::vector<dwg::Group>& g = e.groups;
    bool acad = false, named = false, open = false;
    for (size_t i = 0; i < g.size(); ++i) {
        if (g[i].code == 1001) {
            acad = g[i].text == "ACAD";
            named = open = false;
        } else if (!acad) {
            continue;
        } else if (g[i].code == 1000 && !open) {
            named = g[i].text == "DSTYLE";
        } else if (g[i].code == 1002 && named) {
            open = g[i].text == "{";
            if (!open)
                named = false;
        } else if (open && g[i].code == 1070 && i + 1 < g.size()) {
            const dwg::Group& value = g[i + 1];
            if (value.code == 1000 || value.code == 1040 || value.code == 1070 || value.code == 1005) {
                overrides.push_back({static_cast<int>(g[i].number), &value});
                ++i;
            }
        }
    }
    return overrides;
}

double DWGIN_DimensionTextHeight(const dwg::Record& e) {
    for (const DwgDimOverride& o : DWGIN_DimensionOverrides(e))
        if (o.code == 140 && UsableHeight(o.value->number))
            return o.value->number;
    if (const dwg::Record* style = DimStyle(e)) {
        const double h = style->Real(140, 0.0);
        if (UsableHeight(h))
            return h;
    }
    return 0.0;
}

Pt3D DWGIN_AngularArcPoint(const dwg::Record& e) {
    // The arc's place: group 16 of two lines, group 10 of three points; the
    // text point when the drawing gives none.
    const int code = (e.Int(70) & 7) == 5 ? 10 : 16;
    return e.Find(code) != nullptr ? DWGIN_Point(e, code) : TextPoint(e);
}

bool DWGIN_AngularPoints(const dwg::Record& e, Pt3D points[4]) {
    const Pt3D normal = DWGIN_Normal(e);
    Pt3D centre;
    if ((e.Int(70) & 7) == 5) {
        // Three points: the vertex (15) and a point on each leg.
        const Pt3D vertex = DWGIN_Point(e, 15);
        Pt3D first = DWGIN_Point(e, 13), second = DWGIN_Point(e, 14);
        if ((first - vertex).Length() <= 1e-9 || (second - vertex).Length() <= 1e-9 ||
            !GEOM_IntersectLines(vertex, second, vertex, first, &centre, nullptr, 0, 1, 1e-4))
            return false;
        if (GEOM_AngleAbout(second, centre, first, normal) > 180.0)
            std::swap(second, first);
        points[0] = vertex, points[1] = second, points[2] = vertex, points[3] = first;
        return true;
    }
    // Two lines, (13, 14) and (15, 10): of the four rays from their vertex,
    // the two round the arc point (16) are measured, each as far as its line
    // reaches, the first turning counter-clockwise into the second.
    const Pt3D p13 = DWGIN_Point(e, 13), p14 = DWGIN_Point(e, 14), p15 = DWGIN_Point(e, 15),
               p10 = DWGIN_Point(e, 10), arc = DWGIN_Point(e, 16);
    if (!GEOM_IntersectLines(p13, p14, p15, p10, &centre, nullptr, 0, 1, 1e-4))
        return false;
    auto reach = [&](const Pt3D& a, const Pt3D& b) {
        return std::max((a - centre).Length(), (b - centre).Length());
    };
    const Pt3D d1 = (p14 - p13) * (reach(p13, p14) / (p14 - p13).Length());
    const Pt3D d2 = (p10 - p15) * (reach(p15, p10) / (p10 - p15).Length());
    for (const double s1 : {1.0, -1.0})
        for (const double s2 : {1.0, -1.0}) {
            Pt3D first = centre + d1 * s1, second = centre + d2 * s2;
            double sweep = GEOM_AngleAbout(first, centre, second, normal);
            if (sweep > 180.0) {
                std::swap(first, second);
                sweep = 360.0 - sweep;
            }
            if (GEOM_AngleAbout(first, centre, arc, normal) <= sweep) {
                points[0] = centre, points[1] = first, points[2] = centre, points[3] = second;
                return true;
            }
        }
    return false;
}

void DWGIN_ApplyDimensionProps(const dwg::Record& e, EntListClass& made, DimenClass* d) {
    if (d == nullptr)
        return;
    d->SetArrowLeader(0.0, 1);
    d->SetTextPlacement(kBreakIn);
    // The drawing's "<>" stands for the measured value, our "#"; a text
    // without it is shown in place of the value.
    std::string text = e.Text(1);
    if (!text.empty() && text != "<>") {
        DWGIN_StripMTextFormat(text);
        if (const size_t value = text.find("<>"); value != std::string::npos)
            text.replace(value, 2, "#");
        d->SetText(text.c_str());
    }
    const double height = DWGIN_DimensionTextHeight(e);
    if (height > 0.0)
        d->SetFontHeight(height, 1);
    DWGIN_ApplyCommonProps(e, made, d);
}

void DWGIN_RadialPoints(const dwg::Record& e, DimenClass* d) {
    if (d == nullptr)
        return;
    d->SetPiece(DIM_PIECE_PREFIX, kRadiusPrefix);
    d->SetKind(DIM_KIND_RADIAL_FIRST);
    const Pt3D points[3] = {DWGIN_Point(e, 10), DWGIN_Point(e, 15), TextPoint(e)};
    d->AssignPts(points, 3);
    d->Update();
    d->Update();
}

const OdDbEntity_Dumper* DWGIN_DimensionConverter(DwgClass cls) {
    static const AlignedConverter aligned;
    static const RotatedConverter rotated;
    static const AngularConverter angular;
    static const ArcLengthConverter arc;
    static const RadialConverter radial(false), large(true);
    static const DiametricConverter diametric;
    static const OrdinateConverter ordinate;
    switch (cls) {
        case DwgClass::AlignedDimension:
            return &aligned;
        case DwgClass::RotatedDimension:
            return &rotated;
        case DwgClass::TwoLineAngularDimension:
        case DwgClass::ThreePointAngularDimension:
            return &angular;
        case DwgClass::ArcDimension:
            return &arc;
        case DwgClass::RadialDimension:
            return &radial;
        case DwgClass::RadialDimensionLarge:
            return &large;
        case DwgClass::DiametricDimension:
            return &diametric;
        case DwgClass::OrdinateDimension:
            return &ordinate;
        default:
            return nullptr;
    }
}
