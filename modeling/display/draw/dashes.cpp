// Dash walks on both paths, bands and pen widths.
#include "modeling/display/draw/dashes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/draw/draw_clip.h"
#include "modeling/display/draw/draw_port.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/gl/drawview.h"
#include "modeling/display/gl/gl_geometry.h"
#include "modeling/math/lines.h"

namespace {

// Walks stop after this many passes over the pattern, and refuse lines that
// would need more than kMaxPeriods periods.
constexpr int kMaxPasses = 100001;
constexpr double kMaxPeriods = 100000.0;

int EntryCount(const double pattern[DRAW_PATTERN_SIZE]) {
    const double m = pattern[0];
    if (!(m >= 1.0))
        return 0;
    return std::min(static_cast<int>(m), DRAW_PATTERN_MAX_ENTRIES);
}

double Period(const double pattern[DRAW_PATTERN_SIZE], int m) {
    double p = 0;
    for (int k = 1; k <= m; ++k)
        p += std::fabs(pattern[k]);
    return p;
}

// Locates arc lengths along a polyline. Queries mostly grow, so the search
// continues from the last segment found; the sums are formed in the same order
// as draw_PointAtLength, which gives the same points.
class ArcLocator {
  public:
    ArcLocator(const Pt3D* points, int n) : points_(points), n_(n) {}

    int At(double s, Pt3D* out) {
        if (s < 1e-5 || n_ < 2) {
            *out = points_[0];
            return 0;
        }
        if (s < before_) {
            i_ = 0;
            before_ = 0;
        }
        for (; i_ + 1 < n_; ++i_) {
            const double len = (points_[i_ + 1] - points_[i_]).Length();
            const double sum = before_ + len;
            if (sum >= s) {
                const double t = (s - before_) / len;
                *out = points_[i_] + (points_[i_ + 1] - points_[i_]) * t;
                return i_;
            }
            before_ = sum;
        }
        i_ = 0;
        before_ = 0;
        *out = points_[n_ - 1];
        return n_ - 2;
    }

  private:
    const Pt3D* points_;
    int n_;
    int i_ = 0;
    double before_ = 0;
};

// Draws dash pieces as segments of the polyline between two arc lengths.
template <typename DrawSegment>
void DrawPiece(ArcLocator& locate, const Pt3D* points, double a, double b, DrawSegment&& segment) {
    Pt3D pa, pb;
    const int i = locate.At(a, &pa);
    const int j = locate.At(b, &pb);
    if (i == j) {
        segment(pa, pb);
        return;
    }
    segment(pa, points[i + 1]);
    for (int k = i + 1; k < j; ++k)
        segment(points[k], points[k + 1]);
    segment(points[j], pb);
}

// ---- the 2D pen path ----

class WinDashSink final : public DashSink {
  public:
    WinDashSink(const Pt3D* points, int n, double w) : points_(points), locate_(points, n), w_(w) {}

    void Piece(double a, double b) override {
        DrawPiece(locate_, points_, a, b, [this](const Pt3D& p, const Pt3D& q) { Segment(p, q); });
    }
    void Dot(double s) override {
        if (w_ >= 0) {
            Pt3D p;
            locate_.At(s, &p);
            const Pt3D dot[2] = {p, p};
            draw_PolyLineWin(2, dot);
        } else {
            const double half = std::fabs(w_) / 2;
            Pt3D p, q;
            locate_.At(s - half, &p);
            locate_.At(s + half, &q);
            const Pt3D band[2] = {p, q};
            draw_BandWin(2, band, std::fabs(w_));
        }
    }

  private:
    void Segment(const Pt3D& p, const Pt3D& q) {
        const Pt3D seg[2] = {p, q};
        if (w_ >= 0)
            draw_PolyLineWin(2, seg);
        else
            draw_BandWin(2, seg, std::fabs(w_));
    }

    const Pt3D* points_;
    ArcLocator locate_;
    double w_;
};

// ---- the OpenGL pen path ----

// The OpenGL walk's marks are gathered and drawn a few hundred at a time:
// every piece drawn on its own would cost a draw call of its own. While the
// EPS writer captures, pieces go to draw_PolyLine3D one by one, as it needs them.
class GLDashSink final : public DashSink {
  public:
    GLDashSink(const Pt3D* points, int n)
        : points_(points), locate_(points, n), n_(n), capture_(draw_Services().EPSCapturing()) {}
    ~GLDashSink() override { Flush(); }
    GLDashSink(const GLDashSink&) = delete;
    GLDashSink& operator=(const GLDashSink&) = delete;

