// The Illustrator file: header, layer blocks with the entity writers, trailer.
#include "modeling/files/ai/ai_export.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/txt_cnum.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/model/extents_view.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/solids/solid_draw.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/draw/arrowheads.h"
#include "modeling/display/gl/drawview.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/files/ai/ai_texts.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/page_content/page_content.h"
#include "modeling/files/page_export.h"
#include "modeling/status/status_progress.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/windows/wintablewin.h"
#include "platform/filesys/tempbeside.h"

namespace {

// Builds an Illustrator document in memory and then writes it to disk in one go. AI_ExportFile
// measures the view's extents; AI_ExportText derives the page mapping from them and puts out the
// header, a block for each visible layer and the trailer. AI_WriteEntity picks a writer by entity
// type, and the writers for groups, dimensions, views and bodies pass their pieces back to it, so
// simple curves end in the same few writers. The text gathers in one AiText. The replaceable DPI
// source here is shared by all exports and sets their scale.
std::function<float()> g_dpi;

// A source that answers zero or less is replaced by 96, so the division in AI_ExportText stays
// finite.
float Dpi() {
    const float dpi = g_dpi ? g_dpi() : win_GetScreenDpi();
    return dpi > 0.0f ? dpi : 96.0f;
}

// Collects the document text and holds its own copy of the page mapping, so writers pass world
// points and need not know the scale.
class AiText {
  public:
    explicit AiText(const AiPage& page) : page_(page) {}
    // Lines end with CR LF whatever the platform.
    void Line(const std::string& text) {
        out_ += text;
        out_ += "\r\n";
    }
    void Point(const Pt3D& world, const char* op) {
        const Pt3D p = AI_ToPage(page_, world);
        Line(" " + txt::Fixed(p.x, 6) + " " + txt::Fixed(p.y, 6) + " " + op);
    }
    // Sets only the stroke colour and the line width; writers that fill set the fill colour
    // themselves.
    void Pen(const EntData& entity) {
        Color8 c;
        entity.GetColor(&c);
        Line(AI_ColorLine(c, false));
        Line(AI_WidthLine(entity.Pen().GetWeight()));
    }
    // "m" at the first point, "L" at the others, then the ending.
    void Path(const std::vector<Pt3D>& world, const char* ending) {
        for (std::size_t i = 0; i < world.size(); ++i)
            Point(world[i], i == 0 ? "m" : "L");
        Line(ending);
    }
    const AiPage& Page() const { return page_; }
    std::string& Text() { return out_; }

