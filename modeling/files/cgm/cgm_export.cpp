// The model's entities as one metafile picture: the mapping, the colour and
// font choices and one writer per entity kind.
#include "modeling/files/cgm/cgm_export.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/appstate/pen.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/model/extents_view.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/gl/drawview.h"
#include "modeling/files/cgm/cgm_texts.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/page_content/page_content.h"
#include "modeling/files/page_export.h"
#include "modeling/win2d/win2d_fonts.h"

namespace {

// A position in kFixed, used for white entities and when no further colour can be allocated.
constexpr int kBlack = 1;
// CGM_ColourIndex returns positions in this table as colour indices, and CGM_ExportEntities
// allocates the rows in this order before anything else. Rows may therefore not be reordered on
// their own, and row 0, the white background, has to stay first.
constexpr std::array<std::array<int, 3>, CGM_FIXED_COLOURS> kFixed = {{
    {255, 255, 255},
    {0, 0, 0},
    {255, 0, 0},
    {0, 255, 0},
    {0, 0, 255},
    {0, 255, 255},
    {255, 0, 255},
    {255, 255, 0},
    {128, 128, 128},
}};

// Font numbers are positions here plus one: Times is 1, Helvetica 5, Courier 9. CGM_WriteText
// chooses its height factor by "9 or more", so the Courier fonts have to stay last.
constexpr std::array<const char*, CGM_FONT_COUNT> kFonts = {
    "Times",     "Times Bold",     "Times Italic",     "Times Bold Italic",
    "Helvetica", "Helvetica Bold", "Helvetica Italic", "Helvetica Bold Italic",
    "Courier",   "Courier Bold",   "Courier Italic",   "Courier Bold Italic",
};

// The most a picture spans: coordinates are 16-bit.
constexpr double kMaxPicture = 32767.0;

void Report(const char* call) {
    LOGGER_Debug((std::string("CGM: ") + call + " Unsuccessful\n").c_str(), __FILE__, __LINE__);
}

// Unlike Segment, which shortens a line at the picture's edge, this moves a far point by itself: x
// = 40000.7 becomes 32767 while y stays.
CgmPoint Picture(const CgmExport& out, Pt3D p) {
    CGM_ToPicture(out, &p);
    // The picture fits 16 bits; a point off it is held to the nearest value
    // that does not wrap.
    const auto hold = [](double v) { return static_cast<int>(std::clamp(std::trunc(v), -32768.0, 32767.0)); };
    return CgmPoint{hold(p.x), hold(p.y), 0};
}

bool FacesViewer(const Pt3D& normal) {
    const DrawView* view = draw_CurrentView();
    if (view == nullptr)
        return false;
    Pt3D n = normal, v = view->ViewNorm();
    if (!n.Normalize() || !v.Normalize())
        return false;
    // The product of the two unit vectors is the cosine of their angle, and its absolute value
    // accepts a plane seen from the front or from behind. The tolerance allows a tilt of about
    // 0.0026 degrees.
    return std::abs(n * v) >= 1.0 - 1e-9;
}

// Makes the entity's colour current for what is written next: 0 sets the line colour, 1 the edge
// colour of shapes, any other value the text colour. The setting stays in the picture, so a writer
// calls this before its own elements.
int UseColour(CgmExport& out, const EntData& entity, int use) {
    Color8 colour;
    entity.GetColor(&colour);
    CgmPicture& p = *out.picture;
    const int index = CGM_ColourIndex(p, colour);
    int ok = 1;
    switch (use) {
        case 0:
            ok = cdSetLineColor(p, index);
            if (ok == 0)
                Report("cdSetLineColor");
            break;
        case 1:
            ok = cdSetShapeEdgeAttrib(p, 1, 1, index, 1);
            if (ok == 0)
                Report("cdSetShapeEdgeAttrib");
            break;
        default:
            ok = cdSetTextColor(p, index);
            if (ok == 0)
                Report("cdSetTextColor");
            break;
    }
    return ok;
}

// Liang-Barsky: the part of a segment inside [0, w - 1] x [0, h - 1].
bool Clip(double w, double h, double* x0, double* y0, double* x1, double* y1) {
    // t0 and t1 bound the part still inside, as fractions of the segment. With w = 100, the line
    // from x = -50 to x = 50 at y = 10 has dx = 100; the left edge gives t = -50 / -100 = 0.5, so
    // t0 becomes 0.5 and the line starts at x = 0.
    double t0 = 0.0, t1 = 1.0;
    const double dx = *x1 - *x0, dy = *y1 - *y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {*x0, w - 1 - *x0, *y0, h - 1 - *y0};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it is either wholly outside it or not limited by
        // it, and dividing by p would fail.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // The new start waits in ax and ay because the new end is still computed from the old start.
    const double ax = *x0 + t0 * dx, ay = *y0 + t0 * dy;
    *x1 = *x0 + t1 * dx;
    *y1 = *y0 + t1 * dy;
    *x0 = ax;
    *y0 = ay;
    return true;
}

// One segment, clipped to the picture: a segment partly off the picture is
// shortened and one wholly off it is left out, each counted and logged.
int Segment(CgmExport& out, const Pt3D& a, const Pt3D& b) {
    Pt3D pa = a, pb = b;
    CGM_ToPicture(out, &pa);
    CGM_ToPicture(out, &pb);
    CgmPicture& p = *out.picture;
    // The test sees the same truncated coordinates that cdLine gets, so an end at -0.5 counts as 0
    // and is not clipped.
    if (!CGM_InPicture(p, static_cast<int>(pa.x), static_cast<int>(pa.y)) ||
        !CGM_InPicture(p, static_cast<int>(pb.x), static_cast<int>(pb.y))) {
        ++out.clipped;
        LOGGER_Warning("CGM: a segment off the picture was clipped", __FILE__, __LINE__);
        // A segment wholly off the picture is a success, not a failure; a 0 here would make
        // WriteLine and WriteHatch drop the segments after it.
        if (!Clip(p.width, p.height, &pa.x, &pa.y, &pb.x, &pb.y))
            return 1;
    }
    if (cdLine(p, static_cast<int>(pa.x), static_cast<int>(pa.y), static_cast<int>(pb.x),
               static_cast<int>(pb.y)) == 0) {
        Report("cdLine");
        return 0;
    }
    return 1;
}

// Writes the entity's display points as connected lines, creating them first when it has none.
// WriteCircle also comes here for circles seen at an angle. Points off the picture are held to the
// 16-bit range by Picture, not clipped.
int WritePolyline(CgmExport& out, EntData& entity) {
    if (entity.NumDPoints() == 0)
        entity.Tessellate(2, 0, 0);
    if (entity.NumDPoints() == 0)
        return 0;
    UseColour(out, entity, 0);
    std::vector<CgmPoint> points;
    points.reserve(static_cast<std::size_t>(entity.NumDPoints()));
    const DPt3D* d = entity.DPoints();
    for (int32_t i = 0; i < entity.NumDPoints(); ++i)
        points.push_back(Picture(out, Pt3D(d[i].x, d[i].y, d[i].z)));
    // A polyline longer than an element takes is written in pieces that share their ends.
    int written = 0;
    // The step is one less than the limit, so the last point of a piece is the first of the next.
    // With a limit of 100, 250 points go out as 0 to 99, 99 to 198 and 198 to 249. The loop
    // condition leaves out a final piece of a single point, and a polyline of one point writes
    // nothing and gives 0.
    for (std::size_t from = 0; from + 1 < points.size(); from += CGM_MAX_POINTS - 1) {
        const int count = static_cast<int>(std::min<std::size_t>(CGM_MAX_POINTS, points.size() - from));
        if (cdPolyLine(*out.picture, points.data() + from, count) == 0) {
            Report("cdPolyLine");
            return 0;
        }
        ++written;
    }
    return written > 0 ? 1 : 0;
}

int WriteLine(CgmExport& out, EntData& entity) {
    UseColour(out, entity, 0);
    const int32_t n = entity.NumDefPts();
    const uint8_t subType = entity.IsSubType();
    if (subType != 1 && subType != 2)
        return 0;
    // Sub type 1 is a chain in which neighbours share a point: 0-1, 1-2, 2-3. Sub type 2 holds
    // separate pairs: 0-1, 2-3.
    const int32_t step = subType == 1 ? 1 : 2;
    for (int32_t i = 1; i < n; i += step)
        if (Segment(out, entity.RefPts(i - 1), entity.RefPts(i)) == 0)
            return 0;
    return 1;
}

// The point of the circle at an angle counted from xAxis towards normal ^ xAxis. Both axes are
// normalized on copies, so the radius alone sets the distance from the centre; xAxis has to be
// perpendicular to the normal.
Pt3D OnCircle(const CircleData& c, double degrees) {
    Pt3D x = c.xAxis, n = c.normal;
    x.Normalize();
    n.Normalize();
    const Pt3D y = n ^ x;
    const double a = degrees * M_PI / 180.0;
    return c.center + x * (c.radius * std::cos(a)) + y * (c.radius * std::sin(a));
}

int WriteCircle(CgmExport& out, EntData& entity) {
    auto* circle = dynamic_cast<CircleClass*>(&entity);
    // Seen at an angle a circle appears as an ellipse, which neither cdCircle nor cdArc3Pt can
    // draw, so it goes out as a polyline.
    if (circle == nullptr || !FacesViewer(circle->GetNormal()))
        return WritePolyline(out, entity);
    const CircleData& c = circle->Data();
    UseColour(out, entity, 1);
    CgmPicture& p = *out.picture;
    // The swept angle is signed, and a full turn either way is a circle. It cannot be sent as an
    // arc, since its start and end would coincide.
    if (std::abs(c.angle) >= 360.0 - 1e-9) {
        const CgmPoint centre = Picture(out, c.center);
        const int radius = static_cast<int>(c.radius * out.mapping.xScale);
        if (cdCircle(p, centre.x, centre.y, radius) == 0) {
            Report("cdCircle");
            return 0;
        }
        return 1;
    }
    const CgmPoint s = Picture(out, OnCircle(c, c.startAngle));
    // The middle point decides which way round the arc runs, so a negative sweep needs no special
    // case: start 0 and angle -90 give points at 0, -45 and -90 degrees.
    const CgmPoint m = Picture(out, OnCircle(c, c.startAngle + c.angle / 2.0));
    const CgmPoint e = Picture(out, OnCircle(c, c.startAngle + c.angle));
    if (cdArc3Pt(p, s.x, s.y, m.x, m.y, e.x, e.y) == 0) {
        Report("cdArc3Pt");
        return 0;
    }
    return 1;
}

int WritePolygon(CgmExport& out, EntData& entity) {
    auto* polygon = dynamic_cast<PolyClass*>(&entity);
    const uint8_t subType = entity.IsSubType();
    if (polygon == nullptr || subType < 1 || subType > 13)
        return 0;
    CgmPicture& p = *out.picture;
    const PolyBlock& block = polygon->Block();
    // Without an outline the edge takes colour index 0, the white row of kFixed.
    if (block.outline != 0)
        UseColour(out, entity, 1);
    else
        cdSetShapeEdgeAttrib(p, 1, 1, 0, 1);
    if (cdSetFillColor(p, CGM_ColourIndex(p, block.fillColor)) == 0)
        Report("cdSetFillColor");
    std::vector<CgmPoint> points;
    // Sub types 1 to 5 are drawn straight from their definition points; 6 to 13 use the display
    // points, which are tessellated here when there are none yet.
    if (subType <= 5) {
        for (int32_t i = 0; i < entity.NumDefPts(); ++i)
            points.push_back(Picture(out, entity.RefPts(i)));
    } else {
        if (entity.NumDPoints() == 0)
            entity.Tessellate(2, 0, 0);
        const DPt3D* d = entity.DPoints();
        for (int32_t i = 0; i < entity.NumDPoints(); ++i)
            points.push_back(Picture(out, Pt3D(d[i].x, d[i].y, d[i].z)));
    }
    if (block.fillPattern != 0)
        CGM_SetInteriorStyle(p, 1);
    int ok = 1;
    // The outline repeats its first point last; the polygon closes itself.
    if (points.size() < 2 || cdPolygon(p, points.data(), static_cast<int>(points.size()) - 1) == 0) {
        Report("cdPolygon");
        ok = 0;
    }
    // Edge and interior style stay set in the picture, so they go back to their defaults for the
    // shapes that follow. This runs after a failed cdPolygon too, which is why the failure is kept
    // in ok and not returned at once.
    cdSetShapeEdgeAttrib(p, 1, 1, 0, 1);
    CGM_SetInteriorStyle(p, 0);
    return ok;
}

// The display points are taken in pairs, one pair for each hatch line, and are not created here: a
// hatch without them writes nothing. A last point without a partner is ignored, so 5 points give 2
// lines and the result 2.
int WriteHatch(CgmExport& out, EntData& entity) {
    const int32_t n = entity.NumDPoints();
    if (n == 0)
        return 0;
    UseColour(out, entity, 0);
    const DPt3D* d = entity.DPoints();
    for (int32_t i = 0; i + 1 < n; i += 2)
        if (Segment(out, Pt3D(d[i].x, d[i].y, d[i].z), Pt3D(d[i + 1].x, d[i + 1].y, d[i + 1].z)) == 0)
            return 0;
    return n / 2;
}

int CGM_WriteText(CgmExport& out, EntData& entity) {
    auto* text = dynamic_cast<TextClass*>(&entity);
    const DrawView* view = draw_CurrentView();
    if (text == nullptr || view == nullptr || !entity.HasPoints() || !FacesViewer(text->Block().normal))
        return 0;
    // A text turned in the view plane keeps its turn: its writing direction
    // (the x axis turned by the angle towards the y axis) in the picture
    // becomes the base vector of the character orientation.
    const TextBlock& block = text->Block();
    Pt3D up = block.yAxis;
    // A text block without a usable y axis gets one perpendicular to its normal and x axis.
    if (up.Length() <= 1e-12)
        up = block.normal ^ block.xAxis;
    const double turn = text->GetAngle() * M_PI / 180.0;
    // The direction is taken from two points because a view transforms points: the difference of
    // their images drops the view's shift and keeps its rotation and the picture scale.
    Pt3D a = entity.RefPts(0), b = entity.RefPts(0) + block.xAxis * std::cos(turn) + up * std::sin(turn);
    view->WorldToViewPoints(&a, 1);
    view->WorldToViewPoints(&b, 1);
    const double dx = (b.x - a.x) * out.mapping.xScale, dy = (b.y - a.y) * out.mapping.yScale;
    const double length = std::hypot(dx, dy);
    // Written as a negation so that a NaN length is refused along with zero; both would spoil the
    // divisions below.
    if (!(length > 0.0))
        return 0;
    UseColour(out, entity, 2);
    CgmPicture& p = *out.picture;
    // The direction goes out as whole numbers scaled to a length of 1000. A text turned by 30
    // degrees gets the base vector (866, 500), and the up vector is that turned by a quarter:
    // (-500, 866).
    const int baseX = static_cast<int>(std::lround(1000.0 * dx / length));
    const int baseY = static_cast<int>(std::lround(1000.0 * dy / length));
    // Along the picture's x axis the default orientation stands.
    const bool plain = baseY == 0 && baseX > 0;
    if (CGM_SetTextOrientation(p, plain ? 0 : -baseY, plain ? 1 : baseX, plain ? 1 : baseX, baseY) == 0)
        Report("cdSetTextOrient");
    // A negative id means no table entry, and the empty name then ends up as Helvetica, font 5, in
    // CGM_FontIndex.
    const int16_t id = text->Font().GetFontId();
    const std::string name = id >= 0 ? std::string(font_Table().GetItem(id).name) : std::string();
    const int font = CGM_FontIndex(name);
    if (cdSetTextFont(p, font) == 0)
        Report("cdSetTextFont");
    const int scaled = static_cast<int>(text->GetFontScale(true) * out.mapping.xScale);
    // The height depends on the font chosen above: a scaled size of 100 becomes 60 in a Courier
    // font and 75 in the others. Failures of these settings are only logged; the text is still
    // written with whatever is current.
    const int height = static_cast<int>(scaled * (font >= 9 ? 0.6 : 0.75));
    if (cdSetTextHeight(p, height) == 0)
        Report("cdSetTextHeight");
    const CgmPoint at = Picture(out, entity.RefPts(0));
    if (cdText(p, at.x, at.y, text->Text()) == 0) {
        Report("cdText");
        return 0;
    }
    return 1;
}

// Each curve in the colour, its own colour back after its write.
int WriteListInColour(CgmExport& out, const std::vector<EntData*>& list, const Color8& colour) {
    int written = 0;
    for (EntData* curve : list) {
        // The writers read the colour from the entity itself, so the curve carries the given one
        // just for its write. Getting its own back keeps the export from changing the model's
        // curves.
        Color8 own;
        curve->GetColor(&own);
        curve->SetColor(colour);
        written += CGM_WriteEntity(out, *curve);
        curve->SetColor(own);
    }
    return written;
}

// Solids and surfaces alike: the edge, isoline and silhouette curves they keep.
int CGM_WriteSolid(CgmExport& out, EntData& entity) {
    Color8 own;
    entity.GetColor(&own);
    // Declared outside the call so that it outlives the writing of the curves.
    PageOwnedList silhouettes;
    return WriteListInColour(out, PAGE_WireCurves(entity, WindowView, &silhouettes), own);
}

// Members go back through CGM_WriteEntity, so each is written by the rule of its own kind and in
// its own colour. The result is the sum of theirs, and a member that fails does not stop the
// others.
int WriteGroup(CgmExport& out, EntData& entity) {
    kelList members;
    if (!group_CollectMembers(&entity, &members, 0, nullptr))
        return 0;
    int written = 0;
    for (int32_t i = 0; i < members.GetCount(); ++i)
        if (auto* member = static_cast<EntData*>(members.GetAt(i)))
            written += CGM_WriteEntity(out, *member);
    return written;
}

int WriteDimension(CgmExport& out, EntData& entity) {
    auto* dimension = dynamic_cast<DimenClass*>(&entity);
    if (dimension == nullptr)
        return 0;
    // The pieces belong to this vector and are destroyed on return. The result is their number,
    // whether or not each could be written.
    std::vector<std::unique_ptr<EntData>> pieces;
    dimension->GetDisplayPieces(&pieces);
    for (const auto& piece : pieces)
        CGM_WriteEntity(out, *piece);
    return static_cast<int>(pieces.size());
}

// What the drawing view shows, flattened onto the sheet: its members land
// where the sheet shows them, mapped as every other sheet entity is.
int CGM_WriteDrawingView(CgmExport& out, EntData& entity) {
    auto* view = dynamic_cast<AuxViewClass*>(&entity);
    if (view == nullptr)
        return 0;
    // The flattened entities are held by this list for the length of the call. The result counts
    // all its entries, including ones that were skipped or failed.
    PageOwnedList contents;
    view->FlattenToList(&contents.list, true);
    for (EntData* shown : contents.Entities())
        if (shown != nullptr)
            CGM_WriteEntity(out, *shown);
    return contents.list.GetCount();
}

void Refuse(const std::string& text, const std::string& target) {
    PAGE_Refuse(text, target, DOC_Text(CGM_TEXT_TITLE, "CGM export"));
}

}  // namespace