    void Piece(double a, double b) override {
        DrawPiece(locate_, points_, a, b, [this](const Pt3D& p, const Pt3D& q) { Segment(p, q); });
    }
    void Dot(double s) override {
        Pt3D p;
        locate_.At(s, &p);
        AddDot(p);
    }
    void EndDots() override {
        AddDot(points_[0]);
        AddDot(points_[n_ > 1 ? 1 : 0]);
    }

  private:
    void Segment(const Pt3D& p, const Pt3D& q) {
        if (capture_) {
            const Pt3D seg[2] = {p, q};
            draw_PolyLine3D(2, seg, nullptr, 2);
            return;
        }
        if (segments_ == kSegments)
            Flush();
        ends_[2 * segments_] = p;
        ends_[2 * segments_ + 1] = q;
        ++segments_;
    }
    void AddDot(const Pt3D& p) {
        if (dots_ == kDots)
            Flush();
        dotPoints_[dots_++] = p;
    }
    void Flush() {
        if (segments_ > 0) {
            gl_Segments(ends_.data(), segments_);
            if (globals != nullptr) {
                globals->SegmentCount += segments_;
                globals->DrewSomething = 1;
            }
        }
        if (dots_ > 0)
            gl_Points(2, dotPoints_.data(), dots_);
        segments_ = 0;
        dots_ = 0;
    }

    static constexpr int kSegments = 256;
    static constexpr int kDots = 128;
    const Pt3D* points_;
    ArcLocator locate_;
    int n_;
    bool capture_;
    std::array<Pt3D, 2 * kSegments> ends_;
    std::array<Pt3D, kDots> dotPoints_;
    int segments_ = 0;
    int dots_ = 0;
};

// The walk's phase: entries taken cyclically from s = 0 until s reaches the
// length. Whole periods are skipped first, so a long line costs no more than
// a short one; answers the last entry taken and leaves its end in *s.
int PhaseEntry(double L, const double pattern[DRAW_PATTERN_SIZE], int m, double P, double* s) {
    const double periods = std::floor(L / P);
    *s = periods > 1.0 ? (periods - 1.0) * P : 0.0;
    int k = 0;
    for (;;) {
        k = k % m + 1;
        *s += std::fabs(pattern[k]);
        if (*s >= L)
            return k;
    }
}

}  // namespace

double draw_ExpandPattern(const LineFont& pen, double pattern[DRAW_PATTERN_SIZE]) {
    std::fill_n(pattern, DRAW_PATTERN_SIZE, 0.0);
    draw_Services().pattern_Scale(pen.GetPattern(), pen.GetPatScale(), pattern);
    const int m = EntryCount(pattern);
    pattern[0] = m;
    return Period(pattern, m);
}

double draw_PolyLineLength(const Pt3D* points, int n) {
    double L = 0;
    for (int i = 0; i + 1 < n; ++i)
        L += (points[i + 1] - points[i]).Length();
    return L;
}

int draw_PointAtLength(const Pt3D* points, int n, double s, Pt3D* out) {
    if (n < 1)
        return 0;
    ArcLocator locate(points, n);
    return locate.At(s, out);
}

void draw_DashLayoutWin(double L, const double pattern[DRAW_PATTERN_SIZE], DashSink& sink) {
    const int m = EntryCount(pattern);
    if (m < 1)
        return;
    // The density test takes the first dash and gap; a one-entry pattern has
    // only its entry.
    const double Q = std::fabs(pattern[1]) + (m >= 2 ? std::fabs(pattern[2]) : 0.0);
    if (Q <= 1e-6 || L / Q > kMaxPeriods)
        return;
    double s = 0;
    double previous = 0;
    for (int pass = 0; s < L && pass < kMaxPasses; ++pass) {
        for (int k = 1; k <= m; ++k) {
            s += std::fabs(pattern[k]);
            if (pattern[k] > 0)
                sink.Piece(previous, s);
            else if (pattern[k] == 0)
                sink.Dot(s);
            previous = s;
        }
    }
}

