// The EPS page: header, prologue, the primitives' operators and the export
// entry that redraws the active window into them.
#include "modeling/files/eps/eps_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/txt_cnum.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/display/gl/drawview.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/eps/eps_texts.h"
#include "modeling/files/page_export.h"
#include "platform/filesys/tempbeside.h"

namespace {

// The page being written: its text so far and the widened view-space box
// whose lower-left corner is the page origin.
struct EpsPage {
    std::string text;
    EpsViewBox box;
};
// EPS_ExportWith opens this before the redraw and resets it before the file is written; in
// between, the primitives append to its text. It is file-wide because the drawing code calls the
// primitives without passing a page along.
std::optional<EpsPage> g_page;

// The 40 pattern cells, 8 rows of 8 bits each, most significant bit leftmost.
constexpr const char* kPatterns[EPS_PATTERN_COUNT] = {
    "0000000000000000", "ffffffffffffffff", "ddff77ffddff77ff", "dd77dd77dd77dd77", "aa55aa55aa55aa55",
    "55ff55ff55ff55ff", "aaaaaaaaaaaaaaaa", "eeddbb77eeddbb77", "8080808080808080", "b130031bd8c00c8d",
    "8010022001084004", "ff888888ff888888", "ff808080ff080808", "8000000000000000", "8040200002040800",
    "8244394482010101", "f87422478f172271", "55a0404055050404", "2050888888880502", "bf00bfbfb0b0b0b0",
    "0000000000000000", "8000080080000800", "8800220088002200", "8822882288228822", "aa00aa00aa00aa00",
    "ff00ff00ff00ff00", "1122448811224488", "ff000000ff000000", "0102040810204080", "aa00800088008000",
    "ff80808080808080", "081c22c180010204", "881422418800aa00", "40a00000040a0000", "038448300c020101",
    "8080413e080814e3", "102054aaff020408", "77898f8f7798f8f8", "0008142a552a1408", "0000000000000000",
};

// The halftone procedures behind the pattern fills. setuserscreen takes a
// cell size in user space, a screen angle and a spot function and installs a
// screen whose cells have that size on the device, mirroring the spot
// function when the current matrix flips. setpattern takes a pattern string,
// its side in bits, its bytes per row and a cell size; its spot function
// answers 1 on a set bit, and the grey is the share of clear bits.
constexpr const char* kProcedures[] = {
    "/setuserscreendict 22 dict def",
    "setuserscreendict begin",
    " /tempctm matrix def",
    " /temprot matrix def",
    " /tempscale matrix def",
    " /resmatrix matrix def",
    " /concatprocs {",
    "  /second exch cvlit def /first exch cvlit def",
    "  /joined first length second length add array def",
    "  joined 0 first putinterval joined first length second putinterval",
    "  joined cvx",
    " } def",
    " /findresolution {",
    "  72 0 resmatrix defaultmatrix dtransform",
    "  /yres exch def /xres exch def",
    "  xres dup mul yres dup mul add sqrt",
    " } def",
    "end",
    "/setuserscreen {",
    " setuserscreendict begin",
    "  /spotfunction exch def /screenangle exch def /cellsize exch def",
    "  /m tempctm currentmatrix def",
    "  /rm screenangle temprot rotate def",
    "  /sm cellsize dup tempscale scale def",
    "  sm rm m m concatmatrix m concatmatrix pop",
    "  1 0 m dtransform /y1 exch def /x1 exch def",
    "  /veclength x1 dup mul y1 dup mul add sqrt def",
    "  /frequency findresolution veclength div def",
    "  /newscreenangle y1 x1 atan def",
    "  m 2 get m 1 get mul m 0 get m 3 get mul sub 0 gt",
    "  { { exch neg exch } /spotfunction load concatprocs /spotfunction exch def } if",
    "  frequency newscreenangle /spotfunction load setscreen",
    " end",
    "} def",
    "/setpatterndict 18 dict def",
    "setpatterndict begin",
    " /bitison {",
    "  /ybit exch def /xbit exch def",
    "  /byteof pattern ybit bytesperrow mul xbit 8 idiv add get def",
    "  /maskof 1 7 xbit 8 mod sub bitshift def",
    "  byteof maskof and 0 ne",
    " } def",
    "end",
    "/bitpatternspotfunction {",
    " setpatterndict begin",
    "  /yspot exch def /xspot exch def",
    "  /xindex xspot 1 add 2 div bitsperside mul cvi bitsperside 1 sub min 0 max def",
    "  /yindex yspot 1 add 2 div bitsperside mul cvi bitsperside 1 sub min 0 max def",
    "  xindex yindex bitison",
    "  { /onbits onbits 1 add def 1 } { /offbits offbits 1 add def 0 } ifelse",
    " end",
    "} def",
    "/setpattern {",
    " setpatterndict begin",
    "  /cellsz exch def /bytesperrow exch def /bitsperside exch def /pattern exch def",
    "  /onbits 0 def /offbits 0 def",
    "  cellsz 0 /bitpatternspotfunction load setuserscreen",
    "  {} settransfer",
    "  onbits offbits add 0 eq { 0.5 } { offbits offbits onbits add div } ifelse setgray",
    " end",
    "} def",
};

// Ends lines with a bare line feed on every platform, since the text is later written as it
// stands.
void Line(std::string* out, const std::string& text) {
    out->append(text);
    out->push_back('\n');
}

// Coordinates, sizes and angles go out with six decimals; Colour makes do with three.
std::string F(double value) {
    return txt::Fixed(value, 6);
}

// Scales the 0..255 channels to the 0..1 that setrgbcolor expects: 255 gives 1.000 and 51 gives
// 0.200.
std::string Colour(const Color8& c) {
    return txt::Fixed(c.red / 255.0, 3) + " " + txt::Fixed(c.green / 255.0, 3) + " " +
           txt::Fixed(c.blue / 255.0, 3) + " setrgbcolor";
}

// View space to page points through the one mapping of every primitive.
void ToPage(const DrawView& view, double vx, double vy, double* px, double* py) {
    *px = (vx - g_page->box.minX) * view.XScale();
    *py = (vy - g_page->box.minY) * view.YScale();
}

// With a box minimum x of 10 and an x scale of 2, view x 15 lands at page x (15 - 10) * 2 = 10.
// ToPage reads g_page without a test, so a page must be open here; the primitives make sure of it
// through Target.
std::string PagePoint(const DrawView& view, double vx, double vy, const char* op) {
    double px = 0.0, py = 0.0;
    ToPage(view, vx, vy, &px, &py);
    return " " + F(px) + " " + F(py) + " " + op;
}

// A new path through world points taken into view space one at a time.
void WorldPath(const DrawView& view, int count, const Pt3D* worldPoints, std::string* out) {
    // Drops whatever path was current, so that points of an earlier primitive cannot join this
    // one.
    Line(out, "newpath");
    for (int i = 0; i < count; ++i) {
        // WorldToViewPoints converts in place, so it works on a copy and leaves the caller's
        // points alone. The z it yields is not used.
        Pt3D p = worldPoints[i];
        view.WorldToViewPoints(&p, 1);
        Line(out, PagePoint(view, p.x, p.y, i == 0 ? "moveto" : "lineto"));
    }
}

// The path primitives call this last, after their operators are in the page. Their early returns
// skip it, so a call that wrote nothing leaves DrawHandled as it was.
void Handled() {
    if (globals != nullptr)
        globals->DrawHandled = 1;
}

// The open page and the current view, or null when a primitive has nothing to write to.
DrawView* Target() {
    // A non-null answer also means that g_page holds a value, so callers may then use it without a
    // further test.
    return g_page.has_value() ? draw_CurrentView() : nullptr;
}

// The lower-left corner is written as 0 0 because ToPage subtracts the box minimum from every
// point. A box from -10 to 110 at a scale of 1.5 gives a width of 120 * 1.5 = 180 points.
std::string Header(const EpsViewBox& box, double xScale, double yScale) {
    const double width = (box.maxX - box.minX) * xScale;
    const double height = (box.maxY - box.minY) * yScale;
    std::string out;
    Line(&out, "%!PS-Adobe-3.0 EPSF-3.0");
    // The exact size stands here beside the rounded integer box: a width of 180.25 stays
    // 180.250000 here and becomes 181 below.
    Line(&out, "%%HiResBoundingBox:  " + F(0.0) + " " + F(0.0) + " " + F(width) + " " + F(height));
    // The integer box holds the whole drawing: its upper corner rounds up.
    Line(&out, "%%BoundingBox:  0 0 " + std::to_string(static_cast<long>(std::ceil(width))) + " " +
                   std::to_string(static_cast<long>(std::ceil(height))));
    Line(&out, "%%Pages: 0");
    Line(&out, "%%Creator: " + DOC_Text(EPS_TEXT_PRODUCT, "Torvex"));
    Line(&out, "%%Title: untitled");
    Line(&out, "%%CreationDate: " + PAGE_CreationDate());
    // Closes the header; the structuring comments that describe the document have to come before
    // it.
    Line(&out, "%%EndComments");
    Line(&out, "");
    Line(&out, "%%Begin Prolog");
    Line(&out, "%%End Prolog");
    Line(&out, "");
    Line(&out, "%%Page: one 1");
    Line(&out, "");
    return out;
}

// Gives each failure message of the export the same title.
void Refuse(const std::string& text, const std::string& target) {
    PAGE_Refuse(text, target, DOC_Text(EPS_TEXT_TITLE, "EPS export"));
}

}  // namespace