  private:
    AiPage page_;
    std::string out_;
};

constexpr const char* kFonts[] = {"CourierNewPSMT", "ComicSansMS", "ArialMT", "TimesNewRomanPSMT"};
constexpr const char* kProcsets[] = {"Adobe_cmykcolor 1.1 0", "Adobe_cshow 1.1 0", "Adobe_customcolor 1.0 0",
                                     "Adobe_typography_AI3 1.0 0", "Adobe_IllustratorA_AI3 1.0 0"};
// The names of kProcsets without their versions, as the setup section calls them. A procset added
// to one list belongs in the other too.
constexpr const char* kInitialised[] = {"Adobe_cmykcolor", "Adobe_cshow", "Adobe_customcolor",
                                        "Adobe_typography_AI3", "Adobe_IllustratorA_AI3"};

// AI_ExportText uses this one list for the header's layer count and for the layer blocks, which
// keeps the two in agreement. The walk ends at id -1.
std::vector<int16_t> VisibleLayers() {
    std::vector<int16_t> out;
    if (CurrentLayerTable == nullptr)
        return out;
    for (int16_t id = CurrentLayerTable->GetFirst(2, 1, 0); id != -1;
         id = CurrentLayerTable->GetNext(id, 2, 1, 0))
        if (CurrentLayerTable->GetItem(id) != nullptr && CurrentLayerTable->IsVisible(id) != 0)
            out.push_back(id);
    return out;
}

void Header(AiText& t, int layers) {
    t.Line("%!PS-Adobe-3.0 EPSF-3.0");
    t.Line("%%Creator: " + DOC_Text(AI_TEXT_PRODUCT, "Torvex"));
    t.Line("%%CreationDate: " + PAGE_CreationDate());
    // The box of the mapped drawing, its upper corner rounded up.
    t.Line("%%BoundingBox: 0 0 " + std::to_string(static_cast<long>(std::ceil(t.Page().width))) + " " +
           std::to_string(static_cast<long>(std::ceil(t.Page().height))));
    t.Line("%%DocumentProcessColors: Black");
    t.Line("%%DocumentNeededResources: procset Adobe_packedarray 2.0 0");
    for (const char* p : kProcsets)
        t.Line(std::string("%%+ procset ") + p);
    t.Line("%AI3_ColorUsage: Color");
    t.Line("%AI3_TemplateBox: 288 384 288 384");
    t.Line("%AI3_TileBox: 0 0 576 768");
    t.Line("%AI3_DocumentPreview: None");
    t.Line("%%Template:");
    t.Line("%%PageOrigin:0 0");
    t.Line("%AI5_NumLayers: " + std::to_string(layers));
    // One digit for each layer: three layers give "777".
    t.Line("%AI5_OpenViewLayers: " + std::string(static_cast<std::size_t>(layers), '7'));
    t.Line("%%EndComments");
    t.Line("%%BeginProlog");
    t.Line("%%IncludeResource: procset Adobe_packedarray 2.0 0");
    t.Line("Adobe_packedarray /initialize get exec");
    for (const char* p : kProcsets)
        t.Line(std::string("%%IncludeResource: procset ") + p);
    t.Line("%%EndProlog");
    t.Line("%%BeginSetup");
    for (const char* p : kInitialised)
        t.Line(std::string(p) + " /initialize get exec");
    for (const char* f : kFonts) {
        t.Line("%AI55J_Tsume: None");
        // The encoded name carries a leading underscore, and AI_WriteText selects its font by "/_"
        // plus the name. The two spellings have to match.
        t.Line(std::string("%AI3_BeginEncoding: _") + f + " " + f);
        t.Line(std::string("[/_") + f + "/" + f + " 0 0 0 TZ");
        t.Line("%AI3_EndEncoding TrueType");
    }
    t.Line("%%EndSetup");
}

// The order is fixed: the page is closed and shown before the procsets are terminated, and the end
// mark comes last.
void Trailer(AiText& t) {
    for (const char* l :
         {"%%PageTrailer", "gsave annotatepage grestore showpage", "%%Trailer",
          "Adobe_IllustratorA_AI5 /terminate get exec", "Adobe_screens_AI5 /terminate get exec",
          "Adobe_level2_AI5 /terminate get exec", "Adobe_cshow /terminate get exec", "%%EOF"})
        t.Line(l);
}

// The index must be below NumDPoints(); it is not checked here.
Pt3D DisplayPoint(const EntData& e, int32_t i) {
    const DPt3D& d = e.DPoints()[i];
    return Pt3D(d.x, d.y, d.z);
}

int WriteLine(AiText& t, EntData& e) {
    t.Pen(e);
    const int32_t n = e.NumDefPts();
    // Subtype 1 is one connected path through the definition points.
    if (e.IsSubType() == 1) {
        for (int32_t i = 0; i < n; ++i)
            t.Point(e.RefPts(i), i == 0 ? "m" : "L");
        t.Line("S");
        return 1;
    }
    if (e.IsSubType() == 2) {
        // Subtype 2 takes the points in pairs, each its own stroke. With 5 points the pairs are
        // 0-1 and 2-3, and the last point is left out.
        for (int32_t i = 0; i + 1 < n; i += 2) {
            t.Point(e.RefPts(i), "m");
            t.Point(e.RefPts(i + 1), "L");
            t.Line("S");
        }
        return 1;
    }
    return 0;
}

// Curves go out as the polyline of their display points.
int WriteCurve(AiText& t, EntData& e) {
    t.Pen(e);
    // Points that are already there are used as they are. The count is tested again afterwards
    // because the tessellation may yield none, and then no path is begun.
    if (e.NumDPoints() == 0)
        e.Tessellate(2, 0, 0);
    if (e.NumDPoints() == 0)
        return 0;
    for (int32_t i = 0; i < e.NumDPoints(); ++i)
        t.Point(DisplayPoint(e, i), i == 0 ? "m" : "L");
    t.Line("S");
    return 1;
}

int WritePolygon(AiText& t, EntData& e) {
    auto* polygon = dynamic_cast<PolyClass*>(&e);
    const uint8_t sub = e.IsSubType();
    // Subtypes 1 to 5 are drawn from their definition points, 6 to 13 from display points. Others
    // are turned away before anything is written.
    if (polygon == nullptr || sub < 1 || sub > 13)
        return 0;
    const PolyBlock& block = polygon->Block();
    t.Pen(e);
    t.Line(AI_ColorLine(block.fillColor, true));
    t.Line(AI_WidthLine(e.Pen().GetWeight()));
    if (sub <= 5) {
        for (int32_t i = 0; i < e.NumDefPts(); ++i)
            t.Point(e.RefPts(i), i == 0 ? "m" : "L");
    } else {
        if (e.NumDPoints() == 0)
            e.Tessellate(2, 0, 0);
        for (int32_t i = 0; i < e.NumDPoints(); ++i)
            t.Point(DisplayPoint(e, i), i == 0 ? "m" : "L");
    }
    const bool filled = block.fillPattern != 0, outlined = block.outline != 0;
    // The operator ends the path and says how it is painted: a fill pattern without an outline
    // gives "f", both together "b", an outline alone "S". With neither, "n" ends the path
    // unpainted.
    t.Line(filled && outlined ? "b" : filled ? "f" : outlined ? "S" : "n");
    return 1;
}

// Translates a font's family name into the PostScript name the file uses. A name without a
// translation passes through unchanged.
std::string FontName(const std::string& name) {
    if (name == "Plotter" || name == "MS Sans Serif" || name == "UNDEFINED")
        return "Helvetica";
    if (name == "Courier New")
        return "CourierNewPSMT";
    if (name == "Comic Sans MS")
        return "ComicSansMS";
    if (name == "Arial")
        return "ArialMT";
    if (name == "Times New Roman")
        return "TimesNewRomanPSMT";
    if (name == "Arial Black")
        return "Arial-Black";
    return name;
}

// A point text; a turned text keeps its angle in the "Tp" matrix.
int AI_WriteText(AiText& t, EntData& e) {
    auto* text = dynamic_cast<TextClass*>(&e);
    if (text == nullptr || !e.HasPoints())
        return 0;
    t.Pen(e);
    const int16_t id = text->Font().GetFontId();
    // A negative id stands for no table entry, so the table is not asked.
    std::string name = id >= 0 ? std::string(font_Table().GetItem(id).name) : std::string("Helvetica");
    // The cut to 64 characters comes before the translation, so FontName compares the shortened
    // name.
    name = FontName(name.substr(0, 64));
    // The height in page points: model height times points per unit.
    const double size = text->GetFontScale(true) * t.Page().yScale;
    const double a = text->Font().GetAngle() * M_PI / 180.0;
    const Pt3D p = AI_ToPage(t.Page(), e.RefPts(0));
    const std::string c = txt::Fixed(std::cos(a), 6), s = txt::Fixed(std::sin(a), 6);
    t.Line("0 To");
    // The first four numbers are the rotation, the last two before the 0 the text's position on
    // the page. An angle of 90 degrees gives 0 1 -1 0.
    t.Line(c + " " + s + " " + txt::Fixed(-std::sin(a), 6) + " " + c + " " + txt::Fixed(p.x, 6) + " " +
           txt::Fixed(p.y, 6) + " 0 Tp");
    t.Line("0 Tv");
    t.Line("TP");
    t.Line("0 Tr");
    t.Line("/_" + name + " " + txt::Fixed(size, 6) + " Tf");
    // The cut comes before the escaping, so a backslash is never parted from its character. The
    // escaped text may therefore be longer: 255 brackets become 510 characters.
    t.Line("(" + AI_Escape(text->Text().substr(0, 255)) + ") Tx");
    t.Line("TO");
    return 1;
}

// Display points are taken in pairs, one stroke for each: 7 points give 3 strokes and the answer
// 3. Nothing is tessellated here, so a hatch without display points writes nothing.
int WriteHatch(AiText& t, EntData& e) {
    const int32_t n = e.NumDPoints();
    if (n == 0)
        return 0;
    t.Pen(e);
    for (int32_t i = 0; i + 1 < n; i += 2) {
        t.Point(DisplayPoint(e, i), "m");
        t.Point(DisplayPoint(e, i + 1), "L");
        t.Line("S");
    }
    return n / 2;
}

// Declared ahead because the writers below call it for their pieces while it calls them in turn.
int AI_WriteEntity(AiText& t, EntData& e);

// Each curve in the colour, its own colour back after its write.
int WriteList(AiText& t, const std::vector<EntData*>& list, const Color8& colour) {
    int pieces = 0;
    for (EntData* curve : list) {
        Color8 own;
        // The colour has to be read before SetColor replaces it. These curves may belong to the
        // model, so a lasting change would show in the drawing.
        curve->GetColor(&own);
        curve->SetColor(colour);
        pieces += AI_WriteEntity(t, *curve);
        curve->SetColor(own);
    }
    return pieces;
}

// The lit facets, far ones first, each filled and outlined in its shade.
int AI_WriteFacets(AiText& t, EntData& e) {
    const std::vector<PageFacet> facets = PAGE_ShadedFacets(e, WindowView);
    for (const PageFacet& f : facets) {
        t.Line(AI_ShadeLine(f.red, f.green, f.blue, true));
        t.Line(AI_ShadeLine(f.red, f.green, f.blue, false));
        std::vector<Pt3D> corners = f.corners;
        // The first corner is repeated to bring the outline back to its start. A facet therefore
        // needs at least one corner.
        corners.push_back(f.corners.front());
        t.Path(corners, "b");
    }
    return static_cast<int>(facets.size());
}

// The kernel's hidden-line pieces of the entity, in the colour when given.
int WriteHiddenLines(AiText& t, EntData& e, int mode, const Color8* colour) {
    // The list lives for this call only, so the colours set below are not put back as WriteList
    // does.
    PageOwnedList lines;
    PAGE_HiddenLineCurves(e, mode, WindowView, &lines);
    int pieces = 0;
    for (EntData* line : lines.Entities()) {
        if (colour != nullptr)
            line->SetColor(*colour);
        // Counts a piece once however many parts it wrote, and not at all when it wrote nothing.
        pieces += AI_WriteEntity(t, *line) > 0 ? 1 : 0;
    }
    return pieces;
}

// Solids and surfaces as the display mode shows them: hidden-line pieces,
// lit facets (with the visible pieces over a solid's in the edged modes), or
// the wire curves in the entity's colour.
int WriteBody(AiText& t, EntData& e, bool solid) {
    const int mode = PAGE_DisplayMode();
    Color8 own;
    e.GetColor(&own);
    // Only solids have their edge colour run through the draw service; surfaces keep their own.
    const Color8 edges = solid ? solid_DrawServices().EntityColor(own) : own;
    // Tested before the shaded modes, so a hidden-line mode never produces facets.
    if (PAGE_HiddenLineMode(mode))
        return WriteHiddenLines(t, e, mode, &edges);
    if (PAGE_ShadedMode(mode)) {
        const int facets = AI_WriteFacets(t, e);
        // Written after the facets because later objects cover earlier ones; the other way round
        // the fills would hide the edges. They do not count in the result.
        if (solid && PAGE_EdgedMode(mode))
            WriteHiddenLines(t, e, RENDER_HIDDEN, &edges);
        return facets;
    }
    // Has to outlive the WriteList call, since the wire curves may include silhouettes kept in
    // this list.
    PageOwnedList silhouettes;
    return WriteList(t, PAGE_WireCurves(e, WindowView, &silhouettes), own);
}

int WriteGroup(AiText& t, EntData& e) {
    kelList members;
    // The opening and closing marks are written even when no members are found, so they stay
    // balanced. A group inside a group nests its own pair.
    t.Line("*u");
    int pieces = 0;
    if (group_CollectMembers(&e, &members, 0, nullptr))
        for (int32_t i = 0; i < members.GetCount(); ++i)
            if (auto* member = static_cast<EntData*>(members.GetAt(i)))
                pieces += AI_WriteEntity(t, *member);
    t.Line("*U");
    return pieces;
}

// The heads a piece's pen shows at its ends, each written on its own: a
// filled head as a closed, filled and outlined path in the piece's colour,
// an open one (the slashes) as a stroked path.
int AI_WriteArrowheads(AiText& t, EntData& piece) {
    // The direction of a head comes from an end point and its neighbour, so a single point has
    // none.
    if (piece.NumDefPts() < 2)
        return 0;
    int written = 0;
    for (const bool start : {true, false}) {
        // Works on a copy of the pen. In each round the other end's head is switched off, so the
        // outline built below belongs to one end and the piece itself stays unchanged.
        LineFont pen = piece.Pen();
        if (start ? !pen.GetArrowStartShow() : !pen.GetArrowEndShow())
            continue;
        if (start)
            pen.SetArrowEndShow(false);
        else
            pen.SetArrowStartShow(false);
        Pt3D points[6];
        // At most six points are passed on. A piece of 10 points fills places 0, 1, 4 and 5 with
        // its points 0, 1, 8 and 9 and leaves 2 and 3 at their defaults. With 2 points both pairs
        // of assignments write the same two places.
        int count = std::min<int32_t>(piece.NumDefPts(), 6);
        // The two ends and their neighbours are what the outline is built from.
        const int32_t n = piece.NumDefPts();
        points[0] = piece.RefPts(0);
        points[1] = piece.RefPts(1);
        points[count - 2] = piece.RefPts(n - 2);
        points[count - 1] = piece.RefPts(n - 1);
        int16_t fill = 1;
        // The count goes in as the number of points and comes back as the size of the outline,
        // which overwrites the points. It has to stay within the array's six places.
        draw_ArrowPolygon(&count, points, pen, &fill);
        // Fewer than two points make no outline, so this head is skipped and not counted.
        if (count < 2)
            continue;
        std::vector<Pt3D> outline(points, points + count);
        t.Pen(piece);
        if (fill != 0) {
            Color8 c;
            piece.GetColor(&c);
            t.Line(AI_ColorLine(c, true));
            t.Line(AI_WidthLine(piece.Pen().GetWeight()));
            t.Path(outline, "b");
        } else {
            t.Path(outline, "S");
        }
        ++written;
    }
    return written;
}

int WriteDimension(AiText& t, EntData& e) {
    auto* dimension = dynamic_cast<DimenClass*>(&e);
    if (dimension == nullptr)
        return 0;
    std::vector<std::unique_ptr<EntData>> pieces;
    // The pieces belong to the local vector and are gone when the method returns.
    dimension->GetDisplayPieces(&pieces);
    for (const auto& piece : pieces) {
        AI_WriteEntity(t, *piece);
        // Only dimension pieces get their heads written this way. They follow their own piece, so
        // they lie on top of its line.
        AI_WriteArrowheads(t, *piece);
    }
    // The number of pieces, whether or not each of them wrote something.
    return static_cast<int>(pieces.size());
}

// What the drawing view shows, flattened onto the sheet.
int WriteDrawingView(AiText& t, EntData& e) {
    auto* view = dynamic_cast<AuxViewClass*>(&e);
    if (view == nullptr)
        return 0;
    PageOwnedList contents;
    // The flattened contents go through AI_WriteEntity like model entities, so they may be of
    // different types.
    view->FlattenToList(&contents.list, true);
    for (EntData* shown : contents.Entities())
        if (shown != nullptr)
            AI_WriteEntity(t, *shown);
    return contents.list.GetCount();
}

// The answer is a count of what was written, and WriteHiddenLines relies on 0 meaning nothing. A
// type without a case is left out silently.
int AI_WriteEntity(AiText& t, EntData& e) {
    switch (e.Type()) {
        case ENT_LINE:
            return WriteLine(t, e);
        case ENT_CIRCLE:
        case ENT_CONIC:
        case ENT_SPLINE:
        case ENT_ELLIPSE:
        case ENT_ACURVE:
        case ENT_BSPL:
            return WriteCurve(t, e);
        case ENT_POLY:
            return WritePolygon(t, e);
        case ENT_TEXT:
            return AI_WriteText(t, e);
        case ENT_HATCH:
            return WriteHatch(t, e);
        case ENT_SOLID:
            return WriteBody(t, e, true);
        case ENT_ASURF:
            return WriteBody(t, e, false);
        case ENT_MESH:
            return AI_WriteFacets(t, e);
        case ENT_GROUP:
            return WriteGroup(t, e);
        case ENT_DIMENSION:
            return WriteDimension(t, e);
        case ENT_AUXVIEW:
            return WriteDrawingView(t, e);
        default:
            return 0;
    }
}

void Refuse(const std::string& text, const std::string& target) {
    PAGE_Refuse(text, target, DOC_Text(AI_TEXT_TITLE, "Illustrator export"));
}

}  // namespace