void draw_DashLayoutGL(double L, const double pattern[DRAW_PATTERN_SIZE], DashSink& sink) {
    const int m = EntryCount(pattern);
    if (m < 1)
        return;
    if (std::none_of(pattern + 1, pattern + 1 + m, [](double e) { return e > 0; })) {
        draw_DotLayoutGL(L, pattern, sink);
        return;
    }
    const double P = Period(pattern, m);
    // The density test runs before the phase: a refused line costs nothing.
    if (P <= 1e-6 || L / P > kMaxPeriods)
        return;
    if (P - pattern[1] * 0.5 > L) {
        sink.Piece(0, L);
        return;
    }
    double s = 0;
    const int k = PhaseEntry(L, pattern, m, P, &s);
    bool startsAhead = false;
    if (k == 1) {
        s = -(s - L) / 2;
    } else {
        double half = std::fabs(pattern[k]) - (s - L);
        for (int i = 2; i <= k - 1; ++i)
            half += std::fabs(pattern[i]);
        s = half / 2;
        startsAhead = true;
    }
    const int N = static_cast<int>(std::floor(L / P)) + 1;
    double previous = 0;
    for (int pass = 1; s < L && pass <= kMaxPasses; ++pass) {
        if (startsAhead && pass == N) {
            sink.Piece(previous, L);
            return;
        }
        for (int e = 1; e <= m; ++e) {
            const double next = s + std::fabs(pattern[e]);
            if (next > L) {
                // The end: find the entry the line's end falls in, going back
                // from the last entry.
                double c = 0;
                int j = m;
                for (int back = m; back >= 1; --back) {
                    c += std::fabs(pattern[back]);
                    if (next - c < L) {
                        j = back;
                        break;
                    }
                }
                const int after = j % m + 1;
                // A piece that would start at the end itself has no length:
                // it would show nothing.
                if (pattern[j] != 0) {
                    if (previous < L)
                        sink.Piece(previous, L);
                } else if (pattern[after] == 0) {
                    sink.Dot(next);
                }
                return;
            }
            if (pattern[e] > 0)
                sink.Piece(previous, next);
            else if (pattern[e] == 0)
                sink.Dot(next);
            previous = next;
            s = next;
        }
    }
}

void draw_DotLayoutGL(double L, const double pattern[DRAW_PATTERN_SIZE], DashSink& sink) {
    const int m = EntryCount(pattern);
    if (m < 1)
        return;
    const double P = Period(pattern, m);
    if (P + std::fabs(pattern[m]) > L) {
        sink.EndDots();
        return;
    }
    if (P <= 1e-6 || L / P > kMaxPeriods)
        return;
    double s = 0;
    const int k = PhaseEntry(L, pattern, m, P, &s);
    const double half = pattern[k] < 0 ? (std::fabs(pattern[k]) - (s - L)) / 2 : 0.0;
    const int N = static_cast<int>(std::floor(L / P)) + 1;
    s = 0;
    double previous = 0;
    for (int pass = 1; s <= L && pass <= kMaxPasses; ++pass) {
        if (pass == 1 || pass == N - 1)
            s += half;
        for (int e = 1; e <= m; ++e) {
            s += std::fabs(pattern[e]);
            if (pattern[e] == 0)
                sink.Dot(previous);
        }
        previous = s;
    }
}

// ---- pen widths ----

int16_t draw_PenWidthPixels(double weight) {
    if (draw_CurrentView() == nullptr)
        return 0;
    const bool printing = globals != nullptr && globals->Printing != 0;
    double dpi = draw_Port().GetLogPixelsX();
    if (printing)
        dpi *= globals->PrintScale;
    double px = std::floor(std::fabs(weight) * dpi + 0.5);
    if (printing)
        px = std::floor(std::fabs(weight * dpi * draw_Services().DrawingScale()) + 0.5);
    if (!(px >= 1.0))
        return 1;
    return static_cast<int16_t>(std::min(px, 400.0));
}

double draw_PenWidthView(const LineFont& pen) {
    const double weight = pen.GetWeight();
    if (weight > 0)
        return weight;
    DrawView* view = draw_CurrentView();
    if (view == nullptr)
        return 0.0;
    draw_Port().SetPenWidth(1);
    const int16_t px = draw_PenWidthPixels(weight);
    return -(view->ScreenToViewD(px, 0) - view->ScreenToViewD(0, 0)).Length();
}

// ---- pen polylines ----

void draw_PenPolyLineWin(const LineFont& pen, const Pt3D* points, int n) {
    DrawView* view = draw_CurrentView();
    if (view == nullptr || n < 1)
        return;
    const bool printing = globals != nullptr && globals->Printing != 0;
    if (pen.GetPattern() != 0) {
        double pattern[DRAW_PATTERN_SIZE];
        const double P = draw_ExpandPattern(pen, pattern);
        if ((view->ViewMax().x - view->ViewMin().x) * 0.001 > P) {
            draw_PolyLineWin(n, points);
            return;
        }
        const double w = draw_PenWidthView(pen);
        WinDashSink sink(points, n, w);
        draw_DashLayoutWin(draw_PolyLineLength(points, n), pattern, sink);
    } else if (pen.GetWeight() < 0 && printing) {
        draw_BandWin(n, points, std::fabs(draw_PenWidthView(pen)));
    } else {
        draw_PolyLineWin(n, points);
    }
}

