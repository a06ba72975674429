// Drawing and picking drawing views (see auxview_display.h).
#include "modeling/cad_entities/views/auxview_display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/math/lines.h"

namespace {

// Stands in whenever no other port has been set, so auxview_DrawPort can return a reference in
// every case.
AuxViewDrawPort g_defaultPort;
// Not owned: the port set here must outlive its use, and whoever set it takes it out again with
// auxview_SetDrawPort.
AuxViewDrawPort* g_port = nullptr;

constexpr double kFaceOn = 0.99999;
// Pixels of tolerance on each side of a handle or an edge, so a target is 7 pixels across (-3 to
// +3).
constexpr int16_t kNear = 3;
constexpr int16_t kTabWidth = 20;
constexpr int16_t kTabHeight = 10;
constexpr int16_t kHandle = 4;
// The points include the closing one, which repeats the first, so the detail circle has 199 chords
// of about 1.8 degrees each.
constexpr int kCirclePoints = 200;
// A kernel surface of this subtype clips the model; drawn inside a view it is marked.
constexpr uint8_t kClipSurfaceSubtype = 10;
constexpr uint32_t kInViewSurfaceBit = 0x08000000u;

// The words the view names begin with.
constexpr uint32_t kViewNameText = 3740;
constexpr uint32_t kDetailNameText = 4023;
constexpr uint32_t kSectionNameText = 4024;
constexpr uint32_t kAuxiliaryNameText = 4025;

// The tolerance is a square, not a circle: a point 3 pixels off in both directions still counts.
// The differences are taken in int, so 16-bit coordinates far apart cannot overflow.
bool NearPoint(int16_t x, int16_t y, int px, int py) {
    return std::abs(x - px) <= kNear && std::abs(y - py) <= kNear;
}

// Sets the active drawing view for a scope and puts the previous one back.
class ActiveViewScope {
  public:
    // When globals is null there is nothing to save or set, and the destructor leaves things alone
    // in the same way.
    explicit ActiveViewScope(EntData* view)
        : saved_(globals != nullptr ? globals->ActiveDrawingView : nullptr) {
        if (globals != nullptr)
            globals->ActiveDrawingView = view;
    }
    ~ActiveViewScope() {
        if (globals != nullptr)
            globals->ActiveDrawingView = saved_;
    }
    ActiveViewScope(const ActiveViewScope&) = delete;
    ActiveViewScope& operator=(const ActiveViewScope&) = delete;

  private:
    EntData* saved_;
};

// Makes a camera the view everything draws through for a scope.
class CurrentViewScope {
  public:
    // Both views are saved before the switch, and the members are initialised ahead of the body
    // that overwrites the current one. The window view itself stays the same; only the current
    // view becomes the camera.
    explicit CurrentViewScope(ViewClass* camera) : window_(gWindowView), current_(gCurView) {
        view_SetViews(gWindowView, camera);
    }
    ~CurrentViewScope() { view_SetViews(window_, current_); }
    CurrentViewScope(const CurrentViewScope&) = delete;
    CurrentViewScope& operator=(const CurrentViewScope&) = delete;

  private:
    ViewClass* window_;
    ViewClass* current_;
};

// The modes whose picture is a redraw of the view's contents through its camera, or a stored photo
// (17 to 19). DrawContents treats 0 as no contents and draws the children one by one for the
// remaining modes.
bool IsContentsMode(int16_t m) {
    return (m >= 2 && m <= 6) || (m >= 17 && m <= 19);
}

// A zero vector comes back unchanged instead of dividing by zero, so the result has unit length
// only for non-zero input.
Pt3D Normalised(const Pt3D& p) {
    const double l = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    return l > 0 ? Pt3D(p.x / l, p.y / l, p.z / l) : p;
}

}  // namespace

void AuxViewDrawPort::DrawEntity(EntData& entity, int mode) {
    entity.Draw(mode);
}

AuxViewDrawPort& auxview_DrawPort() {
    return g_port != nullptr ? *g_port : g_defaultPort;
}

