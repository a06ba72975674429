// Facet lists, triangle arrays, polylines, points, grid dots and bitmap
// markers of the OpenGL layer.
#include "modeling/display/gl/gl_geometry.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/gl/drawview.h"
#include "modeling/display/gl/gl_internal.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_services.h"

using gl_detail::State;

namespace {

// The current model-view-projection and viewport, read from OpenGL so that
// any matrix the caller pushed or changed is taken into account.
struct WindowTransform {
    double m[16];  // column-major, projection x model-view
    double vx, vy, vw, vh;

    WindowTransform() {
        double mv[16], pr[16];
        GLint vp[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, mv);
        glGetDoublev(GL_PROJECTION_MATRIX, pr);
        glGetIntegerv(GL_VIEWPORT, vp);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                double sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += pr[k * 4 + r] * mv[c * 4 + k];
                m[c * 4 + r] = sum;
            }
        vx = vp[0];
        vy = vp[1];
        vw = vp[2];
        vh = vp[3];
    }
};

// Reused scratch storage of the polyline and triangle paths; it only grows.
template <typename T>
std::vector<T>& Scratch() {
    static std::vector<T> buffer;
    return buffer;
}

// The window x and y of points under the current transform, the viewport
// folded into the matrix rows so that a point costs two or three dot products.
struct WindowRows {
    double x[4], y[4], z[4], w[4];
    bool affine;

    explicit WindowRows(const WindowTransform& t) {
        for (int c = 0; c < 4; ++c) {
            const double cw = t.m[c * 4 + 3];
            x[c] = 0.5 * t.vw * (t.m[c * 4] + cw) + t.vx * cw;
            y[c] = 0.5 * t.vh * (t.m[c * 4 + 1] + cw) + t.vy * cw;
            z[c] = t.m[c * 4 + 2];
            w[c] = cw;
        }
        affine = w[0] == 0.0 && w[1] == 0.0 && w[2] == 0.0 && w[3] == 1.0;
    }
};

// The probe: after this many points at least kWorthIt must have been skipped.
constexpr int kProbe = 16;
constexpr int kWorthIt = 4;

// Copies the points of a strip worth drawing into out: a point that falls in
// the pixel of the last point kept adds nothing visible and is skipped; the
// first and the last point are always kept, and so is every point behind the
// eye or outside the depth range, which OpenGL clips. Answers the number kept,
// or −1 when the first points show that the strip is not dense enough on
// screen for skipping to pay: it is then drawn as it is.
template <typename P>
int KeepVisiblePoints(const P* points, int count, float* out) {
    const WindowRows r{WindowTransform()};
    // The pixel of the last point kept: [kx, kx + 1) x [ky, ky + 1); none yet.
    double kx = 0, ky = 0;
    bool haveKey = false;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (i == kProbe && i - n < kWorthIt)
            return -1;
        const double px = points[i].x, py = points[i].y, pz = points[i].z;
        double wx = r.x[0] * px + r.x[1] * py + r.x[2] * pz + r.x[3];
        double wy = r.y[0] * px + r.y[1] * py + r.y[2] * pz + r.y[3];
        const double cz = r.z[0] * px + r.z[1] * py + r.z[2] * pz + r.z[3];
        double cw = 1.0;
        if (!r.affine) {
            cw = r.w[0] * px + r.w[1] * py + r.w[2] * pz + r.w[3];
            if (cw > 1e-12) {
                wx /= cw;
                wy /= cw;
            }
        }
        const bool projected = cw > 1e-12 && cz >= -cw && cz <= cw && std::isfinite(wx) && std::isfinite(wy);
        if (projected && haveKey && i != count - 1 && wx >= kx && wx < kx + 1.0 && wy >= ky && wy < ky + 1.0)
            continue;
        out[n * 3] = static_cast<float>(px);
        out[n * 3 + 1] = static_cast<float>(py);
        out[n * 3 + 2] = static_cast<float>(pz);
        ++n;
        haveKey = projected;
        if (projected) {
            kx = std::floor(wx);
            ky = std::floor(wy);
        }
    }
    return n;
}