void draw_PenPolyLineGL(const LineFont& pen, const Pt3D* points, int n) {
    DrawView* view = draw_CurrentView();
    if (view == nullptr || n < 1 || pen.GetPattern() == 0)
        return;
    double pattern[DRAW_PATTERN_SIZE];
    const double P = draw_ExpandPattern(pen, pattern);
    if ((view->ViewMax().x - view->ViewMin().x) * 0.001 > P) {
        draw_PolyLine3D(n, points, nullptr, 2);
        return;
    }
    GLDashSink sink(points, n);
    draw_DashLayoutGL(draw_PolyLineLength(points, n), pattern, sink);
}

// ---- bands ----

namespace {

// The offset of a direction: Z × d at half the width (a zero direction turns
// into (0, 0, 1) first, as the vector rescale does).
Pt3D Offset(const Pt3D& d, double halfWidth) {
    Pt3D o = Pt3D(0, 0, 1) ^ d;
    Pt3D out;
    o.SetLength(&out, halfWidth);
    return out;
}

void FillQuad(const DrawView& view, const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& d, int mode) {
    int16_t h[4], v[4];
    const Pt3D q[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i)
        view.ViewToScreen(q[i], &h[i], &v[i]);
    draw_Port().FillPolygon(1, 4, h, v, mode);
}

void FillTriangle(const DrawView& view, const Pt3D& a, const Pt3D& b, const Pt3D& c, int mode) {
    int16_t h[3], v[3];
    const Pt3D q[3] = {a, b, c};
    for (int i = 0; i < 3; ++i)
        view.ViewToScreen(q[i], &h[i], &v[i]);
    draw_Port().FillPolygon(1, 3, h, v, mode);
}

// The band's own copy of its points, reused from call to call.
std::vector<Pt3D>& BandCopy() {
    static std::vector<Pt3D> copy;
    return copy;
}

}  // namespace

void draw_BandWin(int n, const Pt3D* points, double w) {
    DrawView* view = draw_CurrentView();
    if (view == nullptr || n < 2 || points == nullptr)
        return;
    int16_t h0 = 0, h1 = 0;
    view->ViewToScreen(Pt3D(w, 0, 0), &h1, nullptr);
    view->ViewToScreen(Pt3D(0, 0, 0), &h0, nullptr);
    if (std::abs(h1 - h0) < 2) {
        draw_PolyLineWin(n, points);
        return;
    }
    Pt3D two[2];
    const Pt3D* p = points;
    if (n == 2) {
        two[0] = points[0];
        two[1] = points[1];
        bool changed = false;
        if (!draw_ClipSegment(&two[0], &two[1], &changed))
            return;
        p = two;
    } else {
        std::vector<Pt3D>& copy = BandCopy();
        try {
            copy.assign(points, points + n);
        } catch (const std::bad_alloc&) {
            return;  // nothing is drawn from a copy that does not exist
        }
        p = copy.data();
    }
    const int mode = globals != nullptr ? globals->DrawMode : 1;
    const double half = w / 2;
    // A mitre longer than this from its joint becomes a bevel: at sharp turns
    // the corner would otherwise run arbitrarily far out.
    const double mitreLimit = 2.0 * w;
    Pt3D o = Offset(p[1] - p[0], half);
    Pt3D cPlus = p[0] + o, cMinus = p[0] - o;
    for (int k = 0; k + 2 < n; ++k) {
        const Pt3D& v = p[k + 1];
        const Pt3D d = p[k + 1] - p[k];
        const Pt3D e = p[k + 2] - p[k + 1];
        const Pt3D od = Offset(d, half);
        const Pt3D oe = Offset(e, half);
        Pt3D mitre;
        if (!GEOM_IntersectLines(cPlus, cPlus + d, v + oe, v + oe + e, &mitre, nullptr, GEOM_PLANE_XY, 1,
                                 0.0))
            mitre = v + oe;
        if ((mitre - v).Length() <= mitreLimit) {
            const Pt3D mirrored = v - (mitre - v);
            FillQuad(*view, cMinus, cPlus, mitre, mirrored, mode);
            cPlus = mitre;
            cMinus = mirrored;
        } else {
            FillQuad(*view, cMinus, cPlus, v + od, v - od, mode);
            // The bevel closes the outside of the turn.
            const bool left = (d ^ e).z > 0;
            if (left)
                FillTriangle(*view, v, v - od, v - oe, mode);
            else
                FillTriangle(*view, v, v + od, v + oe, mode);
            cPlus = v + oe;
            cMinus = v - oe;
        }
    }
    const Pt3D oEnd = Offset(p[n - 1] - p[n - 2], half);
    FillQuad(*view, cMinus, cPlus, p[n - 1] + oEnd, p[n - 1] - oEnd, mode);
    if (globals != nullptr)
        globals->DrewSomething = 1;
}
