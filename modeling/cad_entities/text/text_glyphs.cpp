// Glyph slots, their walk, drawing and measure, and the text's outline cache
// (see text_glyphs.h and TextClass::Tessellate).
#include "modeling/cad_entities/text/text_glyphs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "modeling/appstate/appstate.h"
#include "modeling/cad_entities/text/stroke_font.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/text/text_layout.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/view/view.h"
#include "modeling/math/xform_build.h"
#include "modeling/win2d/win2d_shapes.h"

namespace {

// Allowed difference on each axis separately, not a distance.
constexpr double kSameTolerance = 1e-6;

Pt3D ToPt(const DPt3D& p) {
    return Pt3D(p.x, p.y, p.z);
}

Pt3D Mid(const Pt3D& a, const Pt3D& b) {
    return (a + b) * 0.5;
}

bool Same(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) <= kSameTolerance && std::fabs(a.y - b.y) <= kSameTolerance &&
           std::fabs(a.z - b.z) <= kSameTolerance;
}

// Code 176 shares the glyph of code 161, and a code without a glyph takes that of the space.
// Callers still check for null, as the space itself may be absent.
const StrokeGlyph* StrokeGlyphOf(unsigned char code) {
    if (code == 176)
        code = 161;
    const StrokeGlyph* glyph = plotter_Glyph(code);
    return glyph != nullptr ? glyph : plotter_Glyph(' ');
}

Pt3D Unit(const Pt3D& v) {
    Pt3D u = v;
    return u.Normalize() ? u : v;
}

bool Printing() {
    return app_State() != nullptr && app_State()->Printing != 0;
}

}  // namespace

// Gives one slot per byte of the text. Only stroke glyphs get their contours sized here; other
// slots stay empty until text_GetOutlines fills them.
std::vector<GlyphSlot> glyph_AllocSlots(const std::string& text, bool strokeFont) {
    std::vector<GlyphSlot> cache(text.size());
    if (!strokeFont)
        return cache;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const StrokeGlyph* glyph = StrokeGlyphOf(static_cast<unsigned char>(text[i]));
        if (glyph != nullptr)
            cache[i].contours.resize(glyph->strokes.size());
    }
    return cache;
}

void glyph_TransformSlots(const Matrix3D& matrix, int count, std::vector<GlyphSlot>& cache, int first) {
    // The range is clipped to the cache at both ends: first -2 with count 5 touches slots 0 to 2.
    for (int s = std::max(first, 0); s < first + count && s < static_cast<int>(cache.size()); ++s)
        for (GlyphContour& c : cache[static_cast<std::size_t>(s)].contours)
            if (!c.points.empty())
                DPt3D_TransformArray(static_cast<int>(c.points.size()), c.points.data(), matrix);
}

// slotMode -1 puts character i into slot i, -2 into slot first + i, and any other value names one
// slot for every character, where each replaces the one before. PlaceOnCurve uses the last form
// with a single character.
void glyph_CopyStrokeGlyphs(const std::string& text, std::vector<GlyphSlot>& cache, int slotMode, int first) {
    double advance = 0.0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int index =
            slotMode == -1 ? static_cast<int>(i) : (slotMode == -2 ? first + static_cast<int>(i) : slotMode);
        const StrokeGlyph* glyph = StrokeGlyphOf(static_cast<unsigned char>(text[i]));
        const double a = text_StrokeAdvance(static_cast<unsigned char>(text[i]));
        if (index < 0 || index >= static_cast<int>(cache.size())) {
            // A character without a slot still takes up its width, so those after it keep their
            // places.
            advance += a;
            continue;
        }
        GlyphSlot& slot = cache[static_cast<std::size_t>(index)];
        slot.contours.assign(glyph != nullptr ? glyph->strokes.size() : 0, GlyphContour());
        // Advances are summed as fractions of GLYPH_UNITS: after two characters of 0.5 each, the
        // third is shifted by one full GLYPH_UNITS.
        const float dx = static_cast<float>(advance * GLYPH_UNITS);
        for (std::size_t k = 0; k < slot.contours.size(); ++k) {
            const StrokePath& stroke = glyph->strokes[k];
            GlyphContour& c = slot.contours[k];
            c.points.reserve(stroke.points.size());
            for (const DPt3D& p : stroke.points)
                c.points.emplace_back(p.x + dx, p.y, 0.0f);
            // The pens serve as on-curve flags. With fewer flags than points glyph_NextSegment
            // refuses the contour.
            c.onCurve = stroke.pens;
            c.count = static_cast<int>(c.points.size());
            c.hole = 0;
        }
        advance += a;
    }
}