// Returns the port that was set before, null if the default was in effect. Passing that value back
// restores the earlier state, and passing null brings the default port back.
AuxViewDrawPort* auxview_SetDrawPort(AuxViewDrawPort* port) {
    AuxViewDrawPort* previous = g_port;
    g_port = port;
    return previous;
}

// Two significant digits, with the 1 on the smaller side: 2 gives "(2:1)", 0.5 gives "(1:2)" and
// 0.3 gives "(1:3.3)". Zero and negative scales fall through to "(1:1)", which also keeps the
// division away from zero.
std::string auxview_ScaleText(double scale) {
    char text[64];
    if (scale >= 1.0)
        std::snprintf(text, sizeof text, "(%.2g:1)", scale);
    else if (scale > 0.0)
        std::snprintf(text, sizeof text, "(%.2g:%.2g)", 1.0, 1.0 / scale);
    else
        std::snprintf(text, sizeof text, "(1:1)");
    return text;
}

// Returns 1 to 4 for the corners clockwise from the top left, 5 to 8 for the middles of the top,
// right, bottom and left edges, 9 to 12 for those edges in the same order, and 0 for no hit. For a
// frame from (100, 50) to (300, 150), the point (102, 52) gives 1, (200, 51) gives 5, (150, 51)
// gives 9 and (200, 100) gives 0.
int16_t auxview_HitRect(const AuxScreenRect& r, int16_t x, int16_t y) {
    if (x < r.left - kNear || x > r.right + kNear || y < r.top - kNear || y > r.bottom + kNear)
        return 0;
    const int mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
    // Handles are tested before edges because each handle also lies on an edge; the other order
    // would make them unreachable. On a frame so small that handles overlap, the lowest number
    // wins.
    if (NearPoint(x, y, r.left, r.top))
        return 1;
    if (NearPoint(x, y, r.right, r.top))
        return 2;
    if (NearPoint(x, y, r.right, r.bottom))
        return 3;
    if (NearPoint(x, y, r.left, r.bottom))
        return 4;
    if (NearPoint(x, y, mx, r.top))
        return 5;
    if (NearPoint(x, y, r.right, my))
        return 6;
    if (NearPoint(x, y, mx, r.bottom))
        return 7;
    if (NearPoint(x, y, r.left, my))
        return 8;
    // One coordinate is enough here: the first test has already rejected points more than the
    // tolerance beyond the ends of the edge.
    if (std::abs(x - r.left) <= kNear)
        return 12;
    if (std::abs(x - r.right) <= kNear)
        return 10;
    if (std::abs(y - r.top) <= kNear)
        return 9;
    if (std::abs(y - r.bottom) <= kNear)
        return 11;
    return 0;
}

// Besides measuring the frame this changes the view's camera, so callers that go on to use the
// camera rely on this call for its screen extents and scale. On false neither the rectangle nor
// the camera has been touched.
bool auxview_FrameScreenRect(AuxViewClass& view, const ViewClass& window, AuxScreenRect* out) {
    ViewClass* camera = view.Camera();
    if (camera == nullptr || view.NumDefPts() < 2 || out == nullptr)
        return false;
    // Points 0 and 1 are opposite corners of the frame in either order; the min and max below sort
    // them on the screen.
    const Pt3D* pts = view.AccessPts(ENT_PTS_START);
    double x0, y0, x1, y1;
    window.WorldToScreenD(pts[0].x, pts[0].y, pts[0].z, &x0, &y0);
    window.WorldToScreenD(pts[1].x, pts[1].y, pts[1].z, &x1, &y1);
    // The limit of 32000 stays below the 16-bit maximum of 32767, which leaves room for the small
    // offsets added later, such as the width of the tab.
    auto clamp16 = [](double v) { return static_cast<int16_t>(std::clamp(std::lround(v), -32000L, 32000L)); };
    out->left = clamp16(std::min(x0, x1));
    out->right = clamp16(std::max(x0, x1));
    out->top = clamp16(std::min(y0, y1));
    out->bottom = clamp16(std::max(y0, y1));
    // The camera maps its window onto exactly this rectangle.
    view.SyncCamera();
    ViewData& d = camera->Data();
    camera->SetScreenExtents(out->left, out->top, out->right, out->bottom);
    // Pixels per unit across the window: a frame 400 pixels wide over a span of 200 gives 2. The
    // same scale serves both directions so that the picture is not stretched. An empty span or a
    // frame without width keeps the old scales.
    const double span = d.viewMax.x - d.viewMin.x;
    if (span > 0 && out->right > out->left) {
        d.xScale = (out->right - out->left) / span;
        d.yScale = d.xScale;
    }
    return true;
}