void EPS_WritePrologue(std::string* out) {
    for (const char* line : kProcedures)
        Line(out, line);
    // Each definition binds a name to an 8-byte hex string, one byte per pattern row.
    // EPS_FillPolygon refers to it by the same number, so the table order is part of the output.
    for (int i = 0; i < EPS_PATTERN_COUNT; ++i) {
        std::string name = "/pat" + std::to_string(i);
        // Pads to seven characters so that the strings line up: "/pat0" gets two blanks and
        // "/pat39" gets one.
        name.resize(std::max<std::size_t>(name.size(), 7), ' ');
        Line(out, name + "<" + kPatterns[i] + "> def");
    }
    Line(out, "");
}

bool EPS_Capturing() {
    return g_page.has_value();
}

// The path is not closed, so a closed outline must repeat its first point at the end. A single
// point passes the test but yields a lone moveto, which paints nothing.
void EPS_PolyLine(int count, const Pt3D* worldPoints) {
    DrawView* view = Target();
    if (view == nullptr || count < 1 || worldPoints == nullptr)
        return;
    std::string& out = g_page->text;
    WorldPath(*view, count, worldPoints, &out);
    // Width and grey are set for each line because the PostScript graphics state persists: without
    // them the line would take the colour or pattern of the fill before it.
    Line(&out, "0.25 setlinewidth");
    Line(&out, "0 setgray");
    Line(&out, "stroke");
    Handled();
}

