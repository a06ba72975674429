// Text layout and measuring (see text_layout.h and TextClass::Layout).
#include "modeling/cad_entities/text/text_layout.h"

#include <algorithm>
#include <cmath>

#include "modeling/appstate/appstate.h"
#include "modeling/cad_entities/text/stroke_font.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/display/view/view.h"
#include "modeling/math/xform_build.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_text.h"

namespace {

// System fonts are measured at this fixed pixel size and the result is scaled to the text height,
// so a width does not change with the zoom of the view.
constexpr int kMeasureSize = 18;

bool Printing() {
    return app_State() != nullptr && app_State()->Printing != 0;
}

double PrintScale() {
    return app_State() != nullptr ? app_State()->PrintScale : 1.0;
}

// The length of a break that starts at i: 2 for CR LF and backslash P, else 0.
std::size_t BreakAt(const std::string& text, std::size_t i, bool crlf) {
    // Both breaks take two characters, so the last character, or an empty text, can never start
    // one.
    if (i + 1 >= text.size())
        return 0;
    if (crlf && text[i] == '\r' && text[i + 1] == '\n')
        return 2;
    if (text[i] == '\\' && text[i + 1] == 'P')
        return 2;
    return 0;
}

// A vector that can't be normalized comes back unchanged, so callers never have to handle a
// failure.
Pt3D Unit(const Pt3D& v) {
    Pt3D u = v;
    return u.Normalize() ? u : v;
}

}  // namespace

int16_t text_HeightToPixels(double height) {
    if (gCurView == nullptr)
        return 12;
    if (Printing() && PrintScale() > 0.0)
        height /= PrintScale();
    const ViewData& d = gCurView->Data();
    const double span = d.viewMax.y - d.viewMin.y;
    // The height's share of the view's vertical span is applied to the screen height: 5 in a span
    // of 100 on 800 pixels gives 40. A view with practically no span counts any height as one
    // hundredth of it.
    const double factor = span > 1e-6 ? height / span : 0.01;
    const EntRect r = gCurView->ScreenRect();
    const double pixels = static_cast<double>(r.bottom - r.top) * factor;
    if (!std::isfinite(pixels) || pixels > 500.0)
        return 500;
    // Truncation turns anything under one pixel into 0, which Layout raises to 1 before it divides
    // by the size.
    return static_cast<int16_t>(std::trunc(pixels));
}

std::vector<std::string> text_SplitLines(const std::string& text, int maxLines) {
    // There is at least one line even for an empty text, so lines.back() is valid throughout.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t n = BreakAt(text, i, true);
        // Once maxLines is reached the break's own characters stay in the last line: with a limit
        // of 2, a\Pb\Pc gives "a" and "b\Pc".
        if (n > 0 && static_cast<int>(lines.size()) < maxLines) {
            lines.emplace_back();
            // The loop's own increment skips the other character of the break.
            i += n - 1;
            continue;
        }
        lines.back() += text[i];
    }
    return lines;
}

bool text_HasLineBreak(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (BreakAt(text, i, true) > 0)
            return true;
    return false;
}

std::string text_LongestLine(const std::string& text) {
    bool backslashP = false;
    for (std::size_t i = 0; i < text.size() && !backslashP; ++i)
        backslashP = BreakAt(text, i, false) > 0;
    if (!backslashP)
        return text;
    std::string best;
    bool first = true;
    // Once a backslash P is present, CR LF separates lines here as well.
    for (const std::string& line : text_SplitLines(text))
        if (first || line.size() > best.size()) {
            best = line;
            first = false;
        }
    return best;
}

void text_ExtendBoxForLines(const std::string& text, const Pt3D& upDirection, double height,
                            Pt3D corners[5]) {
    const std::size_t n = text_SplitLines(text).size();
    if (n < 2)
        return;
    // Three lines of height 5 lower the two bottom corners by 10; the top edge stays where it is.
    const Pt3D down = Unit(upDirection) * (-height * static_cast<double>(n - 1));
    corners[0] += down;
    corners[3] += down;
    corners[4] = corners[0];
}

double text_PixelsToViewLength(int pixels) {
    if (gCurView == nullptr)
        return 0.1;
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    gCurView->ScreenToViewD(0.0, 0.0, &x0, &y0, &z0);
    gCurView->ScreenToViewD(0.0, static_cast<double>(pixels), &x1, &y1, &z1);
    // Taking the difference of two mapped points cancels the view's offset, and the absolute value
    // makes the direction of the screen's Y axis irrelevant.
    return std::fabs(y1 - y0);
}