// The strip goes to OpenGL as floats, which is what the pipeline computes in:
// converted here once, instead of on every draw of double vertices.
template <typename P>
void DrawStrip(const P* points, int count) {
    if (count < 2)
        return;
    std::vector<float>& strip = Scratch<float>();
    if (strip.size() < static_cast<size_t>(count) * 3)
        strip.resize(static_cast<size_t>(count) * 3);
    // A strip no longer than the probe can save a few points at most, less
    // than reading the window transform back from OpenGL costs: it is drawn
    // as it is.
    int n = count > kProbe ? KeepVisiblePoints(points, count, strip.data()) : -1;
    if (n < 0) {
        for (int i = 0; i < count; ++i) {
            strip[static_cast<size_t>(i) * 3] = static_cast<float>(points[i].x);
            strip[static_cast<size_t>(i) * 3 + 1] = static_cast<float>(points[i].y);
            strip[static_cast<size_t>(i) * 3 + 2] = static_cast<float>(points[i].z);
        }
        n = count;
    }
    gl_detail::VertexArrayOn();
    glVertexPointer(3, GL_FLOAT, 0, strip.data());
    const bool lock = gl_detail::CanLockArrays();
    if (lock)
        State().lockArrays(0, n);
    glDrawArrays(GL_LINE_STRIP, 0, n);
    if (lock)
        State().unlockArrays();
}

template <typename P>
int16_t PolyLine(const P* points, int count) {
    if (!gl_IsOn())
        return 0;
    if (points == nullptr || count <= 0)
        return 1;
    gl_SmoothLines(1);
    glDepthFunc(GL_LEQUAL);
    gl_DisableCap(GL_LIGHTING);
    DrawStrip(points, count);
    gl_SmoothLines(0);
    return 1;
}

void SendNormal(Pt3D n, int16_t normalMode) {
    if (normalMode == 3 && n * gl_ViewDirection() > 0.0)
        n.Negate();
    glNormal3d(n.x, n.y, n.z);
}

bool IsZeroNormal(const DPt3D& n) {
    return std::fabs(n.x) < 1e-6f && std::fabs(n.y) < 1e-6f && std::fabs(n.z) < 1e-6f;
}

// The unit normal of the first three corners; (0, 0, 1) when they are collinear.
Pt3D FacetNormal(const GLFacet& f, const DPt3D* vertices) {
    const Pt3D a(&vertices[f.vertex[0]]);
    const Pt3D b(&vertices[f.vertex[1]]);
    const Pt3D c(&vertices[f.vertex[2]]);
    Pt3D n = (b - a) ^ (c - a);
    n.Normalize();
    if (std::fabs(n.x) < 1e-6 && std::fabs(n.y) < 1e-6 && std::fabs(n.z) < 1e-6)
        n.Set(0, 0, 1);
    return n;
}