// The centre goes through view space like any other point, while the radius is measured as a
// distance on the screen between two world points that lie one radius apart.
void EPS_Arc(const EpsArcRecord& arc) {
    DrawView* view = Target();
    if (view == nullptr)
        return;
    // The radius in pixels, which are page points under the page mapping.
    int16_t h0 = 0, v0 = 0, h1 = 0, v1 = 0;
    view->WorldToScreen(Pt3D(0, 0, 0), &h0, &v0);
    view->WorldToScreen(Pt3D(arc.radius, 0, 0), &h1, &v1);
    // When the world x axis points straight into the screen, both ends fall on the same pixel and
    // the radius would be 0. The world y axis is then measured instead.
    if (h0 == h1 && v0 == v1)
        view->WorldToScreen(Pt3D(0, arc.radius, 0), &h1, &v1);
    // The differences are taken in int, so two 16-bit coordinates cannot overflow. Ends at (100,
    // 80) and (103, 84) give a radius of 5.
    const double pixels = std::hypot(static_cast<double>(h1 - h0), static_cast<double>(v1 - v0));
    Pt3D centre(arc.x, arc.y, arc.z);
    view->WorldToViewPoints(&centre, 1);
    double px = 0.0, py = 0.0;
    ToPage(*view, centre.x, centre.y, &px, &py);
    std::string& out = g_page->text;
    // Needed before arc, which otherwise draws a straight line from the current point to the start
    // of the arc.
    Line(&out, "newpath");
    Line(&out, " " + F(px) + " " + F(py) + " " + F(pixels) + " " + F(arc.startAngle) + " " + F(arc.endAngle) +
                   " arc");
    Line(&out, "0.25 setlinewidth");
    Line(&out, "0 setgray");
    Line(&out, "stroke");
    Handled();
}