// ---- the contents scope ------------------------------------------------------------

AuxViewContentsScope::AuxViewContentsScope(AuxViewClass& view)
    : view_(view), saved_(ModelList), contents_(new EntListClass()) {
    // From here until the destructor, ModelList holds just what this view shows, so code that
    // walks the model sees the view's contents instead.
    kelList shown;
    view.CollectChildren(LINK_AUXVIEW_CHILD, &shown);
    view.CollectChildren(LINK_AUXVIEW_VIEWDEPEND, &shown);
    view.CollectChildren(LINK_AUXVIEW_COPY, &shown);
    for (int32_t i = 0; i < shown.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(shown.GetAt(i));
        // Only entities that went into the list lose their owner, because the destructor finds the
        // ones to restore by walking that same list.
        if (contents_->Append(e))
            e->Flags().ownerViewId = 0;
    }
    ModelList = contents_;
}

AuxViewContentsScope::~AuxViewContentsScope() {
    // The owner is set to this view's id, not to a remembered value. An entity added to the list
    // while the scope was alive therefore becomes owned by this view too.
    for (EntListElement* el = contents_->GetHead(); el != nullptr; el = el->Next()) {
        if (EntData* e = el->GetEntity())
            e->Flags().ownerViewId = view_.GetId();
    }
    // The saved list goes back before the temporary one is deleted, so ModelList never points at a
    // deleted list.
    ModelList = saved_;
    contents_->Reset();
    delete contents_;
}

// ---- drawing -----------------------------------------------------------------------

void auxview_DrawAll(int16_t pass) {
    // The views are gathered first because drawing one can swap ModelList for its contents
    // (AuxViewContentsScope), and the walk should not depend on the list while that happens.
    std::vector<AuxViewClass*> views;
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        AuxViewClass* v = auxview_Of(el->GetEntity());
        if (v != nullptr && v->IsVisible())
            views.push_back(v);
    }
    for (AuxViewClass* v : views) {
        // Passes 30 and 31 write the mode for that pass into the view's settings, where it stays
        // after the drawing. Any other pass number draws as mode 1 with the drawMode the view
        // already has.
        int mode = pass;
        if (pass == 30)
            v->Settings().drawMode = v->Settings().hiddenLineMode;
        else if (pass == 31)
            v->Settings().drawMode = v->Settings().shadeMode;
        else
            mode = 1;
        v->Draw(mode);
        view_Host().SetDrawingViewsDrawn(1);
    }
}