void SetCulling(int16_t cull) {
    const uint8_t byCaller = State().cullByCaller;
    if (cull != 0 || byCaller != 0) {
        glEnable(GL_CULL_FACE);
        if (byCaller == 0)
            glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

// Whole numbers below v, for the small values of a window coordinate.
inline double FloorSmall(double v) {
    const double t = static_cast<double>(static_cast<int64_t>(v));
    return t > v ? t - 1.0 : t;
}

// How far the rasterizer may move a vertex from where it lies in window
// coordinates: it snaps vertices to a grid of 2^-bits pixels (GL_SUBPIXEL_BITS,
// at least 4), which moves them by up to half a step. A whole step keeps the
// tests below on the safe side of that and of rounding in single precision: a
// vertex 0.0012 px past a pixel centre, snapped to 1/256 px, lands on it and
// the centre is covered.
double SnapMargin() {
    GLint bits = 0;
    glGetIntegerv(GL_SUBPIXEL_BITS, &bits);
    return std::ldexp(1.0, -std::clamp(static_cast<int>(bits), 4, 16));
}

// Whether a pixel centre (k + 0.5) lies within [lo − e, hi + e], for a span
// narrower than a pixel that overlaps the viewport.
inline bool NarrowSpanHasCentre(double lo, double hi, double e) {
    return FloorSmall(hi - 0.5 + e) >= -FloorSmall(-(lo - 0.5 - e));
}

// Whether the triangle can produce a fragment: it covers a pixel centre of the
// viewport and, when back faces are culled, faces the viewer, each within the
// margin e that snapping may move a vertex (so that what the rasterizer may
// draw is always kept). Clipping to the depth range only takes parts away from
// what the triangle covers on screen, so only triangles reaching behind the
// eye are left to OpenGL undecided.
bool TriangleMayShow(const WindowRows& r, double vx0, double vy0, double vx1, double vy1, double e,
                     const float* v, bool cullBack) {
    double x[3], y[3];
    for (int k = 0; k < 3; ++k) {
        const double px = v[k * 3], py = v[k * 3 + 1], pz = v[k * 3 + 2];
        x[k] = r.x[0] * px + r.x[1] * py + r.x[2] * pz + r.x[3];
        y[k] = r.y[0] * px + r.y[1] * py + r.y[2] * pz + r.y[3];
        if (!r.affine) {
            const double cw = r.w[0] * px + r.w[1] * py + r.w[2] * pz + r.w[3];
            if (!(cw > 1e-12))
                return true;
            const double inverse = 1.0 / cw;
            x[k] *= inverse;
            y[k] *= inverse;
        }
    }
    const double minX = std::min({x[0], x[1], x[2]}), maxX = std::max({x[0], x[1], x[2]});
    const double minY = std::min({y[0], y[1], y[2]}), maxY = std::max({y[0], y[1], y[2]});
    if (!(maxX >= vx0 && minX <= vx1 && maxY >= vy0 && minY <= vy1))
        return !(maxX == maxX && maxY == maxY);  // wholly outside the viewport; a NaN is left to OpenGL
    if (maxX - minX < 1.0 && !NarrowSpanHasCentre(minX, maxX, e))
        return false;
    if (maxY - minY < 1.0 && !NarrowSpanHasCentre(minY, maxY, e))
        return false;
    if (cullBack) {
        // Moving each corner by up to e in x and in y changes twice the area
        // by at most 4e (width + height) + 8e²: a triangle that faces away by
        // less may face the viewer once snapped.
        const double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
        if (area < -4.0 * e * ((maxX - minX) + (maxY - minY) + 2.0 * e))
            return false;
    }
    return true;
}

}  // namespace

void gl_SetCullByCaller(uint8_t on) {
    State().cullByCaller = on;
}

int16_t gl_DrawFacets(const GLFacet* facets, int facetCount, const DPt3D* vertices, int /*vertexCount*/,
                      const DPt3D* normals, int16_t normalMode, int16_t displayMode, const Color8* colors,
                      int16_t cull, int stride) {
    GLFPGuard guard;
    if (!gl_IsOn())
        return 0;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_LIGHTING);
    SetCulling(cull);
    glEnable(GL_COLOR_MATERIAL);
    if (normalMode < 0)
        normalMode = 0;
    const bool perVertex = colors != nullptr && displayMode == 38;
    if (perVertex)
        glDisable(GL_LIGHTING);
    if (facetCount <= 0 || facets == nullptr || vertices == nullptr || normals == nullptr)
        return 0;
    if (displayMode == 7) {
        // Hidden: the facets cover what lies behind them in the background
        // colour, which only holds when they are not lit.
        GLColorPrefs prefs;
        const Color8 background = gl_Services().ColorPrefs(&prefs) ? prefs.background : Color8(255, 255, 255);
        gl_SetColor(background);
        glDisable(GL_LIGHTING);
    }
    if (stride <= 0)
        stride = static_cast<int>(sizeof(GLFacet));
    const auto* bytes = reinterpret_cast<const unsigned char*>(facets);
    for (int i = 0; i < facetCount; ++i) {
        const GLFacet& f = *reinterpret_cast<const GLFacet*>(bytes + static_cast<size_t>(i) * stride);
        const int corners = f.vertex[3] == -1 ? 3 : 4;
        glBegin(corners == 3 ? GL_TRIANGLES : GL_QUADS);
        if (displayMode == 2)
            SendNormal(FacetNormal(f, vertices), normalMode);
        for (int k = 0; k < corners; ++k) {
            const int vi = f.vertex[k];
            if (displayMode != 2 && displayMode != 7) {
                if (perVertex)
                    gl_SetColor(colors[vi]);
                const DPt3D& n = normals[f.normal[k]];
                // A corner without a normal takes its facet's; the caller's
                // array stays as it was.
                SendNormal(IsZeroNormal(n) ? FacetNormal(f, vertices) : Pt3D(&n), normalMode);
            }
            glVertex3f(vertices[vi].x, vertices[vi].y, vertices[vi].z);
        }
        glEnd();
    }
    return 1;
}