// Finds where the curve controlled by point i starts: the point before it, wrapping from 0 to the
// last, or the midpoint between the two when that one is off the curve as well.
Pt3D glyph_PreviousOnCurve(const GlyphContour& contour, int i) {
    const int n = contour.count;
    const int prev = i == 0 ? n - 1 : i - 1;
    const Pt3D p = ToPt(contour.points[static_cast<std::size_t>(prev)]);
    if (contour.onCurve[static_cast<std::size_t>(prev)] != 0)
        return p;
    return Mid(p, ToPt(contour.points[static_cast<std::size_t>(i)]));
}

// Reads the on-curve flags of point i and the two after it, wrapping at the end. Between two
// off-curve points an on-curve point is implied at their midpoint. Flags on, off, off, on give a
// curve from p0 by p1 to the midpoint of p1 and p2, a curve from there by p2 to p3, and the line
// from p3 back to p0.
int glyph_NextSegment(const GlyphContour& contour, int i, GlyphSegment* segment, int* advance) {
    const int n = contour.count;
    // The arrays are checked against count because the lambdas below index them without a check.
    if (n <= 1 || i < 0 || i >= n || segment == nullptr || static_cast<int>(contour.points.size()) < n ||
        static_cast<int>(contour.onCurve.size()) < n)
        return 0;
    const int j = (i + 1) % n;
    const int k = (i + 2) % n;
    const auto on = [&](int m) { return contour.onCurve[static_cast<std::size_t>(m)] != 0; };
    const auto at = [&](int m) { return ToPt(contour.points[static_cast<std::size_t>(m)]); };
    // The step is 2 only when the segment ends on the real point k. Where it ends on an implied
    // midpoint, the next call must start at the control point j to find that midpoint again.
    int step = 1;
    if (on(i) && on(j)) {
        *segment = {1, at(i), Pt3D(), at(j)};
    } else if (on(i) && !on(j) && on(k)) {
        *segment = {2, at(i), at(j), at(k)};
        step = 2;
    } else if (!on(i) && !on(j) && on(k)) {
        *segment = {2, Mid(at(i), at(j)), at(j), at(k)};
        step = 2;
    } else if (on(i) && !on(j) && !on(k)) {
        *segment = {2, at(i), at(j), Mid(at(j), at(k))};
    } else if (!on(i) && !on(j) && !on(k)) {
        *segment = {2, Mid(at(i), at(j)), at(j), Mid(at(j), at(k))};
    } else {  // off, on
        *segment = {2, glyph_PreviousOnCurve(contour, i), at(i), at(j)};
    }
    if (advance != nullptr)
        *advance = step;
    // The result is 1 for a line and 2 for a quadratic curve; 0 is left to mean that there is no
    // segment.
    return segment->kind;
}

void glyph_QuadraticPoints(const Pt3D& a, const Pt3D& b, const Pt3D& c, int n, std::vector<Pt3D>* out) {
    for (int m = 0; m < n; ++m) {
        const double t = static_cast<double>(m) / (n - 1);
        out->push_back(a * ((1 - t) * (1 - t)) + b * (2 * t * (1 - t)) + c * (t * t));
    }
}

std::vector<GlyphSegment> glyph_WalkSegments(const GlyphContour& contour, int kind) {
    std::vector<GlyphSegment> segments;
    const int n = contour.count;
    GlyphSegment segment;
    Pt3D first;
    int i = 0;
    int advance = 1;
    // Each segment moves the index on by at least one, so a contour of n
    // points is walked in at most n segments, whatever its points hold.
    for (int steps = 0; steps < n; ++steps) {
        // An open stroke ends at its last point: no segment back to its first.
        if (kind == GLYPH_OUTLINED && i >= n - 1)
            break;
        if (glyph_NextSegment(contour, i, &segment, &advance) == 0)
            break;
        // The start is taken from the segment, not from point 0, because a contour beginning off
        // the curve starts at a midpoint or at the point before.
        if (steps == 0)
            first = segment.start;
        segments.push_back(segment);
        i += advance;
        // Back at the start the contour is closed; going on would add segments already covered,
        // for example when the last point repeats the first.
        if (Same(segment.end, first))
            break;
    }
    return segments;
}