// Seen face on, with a port to draw to or while printing, the view draws its contents; otherwise
// it draws only its outline. Mode 1 on a selected view becomes 10, while passes 30 and 31 keep
// their number.
void AuxViewClass::Draw(int mode) {
    ActiveViewScope activeScope(this);
    AuxViewDrawPort& port = auxview_DrawPort();
    if (Flags().selected != 0 && mode == 1)
        mode = 10;
    SetupPen(this, mode == 10 ? 10 : 1, nullptr);
    ViewClass* window = gWindowView;
    const bool faceOn = window != nullptr && camera_ != nullptr && SeenFaceOn(window->Data().normal);
    if (faceOn && (port.Printing() || port.HasPort())) {
        // Mode 10 has done its work in the pen set above. DrawContents knows only 1, 30 and 31, so
        // a highlighted view is handed on as 1.
        DrawContents(*window, mode == 10 ? 1 : mode);
    } else if (NumDefPts() >= 2) {
        // At an angle only the outline: the frame's corners along the sheet's own axes.
        Pt3D n = Normalised(settings_.sheetNormal);
        Pt3D u;
        Pt3D_AnyPerpendicular(&u, n.x, n.y, n.z);
        u = Normalised(u);
        const Pt3D* p = AccessPts(ENT_PTS_START);
        // Drops a point onto the line through origin along u, which gives the two corners the view
        // does not store. With u along X and corners (0, 0) and (10, 5), the calls below give (10,
        // 0) and (0, 5), and the outline closes at (0, 0). This needs u at unit length, hence the
        // Normalised call.
        auto foot = [&](const Pt3D& q, const Pt3D& origin) {
            const Pt3D d = q - origin;
            const double t = d.x * u.x + d.y * u.y + d.z * u.z;
            return Pt3D(origin.x + u.x * t, origin.y + u.y * t, origin.z + u.z * t);
        };
        const Pt3D outline[5] = {p[0], foot(p[1], p[0]), p[1], foot(p[0], p[1]), p[0]};
        port.PolyLine3D(*this, outline, 5, -1);
    }
    ent_Services().SetDrewSomething();
}

// Mode 30 draws only the redrawn or photo contents, mode 31 only the children, frame and texts,
// and mode 1 whichever contents drawMode asks for, plus the frame and texts.
void AuxViewClass::DrawContents(ViewClass& window, int mode) {
    AuxViewDrawPort& port = auxview_DrawPort();
    AuxScreenRect r;
    // This also fits the camera to the frame, so it has to come before anything is drawn through
    // the camera.
    if (!auxview_FrameScreenRect(*this, window, &r))
        return;
    int16_t width = 0, height = 0;
    if (port.Printing() || !port.HasPort()) {
        width = window.Data().sMaxX;
        height = window.Data().sMaxY;
    } else {
        port.WindowSize(&width, &height);
    }
    if (r.right < 0 || r.left > width || r.bottom < 0 || r.top > height)
        return;
    // The unclipped rectangle is kept, as the photo and the texts are placed by the whole frame.
    // The clipped copy serves the origin and the background fill.
    AuxScreenRect clip = r;
    if (clip.left < 0)
        clip.left = 1;
    if (clip.top < 0)
        clip.top = 0;
    if (clip.right > width)
        clip.right = width;
    if (clip.bottom > height)
        clip.bottom = static_cast<int16_t>(height - 1);
    {
        // The camera is current only inside this block; the frame, texts and axis mark below are
        // drawn with the previous views back in place.
        CurrentViewScope viewScope(camera_.get());
        const int16_t m = settings_.drawMode;
        if (m == 0) {
            settings_.lineResultDrawn = 0;
        } else if (IsContentsMode(m)) {
            const bool photoMode = m >= 17 && m <= 19;
            // The photo is tried first. If there is no valid one, or the port returns false,
            // control falls to the next branch and the contents are redrawn.
            if ((mode == 1 || mode == 30) && photoMode && settings_.photoValid != 0 &&
                port.DrawPhoto(*this, r)) {
                settings_.lineResultDrawn = 1;
            } else if (mode == 1 || mode == 30) {
                // Declared before the redraw so that the port finds the view's contents in
                // ModelList, and destroyed only after the flag words are restored.
                AuxViewContentsScope contents(*this);
                // Clip surfaces are marked while they draw inside a view; every flag word
                // is put back as it was.
                std::vector<std::pair<EntData*, uint32_t>> flagWords;
                for (EntListElement* el = contents.Contents().GetHead(); el != nullptr; el = el->Next()) {
                    EntData* e = el->GetEntity();
                    if (e != nullptr && e->Type() == ENT_ASURF && e->Flags().subType == kClipSurfaceSubtype) {
                        // The whole word is saved, not just the bit, so a surface that already
                        // carried the bit keeps it afterwards.
                        flagWords.emplace_back(e, e->Flags().flags);
                        e->Flags().SetBits(kInViewSurfaceBit);
                    }
                }
                port.RedrawCamera(*camera_, (m == 17 || m == 19) ? 5 : settings_.hiddenLineMode);
                for (auto& [e, word] : flagWords)
                    e->Flags().flags = word;
                settings_.lineResultDrawn = 1;
            }
        } else if (mode == 1 || mode == 31) {
            port.SetOrigin(clip.left, clip.top);
            // lineResultDrawn says that a contents picture already lies in the frame. Filling the
            // background then would wipe it, so the fill is skipped and the children are drawn on
            // top. Clearing the flag below makes the skip last for one drawing only: the next one
            // fills again unless contents were drawn in between.
            if (settings_.opaque != 0 && settings_.lineResultDrawn == 0)
                port.FillRect(clip.left, clip.top, clip.right, clip.bottom, true);
            settings_.lineResultDrawn = 0;
            DrawChildren();
        }
    }
    if (mode == 1 || mode == 31) {
        if (settings_.active != 0 || settings_.showFrame != 0 || Flags().selected != 0)
            DrawFrame(1, false);
        SetupPen(this, 1, nullptr);
        DrawTexts(r);
        if (settings_.active != 0)
            DrawAxisMark(1);
        // Reached in the same two modes that can call SetOrigin above, with no return between
        // them, so a moved origin is not left behind.
        port.ResetPort();
    }
}