void gl_TrianglesThatMayShow(int vertexCount, const float* vertices, int16_t cull, std::vector<int>& kept) {
    kept.clear();
    if (vertexCount < 3 || vertices == nullptr)
        return;
    const int triangles = vertexCount / 3;
    const bool cullBack = cull != 0 && State().cullByCaller == 0;
    const WindowTransform t;
    const WindowRows rows(t);
    const double e = SnapMargin();
    // Pixel centres of the viewport lie within [vx + 0.5, vx + vw − 0.5].
    const double vx0 = t.vx + 0.5 - e, vx1 = t.vx + t.vw - 0.5 + e;
    const double vy0 = t.vy + 0.5 - e, vy1 = t.vy + t.vh - 0.5 + e;
    for (int i = 0; i < triangles; ++i)
        if (TriangleMayShow(rows, vx0, vy0, vx1, vy1, e, vertices + static_cast<size_t>(i) * 9, cullBack))
            kept.push_back(i);
}

int16_t gl_DrawTriangleArrays(int vertexCount, const float* vertices, const float* normals,
                              const uint8_t* colors, int16_t cull) {
    GLFPGuard guard;
    if (vertexCount < 3 || vertices == nullptr || normals == nullptr)
        return 1;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    SetCulling(cull);

    // Leave out what cannot show before OpenGL sets it up: at the densities of
    // a finely faceted model most triangles cover no pixel centre at all.
    const int triangles = vertexCount / 3;
    std::vector<int>& kept = Scratch<int>();
    gl_TrianglesThatMayShow(vertexCount, vertices, cull, kept);
    const int n = static_cast<int>(kept.size()) * 3;
    const float* v = vertices;
    const float* nv = normals;
    const uint8_t* cv = colors;
    if (static_cast<int>(kept.size()) != triangles) {
        std::vector<float>& fs = Scratch<float>();
        fs.resize(static_cast<size_t>(n) * 6);
        float* vOut = fs.data();
        float* nOut = fs.data() + static_cast<size_t>(n) * 3;
        for (size_t k = 0; k < kept.size(); ++k) {
            const size_t from = static_cast<size_t>(kept[k]) * 9;
            std::copy_n(vertices + from, 9, vOut + k * 9);
            std::copy_n(normals + from, 9, nOut + k * 9);
        }
        v = vOut;
        nv = nOut;
        if (colors != nullptr) {
            std::vector<uint8_t>& cs = Scratch<uint8_t>();
            cs.resize(static_cast<size_t>(n) * 3);
            for (size_t k = 0; k < kept.size(); ++k)
                std::copy_n(colors + static_cast<size_t>(kept[k]) * 9, 9, cs.data() + k * 9);
            cv = cs.data();
        }
    }
    if (n == 0)
        return 1;
    gl_detail::VertexArrayOn();
    glEnableClientState(GL_NORMAL_ARRAY);
    if (cv != nullptr)
        glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v);
    glNormalPointer(GL_FLOAT, 0, nv);
    if (cv != nullptr)
        glColorPointer(3, GL_UNSIGNED_BYTE, 0, cv);
    const bool lock = gl_detail::CanLockArrays();
    if (lock)
        State().lockArrays(0, n);
    glDrawArrays(GL_TRIANGLES, 0, n);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    if (lock)
        State().unlockArrays();
    return 1;
}

int16_t gl_PolyLine(const Pt3D* points, int count) {
    return PolyLine(points, count);
}

int16_t gl_PolyLineF(const DPt3D* points, int count) {
    return PolyLine(points, count);
}

int16_t gl_Segments(const Pt3D* ends, int count) {
    if (!gl_IsOn())
        return 0;
    if (ends == nullptr || count <= 0)
        return 1;
    gl_SmoothLines(1);
    glDepthFunc(GL_LEQUAL);
    gl_DisableCap(GL_LIGHTING);
    gl_detail::VertexArrayOn();
    glVertexPointer(3, GL_DOUBLE, 0, ends);
    glDrawArrays(GL_LINES, 0, 2 * count);
    gl_SmoothLines(0);
    return 1;
}

