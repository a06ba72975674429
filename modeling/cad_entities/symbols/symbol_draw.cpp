// Drawing and picking symbols (see symbol.h). An instance draws its
// definition's members through its own matrix, lent the instance's layer so
// that they follow its visibility; a definition shows only its base-point
// mark in a drawing window, and its members too in the manager's preview.
#include <algorithm>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/view/view.h"
#include "modeling/math/outline.h"
#include "modeling/selection/pick_result.h"

namespace {

constexpr double kFlat = 0.0001;

// Members of an instance draw through the current view with the instance's
// matrix first: the 2D path maps points through the view's own matrix, the
// OpenGL path through the model-view matrix, so both take it.
class ViewSymbolDrawPort : public SymbolDrawPort {
  public:
    void PushInstance(const Matrix3D& instance) override {
        Saved saved;
        saved.gl = globals != nullptr && globals->InGLFrame == 1;
        if (gCurView != nullptr) {
            ViewData& d = gCurView->Data();
            saved.matrix = d.matrix;
            saved.inverse = d.inverse;
            d.matrix = Matrix3D_Multiply(instance, saved.matrix);
            Matrix3D back;
            if (Matrix3D_Inverse(instance, &back) != 0)
                d.inverse = Matrix3D_Multiply(saved.inverse, back);
        }
        if (saved.gl) {
            gl_PushMatrix();
            gl_MultMatrix(instance);
        }
        stack_.push_back(saved);
    }
    bool Previewing() const override { return previewing; }
    bool PreviewWindow(Pt3D* min, Pt3D* max) const override {
        if (!previewing)
            return false;
        *min = windowMin;
        *max = windowMax;
        return true;
    }
    void PopInstance() override {
        if (stack_.empty())
            return;
        const Saved saved = stack_.back();
        stack_.pop_back();
        if (saved.gl)
            gl_PopMatrix();
        if (gCurView != nullptr) {
            gCurView->Data().matrix = saved.matrix;
            gCurView->Data().inverse = saved.inverse;
        }
    }

    bool previewing = false;
    Pt3D windowMin, windowMax;

  private:
    struct Saved {
        Matrix3D matrix;
        Matrix3D inverse;
        bool gl = false;
    };
    std::vector<Saved> stack_;
};

ViewSymbolDrawPort g_defaultPort;
SymbolDrawPort* g_port = &g_defaultPort;
// How many instances are being drawn inside one another right now.
int g_drawDepth = 0;

void DrawMembers(SymbolClass& symbol, int mode) {
    SymbolClass* definition = &symbol;
    if (symbol.IsInstance() && !symbol_GetDefinition(&symbol, &definition))
        return;
    SymbolDrawPort& port = symbol_DrawPort();
    if (symbol.IsDefinition()) {
        Pt3D base = symbol.HasPoints() ? symbol.RefPts(0) : Pt3D();
        Pt3D lo, hi;
        if (!port.Previewing() || !port.PreviewWindow(&lo, &hi)) {
            draw_SymbolMark3D(1, base);
            return;
        }
        // In the preview the mark is kept 1 % inside the window.
        if (gCurView != nullptr) {
            gCurView->WorldToViewPoints(1, &base);
            const double dx = 0.01 * (hi.x - lo.x), dy = 0.01 * (hi.y - lo.y);
            base.x = std::clamp(base.x, lo.x + dx, hi.x - dx);
            base.y = std::clamp(base.y, lo.y + dy, hi.y - dy);
            base = gCurView->ViewToWorld(base);
        }
        draw_SymbolMark3D(1, base);
    }
    // A cycle of instances (a damaged document) ends here rather than in the stack.
    if (g_drawDepth >= SYMBOL_MAX_DEPTH)
        return;
    ++g_drawDepth;
    const bool transformed = symbol.IsInstance();
    if (transformed)
        port.PushInstance(symbol.Data().instanceMatrix);
    const int16_t layer = symbol.GetLayer();
    for (const LinkRecord* r = definition->LinkHead(); r != nullptr; r = r->next) {
        EntData* member = r->other;
        if (r->type != LINK_SYMBOL || r->role != LINK_ROLE_CHILD || member == nullptr ||
            member == definition || member->Flags().deleteState != ENT_LIVE)
            continue;
        FlagData& f = member->Flags();
        f.selected = 0;
        const int16_t own = f.layer;
        f.layer = layer;
        member->Draw(mode);
        f.layer = own;
    }
    if (transformed)
        port.PopInstance();
    --g_drawDepth;
}

// A box flat in some direction draws as the frame of its screen rectangle.
void FrameScreenRect(const ExtentsCache& c) {
    Pt3D lo, hi;
    if (gCurView == nullptr || !draw_BoxViewExtents(c.worldMin, c.worldMax, &lo, &hi))
        return;
    int16_t h1 = 0, v1 = 0, h2 = 0, v2 = 0;
    gCurView->ViewToScreen(lo.x, lo.y, 0, &h1, &v1);
    gCurView->ViewToScreen(hi.x, hi.y, 0, &h2, &v2);
    ent_Services().win2d_FrameRect(
        EntRect{std::min(h1, h2), std::min(v1, v2), std::max(h1, h2), std::max(v1, v2)});
}

}  // namespace