// Draws the visible children one by one, then for a detail view its circle, which therefore lies
// over them.
void AuxViewClass::DrawChildren() {
    AuxViewDrawPort& port = auxview_DrawPort();
    kelList children;
    CollectChildren(LINK_AUXVIEW_CHILD, &children);
    CollectChildren(LINK_AUXVIEW_VIEWDEPEND, &children);
    CollectChildren(LINK_AUXVIEW_COPY, &children);
    // In a line mode the view's generated edge curves show the model, visible and hidden
    // edges in their own pens. The bodies copied for its shaded picture are drawn by the
    // shaded pass only: drawn here they would lay every edge, the hidden ones too, over
    // the curves as solid lines in the body's own colour.
    const bool lines = auxview_IsLineMode(settings_.drawMode);
    for (int32_t i = 0; i < children.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(children.GetAt(i));
        const int32_t t = e->Type();
        if (lines && (t == ENT_SOLID || t == ENT_ASURF || t == ENT_MESH))
            continue;
        if (e->IsVisible())
            port.DrawEntity(*e, 1);
    }
    // Points 2 and 3 exist only once auxview_BuildDetailView has copied the mark's centre and rim
    // point into the view, so the count is checked before they are read.
    if (Flags().subType == AUXVIEW_DETAIL && NumDefPts() >= 4 && camera_) {
        // The detail circle about point 2 through point 3, in the camera's view plane.
        const Pt3D* p = AccessPts(ENT_PTS_START);
        const Pt3D n = Normalised(camera_->Data().normal);
        const Pt3D d = p[3] - p[2];
        const double radius = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        Pt3D a;
        Pt3D_AnyPerpendicular(&a, n.x, n.y, n.z);
        a = Normalised(a);
        // The cross product of n and a. Both have unit length and are perpendicular, so b has unit
        // length too and the curve is a true circle, not an ellipse.
        const Pt3D b(n.y * a.z - n.z * a.y, n.z * a.x - n.x * a.z, n.x * a.y - n.y * a.x);
        std::vector<Pt3D> circle(kCirclePoints);
        for (int k = 0; k < kCirclePoints; ++k) {
            // Dividing by one less than the number of points brings the last angle to a full turn,
            // so the polyline closes on its first point.
            const double t = 2 * M_PI * k / (kCirclePoints - 1);
            circle[k] = Pt3D(p[2].x + radius * (std::cos(t) * a.x + std::sin(t) * b.x),
                             p[2].y + radius * (std::cos(t) * a.y + std::sin(t) * b.y),
                             p[2].z + radius * (std::cos(t) * a.z + std::sin(t) * b.z));
        }
        port.PolyLine3D(*this, circle.data(), kCirclePoints, -1);
    }
}