// Looks for the colour in three steps: the fixed rows, the colours already in the picture, then a
// new entry. Red gives 2 at once; a shade outside the table is allocated at its first use and
// found again later, so repeated colours do not fill the colour table.
int CGM_ColourIndex(CgmPicture& picture, const Color8& colour) {
    const int r = colour.red, g = colour.green, b = colour.blue;
    // White draws black on the white background.
    if (r == 255 && g == 255 && b == 255)
        return kBlack;
    // Starts at 1 because row 0 is white, which has been turned into black above.
    for (int i = 1; i < CGM_FIXED_COLOURS; ++i)
        if (kFixed[i][0] == r && kFixed[i][1] == g && kFixed[i][2] == b)
            return i;
    const int found = CGM_FindColour(picture, r, g, b);
    if (found >= 0)
        return found;
    const int made = cdImageColorAllocate(picture, r, g, b);
    if (made < 0) {
        Report("cdImageColorAllocate");
        return kBlack;
    }
    return made;
}

int CGM_FontIndex(const std::string& fontName) {
    for (std::size_t i = 0; i < kFonts.size(); ++i)
        if (fontName == kFonts[i])
            return static_cast<int>(i) + 1;
    // A name not in the table is reduced to family and style by the words it contains, case
    // included: "Courier New Bold" becomes "Courier Bold", number 10. The suffixes are added in
    // the order kFonts spells them, Bold before Italic.
    auto has = [&](const char* part) { return fontName.find(part) != std::string::npos; };
    std::string name = has("Times") ? "Times" : has("Courier") ? "Courier" : "Helvetica";
    if (has("Bold"))
        name += " Bold";
    if (has("Italic"))
        name += " Italic";
    for (std::size_t i = 0; i < kFonts.size(); ++i)
        if (name == kFonts[i])
            return static_cast<int>(i) + 1;
    return 5;
}