// An empty function brings back the screen's own resolution. The setting holds for later exports
// until it is replaced.
void AI_SetDpiSource(std::function<float()> source) {
    g_dpi = std::move(source);
}

bool AI_IsExported(const EntData& entity, int16_t scope) {
    return PAGE_IsDrawnKind(entity, scope, true);
}

// The view transformation comes first, then scale and offset, because the offsets are computed
// from view extents. The depth is dropped. Without a current view the world coordinates are scaled
// directly.
Pt3D AI_ToPage(const AiPage& page, const Pt3D& world) {
    Pt3D p = world;
    if (const DrawView* view = draw_CurrentView())
        view->WorldToViewPoints(&p, 1);
    return Pt3D(page.xScale * p.x + page.xOffset, page.yScale * p.y + page.yOffset, 0.0);
}

// Takes shares from 0 to 1 and writes their complements as cyan, magenta and yellow, with black
// always 0. White becomes 0 0 0 0. Lower-case "k" sets the fill, upper-case "K" the stroke.
std::string AI_ShadeLine(double red, double green, double blue, bool fill) {
    return " " + txt::Fixed(1.0 - red, 6) + " " + txt::Fixed(1.0 - green, 6) + " " +
           txt::Fixed(1.0 - blue, 6) + " 0 " + (fill ? "k" : "K");
}