// The corners are already in view space and go straight to the page mapping, unlike the world
// points that EPS_PolyLine and EPS_FillPolygon take.
void EPS_FillTriangle(const Color8& color, float x1, float y1, float x2, float y2, float x3, float y3) {
    DrawView* view = Target();
    if (view == nullptr)
        return;
    std::string& out = g_page->text;
    Line(&out, "newpath");
    Line(&out, PagePoint(*view, x1, y1, "moveto"));
    Line(&out, PagePoint(*view, x2, y2, "lineto"));
    Line(&out, PagePoint(*view, x3, y3, "lineto"));
    Line(&out, "closepath");
    Line(&out, Colour(color));
    Line(&out, "fill stroke");
    Handled();
}

// Narrows the corners to float, so about seven significant digits survive.
void EPS_FillTriangleD(const Color8& color, double x1, double y1, double x2, double y2, double x3,
                       double y3) {
    EPS_FillTriangle(color, static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                     static_cast<float>(y2), static_cast<float>(x3), static_cast<float>(y3));
}

// For a pattern the operands of setpattern mean 8 bits a side, 1 byte per row and a cell of 72 /
// (300 / 32) = 7.68 units. The first two must match the 8-byte strings that EPS_WritePrologue
// defines.
void EPS_FillPolygon(const Color8& color, int pattern, int count, const Pt3D* worldPoints) {
    DrawView* view = Target();
    if (view == nullptr || count <= 2 || worldPoints == nullptr)
        return;
    std::string& out = g_page->text;
    WorldPath(*view, count, worldPoints, &out);
    Line(&out, "closepath");
    // An index beyond the table names no pattern: the colour fills instead.
    if (pattern == 1 || pattern < 0 || pattern >= EPS_PATTERN_COUNT)
        Line(&out, Colour(color));
    else
        Line(&out, "pat" + std::to_string(pattern) + " 8 1 72 300 32 div div setpattern");
    // The paint may be chosen after the path is built, because neither setrgbcolor nor setpattern
    // changes the current path.
    Line(&out, "fill");
    Handled();
}

// The font stays in force until the next call, so this has to come before the EPS_Text calls that
// use it. No view is needed, as the size is written as given and is not scaled.
void EPS_SetFont(const std::string& fontName, int16_t pointSize, uint8_t style) {
    if (!g_page.has_value())
        return;
    Line(&g_page->text, "/" + EPS_FontName(fontName, style) + " findfont " + std::to_string(pointSize) +
                            " scalefont setfont");
}

void EPS_Text(const Color8& color, int16_t x, int16_t y, const std::string& text) {
    DrawView* view = Target();
    if (view == nullptr)
        return;
    // Text arrives in screen pixels, so it is first taken back to view space and then through the
    // same mapping as the geometry.
    const Pt3D at = view->ScreenToViewD(x, y);
    double px = 0.0, py = 0.0;
    ToPage(*view, at.x, at.y, &px, &py);
    std::string& out = g_page->text;
    // The start point is rounded to whole points: 12.6 becomes 13.
    Line(&out, std::to_string(std::lround(px)) + " " + std::to_string(std::lround(py)) + " moveto");
    Line(&out, Colour(color));
    Line(&out, EPS_String(text) + " show");
}

// "Times New Roman" with style 3 gives Times-BoldItalic, and "Arial" with style 1 gives
// Helvetica-Bold. Style bits above the lowest two are ignored.
std::string EPS_FontName(const std::string& fontName, uint8_t style) {
    struct Family {
        const char* plain;
        const char* bold;
        const char* italic;
        const char* boldItalic;
    };
    static constexpr Family kTimes = {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"};
    static constexpr Family kHelvetica = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
                                          "Helvetica-BoldOblique"};
    static constexpr Family kCourier = {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"};
    static constexpr Family kSymbol = {"Symbol", "Symbol-Bold", "Symbol-Oblique", "Symbol-BoldOblique"};
    auto has = [&](const char* part) { return fontName.find(part) != std::string::npos; };
    // The search is case-sensitive and the first match wins, so the order of the tests matters for
    // a name holding two of the words. "courier" in lower case matches nothing and falls to
    // Helvetica.
    const Family& f = has("Times")                       ? kTimes
                      : has("Helvetica") || has("Arial") ? kHelvetica
                      : has("Courier")                   ? kCourier
                      : has("Symbol")                    ? kSymbol
                                                         : kHelvetica;
    const bool bold = (style & 1) != 0;
    const bool italic = (style & 2) != 0;
    return bold && italic ? f.boldItalic : bold ? f.bold : italic ? f.italic : f.plain;
}

std::string EPS_String(const std::string& text) {
    std::string out = "(";
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative and pass the test for
        // control bytes below. As unsigned it is copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20 || byte == 0x7F) {
            // Three octal digits are written even for small values, so that a digit following in
            // the text is not taken into the escape: a tab becomes \011. With the terminator that
            // is 5 of the 8 characters.
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            out.append(octal);
        } else {
            out.push_back(c);
        }
    }
    out.push_back(')');
    return out;
}