bool CGM_IsExported(const EntData& entity, int16_t scope) {
    return PAGE_IsDrawnKind(entity, scope, false);
}

// The one way to a writer by entity kind; groups, solids, dimensions and drawing views come back
// here for their parts. A result of 0 means nothing was written, but other values are not
// comparable: some writers give 1, others a count.
int CGM_WriteEntity(CgmExport& out, EntData& entity) {
    switch (entity.Type()) {
        case ENT_TEXT:
            return CGM_WriteText(out, entity);
        case ENT_POLY:
            return WritePolygon(out, entity);
        case ENT_LINE:
            return WriteLine(out, entity);
        case ENT_CIRCLE:
            return WriteCircle(out, entity);
        case ENT_CONIC:
        case ENT_SPLINE:
        case ENT_ELLIPSE:
        case ENT_ACURVE:
        case ENT_BSPL:
            return WritePolyline(out, entity);
        case ENT_HATCH:
            return WriteHatch(out, entity);
        case ENT_SOLID:
        case ENT_ASURF:
            return CGM_WriteSolid(out, entity);
        case ENT_GROUP:
            return WriteGroup(out, entity);
        case ENT_DIMENSION:
            return WriteDimension(out, entity);
        case ENT_AUXVIEW:
            return CGM_WriteDrawingView(out, entity);
        default:
            // A kind without a writer is passed over and does not count as a failure.
            return 1;
    }
}