std::string AI_ColorLine(const Color8& c, bool fill) {
    // Components run from 0 to 255: pure red (255, 0, 0) becomes cyan 0, magenta 1, yellow 1.
    const float cyan = (255.0f - c.red) / 255.0f, magenta = (255.0f - c.green) / 255.0f,
                yellow = (255.0f - c.blue) / 255.0f;
    return " " + txt::Fixed(cyan, 6) + " " + txt::Fixed(magenta, 6) + " " + txt::Fixed(yellow, 6) + " 0 " +
           (fill ? "k" : "K");
}

std::string AI_WidthLine(float weight) {
    // The sign selects the unit: a weight of 18 gives 18 / 36 = 0.5, and -0.5 gives 0.5 * 36 = 18.
    // Zero takes the second branch and stays 0.
    const double w = weight > 0.0f ? weight / 36.0 : std::abs(weight) * 36.0;
    return " " + txt::Fixed(w, 6) + " w";
}

// Brackets delimit a string in the file and the backslash escapes, so these three get a backslash
// in front: a(b) becomes a\(b\).
std::string AI_Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

std::string AI_ExportText(int16_t scope, double minX, double minY, double maxX, double maxY) {
    const DrawView* view = draw_CurrentView();
    // 72 points to the inch over pixels to the inch: at 96 DPI one pixel is 0.75 points. The
    // view's scales are multiplied in below.
    const double k = 72.0 / Dpi();
    AiPage page;
    if (view != nullptr) {
        page.xScale = k * view->XScale();
        page.yScale = k * view->YScale();
    }
    // Moves the lower left corner of the extents to the page origin. With a scale of 2 and minX 10
    // the offset is -20, so a view x of 15 lands at 10.
    page.xOffset = -page.xScale * minX;
    page.yOffset = -page.yScale * minY;
    // Extents turned inside out give a width of 0 and not a negative one. From 10 to 50 at scale 2
    // the width is 80.
    page.width = std::max(0.0, (maxX - minX) * page.xScale);
    page.height = std::max(0.0, (maxY - minY) * page.yScale);
    AiText t(page);
    const std::vector<int16_t> layers = VisibleLayers();
    Header(t, static_cast<int>(layers.size()));
    // Gathered before writing starts, so the progress total is known and the scope test runs once
    // for each entity.
    std::vector<EntData*> taken;
    if (ModelList != nullptr)
        for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
            if (EntData* entity = e->GetEntity(); entity != nullptr && AI_IsExported(*entity, scope))
                taken.push_back(entity);
    if (!taken.empty()) {
        // The progress counts the entities written (solids and views are the
        // long ones); it closes on every way out.
        const std::string busy = DOC_Text(AI_TEXT_PROGRESS, "Writing the Illustrator file...");
        // One more than the entities, so the count never reaches the total while writing goes on:
        // 3 entities count up to 3 of 4.
        const int32_t total = static_cast<int32_t>(taken.size()) + 1;
        int32_t done = 0;
        ui_SpinBusy(1, busy.c_str(), total, 100, done);
        struct CloseProgress {
            ~CloseProgress() { ui_EndProgress(1); }
        } closeProgress;
        // The model is gone through once for each layer, which groups the entities by layer and
        // keeps their model order inside it. Entities on a layer that is not visible match no
        // block and are not written.
        for (const int16_t id : layers) {
            const LayerItem* item = CurrentLayerTable->GetItem(id);
            const char* name = item != nullptr ? item->Name() : nullptr;
            t.Line("%AI5_BeginLayer");
            t.Line("1 1 1 1 0 0 0 79 128 255 Lb");
            // A layer without a name is written as an empty string. As with texts, the cut comes
            // before the escaping.
            t.Line("(" + AI_Escape(name != nullptr ? std::string(name).substr(0, 255) : std::string()) +
                   ") Ln");
            for (EntData* entity : taken)
                if (entity->GetLayer() == id) {
                    AI_WriteEntity(t, *entity);
                    ui_SpinBusy(1, busy.c_str(), total, 100, ++done);
                }
            t.Line("LB");
            t.Line("%AI5_EndLayer--");
        }
    }
    Trailer(t);
    // The builder is about to go out of scope, so its text is moved out; a large drawing is not
    // copied.
    return std::move(t.Text());
}

int16_t AI_ExportFile(const FileSpec& spec, int16_t scope) {
    const std::string target = spec.FullPath();
    // Tested first because the extents below are measured in the view and the page scale is taken
    // from it.
    if (draw_CurrentView() == nullptr) {
        Refuse(DOC_Text(AI_TEXT_NO_WINDOW, "There is no drawing window to write to the Illustrator file:"),
               target);
        return 0;
    }
    double minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
    // The depth range is filled in only because the call asks for it; the page uses x and y.
    entlist_GetExtents(EXTENTS_VIEW, &minX, &minY, &minZ, &maxX, &maxY, &maxZ, 0);
    const std::string text = AI_ExportText(scope, minX, minY, maxX, maxY);
    // An empty name stops here before the disk is touched. It gets the same message as a failed
    // write.
    if (spec.name.empty() || !FILE_WriteReplacing(target, text)) {
        Refuse(DOC_Text(AI_TEXT_CANNOT_WRITE, "The Illustrator file cannot be written:"), target);
        return 0;
    }
    return 1;
}