int16_t gl_Points(int16_t size, const Pt3D* points, int count) {
    if (!gl_IsOn())
        return 0;
    if (points == nullptr || count <= 0)
        return 1;
    glDisable(GL_LIGHTING);
    glPointSize(size);
    gl_detail::VertexArrayOn();
    glVertexPointer(3, GL_DOUBLE, 0, points);
    glDrawArrays(GL_POINTS, 0, count);
    glPointSize(3);
    return 1;
}

int16_t gl_Point(int16_t size, const Pt3D& point) {
    // Gated like every drawing call: with OpenGL off there is no context.
    if (!gl_IsOn())
        return 0;
    glDisable(GL_LIGHTING);
    glPointSize(size);
    glBegin(GL_POINTS);
    glVertex3d(point.x, point.y, point.z);
    glEnd();
    glPointSize(3);
    return 1;
}

void gl_PointRow(int n, Pt3D* start, double dx, double dy, double dz) {
    if (!gl_IsOn() || globals->InGLFrame == 0 || start == nullptr)
        return;
    DrawView* view = draw_CurrentView();
    if (view == nullptr)
        return;
    int16_t h = 0, v = 0;
    view->WorldToScreen(*start, &h, &v);
    const DrawScreenRect r = view->ScreenRect();
    if (h < r.minX || h > r.maxX)
        return;
    *start = view->ScreenToWorld(h, v);
    glPointSize(2);
    glBegin(GL_POINTS);
    for (int i = 0; i < n; ++i) {
        glVertex3d(start->x, start->y, start->z);
        start->x += dx;
        start->y += dy;
        start->z += dz;
    }
    glEnd();
    glPointSize(3);
}

int16_t gl_PointMarker(int16_t style, const Pt3D& point) {
    // Rows bottom to top, the most significant bit leftmost.
    static const GLubyte plus[] = {0x10, 0x10, 0x7C, 0x10, 0x10};
    static const GLubyte cross[] = {0x44, 0x28, 0x10, 0x28, 0x44};
    static const GLubyte ring[] = {0x3C, 0x66, 0x42, 0x42, 0x66, 0x3C};
    static const GLubyte square[] = {0xFE, 0x82, 0x82, 0x82, 0x82, 0x82, 0xFE};
    glDisable(GL_LIGHTING);
    glRasterPos3d(point.x, point.y, point.z);
    switch (style) {
        case 10:
            glBitmap(8, 5, 3, 2, 0, 0, plus);
            break;
        case 11:
            glBitmap(8, 5, 3, 2, 0, 0, cross);
            break;
        case 12:
            glBitmap(8, 6, 3, 3, 0, 0, ring);
            break;
        case 13:
            glBitmap(8, 7, 3, 3, 0, 0, square);
            break;
        default:
            break;
    }
    return 1;
}

int16_t gl_Translate(const Pt3D& offset, uint8_t forward) {
    if (!gl_IsOn())
        return 0;
    if (forward != 0)
        glTranslated(offset.x, offset.y, offset.z);
    else
        glTranslated(-offset.x, -offset.y, -offset.z);
    return 1;
}

namespace {

// One flat polygon with an optional normal, face culling off while it draws.
void FlatPolygon(GLenum mode, std::initializer_list<const Pt3D*> corners, const Pt3D* normal) {
    const uint8_t culled = gl_DisableCap(GL_CULL_FACE);
    glBegin(mode);
    if (normal != nullptr)
        glNormal3d(normal->x, normal->y, normal->z);
    for (const Pt3D* p : corners)
        glVertex3d(p->x, p->y, p->z);
    glEnd();
    if (culled)
        glEnable(GL_CULL_FACE);
}

}  // namespace

void gl_Quad(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& d, const Pt3D* normal) {
    FlatPolygon(GL_QUADS, {&a, &b, &c, &d}, normal);
}

void gl_Triangle(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D* normal) {
    FlatPolygon(GL_TRIANGLES, {&a, &b, &c}, normal);
}

bool gl_WindowEnvironmentMapOn() {
    if (!gl_Services().BindWindowEnvironmentTexture())
        return false;
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    return true;
}

bool gl_WindowEnvironmentMapOff() {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_2D);
    return true;
}