// World to view coordinates, then scale and offset into the picture. The result is neither rounded
// nor limited, which leaves that to Picture and Segment. Without a current view only the scale and
// offset apply.
void CGM_ToPicture(const CgmExport& out, Pt3D* point) {
    if (const DrawView* view = draw_CurrentView())
        view->WorldToViewPoints(point, 1);
    point->x = out.mapping.xScale * point->x + out.mapping.xOffset;
    point->y = out.mapping.yScale * point->y + out.mapping.yOffset;
}

std::unique_ptr<CgmExport> CGM_ExportEntities(const std::vector<EntData*>& entities, double minX, double minY,
                                              double maxX, double maxY) {
    const DrawView* view = draw_CurrentView();
    // The limits are in view coordinates. The negated comparisons refuse NaN as well as reversed
    // limits, while limits of zero size pass and give a picture at least 1 by 1.
    if (view == nullptr || !(maxX >= minX) || !(maxY >= minY))
        return nullptr;
    // A margin of a tenth on each side: 0 to 100 by 0 to 50 becomes -10 to 110 by -5 to 55, and at
    // scale 2 a picture of 240 by 120.
    const double dx = (maxX - minX) * 0.1, dy = (maxY - minY) * 0.1;
    minX -= dx;
    maxX += dx;
    minY -= dy;
    maxY += dy;
    double xs = view->XScale(), ys = view->YScale();
    double width = (maxX - minX) * xs, height = (maxY - minY) * ys;
    // A picture beyond 16 bits would wrap: it is scaled to fit.
    const double largest = std::max(width, height);
    // Both scales shrink by the same factor, so proportions are kept: a width of 65534 gives f =
    // 0.5.
    if (largest > kMaxPicture) {
        const double f = kMaxPicture / largest;
        xs *= f;
        ys *= f;
        width *= f;
        height *= f;
    }
    auto out = std::make_unique<CgmExport>();
    // The offsets use the final scales, so that the lower limits land on 0: with minX = -10 and
    // scale 2 the offset is 20, and -10 * 2 + 20 = 0.
    out->mapping = CgmMapping{xs, ys, -minX * xs, -minY * ys};
    out->picture = CGM_Create(std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height)));
    if (!out->picture)
        return nullptr;
    // This has to come before the first entity is written, so that the fixed colours get the
    // indices CGM_ColourIndex expects.
    for (const auto& c : kFixed)
        cdImageColorAllocate(*out->picture, c[0], c[1], c[2]);
    // Results are ignored, so one entity that cannot be written does not cost the rest of the
    // picture.
    for (EntData* entity : entities)
        if (entity != nullptr)
            CGM_WriteEntity(*out, *entity);
    return out;
}