int16_t EPS_ExportWith(const FileSpec& spec, const EpsViewBox& box, const std::function<void()>& redraw) {
    const std::string target = spec.FullPath();
    const DrawView* view = draw_CurrentView();
    // Tested before the page is opened, so this refusal leaves no state behind.
    if (view == nullptr || globals == nullptr) {
        Refuse(DOC_Text(EPS_TEXT_NO_WINDOW, "There is no drawing window to write to the EPS file:"), target);
        return 0;
    }
    // The box widened by a tenth of its size on each side; an empty drawing
    // takes the view's window.
    EpsViewBox wide = box;
    // Written as a negated "greater than" so that a NaN bound also counts as empty. One flat
    // direction is enough: a lone horizontal line takes the view's window too.
    if (!(wide.maxX > wide.minX) || !(wide.maxY > wide.minY)) {
        // The window is used as it is, without the margin that a drawing's box gets.
        wide = EpsViewBox{view->ViewMin().x, view->ViewMin().y, view->ViewMax().x, view->ViewMax().y};
    } else {
        // A box from 0 to 200 becomes -20 to 220. Both margins are worked out from the original
        // box before it is replaced.
        const double dx = (wide.maxX - wide.minX) * 0.1;
        const double dy = (wide.maxY - wide.minY) * 0.1;
        wide = EpsViewBox{wide.minX - dx, wide.minY - dy, wide.maxX + dx, wide.maxY + dy};
    }
    // The box must be final here, because the header states the page size before any drawing
    // arrives and ToPage uses the same box for each point. From this line on the primitives write.
    g_page = EpsPage{Header(wide, view->XScale(), view->YScale()), wide};
    EPS_WritePrologue(&g_page->text);
    // Corners sharper than about 29 degrees are then cut off instead of running out into long
    // spikes.
    Line(&g_page->text, "4 setmiterlimit");
    // Kept so that the flag returns to its earlier value after the redraw and not simply to 0.
    const uint8_t kept = globals->PostScriptOutput;
    globals->PostScriptOutput = 1;
    if (redraw)
        redraw();
    globals->PostScriptOutput = kept;
    Line(&g_page->text, "showpage");
    Line(&g_page->text, "%%EOF");
    // The page is closed before the file is written and before a failure is reported, so a redraw
    // set off by the message cannot append to it.
    const std::string bytes = std::move(g_page->text);
    g_page.reset();
    // An empty name is caught here, after the redraw; the test comes first so that no write is
    // tried for it.
    if (spec.name.empty() || !FILE_WriteReplacing(target, bytes)) {
        Refuse(DOC_Text(EPS_TEXT_CANNOT_WRITE, "The EPS file cannot be written:"), target);
        return 0;
    }
    return 1;
}

// Without a current view the box stays all zero, which EPS_ExportWith treats as an empty drawing.
// The z extents are asked for because the call returns them, but the page has no use for them.
int16_t EPS_ExportFile(const FileSpec& spec) {
    EpsViewBox box;
    double minZ = 0.0, maxZ = 0.0;
    if (gCurView != nullptr)
        entlist_GetExtents(EXTENTS_VIEW, &box.minX, &box.minY, &minZ, &box.maxX, &box.maxY, &maxZ, 0);
    // The view is tested again when the redraw runs. Without render options the redraw uses mode
    // 1.
    return EPS_ExportWith(spec, box, [] {
        if (gCurView != nullptr)
            view_Redraw(gCurView, gRenderOptions != nullptr ? gRenderOptions->staticMode : 1, 0, 0, nullptr);
    });
}