// Mode 1 draws the frame in its normal state, 10 highlights it, 0 uses the view's own colour, and
// any other mode takes the xor pen. A frame that is neither shown, selected nor active is drawn in
// the background colour, which erases it. oldActive is for a view that has just stopped being the
// active one.
void AuxViewClass::DrawFrame(int mode, bool oldActive) {
    AuxViewDrawPort& port = auxview_DrawPort();
    if (settings_.showFrame == 0 && port.Printing())
        return;
    if (gWindowView == nullptr)
        return;
    AuxScreenRect r;
    if (!auxview_FrameScreenRect(*this, *gWindowView, &r))
        return;
    const bool shown = settings_.showFrame != 0 || Flags().selected != 0;
    AuxFrameColor color = AuxFrameColor::xorPen;
    if (mode == 1)
        color = settings_.active != 0 ? AuxFrameColor::active
                                      : (shown ? AuxFrameColor::foreground : AuxFrameColor::background);
    else if (mode == 10)
        color = AuxFrameColor::highlight;
    else if (mode == 0)
        color = settings_.showFrame != 0 ? AuxFrameColor::own : AuxFrameColor::background;
    port.SetFrameColor(color, *this);
    const bool selected = Flags().selected != 0;
    const int16_t vertical = selected ? AUXVIEW_PEN_SOLID : AUXVIEW_PEN_VERTICAL;
    const int16_t horizontal = selected ? AUXVIEW_PEN_SOLID : AUXVIEW_PEN_HORIZONTAL;
    // The right and bottom lines are moved one pixel inwards to stay inside the rectangle: with
    // right at 300 the line runs at 299.
    const int16_t right = static_cast<int16_t>(r.right - 1), bottom = static_cast<int16_t>(r.bottom - 1);
    port.Line(r.left, r.top, r.left, r.bottom, vertical);
    port.Line(right, r.top, right, r.bottom, vertical);
    port.Line(r.left, r.top, r.right, r.top, horizontal);
    port.Line(r.left, bottom, r.right, bottom, horizontal);
    // The former active view comes through here as well: its tab is painted over in the background
    // colour, then the handles are drawn in the foreground colour.
    if (settings_.active != 0 || oldActive) {
        if (oldActive)
            port.SetFrameColor(AuxFrameColor::background, *this);
        port.FillRect(r.left, r.top, static_cast<int16_t>(r.left + kTabWidth),
                      static_cast<int16_t>(r.top + kTabHeight), oldActive);
        if (oldActive)
            port.SetFrameColor(AuxFrameColor::foreground, *this);
        // Half a handle is taken off to centre the square: with edges at 100 and 300 it starts at
        // 198 and ends at 202. The right and bottom handles start a full handle width back, so
        // they stay within the frame.
        const int16_t mx = static_cast<int16_t>((r.left + r.right) / 2 - kHandle / 2);
        const int16_t my = static_cast<int16_t>((r.top + r.bottom) / 2 - kHandle / 2);
        const int16_t rx = static_cast<int16_t>(r.right - kHandle),
                      by = static_cast<int16_t>(r.bottom - kHandle);
        // Corners 1..4, then the middles of the top, right, bottom and left edges.
        const int16_t corners[8][2] = {{r.left, r.top}, {rx, r.top}, {rx, by}, {r.left, by},
                                       {mx, r.top},     {rx, my},    {mx, by}, {r.left, my}};
        // The position in the table plus one is the number auxview_HitRect returns for that
        // handle, so the two orders must change together.
        for (const auto& c : corners) {
            const int16_t xs[4] = {c[0], static_cast<int16_t>(c[0] + kHandle),
                                   static_cast<int16_t>(c[0] + kHandle), c[0]};
            const int16_t ys[4] = {c[1], c[1], static_cast<int16_t>(c[1] + kHandle),
                                   static_cast<int16_t>(c[1] + kHandle)};
            port.FillQuad(xs, ys);
        }
    }
}