int16_t CGM_ExportFile(const FileSpec& spec, int16_t scope) {
    const std::string target = spec.FullPath();
    CGM_SetDescription("'Source:" + DOC_Text(CGM_TEXT_PRODUCT, "Torvex") +
                       "''Build:8.41''Platform:Linux''Date: " + PAGE_CreationDate() + "'");
    // The list only borrows the model's entities, in model order, which is also the order they are
    // drawn in.
    std::vector<EntData*> entities;
    if (ModelList != nullptr)
        for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
            if (EntData* entity = e->GetEntity(); entity != nullptr && CGM_IsExported(*entity, scope))
                entities.push_back(entity);
    double minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
    entlist_GetExtents(EXTENTS_VIEW, &minX, &minY, &minZ, &maxX, &maxY, &maxZ, 0);
    std::unique_ptr<CgmExport> out = CGM_ExportEntities(entities, minX, minY, maxX, maxY);
    if (!out) {
        Refuse(DOC_Text(CGM_TEXT_NO_PICTURE, "There is no drawing window to write to the CGM file:"), target);
        return 0;
    }
    // An empty file name is refused before any write is tried. Both refusals show a message and
    // give 0.
    if (spec.name.empty() || CGM_WriteFile(*out->picture, target) == 0) {
        Refuse(DOC_Text(CGM_TEXT_CANNOT_WRITE, "The CGM file cannot be written:"), target);
        return 0;
    }
    return 1;
}