void SymbolClass::Draw(int mode) {
    if (IsSubType() == 0)
        return;
    // A selected symbol drawn as itself: its handle is set, not flipped,
    // since the view may have drawn the selection's handles before it.
    const bool selectedDraw = mode == 1 && Flags().selected != 0;
    if (selectedDraw)
        mode = 10;
    EntServices& s = ent_Services();
    SetupPen(this, mode, nullptr);
    if (mode == 2 || mode == -2) {
        if (!EnsureExtents(this))
            return;
        const ExtentsCache& c = *Extents();
        const Pt3D size = c.worldMax - c.worldMin;
        if (size.x > kFlat && size.y > kFlat && size.z > kFlat)
            draw_Box3D(c.worldMin, c.worldMax);
        else
            FrameScreenRect(c);
    } else {
        DrawMembers(*this, mode);
    }
    s.SetDrewSomething();
    if ((Flags().displayOptions & 1) != 0)
        DrawDefPoints(2, mode);
    if (!s.WindowHighlightsByColor() && (mode == 10 || mode == -10 || Flags().selected != 0))
        selection_Port().HighlightEntity(*this, selectedDraw ? 1 : mode);
}

int SymbolClass::Pick(PickRequest* request, PickResult* hit, void* hitData) {
    HitTestPort& port = hittest_Port();
    if (IsDefinition()) {
        // Only the base point counts.
        if (!HasPoints())
            return 0;
        const Pt3D base = RefPts(0);
        return port.Selection_HitTestPoints(*this, &base, 1, request, hit, hitData);
    }
    if (port.Selection_HitTestEntity(*this, request, hit, hitData) != 0)
        return 1;
    double rect[4];
    const ExtentsCache* c = Extents();
    if (c == nullptr || ExtentsCache::IsEmpty(c->worldMin) || !port.PickRectangle(request, rect))
        return 0;
    Pt3D lo, hi;
    if (!draw_BoxViewExtents(c->worldMin, c->worldMax, &lo, &hi))
        return 0;
    const Pt3D centre((rect[0] + rect[2]) / 2.0, (rect[1] + rect[3]) / 2.0, 0.0);
    const Pt3D outline[5] = {Pt3D(lo.x, lo.y, 0), Pt3D(hi.x, lo.y, 0), Pt3D(hi.x, hi.y, 0),
                             Pt3D(lo.x, hi.y, 0), Pt3D(lo.x, lo.y, 0)};
    const Pt3D normal(0, 0, 1);
    if (!GEOM_PointInPolygon(centre, &normal, outline, 5))
        return 0;
    if (hit != nullptr) {
        hit->entity = this;
        hit->kind = PICK_KIND_IN_BOX;
        hit->ids.assign(1, 0);
        hit->SetPoint(0, c->worldMin);
    }
    return 1;
}

SymbolDrawPort& symbol_DrawPort() {
    return *g_port;
}

void symbol_SetPreview(bool on, const Pt3D& windowMin, const Pt3D& windowMax) {
    g_defaultPort.previewing = on;
    g_defaultPort.windowMin = windowMin;
    g_defaultPort.windowMax = windowMax;
}

void symbol_SetDrawPort(SymbolDrawPort* port) {
    g_port = port != nullptr ? port : &g_defaultPort;
}