// Label and scale share one line just above the bottom of the frame. The label is centred, and the
// scale follows it or takes the centre itself when no label is shown.
void AuxViewClass::DrawTexts(const AuxScreenRect& r) {
    if (settings_.showLabel == 0 && settings_.showScale == 0)
        return;
    AuxViewDrawPort& port = auxview_DrawPort();
    port.SetFrameColor(AuxFrameColor::foreground, *this);
    const int16_t centre = static_cast<int16_t>((r.left + r.right) / 2);
    const int16_t baseLine = static_cast<int16_t>(r.bottom - 4);
    char buffer[256];
    const char* name = GetName(buffer, sizeof buffer);
    // A view without a name yields an empty label, since building a string from a null pointer is
    // not allowed.
    const std::string label = name != nullptr ? name : "";
    const int16_t nameWidth = port.TextWidth(label);
    if (settings_.showLabel != 0)
        port.Text(static_cast<int16_t>(centre - nameWidth / 2), baseLine, label);
    if (settings_.showScale != 0) {
        const std::string scale = auxview_ScaleText(settings_.scale);
        if (settings_.showLabel == 0)
            port.Text(static_cast<int16_t>(centre - port.TextWidth(scale) / 2), baseLine, scale);
        else
            port.Text(static_cast<int16_t>(centre + nameWidth - nameWidth / 2 + 2), baseLine, scale);
    }
}