double text_StrokeAdvance(unsigned char code) {
    const StrokeGlyph* glyph = plotter_Glyph(code);
    if (code == ' ' || glyph == nullptr || glyph->strokes.empty() || glyph->strokes[0].points.empty())
        return 0.7;
    return glyph->width;
}

double TextClass::GetTextWidth() const {
    const std::string line = text_LongestLine(Text());
    const double h = Height();
    double width = 0.0;
    if (IsStrokeFont()) {
        for (const char c : line)
            width += h * text_StrokeAdvance(static_cast<unsigned char>(c));
    } else {
        int size = kMeasureSize;
        if (Printing())
            size = static_cast<int>(kMeasureSize * PrintScale());
        TextFontSpec font = Font();
        font.SetPixelSize(static_cast<int16_t>(std::max(size, 1)));
        const int16_t pixels = win2d_TextWidthStyled(font, line.c_str(), nullptr);
        // Pixels become a multiple of the text height: 90 pixels measured at size 18 with height 5
        // give 25.
        width = pixels == 0 ? 0.0 : static_cast<double>(pixels) / size * h;
    }
    // The X axis is not a unit vector: its length is the width factor, so 25 with an axis of
    // length 1.2 becomes 30.
    const double factor = block_.xAxis.Length();
    if (std::fabs(factor - 1.0) > 0.0001)
        width *= factor;
    return width;
}

// The corners run bottom left, top left, top right, bottom right, and the fifth repeats the first
// to close the outline.
void TextClass::Layout(int /*mode*/, const Pt3D& origin, Pt3D corners[5]) const {
    double w = GetTextWidth();
    double h = Height();
    const double a = Font().GetAngle();
    // The two points are opposite corners, and the others come from projecting their diagonal on
    // the axes: (0,10) and (30,0) with upright axes give (30,10) and (0,0). Neither the measured
    // size nor the angle plays a part.
    if (Kind() == TEXT_BOX && NumDefPts() >= 2) {
        const Pt3D p0 = RefPts(0);
        const Pt3D p1 = RefPts(1);
        const Pt3D x = Unit(block_.xAxis);
        const Pt3D y = Unit(block_.yAxis);
        corners[1] = p0;
        corners[3] = p1;
        corners[2] = p0 + x * ((p1 - p0) * x);
        corners[0] = p0 + y * ((p1 - p0) * y);
        corners[4] = corners[0];
        return;
    }
    if (!IsStrokeFont()) {
        int size = text_HeightToPixels(h);
        if (size == 0)
            size = 1;
        // text_HeightToPixels divided by the printing scale, so it is multiplied back in here.
        if (Printing())
            size = static_cast<int>(size * PrintScale());
        // The font has to be selected first, since the metrics are those of the current font.
        win2d_SetFont(Font().GetFontId(), static_cast<int16_t>(size), Font().GetStyle());
        int16_t ascent = 0, descent = 0;
        win2d_GetFontMetrics(&ascent, &descent);
        if (size > 0) {
            // The box covers only the part above the descent: size 40 with descent 8 takes a
            // height of 5 down to 4.
            const double d = static_cast<double>(descent) / size * h;
            h -= d;
        }
    }
    corners[0] = origin;
    if (Kind() == TEXT_ALONG_CURVE)
        w = h;
    Pt3D x = Unit(block_.xAxis);
    Pt3D y = Unit(block_.yAxis);
    if (Kind() == TEXT_HORIZONTAL && !IsStrokeFont() && gCurView != nullptr) {
        // The axes come from the view, so the box lies level on the screen however the model is
        // turned; subtracting the mapped origin leaves pure directions.
        const Pt3D o = gCurView->ViewToWorld(Pt3D(0, 0, 0));
        x = Unit(gCurView->ViewToWorld(Pt3D(1, 0, 0)) - o);
        y = Unit(gCurView->ViewToWorld(Pt3D(0, 1, 0)) - o);
    }
    // An empty text still gets a box with a distinct left and right side.
    if (w < 1e-8)
        w = 0.0001;
    corners[1] = corners[0] + y * h;
    corners[2] = corners[1] + x * w;
    corners[3] = corners[0] + x * w;
    corners[4] = corners[0];
    const std::string text = Text();
    // A text broken only at CR LF is its own longest line and keeps a one-line box. The line step
    // is the full Height(), not h with the descent taken off.
    if (text_HasLineBreak(text) && text_LongestLine(text) != text)
        text_ExtendBoxForLines(text, y, Height(), corners);
    // Turning comes last, so that the corners lowered for further lines swing about the origin
    // with the rest.
    if (a != 0.0f) {
        Matrix3D turn;
        Matrix3D_RotationAboutAxis(origin, block_.normal, a, &turn);
        Pt3D_TransformArray(5, corners, turn);
    }
}