std::vector<Pt3D> glyph_WalkContour(const GlyphContour& contour, int kind) {
    std::vector<Pt3D> points;
    // Curves are divided more finely for printing, so walked points depend on the print state, and
    // Walked has to keep track of it.
    const int quadraticPoints = Printing() ? 20 : 5;
    for (const GlyphSegment& segment : glyph_WalkSegments(contour, kind)) {
        if (segment.kind == 1) {
            points.push_back(segment.start);
            points.push_back(segment.end);
        } else {
            glyph_QuadraticPoints(segment.start, segment.control, segment.end, quadraticPoints, &points);
        }
    }
    // Each segment repeats the end of the one before: the points become one polyline.
    points.erase(
        std::unique(points.begin(), points.end(), [](const Pt3D& p, const Pt3D& q) { return Same(p, q); }),
        points.end());
    return points;
}

void glyph_DrawWalked(const std::vector<Pt3D>& points, bool hole, int kind, int mode, const LineFont* pen) {
    if (points.size() < 2)
        return;
    if (kind == GLYPH_FILLED && gCurView != nullptr) {
        std::vector<int16_t> xs(points.size()), ys(points.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            gCurView->WorldToScreen(points[i].x, points[i].y, points[i].z, &xs[i], &ys[i]);
        // The count is passed as a 16-bit number, hence the limit of 32767 points; the sign of
        // mode plays no part in the fill.
        win2d_FillPolygon(hole ? 20 : 1, static_cast<int16_t>(std::min<std::size_t>(points.size(), 32767)),
                          xs.data(), ys.data(), static_cast<int16_t>(std::abs(mode)));
    }
    // The polyline is drawn for filled contours too, over their fill. A pen selects the entity
    // services' routine, no pen the plain one.
    if (pen != nullptr)
        ent_Services().draw_PolyLine3D(points.data(), static_cast<int>(points.size()), *pen);
    else
        draw_PolyLine3D(static_cast<int>(points.size()), points.data(), nullptr, 2);
}

void glyph_DrawContour(const GlyphContour& contour, int kind, int mode, const LineFont* pen) {
    if (contour.count <= 0)
        return;
    glyph_DrawWalked(glyph_WalkContour(contour, kind), contour.hole != 0, kind, mode, pen);
}

void glyph_DrawSlots(const std::vector<GlyphSlot>& cache, int kind, int mode, const LineFont* pen) {
    // Contours are painted in stored order, so the fill of a hole covers what the contours before
    // it have painted.
    for (const GlyphSlot& slot : cache)
        for (const GlyphContour& c : slot.contours)
            glyph_DrawContour(c, kind, mode, pen);
}

// Measures along X and Y of whatever space the points are in, so the result is a glyph's width
// only while the glyph lies along X. A slot without points gives zero for all three values.
double glyph_Extent(const GlyphSlot& slot, double* ratio, double* left) {
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = -minX, maxY = -minX;
    bool any = false;
    for (const GlyphContour& c : slot.contours)
        for (int i = 0; i < c.count; ++i) {
            const DPt3D& p = c.points[static_cast<std::size_t>(i)];
            minX = std::min(minX, static_cast<double>(p.x));
            maxX = std::max(maxX, static_cast<double>(p.x));
            minY = std::min(minY, static_cast<double>(p.y));
            maxY = std::max(maxY, static_cast<double>(p.y));
            any = true;
        }
    if (!any) {
        if (ratio != nullptr)
            *ratio = 0.0;
        if (left != nullptr)
            *left = 0.0;
        return 0.0;
    }
    double width = std::fabs(maxX - minX);
    const double height = std::fabs(maxY - minY);
    // A glyph without any X extent, such as one vertical stroke, takes its height as width: at
    // height 7 the width is 7 and the ratio 1. Only a glyph shrunk to one point keeps width 0,
    // which the ratio guards against.
    if (width == 0.0)
        width = std::hypot(maxX - minX, maxY - minY);
    if (ratio != nullptr)
        *ratio = width > 0.0 ? height / width : 0.0;
    // The distance of the left edge from X = 0 has no sign: edges at -0.2 and at 0.2 both give
    // 0.2.
    if (left != nullptr)
        *left = std::fabs(minX);
    return width;
}

// ---- the text's cache ---------------------------------------------------------------

void TextClass::Tessellate(int /*kind*/, double /*a*/, double /*b*/) {
    TessellateOutlines();
    // The walked points of every contour are kept with the outlines once
    // made, so that a redraw only hands them on.
    ForgetWalked();
    walkKind_ = !IsStrokeFont() && IsTrueTypeFont() ? GLYPH_FILLED : GLYPH_OUTLINED;
}

// Fills its cache on first use and again whenever printing starts or ends, as the number of points
// per curve differs. The returned reference shows the new content after such a refill, so it
// should not be held across one.
const std::vector<TextClass::WalkedContour>& TextClass::Walked() const {
    const int8_t now = Printing() ? 1 : 0;
    if (walkedFor_ == now)
        return walked_;
    walked_.clear();
    for (const GlyphSlot& slot : glyphs_)
        for (const GlyphContour& c : slot.contours)
            if (c.count > 0)
                walked_.push_back({glyph_WalkContour(c, walkKind_), c.hole, walkKind_});
    walkedFor_ = now;
    return walked_;
}

// Leaves the cache untouched for a horizontal text drawn with the system font, which needs no
// outlines; ModelGlyphs changes the kind to get past this test.
void TextClass::TessellateOutlines() {
    if (Kind() == TEXT_HORIZONTAL && IsSystemFontDrawn() && !IsStrokeFont())
        return;
    const std::string text = Text();
    // The cache only grows here. A shorter text keeps the surplus slots unless FreeGlyphs is
    // called first.
    if (glyphs_.size() < text.size())
        glyphs_ = glyph_AllocSlots(text, IsStrokeFont());
    if (Kind() == TEXT_ALONG_CURVE) {
        // Without a parent curve the slots stay as they are, since there is nothing to place the
        // characters on.
        if (CurveClass* curve = ParentCurve())
            PlaceOnCurve(*curve);
        return;
    }
    if (!HasPoints())
        return;
    // The whole string is first laid out as one line, break characters included; the lines are
    // separated afterwards.
    BuildOutlines(text.c_str(), RefPts(0), 0);
    if (text_HasLineBreak(text))
        ArrangeOutlineLines();
}

// Fills one slot per byte from firstSlot on and moves the glyphs into model space. It fails only
// for a negative slot; a null string counts as empty.
bool TextClass::BuildOutlines(const char* string, const Pt3D& definitionPoint, int firstSlot) {
    const std::string text = string != nullptr ? string : "";
    if (firstSlot < 0)
        return false;
    // Resizing has to come before glyphs_.data() is taken below, as it may move the slots.
    if (glyphs_.size() < static_cast<std::size_t>(firstSlot) + text.size())
        glyphs_.resize(static_cast<std::size_t>(firstSlot) + text.size());
    bool stroke = IsStrokeFont();
    if (!stroke) {
        // Outlines come in the text's style, else plain, else from the stroke
        // font; the text's own font and style never change for it.
        TextFontSpec font = Font();
        bool got = text_GetOutlines(text.c_str(), font, glyphs_.data() + firstSlot, -1);
        if (!got && font.GetStyle() != 0) {
            font.SetStyle(0);
            got = text_GetOutlines(text.c_str(), font, glyphs_.data() + firstSlot, -1);
        }
        if (!got)
            stroke = true;
    }
    if (stroke) {
        const std::vector<GlyphSlot> fresh = glyph_AllocSlots(text, true);
        for (std::size_t i = 0; i < fresh.size(); ++i)
            glyphs_[static_cast<std::size_t>(firstSlot) + i] = fresh[i];
        // Mode -2 matches character i to slot firstSlot + i, the same slots the transform at the
        // end covers.
        glyph_CopyStrokeGlyphs(text, glyphs_, -2, firstSlot);
    }

    // Glyph space to model space: the width factor stretches along the glyphs'
    // own X (the writing direction), then the angle turns about glyph Z, the
    // height scales, the frame orients (X onto xAxis, Y onto yAxis, Z onto the
    // normal) and the def point places.
    Matrix3D m;
    m.SetIdentity();
    // The length of xAxis carries the width factor: a length of 1.5 makes the glyphs half as wide
    // again. It is applied here alone, because the frame below uses the axis at unit length.
    const double factor = block_.xAxis.Length();
    if (std::fabs(factor - 1.0) > 0.0001 && factor > 0.0)
        m.Scale(factor, 1.0, 1.0);
    if (Font().GetAngle() != 0.0f) {
        Matrix3D turn;
        Matrix3D_RotationAboutAxis(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Font().GetAngle(), &turn);
        // The new matrix stands on the right, so it acts after what m already holds. Turning
        // before stretching would skew the glyphs.
        m = Matrix3D_Multiply(m, turn);
    }
    const double s = Height() / GLYPH_UNITS;
    m.ScaleUniform(s);
    const Pt3D x = Unit(block_.xAxis);
    const Pt3D y = Unit(block_.yAxis);
    const Pt3D z = Unit(block_.normal);
    const double r0[4] = {x.x, x.y, x.z, 0};
    const double r1[4] = {y.x, y.y, y.z, 0};
    const double r2[4] = {z.x, z.y, z.z, 0};
    Pt3D at = definitionPoint;
    // The def point of a box is its top corner, while glyphs stand on their baseline, so the first
    // line is lowered by one text height.
    if (Kind() == TEXT_BOX)
        at = at - y * Height();
    const double r3[4] = {at.x, at.y, at.z, 1};
    m = Matrix3D_Multiply(m, Matrix3D(r0, r1, r2, r3));
    glyph_TransformSlots(m, static_cast<int>(text.size()), glyphs_, firstSlot);
    return true;
}

// Returns the shift that brings the start of a line back onto the line through the def point along
// yAxis, or zero when there is nothing to measure.
Pt3D TextClass::LineStartOffset(int slot) const {
    if (!HasPoints())
        return Pt3D();
    const Pt3D o = RefPts(0);
    const Pt3D e = Unit(block_.yAxis);
    int k = 0;
    const int last = static_cast<int>(glyphs_.size()) - 1;
    int s = slot;
    // Leading slots without points, such as spaces, are skipped and counted in k; the search ends
    // at the last slot even if that one is empty.
    for (; s < last; ++s, ++k) {
        bool hasPoints = false;
        for (const GlyphContour& c : glyphs_[static_cast<std::size_t>(s)].contours)
            hasPoints = hasPoints || c.count > 0;
        if (hasPoints)
            break;
    }
    if (s < 0 || s > last)
        return Pt3D();
    Pt3D v;
    double best = 100000.0;
    for (const GlyphContour& c : glyphs_[static_cast<std::size_t>(s)].contours)
        for (int i = 0; i < c.count; ++i) {
            const Pt3D p = ToPt(c.points[static_cast<std::size_t>(i)]);
            // The foot is the point's projection onto that line, so the shift runs at right angles
            // to yAxis and does not alter the line spacing.
            const Pt3D foot = o + e * ((p - o) * e);
            const double d = (foot - p).Length();
            if (d < best) {
                best = d;
                v = foot - p;
            }
        }
    // Each leading blank keeps an indent of 0.7 text heights. With height 2, two blanks and a gap
    // of 10, the indent is 2.8 and the line moves by 7.2.
    if (k > 0) {
        const double keep = 0.7 * Height() * k;
        const double len = v.Length();
        if (len > 0.0)
            v = v - v * (keep / len);
    }
    return v;
}

// Breaks are handled from front to back, and each one moves all the text behind it, so the shifts
// add up: with height 10 the third line ends 20 below the first.
void TextClass::ArrangeOutlineLines() {
    const std::string text = Text();
    const int n = static_cast<int>(std::min(text.size(), glyphs_.size()));
    for (int p = 0; p + 2 < n + 1 && p + 1 < n; ++p) {
        const char a = text[static_cast<std::size_t>(p)];
        const char b = text[static_cast<std::size_t>(p + 1)];
        if (!((a == '\r' && b == '\n') || (a == '\\' && b == 'P')))
            continue;
        // The two characters of a break were given glyphs by BuildOutlines and must not be drawn.
        glyphs_[static_cast<std::size_t>(p)].contours.clear();
        glyphs_[static_cast<std::size_t>(p + 1)].contours.clear();
        Pt3D down = Unit(block_.yAxis) * (-Height());
        // The offset is measured before the move, which is possible because lowering along yAxis
        // does not change the distance to the start line. A break at the very end has no line to
        // measure.
        if (p + 2 < n)
            down += LineStartOffset(p + 2);
        Matrix3D move;
        move.SetIdentity();
        move.Translate(down.x, down.y, down.z);
        glyph_TransformSlots(move, n - p, glyphs_, p);
        // Steps over the second character of the break, in addition to the loop's own step.
        ++p;
    }
}

// The counts are those of the walked polylines, not of the stored points, so they change with the
// print state. An index out of range returns 0 and leaves counts as it was.
int TextClass::GetContourCounts(int character, std::vector<int>* counts) const {
    if (character < 0 || character >= static_cast<int>(glyphs_.size()))
        return 0;
    const GlyphSlot& slot = glyphs_[static_cast<std::size_t>(character)];
    if (counts != nullptr) {
        counts->clear();
        for (const GlyphContour& c : slot.contours)
            counts->push_back(static_cast<int>(glyph_WalkContour(c, GLYPH_WALK).size()));
    }
    return slot.Capacity();
}