// Draws the three world axes and a small triangle in the world XY plane near the frame's top left
// corner. Mode 2 works on an inactive view too; the other modes need the view to be active.
void AuxViewClass::DrawAxisMark(int mode) {
    AuxViewDrawPort& port = auxview_DrawPort();
    if (port.Printing() || !port.AxisMarkShown() || (settings_.active == 0 && mode != 2) || !camera_ ||
        gWindowView == nullptr)
        return;
    AuxScreenRect r;
    // Needed even though only two values of r are used: ScreenToWorld below works with the extents
    // and scale this call gives the camera.
    if (!auxview_FrameScreenRect(*this, *gWindowView, &r))
        return;
    const Pt3D o = camera_->ScreenToWorld(r.left + 20, r.top + 20);
    const Pt3D a = camera_->ScreenToWorld(r.left, r.top);
    const Pt3D b = camera_->ScreenToWorld(r.left + 20, r.top);
    const Pt3D ab = b - a;
    // The world length of 20 pixels, so the mark keeps its size on the screen at any scale of the
    // view.
    const double d = std::sqrt(ab.x * ab.x + ab.y * ab.y + ab.z * ab.z);
    // Mode 1 gives each line its own colour; every other mode passes -1 for all of them.
    const int16_t erase = mode == 1 ? 0 : -1;
    const Pt3D axes[3] = {Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
    const int16_t colours[3] = {4, 2, 3};
    for (int k = 0; k < 3; ++k) {
        const Pt3D seg[2] = {o, Pt3D(o.x + axes[k].x * d, o.y + axes[k].y * d, o.z + axes[k].z * d)};
        port.PolyLine3D(*this, seg, 2, erase != 0 ? erase : colours[k]);
    }
    const Pt3D tri[4] = {o, Pt3D(o.x + 0.75 * d, o.y, o.z), Pt3D(o.x, o.y + 0.5 * d, o.z), o};
    port.PolyLine3D(*this, tri, 4, erase != 0 ? erase : 0);
}

int16_t AuxViewClass::HitFrameHandle(int16_t x, int16_t y) {
    AuxScreenRect r;
    if (gWindowView == nullptr || !auxview_FrameScreenRect(*this, *gWindowView, &r))
        return 0;
    return auxview_HitRect(r, x, y);
}

// Picks the view by its frame alone, and only when the sheet is seen face on.
int AuxViewClass::Pick(PickRequest* request, PickResult* hit, void* hitData) {
    if (gWindowView == nullptr || !camera_ || !SeenFaceOn(gWindowView->Data().normal))
        return 0;
    if (NumDefPts() <= 2)
        return EntData::Pick(request, hit, hitData);
    // Points from 2 on hold a fold line or a detail circle, not the frame, so the base class is
    // given the first two only. The full set is copied beforehand and put back before returning; a
    // return added in between would lose those points.
    std::vector<Pt3D> all(AccessPts(ENT_PTS_START), AccessPts(ENT_PTS_START) + NumDefPts());
    SetPtsArray({all[0], all[1]});
    const int result = EntData::Pick(request, hit, hitData);
    SetPtsArray(std::move(all));
    return result;
}

// A photo finer than asked for still serves: one made at 300 is current for 150 but not for 600.
bool AuxViewClass::PhotoIsCurrent(double resolution) const {
    return settings_.photoValid != 0 && settings_.photoResolution >= resolution;
}

// Converts a size in window pixels to world units and multiplies by the resolution. If a frame of
// 400 pixels spans 100 units, there are 4 pixels per unit, so a width of 400 at a resolution of
// 300 gives 30000. Fractions are cut off, and both results stay 0 when the frame cannot be
// measured.
void AuxViewClass::PrintPixelSize(int width, int height, int resolution, int* outWidth, int* outHeight) {
    *outWidth = 0;
    *outHeight = 0;
    AuxScreenRect r;
    if (gWindowView == nullptr || !auxview_FrameScreenRect(*this, *gWindowView, &r))
        return;
    const Pt3D a = gWindowView->ScreenToWorld(r.left, r.top);
    const Pt3D b = gWindowView->ScreenToWorld(r.right, r.top);
    // The distance along X is used when there is one. A top edge that runs along world Y has none,
    // and its length in the XY plane is taken instead, which avoids a division by zero.
    const double units = std::abs(b.x - a.x) > 0 ? std::abs(b.x - a.x) : std::hypot(b.x - a.x, b.y - a.y);
    if (units <= 0 || r.right <= r.left)
        return;
    const double pixelsPerUnit = (r.right - r.left) / units;
    *outWidth = static_cast<int>(width / pixelsPerUnit * resolution);
    *outHeight = static_cast<int>(height / pixelsPerUnit * resolution);
}

void AuxViewClass::SetLabel(const char* letters) {
    auxview_SetNameFromLabel(*this, letters);
}

// Entities that are not drawing views are left alone, and a null label counts as an empty one.
// With label A, a detail view becomes "Detail A" and a section "Section A-A" where the English
// words apply.
void auxview_SetNameFromLabel(EntData& entity, const char* label) {
    AuxViewClass* view = auxview_Of(&entity);
    if (view == nullptr)
        return;
    const std::string l = label != nullptr ? label : "";
    // The starting name for model views and for subtypes without a case of their own. The label
    // does not enter it; a model view adds its camera's view name instead.
    std::string name = IString_Text(kViewNameText, "View") + ":";
    switch (view->Flags().subType) {
        case AUXVIEW_DETAIL:
            name = IString_Text(kDetailNameText, "Detail") + " " + l;
            break;
        case AUXVIEW_SECTION:
        case AUXVIEW_ALIGNED_SECTION:
            name = IString_Text(kSectionNameText, "Section") + " " + l + "-" + l;
            break;
        case AUXVIEW_AUXILIARY:
            name = IString_Text(kAuxiliaryNameText, "Auxiliary") + " " + l + "-" + l;
            break;
        case AUXVIEW_MODEL:
            if (view->Camera() != nullptr)
                name += view->Camera()->GetViewName();
            break;
        default:
            break;
    }
    view->SetName(name.c_str());
}
