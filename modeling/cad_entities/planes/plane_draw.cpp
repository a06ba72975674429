// How a plane surface shows itself and is picked (see plane.h): the styled
// plane (a translucent square, its outline, centre lines and normal arrow),
// the small square of style 0, the sketch axis marker, the legacy outline, the
// grab handles and their glyphs, and the section caps of a clipping plane.
//
// A cap is the region of the plane inside a solid. It is found per pixel in
// the stencil buffer: the solid's faces, clipped by this plane alone, flip the
// lowest stencil bit once per face drawn (front and back faces in two culled
// passes), so the bit is set wherever an odd number of faces lie behind the
// cut, that is inside the solid; one large quad on the plane is then drawn
// where the bit is set. Flipping (GL_INVERT) never saturates, however many
// faces overlap.
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_draw.h"
#include "modeling/display/gl/gl_geometry.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/redraw/shaded.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "modeling/win2d/win2d_port.h"

namespace {

constexpr int32_t kSquarePixels = 10;
constexpr int kClipSlots = 6;
constexpr int32_t kHandlePickPixels = 6;
// The selected byte while the entity list drags a plane by a handle.
constexpr uint8_t kSelectedDragging = 2;

int StateMode() {
    return gRenderOptions != nullptr ? render_DrawnMode(gRenderOptions->passMode) : 1;
}

bool GLDraws() {
    return gl_IsOn() && globals != nullptr && globals->InGLFrame != 0;
}

double ViewLength10() {
    const EntServices& s = ent_Services();
    return (s.ScreenToWorld(0, kSquarePixels) - s.ScreenToWorld(0, 0)).Length();
}

void Polyline(const Pt3D* points, int count, const LineFont& pen) {
    ent_Services().draw_PolyLine3D(points, count, pen);
}

// A 3D arrow from a point along a vector: a shaft, and a cone of twice the
// radius and three times its height at the tip, as lines.
void ArrowGlyph(const Pt3D& at, const Pt3D& reference, const Pt3D& vector, double radius) {
    if (!GLDraws())
        return;
    const double length = vector.Length();
    if (!(length > 0.0))
        return;
    const Pt3D dir = Pt3D_Unit(vector);
    Pt3D side = Pt3D_Unit(dir ^ reference);
    if (side.Length() == 0.0)
        side = Pt3D_Unit(dir ^ Pt3D(1, 0, 0));
    const Pt3D up = Pt3D_Unit(dir ^ side);
    const double head = std::min(length, 6.0 * radius);
    const Pt3D base = at + dir * (length - head);
    const Pt3D tip = at + dir * length;
    glBegin(GL_LINES);
    glVertex3d(at.x, at.y, at.z);
    glVertex3d(base.x, base.y, base.z);
    for (int k = 0; k < 8; ++k) {
        const double t = k * M_PI / 4.0;
        const Pt3D rim = base + side * (2.0 * radius * std::cos(t)) + up * (2.0 * radius * std::sin(t));
        glVertex3d(rim.x, rim.y, rim.z);
        glVertex3d(tip.x, tip.y, tip.z);
    }
    glEnd();
}

// A turning arrow about an axis at a point: a half circle in the plane of the
// axis and the normal, with a head at its end.
void TurnArrow(const Pt3D& at, const Pt3D& axis, const Pt3D& normal, double size) {
    if (!GLDraws() || !(size > 0.0))
        return;
    const Pt3D a = Pt3D_Unit(axis);
    Pt3D n = Pt3D_Unit(normal);
    const Pt3D w = Pt3D_Unit(a ^ n);
    glBegin(GL_LINE_STRIP);
    constexpr int kSteps = 12;
    Pt3D last = at;
    for (int k = 0; k <= kSteps; ++k) {
        const double t = -M_PI / 2.0 + k * M_PI / kSteps;
        last = at + n * (size * std::sin(t)) + w * (size * std::cos(t));
        glVertex3d(last.x, last.y, last.z);
    }
    glEnd();
    const Pt3D back = last + w * (size * 0.35) - n * (size * 0.35);
    const Pt3D side = last - w * (size * 0.35) - n * (size * 0.35);
    glBegin(GL_LINES);
    glVertex3d(last.x, last.y, last.z);
    glVertex3d(back.x, back.y, back.z);
    glVertex3d(last.x, last.y, last.z);
    glVertex3d(side.x, side.y, side.z);
    glEnd();
}

bool PointInTriangle(double px, double py, const double a[2], const double b[2], const double c[2]) {
    auto cross = [](double ax, double ay, double bx, double by, double cx, double cy) {
        return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    };
    const double d1 = cross(a[0], a[1], b[0], b[1], px, py);
    const double d2 = cross(b[0], b[1], c[0], c[1], px, py);
    const double d3 = cross(c[0], c[1], a[0], a[1], px, py);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

void ToScreen(const Pt3D& world, double out[2]) {
    const EntServices& s = ent_Services();
    int32_t x = 0, y = 0;
    s.ViewToScreen(s.WorldToView(world), &x, &y);
    out[0] = x;
    out[1] = y;
}

// Whether a plane cuts a box: its corners lie on both sides.
bool PlaneCutsBox(const Pt3D& point, const Pt3D& normal, const Pt3D& lo, const Pt3D& hi) {
    if (ExtentsCache::IsEmpty(lo))
        return true;
    bool below = false, above = false;
    for (int k = 0; k < 8; ++k) {
        const Pt3D corner((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
        const double d = (corner - point) * normal;
        below = below || d <= 0.0;
        above = above || d >= 0.0;
    }
    return below && above;
}

// The quad of a cap, drawn by the plane once the solid chose its pen.
class CapQuad : public SolidCapSource {
  public:
    explicit CapQuad(SurfClass& plane) : plane_(plane) {}
    void DrawCapQuad() override { plane_.DrawCapQuad(plane_.CapHalfSize()); }

  private:
    SurfClass& plane_;
};

}  // namespace

// ---- drawing ----------------------------------------------------------------------------

void SurfClass::Draw(int mode) {
    const uint8_t subtype = IsSubType();
    KeepPixelSize();
    const bool clips = subtype == PLANE_SUBTYPE && fields.clipping != 0;
    std::array<bool, kClipSlots> clipOn{};
    if (clips && GLDraws()) {
        // Each cap clears the stencil over its own solid's image before it counts.
        if (fields.capMode != PLANE_CAPS_NONE && fields.clipSlot >= 0 && fields.clipSlot < kClipSlots) {
            const int stateMode = StateMode();
            for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
                auto* solid = dynamic_cast<SolidClass*>(e->GetEntity());
                if (solid == nullptr || !solid->IsVisible() || solid->Flags().DeleteState() != ENT_LIVE)
                    continue;
                if (fields.capsSelectedOnly != 0 && solid->Flags().IsSelected() == 0)
                    continue;
                if (Flags().IsSelected() != 0)
                    gl_EdgeOffset(3, static_cast<int16_t>(stateMode));
                DrawCap(*solid, mode);
                if (Flags().IsSelected() != 0)
                    gl_EdgeOffset(2, static_cast<int16_t>(stateMode));
            }
        }
        // The plane itself is never clipped.
        for (int i = 0; i < kClipSlots; ++i) {
            clipOn[static_cast<size_t>(i)] = gl_IsClipPlaneEnabled(i);
            if (clipOn[static_cast<size_t>(i)])
                gl_DisableClipPlane(i);
        }
    }
    if (mode == 1 && Flags().IsSelected() != 0)
        mode = 10;
    SetupPen(this, mode, nullptr);
    if (NumDPoints() == 0)
        Tessellate(Flags().displayMode, 0, 0);
    EntServices& s = ent_Services();
    const double r = ViewLength10();
    if ((Flags().displayOptions & 1) != 0)
        DrawHandles(2, mode);
    if (subtype == PLANE_SUBTYPE && fields.sizeStyle != 0 && NumDefPts() == PLANE_HANDLE_COUNT) {
        DrawPlane(mode);
    } else if (subtype == PLANE_SUBTYPE && HasPoints()) {
        Pt3D sq[5];
        ComputeSquare(sq, 1.0);
        Polyline(sq, 5, Pen());
        s.draw_Vector3D((sq[0] + sq[2]) * 0.5, fields.normal, r);
    } else if (subtype == PLANE_AXIS_MARKER && NumDefPts() >= 3) {
        const Pt3D c = Centre();
        const bool sketching = plane_Services().sketch_IsActive();
        const Pt3D directions[3] = {RefPts(1) - c, RefPts(2) - c, fields.normal};
        const Color8 soft[3] = {Color8(255, 100, 100), Color8(100, 255, 100), Color8(100, 100, 255)};
        const Color8 pure[3] = {Color8(255, 0, 0), Color8(0, 255, 0), Color8(0, 0, 255)};
        for (int k = 0; k < 3; ++k) {
            if (mode != 10)
                s.win2d_SetColor(sketching ? pure[k] : soft[k]);
            s.draw_Vector3D(c, directions[k], 6.0 * r);
        }
    } else if (IsLegacyKind(subtype) && NumDPoints() > 0 && GLDraws()) {
        // Runs of points: the first point's x counts the runs, each run's head its length.
        const DPt3D* p = DPoints();
        const int32_t total = NumDPoints();
        int32_t at = 1;
        const int runs = static_cast<int>(p[0].x);
        for (int k = 0; k < runs && at < total; ++k) {
            const int32_t n = static_cast<int32_t>(p[at].x);
            ++at;
            if (n <= 0 || at + n > total)
                break;
            std::vector<Pt3D> run;
            for (int32_t i = 0; i < n; ++i)
                run.emplace_back(p[at + i].x, p[at + i].y, p[at + i].z);
            Polyline(run.data(), n, Pen());
            at += n;
        }
    }
    if (!s.HighlightSuppressed() && (std::abs(mode) == 10 || Flags().IsSelected() != 0))
        selection_Port().HighlightEntity(*this, mode);
    if (!PointMarks().empty())
        DrawPointMarks(this, mode);
    if (clips && GLDraws())
        for (int i = 0; i < kClipSlots; ++i)
            if (clipOn[static_cast<size_t>(i)])
                gl_EnableClipPlane(i);
}

void SurfClass::DrawPlane(int mode) {
    if (NumDPoints() == 0)
        Tessellate(Flags().displayMode, 0, 0);
    EntServices& s = ent_Services();
    const bool selected = Flags().IsSelected() != 0;
    if (selected) {
        gl_UseSelectAlpha();
        mode = 10;
    } else {
        gl_UseClipPlaneAlpha();
    }
    SetupPen(this, mode, nullptr);
    win2d_PushColor(nullptr);
    if (Flags().selected == kSelectedDragging) {
        gl_UseClipPlaneAlpha();
        s.win2d_SetColor(Pen().GetColor());
    }
    const int stateMode = StateMode();
    Pt3D shift;
    const bool along = gl_EdgeOffsetVector(2, &shift) && shift * fields.normal > 0.0;
    if (along)
        gl_EdgeOffset(2, static_cast<int16_t>(stateMode));
    else if (selected)
        gl_EdgeOffset(3, static_cast<int16_t>(stateMode));
    if (GLDraws()) {
        GLint depthFunc = GL_LESS;
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        glDepthFunc(GL_LEQUAL);
        const uint8_t culled = gl_DisableCap(GL_CULL_FACE);
        // The square is see-through at the plane alpha: blended, and leaving
        // the depth buffer to what lies behind it, so that it hides nothing.
        const uint8_t blending = gl_EnableCap(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        GLboolean depthMask = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        glDepthMask(GL_FALSE);
        glBegin(GL_QUADS);
        glNormal3d(fields.normal.x, fields.normal.y, fields.normal.z);
        for (int i = 1; i <= 4; ++i) {
            const Pt3D p = RefPts(i);
            glVertex3d(p.x, p.y, p.z);
        }
        glEnd();
        glDepthMask(depthMask);
        if (blending == 0)
            glDisable(GL_BLEND);
        if (culled != 0)
            glEnable(GL_CULL_FACE);
        glDepthFunc(static_cast<GLenum>(depthFunc));
    }
    const uint8_t blended = GLDraws() ? gl_DisableCap(GL_BLEND) : 0;
    const Pt3D outline[5] = {RefPts(1), RefPts(2), RefPts(3), RefPts(4), RefPts(1)};
    Polyline(outline, 5, Pen());
    const Pt3D across[2] = {RefPts(5), RefPts(7)};
    const Pt3D down[2] = {RefPts(6), RefPts(8)};
    Polyline(across, 2, Pen());
    Polyline(down, 2, Pen());
    s.draw_Vector3D(Centre(), fields.normal, (RefPts(2) - RefPts(1)).Length() / 4.0);
    if (blended != 0)
        glEnable(GL_BLEND);
    if (along)
        gl_EdgeOffset(3, static_cast<int16_t>(stateMode));
    else if (selected)
        gl_EdgeOffset(2, static_cast<int16_t>(stateMode));
    gl_SetCurrentAlpha(255);
    win2d_PopColor();
}

void SurfClass::DrawDefPoints(int mode, int marker) {
    DrawHandles(static_cast<int16_t>(mode), static_cast<int16_t>(marker));
}

void SurfClass::DrawHandles(int style, int mode) {
    if (fields.sizeStyle == 0 || NumDefPts() != PLANE_HANDLE_COUNT) {
        std::vector<Pt3D> all(AccessPts(ENT_PTS_START), AccessPts(ENT_PTS_START) + NumDefPts());
        if (!all.empty()) {
            AssignPts(all.data(), 1);
            EntData::DrawDefPoints(style, mode);
            AssignPts(all.data(), static_cast<int32_t>(all.size()));
        }
        return;
    }
    EntData::DrawDefPoints(style, mode);
    EntServices& s = ent_Services();
    if (!PointMarks().empty())
        DrawPointMarks(this, style);
    else if (fields.currentHandle >= 0 && fields.currentHandle < NumDefPts())
        s.draw_Diamond3D(RefPts(fields.currentHandle), mode, mode);
    int32_t emphasised = PointMarks().size() == 1 ? PointMarks().front().index : -1;
    if (fields.currentHandle >= 0 && fields.currentHandle < NumDefPts())
        emphasised = fields.currentHandle;
    if (Flags().IsSelected() == 0 && emphasised < 0)
        return;
    const Pt3D n = Pt3D_Unit(fields.normal);
    for (int k = 1; k <= 4; ++k) {
        const Pt3D e = RefPts(k == 4 ? 1 : k + 1) - RefPts(k);
        const double length = e.Length() / 24.0;
        const double radius = e.Length() / 192.0 * (emphasised == k ? 2.0 : 1.0);
        ArrowGlyph(RefPts(k), e, n * length, radius);
        ArrowGlyph(RefPts(k), e, n * -length, radius);
    }
    static constexpr int kOpposite[4] = {7, 8, 5, 6};
    for (int k = 5; k <= 8 && k < NumDefPts(); ++k) {
        const Pt3D a = RefPts(k) - RefPts(kOpposite[k - 5]);
        const double size = a.Length() / 24.0 * (emphasised == k ? 2.0 : 1.0);
        TurnArrow(RefPts(k), a, n, size / 2.0);
    }
}

// ---- caps -------------------------------------------------------------------------------

void SurfClass::DrawCap(SolidClass& solid, int /*mode*/) {
    const int slot = fields.clipSlot;
    // A plane without a slot of this redraw does not clip, so it caps nothing:
    // enabling its slot would cut with another plane's equation.
    if (slot < 0 || slot >= kClipSlots || !GLDraws())
        return;
    Pt3D lo = solid.Extents() != nullptr ? solid.Extents()->worldMin : Pt3D(ENT_FAR_LIMIT, 0, 0);
    Pt3D hi = solid.Extents() != nullptr ? solid.Extents()->worldMax : Pt3D(-ENT_FAR_LIMIT, 0, 0);
    if (!PlaneCutsBox(Centre(), fields.normal, lo, hi))
        return;
    const bool blended = glIsEnabled(GL_BLEND) != GL_FALSE;
    GLint depthFunc = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    GLint cullSide = GL_BACK;
    glGetIntegerv(GL_CULL_FACE_MODE, &cullSide);
    const bool culled = glIsEnabled(GL_CULL_FACE) != GL_FALSE;

    // The stencil is cleared and the quad filled only over the solid's image
    // (its box's corners on the screen, a few pixels wider): a cap costs in
    // proportion to the solid's size on the screen, not the window's.
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE;
    if (!scissored && !ExtentsCache::IsEmpty(lo)) {
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
        for (int k = 0; k < 8; ++k) {
            double p[2];
            ToScreen(Pt3D((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z), p);
            x0 = std::min(x0, p[0]), y0 = std::min(y0, p[1]), x1 = std::max(x1, p[0]),
            y1 = std::max(y1, p[1]);
        }
        constexpr double kMargin = 4.0;
        const double left = std::clamp(x0 - kMargin, 0.0, static_cast<double>(viewport[2]));
        const double right = std::clamp(x1 + kMargin, 0.0, static_cast<double>(viewport[2]));
        const double top = std::clamp(y0 - kMargin, 0.0, static_cast<double>(viewport[3]));
        const double bottom = std::clamp(y1 + kMargin, 0.0, static_cast<double>(viewport[3]));
        if (right <= left || bottom <= top)
            return;
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport[0] + static_cast<GLint>(left),
                  viewport[1] + viewport[3] - static_cast<GLint>(bottom),
                  static_cast<GLsizei>(right - left) + 1, static_cast<GLsizei>(bottom - top) + 1);
    }
    glDisable(GL_LIGHTING);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    gl_SetCullByCaller(1);
    std::array<bool, kClipSlots> on{};
    for (int i = 0; i < kClipSlots; ++i) {
        on[static_cast<size_t>(i)] = glIsEnabled(GL_CLIP_PLANE0 + i) != GL_FALSE;
        glDisable(GL_CLIP_PLANE0 + i);
    }
    glEnable(GL_CLIP_PLANE0 + slot);

    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilMask(1);
    glStencilFunc(GL_NEVER, 0, 0);
    glStencilOp(GL_INVERT, GL_KEEP, GL_KEEP);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    solid.DrawCapFaces();
    glCullFace(GL_BACK);
    solid.DrawCapFaces();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);

    // The cap is cut by the other clipping planes, never by its own.
    for (int i = 0; i < kClipSlots; ++i)
        if (on[static_cast<size_t>(i)])
            glEnable(GL_CLIP_PLANE0 + i);
    glDisable(GL_CLIP_PLANE0 + slot);
    glColor3f(1, 0, 1);
    gl_LightingByMode(static_cast<int16_t>(StateMode()));
    gl_SetTransparency(1);
    CapQuad quad(*this);
    solid.DrawCapFill(1, quad);

    if (on[static_cast<size_t>(slot)])
        glEnable(GL_CLIP_PLANE0 + slot);
    glDisable(GL_STENCIL_TEST);
    if (!scissored)
        glDisable(GL_SCISSOR_TEST);
    glDepthFunc(static_cast<GLenum>(depthFunc));
    glDepthMask(depthMask);
    glCullFace(static_cast<GLenum>(cullSide));
    if (!culled)
        glDisable(GL_CULL_FACE);
    if (blended)
        glEnable(GL_BLEND);
    gl_SetCullByCaller(0);
}

double SurfClass::CapHalfSize() const {
    // Far enough from the centre to pass every point of the model and of the
    // view's box: a section can reach no farther than either.
    const Pt3D c = Centre();
    double reach = 0.0;
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    entlist_GetExtents(EXTENTS_WORLD, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2], 0);
    for (int k = 0; k < 8; ++k) {
        const Pt3D corner((k & 1) ? hi[0] : lo[0], (k & 2) ? hi[1] : lo[1], (k & 4) ? hi[2] : lo[2]);
        if (std::fabs(corner.x) < 1e11 && std::fabs(corner.y) < 1e11 && std::fabs(corner.z) < 1e11)
            reach = std::max(reach, (corner - c).Length());
    }
    const EntRect screen = ent_Services().ViewScreenRect();
    const EntServices& s = ent_Services();
    for (const auto& [x, y] : {std::pair{screen.left, screen.top}, std::pair{screen.right, screen.top},
                               std::pair{screen.left, screen.bottom}, std::pair{screen.right, screen.bottom}})
        reach = std::max(reach, (s.ScreenToWorld(x, y) - c).Length());
    return std::max(1000.0, 1.5 * reach);
}

void SurfClass::DrawCapQuad(double halfSize) {
    Pt3D sq[5];
    ComputeSquare(sq, 1.0);
    const Pt3D c = (sq[0] + sq[2]) * 0.5;
    for (Pt3D& p : sq) {
        const Pt3D d = p - c;
        if (d.Length() > 1e-14)
            p = c + Pt3D_Unit(d) * halfSize;
        else
            p = c;
    }
    if (!GLDraws())
        return;
    if (fields.capMode == PLANE_CAPS_PEN_COLOR) {
        const Color8 pen = Pen().GetColor();
        glColor3f(pen.red / 255.0f, pen.green / 255.0f, pen.blue / 255.0f);
    } else if (fields.capMode >= PLANE_CAPS_CAP_COLOR) {
        glColor3f(fields.capColor.red / 255.0f, fields.capColor.green / 255.0f,
                  fields.capColor.blue / 255.0f);
    }
    const uint8_t culled = gl_DisableCap(GL_CULL_FACE);
    const Pt3D n = Pt3D_Unit(fields.normal);
    glBegin(GL_QUADS);
    glNormal3d(n.x, n.y, n.z);
    for (int i = 0; i < 4; ++i)
        glVertex3d(sq[i].x, sq[i].y, sq[i].z);
    glEnd();
    if (culled != 0)
        glEnable(GL_CULL_FACE);
}

// ---- picks ------------------------------------------------------------------------------

int SurfClass::Pick(PickRequest* request, PickResult* hit, void* hitData) {
    const uint8_t subtype = IsSubType();
    HitTestPort& port = hittest_Port();
    if (subtype == PLANE_AXIS_MARKER)
        return port.Selection_HitTestEntity(*this, request, hit, hitData);
    if (subtype != PLANE_SUBTYPE)
        return EntData::Pick(request, hit, hitData);
    if (hit == nullptr || hitData == nullptr || !HasPoints())
        return 0;
    if (port.PickWantsDefPoints(request) && port.Selection_HitTestEntity(*this, request, hit, hitData) != 0) {
        if (hit->Count() == NumDefPts())
            hit->kind = 2;
        return 1;
    }
    const auto* box = static_cast<const double*>(hitData);
    bool found = false;
    if (fields.sizeStyle != 0 && NumDefPts() == PLANE_HANDLE_COUNT) {
        double corners[4][2];
        for (int k = 0; k < 4; ++k)
            ToScreen(RefPts(k + 1), corners[k]);
        int32_t px = 0, py = 0;
        ent_Services().ViewToScreen(Pt3D(box[0], box[1], 0.0), &px, &py);
        found = PointInTriangle(px, py, corners[0], corners[1], corners[2]) ||
                PointInTriangle(px, py, corners[0], corners[2], corners[3]);
        // A handle is taken a few pixels round its point, outside the square too,
        // so that a press on a corner or an edge midpoint always finds the plane.
        found = found || HandleAtScreen(px, py, kHandlePickPixels) >= 0;
    }
    if (!found) {
        Pt3D sq[5];
        ComputeSquare(sq, 1.0);
        const Pt3D c = ent_Services().WorldToView((sq[0] + sq[2]) * 0.5);
        const double e = (ent_Services().WorldToView(sq[1]) - ent_Services().WorldToView(sq[0])).Length();
        found = c.x - e <= box[2] && c.x + e >= box[0] && c.y - e <= box[3] && c.y + e >= box[1];
    }
    if (!found)
        return 0;
    hit->entity = this;
    hit->kind = 2;
    hit->ids.clear();
    hit->AddId(0);
    hit->SetPoint(0, RefPts(0));
    return 1;
}
